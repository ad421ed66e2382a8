#!/usr/bin/env bash
# "tavrel score" against igc-xc-score 1.8.0, an independent scorer from the
# npm registry that is only run here, as a peer, from the build folder. For
# every flight, under the XContest and the FFVL rules, untrimmed: both
# programs' score and type, whole-process wall time and peak memory (best of
# N runs) and the time ratio peer / ours; then the median and the least ratio
# of each rule. A row whose scores differ at two decimals is marked "higher"
# (ours is higher) or "LOWER" (ours is lower). Below a "higher" row come our
# turnpoints, and the peer's score of a flight made of those fixes alone: the
# peer has no call that scores given turnpoints, so it searches that flight.
# A score followed by "*" was not proven optimal within the time limit.
#
#   bash bench/scorepath/compare_peer.sh [--tavrel PATH] [--runs N] [--time-limit S]
#        [--geodesic] [FLIGHT...]
#
#   --tavrel PATH    our program (build/release/bin/tavrel); without one the
#                    peer runs alone
#   --runs N         best of N runs (1: a long flight takes the peer minutes)
#   --time-limit S   each program's search time limit, seconds (120)
#   --geodesic       both programs measure on the ellipsoid (peer: hp=true)
#
# Without flights: every .igc of the shared data folder (TV_SHARED_DATA_DIR,
# else the build's setting, else ../shared/data beside the checkout), the .igc
# files of the peer package's test folder, and the flights that the table
# below has flightgen write into build/release/scorepath-flights/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build="$root/build/release"
tavrel="$build/bin/tavrel"
runs=1
limit=120
geodesic=0
flights=()
usage="usage: bash bench/scorepath/compare_peer.sh [--tavrel PATH] [--runs N] [--time-limit S] [--geodesic] [FLIGHT...]"
while [ $# -gt 0 ]; do
  case "$1" in
    --tavrel) tavrel=${2:?$usage}; shift 2 ;;
    --runs) runs=${2:?$usage}; shift 2 ;;
    --time-limit) limit=${2:?$usage}; shift 2 ;;
    --geodesic) geodesic=1; shift ;;
    -h | --help) echo "$usage"; exit 0 ;;
    -*) echo "$usage" >&2; exit 2 ;;
    *) flights+=("$1"); shift ;;
  esac
done
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "--runs takes a positive whole number" >&2; exit 2; }
[[ "$limit" =~ ^[1-9][0-9]*$ ]] || { echo "--time-limit takes a positive whole number" >&2; exit 2; }

# JSON is read with node, which the peer needs anyway, so jq is not needed.
for tool in node npm /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The peer, installed once into the build folder.
peer_version=1.8.0
peer_dir="$build/peer"
peer_pkg="$peer_dir/node_modules/igc-xc-score"
if [ "$(node -p "require('$peer_pkg/package.json').version" 2>/dev/null)" != "$peer_version" ]; then
  echo "installing igc-xc-score@$peer_version into $peer_dir"
  mkdir -p "$peer_dir"
  npm install --prefix "$peer_dir" --no-audit --no-fund --silent "igc-xc-score@$peer_version" >&2
fi
peer_cli="$peer_pkg/dist/igc-xc-score.cjs"

ours=1
if [ ! -x "$tavrel" ]; then
  echo "no tavrel at $tavrel (build it: cmake --build --preset release --target tavrel): the peer alone"
  ours=0
fi

# Generated flights: take-off at 45 N 6 E, no wind, and the glider flies from
# thermal to thermal in the order given. The thermals top out just above the
# glide floor, so that the last straight glide is short and the flight ends at
# its last thermal: the duration is the arrival there plus the minute on the
# ground. Triangles of 60 km whose shortest leg is 29 % and 27 % of the
# perimeter, closed; near-equilateral triangles of about 102 km whose end is
# 2.8, 3.2, 4.8 and 5.2 km from the take-off (below and above 3 km, and 4.6
# and 5.0 % of the perimeter); 90 km straight north with 3 m of GPS noise.
#   name  duration(s)  noise(m)  thermals (lat,lon)...
generated=(
  "tri-shortest-leg-29pc 5176 0 45.19155,6.0 45.12763,6.20199 45.0,6.0"
  "tri-shortest-leg-27pc 5176 0 45.19694,6.0 45.14306,6.19142 45.0,6.0"
  "tri-gap-2.8km 8504 0 45.29976,6.0 45.14988,6.36713 44.97933,6.02033"
  "tri-gap-3.2km 8501 0 45.29976,6.0 45.14988,6.36713 44.97657,6.02364"
  "tri-gap-4.8km 8485 0 45.29976,6.0 45.14988,6.36713 44.96612,6.03782"
  "tri-gap-5.2km 8480 0 45.29976,6.0 45.14988,6.36713 44.96365,6.0416"
  "straight-90km 7680 3 45.26978,6.0 45.53957,6.0 45.80935,6.0"
)
generate_flights() {  # generate_flights DIR: writes the table's flights, names them
  if [ ! -f "$build/build.ninja" ]; then (cd "$root" && cmake --preset release >/dev/null); fi
  if ! cmake --build "$build" --target flightgen -j2 >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 1
  fi
  mkdir -p "$1"
  local row name duration noise corners corner args
  for row in "${generated[@]}"; do
    read -r name duration noise corners <<<"$row"
    args=(--lat 45 --lon 6 --wind 0 --takeoff-alt 1200 --landing-alt 1000 --airspeed 12 --sink 0.6
      --duration "$duration" --noise "$noise")
    for corner in $corners; do args+=(--thermal "$corner,4,1200"); done
    "$build/bin/flightgen" "${args[@]}" >"$1/$name.igc"
    echo "$1/$name.igc"
  done
}

