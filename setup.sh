#!/usr/bin/env bash
# Sets up, builds and runs ox3k on Debian 12.
#
#   ./setup.sh run    install what is missing, build, run the game on its demo data
#   ./setup.sh test   install what is missing, build with clang, AddressSanitizer and UBSan, run the tests
#   ./setup.sh build  install what is missing and build (release), nothing else
#
# Only Debian packages are installed, and only those missing. Nothing else is downloaded.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"

packages=(
  # compiler, build and tests
  g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  # the sanitized test build and the fuzz targets (the sanitizers and libFuzzer come with clang's
  # runtime)
  clang-14 libclang-rt-14-dev
  # window, events, input, message boxes, audio device
  libsdl2-dev
  # drawing: OpenGL through libepoxy, Mesa for headless rendering
  libepoxy-dev libgl1-mesa-dri libegl1
  # images, fonts
  libsdl2-image-dev libmng-dev libjpeg-dev libpng-dev libsdl2-ttf-dev fonts-dejavu-core
  # sound decoding
  libsndfile1-dev
  # archives
  libzzip-dev zlib1g-dev
  # video
  libogg-dev libtheora-dev
  # boost headers
  libboost-dev
  # keyboard layout name
  libx11-dev
  # a real X server for end-to-end runs, and its XTEST client library, which the pointer test
  # loads to send absolute motion
  xvfb xauth libxtst6
  # archives made by the standard tool, for the archive tests
  zip
  # LLVM's linker, which links the many test programs much faster
  lld
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 2; }

build_release() {
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOX3K_TESTS=OFF
  cmake --build build/release
}

case "${1:-}" in
  run)
    install_missing
    build_release
    shift
    exec build/release/game/cindrel "$@"
    ;;
  build)
    install_missing
    build_release
    ;;
  test)
    install_missing
    # With clang, which builds the sanitized tests in about 60% of gcc's time and compiles the
    # fuzz targets (the tests replay their corpora through them), so they keep building for
    # fuzzing. Named on the command line, so that a tree first made with another compiler is made
    # again with this one. The standard headers precompiled once per target: this build is mostly
    # made from nothing, where parsing them is most of what compiling an engine file costs. Of the
    # debug information only the line tables, all that the sanitizers' reports need to name each
    # frame's function, file and line: the rest makes compiling and linking a good part slower.
    # Every library and program compiled a batch of files at a time, and the engine optimised: the
    # one cuts compiling by a third, the other shortens the game's end-to-end runs by a third or
    # more, which on a machine of two cores is many minutes of the whole.
    cmake -S . -B build/test -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
      -DOX3K_SANITIZE=ON -DOX3K_WERROR=ON -DOX3K_BENCH=ON -DOX3K_PRECOMPILE=ON \
      -DOX3K_UNITY=ON -DOX3K_OPTIMIZE_ENGINE=ON
    cmake --build build/test
    # Everything the tests use is installed now: a test that finds a piece missing (Xvfb, the
    # XTEST library, the font it lends the X server) fails with its reason instead of skipping.
    export OX3K_CI=1
    # Without the long soak (label "soak"), which runs on its own for half an hour.
    ctest --test-dir build/test --output-on-failure --timeout 300 -j "${CTEST_PARALLEL_LEVEL:-$(jobs)}" -LE soak
    ;;
  -h|--help)
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    ;;
  *)
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
