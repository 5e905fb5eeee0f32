#!/bin/sh
# Builds the GIF fuzz target with Debian's clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer), replays every committed fixture (the crash
# regressions among them), then fuzzes for the given number of seconds,
# seeded with the fixtures.
#   sh tests/fuzz/fuzz.sh BUILD_DIR SECONDS
# A crash stops it with the input saved in BUILD_DIR/artifacts/; copy that file
# to tests/fixtures/gif/fuzz-<what>.gif so it is replayed from then on.
set -e
cd "$(dirname "$0")/../.."
dir="${1:-build-fuzz}"
secs="${2:-600}"
mkdir -p "$dir/corpus" "$dir/artifacts"
# Smaller limits than the library's keep each input fast; the code paths are the same.
clang++ -std=c++17 -g -O1 -Wall -Wextra \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -DSGIF_MAX_PIXELS='(1L << 18)' -DSGIF_MAX_ANIM_PIXELS='(1L << 20)' \
  -Isrc tests/fuzz/fuzz_sgif.cpp src/sgif.cpp $(pkg-config --cflags --libs allegro) \
  -o "$dir/fuzz_sgif"
echo "replaying the fixtures"
"$dir/fuzz_sgif" tests/fixtures/gif/*.gif > "$dir/replay.log" 2>&1 || { cat "$dir/replay.log"; exit 1; }
echo "fuzzing for $secs s"
"$dir/fuzz_sgif" -max_total_time="$secs" -timeout=30 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$dir/artifacts/" -print_final_stats=1 \
  "$dir/corpus" tests/fixtures/gif > "$dir/fuzz.log" 2>&1 || {
  tail -60 "$dir/fuzz.log"
  echo "fuzzing found a fault: see $dir/artifacts/" >&2
  exit 1
}
grep -E "stat::number_of_executed_units|stat::new_units_added" "$dir/fuzz.log" || true
