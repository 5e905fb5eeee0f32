#!/bin/bash
# A missing or damaged picture or font: a message naming the file, what is
# wrong with it and where it was looked for, exit status 1, no window, and the
# settings file left as it was. Every kind of damage of every kind of file is
# a row of the unit test ArteDanificada; here, a few at start-up for real.
. "$(dirname "$0")/comum.sh"
inicia_x
metade() { head -c $(($(stat -c %s "$1") / 2)) "$1" >"$1.novo" && mv "$1.novo" "$1"; }
sem_ultimo() { head -c $(($(stat -c %s "$1") - 1)) "$1" >"$1.novo" && mv "$1.novo" "$1"; }
lixo() { head -c "$(stat -c %s "$1")" /dev/zero | tr '\0' 'Z' >"$1.novo" && mv "$1.novo" "$1"; }
prepara_dir 'n_colunas=12' 'lixo=1'
cp "$DIR/jogo/options.cfg" "$DIR/antes"
# One copy of the artwork; each row damages one file and mends it after.
#  file                  damage      cause in the message
while read -r ficheiro dano causa; do
  cp "$DIR/jogo/vorel/$ficheiro" "$DIR/inteiro"
  $dano "$DIR/jogo/vorel/$ficheiro"
  s=0
  (cd "$DIR/jogo" && timeout "$TEMPO_MAX" "$BRASTAVEL") >"$DIR/saida.txt" 2>"$DIR/erro.txt" || s=$?
  [ "$s" = 1 ] || falha "exit status $s with $ficheiro ($dano)"
  grep -q "vorel/$ficheiro: ${causa//_/ }" "$DIR/erro.txt" ||
    falha "message does not name $ficheiro and '${causa//_/ }': $(cat "$DIR/erro.txt")"
  grep -q "$DIR/jogo/vorel/$ficheiro" "$DIR/erro.txt" || falha "message does not say where: $(cat "$DIR/erro.txt")"
  cmp -s "$DIR/antes" "$DIR/jogo/options.cfg" || falha "settings file changed"
  ! xdotool search --name '^Brastavel$' >/dev/null || falha "a window stayed open"
  ok "$ficheiro ($dano): exit 1, $(head -n1 "$DIR/erro.txt")"
  cp "$DIR/inteiro" "$DIR/jogo/vorel/$ficheiro"
done <<FIM
gui/botao_go.gif        rm          no_such_file
blocos/oito.bmp         rm          no_such_file
digitos/v1-sep.gif      rm          no_such_file
doom_font.dat           rm          no_such_file
gui/botao_go.gif        metade      cut_short
doom_font.dat           sem_ultimo  cut_short
blocos/flag.bmp         lixo        not_a_BMP_file
FIM
