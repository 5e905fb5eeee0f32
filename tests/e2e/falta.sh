#!/bin/bash
# SPDX-License-Identifier: MIT
# A missing or damaged picture or font: a message naming the file, what is
# wrong with it and where it was looked for, on stderr and in the window until
# a key or a click, then exit status 1, the settings file left as it was.
# Every kind of damage of every kind of file is a row of the unit test
# ArteDanificada; here, a few at start-up for real.
# And what a set made to other sizes may hold: a picture larger than what is
# drawn from it, and no pictures of a lost game.
. "$(dirname "$0")/comum.sh"
inicia_x
metade() { head -c $(($(stat -c %s "$1") / 2)) "$1" >"$1.novo" && mv "$1.novo" "$1"; }
sem_ultimo() { head -c $(($(stat -c %s "$1") - 1)) "$1" >"$1.novo" && mv "$1.novo" "$1"; }
lixo() { head -c "$(stat -c %s "$1")" /dev/zero | tr '\0' 'Z' >"$1.novo" && mv "$1.novo" "$1"; }
# The picture cut to, or extended to, w x h from its top-left corner (the
# added part in one colour).
para() {  # w h file
  local tipo=BMP3
  [ "${3##*.}" = gif ] && tipo=GIF
  convert "$3" -background '#103050' -extent "$1x$2" +repage "$tipo:$3.novo" && mv "$3.novo" "$3"
}
menor_1() { para "$(($(identify -format %w "$1") - 1))" "$(identify -format %h "$1")" "$1"; }
# The message's title, in the notices' red, across the window's top rows.
titulo_vermelho() {
  local n
  n=$(convert "$DIR/ecra.bmp" -crop "${JL}x$((JA / 10))+0+0" +repage -fuzz 10% -fill white \
    -opaque '#ff522c' -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:)
  [ "$n" -gt 40 ]
}
prepara_dir 'n_colunas=12' 'lixo=1'
linha=0
cp "$DIR/jogo/options.cfg" "$DIR/antes"
# One copy of the artwork; each row damages one file and mends it after.
#  file                  damage      cause in the message
while read -r ficheiro dano causa; do
  cp "$DIR/jogo/vorel/$ficheiro" "$DIR/inteiro"
  $dano "$DIR/jogo/vorel/$ficheiro"
  inicia_jogo
  cp "$DIR/saida.txt" "$DIR/erro.txt"
  grep -q "vorel/$ficheiro: ${causa//_/ }" "$DIR/erro.txt" ||
    falha "message does not name $ficheiro and '${causa//_/ }': $(cat "$DIR/erro.txt")"
  grep -q "$DIR/jogo/vorel/$ficheiro" "$DIR/erro.txt" || falha "message does not say where: $(cat "$DIR/erro.txt")"
  # A player who started the game from the desktop's menu reads it in the
  # window: its red title, until a key (or, every other row, a click).
  espera_que titulo_vermelho
  kill -0 "$JOGO_PID" 2>/dev/null || falha "the message did not wait for the player"
  if [ $((linha % 2)) = 0 ]; then tecla a; else clica 100 100; fi
  espera_fim
  [ "$FIM" = 1 ] || falha "exit status $FIM with $ficheiro ($dano)"
  cmp -s "$DIR/antes" "$DIR/jogo/options.cfg" || falha "settings file changed"
  ok "$ficheiro ($dano): shown in the window, exit 1, $(head -n1 "$DIR/erro.txt")"
  linha=$((linha + 1))
  cp "$DIR/inteiro" "$DIR/jogo/vorel/$ficheiro"
done <<FIM
gui/botao_go.gif        rm          no_such_file
blocos/oito.bmp         rm          no_such_file
digitos/v1-sep.gif      rm          no_such_file
doom_font.dat           rm          no_such_file
gui/botao_go.gif        metade      cut_short
doom_font.dat           sem_ultimo  cut_short
blocos/flag.bmp         lixo        not_a_BMP_file
gui/botao_go.gif        menor_1     227_x_57,_smaller_than_the_228_x_57
blocos/bloco.bmp        menor_1     19_x_20,_smaller_than_the_20_x_20
blocos/flag_errada.bmp  metade      cut_short
FIM

# Larger than what is drawn from it: the game starts, and draws the picture's
# top-left part where the one of the game's own size went.
#  file                   size     where it is drawn (x y w h)
while read -r ficheiro tamanho x y w h; do
  prepara_dir
  extensao=${ficheiro##*.}
  cp "$DIR/jogo/vorel/$ficheiro" "$DIR/inteiro.$extensao"
  para ${tamanho/x/ } "$DIR/jogo/vorel/$ficheiro"
  inicia_jogo
  afasta
  espera_que "$OLHO" igual "$DIR/ecra.bmp" "$x" "$y" "$DIR/inteiro.$extensao" 10 "$w" "$h"
  [ ! -s "$DIR/saida.txt" ] || falha "a note for a larger picture: $(cat "$DIR/saida.txt")"
  ok "$ficheiro at $tamanho: the game starts and draws its top-left ${w} x $h"
  tecla Escape
  espera_fim
done <<FIM
gui/botao_go.gif          232x57   $NOVO_X $NOVO_Y $NOVO_L $NOVO_A
gui/relogio_fundo.gif     240x80   4 93 16 67
blocos/bloco.bmp          24x30    $((P + F)) $F $B $B
FIM

# A set without the two pictures of a lost game: it starts with a note naming
# each, and a lost game shows the mine and the flag pictures in their place.
prepara_dir "$(opcoes 10 10 15)"
cp "$DIR/jogo/options.cfg" "$DIR/opcoes_inicio"
rm "$DIR/jogo/vorel/blocos/bomba_detonada.bmp" "$DIR/jogo/vorel/blocos/flag_errada.bmp"
inicia_jogo_semeado
grep -q "^brastavel: 2 pictures of this version are not in the set at $DIR/jogo/vorel;" \
  "$DIR/saida.txt" || falha "no note: $(cat "$DIR/saida.txt")"
for f in bomba_detonada:bomba flag_errada:flag; do
  grep -qx "  vorel/blocos/${f%:*}.bmp: vorel/blocos/${f#*:}.bmp" "$DIR/saida.txt" ||
    falha "no line for ${f%:*}.bmp: $(cat "$DIR/saida.txt")"
done
mina=$(plano "$SEMENTE" 4 4 | grep '^mina') || falha "no mine in the plan"
read -r _ mc mr <<<"$mina"
# A wrong flag: a cell still covered, mine-free, once the mine is uncovered.
linha=0
while read -r l; do
  wc=$(expr index "$l" '#') && break
  linha=$((linha + 1))
done <<<"$(linhas "$(calcula "$SEMENTE" L 4 4 L "$mc" "$mr")")"
wc=$((wc - 1)) wr=$linha
clica_celula 4 4
clica_celula "$wc" "$wr" 3
clica_celula "$mc" "$mr"
afasta
espera_que mostra $((P + F + mc * B)) $((F + mr * B)) blocos/bomba.bmp
espera_que mostra $((P + F + wc * B)) $((F + wr * B)) blocos/flag.bmp
ok "without the loss pictures: notes on stderr, the mine and flag pictures in their place"
tecla Escape
espera_fim
