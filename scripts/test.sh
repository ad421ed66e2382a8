#!/usr/bin/env bash
# Builds and passes the tests on a fresh machine: the dev preset (warnings as
# errors), the asan preset (AddressSanitizer + UndefinedBehaviorSanitizer),
# then every fuzz target for a short run on its seed corpus.
# FUZZ_SECONDS sets the run of each fuzz target (default 15; 0 skips fuzzing).
# It ends by saying which tests each run skipped and why.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

# "name: reason" of every test the last ctest run of build/$1 skipped, the
# reason being the first line of the test's skip message.
skipped_tests() {
  local dir=build/$1
  awk -v list="$dir/ctest.out" '
    BEGIN {
      while ((getline line < list) > 0) {
        if (line ~ /^[ \t]+[0-9]+ - .* \(Skipped\)$/) {
          sub(/^[ \t]+[0-9]+ - /, "", line)
          sub(/ \(Skipped\)$/, "", line)
          skipped[line] = 1
          order[++n] = line
        }
      }
    }
    /^"[^"]*" start time:/ { name = $0; sub(/^"/, "", name); sub(/" start time:.*/, "", name) }
    want { reason[name] = $0; want = 0 }
    /: Skipped$/ { want = 1 }
    END {
      for (i = 1; i <= n; ++i) {
        r = order[i] in reason ? reason[order[i]] : "(the test printed no reason)"
        print order[i] ": " r
      }
    }' "$dir/Testing/Temporary/LastTest.log"
}

for preset in dev asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" | tee "build/$preset/ctest.out"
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

echo "== skipped tests =="
skipped_tests dev >build/dev/skipped.txt
skipped_tests asan >build/asan/skipped.txt
for preset in dev asan; do
  count=$(wc -l <"build/$preset/skipped.txt")
  echo "$preset: $count skipped"
  if [ "$preset" = asan ] && cmp -s build/dev/skipped.txt build/asan/skipped.txt; then
    [ "$count" = 0 ] || echo "  the same tests as dev, for the same reasons"
  else
    sed 's/^/  /' "build/$preset/skipped.txt"
  fi
done
