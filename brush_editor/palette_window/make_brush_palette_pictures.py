#!/usr/bin/python3
"""Draws the brush palette window's pictures into the folder given as the
only argument, with brush_palette_pictures.xml, the resource description
that lists them: the header's brush-resize button (normal, over, pressed)
and brush-properties button (normal, over), the page background, the active
set's title-bar column and the badge that a copying drag lays over the
brush's icon. Each picture comes twice: as named, and with "@2x" before its
extension, the same drawing at twice the size. Needs PIL (python3-pil).
"""
import os
import sys

from PIL import Image, ImageDraw
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

PICTURES = {}

FACES = {"": (214, 214, 214, 255), "_over": (250, 250, 250, 255), "_press": (160, 160, 160, 255)}
INK = (40, 40, 40, 255)


def picture(name):
    def register(draw):
        PICTURES[name] = draw
        return draw
    return register


def canvas(width, height, s, fill=(0, 0, 0, 0)):
    return Image.new("RGBA", (width * s, height * s), fill)


def box(s, left, top, right, bottom):
    """The pixel box [left, top, right, bottom] of scale 1 at scale s."""
    return [left * s, top * s, (right + 1) * s - 1, (bottom + 1) * s - 1]


def resize_button(state, s):
    # A dab between two arrows pointing out: the brush-resize pad.
    image = canvas(16, 16, s)
    pen = ImageDraw.Draw(image)
    pen.rounded_rectangle(box(s, 0, 0, 15, 15), radius=3 * s, fill=FACES[state], outline=INK, width=s)
    pen.ellipse(box(s, 5, 5, 10, 10), fill=INK)
    pen.polygon([(2 * s, 8 * s), (4 * s, 6 * s), (4 * s, 10 * s)], fill=INK)
    pen.polygon([(14 * s, 8 * s), (12 * s, 6 * s), (12 * s, 10 * s)], fill=INK)
    return image


def edit_button(state, s):
    # Three slider lines: the brush properties.
    image = canvas(16, 16, s)
    pen = ImageDraw.Draw(image)
    pen.rounded_rectangle(box(s, 0, 0, 15, 15), radius=3 * s, fill=FACES[state], outline=INK, width=s)
    for row, knob in ((4, 9), (8, 5), (12, 10)):
        pen.rectangle(box(s, 3, row, 12, row), fill=INK)
        pen.rectangle(box(s, knob, row - 1, knob + 1, row + 1), fill=INK)
    return image


for state in ("", "_over", "_press"):
    PICTURES["palette_brushResize" + state + ".png"] = (lambda st: lambda s: resize_button(st, s))(state)
for state in ("", "_over"):
    PICTURES["palette_edit" + state + ".png"] = (lambda st: lambda s: edit_button(st, s))(state)


@picture("Brush_palette_background.png")
def page(s):
    return canvas(40, 40, s, (240, 240, 240, 255))


@picture("group_active_background.png")
def active_title(s):
    # One column, stretched across the tablet: a blue band, lighter at the top.
    image = canvas(1, 17, s)
    for y in range(17 * s):
        shade = 190 - (y * 40) // (17 * s)
        image.putpixel((0, y), (shade - 60, shade - 20, 235, 255))
    return image


@picture("palette_CopyBrush.png")
def copy_badge(s):
    # A plus sign in the lower right corner of a 40 x 40 cell.
    image = canvas(40, 40, s)
    pen = ImageDraw.Draw(image)
    pen.ellipse(box(s, 25, 25, 38, 38), fill=(255, 255, 255, 255), outline=INK, width=s)
    pen.rectangle(box(s, 28, 31, 35, 32), fill=INK)
    pen.rectangle(box(s, 31, 28, 32, 35), fill=INK)
    return image


def main():
    pictures = []
    for name, draw in PICTURES.items():
        stem, extension = os.path.splitext(name)
        pictures.append((name, lambda d=draw: d(1)))
        pictures.append((stem + "@2x" + extension, lambda d=draw: d(2)))
    save_pictures(sys.argv[1], "brush_palette_pictures.xml", pictures)


main()
