#!/usr/bin/python3
"""Draws the tool palette's background picture into the folder given as the
only argument, with tool_palette_pictures.xml, the resource description
that lists it: a soft grey band 1400 x 40 pixels (2800 x 80 at "@2x"),
lighter at the top. Needs PIL (python3-pil).
"""
import os
import sys

from PIL import Image
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

WIDTH, HEIGHT = 1400, 40


def draw(scale):
    width, height = WIDTH * scale, HEIGHT * scale
    picture = Image.new("RGBA", (width, height))
    for row in range(height):
        shade = 222 - (row * 24) // height
        picture.paste((shade, shade, shade, 255), (0, row, width, row + 1))
    return picture


save_pictures(sys.argv[1], "tool_palette_pictures.xml",
              [("toolbar_palette_background" + suffix + ".png", lambda s=scale: draw(s))
               for scale, suffix in ((1, ""), (2, "@2x"))])
