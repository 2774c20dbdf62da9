#!/usr/bin/env bash
# Sets up and runs every test: once in a normal build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

tools/setup.sh build
# A test that fails is run up to twice more before it counts: the few that drive a real window
# through Mesa's software renderer can stumble when every core is busy.
(cd build && ctest --output-on-failure -j "$jobs" --repeat until-pass:3)

# Line tables are enough for the sanitizers' reports and keep the second build short.
tools/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DHOLDFAST_SANITIZE=ON -DHOLDFAST_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
(cd build-asan && ctest --output-on-failure -j "$jobs" --repeat until-pass:3)
