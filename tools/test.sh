#!/usr/bin/env bash
# Sets up and runs every test: once in a normal build (GCC), once under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang); then checks that GCC's Release builds cleanly, and fuzzes.
# HOLDFAST_JOBS limits the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
export HOLDFAST_JOBS="${HOLDFAST_JOBS:-$(nproc)}"
jobs="$HOLDFAST_JOBS"

# Only the tests that drive a real window (label `window`) are tried again: Mesa's software
# renderer can stumble when every core is busy. Any other test must pass the first time.
run_tests() {
  (cd "$1" && ctest --output-on-failure -j "$jobs" -LE window &&
    ctest --output-on-failure -j "$jobs" -L window --repeat until-pass:3)
}

tools/setup.sh build
run_tests build

# The second build is clang's, with the sanitizers and the fuzzers' coverage: its tests run under
# AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets link its layers, and clang's
# warnings are errors on every source. Line tables are enough for the reports; -O1 keeps the
# instrumented tests quick.
tools/setup.sh build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DHOLDFAST_FUZZ=ON -DHOLDFAST_BENCH=OFF
# The sanitizer runtime can take glibc's dynamic thread-local blocks (Mesa's drivers, loaded by
# the window tests, hold some) for an older layout, depending on where they land, and its leak
# check then crashes after a test has passed: it does not follow those blocks.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
run_tests build-asan

tools/build-matrix.sh

# Every fuzz target for a short fixed budget (HOLDFAST_FUZZ_SECONDS, 20 by default; 0 skips), so
# a reader that regressed is caught here; tools/fuzz.sh HOURS is the long run.
if [[ "${HOLDFAST_FUZZ_SECONDS:-20}" != 0 ]]; then
  HOLDFAST_FUZZ_BUILD=build-asan tools/fuzz.sh --seconds "${HOLDFAST_FUZZ_SECONDS:-20}"
fi
