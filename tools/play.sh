#!/usr/bin/env bash
# Sets up, builds and starts the game. Only the game is built (its assets check is part of it):
# a first start should not wait for the tests and benchmarks to compile.
set -euo pipefail
cd "$(dirname "$0")/.."
HOLDFAST_TARGETS=holdfast tools/setup.sh build >&2
exec build/holdfast "$@"
