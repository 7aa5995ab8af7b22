#!/usr/bin/python3
"""Draws the collapse bar's four arrow pictures into the folder given as the
only argument, with collapse_arrows.xml, the resource description that
lists them.

Each picture is 15 x 11 pixels with 8-bit RGBA channels: a filled triangle
pointing up or down, dark grey, or white while the pointer is over the bar.
Needs PIL (python3-pil).
"""
import os
import sys

from PIL import Image, ImageDraw
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

WIDTH, HEIGHT = 15, 11

ARROWS = [
    ("palette_arrowUp", "up", (64, 64, 64, 255)),
    ("palette_arrowUp_over", "up", (255, 255, 255, 255)),
    ("palette_arrowDown", "down", (64, 64, 64, 255)),
    ("palette_arrowDown_over", "down", (255, 255, 255, 255)),
]


def draw(direction, ink):
    picture = Image.new("RGBA", (WIDTH, HEIGHT), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    if direction == "up":
        pen.polygon([(1, 8), (13, 8), (7, 2)], fill=ink)
    else:
        pen.polygon([(1, 2), (13, 2), (7, 8)], fill=ink)
    return picture


def main():
    save_pictures(sys.argv[1], "collapse_arrows.xml",
                  [(base + ".png", lambda d=direction, i=ink: draw(d, i)) for base, direction, ink in ARROWS])


main()
