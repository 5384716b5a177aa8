#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""Draws the program's icons and writes them as 16-colour XPM files.

Each picture is described once in a 16 x 16 design grid as filled shapes,
each with an optional one-pixel outline; it is rendered at 16, 32 and (for
the application icon) 48 pixels by testing every pixel centre against the
shapes, so the outline stays one pixel wide at every size.

Run from this folder: python3 make_icons.py
"""

import math
import os

# The sixteen classic colours; every icon uses only these and transparency.
PALETTE = {
    "black": (0, 0, 0), "maroon": (128, 0, 0), "green": (0, 128, 0),
    "olive": (128, 128, 0), "navy": (0, 0, 128), "purple": (128, 0, 128),
    "teal": (0, 128, 128), "silver": (192, 192, 192), "grey": (128, 128, 128),
    "red": (255, 0, 0), "lime": (0, 255, 0), "yellow": (255, 255, 0),
    "blue": (0, 0, 255), "fuchsia": (255, 0, 255), "aqua": (0, 255, 255),
    "white": (255, 255, 255),
}


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def polygon(*points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y):
                cross = ax + (y - ay) * (bx - ax) / (by - ay)
                if x < cross:
                    hit = not hit
        return hit
    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def arc(cx, cy, r_in, r_out, from_deg, to_deg):
    """Ring segment, angles in degrees counter-clockwise from +x (y down)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not r_in <= d <= r_out:
            return False
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        lo, hi = from_deg % 360, to_deg % 360
        return lo <= a <= hi if lo <= hi else (a >= lo or a <= hi)
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.scale = size / 16.0
        self.pixels = [[None] * size for _ in range(size)]

    def _mask(self, shape):
        s = self.scale
        return [[shape((px + 0.5) / s, (py + 0.5) / s) for px in range(self.size)]
                for py in range(self.size)]

    def fill(self, shape, colour, outline=None):
        mask = self._mask(shape)
        n = self.size
        for py in range(n):
            for px in range(n):
                if not mask[py][px]:
                    continue
                edge = any(not (0 <= qx < n and 0 <= qy < n and mask[qy][qx])
                           for qx, qy in ((px - 1, py), (px + 1, py), (px, py - 1), (px, py + 1)))
                self.pixels[py][px] = outline if (edge and outline) else colour

    def line_rows(self, x0, x1, rows, colour):
        """Horizontal one-pixel lines (text lines on a sheet) at design rows."""
        s = self.scale
        for row in rows:
            py = int(row * s)
            for px in range(int(x0 * s), int(x1 * s)):
                self.pixels[py][px] = colour

    def write_xpm(self, path, name):
        used = sorted({c for row in self.pixels for c in row if c})
        keys = "#.+@$%&*=-;>,')!"
        codes = {c: keys[i] for i, c in enumerate(used)}
        lines = ["/* XPM */", "static const char *%s[] = {" % name,
                 '"%d %d %d 1",' % (self.size, self.size, len(used) + 1), '"  c None",']
        for c in used:
            lines.append('"%s c #%02X%02X%02X",' % ((codes[c],) + PALETTE[c]))
        rows = ['"%s"' % "".join(codes[c] if c else " " for c in row) for row in self.pixels]
        lines.append(",\n".join(rows))
        lines.append("};")
        with open(path, "w") as out:
            out.write("\n".join(lines) + "\n")


def printer(c):
    c.fill(polygon((4, 0.5), (12, 0.5), (12, 8), (4, 8)), "white", "black")
    c.line_rows(5.5, 10.5, (2.5, 4.5), "grey")
    c.fill(rect(0.5, 6, 15.5, 14), "silver", "black")
    c.fill(rect(2, 12, 14, 13), "grey")
    c.fill(rect(2, 9.5, 14, 11), "grey")
    c.fill(rect(11.5, 9.5, 13, 11), "yellow")


def sheet(x0, y0, x1, y1, fold, outline, c):
    c.fill(polygon((x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)), "white", outline)
    c.fill(polygon((x1 - fold, y0), (x1, y0 + fold), (x1 - fold, y0 + fold)), "silver", outline)


def copy_sheets(c):
    sheet(0.5, 0.5, 10, 11, 3, "black", c)
    c.line_rows(2.5, 6.5, (3.5,), "black")
    c.line_rows(2.5, 8, (5.5, 7.5), "black")
    sheet(6, 5, 15.5, 15.5, 3, "navy", c)
    c.line_rows(8, 12, (8,), "black")
    c.line_rows(8, 13.5, (10, 12, 14), "black")


def question_mark(c):
    hook = union(arc(8, 5.5, 1.8, 5.2, -90, 165), rect(6.2, 7.5, 9.8, 11.5))
    c.fill(hook, "yellow", "black")
    c.fill(rect(6.2, 12.2, 9.8, 15.7), "yellow", "black")


def tower_case(c):
    c.fill(polygon((9.5, 3), (13.5, 0.5), (13.5, 13), (9.5, 15.5)), "grey", "black")
    c.fill(polygon((2.5, 3), (6.5, 0.5), (13.5, 0.5), (9.5, 3)), "white", "black")
    c.fill(rect(2.5, 3, 10, 15.5), "silver", "black")
    c.fill(rect(4, 5, 8.5, 6), "grey")
    c.fill(rect(4, 7, 8.5, 8), "grey")
    c.fill(rect(4, 11.5, 5.5, 13), "yellow")
    c.fill(rect(6.5, 11.5, 8, 13), "red")


def queue_depth(c):
    """Requests queued four deep, darker the deeper they wait; an arrow down beside them."""
    c.fill(union(rect(2, 0.5, 5, 8.5), polygon((0, 8), (7, 8), (3.5, 15.5))), "yellow", "black")
    for row, colour in enumerate(("aqua", "teal", "blue", "navy")):
        top = 0.5 + 4 * row
        c.fill(rect(8, top, 15.5, top + 3.5), colour, "black")


ICONS = [("print", printer, (16, 32)), ("copy", copy_sheets, (16, 32)),
         ("version", question_mark, (16, 32)), ("depth", queue_depth, (16, 32)),
         ("app", tower_case, (16, 32, 48))]

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw, sizes in ICONS:
        for size in sizes:
            canvas = Canvas(size)
            draw(canvas)
            canvas.write_xpm(os.path.join(here, "%s%d.xpm" % (name, size)), "%s%d" % (name, size))
