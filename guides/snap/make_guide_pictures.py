#!/usr/bin/python3
"""Draws the drawing guides' pictures into the folder given as the first
argument, with guide_pictures.xml, the resource description that lists them:
the ruler's move and rotate handles, the ellipse guide's rotate, scale and
proportion handles, the close button shared by the ruler and
the symmetry guide (each 42 x 42 with an "_over" look), and the slice the
ruler's body is tiled from, each again at double resolution ("@2x").
Needs PIL (python3-pil).
"""
import os
import sys

from PIL import Image, ImageDraw
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

HANDLE = 42


def disc(pen, size, scale, over):
    inset = 3 * scale
    fill = (250, 250, 250, 235) if not over else (255, 236, 160, 250)
    pen.ellipse([inset, inset, size - 1 - inset, size - 1 - inset], fill=fill, outline=(40, 40, 40, 255),
                width=2 * scale)


def move_handle(scale, over):
    size = HANDLE * scale
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    disc(pen, size, scale, over)
    c, arm = size // 2, 11 * scale
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        pen.line([c, c, c + dx * arm, c + dy * arm], fill=(40, 40, 40, 255), width=2 * scale)
    return picture


def rotate_handle(scale, over):
    size = HANDLE * scale
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    disc(pen, size, scale, over)
    box = [12 * scale, 12 * scale, size - 1 - 12 * scale, size - 1 - 12 * scale]
    pen.arc(box, 200, 520, fill=(40, 40, 40, 255), width=2 * scale)
    return picture


def axis_handle(scale, over, vertical):
    """The ellipse's scale handle (a dot) and proportion handle (a
    double-headed stroke along the axis it stretches)."""
    size = HANDLE * scale
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    disc(pen, size, scale, over)
    c = size // 2
    if vertical:
        arm = 10 * scale
        pen.line([c, c - arm, c, c + arm], fill=(40, 40, 40, 255), width=2 * scale)
        for end in (-1, 1):
            tip = c + end * arm
            pen.polygon([(c, tip + end * 3 * scale), (c - 4 * scale, tip - end * 2 * scale),
                         (c + 4 * scale, tip - end * 2 * scale)], fill=(40, 40, 40, 255))
    else:
        r = 4 * scale
        pen.ellipse([c - r, c - r, c + r, c + r], fill=(40, 40, 40, 255))
    return picture


def close_button(scale, over):
    size = HANDLE * scale
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    disc(pen, size, scale, over)
    a, b = 14 * scale, size - 1 - 14 * scale
    ink = (200, 30, 30, 255) if over else (40, 40, 40, 255)
    pen.line([a, a, b, b], fill=ink, width=3 * scale)
    pen.line([a, b, b, a], fill=ink, width=3 * scale)
    return picture


def flip_button(scale, over):
    """Two arrow heads facing away from a middle bar."""
    size = HANDLE * scale
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    disc(pen, size, scale, over)
    c = size // 2
    ink = (40, 40, 40, 255)
    pen.line([c, 10 * scale, c, size - 10 * scale], fill=ink, width=2 * scale)
    for side in (-1, 1):
        tip = c + side * 13 * scale
        pen.polygon([(tip, c), (c + side * 4 * scale, c - 6 * scale), (c + side * 4 * scale, c + 6 * scale)],
                    fill=ink)
    return picture


def template_button(scale, over, count):
    """A disc with one dot per template number."""
    size = HANDLE * scale
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    disc(pen, size, scale, over)
    c, r = size // 2, 3 * scale
    for i in range(count):
        x = c + (i - (count - 1) / 2) * 9 * scale
        pen.ellipse([x - r, c - r, x + r, c + r], fill=(40, 40, 40, 255))
    return picture


def ruler_slice(scale):
    """One centimetre-like step of the ruler's body: a translucent band with
    a long and four short ticks."""
    width, height = 41 * scale, 48 * scale
    picture = Image.new("RGBA", (width, height), (250, 246, 230, 170))
    pen = ImageDraw.Draw(picture)
    pen.line([0, 0, width, 0], fill=(60, 60, 60, 220), width=scale)
    pen.line([0, height - scale, width, height - scale], fill=(60, 60, 60, 220), width=scale)
    for tick in range(5):
        x = tick * 8 * scale
        length = (18 if tick == 0 else 9) * scale
        pen.line([x, 0, x, length], fill=(60, 60, 60, 230), width=scale)
    return picture


def main():
    folder = sys.argv[1]
    drawings = {
        "Ellipse_Drag_Handle": lambda s, o: move_handle(s, o),
        "Ruler_Handle": lambda s, o: rotate_handle(s, o),
        "Ellipse_Rotate_Handle": lambda s, o: rotate_handle(s, o),
        "Ellipse_Handle": lambda s, o: axis_handle(s, o, False),
        "Ellipse_NP_Handle": lambda s, o: axis_handle(s, o, True),
        "CloseTool": lambda s, o: close_button(s, o),
        "French_Curve_Flip": lambda s, o: flip_button(s, o),
        "French_Curve_Handle1": lambda s, o: template_button(s, o, 1),
        "French_Curve_Handle2": lambda s, o: template_button(s, o, 2),
        "French_Curve_Handle3": lambda s, o: template_button(s, o, 3),
    }
    pictures = []
    for stem, draw in sorted(drawings.items()):
        for over, look in ((False, ""), (True, "_over")):
            for scale, suffix in ((1, ""), (2, "@2x")):
                pictures.append((stem + look + suffix + ".png", lambda d=draw, s=scale, o=over: d(s, o)))
    for scale, suffix in ((1, ""), (2, "@2x")):
        pictures.append(("ruler_slice" + suffix + ".png", lambda s=scale: ruler_slice(s)))
    save_pictures(folder, "guide_pictures.xml", pictures)


main()
