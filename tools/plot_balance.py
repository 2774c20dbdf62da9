#!/usr/bin/env python3
"""Draws an autoplay's balance.png from its runs.csv: the win rate and the median time of each
level, one line per skill.

    tools/plot_balance.py OUT/runs.csv OUT/balance.png
"""
import csv
import statistics
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")  # no display: the report is drawn headless
import matplotlib.pyplot as plt  # noqa: E402


def main(argv):
    if len(argv) != 3:
        print("usage: plot_balance.py RUNS.csv BALANCE.png", file=sys.stderr)
        return 2
    wins = defaultdict(lambda: defaultdict(list))
    times = defaultdict(lambda: defaultdict(list))
    with open(argv[1], newline="") as f:
        for row in csv.DictReader(f):
            level, skill = int(row["level"]), row["skill"]
            wins[skill][level].append(row["won"] == "1")
            times[skill][level].append(float(row["seconds"]))
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(8, 7), sharex=True)
    for skill in sorted(wins):
        levels = sorted(wins[skill])
        top.plot(levels, [100.0 * sum(wins[skill][l]) / len(wins[skill][l]) for l in levels],
                 marker="o", label=skill)
        bottom.plot(levels, [statistics.median(times[skill][l]) for l in levels], marker="o",
                    label=skill)
    every = sorted({level for skill in wins for level in wins[skill]})
    bottom.set_xticks(every)
    bottom.set_xticklabels([f"{level:02d}" for level in every])
    bottom.set_xlim(every[0] - 0.5, every[-1] + 0.5) if every else None
    top.set_ylabel("win rate (%)")
    top.set_ylim(-5, 105)
    bottom.set_ylabel("median time (s)")
    bottom.set_xlabel("level")
    for ax in (top, bottom):
        ax.grid(True, alpha=0.3)
        ax.legend()
    fig.suptitle("Autoplay balance")
    fig.tight_layout()
    fig.savefig(argv[2], dpi=100)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
