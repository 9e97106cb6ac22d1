#!/usr/bin/env python3
"""X events that a person's desktop brings about and xdotool does not, sent with libX11 alone:
  x_events.py unfocus               the keyboard focus leaves every window (as when another
                                    window takes it)
  x_events.py click WINDOW X Y      a left click at window pixel (X, Y) sent to WINDOW itself,
                                    which reaches it even while it is hidden (SDL takes a press
                                    where the pointer last moved in the window: move it there
                                    first)
  x_events.py cover WINDOW          a window laid over WINDOW's top left quarter, then taken
                                    away, uncovering what it hid
  x_events.py focusclick WINDOW     another window takes the focus; then a left click where
                                    the pointer is brings WINDOW the focus and the press with
                                    it, as a click-to-focus window manager hands them on"""
import ctypes as c
import sys
import time

x11 = c.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = c.c_void_p
x11.XOpenDisplay.argtypes = [c.c_char_p]
x11.XDefaultRootWindow.restype = c.c_ulong
x11.XDefaultRootWindow.argtypes = [c.c_void_p]
x11.XSetInputFocus.argtypes = [c.c_void_p, c.c_ulong, c.c_int, c.c_ulong]
x11.XSendEvent.argtypes = [c.c_void_p, c.c_ulong, c.c_int, c.c_long, c.c_void_p]
x11.XCreateSimpleWindow.restype = c.c_ulong
x11.XCreateSimpleWindow.argtypes = [c.c_void_p, c.c_ulong, c.c_int, c.c_int, c.c_uint, c.c_uint, c.c_uint,
                                    c.c_ulong, c.c_ulong]
x11.XChangeWindowAttributes.argtypes = [c.c_void_p, c.c_ulong, c.c_ulong, c.c_void_p]
x11.XMapRaised.argtypes = [c.c_void_p, c.c_ulong]
x11.XDestroyWindow.argtypes = [c.c_void_p, c.c_ulong]
x11.XTranslateCoordinates.argtypes = [c.c_void_p, c.c_ulong, c.c_ulong, c.c_int, c.c_int,
                                      c.POINTER(c.c_int), c.POINTER(c.c_int), c.POINTER(c.c_ulong)]
x11.XGetGeometry.argtypes = [c.c_void_p, c.c_ulong, c.POINTER(c.c_ulong), c.POINTER(c.c_int), c.POINTER(c.c_int),
                             c.POINTER(c.c_uint), c.POINTER(c.c_uint), c.POINTER(c.c_uint), c.POINTER(c.c_uint)]
x11.XSync.argtypes = [c.c_void_p, c.c_int]
x11.XCloseDisplay.argtypes = [c.c_void_p]
x11.XFlush.argtypes = [c.c_void_p]

BUTTON_PRESS, BUTTON_RELEASE = 4, 5
BUTTON_PRESS_MASK, BUTTON_RELEASE_MASK = 1 << 2, 1 << 3
CW_OVERRIDE_REDIRECT = 1 << 9


class XButtonEvent(c.Structure):
    _fields_ = [("type", c.c_int), ("serial", c.c_ulong), ("send_event", c.c_int), ("display", c.c_void_p),
                ("window", c.c_ulong), ("root", c.c_ulong), ("subwindow", c.c_ulong), ("time", c.c_ulong),
                ("x", c.c_int), ("y", c.c_int), ("x_root", c.c_int), ("y_root", c.c_int), ("state", c.c_uint),
                ("button", c.c_uint), ("same_screen", c.c_int)]


class XEvent(c.Union):
    _fields_ = [("xbutton", XButtonEvent), ("pad", c.c_long * 24)]


class XSetWindowAttributes(c.Structure):
    _fields_ = [("background_pixmap", c.c_ulong), ("background_pixel", c.c_ulong), ("border_pixmap", c.c_ulong),
                ("border_pixel", c.c_ulong), ("bit_gravity", c.c_int), ("win_gravity", c.c_int),
                ("backing_store", c.c_int), ("backing_planes", c.c_ulong), ("backing_pixel", c.c_ulong),
                ("save_under", c.c_int), ("event_mask", c.c_long), ("do_not_propagate_mask", c.c_long),
                ("override_redirect", c.c_int), ("colormap", c.c_ulong), ("cursor", c.c_ulong)]


