#!/bin/bash
# SPDX-License-Identifier: MIT
# The crash test: each of the game's saves (settings, a score, the game in
# progress, a finished game counted in the statistics, and a start storing
# the scores and games kept for later) is killed just before each of its
# file-changing calls in turn (matador.so); then the next start runs and the
# files left are read with the game's own readers: they must read as after
# the old files or as after the new ones, never as a mix, a change made
# twice, a change lost, or a finished game both counted and continued.
# Through the safe replacement and through the write in place of a folder
# that takes no new file (run as an unprivileged user when the test runs as
# root).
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
    pendente) velho pontuacoes ;;
    estatisticas*) printf 'brastavel-statistics 1\n# a comment\n'
                   printf '8 9 7 0 3 1 0 1 0 1 5000 5000 900\n16 14 40 0 12 5 1 4 2 3 83450 600000 1234\n' ;;
  esac
}
nome() {
  case $1 in
    opcoes) echo options.cfg ;; pontuacoes|pendente) echo highscores.dta ;; jogo) echo jogo.txt ;;
    estatisticas*) echo statistics.txt ;;
  esac
}
valor() { case $1 in opcoes) echo 30 ;; jogo) echo 5 ;; *) echo 0 ;; esac; }
# The other files a kind's save meets: the scores and the game kept for
# later (one as an earlier version kept it), a finished game's jogo.txt.
extras() {  # kind mode folder
  case $1 in
    pendente) printf 'NEW-4-4-00:00:01\n' >"$3/highscores.dta.pendente-77-1700000000000000000-NEW-4-4-00:00:01"
              printf 'OLD-4-4-00:00:02\n' >"$3/highscores.dta.pendente-78-1700000001" ;;
    estatisticas) [ "$2" = substitui ] && velho jogo >"$3/jogo.txt" ;;
    estatisticas_pendente) printf 'x\n' >"$3/statistics.txt.pendente-77-1700000000000000000-8,9,7,0,1,0,4000,20" ;;
  esac
  return 0
}
# The modes each kind is killed in: a kept change needs a folder that takes
# the file it waits in.
modos() { case $1 in pendente|estatisticas_pendente) echo substitui ;; *) echo substitui no_lugar ;; esac; }

prepara() {  # kind mode: a fresh folder holding the old file
  local d=$DIR/caso
  chmod -R u+w "$d" 2>/dev/null
  rm -rf "$d"
  mkdir -p "$d"
  velho "$1" >"$d/$(nome "$1")"
  extras "$1" "$2" "$d"
  chmod 666 "$d/$(nome "$1")"
  [ ${#como[@]} -gt 0 ] && chown -R nobody "$d"
  [ "$2" = no_lugar ] && chmod 555 "$d"
  chmod 777 "$DIR"
}
# What the next start finds: what waits handled, the files read.
le() { (cd "$DIR/caso" && corre "$GRAVA" recupera 2>/dev/null; corre "$GRAVA" le "$1" 2>/dev/null); }
grava() {  # kind kill-at
  (cd "$DIR/caso" && corre BRASTAVEL_MATA_EM="$2" BRASTAVEL_CONTAGEM="$DIR/contagem" \
     LD_PRELOAD="$MATADOR" "$GRAVA" grava "$1" "$(valor "$1")" >/dev/null 2>&1)
}

mkdir -p "$DIR/molde"
chmod 777 "$DIR" "$DIR/molde"
for tipo in opcoes pontuacoes jogo pendente estatisticas estatisticas_pendente; do
  for modo in $(modos $tipo); do
    prepara $tipo $modo; antigo=$(le $tipo)
    prepara $tipo $modo
    grava $tipo 0 || { echo "FAIL: $tipo/$modo: the save fails even unkilled"; falhas=1; continue; }
    novo=$(le $tipo); n=$(cat "$DIR/contagem")
    # What waits is done by the next start as well: there old and new agree.
    case $tipo in *pendente) ;; *)
      [ "$antigo" != "$novo" ] || { echo "FAIL: $tipo/$modo: the save changed nothing"; falhas=1; } ;;
    esac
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
