#!/bin/bash
# SPDX-License-Identifier: MIT
# The desktop's Xft.dpi as the game's reader takes it from the X server's
# resources (what xrdb -merge leaves there): its text, spaces trimmed, matched
# as X matches resources; nothing when it is not there.
. "$(dirname "$0")/comum.sh"
inicia_x

[ "$("$OLHO" xft_dpi)" = "[]" ] || falha "a fresh server has no Xft.dpi: $("$OLHO" xft_dpi)"
ok "no resources: no Xft.dpi"

T=$'\t' N=$'\n'
while IFS='|' read -r recursos esperado; do
  recursos=${recursos//\\t/$T}
  recursos=${recursos//\\n/$N}
  lido=$("$OLHO" xft_dpi "$recursos")
  [ "$lido" = "[$esperado]" ] || falha "resources '$recursos': read $lido, expected [$esperado]"
  ok "resources '${recursos//$N/ | }': [$esperado]"
done <<'EOF_CASOS'
Xft.dpi:\t96\n|96
Xft.antialias:\t1\nXft.dpi:\t192  \nXft.hinting:\t1\n|192
*dpi:\t120\n|120
Xft.dpi:\t96\nXft.dpi:\t144\n|144
Xft.dpi:\t-5\n|-5
Xft.dpi:\n|
Xcursor.size:\t24\n|
EOF_CASOS
