#!/bin/bash
# SPDX-License-Identifier: MIT
# A won game: a 3 x 3 board with no mines wins at the first click. The frame
# turns green and the clock stops.
. "$(dirname "$0")/comum.sh"
inicia_x
prepara_dir "$(opcoes 3 3 0)"
# A full table whose every entry beats this game: no dialogue, no change.
for i in $(seq 1 15); do echo "T$(printf %02d $i)-4-4-00:00:00"; done >"$DIR/jogo/highscores.dta"
cp "$DIR/jogo/highscores.dta" "$DIR/tabela"
inicia_jogo
espera_janela 340 240
afasta
espera_que contador_mostra 1 9
foto "$DIR/inicio.bmp"

clica_celula 1 1
afasta
espera_que grelha '...' '...' '...'
espera_que contador_mostra 1 0
contador_mostra 0 0 || falha "flags counter"
# The ring round the 3 x 3 cells (x 240 to 339, y 0 to 99), each side and corner.
moldura_tinta "$DIR/inicio.bmp" 50 255 50 242 2 245 50 280 5 325 50 280 85 335 95 ||
  falha "frame not green"
ok "first click wins: board uncovered, counters 0, frame green"

relogio_parado 0.4
ok "the clock is stopped"
cmp -s "$DIR/tabela" "$DIR/jogo/highscores.dta" || falha "the full table changed"
ok "a time that ranks below a full table: no dialogue, table unchanged"
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status"
