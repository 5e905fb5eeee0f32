#!/bin/sh
# SPDX-License-Identifier: MIT
# `make test`'s suites, every one run even when another fails, each reported
# by name at the end; the run fails when any did. The fuzzing (one process at
# a time) goes on beside the two test runs, whose end-to-end tests mostly wait
# on the window.
#   sh tests/todas.sh BUILD ASAN_BUILD DEB_DIR FUZZ_DIR
set -u
build=$1 asan=$2 deb=$3 fuzzdir=$4
resumo=""
falhou=0
anota() {  # name status
  if [ "$2" -eq 0 ]; then resumo="$resumo
  passed  $1"
  else resumo="$resumo
  FAILED  $1 (exit $2)"; falhou=1; fi
}

mkdir -p "$fuzzdir"
echo "fuzzing beside the tests: $fuzzdir/make-test.log"
sh tests/fuzz/fuzz.sh "$fuzzdir" 60 >"$fuzzdir/make-test.log" 2>&1 &
fuzz=$!

# Absolute: the tests run from inside the build tree.
pacote=$(cd "$deb" 2>/dev/null && ls "$PWD"/brastavel_*.deb 2>/dev/null | head -n 1)
if [ -n "$pacote" ]; then
  lintian --pedantic --fail-on error,warning "$pacote"; anota "lintian on the package" $?
else
  anota "the Debian package (not built)" 1
fi
( cd "$build" && BRASTAVEL_DEB="$pacote" ctest --output-on-failure -j"${JOBS:-2}" )
anota "tests (unit, end-to-end, validators)" $?
( cd "$asan" && ctest --output-on-failure -j"${JOBS:-2}" -L unit )
anota "unit tests under ASan+UBSan" $?

wait $fuzz; estado=$?
cat "$fuzzdir/make-test.log"
anota "fuzzing" $estado

echo "
make test:$resumo"
exit $falhou
