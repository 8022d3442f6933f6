#!/usr/bin/env bash
# Installs the Debian packages Ringstep needs. Safe to run again: only missing
# packages are installed.
#
#   scripts/install-deps.sh            packages to build, play and test
#   scripts/install-deps.sh pipeline   also the content pipeline's tools
set -euo pipefail

build_packages=(
    cmake ninja-build g++ pkg-config make
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-dejavu-core
    libsndfile1-dev nlohmann-json3-dev libtweeny-dev
    libbullet-dev libbox2d-dev
    libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
    libcpp-httplib-dev libssl-dev libfmt-dev libcli11-dev libaubio-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth
    clang-14 libclang-rt-14-dev clang-format
)
pipeline_packages=(abcmidi fluidsynth fluid-soundfont-gm librsvg2-bin sox)

wanted=("${build_packages[@]}")
if [[ "${1:-}" == "pipeline" ]]; then
    wanted+=("${pipeline_packages[@]}")
fi

missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    sudo=()
else
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
