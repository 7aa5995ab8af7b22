#!/usr/bin/python3
"""Draws the marking menus' artwork into the folder given as the first
argument, with menu_artwork.xml, the resource description that lists it.

The image names come from the catalogue's own sources (the rows and the
table of disabled images, given as the further arguments), so every name
the catalogue can hand a menu has a picture, at 32 x 32 and again at double
resolution ("@2x"). An item is a disc whose colour and sign follow from its
name; the "_over" look is lit with a ring, a disabled look is grey. Besides
them: the item shadow "mmItemShadow.png" and the two centre marks.
Needs PIL (python3-pil).
"""
import hashlib
import os
import re
import sys

from PIL import Image, ImageDraw
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

SIZE = 32

ROW = re.compile(r'\{\s*\d+,\s*u"[^"]*",\s*(?:u"([^"]*)"|nullptr),\s*\d+,\s*RowLook::(\w+),\s*(?:u"([^"]*)"|nullptr)\s*\}')
PNG_LITERAL = re.compile(r'u"([^"]+\.png)"')


def catalogue_names(rows_source, startup_source):
    names = set()
    with open(rows_source, encoding="utf-8") as rows:
        for base, look, over in ROW.findall(rows.read()):
            if look == "Plain":
                names |= {base + ".png", base + "_over.png"}
            elif look == "OverBoth":
                names.add(base + "_over.png")
            elif look == "Explicit":
                names |= {base, over}
    with open(startup_source, encoding="utf-8") as startup:
        text = startup.read()
        table = text[text.index("disabledImageTable"):]
        names |= set(PNG_LITERAL.findall(table))
    return sorted(names)


def digest(name):
    return hashlib.sha256(name.encode("utf-8")).digest()


def draw_item(name, scale):
    size = SIZE * scale
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    stem = name[:-4]
    over = stem.endswith("_over")
    disabled = stem.endswith("_disabled")
    base = stem[: -len("_over")] if over else stem[: -len("_disabled")] if disabled else stem
    bits = digest(base)
    colour = (64 + bits[0] % 160, 64 + bits[1] % 160, 64 + bits[2] % 160, 255)
    if disabled:
        grey = sum(colour[:3]) // 3
        colour = (grey, grey, grey, 160)
    inset = 2 * scale
    pen.ellipse([inset, inset, size - 1 - inset, size - 1 - inset], fill=colour)
    if over:
        pen.ellipse([inset, inset, size - 1 - inset, size - 1 - inset], outline=(255, 255, 255, 255), width=2 * scale)
    # A sign of three strokes, from the name, so items tell apart.
    ink = (255, 255, 255, 200 if disabled else 255)
    for i in range(3):
        x0, y0, x1, y1 = (10 + bits[3 + 4 * i + k] % 13 for k in range(4))
        pen.line([x0 * scale, y0 * scale, x1 * scale, y1 * scale], fill=ink, width=2 * scale)
    return picture


def draw_shadow(scale):
    size = SIZE * scale
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    for ring in range(4):
        inset = (2 + ring) * scale
        pen.ellipse([inset, inset, size - 1 - inset, size - 1 - inset], fill=(0, 0, 0, 30 + 20 * ring))
    return picture


def draw_centre(pressed, scale):
    size = 12 * scale
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    fill = (0, 120, 215, 255) if pressed else (240, 240, 240, 255)
    pen.ellipse([scale, scale, size - 1 - scale, size - 1 - scale], fill=fill, outline=(0, 0, 0, 255), width=2 * scale)
    return picture


def main():
    folder, rows_source, startup_source = sys.argv[1:4]
    os.makedirs(folder, exist_ok=True)
    pictures = {}
    for name in catalogue_names(rows_source, startup_source):
        pictures[name] = lambda scale, name=name: draw_item(name, scale)
    pictures["mmItemShadow.png"] = draw_shadow
    pictures["mmCentre.png"] = lambda scale: draw_centre(False, scale)
    pictures["mmCentre_pressed.png"] = lambda scale: draw_centre(True, scale)
    save_pictures(folder, "menu_artwork.xml",
                  [(name[:-4] + suffix + ".png", lambda d=draw, s=scale: d(s))
                   for name, draw in sorted(pictures.items()) for scale, suffix in ((1, ""), (2, "@2x"))])


main()
