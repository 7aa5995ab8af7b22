#!/usr/bin/python3
"""Draws QMBsplash.png and QMBsplash@2x.png, the welcome picture of the
splash window when no installed help folder has one, into the folder given
as the only argument, with splash_pictures.xml, the resource description
that lists them: a dusk gradient, a brush stroke and the program's name.
The double-resolution picture is the same drawing at twice the size.
Needs PIL (python3-pil) and the DejaVu fonts (fonts-dejavu-core).
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

WIDTH, HEIGHT = 400, 240
FONTS = "/usr/share/fonts/truetype/dejavu"
TOP = (31, 58, 95)
BOTTOM = (96, 140, 186)
STROKE = (244, 196, 92)


def draw(scale):
    width, height = WIDTH * scale, HEIGHT * scale
    picture = Image.new("RGB", (width, height))
    pen = ImageDraw.Draw(picture)
    for y in range(height):
        t = y / (height - 1)
        pen.line([(0, y), (width, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(TOP, BOTTOM)))
    points = []
    for i in range(121):
        t = i / 120
        x = (40 + 320 * t) * scale
        y = (150 - 40 * math.sin(t * math.pi) + 12 * math.sin(t * 3 * math.pi)) * scale
        points.append((x, y))
    for i, (x, y) in enumerate(points):
        r = (3 + 6 * math.sin(i / 120 * math.pi)) * scale
        pen.ellipse([x - r, y - r, x + r, y + r], fill=STROKE)
    title = ImageFont.truetype(os.path.join(FONTS, "DejaVuSans-Bold.ttf"), 30 * scale)
    pen.text((40 * scale, 36 * scale), "Quillmarch", font=title, fill=(255, 255, 255))
    return picture


save_pictures(sys.argv[1], "splash_pictures.xml",
              [("QMBsplash.png", lambda: draw(1)), ("QMBsplash@2x.png", lambda: draw(2))])
