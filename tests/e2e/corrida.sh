#!/bin/bash
# SPDX-License-Identifier: MIT
# Another game stores results while this one asks for the initials: the
# result is ranked in the table as it is when stored, and a result that no
# longer ranks is not stored, the player told so (NOT RANKED in red on the
# dialogue until a click, the reason on standard error).
. "$(dirname "$0")/comum.sh"
inicia_x
prepara_dir "$(opcoes 3 3 0)"
TABELA="$DIR/jogo/highscores.dta"
inicia_jogo
espera_janela 340 240

# The table is empty at the win, so the result ranks first then.
ganha_ate_iniciais
echo "ZZZ-4-4-00:00:01" >"$TABELA"
move 5 235
xdotool key --delay 150 a b c Return
espera_que grep -q ABC "$TABELA"
[ "$(cat "$TABELA")" = "$(printf 'ZZZ-4-4-00:00:01\nABC-0-0-00:00:00')" ] ||
  falha "stored as: $(cat "$TABELA")"
ok "a result ranked first at the win is stored second, behind the one stored meanwhile"

# A new game and another win; meanwhile 15 better results fill the table.
afasta
espera_que grelha '...' '...' '...'
espera_que na_tabela  # opened once the result is stored, beside the won board
tecla a
espera_que eval '! na_tabela'
tecla Shift_L
afasta
espera_que grelha '###' '###' '###'
ganha_ate_iniciais
for i in $(seq 1 15); do echo "T$(printf %02d $i)-4-4-00:00:00"; done >"$TABELA"
cp "$TABELA" "$DIR/tabela"
move 5 235
xdotool key --delay 150 d e f Return
sleep 0.3
afasta
# The dialogue's last line: red letters where "THEN PRESS ENTER" stood.
espera_que tem_cor "$dx" $((dy + dh - 25)) "$dw" 24 190 30 30
cmp -s "$DIR/tabela" "$TABELA" || falha "the full table changed: $(cat "$TABELA")"
grep -q "the score DEF-0-0-00:00:00 was not stored in .*/highscores.dta: it no longer ranks" \
  "$DIR/saida.txt" || falha "stderr: $(cat "$DIR/saida.txt")"
ok "a result that no longer ranks: not stored, NOT RANKED on the dialogue, the reason on stderr"

fecha_aviso_e_sai
