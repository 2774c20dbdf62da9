#!/usr/bin/env python3
"""Prints the hash of the level data that docs/balance.md was made from: FNV-1a (64 bit) over
each scene file and walker template, in name order, as "folder/name\n" followed by its bytes.
tests/app/BalanceReport_test.cpp computes the same, so a level changed without the report
being made again fails the tests.

    tools/level_hash.py [ASSETS]
"""
import pathlib
import sys


def level_files(assets):
    files = sorted((assets / "scenes").glob("*.json"))
    files += sorted((assets / "templates").glob("*Walker.json"))
    return files


def fnv1a(data, h=0xCBF29CE484222325):
    for b in data:
        h ^= b
        h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


def main(argv):
    assets = pathlib.Path(argv[1] if len(argv) > 1 else "assets")
    h = 0xCBF29CE484222325
    for f in level_files(assets):
        h = fnv1a((f.parent.name + "/" + f.name + "\n").encode(), h)
        h = fnv1a(f.read_bytes(), h)
    print("%016x" % h)


if __name__ == "__main__":
    main(sys.argv)
