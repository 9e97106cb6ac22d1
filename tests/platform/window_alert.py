#!/usr/bin/env python3
"""What the X server says of the platform alert's window, for window_alert.sh:
  window_alert.py find TITLE          prints the id of a shown window named TITLE (its client
                                      window, not the window manager's frame); exit 1 if none
  window_alert.py ok WINDOW           prints the window pixel (X Y) at the middle of its one
                                      button: the largest area of one colour after the
                                      background, as SDL's dialog draws its OK
  window_alert.py shown WINDOW        exit 0 while WINDOW exists and is shown
  window_alert.py pointer WINDOW X Y  exit 0 once the pointer stands at window pixel (X, Y) of
                                      WINDOW (a pointer moved while the window manager holds the
                                      pointer's events, as on a click it handles, gets there
                                      once the manager is done with them)
  window_alert.py uppermost WINDOW    exit 0 if WINDOW (within its frame) is the uppermost
                                      window at the pointer: no window covers it there
  window_alert.py focus WINDOW        exit 0 if WINDOW has the keyboard focus
Only libX11 and the standard library are needed."""
import collections
import ctypes as c
import os
import subprocess
import sys
import tempfile
import zlib

# The helpers imported are read, never compiled into files beside them: window tests running
# side by side write nothing into the source tree.
sys.dont_write_bytecode = True
from xlib import IGNORE_ERRORS, XWindowAttributes, x11

IS_VIEWABLE = 2
ANY_PROPERTY_TYPE = 0

# A window gone between two requests is no error here: a request about it just fails.
x11.XSetErrorHandler(IGNORE_ERRORS)


def shown(display, window):
    attributes = XWindowAttributes()
    return bool(x11.XGetWindowAttributes(display, window, c.byref(attributes))) and \
        attributes.map_state == IS_VIEWABLE


def tree(display, window):
    """(parent, children bottom to top), or None when the window is gone."""
    root, parent, children, count = c.c_ulong(), c.c_ulong(), c.POINTER(c.c_ulong)(), c.c_uint()
    if not x11.XQueryTree(display, window, c.byref(root), c.byref(parent), c.byref(children), c.byref(count)):
        return None
    listed = [children[i] for i in range(count.value)]
    if children:
        x11.XFree(children)
    return parent.value, listed


def name(display, window):
    """The window's _NET_WM_NAME, else its WM_NAME, as text (SDL writes its dialog's title in UTF-8
    under either)."""
    for atom_name in (b"_NET_WM_NAME", b"WM_NAME"):
        atom = x11.XInternAtom(display, atom_name, 0)
        kind, form, count, after = c.c_ulong(), c.c_int(), c.c_ulong(), c.c_ulong()
        data = c.c_void_p()
        if x11.XGetWindowProperty(display, window, atom, 0, 1024, 0, ANY_PROPERTY_TYPE, c.byref(kind),
                                  c.byref(form), c.byref(count), c.byref(after), c.byref(data)) != 0:
            continue
        if data.value:
            text = c.string_at(data.value, count.value) if form.value == 8 else b""
            x11.XFree(data)
            if text:
                return text.decode("utf-8", "replace")
    return None


def find(display, title):
    root = x11.XDefaultRootWindow(display)
    # The window manager's frames are the root's children; the clients lie a level or two inside.
    level = [root]
    for _ in range(4):
        below = []
        for window in level:
            listed = tree(display, window)
            if listed:
                below.extend(listed[1])
        for window in below:
            if name(display, window) == title and shown(display, window):
                return window
        level = below
    return None


def top_level(display, window):
    """The root's child that holds the window: the window manager's frame around it."""
    root = x11.XDefaultRootWindow(display)
    while True:
        listed = tree(display, window)
        if listed is None:
            return None
        if listed[0] == root:
            return window
        window = listed[0]


def picture(window):
    """The window's picture as rows of (r, g, b), read by window_grab.py."""
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "alert.png")
        subprocess.run([sys.executable, os.path.join(here, "window_grab.py"), hex(window), path], check=True,
                       stdout=subprocess.DEVNULL)
        with open(path, "rb") as f:
            data = f.read()
    chunks, at = {}, 8
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind = data[at + 4:at + 8]
        chunks[kind] = chunks.get(kind, b"") + data[at + 8:at + 8 + length]
        at += 12 + length
    width, height = int.from_bytes(chunks[b"IHDR"][0:4], "big"), int.from_bytes(chunks[b"IHDR"][4:8], "big")
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = width * 3 + 1  # 8-bit RGB, every row unfiltered (window_grab.py writes it so)
    return [[tuple(raw[y * stride + 1 + x * 3:y * stride + 4 + x * 3]) for x in range(width)] for y in range(height)]


def ok_button(window):
    rows = picture(window)
    counts = collections.Counter(p for row in rows for p in row)
    if len(counts) < 2:
        return None
    button = counts.most_common(2)[1][0]
    xs = [x for row in rows for x, p in enumerate(row) if p == button]
    ys = [y for y, row in enumerate(rows) for p in row if p == button]
    return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2


def pointer(display):
    """(root x, root y, the root's child under it)."""
    root = x11.XDefaultRootWindow(display)
    r, child = c.c_ulong(), c.c_ulong()
    rx, ry, wx, wy, mask = c.c_int(), c.c_int(), c.c_int(), c.c_int(), c.c_uint()
    x11.XQueryPointer(display, root, c.byref(r), c.byref(child), c.byref(rx), c.byref(ry), c.byref(wx),
                      c.byref(wy), c.byref(mask))
    return rx.value, ry.value, child.value


def main():
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("window_alert: cannot open the display")
    args = sys.argv[1:]
    command = args[0] if args else ""
    result = False
    if command == "find" and len(args) == 2:
        window = find(display, args[1])
        if window:
            print(hex(window))
            result = True
    elif command == "ok" and len(args) == 2:
        at = ok_button(int(args[1], 0))
        if at:
            print(*at)
            result = True
    elif command == "shown" and len(args) == 2:
        result = shown(display, int(args[1], 0))
    elif command == "pointer" and len(args) == 4:
        window = int(args[1], 0)
        root = x11.XDefaultRootWindow(display)
        rx, ry, child = c.c_int(), c.c_int(), c.c_ulong()
        x11.XTranslateCoordinates(display, window, root, int(args[2]), int(args[3]), c.byref(rx), c.byref(ry),
                                  c.byref(child))
        px, py, _ = pointer(display)
        result = (px, py) == (rx.value, ry.value)
    elif command == "uppermost" and len(args) == 2:
        window = int(args[1], 0)
        result = pointer(display)[2] == top_level(display, window)
    elif command == "focus" and len(args) == 2:
        focus, revert = c.c_ulong(), c.c_int()
        x11.XGetInputFocus(display, c.byref(focus), c.byref(revert))
        result = focus.value == int(args[1], 0)
    else:
        sys.exit(__doc__)
    x11.XCloseDisplay(display)
    sys.exit(0 if result else 1)


main()
