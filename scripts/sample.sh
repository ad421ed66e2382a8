#!/usr/bin/env bash
# Builds tavrel and runs it on the bundled sample flight the way a desktop
# host would: information on the flight, a round trip through the native
# track file, the flight analysis with its altitude chart, its cross-country
# score, and a picture of the flight and its scored route on the map.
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
"$tavrel" score examples/sample.igc
# The pictures the README shows: the altitude chart (also as SVG) and the
# flight with its scored route on the map.
"$tavrel" analyse examples/sample.igc --svg "$out/sample-analysis.svg" --png docs/sample-analysis.png
"$tavrel" map --map examples/map/m_MapInfoFile.dat --track examples/sample.igc --size 960x480 \
  --zoom 1.5 --score xcontest --out docs/sample-map.png
echo "pictures of the flight: docs/sample-map.png docs/sample-analysis.png"
