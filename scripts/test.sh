#!/usr/bin/env bash
# Builds and passes the tests on a fresh machine: one GCC build with
# AddressSanitizer + UndefinedBehaviorSanitizer, assertions on and warnings
# as errors (the benchmarks are built there too, so that they cannot rot),
# every test once, then every fuzz target for a short run on its seed corpus.
# FUZZ_SECONDS sets the run of each fuzz target (default 15; 0 skips fuzzing).
# It ends by saying which tests were skipped and why.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
started=$SECONDS

echo "== asan =="
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
junit=build/asan/ctest.junit.xml
# Twice as many tests as cores at once: the device tests spend most of their
# time waiting out the protocols' silences, not computing.
ctest --preset asan -j $((2 * jobs)) --output-junit "$PWD/$junit"
echo "(build and tests: $((SECONDS - started)) s)"

fuzz_seconds=${FUZZ_SECONDS:-15}
if [ "$fuzz_seconds" != 0 ]; then
  echo "== fuzz =="
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs" --target fuzz_all
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # One short run of a fuzz target on its seeds; its log is kept in $work.
  fuzz_one() {
    local target=$1 work=$2 seconds=$3 name
    name=$(basename "$target")
    mkdir -p "$work/$name"
    local seeds=fuzz/corpus/$name
    [ -d "$seeds" ] || seeds=""
    if "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
         -print_final_stats=0 "$work/$name" $seeds >"$work/$name.log" 2>&1; then
      echo "-- $name (${seconds}s): $(grep -E '^#[0-9]+ +DONE' "$work/$name.log" || tail -n 1 "$work/$name.log")"
    else
      tail -n 60 "$work/$name.log"
      echo "fuzz target $name failed"
      return 1
    fi
  }
  export -f fuzz_one
  # The targets run side by side, one a core.
  find build/fuzz/bin -maxdepth 1 -name 'fuzz_*' -type f -executable -print0 | sort -z |
    xargs -0 -P "$jobs" -I{} bash -c 'fuzz_one "$@"' _ {} "$work" "$fuzz_seconds"
fi
echo "all tests passed ($((SECONDS - started)) s)"

# Every test ctest skipped, with the first line of its skip message, read
# from ctest's JUnit report by an XML reader.
echo "== skipped tests =="
skipped=$(xmllint --xpath '//testcase[@status="notrun" or skipped]/@name' "$junit" 2>/dev/null |
  sed -E 's/^ *name="(.*)"$/\1/' || true)
if [ -z "$skipped" ]; then
  echo "none"
else
  while IFS= read -r name; do
    reason=$(xmllint --xpath "string(//testcase[@name=\"$name\"]/system-out)" "$junit" |
      awk 'taken { print; exit } / Skipped$/ { taken = 1 }' || true)
    echo "  $name: ${reason:-(the test printed no reason)}"
  done <<<"$skipped"
fi
