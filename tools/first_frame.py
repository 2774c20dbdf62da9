#!/usr/bin/env python3
"""Times the game's start-up as a player sees it: from the launch of the executable to its
first frame on screen (the "first frame drawn" line of --verbose), over several launches.

  tools/first_frame.py [--runs N] [--exe build/holdfast] [-- extra game arguments]

Needs a display; under none it starts one with xvfb-run. Each launch gets a fresh data folder,
so what is timed is a first start, and nothing of the player's own data is touched."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def launch_once(exe, extra, timeout):
    with tempfile.TemporaryDirectory(prefix="holdfast-first-frame-") as data:
        start = time.monotonic()
        game = subprocess.Popen([exe, "--verbose", "--data-dir", data, *extra],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        try:
            for line in game.stdout:
                if "first frame drawn" in line:
                    return (time.monotonic() - start) * 1000
                if time.monotonic() - start > timeout:
                    break
            return None
        finally:
            game.kill()
            game.wait()


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--runs", type=int, default=7)
    p.add_argument("--exe", default="build/holdfast")
    p.add_argument("--timeout", type=float, default=20, help="seconds to wait for one launch")
    p.add_argument("extra", nargs="*", help="arguments passed on to the game")
    a = p.parse_args()
    if not os.environ.get("DISPLAY") and not os.environ.get("HOLDFAST_UNDER_XVFB"):
        if not shutil.which("xvfb-run"):
            sys.exit("first_frame: no display and no xvfb-run")
        env = dict(os.environ, HOLDFAST_UNDER_XVFB="1")
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1400x24", sys.executable, *sys.argv]
        sys.exit(subprocess.call(cmd, env=env))
    times = []
    for _ in range(a.runs):
        ms = launch_once(a.exe, a.extra, a.timeout)
        if ms is None:
            sys.exit("first_frame: the game drew no frame (see its --verbose output)")
        times.append(ms)
    times.sort()
    print(f"first frame: median {statistics.median(times):.0f} ms, "
          f"range {times[0]:.0f}-{times[-1]:.0f} ms over {len(times)} launches")


if __name__ == "__main__":
    main()
