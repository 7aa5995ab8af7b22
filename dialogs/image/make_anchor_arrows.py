#!/usr/bin/python3
"""Draws the eight arrows of the Canvas Size dialog's anchor grid into the
folder given as the only argument, with anchor_arrows.xml, the resource
description that lists them.

Each picture is 13 x 13 pixels, 8-bit RGBA: a dark grey arrow on a
transparent ground, pointing from the middle towards one side or corner.
Needs PIL (python3-pil).
"""
import math
import os
import sys

from PIL import Image, ImageDraw
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

SIDE = 13
INK = (64, 64, 64, 255)

# Name and direction (x right, y down).
ARROWS = [
    ("arrow_up", (0, -1)),
    ("arrow_down", (0, 1)),
    ("arrow_left", (-1, 0)),
    ("arrow_right", (1, 0)),
    ("arrow_left_up", (-1, -1)),
    ("arrow_right_up", (1, -1)),
    ("arrow_left_down", (-1, 1)),
    ("arrow_right_down", (1, 1)),
]


def draw(direction):
    picture = Image.new("RGBA", (SIDE, SIDE), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    dx, dy = direction
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    c = (SIDE - 1) / 2
    tail = (c - ux * 5, c - uy * 5)
    tip = (c + ux * 5, c + uy * 5)
    pen.line([tail, tip], fill=INK, width=2)
    # The head: two strokes back from the tip at 45 degrees to the shaft.
    for turn in (0.75 * math.pi, -0.75 * math.pi):
        hx = ux * math.cos(turn) - uy * math.sin(turn)
        hy = ux * math.sin(turn) + uy * math.cos(turn)
        pen.line([tip, (tip[0] + hx * 4, tip[1] + hy * 4)], fill=INK, width=2)
    return picture


def main():
    save_pictures(sys.argv[1], "anchor_arrows.xml",
                  [(name + ".png", lambda d=direction: draw(d)) for name, direction in ARROWS])


main()
