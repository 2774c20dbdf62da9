#!/usr/bin/env bash
# Builds the game (without tests and benchmarks) in the build types the normal and sanitizer
# runs do not cover, with warnings as errors, so that a packager's first `cmake` works:
#   GCC, Release          GCC's warnings change with the optimiser (-O3 inlines more), and
#                         NDEBUG drops the asserts' uses of variables.
#   clang, Release        clang warns from its front end, whatever the optimisation level, so
#                         one build stands for Debug and RelWithDebInfo too.
# GCC's Debug (the sanitizer run) and RelWithDebInfo (the normal run) are built by tools/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${HOLDFAST_JOBS:-$(nproc)}"

build() {
  local dir="$1"
  shift
  echo "build-matrix: $dir"
  cmake -S . -B "$dir" -G Ninja -DHOLDFAST_WERROR=ON -DHOLDFAST_TESTS=OFF -DHOLDFAST_BENCH=OFF \
    "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build build-gcc-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++
build build-clang-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++
