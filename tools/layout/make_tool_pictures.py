#!/usr/bin/python3
"""Draws the tool buttons' pictures into the folder given as the only
argument, with tool_pictures.xml, the resource description that lists them.

Each button has its looks (normal, "_over", "_press", "_disabled") as the
layout table names them, 40 x 44 pixels with 8-bit RGBA channels, and each
look again at double resolution ("@2x", 80 x 88). A look is a rounded tile
whose shade tells the state, with the button's own sign drawn on it.
Needs PIL (python3-pil).
"""
import os
import sys

from PIL import Image, ImageDraw
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

WIDTH, HEIGHT = 40, 44

# The buttons: picture base name, its looks, and its sign as line segments
# and boxes on a 0..1 square.
MOMENTARY = ("", "_over")
WITH_DISABLED = ("", "_over", "_disabled")
TOGGLE = ("", "_over", "_press")
BUTTONS = [
    ("palette_undo", WITH_DISABLED, [("line", 0.7, 0.3, 0.3, 0.3), ("line", 0.3, 0.3, 0.42, 0.18), ("line", 0.3, 0.3, 0.42, 0.42), ("line", 0.7, 0.3, 0.7, 0.7)]),
    ("palette_redo", WITH_DISABLED, [("line", 0.3, 0.3, 0.7, 0.3), ("line", 0.7, 0.3, 0.58, 0.18), ("line", 0.7, 0.3, 0.58, 0.42), ("line", 0.3, 0.3, 0.3, 0.7)]),
    ("palette_select", TOGGLE, [("box", 0.22, 0.25, 0.78, 0.75)]),
    ("palette_lasso", TOGGLE, [("oval", 0.2, 0.2, 0.8, 0.65), ("line", 0.35, 0.6, 0.3, 0.85)]),
    ("palette_transformcrop", TOGGLE, [("line", 0.3, 0.15, 0.3, 0.7), ("line", 0.3, 0.7, 0.85, 0.7), ("line", 0.15, 0.3, 0.7, 0.3), ("line", 0.7, 0.3, 0.7, 0.85)]),
    ("palette_panzoom", TOGGLE, [("oval", 0.2, 0.2, 0.62, 0.62), ("line", 0.58, 0.58, 0.82, 0.82)]),
    ("palette_layer_text_new", MOMENTARY, [("line", 0.25, 0.25, 0.75, 0.25), ("line", 0.5, 0.25, 0.5, 0.8)]),
    ("palette_transformlayer", TOGGLE, [("line", 0.5, 0.15, 0.5, 0.85), ("line", 0.15, 0.5, 0.85, 0.5)]),
    ("palette_ruler", TOGGLE, [("line", 0.15, 0.75, 0.75, 0.15), ("line", 0.25, 0.85, 0.85, 0.25)]),
    ("palette_ellipse", TOGGLE, [("oval", 0.12, 0.28, 0.88, 0.72)]),
    ("palette_french_curve", TOGGLE, [("arc", 0.15, 0.15, 0.85, 0.85)]),
    ("palette_xsymmetry", TOGGLE, [("line", 0.5, 0.1, 0.5, 0.9), ("box", 0.15, 0.4, 0.35, 0.6), ("box", 0.65, 0.4, 0.85, 0.6)]),
    ("palette_ysymmetry", TOGGLE, [("line", 0.1, 0.5, 0.9, 0.5), ("box", 0.4, 0.15, 0.6, 0.35), ("box", 0.4, 0.65, 0.6, 0.85)]),
    ("palette_no_shapes", TOGGLE, [("arc", 0.1, 0.3, 0.55, 0.9), ("arc", 0.45, 0.1, 0.9, 0.7)]),
    ("palette_smooth", TOGGLE, [("arc", 0.1, 0.2, 0.9, 1.0)]),
    ("palette_line", TOGGLE, [("line", 0.2, 0.8, 0.8, 0.2)]),
    ("palette_rectangle", TOGGLE, [("box", 0.2, 0.3, 0.8, 0.7)]),
    ("palette_polyline", TOGGLE, [("line", 0.15, 0.8, 0.35, 0.3), ("line", 0.35, 0.3, 0.65, 0.7), ("line", 0.65, 0.7, 0.85, 0.2)]),
    ("palette_oval", TOGGLE, [("oval", 0.2, 0.3, 0.8, 0.7)]),
    ("palette_layerEditor", MOMENTARY, [("box", 0.2, 0.2, 0.7, 0.55), ("box", 0.3, 0.45, 0.8, 0.8)]),
    ("palette_brushEditor", MOMENTARY, [("line", 0.25, 0.8, 0.7, 0.25), ("oval", 0.62, 0.15, 0.82, 0.35)]),
    ("palette_colorEditor", MOMENTARY, [("oval", 0.2, 0.2, 0.8, 0.8), ("line", 0.5, 0.2, 0.5, 0.8)]),
    ("palette_marloLibrary", MOMENTARY, [("box", 0.2, 0.15, 0.4, 0.85), ("box", 0.45, 0.15, 0.65, 0.85), ("box", 0.7, 0.15, 0.85, 0.85)]),
]

# Tile and sign colours of each look.
LOOKS = {
    "": ((236, 236, 236, 255), (60, 60, 60, 255)),
    "_over": ((206, 222, 240, 255), (31, 58, 95, 255)),
    "_press": ((120, 150, 186, 255), (255, 255, 255, 255)),
    "_disabled": ((236, 236, 236, 160), (170, 170, 170, 255)),
}


def draw(sign, look, scale):
    width, height = WIDTH * scale, HEIGHT * scale
    picture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    tile, ink = LOOKS[look]
    pen.rounded_rectangle([scale, scale, width - 1 - scale, height - 1 - scale], radius=6 * scale, fill=tile)
    left, top, size = 8 * scale, 10 * scale, 24 * scale
    line = 2 * scale

    def at(x, y):
        return left + x * size, top + y * size

    for kind, x0, y0, x1, y1 in sign:
        box = [*at(x0, y0), *at(x1, y1)]
        if kind == "line":
            pen.line(box, fill=ink, width=line)
        elif kind == "box":
            pen.rectangle(box, outline=ink, width=line)
        elif kind == "oval":
            pen.ellipse(box, outline=ink, width=line)
        else:
            pen.arc(box, 200, 340, fill=ink, width=line)
    return picture


def main():
    save_pictures(sys.argv[1], "tool_pictures.xml",
                  [(base + look + suffix + ".png", lambda g=sign, k=look, s=scale: draw(g, k, s))
                   for base, looks, sign in BUTTONS for look in looks for scale, suffix in ((1, ""), (2, "@2x"))])


main()
