#!/usr/bin/env bash
# Checks, with warnings as errors, the build type the normal and sanitizer runs do not cover, so
# that a packager's first `cmake` works (tests and benchmarks are left out): GCC's Release, built
# whole, since GCC's warnings change with the optimiser (-O3 inlines more) and NDEBUG drops the
# asserts' uses of variables; and without precompiled headers, so that a source missing an
# include fails here. tools/test.sh builds GCC's RelWithDebInfo (the normal run) and
# clang's Debug with the sanitizers, every source of both with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${HOLDFAST_JOBS:-$(nproc)}"

echo "build-matrix: build-gcc-release"
cmake -S . -B build-gcc-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
  -DHOLDFAST_WERROR=ON -DHOLDFAST_TESTS=OFF -DHOLDFAST_BENCH=OFF -DHOLDFAST_PCH=OFF >/dev/null
cmake --build build-gcc-release -j "$jobs"
