#!/usr/bin/python3
"""Draws the pictures the on-canvas view tests load, at 1x and "@2x": an
image view's normal and over pictures (20 x 10) and a pad's two base
pictures (95 x 95). Plain colours: the tests look at sizes and at which
picture is in the overlay list, not at the art. Needs PIL (python3-pil)."""
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

PICTURES = (
    ("test_view", (20, 10), (200, 40, 40, 255)),
    ("test_view_over", (20, 10), (40, 200, 40, 255)),
    ("test_pad", (95, 95), (40, 40, 200, 255)),
    ("test_pad_over", (95, 95), (200, 200, 40, 255)),
)


def main():
    pictures = []
    for name, (w, h), colour in PICTURES:
        for scale, suffix in ((1, ""), (2, "@2x")):
            pictures.append((name + suffix + ".png",
                             lambda w=w, h=h, s=scale, c=colour: Image.new("RGBA", (w * s, h * s), c)))
    save_pictures(sys.argv[1], "view_test_pictures.xml", pictures)


main()
