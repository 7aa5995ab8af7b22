#!/usr/bin/python3
"""Draws the warp's pictures into the folder given as the first argument,
with warp_pictures.xml, the resource description that lists them: the grip
(normal, "_over", "_press"), the ok and cancel buttons (the same three
looks) and the centre marker, each 42 x 42 and again at double resolution
("@2x"). Needs PIL (python3-pil).
"""
import os
import sys

from PIL import Image, ImageDraw
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

SIZE = 42
FILLS = {"": (250, 250, 250, 235), "_over": (255, 236, 160, 250), "_press": (250, 200, 90, 255)}
INK = (40, 40, 40, 255)


def disc(scale, look, radius):
    size = SIZE * scale
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    c, r = size // 2, radius * scale
    pen.ellipse([c - r, c - r, c + r, c + r], fill=FILLS[look], outline=INK, width=2 * scale)
    return picture, pen, c


def grip(scale, look):
    picture, pen, c = disc(scale, look, 9)
    r = 2 * scale
    pen.ellipse([c - r, c - r, c + r, c + r], fill=INK)
    return picture


def ok_button(scale, look):
    picture, pen, c = disc(scale, look, 18)
    pen.line([c - 9 * scale, c, c - 3 * scale, c + 7 * scale, c + 10 * scale, c - 8 * scale], fill=(30, 130, 40, 255),
             width=3 * scale)
    return picture


def cancel_button(scale, look):
    picture, pen, c = disc(scale, look, 18)
    a = 8 * scale
    ink = (190, 30, 30, 255)
    pen.line([c - a, c - a, c + a, c + a], fill=ink, width=3 * scale)
    pen.line([c - a, c + a, c + a, c - a], fill=ink, width=3 * scale)
    return picture


def centre_marker(scale):
    size = SIZE * scale
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    c, arm = size // 2, 14 * scale
    for width, ink in ((4 * scale, (255, 255, 255, 220)), (2 * scale, INK)):
        pen.line([c - arm, c, c + arm, c], fill=ink, width=width)
        pen.line([c, c - arm, c, c + arm], fill=ink, width=width)
    return picture


def main():
    folder = sys.argv[1]
    pictures = []
    for scale, suffix in ((1, ""), (2, "@2x")):
        for look in ("", "_over", "_press"):
            for stem, draw in (("warp_grip", grip), ("warp_ok", ok_button), ("warp_cancel", cancel_button)):
                pictures.append((stem + look + suffix + ".png", lambda d=draw, s=scale, k=look: d(s, k)))
        pictures.append(("warp_center" + suffix + ".png", lambda s=scale: centre_marker(s)))
    save_pictures(folder, "warp_pictures.xml", pictures)


main()
