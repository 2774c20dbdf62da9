#!/bin/sh
# Plays every level with the bot at both skills and writes docs/balance.md and docs/balance.png,
# stamped with the hash of the level data they were made from.
#   tools/balance.sh [RUNS]   (from the repository's root, after a build)
set -eu
runs=${1:-20}
out=$(mktemp -d)
build/holdfast autoplay --levels 1-20 --runs "$runs" --skill both --jobs 4 --out "$out"
mkdir -p docs
{
    echo "Level data hash: $(python3 tools/level_hash.py assets)"
    echo
    echo "Made by tools/balance.sh with $runs runs of each skill."
    echo
    cat "$out/summary.md"
} > docs/balance.md
cp "$out/balance.png" docs/balance.png
rm -rf "$out"
