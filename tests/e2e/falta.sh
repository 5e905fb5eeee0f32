#!/bin/bash
# A missing picture or font: a message naming the file and where it was looked
# for, a non-zero exit, no window, and the settings file left as it was.
. "$(dirname "$0")/comum.sh"
inicia_x
for falta in gui/botao_go.gif blocos/oito.bmp digitos/v1-sep.gif doom_font.dat; do
  prepara_dir 'n_colunas=12' 'lixo=1'
  cp "$DIR/jogo/options.cfg" "$DIR/antes"
  rm "$DIR/jogo/vorel/$falta"
  s=0
  (cd "$DIR/jogo" && timeout "$TEMPO_MAX" "$BRASTAVEL") >"$DIR/saida.txt" 2>"$DIR/erro.txt" || s=$?
  [ "$s" != 0 ] && [ "$s" != 124 ] || falha "exit status $s without $falta"
  grep -q "vorel/$falta" "$DIR/erro.txt" || falha "message does not name $falta: $(cat "$DIR/erro.txt")"
  grep -q "$DIR/jogo/vorel/$falta" "$DIR/erro.txt" || falha "message does not say where: $(cat "$DIR/erro.txt")"
  cmp -s "$DIR/antes" "$DIR/jogo/options.cfg" || falha "settings file changed"
  ! xdotool search --name '^Brastavel$' >/dev/null || falha "a window stayed open"
  ok "without $falta: exit $s, $(head -n1 "$DIR/erro.txt")"
done
