#!/usr/bin/env bash
# tavrel against gpsbabel on a generated flight of 360,000 fixes (100 hours
# logged every second): writing GPX from the IGC file, and reading tavrel's
# and gpsbabel's GPX, as time ratios with each program's peak memory. First
# it checks that both programs read the same points, times and heights from
# each other's GPX. Below each GPX read, for information, the least that
# libxml2 takes over the same file: a bare loop of the streaming reader that
# tavrel used before, and of the SAX2 push parser that it uses. Builds tavrel, flightgen and
# gpx_read_loop of the release preset when needed.
#
#   bash bench/tavrel/compare_gpsbabel.sh [FIXES]     (RUNS=N: best of N, 3)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
fixes=${1:-360000}
runs=${RUNS:-3}
build="$root/build/release"

for tool in gpsbabel xmllint /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: bash scripts/deps.sh" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ ! -f "$build/build.ninja" ]; then (cd "$root" && cmake --preset release >/dev/null); fi
if ! cmake --build "$build" --target tavrel flightgen gpx_read_loop -j2 >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 1
fi
tavrel="$build/bin/tavrel"
"$build/bin/flightgen" --fixes "$fixes" >"$work/x.igc"

# The points of the first trk of a GPX file, one a line: latitude,
# longitude, height with three decimals ("" without one) and time, as either
# program writes them.
first_track() {
  awk 'BEGIN { RS = "<" }
       /^trk[ >]/ { trk++ }
       trk != 1 { next }
       /^trkpt / {
         match($0, /lat="[^"]*"/); lat = substr($0, RSTART + 5, RLENGTH - 6)
         match($0, /lon="[^"]*"/); lon = substr($0, RSTART + 5, RLENGTH - 6)
         ele = ""; time = ""
       }
       /^ele>/ { ele = sprintf("%.3f", substr($0, 5) + 0) }
       /^time>/ { time = substr($0, 6); sub(/[ \t\r\n]+$/, "", time) }
       /^\/trkpt>/ { print lat, lon, ele, time }' "$1"
}

same_points() {  # same_points WHAT A B
  if ! cmp -s <(first_track "$2") <(first_track "$3"); then
    echo "$1: the points differ" >&2
    diff <(first_track "$2") <(first_track "$3") | head -5 >&2
    exit 1
  fi
}

# measure COMMAND...: the best of $runs runs (wall, cpu, mb).
source "$(dirname "${BASH_SOURCE[0]}")/best_of.sh"

row() {  # row TASK: the last measure against gpsbabel's kept one
  printf '%-22s %7.2f s (%5.2f s) %5s MB   %7.2f s (%5.2f s) %5s MB   %5.1fx (%5.1fx)\n' "$1" \
    "$wall" "$cpu" "$mb" "$g_wall" "$g_cpu" "$g_mb" \
    "$(awk "BEGIN { print $g_wall / $wall }")" "$(awk "BEGIN { print $g_cpu / $cpu }")"
}
keep() { g_wall=$wall g_cpu=$cpu g_mb=$mb; }  # gpsbabel's last measure

# Both programs' GPX of the flight, and the checks that they agree.
"$tavrel" convert "$work/x.igc" "$work/ours.gpx" >/dev/null
gpsbabel -i igc -f "$work/x.igc" -o gpx -F "$work/theirs.gpx"
xmllint --noout --huge "$work/ours.gpx"
points=$(first_track "$work/ours.gpx" | wc -l)
[ "$points" -eq "$fixes" ] || { echo "tavrel's GPX holds $points points, not $fixes" >&2; exit 1; }
gpsbabel -i gpx -f "$work/ours.gpx" -o gpx -F "$work/ours-read-by-gpsbabel.gpx"
same_points "gpsbabel reading tavrel's GPX" "$work/ours-read-by-gpsbabel.gpx" "$work/ours.gpx"
same_points "tavrel's GPX against gpsbabel's" "$work/ours.gpx" "$work/theirs.gpx"
"$tavrel" convert "$work/theirs.gpx" "$work/theirs-read-by-tavrel.gpx" >/dev/null
same_points "tavrel reading gpsbabel's GPX" "$work/theirs-read-by-tavrel.gpx" "$work/theirs.gpx"
echo "$fixes fixes: gpsbabel reads tavrel's GPX with the points, times and heights of the first"
echo "track of its own, and tavrel reads gpsbabel's GPX with them; xmllint finds tavrel's well-formed."
echo

# gpsbabel reads a GPX file and drops everything it read: an output of
# nothing.
read_only=(-x nuketypes,waypoints,tracks,routes -o gpx -F /dev/null)
echo "best of $runs runs: wall time (CPU time), peak memory; ratio gpsbabel / tavrel"
echo "load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
printf '%-22s %-29s %-29s %s\n' "" "tavrel" "gpsbabel" "ratio"
measure gpsbabel -i igc -f "$work/x.igc" -o gpx -F "$work/bench-gpsbabel.gpx"
keep
measure "$tavrel" convert "$work/x.igc" "$work/bench.gpx"
row "IGC to GPX"
for file in ours theirs; do
  measure gpsbabel -i gpx -f "$work/$file.gpx" "${read_only[@]}"
  keep
  measure "$tavrel" convert "$work/$file.gpx" "$work/bench.tvk"
  if [ "$file" = ours ]; then row "read tavrel's GPX"; else row "read gpsbabel's GPX"; fi
  measure "$build/bin/gpx_read_loop" reader "$work/$file.gpx"
  row "  xmlTextReader loop"
  measure "$build/bin/gpx_read_loop" sax "$work/$file.gpx"
  row "  SAX2 push loop"
done
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo "(tavrel reads into a native file: 'tavrel convert x.gpx x.tvk'; gpsbabel's GPX holds the"
echo " flight twice, as pressure and as GNSS heights; the loops only parse, for the ceiling)"
