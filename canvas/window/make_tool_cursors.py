#!/usr/bin/python3
"""Draws the canvas's tool cursors as monochrome 32 x 32 cursor files (.cur)
into the folder given as the only argument, with tool_cursors.xml, the
resource description that lists them. Each picture is black on a white
outline, transparent elsewhere, and its hot spot is the point the tool acts
on. Needs PIL (python3-pil).
"""
import math
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFilter
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import write_description  # noqa: E402

SIZE = 32


def arrow(pen, x=0, y=0):
    """The pointer arrow with its tip at (x, y)."""
    pen.polygon([(x, y), (x, y + 15), (x + 4, y + 11), (x + 7, y + 17), (x + 9, y + 16), (x + 6, y + 10),
                 (x + 11, y + 10)], fill=1)


def ring(pen, cx, cy, r, width=2):
    pen.ellipse([cx - r, cy - r, cx + r, cy + r], outline=1, width=width)


def line(pen, points, width=2):
    pen.line(points, fill=1, width=width)


def double_arrow(pen, x0, y0, x1, y1):
    line(pen, [(x0, y0), (x1, y1)])
    angle = math.atan2(y1 - y0, x1 - x0)
    for (px, py), a in (((x1, y1), angle), ((x0, y0), angle + math.pi)):
        for turn in (2.5, -2.5):
            line(pen, [(px, py), (px - 4 * math.cos(a + turn), py - 4 * math.sin(a + turn))])


def brush(pen):
    ring(pen, 15, 16, 7)
    pen.point((15, 16), fill=1)


def crop(pen):
    line(pen, [(12, 2), (12, 22), (30, 22)])
    line(pen, [(6, 6), (26, 6), (26, 28)])


def dont(pen):
    ring(pen, 15, 14, 9, 3)
    line(pen, [(9, 8), (21, 20)], 3)


def empty(pen):
    pass


def eyedropper(pen):
    line(pen, [(1, 13), (10, 4)], 2)
    pen.rectangle([9, 1, 14, 6], fill=1)


def eyedropper_unavailable(pen):
    eyedropper(pen)
    ring(pen, 22, 22, 6)
    line(pen, [(18, 18), (26, 26)])


def floodfill(pen):
    pen.polygon([(10, 10), (20, 4), (28, 16), (18, 22)], outline=1, fill=0)
    line(pen, [(10, 10), (7, 22)])
    pen.ellipse([4, 22, 9, 30], fill=1)


def lasso(pen):
    pen.ellipse([4, 2, 28, 16], outline=1, width=2)
    line(pen, [(10, 15), (14, 19), (12, 25)])


def move(pen):
    arrow(pen)
    for dx, dy in ((1, 0), (0, 1)):
        double_arrow(pen, 22 - 8 * dx, 22 - 8 * dy, 22 + 8 * dx, 22 + 8 * dy)


def pan(pen):
    pen.rounded_rectangle([3, 10, 17, 24], radius=4, fill=1)
    for x in (4, 8, 12, 16):
        line(pen, [(x, 4), (x, 12)], 3)


def resize(pen):
    arrow(pen)
    double_arrow(pen, 14, 14, 28, 28)


def rotate(pen):
    arrow(pen)
    pen.arc([13, 13, 29, 29], 200, 120, fill=1, width=2)
    line(pen, [(17, 27), (21, 27), (19, 30)])


def scale(pen):
    arrow(pen)
    pen.rectangle([14, 14, 29, 29], outline=1, width=2)
    pen.rectangle([19, 19, 24, 24], fill=1)


def select(pen):
    line(pen, [(12, 0), (12, 12)])
    line(pen, [(6, 6), (18, 6)])
    for x in range(14, 30, 4):
        line(pen, [(x, 14), (x + 2, 14)])
        line(pen, [(x, 29), (x + 2, 29)])
    for y in range(14, 30, 4):
        line(pen, [(14, y), (14, y + 2)])
        line(pen, [(29, y), (29, y + 2)])


def zoom(pen):
    ring(pen, 6, 6, 5)
    line(pen, [(10, 10), (18, 18)], 4)


def drag(pen):
    pen.rounded_rectangle([9, 8, 23, 22], radius=4, fill=1)
    for x in (10, 14, 18, 22):
        line(pen, [(x, 8), (x, 14)], 3)


def point(pen):
    line(pen, [(12, 5), (12, 16)], 3)
    pen.rounded_rectangle([10, 14, 22, 26], radius=3, fill=1)


# Name, hot spot, drawing.
CURSORS = [
    ("brush", (15, 16), brush),
    ("crop", (12, 6), crop),
    ("dont", (15, 14), dont),
    ("empty", (16, 16), empty),
    ("eyedropper", (1, 13), eyedropper),
    ("eyedropper_unavailable", (1, 13), eyedropper_unavailable),
    ("floodfill", (6, 29), floodfill),
    ("lasso", (12, 25), lasso),
    ("move", (0, 0), move),
    ("pan", (9, 11), pan),
    ("resize", (0, 0), resize),
    ("rotate", (0, 0), rotate),
    ("scale", (0, 0), scale),
    ("select", (12, 6), select),
    ("zoom", (6, 6), zoom),
    ("drag", (16, 8), drag),
    ("point", (12, 5), point),
]


def bits(rows):
    """Bottom-up rows of one bit a pixel, each padded to 32 bits."""
    out = bytearray()
    for row in reversed(rows):
        for start in range(0, SIZE, 8):
            byte = 0
            for bit, value in enumerate(row[start:start + 8]):
                byte |= (1 if value else 0) << (7 - bit)
            out.append(byte)
    return bytes(out)


def cursor_file(draw, hot):
    ink = Image.new("1", (SIZE, SIZE), 0)
    draw(ImageDraw.Draw(ink))
    # A one-pixel white outline keeps the black visible on dark paint.
    shown = ink.filter(ImageFilter.MaxFilter(3))
    black = [[ink.getpixel((x, y)) != 0 for x in range(SIZE)] for y in range(SIZE)]
    visible = [[shown.getpixel((x, y)) != 0 for x in range(SIZE)] for y in range(SIZE)]
    # Colour bits: 1 = palette entry 1 (white); the mask hides what is not shown.
    colour = [[visible[y][x] and not black[y][x] for x in range(SIZE)] for y in range(SIZE)]
    mask = [[not visible[y][x] for x in range(SIZE)] for y in range(SIZE)]
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + bits(colour) + bits(mask)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, hot[0], hot[1], len(image), 6 + 16)
    return directory + entry + image


folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name, hot, draw in CURSORS:
    with open(os.path.join(folder, name + ".cur"), "wb") as out:
        out.write(cursor_file(draw, hot))
write_description(folder, "tool_cursors.xml", [name + ".cur" for name, _, _ in CURSORS], element="cursor")
