#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, when they are missing.
# Usage: scripts/install-deps.sh [build|test|run]   (test adds the virtual display and the fuzzer)
set -euo pipefail
mode=${1:-build}

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config make git
  # engine layer
  libsdl2-dev libepoxy-dev libgl-dev libegl-dev libbullet-dev libopenal-dev libvorbis-dev
  libimgui-dev libstb-dev fonts-dejavu-core librecast-dev nlohmann-json3-dev libglm-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
)
if [ "$mode" = test ]; then
  packages+=(
    # fuzzing the save reader
    clang libclang-rt-14-dev
    # real-window checks on a virtual display with Mesa's software renderer
    xvfb xauth libgl1-mesa-dri imagemagick
    # a locale with a decimal comma for the analytics check (built by localedef from its sources)
    locales
  )
fi
if [ "$mode" = run ]; then
  packages+=(libgl1-mesa-dri)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo)
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
  as_root=(sudo)
else
  echo "error: these Debian packages are missing and installing them needs root:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  echo "Run that as root (or give this user sudo), then run this command again." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
