#!/bin/bash
# SPDX-License-Identifier: MIT
# A won result the score file refuses (read-only here) is not stored, and the
# player is told so: NOT SAVED in red on the initials dialogue until a click,
# and the file and the reason on standard error.
. "$(dirname "$0")/comum.sh"
inicia_x
prepara_dir "$(opcoes 3 3 0)"
printf 'AAA-0-0-09:00:00\n' >"$DIR/jogo/highscores.dta"
chmod 0444 "$DIR/jogo/highscores.dta"
inicia_jogo
espera_janela 340 240
ganha_ate_iniciais
move 5 235
xdotool key --delay 150 a b c Return
sleep 0.3
afasta
# The dialogue's last line: red letters where "THEN PRESS ENTER" stood.
espera_que tem_cor "$dx" $((dy + dh - 25)) "$dw" 24 190 30 30
mostra $dx $dy gui/high_scores_inserir_iniciais.gif 10 "$dw" 60 || falha "the dialogue is gone"
[ "$(cat "$DIR/jogo/highscores.dta")" = "AAA-0-0-09:00:00" ] || falha "the read-only table changed"
grep -q "the score ABC-0-0-00:00:00 was not stored in .*/highscores.dta: the file is read-only" \
  "$DIR/saida.txt" || falha "stderr: $(cat "$DIR/saida.txt")"
ok "a result the read-only table refused: NOT SAVED on the dialogue, file and reason on stderr"

fecha_aviso_e_sai
