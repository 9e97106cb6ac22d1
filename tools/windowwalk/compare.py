#!/usr/bin/env python3
"""Sets each picture of a window walk beside the headless run's pictures: compare.py OUTDIR REFDIR.
For every OUTDIR/NN_name.png prints the nearest headless picture and how near it is (looks.py's
box difference: under 12 the same screen), and the difference to the headless picture of the same
name where there is one. A step whose window differs from the headless run shows up as far."""
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from looks import grid, read_png  # noqa: E402


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b)) / len(a)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: compare.py OUTDIR REFDIR")
    out, refdir = sys.argv[1:]
    refs = {}
    for path in glob.glob(os.path.join(refdir, "*.png")):
        name = os.path.basename(path)[:-4]
        if name not in ("contact", "failed"):
            refs[name] = grid(*read_png(path))
    if not refs:
        sys.exit("compare: no pictures in %s" % refdir)
    for path in sorted(glob.glob(os.path.join(out, "[0-9][0-9]_*.png"))):
        mine = grid(*read_png(path))
        near, best = min((distance(mine, r), k) for k, r in refs.items())
        step = os.path.basename(path)[:-4]
        same = refs.get(step[3:])
        same_text = "%5.1f" % distance(mine, same) if same else "    -"
        print("%-30s nearest %-20s %5.1f   same name %s" % (step, best, near, same_text))


if __name__ == "__main__":
    main()
