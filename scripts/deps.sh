#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the benchmarks and the
# fuzz targets need; does nothing for packages already there.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-dev pkg-config
          libgtest-dev libgmock-dev googletest libbenchmark-dev
          libpng-dev libcairo2-dev fonts-dejavu-core
          libxml2-dev libxml2-utils libproj-dev proj-bin tzdata gpsbabel time
          clang-format libstb-dev jq libgeographiclib-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
