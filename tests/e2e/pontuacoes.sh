#!/bin/bash
# SPDX-License-Identifier: MIT
# The high-score flow: a won game with no table asks for initials (letters as
# capitals whatever Shift or Caps Lock, Backspace, Esc and keypad Enter
# ignored) and stores one line; the table screen from the options menu shows
# rows at their places and colours and closes on a key or a button release.
. "$(dirname "$0")/comum.sh"
inicia_x
prepara_dir "$(opcoes 3 3 0)"
inicia_jogo
espera_janela 340 240
ganha_ate_iniciais
ok "a won game with no table asks for initials"

# Keys go to the window under the pointer (no window manager): a corner of the
# panel that the dialogue leaves clear.
move 5 235
dialogo() { convert "$DIR/ecra.bmp" -crop "${dw}x${dh}+$dx+$dy" +repage rgb:- | md5sum; }
mudou() { [ "$(dialogo)" != "$ANTES" ]; }
# A key that changes the dialogue: typed, then awaited on the screen.
letra() { foto; ANTES=$(dialogo); xdotool key "$1"; espera_que mudou; }
# Keys that change nothing, spaced so that each has a pass of its own (the
# dialogue takes the last key of a pass).
ignoradas() { xdotool key --delay 150 "$@"; }
letra shift+a
letra b
letra 1
letra BackSpace
ignoradas Caps_Lock
letra c
ignoradas Caps_Lock Escape KP_Enter d
# Nothing to wait for when nothing may happen: a few frames' time.
sleep 0.3
[ ! -e "$DIR/jogo/highscores.dta" ] || falha "stored before Enter"
kill -0 "$JOGO_PID" || falha "the game ended during the dialogue"
xdotool key Return
espera_que test -e "$DIR/jogo/highscores.dta"
[ "$(cat "$DIR/jogo/highscores.dta")" = "ABC-0-0-00:00:00" ] ||
  falha "stored: $(cat "$DIR/jogo/highscores.dta")"
[ "$(wc -c <"$DIR/jogo/highscores.dta")" = 17 ] || falha "not one line of 17 bytes"
ok "typed shift+a b 1 BackSpace C (Caps Lock) Esc KP_Enter d Enter: stored ABC-0-0-00:00:00"

# The table screen: row 0 at y 52 in (50, 160, 50), row 2 at y 74, row 14 in
# (190, 48, 50); an empty line of the file is an entry like any other, shown as
# its dots in its own row.
{
  echo "ZED-4-4-05:00:00"; echo ""; echo "AAA-1-2-00:10:00"
  for i in 3 4 5 6 7 8 9 10 11 12 13; do echo "B$(printf %02d $i)-0-0-00:00:00"; done
  echo "LST-0-0-09:09:09"
} >"$DIR/jogo/highscores.dta"
linha_y() { echo $((TABELA_Y + TABELA_PASSO * $1)); }
clica_ate "$OPCOES_CX" "$OPCOES_CY" no_menu
clica_ate "$RECORDES_CX" "$RECORDES_CY" na_tabela
tem_cor "$TABELA_X" "$(linha_y 0)" 216 8 50 160 50 || falha "row 0 not in (50, 160, 50)"
tem_cor "$TABELA_X" "$(linha_y 1)" 216 8 60 152 50 || falha "the empty line lost its row"
tem_cor "$TABELA_X" "$(linha_y 2)" 216 8 70 144 50 || falha "row 2 not at y 74 in (70, 144, 50)"
tem_cor "$TABELA_X" "$(linha_y 14)" 216 8 190 48 50 || falha "row 14 not in (190, 48, 50)"
ok "table rows at their places and colours, an empty line in its own row"
tecla a
espera_que no_menu
ok "a key closes the table"
clica_ate "$RECORDES_CX" "$RECORDES_CY" na_tabela
clica_ate 300 200 no_menu
ok "a button release closes the table"
clica_ate "$VOLTAR_CX" "$VOLTAR_CY" fora_do_menu
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
