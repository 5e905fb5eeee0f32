#!/bin/bash
# SPDX-License-Identifier: MIT
# The crash test: each of the game's saves (settings, a score, the game in
# progress) is killed just before each of its file-changing calls in turn
# (matador.so), and the file left is read with the game's own reader: it
# must read as the old file or as the new one, never as a mix. Through the
# safe replacement and through the write in place of a folder that takes no
# new file (run as an unprivileged user when the test runs as root).
#   queda.sh GRAVA MATADOR
set -u
GRAVA=$1
MATADOR=$2
DIR=$(mktemp -d)
trap 'chmod -R u+w "$DIR" 2>/dev/null; rm -rf "$DIR"' EXIT
falhas=0

# As whom the saves run: a folder that refuses new files refuses root too
# little, so the write in place is tried as nobody.
como=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || { echo "setpriv is missing"; exit 1; }
  como=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
corre() { "${como[@]}" env "$@"; }

# The old file of each kind: longer than the new one, so a write in place
# that is cut before its end would leave the old tail behind.
velho() {  # kind
  case $1 in
    opcoes) printf 'n_linhas=11\nn_bombas=20\n'
            for i in $(seq 40); do printf 'no key on this line %d\n' "$i"; done
            printf 'n_colunas=12\n' ;;  # a key in the tail: the last value wins
    pontuacoes) for i in $(seq -w 1 15); do printf 'A%s-2-2-00:00:%s\n' "$i" "$i"; done
                for i in $(seq 20); do printf 'a line past the table %d\n' "$i"; done ;;
    jogo) (cd "$DIR/molde" && "$GRAVA" grava jogo 123456789 >/dev/null 2>&1 && cat jogo.txt) ;;
  esac
}
nome() { case $1 in opcoes) echo options.cfg ;; pontuacoes) echo highscores.dta ;; jogo) echo jogo.txt ;; esac; }
valor() { case $1 in opcoes) echo 30 ;; jogo) echo 5 ;; *) echo 0 ;; esac; }

prepara() {  # kind mode: a fresh folder holding the old file
  local d=$DIR/caso
  chmod -R u+w "$d" 2>/dev/null
  rm -rf "$d"
  mkdir -p "$d"
  velho "$1" >"$d/$(nome "$1")"
  chmod 666 "$d/$(nome "$1")"
  [ ${#como[@]} -gt 0 ] && chown -R nobody "$d"
  [ "$2" = no_lugar ] && chmod 555 "$d"
  chmod 777 "$DIR"
}
le() { (cd "$DIR/caso" && corre "$GRAVA" le "$1" 2>/dev/null); }
grava() {  # kind kill-at
  (cd "$DIR/caso" && corre BRASTAVEL_MATA_EM="$2" BRASTAVEL_CONTAGEM="$DIR/contagem" \
     LD_PRELOAD="$MATADOR" "$GRAVA" grava "$1" "$(valor "$1")" >/dev/null 2>&1)
}

mkdir -p "$DIR/molde"
chmod 777 "$DIR" "$DIR/molde"
for tipo in opcoes pontuacoes jogo; do
  for modo in substitui no_lugar; do
    prepara $tipo $modo; antigo=$(le $tipo)
    grava $tipo 0 || { echo "FAIL: $tipo/$modo: the save fails even unkilled"; falhas=1; continue; }
    novo=$(le $tipo); n=$(cat "$DIR/contagem")
    [ "$antigo" != "$novo" ] || { echo "FAIL: $tipo/$modo: the save changed nothing"; falhas=1; }
    antes=$falhas
    for k in $(seq 1 "$n"); do
      prepara $tipo $modo
      grava $tipo "$k"
      lido=$(le $tipo)
      if [ "$lido" != "$antigo" ] && [ "$lido" != "$novo" ]; then
        echo "FAIL: $tipo/$modo killed before call $k of $n reads as neither file:"
        echo "$lido" | head -n 5
        falhas=1
      fi
    done
    [ "$falhas" = "$antes" ] && echo "ok - $tipo, $modo: old or new at each of $n kill points"
  done
done
exit $falhas
