#!/usr/bin/env python3
"""Watches a rectangle of an X window (window pixels, origin top left) for what the game shows
there, for as long as the game goes on:
  window_watch.py caret WINDOW X Y W H --pid PID      until a text caret blinks in the rectangle
  window_watch.py save WINDOW X Y W H FILE --pid PID  keeps the rectangle's picture in FILE
  window_watch.py changed WINDOW X Y W H FILE --pid PID
                                                      until most of the rectangle differs from FILE
A caret is told from anything else that changes there by its shape: between two looks only a
thin upright bar changed. The watch is bounded by the game's own progress (process PID's CPU
time), not by the clock: it gives up when the game has ended, has had no CPU time for --still
seconds (stopped, blocked, or starved out), or has spent --cpu seconds of CPU time on the watch.
Exit 0 when seen (or saved), 1 when given up (the reason printed). Only libX11 and the standard
library are needed."""
import argparse
import ctypes as c
import os
import sys
import time

# The helpers imported are read, never compiled into files beside them: window tests running
# side by side write nothing into the source tree.
sys.dont_write_bytecode = True
from xlib import IGNORE_ERRORS, XImage, x11

# A look at the window every so often: a small rectangle costs the X server little.
LOOK = 0.05
# A caret's change: at most this wide, at least this tall and twice as tall as wide (pixels).
CARET_WIDTH, CARET_HEIGHT = 6, 8


class Rectangle:
    def __init__(self, window, x, y, w, h):
        self.window, self.x, self.y, self.w, self.h = window, x, y, w, h
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("window_watch: cannot open the display")
        # A window not shown at the moment (minimised) cannot be read: that look is skipped.
        x11.XSetErrorHandler(IGNORE_ERRORS)

    def look(self):
        """The rectangle's rows of pixels (bytes, `step` bytes a pixel); None when it cannot be read."""
        image_ptr = x11.XGetImage(self.display, self.window, self.x, self.y, self.w, self.h, (1 << 64) - 1, 2)
        if not image_ptr:
            return None
        image = XImage.from_address(image_ptr)
        self.step = image.bits_per_pixel // 8
        data = c.string_at(image.data, image.bytes_per_line * self.h)
        rows = [data[r * image.bytes_per_line:r * image.bytes_per_line + self.w * self.step] for r in range(self.h)]
        image.destroy_image(image_ptr)
        return rows

    def changed_box(self, a, b):
        """(width, height, count) of the box around the pixels that differ between looks a and b."""
        xs, ys, count = [], [], 0
        for y, (p, q) in enumerate(zip(a, b)):
            if p == q:
                continue
            for x in range(self.w):
                if p[x * self.step:(x + 1) * self.step] != q[x * self.step:(x + 1) * self.step]:
                    xs.append(x)
                    ys.append(y)
                    count += 1
        if not count:
            return 0, 0, 0
        return max(xs) - min(xs) + 1, max(ys) - min(ys) + 1, count


class Game:
    """The game's progress, read from its CPU time: gives up as the docstring above says."""

    def __init__(self, pid, still, cpu):
        self.pid, self.still, self.cpu = pid, still, cpu
        self.ticks = os.sysconf("SC_CLK_TCK")
        self.first = self.last = self.used()
        self.moved = time.monotonic()

    def used(self):
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            return None
        if fields[0] in "ZX":
            return None
        return (int(fields[11]) + int(fields[12])) / self.ticks

    def gave_up(self):
        """Why the watch ends unseen, or None while the game goes on."""
        now_used = self.used()
        if now_used is None or self.first is None:
            return "the game ended"
        if now_used > self.last:
            self.last = now_used
            self.moved = time.monotonic()
        elif time.monotonic() - self.moved > self.still:
            return f"the game stood still (no CPU time) for {self.still:g} s"
        if now_used - self.first > self.cpu:
            return f"the game spent {self.cpu:g} s of CPU time on it"
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("mode", choices=("caret", "save", "changed"))
    parser.add_argument("window")
    parser.add_argument("rect", nargs=4, type=int)
    parser.add_argument("file", nargs="?")
    parser.add_argument("--pid", type=int)
    parser.add_argument("--still", type=float, default=60)
    parser.add_argument("--cpu", type=float, default=150)
    parser.add_argument("--share", type=float, default=0.3, help="changed: the share of pixels that must differ")
    args = parser.parse_args()
    if (args.mode == "caret") == bool(args.file) or not args.pid:
        parser.error("caret takes no FILE, save and changed take one; each takes --pid")
    rect = Rectangle(int(args.window, 0), *args.rect)
    game = Game(args.pid, args.still, args.cpu) if args.pid else None
    if args.mode == "save":
        pixels = rect.look()
        while pixels is None:
            why = game and game.gave_up()
            if why:
                print(f"window_watch: {why}")
                return 1
            time.sleep(LOOK)
            pixels = rect.look()
        with open(args.file, "wb") as f:
            f.write(b"".join(pixels))
        return 0
    reference = None
    if args.mode == "changed":
        with open(args.file, "rb") as f:
            data = f.read()
        size = len(data) // args.rect[3]
        reference = [data[r * size:(r + 1) * size] for r in range(args.rect[3])]
    before = None
    while True:
        now = rect.look()
        if now is not None:
            if reference is not None:
                _, _, count = rect.changed_box(reference, now)
                if count >= args.share * rect.w * rect.h:
                    return 0
            elif before is not None and now != before:
                w, h, _ = rect.changed_box(before, now)
                if w <= CARET_WIDTH and h >= CARET_HEIGHT and h >= 2 * w:
                    return 0
            before = now
        why = game.gave_up()
        if why:
            print(f"window_watch: {why}")
            return 1
        time.sleep(LOOK)


if __name__ == "__main__":
    sys.exit(main())
