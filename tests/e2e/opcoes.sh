#!/bin/bash
# SPDX-License-Identifier: MIT
# The options menu: choosing size and difficulty by pointer (a click and a drag
# along a row), nothing changed until a new game, the clock paused while the
# menu is open, Back only on a release over it, Esc closing the menu only, and
# the close button ending menu and game.
. "$(dirname "$0")/comum.sh"
inicia_x
prepara_dir
inicia_jogo
espera_janela 480 240

marcador() {  # row (DIF or TAM) index: the marker of that choice is drawn
  local y=$MARCADOR_DIF_Y
  [ "$1" = TAM ] && y=$MARCADOR_TAM_Y
  mostra $((MARCADOR_X0 + MARCADOR_PASSO * $2)) "$y" gui/icones/icone_seta_opcoes.gif
}
centro() { eval "echo \$${1}_CX \$${1}_CY"; }  # the middle of a layout rectangle
clica_em() { clica $(centro "$1"); }
# A point of choice k of a row (DIFICULDADE or TAMANHO) just right of where
# its marker goes, so that the pointer drawn there never hides the marker.
escolha() { eval "echo $((MARCADOR_X0 + MARCADOR_PASSO * $2 + 10)) \$${1}${2}_CY"; }

# Before the first click the clock stays at zero through the menu.
clica_ate $(centro OPCOES) no_menu
ok "the options button opens the menu"
# Default board: difficulty 1 and size 1.
marcador DIF 1 || falha "difficulty marker not on 1"
marcador TAM 1 || falha "size marker not on 1"
clica_ate $(centro VOLTAR) fora_do_menu
espera_que relogio_mostra 000000
relogio_parado 0.3
ok "no game running: the clock stays at zero"

# A game running: the menu pauses its clock.
clica_celula 4 4
afasta
antes=$(espera_relogio_passa 50)
t_antes=$(date +%s%N)
clica_ate $(centro OPCOES) no_menu
abriu=$(date +%s%N)
# Size 4 by a click; difficulty 3 by dragging from difficulty 0 with the
# button held: the marker follows the pointer while the button is down, and
# the last one under the pointer stays.
clica $(escolha TAMANHO 4)
espera_que marcador TAM 4
move $(escolha DIFICULDADE 0)
xdotool mousedown 1
for k in 0 1 2 3; do
  move $(escolha DIFICULDADE $k)
  espera_que marcador DIF $k
done
xdotool mouseup 1
ok "size 4 by a click, difficulty 3 by a drag: markers follow"

# A press over Back released elsewhere does not leave.
# A later click on difficulty 2, then 3 again, shows the menu went on.
move $(centro VOLTAR)
xdotool mousedown 1 sleep $SEGURA
move 120 20
xdotool mouseup 1
clica $(escolha DIFICULDADE 2)
espera_que marcador DIF 2
clica $(escolha DIFICULDADE 3)
espera_que marcador DIF 3
no_menu || falha "left the menu"
ok "Back pressed and released elsewhere stays"

# Three seconds at least in the menu, so that a clock running there would show.
while [ $((($(date +%s%N) - abriu) / 1000000)) -lt 3000 ]; do sleep 0.2; done
fechou=$(date +%s%N)
clica_ate $(centro VOLTAR) fora_do_menu
afasta
espera_que le_relogio
depois=$(le_relogio) || falha "clock unreadable after the menu"
t_depois=$(date +%s%N)
# The clock may have run for the time outside the menu (from the reading
# before to the reading after), not for the time in it, with a second's
# slack for the screenshots' delays.
fora=$(((t_depois - t_antes - (fechou - abriu)) / 10000000))
[ $((depois - antes)) -le $((fora + 100)) ] ||
  falha "clock ran in the menu: $antes then $depois, ${fora} hundredths outside it"
espera_relogio_passa "$depois" >/dev/null
ok "clock paused in the menu (${antes} -> ${depois} hundredths) and resumed"
le_geometria
[ "$JL" = 480 ] && [ "$JA" = 240 ] || falha "window changed before a new game: ${JL}x${JA}"

# The new game takes the choices: 29 x 27 cells, an 860 x 580 window.
tecla Shift_L
espera_janela 860 580
ok "a new game opens the 860 x 580 window"

# Esc closes the menu, and only the menu: the game goes on.
clica_ate $(centro OPCOES) no_menu
tecla Escape
espera_que fora_do_menu
kill -0 "$JOGO_PID" || falha "Esc in the menu ended the game"
ok "Esc closes the menu and leaves the game running"

# The close button, with the menu open, ends menu and game.
clica_ate $(centro OPCOES) no_menu
"$OLHO" fecha "$JANELA" || falha "could not send the close message"
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
grep -qx 'n_colunas=29' "$DIR/jogo/options.cfg" && grep -qx 'n_linhas=27' "$DIR/jogo/options.cfg" &&
  grep -qx 'n_bombas=164' "$DIR/jogo/options.cfg" ||
  falha "settings: $(cat "$DIR/jogo/options.cfg")"
ok "close button in the menu quits; settings hold 29 x 27 with 164 mines"
