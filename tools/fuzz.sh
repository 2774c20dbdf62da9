#!/usr/bin/env bash
# Runs every fuzz target in parallel: tools/fuzz.sh HOURS (fractions allowed), or
# tools/fuzz.sh --seconds N for a short fixed budget (the tests' set-up). New inputs the fuzzer
# finds go to BUILD/corpus/; a crash leaves its input in BUILD/crashes/ and fails the run. Each
# crash found is to become a fixture of a test.
# BUILD is HOLDFAST_FUZZ_BUILD (default build-fuzz): a folder configured here the first time, or
# any clang build made with -DHOLDFAST_FUZZ=ON (tools/test.sh passes its sanitizer build).
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" == "--seconds" ]]; then
  seconds="${2:?usage: tools/fuzz.sh HOURS | --seconds N}"
else
  hours="${1:?usage: tools/fuzz.sh HOURS | --seconds N}"
  seconds="$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }')"
fi
jobs="${HOLDFAST_FUZZ_JOBS:-4}"

build="${HOLDFAST_FUZZ_BUILD:-build-fuzz}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DHOLDFAST_FUZZ=ON \
    -DHOLDFAST_TESTS=OFF -DHOLDFAST_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" >/dev/null
elif ! grep -q '^HOLDFAST_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "fuzz: $build is not a build with -DHOLDFAST_FUZZ=ON" >&2
  exit 2
fi
targets=(nrbf settings scene driver)
cmake --build "$build" -j "$jobs" --target "${targets[@]/%/_fuzz}"

mkdir -p "$build/crashes"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  # The repo's seeds are read only; what the fuzzer adds stays in the build folder.
  "$build/fuzz/${t}_fuzz" "$build/corpus/$t" "fuzz/corpus/$t" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$build/crashes/${t}-" -print_final_stats=1 \
    >"$build/${t}.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "fuzz: ${targets[$i]} failed; see $build/${targets[$i]}.log and $build/crashes/" >&2
    status=1
  else
    echo "fuzz: ${targets[$i]}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/${targets[$i]}.log" || true)"
  fi
done
exit "$status"
