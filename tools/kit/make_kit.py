#!/usr/bin/env python3
"""Writes the sample game kit: every layout, scene, armature, sheet, font, particle file, map,
picture, sound and table the screens load. Usage: make_kit.py [--out DIR] (default: assets/),
or make_kit.py --check DIR, which regenerates into a temporary directory and names the first
file of DIR that differs from the generator's output. The output is the same, byte for byte,
on every run."""
import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# Nothing beside the sources: the kit runs from the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', 'tablecodec'))

from kitlib.out import KIT, MANIFEST  # noqa: E402
from areas import (arena, battle, campaign, common, heroes, home, login, maps, pictures, social,  # noqa: E402
                   summons, tables, training)

AREAS = [tables, common, pictures, battle, maps, login, home, social, heroes, training, summons, campaign, arena]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', default=os.path.normpath(os.path.join(HERE, '..', '..', 'assets')))
    parser.add_argument('--check', metavar='DIR', help='compare DIR with a fresh generation instead of writing')
    args = parser.parse_args()
    for area in AREAS:
        area.build()
    if not args.check:
        KIT.write(args.out)
        return
    fresh = tempfile.mkdtemp(prefix='velm_kit_')
    try:
        KIT.write(fresh)
        sys.exit(compare(fresh, args.check))
    finally:
        shutil.rmtree(fresh)


def compare(fresh, committed):
    """0 when every generated file is in `committed` with the same bytes, else 1 with the first
    difference named; files that `committed`'s manifest lists but the generator no longer writes
    count as differences too."""
    def manifest(root):
        path = os.path.join(root, MANIFEST)
        if not os.path.exists(path):
            return []
        with open(path, encoding='utf-8') as f:
            return [line for line in f.read().splitlines() if line]
    generated = manifest(fresh)
    for name in generated:
        theirs = os.path.join(committed, name)
        if not os.path.isfile(theirs):
            print(f'{name}: generated but missing from {committed}')
            return 1
        with open(os.path.join(fresh, name), 'rb') as a, open(theirs, 'rb') as b:
            if a.read() != b.read():
                print(f'{name}: differs from the generator output (run tools/kit/make_kit.py)')
                return 1
    stale = sorted(set(manifest(committed)) - set(generated))
    if stale:
        print(f'{stale[0]}: no longer generated (run tools/kit/make_kit.py)')
        return 1
    print(f'{len(generated)} files match the generator')
    return 0


if __name__ == '__main__':
    main()