if [ ${#flights[@]} -eq 0 ]; then
  shared=${TV_SHARED_DATA_DIR:-$(sed -n 's/^TV_SHARED_DATA_DIR:PATH=//p' "$build/CMakeCache.txt" 2>/dev/null)}
  shared=${shared:-$root/../shared/data}
  if [ -d "$shared/igc" ]; then
    shopt -s nocaseglob nullglob
    flights+=("$shared"/igc/*.igc)
    shopt -u nocaseglob nullglob
  else
    echo "no shared flights: $shared/igc is missing"
  fi
  flights+=("$peer_pkg"/test/*.igc)
  mapfile -t -O ${#flights[@]} flights < <(generate_flights "$build/scorepath-flights")
fi
# The same file twice (the shared folder holds some of the peer's) is run once.
declare -A seen
unique=()
for f in "${flights[@]}"; do
  [ -f "$f" ] || { echo "no such flight: $f" >&2; exit 1; }
  sum=$(md5sum <"$f" | cut -d ' ' -f 1)
  [ -n "${seen[$sum]:-}" ] && continue
  seen[$sum]=1
  unique+=("$f")
done

# measure COMMAND...: the best of $runs runs (wall, cpu, mb).
source "$root/bench/tavrel/best_of.sh"

# timed COMMAND...: measure in a subshell, so that a failing command ends only
# its own row; sets wall and mb, and failure to the command's first error line (empty
# when it succeeds).
timed() {
  local out
  if out=$( (measure "$@" && echo "$wall $mb") 2>"$work/measure-err"); then
    read -r wall mb <<<"$out"
    failure=""
  else
    failure=$(sed -n '2{p;q}' "$work/measure-err")
    failure=${failure:-no message}
  fi
}

# json FILE EXPRESSION...: each JavaScript expression over the object j read
# from FILE, one a line ("" for undefined or null).
json() {
  node -e 'const j = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
           for (const e of process.argv.slice(2)) { const v = eval(e); console.log(v ?? ""); }' "$@"
}

# The fixes that count, as our scorer numbers them: valid fixes, a fix with
# the same time as the valid fix before it dropped.
counting_fixes() {
  awk '{ sub(/\r$/, "") }
       /^B/ && substr($0, 25, 1) == "A" { t = substr($0, 2, 6); if (t != last) n++; last = t }
       END { print n + 0 }' "$1"
}

# five_fix_flight FLIGHT FIX...: the flight's header and only the B records of
# the given counting fixes, a fix named twice (a turnpoint that is also the
# finish) written twice.
five_fix_flight() {
  local file=$1
  shift
  awk -v want="$*" 'BEGIN { n = split(want, w, " "); for (i = 1; i <= n; i++) keep[w[i]]++; k = 0 }
       { sub(/\r$/, "") }
       /^[AHI]/ { print; next }
       /^B/ && substr($0, 25, 1) == "A" {
         t = substr($0, 2, 6); if (t == last) next; last = t
         for (c = 0; c < keep[k]; c++) print
         k++
       }' "$file"
}

# distinct_times: the B records of an IGC file on standard input with times
# 10:00:00, 10:00:01, ... in their order, so that a fix written twice counts
# twice (the scores do not depend on the times).
distinct_times() {
  awk '/^B/ { s = 36000 + n++; $0 = sprintf("B%02d%02d%02d%s", s / 3600, s % 3600 / 60, s % 60, substr($0, 8)) } { print }'
}

# peer_cmd FLIGHT RULES OUT.json and ours_cmd FLIGHT RULES set cmd to the
# program's command.
peer_cmd() {
  local scoring=FFVL
  if [ "$2" = xcontest ]; then scoring=XContest; fi
  cmd=(node "$peer_cli" "$1" "out=$3" "scoring=$scoring" quiet=true noflight=true "maxtime=$limit")
  if [ "$geodesic" = 1 ]; then cmd+=(hp=true); fi
}
ours_cmd() {
  cmd=("$tavrel" score "$1" --rules "$2" --time-limit "$limit" --json)
  if [ "$geodesic" = 1 ]; then cmd+=(--geodesic); fi
}

# Our turnpoints of the last run, and the peer's search of a flight made of
# those fixes alone.
rescore() {  # rescore FLIGHT RULES
  local role fix time lat lon hhmmss chosen=() line
  while read -r role fix time lat lon; do
    chosen+=("$fix")
    printf '      %-6s fix %6s  %s  %s %s\n' "$role" "$fix" "$time" "$lat" "$lon"
  done < <(json "$work/ours.json" 'j.points.map(p => [p.role, p.fix, p.time, p.lat, p.lon].join(" ")).join("\n")')
  five_fix_flight "$1" "${chosen[@]}" >"$work/five.igc"
  # The time of each B record kept should be that of our point.
  local i=0 times
  mapfile -t times < <(json "$work/ours.json" 'j.points.map(p => p.time).join("\n")')
  while read -r line; do
    hhmmss=${line:1:6}
    for t in "${times[@]}"; do
      if [[ "${t//[!0-9]/}" == *"$hhmmss"* ]]; then
        i=$((i + 1))
        break
      fi
    done
  done < <(grep '^B' "$work/five.igc")
  if [ "$i" -ne "$(grep -c '^B' "$work/five.igc")" ]; then
    echo "      (the fix numbers do not give our points' times: numbering differs)"
  fi
  distinct_times <"$work/five.igc" >"$work/five-timed.igc"
  peer_cmd "$work/five-timed.igc" "$2" "$work/five.json"
  if "${cmd[@]}" >/dev/null 2>"$work/five.err"; then
    echo "      the peer on these fixes alone: $(json "$work/five.json" \
      'j.properties.score.toFixed(2) + " " + j.properties.type')"
  else
    echo "      the peer on these fixes alone fails: $(head -1 "$work/five.err")"
  fi
}

row() {
  printf '%-30.30s %-8s %6s | %9s %-20.20s %7s %5s | %9s %-20.20s %7s %5s | %6s %s\n' "$@"
}
echo "best of $runs runs, time limit $limit s; wall time (s), peak memory (MB); ratio = peer / ours"
echo "load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
row flight rules fixes "ours" type wall MB "peer" type wall MB ratio ""
declare -A ratios
for f in "${unique[@]}"; do
  name=$(basename "$f")
  count=$(counting_fixes "$f")
  for rules in xcontest ffvl; do
    o_score=- o_type=- o_wall=- o_mb=- p_score=- p_type=- p_wall=- p_mb=- ratio=- mark=""
    o_ok=0 p_ok=0 errors=()
    if [ "$ours" = 1 ]; then
      ours_cmd "$f" "$rules"
      if "${cmd[@]}" >"$work/ours.json" 2>"$work/ours.err"; then
        timed "${cmd[@]}"
        if [ -z "$failure" ]; then
          mapfile -t v < <(json "$work/ours.json" 'j.score.toFixed(2)' 'j.type' 'j.optimal')
          o_score=${v[0]}$([ "${v[2]}" = true ] || echo '*') o_type=${v[1]} o_wall=$wall o_mb=$mb
          o_ok=1
        else
          o_type=fails errors+=("ours: $failure")
        fi
      else
        o_type=fails errors+=("ours: $(head -1 "$work/ours.err")")
      fi
    fi
    peer_cmd "$f" "$rules" "$work/peer.json"
    timed "${cmd[@]}"
    if [ -z "$failure" ]; then
      mapfile -t v < <(json "$work/peer.json" 'j.properties.score.toFixed(2)' 'j.properties.type' \
        'j.properties.optimal')
      p_score=${v[0]}$([ "${v[2]}" = true ] || echo '*') p_type=${v[1]} p_wall=$wall p_mb=$mb
      p_ok=1
    else
      p_type=fails errors+=("peer: $failure")
    fi
    if [ "$o_ok" = 1 ] && [ "$p_ok" = 1 ]; then
      # time's resolution: a run under 10 ms counts as 10 ms
      ratio=$(awk "BEGIN { o = $o_wall < 0.01 ? 0.01 : $o_wall; p = $p_wall < 0.01 ? 0.01 : $p_wall;
                           printf \"%.1f\", p / o }")
      ratios[$rules]+="$ratio "
      mark=$(awk "BEGIN { d = ${o_score%\*} - ${p_score%\*}; print (d > 0.001 ? \"higher\" : d < -0.001 ? \"LOWER\" : \"\") }")
    fi
    row "$name" "$rules" "$count" "$o_score" "$o_type" "$o_wall" "$o_mb" \
      "$p_score" "$p_type" "$p_wall" "$p_mb" "$ratio" "$mark"
    for e in "${errors[@]}"; do echo "      $e"; done
    if [ "$mark" = higher ]; then rescore "$f" "$rules"; fi
  done
done
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
for rules in xcontest ffvl; do
  [ -n "${ratios[$rules]:-}" ] || continue
  tr ' ' '\n' <<<"${ratios[$rules]}" | grep . | sort -g |
    awk -v r="$rules" '{ x[NR] = $1 } END {
      m = NR % 2 ? x[(NR + 1) / 2] : (x[NR / 2] + x[NR / 2 + 1]) / 2
      printf "%-8s time ratio peer / ours over %d flights: median %.1f, least %.1f\n", r, NR, m, x[1] }'
done
echo "(* not proven optimal within the time limit; scores compared at two decimals)"
