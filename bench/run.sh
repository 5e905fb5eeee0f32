#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs every benchmark program in the given build directory (default
# build/bench): each bench_* executable prints its own median times and ratios.
# A new benchmark needs only an add_executable(bench_<name> ...) in
# bench/CMakeLists.txt.
set -e
dir="${1:-build/bench}"
found=0
for prog in "$dir"/bench_*; do
  [ -x "$prog" ] && [ -f "$prog" ] || continue
  found=1
  echo "== $(basename "$prog")"
  "$prog"
  echo
done
if [ "$found" -eq 0 ]; then
  echo "no benchmark programs in $dir" >&2
  exit 1
fi
