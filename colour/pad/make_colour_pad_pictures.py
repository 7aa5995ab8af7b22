#!/usr/bin/python3
"""Draws the colour pad's and the hue palette's pictures into the folder
given as the only argument, with colour_pad_pictures.xml, the resource
description that lists them; each at 1x and "@2x", 8-bit RGBA.

The geometry is the one the pads' hit tests use (lower-left coordinates in
logical pixels; picture rows here run top-down, so y is turned over):
- the pad, 95 x 95: a ring about (46, 49) out to radius 47 around the
  indicator's disc of radius 25 about (47, 47), a close button of radius 10
  at (82, 84); the masks of the disc, of its left/right halves (previous and
  new colour of a saturation drag) and of its lower/upper halves (of a
  luminance drag); the base picture is clear, a canvas of the right size;
- the palette, 150 x 175, wheel centre (75, 87): a backing disc of radius
  65, its left/right halves as masks, the hue ring between radii 37 and 56
  coloured through the 13-knot angle-to-hue table, the diamond of
  half-diagonal 34, the 15 x 14 marker and the 25 x 33 picker button.
Needs PIL (python3-pil).
"""
import colorsys
import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

HUE_TABLE = (0, 23, 34, 47, 60, 78, 117, 191, 208, 235, 277, 323, 360)
CLEAR = (0, 0, 0, 0)
RING = (70, 70, 70, 235)
FACE = (232, 232, 232, 235)
LIT = (120, 170, 230, 245)
INK = (40, 40, 40, 255)
SOLID = (255, 255, 255, 255)


def canvas(w, h, s):
    return Image.new("RGBA", (w * s, h * s), CLEAR)


def disc(pen, cx, cy, r, s, height, **style):
    x, y = cx * s, (height - cy) * s
    pen.ellipse([x - r * s, y - r * s, x + r * s, y + r * s], **style)


def pad_ring(over, s):
    picture = canvas(95, 95, s)
    pen = ImageDraw.Draw(picture)
    disc(pen, 46, 49, 46, s, 95, fill=FACE, outline=RING, width=2 * s)
    # The disc shows through the middle.
    disc(pen, 47, 47, 26, s, 95, fill=CLEAR)
    disc(pen, 47, 47, 26, s, 95, outline=RING, width=s)
    disc(pen, 82, 84, 9, s, 95, fill=LIT if over else FACE, outline=RING, width=s)
    x, y, r = 82 * s, (95 - 84) * s, 4 * s
    pen.line([x - r, y - r, x + r, y + r], fill=INK, width=s)
    pen.line([x - r, y + r, x + r, y - r], fill=INK, width=s)
    return picture


def disc_mask(part, s, w=95, h=95, cx=47, cy=47, r=25):
    """The disc, or the part of it: left, right, lower or upper half."""
    picture = canvas(w, h, s)
    pen = ImageDraw.Draw(picture)
    disc(pen, cx, cy, r, s, h, fill=SOLID)
    cut = {"left": (cx * s, 0, w * s, h * s), "right": (0, 0, cx * s, h * s),
           "lower": (0, 0, w * s, (h - cy) * s), "upper": (0, (h - cy) * s, w * s, h * s)}
    if part in cut:
        picture.paste(CLEAR, cut[part])
    return picture


def angle_to_hue(a):
    step = math.pi / 6
    for i in range(1, 13):
        if (i - 1) * step <= a < i * step:
            return HUE_TABLE[i - 1] + (HUE_TABLE[i] - HUE_TABLE[i - 1]) / step * (a - (i - 1) * step)
    return a / math.pi * 180


def hue_ring(s):
    w, h, cx, cy = 150, 175, 75, 87
    picture = canvas(w, h, s)
    pixels = picture.load()
    for row in range(h * s):
        for col in range(w * s):
            dx = (col + 0.5) / s - cx
            dy = (h - (row + 0.5) / s) - cy
            d2 = dx * dx + dy * dy
            if 37 * 37 <= d2 <= 56 * 56:
                a = math.atan2(dy, dx) % (2 * math.pi)
                r, g, b = colorsys.hls_to_rgb(angle_to_hue(a) / 360.0, 0.5, 1.0)
                pixels[col, row] = (round(r * 255), round(g * 255), round(b * 255), 255)
    return picture


def diamond_mask(s):
    w, h, cx, cy = 150, 175, 75, 87
    picture = canvas(w, h, s)
    pen = ImageDraw.Draw(picture)
    pen.polygon([((cx - 34) * s, (h - cy) * s), (cx * s, (h - cy - 34) * s), ((cx + 34) * s, (h - cy) * s),
                 (cx * s, (h - cy + 34) * s)], fill=SOLID)
    return picture


def palette_backing(s):
    picture = canvas(150, 175, s)
    pen = ImageDraw.Draw(picture)
    disc(pen, 75, 87, 64, s, 175, outline=RING, width=2 * s)
    disc(pen, 75, 87, 57, s, 175, outline=RING, width=s)
    return picture


def marker(s):
    picture = canvas(15, 14, s)
    pen = ImageDraw.Draw(picture)
    pen.ellipse([s, s, 14 * s - 1, 13 * s - 1], fill=(255, 255, 255, 120), outline=INK, width=2 * s)
    return picture


def picker(over, s):
    picture = canvas(25, 33, s)
    pen = ImageDraw.Draw(picture)
    pen.rounded_rectangle([0, 0, 25 * s - 1, 33 * s - 1], radius=6 * s, fill=LIT if over else FACE,
                          outline=RING, width=s)
    # A pipette: a slanted stem with a bulb.
    pen.line([7 * s, 26 * s, 17 * s, 10 * s], fill=INK, width=3 * s)
    pen.ellipse([14 * s, 5 * s, 21 * s, 12 * s], fill=INK)
    return picture


def main():
    drawings = {
        "color_puck_base": lambda s: canvas(95, 95, s),
        "color_puck": lambda s: pad_ring(False, s),
        "color_puck_over": lambda s: pad_ring(True, s),
        "color_puck_indicator_mask": lambda s: disc_mask("all", s),
        "color_puck_last_mask": lambda s: disc_mask("left", s),
        "color_puck_current_mask": lambda s: disc_mask("right", s),
        "color_puck_down_mask": lambda s: disc_mask("lower", s),
        "color_puck_up_mask": lambda s: disc_mask("upper", s),
        "color_palette_bkg": palette_backing,
        "color_palette_bkg_mask": lambda s: disc_mask("all", s, 150, 175, 75, 87, 65),
        "color_palette_bkg_last_mask": lambda s: disc_mask("left", s, 150, 175, 75, 87, 65),
        "color_palette_bkg_current_mask": lambda s: disc_mask("right", s, 150, 175, 75, 87, 65),
        "color_palette_diamond_mask": diamond_mask,
        "color_palette_hue": hue_ring,
        "color_palette_hue_indicator": marker,
        "color_palette_picker": lambda s: picker(False, s),
        "color_palette_picker_over": lambda s: picker(True, s),
    }
    pictures = []
    for name, draw in drawings.items():
        for scale, suffix in ((1, ""), (2, "@2x")):
            pictures.append((name + suffix + ".png", lambda d=draw, s=scale: d(s)))
    save_pictures(sys.argv[1], "colour_pad_pictures.xml", pictures)


main()
