#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the README's contact sheet, docs/arte.png, from a generated vorel tree:
# the screens as the game draws them (mostra_arte steps it in memory with that
# artwork), and a last tile with every cell at twice its size. Needs ImageMagick.
#
# Usage: folha_contactos.sh <mostra_arte> <vorel directory> <docs directory>
set -e
mostra=$1
vorel=$2
docs=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

BRASTAVEL_VOREL="$vorel" "$mostra" "$tmp"

fundo='rgb(198,190,181)'
# Cells at twice their size, in two rows of seven.
cd "$vorel/blocos"
convert bloco.bmp flag.bmp bomba.bmp bomba_detonada.bmp flag_errada.bmp bloco_c.bmp um.bmp \
        +append -filter point -resize 200% "$tmp/c1.png"
convert dois.bmp tres.bmp quatro.bmp cinco.bmp seis.bmp sete.bmp oito.bmp +append \
        -filter point -resize 200% "$tmp/c2.png"
convert -size 540x260 "xc:$fundo" \
        "$tmp/c1.png" -geometry +30+70 -composite \
        "$tmp/c2.png" -geometry +30+120 -composite \
        "$tmp/6-outros.png"
for f in "$tmp"/[1-5]-*.bmp; do convert "$f" "${f%.bmp}.png"; done

mkdir -p "$docs"
montage -background "$fundo" -fill 'rgb(72,58,46)' -font DejaVu-Sans -pointsize 13 \
        -label 'A game in progress (pointer over a cell and over New game)' "$tmp/1-jogo.png" \
        -label 'A lost game: the mine uncovered on red, a wrong flag struck, the frame red' "$tmp/2-perdido.png" \
        -label 'Options (pointer over High scores)' "$tmp/3-opcoes.png" \
        -label 'Initials after a winning time' "$tmp/4-iniciais.png" \
        -label 'High-score table' "$tmp/5-recordes.png" \
        -label 'Every cell at twice its size' "$tmp/6-outros.png" \
        -tile 2x -geometry +8+8 "$tmp/folha.png"
convert "$tmp/folha.png" -strip -define png:exclude-chunks=date,time "$docs/arte.png"
echo "wrote $docs/arte.png"
