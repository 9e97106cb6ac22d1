#!/usr/bin/env python3
"""Prints where the named widgets of a layout file sit on screen, in design points with the
origin at the top left (as a mouse click needs them): layout_points.py LAYOUT.json [NAME...].
Each line: name, kind, centre x, centre y, width, height. A child of a panel is placed from the
panel's lower left corner, any other child from its parent's anchor point; the layout's root is
taken to fill the 1024 x 614 design. Positions a screen changes at run time are not known here."""
import json
import sys

DESIGN_HEIGHT = 614


def points(node, origin_x=0.0, origin_y=0.0, out=None):
    out = [] if out is None else out
    o = node.get("options", node)
    kind = node.get("classname", "")
    w, h = float(o.get("width", 0) or 0), float(o.get("height", 0) or 0)
    panel = kind in ("Layout", "Panel", "ScrollView", "ListView", "PageView")
    ax = o.get("anchorPointX", 0.0 if panel else 0.5)
    ay = o.get("anchorPointY", 0.0 if panel else 0.5)
    x = origin_x + float(o.get("x", 0))
    y = origin_y + float(o.get("y", 0))
    left, bottom = x - ax * w, y - ay * h
    out.append((o.get("name", ""), kind, left + w / 2, DESIGN_HEIGHT - (bottom + h / 2), w, h))
    # Children of a panel count from its lower left corner, others from the anchor point.
    cx, cy = (left, bottom) if panel else (x, y)
    for child in node.get("children", []):
        points(child, cx, cy, out)
    return out


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: layout_points.py LAYOUT.json [NAME...]")
    with open(sys.argv[1], encoding="utf-8") as f:
        tree = json.load(f)["widgetTree"]
    wanted = set(sys.argv[2:])
    for name, kind, x, y, w, h in points(tree):
        if not wanted or name in wanted:
            print("%-28s %-10s %7.1f %7.1f %6.0f %6.0f" % (name, kind, x, y, w, h))


if __name__ == "__main__":
    main()
