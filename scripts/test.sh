#!/usr/bin/env bash
# Builds and passes the tests on a fresh machine: the dev preset (warnings as
# errors), the asan preset (AddressSanitizer + UndefinedBehaviorSanitizer),
# then every fuzz target for a short run on its seed corpus.
# FUZZ_SECONDS sets the run of each fuzz target (default 15; 0 skips fuzzing).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

for preset in dev asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

fuzz_seconds=${FUZZ_SECONDS:-15}
if [ "$fuzz_seconds" != 0 ]; then
  echo "== fuzz =="
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs" --target fuzz_all
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  for target in build/fuzz/bin/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    mkdir -p "$work/$name"
    seeds=fuzz/corpus/$name
    [ -d "$seeds" ] || seeds=""
    echo "-- $name (${fuzz_seconds}s)"
    "$target" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=0 "$work/$name" $seeds >"$work/$name.log" 2>&1 || {
      tail -n 60 "$work/$name.log"; echo "fuzz target $name failed"; exit 1; }
    grep -E '^#[0-9]+ +DONE' "$work/$name.log" || tail -n 2 "$work/$name.log"
  done
fi
echo "all tests passed"
