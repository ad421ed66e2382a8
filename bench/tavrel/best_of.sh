# Sourced by the comparison scripts: measure COMMAND... runs the command
# $runs times (its output in $work) and sets wall and cpu (seconds) and mb
# (peak resident memory, MB) of the run with the best wall time; a command
# that fails ends the script with its standard error.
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
