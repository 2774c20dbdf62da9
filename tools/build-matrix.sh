#!/usr/bin/env bash
# Checks, with warnings as errors, the build types the normal and sanitizer runs do not cover,
# so that a packager's first `cmake` works (tests and benchmarks are left out):
#   GCC, Release     built whole: GCC's warnings change with the optimiser (-O3 inlines more),
#                    and NDEBUG drops the asserts' uses of variables.
#   clang, Release   every source checked without generating code: clang warns from its front
#                    end whatever the optimisation level, so this stands for its Debug and
#                    RelWithDebInfo too, at a third of a build's cost.
# GCC's Debug (the sanitizer run) and RelWithDebInfo (the normal run) are built by tools/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${HOLDFAST_JOBS:-$(nproc)}"

configure() {
  local dir="$1"
  shift
  echo "build-matrix: $dir"
  cmake -S . -B "$dir" -G Ninja -DHOLDFAST_WERROR=ON -DHOLDFAST_TESTS=OFF -DHOLDFAST_BENCH=OFF \
    "$@" >/dev/null
}

configure build-gcc-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++
cmake --build build-gcc-release -j "$jobs"

configure build-clang-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DHOLDFAST_SYNTAX_ONLY=ON
cmake --build build-clang-release -j "$jobs" --target holdfast_engine holdfast_core \
  holdfast_game holdfast_platform holdfast_app
