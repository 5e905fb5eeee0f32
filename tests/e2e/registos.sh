#!/bin/bash
# SPDX-License-Identifier: MIT
# The records of a won game: a kept 22 x 20 game, continued at 01:23:12 with
# one safe cell left, is won by one click. The clock keeps the winning time
# under the initials dialogue; once the initials are stored the score table
# opens with the new line marked; closed, the game's figures show on the
# panel, the game is counted in statistics.txt, and S opens the statistics
# screen, which Esc closes without ending the game. Won again while a stopped
# game holds the statistics' lock, the game waits beside the file, is not
# continued, and the next start counts it.
. "$(dirname "$0")/comum.sh"
inicia_x
prepara_dir "$(opcoes 22 20 44)"

# The two bottom rows all mines, the row above them numbers (the last cell of
# it still covered), every other cell an uncovered empty one.
{
  echo "brastavel-jogo 2"
  printf '%s\n' colunas=22 linhas=20 tamanho=3 dificuldade=0 tempo=83120 minas=44 \
    bandeiras=44 por_descobrir=1 sem_palpites=0 pista_usada=0
  for _ in $(seq 1 17); do printf '0%.0s' $(seq 1 22); echo; done
  echo "2333333333333333333332" | sed 's/2$/./'
  for _ in 1 2; do printf '*%.0s' $(seq 1 22); echo; done
} >"$DIR/ganho.txt"
cp "$DIR/ganho.txt" "$DIR/jogo/jogo.txt"

inicia_jogo
espera_janela 720 440
afasta
# The cells counter: the mine-free cells still covered plus the flags to place.
espera_que contador_mostra 1 45
clica_celula 21 17
afasta
read -r dw dh <<<"$(dims gui/high_scores_inserir_iniciais.gif)"
dx=$(((JL - dw) / 2)) dy=$(((JA - dh) / 2))
espera_que mostra $dx $dy gui/high_scores_inserir_iniciais.gif 10 "$dw" 60
[ "$dx" -gt 218 ] || falha "the dialogue would hide the clock (x $dx)"
foto
t=$(le_relogio) || falha "no clock readable beside the dialogue"
[ "$t" -ge 8312 ] || falha "the clock reads $t hundredths under the dialogue, not the winning time"
ok "the winning time ($t hundredths) stays on the clock beside the initials dialogue"

move 5 435
for k in a b c; do xdotool key "$k"; sleep 0.1; done
xdotool key Return
espera_que na_tabela
espera_que test -e "$DIR/jogo/highscores.dta"
[ "$(cut -c1-14 "$DIR/jogo/highscores.dta")" = "ABC-0-3-01:23:" ] ||
  falha "stored: $(cat "$DIR/jogo/highscores.dta")"
# Row 0's band: gold at the right end of the row, where no text is.
foto
tem_cor 220 "$TABELA_Y" 12 8 255 214 90 || falha "the new line is not marked"
tem_cor 10 "$TABELA_Y" 216 8 50 160 50 || falha "the new line's text lost its colour"
ok "after the initials the table opens with the new line marked"

tecla a
afasta
# The figures' plate over the panel's buttons; its top rows hold no text.
espera_que mostra 4 4 gui/figuras_fundo.gif 10 230 5
ok "the game's figures show on the panel"

grep -qx "22 20 44 0 1 1 0 1 1 1 8312[0-9] 8312[0-9] [0-9]*" "$DIR/jogo/statistics.txt" ||
  falha "statistics: $(cat "$DIR/jogo/statistics.txt")"
head -n1 "$DIR/jogo/statistics.txt" | grep -qx "brastavel-statistics 1" || falha "no version line"
ok "the game is counted once, won, in its board's statistics"

na_estatisticas() { mostra 0 0 gui/estatisticas_fundo.gif 10 240 30; }
fora_das_estatisticas() { ! na_estatisticas; }
tecla s
espera_que na_estatisticas
ok "S opens the statistics screen"
tecla Escape
espera_que fora_das_estatisticas
sleep 0.3
kill -0 "$JOGO_PID" || falha "Esc on the statistics screen ended the game"
ok "Esc closes the statistics screen and the game goes on"
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"

# The same kept game won while another game, stopped, holds the statistics'
# lock: nothing waits for it long, and the game is not lost.
cp "$DIR/ganho.txt" "$DIR/jogo/jogo.txt"
cp "$DIR/jogo/statistics.txt" "$DIR/estatisticas_antes.txt"
(exec 9>"$DIR/jogo/statistics.txt.lock" && flock 9 && exec sleep 300) &
TRANCA=$!
trap 'kill $TRANCA 2>/dev/null || true; limpa' EXIT
: >"$DIR/saida.txt"
inicia_jogo
afasta
espera_que contador_mostra 1 45
clica_celula 21 17
afasta
espera_que mostra $dx $dy gui/high_scores_inserir_iniciais.gif 10 "$dw" 60
move 5 435
xdotool key Return
espera_que na_tabela
tecla a
afasta
espera_que mostra 4 4 gui/figuras_fundo.gif 10 230 5
grep -q "statistics.txt is held by another game .*; this game waits in .* and is counted at the next start" \
  "$DIR/saida.txt" || falha "stderr: $(cat "$DIR/saida.txt")"
cmp -s "$DIR/estatisticas_antes.txt" "$DIR/jogo/statistics.txt" || falha "written without the lock"
[ -e "$DIR/jogo/jogo.txt" ] && falha "the won game would be continued"
ok "won while the statistics are held: the game waits beside them, not to be continued"
tecla Escape
espera_fim
kill $TRANCA
wait $TRANCA 2>/dev/null || true
inicia_jogo
espera_que grep -q "^22 20 44 0 2 2 0 2 2 2 " "$DIR/jogo/statistics.txt"
ls "$DIR/jogo" | grep -q pendente && falha "still waiting: $(ls "$DIR/jogo")"
ok "the next start counts it, once"
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
