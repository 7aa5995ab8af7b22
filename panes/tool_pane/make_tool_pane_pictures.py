#!/usr/bin/python3
"""Draws the tool pane's own pictures into the folder given as the only
argument, with tool_pane_pictures.xml, the resource description that lists
them: the two grips (18 x 44) and the background tile (4 x 44) for each dock
state (floating, docked at the top, docked at the bottom), the grips also in
their "over" look; each again at double resolution ("@2x").
Needs PIL (python3-pil).
"""
import os
import sys

from PIL import Image, ImageDraw
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

GRIP_WIDTH, HEIGHT, TILE_WIDTH = 18, 44, 4

# Background shade per dock state: floating, top, bottom.
STATES = {"": (226, 226, 226, 255), "_top": (208, 212, 218, 255), "_bottom": (214, 210, 204, 255)}
GRIP = {"": (150, 150, 150, 255), "_over": (52, 104, 170, 255)}


def grip(state, look, scale):
    w, h = GRIP_WIDTH * scale, HEIGHT * scale
    picture = Image.new("RGBA", (w, h), STATES[state])
    pen = ImageDraw.Draw(picture)
    # Three rows of dots down the middle, the handle's sign.
    for row in range(5):
        for col in range(2):
            x = (6 + col * 5) * scale
            y = (12 + row * 5) * scale
            pen.rectangle([x, y, x + 2 * scale - 1, y + 2 * scale - 1], fill=GRIP[look])
    return picture


def background(state, scale):
    picture = Image.new("RGBA", (TILE_WIDTH * scale, HEIGHT * scale), STATES[state])
    pen = ImageDraw.Draw(picture)
    pen.line([0, HEIGHT * scale - 1, TILE_WIDTH * scale, HEIGHT * scale - 1], fill=(180, 180, 180, 255))
    return picture


def main():
    pictures = []
    for scale, suffix in ((1, ""), (2, "@2x")):
        for state in STATES:
            for side in "LR":
                for look in GRIP:
                    name = "toolbar_handle%s%s%s%s.png" % (side, state, look, suffix)
                    pictures.append((name, lambda s=state, k=look, c=scale: grip(s, k, c)))
            pictures.append(("tool_pane_background%s%s.png" % (state, suffix),
                             lambda s=state, c=scale: background(s, c)))
    save_pictures(sys.argv[1], "tool_pane_pictures.xml", pictures)


main()
