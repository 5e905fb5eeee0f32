#!/bin/bash
# SPDX-License-Identifier: MIT
# Every frame width and cell size the settings take draws a clean screen: the
# frame's ring is its pictures drawn at that width and nothing else, and the
# board is each cell's picture drawn at the cell size, edge to edge (a seeded
# first click opens numbers and empty cells among the covered ones). A window
# the screen cannot hold takes smaller cells.
. "$(dirname "$0")/comum.sh"
inicia_x

# The settings for a board of C x R cells with M mines, cell size B, frame F.
medidas() {  # C R M B F
  echo "tamanho=240"; echo "n_colunas=$1"; echo "n_linhas=$2"; echo "n_bombas=$3"
  echo "n_lados_peca=4"; echo "tamanho_bloco=$4"; echo "tamanho_moldura=$5"
}

maior() { [ "$1" -gt "$2" ] && echo "$1" || echo "$2"; }

# Starts the game on those settings, waits for its window at their size and
# for the frame round the board: the ring of width F is the frame pictures
# drawn at that width and nothing else.
abre() {  # C R M B F
  prepara_dir "$(medidas "$@")"
  cp "$DIR/jogo/options.cfg" "$DIR/opcoes_inicio"
  inicia_jogo_semeado
  espera_janela $((P + 2 * $5 + $1 * $4)) "$(maior "$P" $((2 * $5 + $2 * $4)))"
  afasta
  espera_que "$OLHO" moldura "$DIR/ecra.bmp" "$DIR/jogo/vorel" "$P" 0 "$5" \
    $((2 * $5 + $1 * $4)) $((2 * $5 + $2 * $4))
}

fecha_jogo() {
  tecla space
  espera_fim
  [ "$FIM" = 0 ] || falha "exit status $FIM after Space"
}

for f in 1 2 19 20 21 40 128; do
  abre 4 3 2 20 "$f"
  fecha_jogo
  ok "frame width $f: the ring is the frame pictures at that width"
done

for b in 16 20 40 64; do
  abre 6 5 4 "$b" 20
  clica $((P + 20 + 2 * b + b / 2)) $((20 + 2 * b + b / 2))
  afasta
  resultado=$(calcula "$SEMENTE" L 2 2)
  grep -q '[.1-8]' <<<"$(linhas "$resultado")" || falha "the click opened nothing"
  espera_que "$OLHO" grelha_exacta "$DIR/ecra.bmp" "$DIR/jogo/vorel" $((P + 20)) 20 "$b" \
    $(linhas "$resultado")
  fecha_jogo
  ok "cell size $b: every cell is its picture at $b pixels, edge to edge"
done

# A board the screen cannot hold at its cell size (37 x 35 cells of 64 pixels
# make 2648 x 2280): the cells are drawn at the largest size that fits, 27
# pixels (1279 x 985 on 1280 x 1024), each its picture at that size, a click
# acts on the cell drawn under it, the player is told, and the settings keep
# their own size.
prepara_dir "$(medidas 37 35 100 64 20)"
cp "$DIR/jogo/options.cfg" "$DIR/opcoes_inicio"
inicia_jogo_semeado
b=27
espera_janela $((P + 40 + 37 * b)) $((40 + 35 * b))
clica $((P + 20 + 2 * b + b / 2)) $((20 + 2 * b + b / 2))
afasta
resultado=$(calcula "$SEMENTE" L 2 2)
espera_que "$OLHO" grelha_exacta "$DIR/ecra.bmp" "$DIR/jogo/vorel" $((P + 20)) 20 "$b" \
  $(linhas "$resultado")
grep -q "cells are drawn $b pixels wide" "$DIR/saida.txt" || falha "not told: $(cat "$DIR/saida.txt")"
fecha_jogo
grep -qx tamanho_bloco=64 "$DIR/jogo/options.cfg" || falha "settings: $(cat "$DIR/jogo/options.cfg")"
ok "cells of 64 on a board the screen cannot hold: drawn at $b, the window fits"
