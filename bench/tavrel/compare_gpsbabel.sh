#!/usr/bin/env bash
# tavrel against gpsbabel on a generated flight of 360,000 fixes (100 hours
# logged every second): writing GPX from the IGC file, and reading tavrel's
# and gpsbabel's GPX, as time ratios with each program's peak memory. First
# it checks that both programs read the same points, times and heights from
# each other's GPX. Builds tavrel and flightgen of the release preset when
# needed.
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
if ! cmake --build "$build" --target tavrel flightgen -j2 >"$work/build.log" 2>&1; then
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

# measure COMMAND...: the best of $runs runs; sets wall and cpu (seconds)
# and mb (peak resident memory, MB).
measure() {
  wall=""
  for ((i = 0; i < runs; i++)); do
    if ! /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >/dev/null 2>"$work/err"; then
      echo "failed: $*" >&2
      cat "$work/err" >&2
      exit 1
    fi
    read -r w u s m <"$work/time"
    if [ -z "$wall" ] || awk "BEGIN { exit !($w < $wall) }"; then
      wall=$w
      cpu=$(awk "BEGIN { c = $u + $s; print c < 0.01 ? 0.01 : c }")  # time's resolution
      mb=$(awk "BEGIN { printf \"%.0f\", $m / 1024 }")
    fi
  done
}

row() {  # row TASK: the last two measures, tavrel's first
  printf '%-22s %7.2f s (%5.2f s) %5s MB   %7.2f s (%5.2f s) %5s MB   %5.1fx (%5.1fx)\n' "$1" \
    "$t_wall" "$t_cpu" "$t_mb" "$wall" "$cpu" "$mb" \
    "$(awk "BEGIN { print $wall / $t_wall }")" "$(awk "BEGIN { print $cpu / $t_cpu }")"
}
take() { t_wall=$wall t_cpu=$cpu t_mb=$mb; }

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
printf '%-22s %-29s %-29s %s\n' "" "tavrel" "gpsbabel" "ratio"
measure "$tavrel" convert "$work/x.igc" "$work/bench.gpx"
take
measure gpsbabel -i igc -f "$work/x.igc" -o gpx -F "$work/bench-gpsbabel.gpx"
row "IGC to GPX"
measure "$tavrel" convert "$work/ours.gpx" "$work/bench.tvk"
take
measure gpsbabel -i gpx -f "$work/ours.gpx" "${read_only[@]}"
row "read tavrel's GPX"
measure "$tavrel" convert "$work/theirs.gpx" "$work/bench.tvk"
take
measure gpsbabel -i gpx -f "$work/theirs.gpx" "${read_only[@]}"
row "read gpsbabel's GPX"
echo "(tavrel reads into a native file: 'tavrel convert x.gpx x.tvk'; gpsbabel's GPX holds the"
echo " flight twice, as pressure and as GNSS heights)"
