#!/usr/bin/env python3
"""What an X window shows, read back from the X server as a person would see it:
window_grab.py WINDOW OUT.png [X Y W H]
writes the window's picture to OUT.png and prints the share of the rectangle (window pixels,
origin top left; the whole window unless given) that is not black, from 0 to 1.
Only libX11 and the standard library are needed."""
import ctypes as c
import os
import sys

# The helpers imported are read, never compiled into files beside them: window tests running
# side by side write nothing into the source tree.
sys.dont_write_bytecode = True
# The colour-mask and PNG helpers of the window walk's picture converter.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "windowwalk"))
from xwd2png import shift, write_png  # noqa: E402

from xlib import XImage, XWindowAttributes, x11  # noqa: E402


def main():
    if len(sys.argv) not in (3, 7):
        sys.exit("usage: window_grab.py WINDOW OUT.png [X Y W H]")
    window = int(sys.argv[1], 0)
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("window_grab: cannot open the display")
    x11.XSync(display, 0)
    attributes = XWindowAttributes()
    if not x11.XGetWindowAttributes(display, window, c.byref(attributes)):
        sys.exit("window_grab: no such window")
    width, height = attributes.width, attributes.height
    all_planes = (1 << 64) - 1
    image_ptr = x11.XGetImage(display, window, 0, 0, width, height, all_planes, 2)  # ZPixmap
    if not image_ptr:
        sys.exit("window_grab: the window cannot be read (is it shown?)")
    image = XImage.from_address(image_ptr)
    if image.bits_per_pixel not in (24, 32):
        sys.exit("window_grab: %d bits a pixel is not read here" % image.bits_per_pixel)
    step = image.bits_per_pixel // 8
    data = c.string_at(image.data, image.bytes_per_line * height)
    rs, gs, bs = shift(image.red_mask), shift(image.green_mask), shift(image.blue_mask)
    order = "little" if image.byte_order == 0 else "big"
    rows = []
    for y in range(height):
        line = data[y * image.bytes_per_line:y * image.bytes_per_line + width * step]
        row = bytearray(width * 3)
        for x in range(width):
            p = int.from_bytes(line[x * step:x * step + step], order)
            row[x * 3] = (p & image.red_mask) >> rs
            row[x * 3 + 1] = (p & image.green_mask) >> gs
            row[x * 3 + 2] = (p & image.blue_mask) >> bs
        rows.append(bytes(row))
    x11.XCloseDisplay(display)  # the image goes with the process
    write_png(sys.argv[2], width, height, rows)

    rx, ry, rw, rh = (int(v) for v in sys.argv[3:7]) if len(sys.argv) == 7 else (0, 0, width, height)
    rx, ry = max(rx, 0), max(ry, 0)
    rw, rh = min(rw, width - rx), min(rh, height - ry)
    if rw <= 0 or rh <= 0:
        sys.exit("window_grab: the rectangle lies outside the window")
    lit = 0
    for y in range(ry, ry + rh):
        row = rows[y]
        for x in range(rx, rx + rw):
            if row[x * 3] > 8 or row[x * 3 + 1] > 8 or row[x * 3 + 2] > 8:
                lit += 1
    print("%.3f" % (lit / (rw * rh)))


main()
