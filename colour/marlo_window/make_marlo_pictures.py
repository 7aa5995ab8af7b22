#!/usr/bin/python3
"""Draws the pictures of the Marlo library window into the folder given as
the only argument, with marlo_pictures.xml, the resource description that
lists them: the brand strip, the title-bar backgrounds and buttons, the
colour cell frames and their mask, the current-colour view's background,
preview frame, mask and arrow, the two bars' pointer frames and the
colourless blender marker. Each picture comes twice: as named, and with
"@2x" before its extension, the same drawing at twice the size for a screen
of scale 2. Needs PIL (python3-pil) and the DejaVu fonts (fonts-dejavu-core).
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

FONTS = "/usr/share/fonts/truetype/dejavu"
# File name -> draw(s), which draws the picture at scale s.
PICTURES = {}


def picture(name):
    def register(draw):
        PICTURES[name] = draw
        return draw
    return register


def canvas(width, height, s, fill=(0, 0, 0, 0)):
    return Image.new("RGBA", (width * s, height * s), fill)


def box(s, left, top, right, bottom):
    """The pixel box [left, top, right, bottom] of scale 1 at scale s: the
    same area, s times as large."""
    return [left * s, top * s, (right + 1) * s - 1, (bottom + 1) * s - 1]


@picture("Marlo_brand.png")
def brand(s):
    image = canvas(146, 40, s, (255, 255, 255, 255))
    pen = ImageDraw.Draw(image)
    for i, colour in enumerate([(214, 69, 65), (241, 169, 48), (80, 170, 90), (52, 120, 200), (140, 80, 170)]):
        pen.rounded_rectangle(box(s, 8 + i * 9, 9, 14 + i * 9, 31), radius=3 * s, fill=colour + (255,))
    font = ImageFont.truetype(os.path.join(FONTS, "DejaVuSans-Bold.ttf"), 17 * s)
    pen.text((58 * s, 9 * s), "Marlo", font=font, fill=(40, 40, 40, 255))
    return image


def title_background(tint, s):
    image = canvas(146, 16, s)
    pen = ImageDraw.Draw(image)
    for y in range(16):
        shade = int(150 - y * 2)
        pen.rectangle(box(s, 0, y, 145, y), fill=(shade + tint[0], shade + tint[1], shade + tint[2], 255))
    return image


@picture("Standard_arror_background.png")
def standard_background(s):
    return title_background((0, 0, 6), s)


@picture("Custom_arror_background.png")
def custom_background(s):
    return title_background((6, 0, 0), s)


def button(expanded, state, s):
    image = canvas(13, 13, s)
    pen = ImageDraw.Draw(image)
    face = {"": (235, 235, 235, 255), "_over": (255, 255, 255, 255), "_press": (190, 190, 190, 255)}[state]
    pen.rounded_rectangle(box(s, 0, 0, 12, 12), radius=3 * s, fill=face, outline=(90, 90, 90, 255), width=s)
    # An upward triangle collapses, a downward one expands.
    points = [(3, 8), (9, 8), (6, 4)] if expanded else [(3, 5), (9, 5), (6, 9)]
    pen.polygon([((x + 0.5) * s - 0.5, (y + 0.5) * s - 0.5) for x, y in points], fill=(50, 50, 50, 255))
    return image


for stem, expanded in (("marlo_collapse", True), ("marlo_expand", False)):
    for state in ("", "_over", "_press"):
        PICTURES[stem + state + ".png"] = (lambda e, st: lambda s: button(e, st, s))(expanded, state)


def cap_mask(side, inset, s):
    image = canvas(side, side, s)
    ImageDraw.Draw(image).rounded_rectangle(box(s, inset, inset, side - 1 - inset, side - 1 - inset),
                                            radius=side // 5 * s, fill=(255, 255, 255, 255))
    return image


def cap_frame(side, outline, width, s):
    image = canvas(side, side, s)
    ImageDraw.Draw(image).rounded_rectangle(box(s, 1, 1, side - 2, side - 2), radius=side // 5 * s, outline=outline,
                                            width=width * s)
    return image


@picture("palette_marlo_normal_mask.png")
def cell_mask(s):
    return cap_mask(32, 2, s)


@picture("palette_marlo_color.png")
def cell_frame(s):
    return cap_frame(32, (120, 120, 120, 255), 1, s)


@picture("palette_marlo_color_rollover.png")
def cell_rollover(s):
    return cap_frame(32, (40, 40, 40, 255), 2, s)


@picture("palette_marlo_color_pressed.png")
def cell_pressed(s):
    return cap_frame(32, (0, 0, 0, 255), 3, s)


@picture("Marlo_mask_large.png")
def large_mask(s):
    return cap_mask(46, 3, s)


@picture("Current_color_preview.png")
def preview_frame(s):
    return cap_frame(46, (60, 60, 60, 255), 2, s)


@picture("preview_arrow.png")
def arrow(s):
    image = canvas(6, 7, s)
    ImageDraw.Draw(image).polygon([(0, 0), (6 * s - 1, 3.5 * s - 0.5), (0, 7 * s - 1)], fill=(60, 60, 60, 255))
    return image


@picture("Color_info_background.png")
def info_background(s):
    image = canvas(146, 80, s)
    pen = ImageDraw.Draw(image)
    for y in range(80):
        shade = 250 - y // 8
        pen.rectangle(box(s, 0, y, 145, y), fill=(shade, shade, shade, 255))
    return image


def pointer_part(width, height, part, s):
    image = canvas(width, height, s)
    pen = ImageDraw.Draw(image)
    dark = (30, 30, 30, 255)
    pen.rectangle(box(s, 0, 0, width - 1, 0), fill=dark)
    pen.rectangle(box(s, 0, height - 1, width - 1, height - 1), fill=dark)
    if part in ("left", "right"):
        pen.rectangle(box(s, 0, 0, width - 1, height - 1), outline=dark, width=s)
    return image


for prefix, width, height in (("Pointer_", 4, 19), ("comp_pointer_", 2, 15)):
    for part in ("left", "right"):
        PICTURES[prefix + part + ".png"] = (lambda w, h, p: lambda s: pointer_part(w, h, p, s))(width, height, part)
    PICTURES[prefix + "center.png"] = (lambda h: lambda s: pointer_part(1, h, "center", s))(height)


@picture("palette_clearmix.png")
def clearmix(s):
    image = cap_frame(46, (90, 90, 90, 255), 2, s)
    pen = ImageDraw.Draw(image)
    pen.rounded_rectangle(box(s, 12, 8, 33, 37), radius=5 * s, fill=(245, 245, 245, 255), outline=(150, 150, 150, 255),
                          width=s)
    pen.line([(16 * s, 30 * s), (29 * s, 15 * s)], fill=(170, 190, 210, 255), width=2 * s)
    return image


def doubled_name(name):
    stem, extension = os.path.splitext(name)
    return stem + "@2x" + extension


def main():
    pictures = []
    for name, draw in sorted(PICTURES.items()):
        pictures.append((name, lambda d=draw: d(1)))
        pictures.append((doubled_name(name), lambda d=draw: d(2)))
    save_pictures(sys.argv[1], "marlo_pictures.xml", pictures)


main()
