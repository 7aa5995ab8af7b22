#!/usr/bin/python3
"""Draws the pictures of the physical templates that the ellipse and french
curve guides lay under their outlines, into the folder given as the first
argument, with template_pictures.xml, the resource description that lists
them. The second argument is the source file of the french curves' control
points, so the plastic follows the very outline the guide draws.

ellipse.png: a square plate of tinted plastic with a round hole whose
diameter, 1300 pixels, the ellipse renderer scales to the ellipse's axes,
and ticks at the quarter points. french_curve_N.png: each curve's closed
outline (a uniform cubic B-spline of its control points) filled with the
same plastic, at the curve's image scale, centred on its bounding box.
Needs PIL (python3-pil).
"""
import os
import re
import sys

from PIL import Image, ImageDraw
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

PLASTIC = (150, 205, 215, 90)
EDGE = (70, 120, 140, 150)
HOLE_DIAMETER = 1300
PLATE = 1400
# Pixels per template unit of each curve, as the guide's geometry scales
# them.
CURVE_SCALES = {1: 30.55355, 2: 18.0, 3: 14.938154}
MARGIN = 6


def ellipse_plate():
    picture = Image.new("RGBA", (PLATE, PLATE), PLASTIC)
    pen = ImageDraw.Draw(picture)
    c, r = PLATE / 2, HOLE_DIAMETER / 2
    pen.ellipse([c - r - 3, c - r - 3, c + r + 3, c + r + 3], fill=EDGE)
    pen.ellipse([c - r, c - r, c + r, c + r], fill=(0, 0, 0, 0))
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        pen.line([c + dx * (r + 4), c + dy * (r + 4), c + dx * (r + 30), c + dy * (r + 30)], fill=EDGE, width=3)
    return picture


def control_points(source):
    """The three curves' (x, y) control points from the C++ tables."""
    text = open(source, encoding="utf-8").read()
    curves = {}
    for number in (1, 2, 3):
        body = re.search(r"kCurve%d\[\]\s*=\s*\{(.*?)\};" % number, text, re.S).group(1)
        values = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", body)]
        triples = [values[i:i + 3] for i in range(0, len(values), 3)]
        curves[number] = [(x, y) for x, y, _ in triples]
    return curves


def spline(points, steps=12):
    """A closed uniform cubic B-spline through the control polygon (the last
    point repeats the first, so it is dropped)."""
    ring = points[:-1]
    n = len(ring)
    out = []
    for i in range(n):
        p0, p1, p2, p3 = ring[i - 1], ring[i], ring[(i + 1) % n], ring[(i + 2) % n]
        for s in range(steps):
            t = s / steps
            b0 = (1 - t) ** 3 / 6
            b1 = (3 * t ** 3 - 6 * t ** 2 + 4) / 6
            b2 = (-3 * t ** 3 + 3 * t ** 2 + 3 * t + 1) / 6
            b3 = t ** 3 / 6
            out.append((b0 * p0[0] + b1 * p1[0] + b2 * p2[0] + b3 * p3[0],
                        b0 * p0[1] + b1 * p1[1] + b2 * p2[1] + b3 * p3[1]))
    return out


def curve_plate(points, scale):
    outline = spline(points)
    xs = [x for x, _ in outline]
    ys = [y for _, y in outline]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    width = int((max(xs) - min(xs)) * scale) + 2 * MARGIN
    height = int((max(ys) - min(ys)) * scale) + 2 * MARGIN
    picture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    # Template y grows upward; picture rows downward.
    shape = [(width / 2 + (x - cx) * scale, height / 2 - (y - cy) * scale) for x, y in outline]
    pen.polygon(shape, fill=PLASTIC)
    pen.line(shape + [shape[0]], fill=EDGE, width=3)
    return picture


def main():
    folder, source = sys.argv[1], sys.argv[2]
    curves = control_points(source)
    pictures = [("ellipse.png", ellipse_plate)]
    for number, points in curves.items():
        pictures.append(("french_curve_%d.png" % number,
                         lambda p=points, s=CURVE_SCALES[number]: curve_plate(p, s)))
    save_pictures(folder, "template_pictures.xml", pictures)


main()
