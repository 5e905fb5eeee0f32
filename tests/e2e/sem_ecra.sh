#!/bin/bash
# SPDX-License-Identifier: MIT
# A game that cannot start writes nothing: with no X display (DISPLAY unset,
# or naming a display no server serves) the game exits with a non-zero status
# and says why, and neither the player's folder nor the working folder gains
# or loses a file.
. "$(dirname "$0")/comum.sh"
prepara_dir 'n_colunas=12' 'minha=1'
export XDG_DATA_HOME="$DIR/xdg_vazio" HOME="$DIR/casa_vazia"
mkdir -p "$XDG_DATA_HOME" "$HOME"
# Every name in the three folders (the pictures aside) and the settings.
retrato() { (cd "$DIR" && find jogo xdg_vazio casa_vazia -path jogo/vorel -prune -o -print | sort; cat jogo/options.cfg); }
ANTES=$(retrato)

X=999
while [ -e "/tmp/.X11-unix/X$X" ] || [ -e "/tmp/.X$X-lock" ]; do X=$((X + 1)); done
for caso in "unset" ":$X"; do
  s=0
  if [ "$caso" = unset ]; then
    (cd "$DIR/jogo" && exec env -u DISPLAY timeout 60 "$BRASTAVEL") >"$DIR/saida.txt" 2>&1 || s=$?
    mensagem="no X display (DISPLAY is not set)"
  else
    (cd "$DIR/jogo" && DISPLAY=$caso exec timeout 60 "$BRASTAVEL") >"$DIR/saida.txt" 2>&1 || s=$?
    mensagem="DISPLAY=$caso"
  fi
  [ "$s" != 0 ] && [ "$s" != 124 ] || falha "DISPLAY $caso: exit status $s"
  grep -q "brastavel: cannot start: .*$mensagem" "$DIR/saida.txt" ||
    falha "DISPLAY $caso: the game said: $(cat "$DIR/saida.txt")"
  [ -z "$(ls -A "$XDG_DATA_HOME")" ] || falha "DISPLAY $caso: XDG_DATA_HOME has $(ls -A "$XDG_DATA_HOME")"
  [ -z "$(ls -A "$HOME")" ] || falha "DISPLAY $caso: HOME has $(ls -A "$HOME")"
  [ "$(retrato)" = "$ANTES" ] || falha "DISPLAY $caso: files changed: $(retrato)"
  ok "DISPLAY $caso: exit status $s, $(head -n1 "$DIR/saida.txt"); nothing written"
done
