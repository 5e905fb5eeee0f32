#!/bin/bash
# SPDX-License-Identifier: MIT
# Start-up under load (`make stress`, not part of `make test`): starts the game
# and closes it N times in a row (default 100) on one Xvfb, each start right
# after the previous game ended, with two busy loops taking both cores, and
# counts the starts that gave no window. An X server left with no client resets
# itself, and a start meeting the reset used to fail; each start here is made
# to meet one.
# Usage: stress_arranque.sh GAME VOREL [N]
set -u
JOGO=$1 VOREL=$2 N=${3:-100}
DIR=$(mktemp -d /tmp/brastavel-stress-XXXXXX)
XVFB_PID="" OCUPADOS=""
limpa() {
  for p in $OCUPADOS $XVFB_PID; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$DIR"
}
trap limpa EXIT

exec 3>"$DIR/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$DIR/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 3>&-
for _ in $(seq 1 100); do [ -s "$DIR/display" ] && break; sleep 0.1; done
[ -s "$DIR/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$DIR/display")"
mkdir "$DIR/jogo"
cp -r "$VOREL" "$DIR/jogo/vorel"

for _ in 1 2; do
  (while :; do :; done) &
  OCUPADOS="$OCUPADOS $!"
done

falhas=0 estados=0
for i in $(seq 1 "$N"); do
  # A short-lived client leaving as the game connects: the server's reset
  # (when its last client goes) falls right on the game's start.
  xdpyinfo >/dev/null 2>&1 &
  (cd "$DIR/jogo" && exec "$JOGO" >"$DIR/saida" 2>&1) &
  pid=$!
  # xdotool is a client too and can meet the reset itself: asked again.
  janela=""
  for _ in $(seq 1 300); do
    janela=$(xdotool search --onlyvisible --name '^Brastavel$' 2>/dev/null | head -n1)
    [ -n "$janela" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$janela" ]; then
    falhas=$((falhas + 1))
    echo "start $i: no window; the game said: $(cat "$DIR/saida")"
  fi
  kill -TERM "$pid" 2>/dev/null
  s=0
  wait "$pid" || s=$?
  if [ -n "$janela" ] && [ "$s" != 0 ]; then
    estados=$((estados + 1))
    echo "start $i: exit status $s after SIGTERM; the game said: $(cat "$DIR/saida")"
  fi
done
echo "$N starts under two busy loops: $falhas failed, $estados ended with a non-zero status"
[ "$falhas" = 0 ] && [ "$estados" = 0 ]
