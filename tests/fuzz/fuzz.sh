#!/bin/sh
# Builds the GIF module's libFuzzer targets with CMake and Debian's clang
# (tests/fuzz/CMakeLists.txt), replays the committed fixtures through each
# (the crash regressions among them), then fuzzes each target for its share of
# the given seconds, seeded with the fixtures.
#   sh tests/fuzz/fuzz.sh BUILD_DIR SECONDS
# A crash, a leak, an input slower than 2 s or one using more than 512 MB stops
# it with the input saved in BUILD_DIR/artifacts/; copy that file to
# tests/fixtures/gif/fuzz-<what>.gif so it is replayed from then on.
set -e
cd "$(dirname "$0")/../.."
dir="${1:-build-fuzz}"
secs="${2:-600}"
targets="single anim frame write"
mkdir -p "$dir"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRASTAVEL_FUZZ=ON > "$dir/cmake.log" 2>&1 ||
    { cat "$dir/cmake.log"; exit 1; }
fi
cmake --build "$dir" -j"${JOBS:-2}" $(for t in $targets; do printf -- '--target fuzz_sgif_%s ' "$t"; done)
mkdir -p "$dir/artifacts"
each=$((secs / 4))
[ "$each" -gt 0 ] || each=1
for t in $targets; do
  prog="$dir/tests/fuzz/fuzz_sgif_$t"
  mkdir -p "$dir/corpus-$t"
  cp tests/fixtures/gif/*.gif "$dir/corpus-$t/"  # seeds; new inputs go here, never to the fixtures
  "$prog" tests/fixtures/gif/*.gif > "$dir/replay-$t.log" 2>&1 || { cat "$dir/replay-$t.log"; exit 1; }
  echo "fuzzing fuzz_sgif_$t for $each s"
  "$prog" -max_total_time="$each" -timeout=2 -rss_limit_mb=512 -max_len=4096 \
    -artifact_prefix="$dir/artifacts/$t-" -print_final_stats=1 \
    "$dir/corpus-$t" > "$dir/fuzz-$t.log" 2>&1 || {
    tail -60 "$dir/fuzz-$t.log"
    echo "fuzzing found a fault: see $dir/artifacts/" >&2
    exit 1
  }
  grep -E "stat::number_of_executed_units|stat::new_units_added" "$dir/fuzz-$t.log" || true
done
