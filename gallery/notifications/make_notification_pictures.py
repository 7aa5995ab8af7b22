#!/usr/bin/python3
"""Draws the notification pane's pictures into the folder given as the only
argument, with notification_pictures.xml, the resource description that
lists them: the four sides of its drop shadow (darkest next to the pane)
and the title bar; each again at double resolution ("@2x").
Needs PIL (python3-pil).
"""
import os
import sys

from PIL import Image
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

SHADOW = 14


def shadow(width, height, side):
    """A grey fading outwards from the pane's side of the strip."""
    def draw(s):
        picture = Image.new("RGBA", (width * s, height * s), (0, 0, 0, 0))
        pixels = picture.load()
        depth = SHADOW * s
        for y in range(height * s):
            for x in range(width * s):
                reach = {"left": width * s - 1 - x, "right": x,
                         "top": height * s - 1 - y, "bottom": y}[side]
                alpha = max(0, 90 - 90 * reach // depth)
                pixels[x, y] = (40, 40, 40, alpha)
        return picture
    return draw


def title(s):
    picture = Image.new("RGBA", (608 * s, 20 * s), (0, 0, 0, 0))
    pixels = picture.load()
    for y in range(20 * s):
        shade = 236 - 24 * y // (20 * s)
        for x in range(608 * s):
            pixels[x, y] = (shade, shade, shade, 255)
    return picture


def main():
    pictures = {
        "notification_border_left": shadow(SHADOW, 656, "left"),
        "notification_border_right": shadow(SHADOW, 656, "right"),
        "notification_border_top": shadow(608, SHADOW, "top"),
        "notification_border_bottom": shadow(608, SHADOW, "bottom"),
        "gallery_title_bg": title,
    }
    save_pictures(sys.argv[1], "notification_pictures.xml",
                  [(name + suffix + ".png", lambda d=draw, s=scale: d(s))
                   for name, draw in pictures.items() for scale, suffix in ((1, ""), (2, "@2x"))])


main()
