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

source "$(dirname "${BASH_SOURCE[0]}")/best_of.sh"
# show NAME COMMAND...: measures the command and prints its best run.
show() {
  local name=$1
  shift
  measure "$@"
  printf '%-28s %6.2f s  (CPU %5.2f s)  %4s MB\n' "$name" "$wall" "$cpu" "$mb"
}

echo "$fixes fixes, $(du -m "$work/x.gpx" | cut -f1) MB of GPX; best of $runs runs"
echo "load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
show "xmllint --stream --noout" xmllint --stream --noout "$work/x.gpx"
xmllint_wall=$wall
show "bare SAX2 push parse" "$build/bin/gpx_read_loop" sax "$work/x.gpx"
sax_wall=$wall
show "tavrel info" "$build/bin/tavrel" info "$work/x.gpx"
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
awk "BEGIN { printf \"tavrel info / xmllint --stream: %.2f (target at most 1)\n\", $wall / $xmllint_wall;
             printf \"tavrel info / bare SAX2 parse:  %.2f (target at most 1.5)\n\", $wall / $sax_wall }"
