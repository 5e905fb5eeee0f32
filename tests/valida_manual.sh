#!/bin/sh
# SPDX-License-Identifier: MIT
# The manual page renders with man -l, without a formatter warning, with the
# sections a player looks for; the installed copy is the same page; and the
# page, the AppStream release list and the program tell the same version.
# Usage: valida_manual.sh <page> <page.gz> <metainfo> <program>
set -eu
pagina=$1 comprimida=$2 metainfo=$3 programa=$4
falha() { echo "FAIL: $*" >&2; exit 1; }

dir=$(mktemp -d /tmp/brastavel-manual-XXXXXX)
trap 'rm -rf "$dir"' EXIT

for p in "$pagina" "$comprimida"; do
  MANWIDTH=80 man --warnings -E UTF-8 -l "$p" >"$dir/texto" 2>"$dir/avisos" ||
    falha "man -l $p failed: $(cat "$dir/avisos")"
  [ ! -s "$dir/avisos" ] || falha "warnings from $p: $(cat "$dir/avisos")"
  for s in NAME SYNOPSIS DESCRIPTION OPTIONS CONTROLS FILES ENVIRONMENT "EXIT STATUS"; do
    grep -q "^$s" "$dir/texto" || falha "$p has no $s section"
  done
  for w in --help --version options.cfg highscores.dta XDG_DATA_HOME .local/share/brastavel; do
    grep -q -- "$w" "$dir/texto" || falha "$p does not mention $w"
  done
done
zcat "$comprimida" | cmp -s - "$pagina" || falha "$comprimida is not $pagina"
echo "ok - the manual page renders without warnings"

versao=$("$programa" --version) || falha "$programa --version failed"
v=${versao#brastavel }
grep -q "^\.TH BRASTAVEL 6 [^ ]* \"Brastavel $v\"" "$pagina" || falha "the page is not of version $v"
# The newest release comes first.
primeira=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1)
[ "$primeira" = "<release version=\"$v\"" ] || falha "newest AppStream release is $primeira, not $v"
echo "ok - version $v everywhere"
