#!/bin/bash
# SPDX-License-Identifier: MIT
# The initials dialogue by the mouse: a click on its OK stores what was
# typed; the next win opens on those initials, selected, and a click outside
# the dialogue stores them again; they are kept in options.cfg. A win by the
# keys leaves no glow of the cursor under the dialogue. The dialogue shows
# the time it ranks, which it hides on the panel's clock.
. "$(dirname "$0")/comum.sh"
inicia_x
prepara_dir "$(opcoes 3 3 0)"
inicia_jogo
espera_janela 340 240
ganha_ate_iniciais
move 5 235
xdotool key j sleep 0.2 key o
espera_que tem_cor $((dx + INICIAIS_OK_X)) $((dy + 60)) 80 30 83 139 45
cp "$DIR/ecra.bmp" "$DIR/dialogo.bmp"
clica $((dx + INICIAIS_OK_CX)) $((dy + INICIAIS_OK_CY))
espera_que test -e "$DIR/jogo/highscores.dta"
[ "$(cut -c1-3 "$DIR/jogo/highscores.dta")" = "JO_" ] ||
  falha "stored: $(cat "$DIR/jogo/highscores.dta")"
ok "a click on OK stores the initials typed"
# The dialogue lies over the panel's clock: the time it ranks is written on it,
# left of OK, in full.
t=$(cut -c9-16 "$DIR/jogo/highscores.dta")
"$OLHO" texto "$DIR/dialogo.bmp" $((dx + INICIAIS_TEMPO_X)) \
  $((dy + INICIAIS_TEMPO_Y + INICIAIS_TEMPO_PASSO)) "$t" 72 58 46 ||
  falha "the time stored, $t, is not read whole on the dialogue"
ok "the dialogue shows the time it ranks, $t"
# The table opens once the result is stored; a key closes it.
espera_que na_tabela
tecla Escape
espera_que eval '! na_tabela'

tecla Shift_L
afasta  # the cursor's glow, shown on a new game by Shift, back to the pointer
espera_que grelha '###' '###' '###'
ganha_ate_iniciais
# Opened on the last initials, selected: the slots on the selection's blue.
espera_que tem_cor $((dx + 67)) $((dy + 69)) 27 32 52 88 134
ok "the next win opens on JO_, selected"
clica 5 230  # outside the dialogue, on no button of the panel
espera_que test "$(wc -l <"$DIR/jogo/highscores.dta")" = 2
[ "$(cut -c1-3 "$DIR/jogo/highscores.dta" | sort -u)" = "JO_" ] ||
  falha "stored: $(cat "$DIR/jogo/highscores.dta")"
ok "a click outside the dialogue stores them"
espera_que na_tabela
tecla Escape
espera_que eval '! na_tabela'

# Won by the keys: the cursor's glow (on the cell it uncovered, right of the
# dialogue) does not stay lit under the dialogue, where the keys no longer
# act on the board: the won board shows plain, as after a click.
move 120 238
xdotool key --delay 0 Shift_L Right Right Down Down Return
espera_que mostra $dx $dy gui/high_scores_inserir_iniciais.gif 10 "$dw" 60
espera_que mostra $((P + F + 2 * B)) $((F + 2 * B)) blocos/bloco_c.bmp
ok "won by the keys: no glow of the cursor under the dialogue"
tecla Return
espera_que na_tabela
tecla Escape
espera_que eval '! na_tabela'
tecla Escape
espera_fim
grep -qx 'iniciais=JO_' "$DIR/jogo/options.cfg" || falha "settings: $(cat "$DIR/jogo/options.cfg")"
ok "the last initials are kept in options.cfg"