def unfocus(display):
    x11.XSetInputFocus(display, 0, 0, 0)  # None, RevertToNone, CurrentTime


def click(display, window, x, y):
    root = x11.XDefaultRootWindow(display)
    rx, ry, child = c.c_int(), c.c_int(), c.c_ulong()
    x11.XTranslateCoordinates(display, window, root, x, y, c.byref(rx), c.byref(ry), c.byref(child))
    for kind, mask, state in ((BUTTON_PRESS, BUTTON_PRESS_MASK, 0),
                              (BUTTON_RELEASE, BUTTON_RELEASE_MASK, 1 << 8)):  # Button1Mask while held
        event = XEvent()
        b = event.xbutton
        b.type, b.window, b.root, b.x, b.y = kind, window, root, x, y
        b.x_root, b.y_root, b.state, b.button, b.same_screen = rx.value, ry.value, state, 1, 1
        x11.XSendEvent(display, window, 1, mask, c.byref(event))


def cover(display, window):
    root = x11.XDefaultRootWindow(display)
    r, x, y = c.c_ulong(), c.c_int(), c.c_int()
    w, h, border, depth = c.c_uint(), c.c_uint(), c.c_uint(), c.c_uint()
    x11.XGetGeometry(display, window, c.byref(r), c.byref(x), c.byref(y), c.byref(w), c.byref(h), c.byref(border),
                     c.byref(depth))
    rx, ry, child = c.c_int(), c.c_int(), c.c_ulong()
    x11.XTranslateCoordinates(display, window, root, 0, 0, c.byref(rx), c.byref(ry), c.byref(child))
    lid = x11.XCreateSimpleWindow(display, root, rx.value, ry.value, max(w.value // 2, 1), max(h.value // 2, 1), 0,
                                  0, 0)  # black, as a window that lost its picture shows
    attributes = XSetWindowAttributes()
    attributes.override_redirect = 1  # laid where it is asked, with or without a window manager
    x11.XChangeWindowAttributes(display, lid, CW_OVERRIDE_REDIRECT, c.byref(attributes))
    x11.XMapRaised(display, lid)
    x11.XSync(display, 0)
    time.sleep(0.5)
    x11.XDestroyWindow(display, lid)


def focus_click(display, window):
    xtst = c.CDLL("libXtst.so.6")
    xtst.XTestFakeButtonEvent.argtypes = [c.c_void_p, c.c_uint, c.c_int, c.c_ulong]
    root = x11.XDefaultRootWindow(display)
    other = x11.XCreateSimpleWindow(display, root, 0, 0, 100, 50, 0, 0, 0)  # off the game's window
    attributes = XSetWindowAttributes()
    attributes.override_redirect = 1
    x11.XChangeWindowAttributes(display, other, CW_OVERRIDE_REDIRECT, c.byref(attributes))
    x11.XMapRaised(display, other)
    x11.XSync(display, 0)
    x11.XSetInputFocus(display, other, 2, 0)  # RevertToParent, CurrentTime
    x11.XSync(display, 0)
    time.sleep(1)  # the game sees its focus go
    # The window manager's part: the focus first, the press right behind it, in one flush.
    x11.XSetInputFocus(display, window, 2, 0)
    xtst.XTestFakeButtonEvent(display, 1, 1, 0)
    xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    x11.XFlush(display)
    x11.XSync(display, 0)
    time.sleep(0.5)
    x11.XDestroyWindow(display, other)


def main():
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("x_events: cannot open the display")
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "unfocus" and len(sys.argv) == 2:
        unfocus(display)
    elif command == "click" and len(sys.argv) == 5:
        click(display, int(sys.argv[2], 0), int(sys.argv[3]), int(sys.argv[4]))
    elif command == "cover" and len(sys.argv) == 3:
        cover(display, int(sys.argv[2], 0))
    elif command == "focusclick" and len(sys.argv) == 3:
        focus_click(display, int(sys.argv[2], 0))
    else:
        sys.exit(__doc__)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


main()
