#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with CMake and Debian's clang
# (tests/fuzz/CMakeLists.txt): the GIF module's four, the saved game's
# reader, the replay's, the statistics file's and the language catalogue's.
# Replays the committed fixtures through each (the crash regressions among
# them), then fuzzes each target for its share of the given seconds, seeded
# with the fixtures.
#   sh tests/fuzz/fuzz.sh BUILD_DIR SECONDS
# A crash, a leak, an input slower than 2 s or one using more than 512 MB stops
# it with the input saved in BUILD_DIR/artifacts/; copy that file to
# tests/fixtures/gif/fuzz-<what>.gif (tests/fixtures/jogo/fuzz-<what>.txt for
# the saved game, tests/fixtures/repeticao/fuzz-<what>.replay for a replay,
# tests/fixtures/catalogo/fuzz-<what>.mo for a catalogue) so it is replayed
# from then on.
set -e
cd "$(dirname "$0")/../.."
dir="${1:-build-fuzz}"
secs="${2:-600}"
targets="sgif_single sgif_anim sgif_frame sgif_write jogo_guardado repeticao estatisticas catalogo"
mkdir -p "$dir"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRASTAVEL_FUZZ=ON > "$dir/cmake.log" 2>&1 ||
    { cat "$dir/cmake.log"; exit 1; }
fi
cmake --build "$dir" -j"${JOBS:-2}" $(for t in $targets; do printf -- '--target fuzz_%s ' "$t"; done)
mkdir -p "$dir/artifacts"
each=$((secs / $(echo $targets | wc -w)))
[ "$each" -gt 0 ] || each=1
for t in $targets; do
  prog="$dir/tests/fuzz/fuzz_$t"
  case $t in
    sgif_*) seeds="tests/fixtures/gif/*.gif" ;;
    repeticao) seeds="tests/fixtures/repeticao/*.replay" ;;
    estatisticas) seeds="tests/fixtures/estatisticas/*.txt" ;;
    catalogo) seeds="tests/fixtures/catalogo/*.mo" ;;
    *) seeds="tests/fixtures/jogo/*.txt" ;;
  esac
  mkdir -p "$dir/corpus-$t"
  cp $seeds "$dir/corpus-$t/"  # seeds; new inputs go here, never to the fixtures
  "$prog" $seeds > "$dir/replay-$t.log" 2>&1 || { cat "$dir/replay-$t.log"; exit 1; }
  echo "fuzzing fuzz_$t for $each s"
  "$prog" -max_total_time="$each" -timeout=2 -rss_limit_mb=512 -max_len=4096 \
    -artifact_prefix="$dir/artifacts/$t-" -print_final_stats=1 \
    "$dir/corpus-$t" > "$dir/fuzz-$t.log" 2>&1 || {
    tail -60 "$dir/fuzz-$t.log"
    echo "fuzzing found a fault: see $dir/artifacts/" >&2
    exit 1
  }
  grep -E "stat::number_of_executed_units|stat::new_units_added" "$dir/fuzz-$t.log" || true
done
