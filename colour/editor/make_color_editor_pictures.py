#!/usr/bin/python3
"""Draws the colour editor's pictures into the folder given as the only
argument, with color_editor_pictures.xml, the resource description that lists
them.

- eyeDropper.png, eyeDropper_over.png: the eyedropper button, 34 x 34, a
  pipette on a light button face, on a highlighted face when checked.
- BkgdleftColour.png, BkgdCntLeftColour.png, BkgdCntRightColour.png,
  BkgdRightColour.png: the custom slots' backgrounds by column, 36 x 36,
  opaque, a slate-grey frame with a lighter well.
- BkgdColour_over.png: the highlighted slot's background, 36 x 36, opaque.
- BkgdColour_Mask.png: the slot's shape, 36 x 36, opaque inside a rounded
  square 4 pixels in from the edges, clear outside.
Needs PIL (python3-pil).
"""
import os
import sys

from PIL import Image, ImageDraw
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

SLOT = 36
BUTTON = 34


def eye_dropper(face, ink):
    picture = Image.new("RGBA", (BUTTON, BUTTON), face)
    pen = ImageDraw.Draw(picture)
    pen.rectangle([0, 0, BUTTON - 1, BUTTON - 1], outline=(120, 120, 120, 255))
    # The bulb at the top right, the glass tube down to the tip at the
    # lower left.
    pen.ellipse([21, 5, 29, 13], fill=ink)
    pen.line([(23, 11), (9, 25)], fill=ink, width=4)
    pen.line([(9, 25), (6, 28)], fill=ink, width=2)
    return picture


def slot_background(shade):
    picture = Image.new("RGBA", (SLOT, SLOT), (131, 144, 156, 255))
    pen = ImageDraw.Draw(picture)
    pen.rounded_rectangle([3, 3, SLOT - 4, SLOT - 4], radius=4, fill=shade, outline=(96, 106, 116, 255))
    return picture


def highlight():
    picture = Image.new("RGBA", (SLOT, SLOT), (243, 180, 84, 255))
    pen = ImageDraw.Draw(picture)
    pen.rounded_rectangle([1, 1, SLOT - 2, SLOT - 2], radius=5, outline=(255, 230, 170, 255), width=2)
    return picture


def mask():
    picture = Image.new("RGBA", (SLOT, SLOT), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    pen.rounded_rectangle([4, 4, SLOT - 5, SLOT - 5], radius=4, fill=(255, 255, 255, 255))
    return picture


def main():
    pictures = [
        ("eyeDropper.png", lambda: eye_dropper((236, 236, 236, 255), (70, 70, 70, 255))),
        ("eyeDropper_over.png", lambda: eye_dropper((170, 200, 235, 255), (20, 40, 90, 255))),
        ("BkgdleftColour.png", lambda: slot_background((168, 178, 188, 255))),
        ("BkgdCntLeftColour.png", lambda: slot_background((172, 182, 192, 255))),
        ("BkgdCntRightColour.png", lambda: slot_background((176, 186, 196, 255))),
        ("BkgdRightColour.png", lambda: slot_background((180, 190, 200, 255))),
        ("BkgdColour_over.png", highlight),
        ("BkgdColour_Mask.png", mask),
    ]
    save_pictures(sys.argv[1], "color_editor_pictures.xml", pictures)


main()
