#!/usr/bin/python3
"""Draws the pictures of the Marlo library window into the folder given as
the only argument, with marlo_pictures.xml, the resource description that
lists them: the brand strip, the title-bar backgrounds and buttons, the
colour cell frames and their mask, the current-colour view's background,
preview frame, mask and arrow, the two bars' pointer frames and the
colourless blender marker. Needs PIL (python3-pil) and the DejaVu fonts
(fonts-dejavu-core).
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

FONTS = "/usr/share/fonts/truetype/dejavu"
PICTURES = {}


def picture(name):
    def register(draw):
        PICTURES[name] = draw
        return draw
    return register


def canvas(width, height, fill=(0, 0, 0, 0)):
    return Image.new("RGBA", (width, height), fill)


@picture("Marlo_brand.png")
def brand():
    image = canvas(146, 40, (255, 255, 255, 255))
    pen = ImageDraw.Draw(image)
    for i, colour in enumerate([(214, 69, 65), (241, 169, 48), (80, 170, 90), (52, 120, 200), (140, 80, 170)]):
        pen.rounded_rectangle([8 + i * 9, 9, 14 + i * 9, 31], radius=3, fill=colour + (255,))
    font = ImageFont.truetype(os.path.join(FONTS, "DejaVuSans-Bold.ttf"), 17)
    pen.text((58, 9), "Marlo", font=font, fill=(40, 40, 40, 255))
    return image


def title_background(tint):
    image = canvas(146, 16)
    pen = ImageDraw.Draw(image)
    for y in range(16):
        shade = int(150 - y * 2)
        pen.line([(0, y), (145, y)], fill=(shade + tint[0], shade + tint[1], shade + tint[2], 255))
    return image


@picture("Standard_arror_background.png")
def standard_background():
    return title_background((0, 0, 6))


@picture("Custom_arror_background.png")
def custom_background():
    return title_background((6, 0, 0))


def button(expanded, state):
    image = canvas(13, 13)
    pen = ImageDraw.Draw(image)
    face = {"": (235, 235, 235, 255), "_over": (255, 255, 255, 255), "_press": (190, 190, 190, 255)}[state]
    pen.rounded_rectangle([0, 0, 12, 12], radius=3, fill=face, outline=(90, 90, 90, 255))
    # An upward triangle collapses, a downward one expands.
    points = [(3, 8), (9, 8), (6, 4)] if expanded else [(3, 5), (9, 5), (6, 9)]
    pen.polygon(points, fill=(50, 50, 50, 255))
    return image


for stem, expanded in (("marlo_collapse", True), ("marlo_expand", False)):
    for state in ("", "_over", "_press"):
        PICTURES[stem + state + ".png"] = (lambda e, s: lambda: button(e, s))(expanded, state)


def cap_mask(side, inset):
    image = canvas(side, side)
    ImageDraw.Draw(image).rounded_rectangle([inset, inset, side - 1 - inset, side - 1 - inset],
                                            radius=side // 5, fill=(255, 255, 255, 255))
    return image


def cap_frame(side, outline, width):
    image = canvas(side, side)
    ImageDraw.Draw(image).rounded_rectangle([1, 1, side - 2, side - 2], radius=side // 5, outline=outline,
                                            width=width)
    return image


@picture("palette_marlo_normal_mask.png")
def cell_mask():
    return cap_mask(32, 2)


@picture("palette_marlo_color.png")
def cell_frame():
    return cap_frame(32, (120, 120, 120, 255), 1)


@picture("palette_marlo_color_rollover.png")
def cell_rollover():
    return cap_frame(32, (40, 40, 40, 255), 2)


@picture("palette_marlo_color_pressed.png")
def cell_pressed():
    return cap_frame(32, (0, 0, 0, 255), 3)


@picture("Marlo_mask_large.png")
def large_mask():
    return cap_mask(46, 3)


@picture("Current_color_preview.png")
def preview_frame():
    return cap_frame(46, (60, 60, 60, 255), 2)


@picture("preview_arrow.png")
def arrow():
    image = canvas(6, 7)
    ImageDraw.Draw(image).polygon([(0, 0), (5, 3), (0, 6)], fill=(60, 60, 60, 255))
    return image


@picture("Color_info_background.png")
def info_background():
    image = canvas(146, 80)
    pen = ImageDraw.Draw(image)
    for y in range(80):
        shade = 250 - y // 8
        pen.line([(0, y), (145, y)], fill=(shade, shade, shade, 255))
    return image


def pointer_part(width, height, part):
    image = canvas(width, height)
    pen = ImageDraw.Draw(image)
    dark = (30, 30, 30, 255)
    pen.line([(0, 0), (width - 1, 0)], fill=dark)
    pen.line([(0, height - 1), (width - 1, height - 1)], fill=dark)
    if part == "left":
        pen.rectangle([0, 0, width - 1, height - 1], outline=dark)
    elif part == "right":
        pen.rectangle([0, 0, width - 1, height - 1], outline=dark)
    return image


for prefix, width, height in (("Pointer_", 4, 19), ("comp_pointer_", 2, 15)):
    for part in ("left", "right"):
        PICTURES[prefix + part + ".png"] = (lambda w, h, p: lambda: pointer_part(w, h, p))(width, height, part)
    PICTURES[prefix + "center.png"] = (lambda h: lambda: pointer_part(1, h, "center"))(height)


@picture("palette_clearmix.png")
def clearmix():
    image = cap_frame(46, (90, 90, 90, 255), 2)
    pen = ImageDraw.Draw(image)
    pen.rounded_rectangle([12, 8, 33, 37], radius=5, fill=(245, 245, 245, 255), outline=(150, 150, 150, 255))
    pen.line([(16, 30), (29, 15)], fill=(170, 190, 210, 255), width=2)
    return image


def main():
    save_pictures(sys.argv[1], "marlo_pictures.xml", sorted(PICTURES.items()))


main()
