#!/usr/bin/env bash
# Builds tavrel and runs it on the bundled sample flight the way a desktop
# host would: information on the flight, a round trip through the native
# track file, the flight analysis and a picture of the flight on the map.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tavrel
tavrel=build/release/bin/tavrel
out=build/sample
mkdir -p "$out"
"$tavrel" info examples/sample.igc
"$tavrel" convert examples/sample.igc "$out/sample.tvk"
"$tavrel" convert "$out/sample.tvk" "$out/sample-again.igc"
"$tavrel" info "$out/sample.tvk"
"$tavrel" analyse examples/sample.igc --svg "$out/sample-analysis.svg"
"$tavrel" map --map examples/map/m_MapInfoFile.dat --track examples/sample.igc --out "$out/sample-map.png"
echo "picture of the flight: $out/sample-map.png"
