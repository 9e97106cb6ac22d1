#!/usr/bin/env python3
"""What an X window shows, read back from the X server as a person would see it:
window_grab.py WINDOW OUT.png [X Y W H]
writes the window's picture to OUT.png and prints the share of the rectangle (window pixels,
origin top left; the whole window unless given) that is not black, from 0 to 1.
Only libX11 and the standard library are needed."""
import ctypes as c
import os
import sys

# The colour-mask and PNG helpers of the window walk's picture converter.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "windowwalk"))
from xwd2png import shift, write_png  # noqa: E402

x11 = c.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = c.c_void_p
x11.XOpenDisplay.argtypes = [c.c_char_p]
x11.XGetWindowAttributes.argtypes = [c.c_void_p, c.c_ulong, c.c_void_p]
x11.XGetImage.restype = c.c_void_p
x11.XGetImage.argtypes = [c.c_void_p, c.c_ulong, c.c_int, c.c_int, c.c_uint, c.c_uint, c.c_ulong, c.c_int]
x11.XCloseDisplay.argtypes = [c.c_void_p]
x11.XSync.argtypes = [c.c_void_p, c.c_int]


class XWindowAttributes(c.Structure):
    _fields_ = [("x", c.c_int), ("y", c.c_int), ("width", c.c_int), ("height", c.c_int),
                ("border_width", c.c_int), ("depth", c.c_int), ("visual", c.c_void_p), ("root", c.c_ulong),
                ("class", c.c_int), ("bit_gravity", c.c_int), ("win_gravity", c.c_int),
                ("backing_store", c.c_int), ("backing_planes", c.c_ulong), ("backing_pixel", c.c_ulong),
                ("save_under", c.c_int), ("colormap", c.c_ulong), ("map_installed", c.c_int),
                ("map_state", c.c_int), ("all_event_masks", c.c_long), ("your_event_mask", c.c_long),
                ("do_not_propagate_mask", c.c_long), ("override_redirect", c.c_int), ("screen", c.c_void_p)]


class XImage(c.Structure):
    _fields_ = [("width", c.c_int), ("height", c.c_int), ("xoffset", c.c_int), ("format", c.c_int),
                ("data", c.POINTER(c.c_ubyte)), ("byte_order", c.c_int), ("bitmap_unit", c.c_int),
                ("bitmap_bit_order", c.c_int), ("bitmap_pad", c.c_int), ("depth", c.c_int),
                ("bytes_per_line", c.c_int), ("bits_per_pixel", c.c_int), ("red_mask", c.c_ulong),
                ("green_mask", c.c_ulong), ("blue_mask", c.c_ulong)]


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
