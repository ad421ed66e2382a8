#!/usr/bin/env bash
# tavrel's GPX reader as a user runs it, against libxml2's own programs, on
# a generated flight of 360,000 fixes (100 hours logged every second)
# written as GPX by tavrel: "tavrel info x.gpx" beside "xmllint --stream
# --noout x.gpx" and the bare SAX2 push parse of gpx_read_loop, whole
# processes, best wall time of RUNS runs (5). tavrel info should take no
# longer than xmllint and at most 1.5 times the bare parse. Builds tavrel,
# flightgen and gpx_read_loop of the release preset when needed.
#
#   bash bench/tavrel/compare_xmllint.sh [FIXES]     (RUNS=N: best of N)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
fixes=${1:-360000}
runs=${RUNS:-5}
build="$root/build/release"

for tool in xmllint /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: bash scripts/deps.sh" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ ! -f "$build/build.ninja" ]; then (cd "$root" && cmake --preset release >/dev/null); fi
if ! cmake --build "$build" --target tavrel flightgen gpx_read_loop -j2 >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 1
fi
"$build/bin/flightgen" --fixes "$fixes" >"$work/x.igc"
"$build/bin/tavrel" convert "$work/x.igc" "$work/x.gpx" >/dev/null

# measure NAME COMMAND...: prints the best wall time of $runs runs, with
# that run's CPU time and peak memory; keeps the wall time in $wall.
measure() {
  local name=$1 best="" cpu="" mb=""
  shift
  for ((i = 0; i < runs; i++)); do
    if ! /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >/dev/null 2>"$work/err"; then
      echo "failed: $*" >&2
      cat "$work/err" >&2
      exit 1
    fi
    read -r w u s m <"$work/time"
    if [ -z "$best" ] || awk "BEGIN { exit !($w < $best) }"; then
      best=$w
      cpu=$(awk "BEGIN { print $u + $s }")
      mb=$(awk "BEGIN { printf \"%.0f\", $m / 1024 }")
    fi
  done
  wall=$best
  printf '%-28s %6.2f s  (CPU %5.2f s)  %4s MB\n' "$name" "$best" "$cpu" "$mb"
}

echo "$fixes fixes, $(du -m "$work/x.gpx" | cut -f1) MB of GPX; best of $runs runs"
echo "load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
measure "xmllint --stream --noout" xmllint --stream --noout "$work/x.gpx"
xmllint_wall=$wall
measure "bare SAX2 push parse" "$build/bin/gpx_read_loop" sax "$work/x.gpx"
sax_wall=$wall
measure "tavrel info" "$build/bin/tavrel" info "$work/x.gpx"
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
awk "BEGIN { printf \"tavrel info / xmllint --stream: %.2f (target at most 1)\n\", $wall / $xmllint_wall;
             printf \"tavrel info / bare SAX2 parse:  %.2f (target at most 1.5)\n\", $wall / $sax_wall }"
