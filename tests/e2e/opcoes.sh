#!/bin/bash
# The options menu: choosing size and difficulty by pointer (a click and a drag
# along a row), nothing changed until a new game, the clock paused while the
# menu is open, Back only on a release over it, Esc ignored, and the close
# button ending menu and game.
. "$(dirname "$0")/comum.sh"
inicia_x
prepara_dir
inicia_jogo
espera_janela 480 240

# Before the first click the clock stays at zero through the menu.
clica 100 70
espera_que no_menu
ok "the options button opens the menu"
# Default board: difficulty 1 and size 1, markers at x = 69 on both rows.
mostra 69 91 gui/icones/icone_seta_opcoes.gif || falha "difficulty marker not at 69"
mostra 69 144 gui/icones/icone_seta_opcoes.gif || falha "size marker not at 69"
sleep 0.5
clica 120 205
espera_que relogio_mostra 000000
ok "no game running: the clock stays at zero"

# A game running: the menu pauses its clock.
clica_celula 4 4
sleep 1.2
afasta
foto
antes=$(le_relogio) || falha "clock unreadable"
[ "$antes" -gt 50 ] || falha "clock not running ($antes)"
clica 100 70
espera_que no_menu
sleep 2
# Size 4 by a click; difficulty 3 by dragging from difficulty 0 with the
# button held: the last one under the pointer stays.
clica 200 145
move 30 92
xdotool mousedown 1; sleep 0.1
for x in 60 100 130 160; do move $x 92; sleep 0.08; done
xdotool mouseup 1; sleep 0.15
espera_que mostra 169 91 gui/icones/icone_seta_opcoes.gif
mostra 219 144 gui/icones/icone_seta_opcoes.gif || falha "size marker not at 219"
ok "size 4 by a click, difficulty 3 by a drag: markers at 219 and 169"

# Esc does nothing here; a press over Back released elsewhere does not leave.
tecla Escape
move 120 205
xdotool mousedown 1; sleep 0.12
move 120 20
xdotool mouseup 1; sleep 0.15
move 235 230; sleep 0.15
foto
no_menu || falha "left the menu"
kill -0 "$JOGO_PID" || falha "Esc ended the game"
ok "Esc ignored; Back pressed and released elsewhere stays"

clica 120 205
afasta
espera_que le_relogio
depois=$(le_relogio) || falha "clock unreadable after the menu"
# About 4 s in the menu; under a second of play around it.
[ $((depois - antes)) -lt 250 ] || falha "clock ran in the menu: $antes then $depois"
sleep 0.5
foto
mais_tarde=$(le_relogio)
[ "$mais_tarde" -gt "$depois" ] || falha "clock did not resume: $depois then $mais_tarde"
ok "clock paused in the menu (${antes} -> ${depois} hundredths) and resumed"
le_geometria
[ "$JL" = 480 ] && [ "$JA" = 240 ] || falha "window changed before a new game: ${JL}x${JA}"

# The new game takes the choices: 29 x 27 cells, an 860 x 580 window.
tecla Shift_L
espera_janela 860 580
ok "a new game opens the 860 x 580 window"

# The close button, with the menu open, ends menu and game.
clica 100 70
espera_que no_menu
"$OLHO" fecha "$JANELA" || falha "could not send the close message"
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
grep -qx 'n_colunas=29' "$DIR/jogo/options.cfg" && grep -qx 'n_linhas=27' "$DIR/jogo/options.cfg" &&
  grep -qx 'n_bombas=164' "$DIR/jogo/options.cfg" ||
  falha "settings: $(cat "$DIR/jogo/options.cfg")"
ok "close button in the menu quits; settings hold 29 x 27 with 164 mines"
