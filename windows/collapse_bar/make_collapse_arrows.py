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
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    entries = []
    for base, direction, ink in ARROWS:
        name = base + ".png"
        draw(direction, ink).save(os.path.join(folder, name))
        entries.append('  <data name="%s" file="%s"/>' % (name, name))
    with open(os.path.join(folder, "collapse_arrows.xml"), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write("<!-- Drawn by make_collapse_arrows.py at build time. -->\n")
        out.write('<resources language="0x0409">\n')
        out.write("\n".join(entries) + "\n")
        out.write("</resources>\n")


main()
