#!/usr/bin/python3
"""Draws the pictures of the layer rows, the Name Layer dialog and the layers
introduction into the folder given as the only argument, with
layer_pictures.xml, the resource description that lists them.

Each row picture comes at its size and again at double resolution ("@2x"):
backgrounds and tints, the lock, text and 3D overlays, the move handles,
opacity sliders and knobs in three shades, the icons of new layers and
their digits. The introduction shows three layers making one picture, with
a few lines that tell what the layer list does. Needs PIL (python3-pil) and
the DejaVu fonts.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import write_description  # noqa: E402

BLUE = (118, 166, 202, 255)
GRAY = (150, 150, 150, 255)
YELLOW = (230, 196, 60, 255)
INK = (60, 60, 60, 255)


def background(pen, w, h, s):
    pen.rectangle([0, 0, w - 1, h - 1], fill=(240, 240, 240, 255))
    pen.line([0, h - 1, w - 1, h - 1], fill=(210, 210, 210, 255), width=s)


def lock(pen, w, h, s):
    pen.rectangle([3 * s, 7 * s, w - 3 * s, h - 2 * s], fill=INK)
    pen.arc([4 * s, 1 * s, w - 4 * s, 12 * s], 180, 360, fill=INK, width=2 * s)


def lock_transparency(pen, w, h, s):
    pen.rectangle([3 * s, 7 * s, w - 3 * s, h - 2 * s], outline=INK, width=s)
    pen.arc([4 * s, 1 * s, w - 4 * s, 12 * s], 180, 360, fill=INK, width=2 * s)


def cube(pen, w, h, s):
    pen.rectangle([2 * s, 5 * s, w - 6 * s, h - 2 * s], outline=INK, width=s)
    pen.line([2 * s, 5 * s, 6 * s, 1 * s, w - 2 * s, 1 * s, w - 6 * s, 5 * s], fill=INK, width=s)


def letter_t(pen, w, h, s):
    pen.line([2 * s, 3 * s, w - 2 * s, 3 * s], fill=INK, width=2 * s)
    pen.line([w // 2, 3 * s, w // 2, h - 2 * s], fill=INK, width=2 * s)


def shaded(colour):
    def draw(pen, w, h, s):
        pen.rounded_rectangle([s, s, w - 1 - s, h - 1 - s], radius=3 * s, fill=colour)
    return draw


def menu_mark(colour):
    # A ring with a dot: the row's picture shows through it.
    def draw(pen, w, h, s):
        pen.ellipse([2 * s, 2 * s, w - 1 - 2 * s, h - 1 - 2 * s], outline=colour, width=2 * s)
        pen.ellipse([w // 2 - 2 * s, h // 2 - 2 * s, w // 2 + 2 * s - 1, h // 2 + 2 * s - 1], fill=colour)
    return draw


def handle(colour):
    def draw(pen, w, h, s):
        for i in range(3):
            y = (4 + 5 * i) * s
            pen.line([3 * s, y, w - 3 * s, y], fill=colour, width=2 * s)
    return draw


def track(colour):
    def draw(pen, w, h, s):
        pen.rectangle([w // 2 - s, 0, w // 2 + s, h - 1], fill=colour)
    return draw


def knob(colour):
    def draw(pen, w, h, s):
        pen.ellipse([0, 0, w - 1, h - 1], fill=colour, outline=INK)
    return draw


def layer_icon(pen, w, h, s):
    pen.rectangle([0, 0, w - 1, h - 1], outline=INK, width=s)
    pen.line([0, h // 2, w - 1, h // 2], fill=INK, width=s)


def camera(pen, w, h, s):
    pen.rounded_rectangle([4 * s, 16 * s, w - 4 * s, h - 12 * s], radius=4 * s, outline=INK, width=2 * s)
    pen.ellipse([w // 2 - 10 * s, 22 * s, w // 2 + 10 * s, 42 * s], outline=INK, width=2 * s)


def backdrop(pen, w, h, s):
    pen.rectangle([2 * s, 2 * s, w - 2 * s, h - 2 * s], fill=(250, 250, 250, 255), outline=INK, width=s)


# Seven-segment digits on a 32 x 64 tile.
SEGMENTS = {
    0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg",
    5: "acdfg", 6: "acdefg", 7: "abc", 8: "abcdefg", 9: "abcdfg",
}


def digit(d):
    def draw(pen, w, h, s):
        x0, x1, y0, y1, y2 = 8 * s, 24 * s, 12 * s, 32 * s, 52 * s
        lines = {
            "a": (x0, y0, x1, y0), "b": (x1, y0, x1, y1), "c": (x1, y1, x1, y2), "d": (x0, y2, x1, y2),
            "e": (x0, y1, x0, y2), "f": (x0, y0, x0, y1), "g": (x0, y1, x1, y1),
        }
        for segment in SEGMENTS[d]:
            pen.line(lines[segment], fill=INK, width=3 * s)
    return draw


def separator(pen, w, h, s):
    pen.line([0, h // 2, w - 1, h // 2], fill=(186, 183, 176, 255), width=s)


def name_toggle(shown):
    def draw(pen, w, h, s):
        pen.rounded_rectangle([s, s, w - 1 - s, h - 1 - s], radius=3 * s, outline=INK, width=s)
        letter_t(pen, w, h, s)
        if not shown:
            pen.line([2 * s, h - 2 * s, w - 2 * s, 2 * s], fill=(200, 40, 40, 255), width=2 * s)
    return draw


PICTURES = [
    ("LayerEditorBackground.png", 150, 66, background),
    ("LockOverlayImage.png", 16, 18, lock),
    ("LockTransparencyOverlayImage.png", 16, 18, lock_transparency),
    ("3DOverlayImage.png", 20, 18, cube),
    ("TextOverlayImage.png", 16, 18, letter_t),
    ("MoveLayerBlue.png", 24, 22, handle(BLUE)),
    ("MoveLayerGray.png", 24, 22, handle(GRAY)),
    ("MoveLayerYellow.png", 24, 22, handle(YELLOW)),
    ("SliderBlue.png", 10, 62, track(BLUE)),
    ("SliderGray.png", 10, 62, track(GRAY)),
    ("SliderYellow.png", 10, 62, track(YELLOW)),
    ("PosBlue.png", 10, 10, knob(BLUE)),
    ("PosGray.png", 10, 10, knob(GRAY)),
    ("PosYellow.png", 10, 10, knob(YELLOW)),
    ("PrimeMMBlue.png", 24, 24, menu_mark(BLUE)),
    ("CustomMMBlue.png", 24, 24, shaded((118, 166, 202, 160))),
    ("TextLayerImage.png", 78, 20, layer_icon),
    ("TextTextImage.png", 78, 20, letter_t),
    ("Text3DLayerImage.png", 120, 54, cube),
    ("TextBackgroundImage.png", 140, 64, backdrop),
    ("CameraImage.png", 64, 64, camera),
    ("LayerNameHorizSep.png", 272, 4, separator),
    ("TextNameShow.png", 24, 24, name_toggle(True)),
    ("TextNameHide.png", 24, 24, name_toggle(False)),
] + [("Number%dImage.png" % d, 32, 64, digit(d)) for d in range(10)]


FONTS = "/usr/share/fonts/truetype/dejavu"
INTRODUCTION_TEXT = (
    "Paint each part of a picture on a layer of its own.",
    "Add a layer with + in the layer list or Ctrl+L; drag a row's",
    "handle to move its layer up or down; the eye hides a layer.",
)


def introduction():
    picture = Image.new("RGB", (480, 240), (245, 245, 245))
    pen = ImageDraw.Draw(picture)
    title = ImageFont.truetype(os.path.join(FONTS, "DejaVuSans-Bold.ttf"), 15)
    body = ImageFont.truetype(os.path.join(FONTS, "DejaVuSans.ttf"), 12)
    pen.text((20, 10), "Layers: a picture in parts", font=title, fill=(40, 40, 40))
    for i in range(3):
        top = 40 + i * 46
        pen.rectangle([40, top, 190, top + 40], outline=(60, 60, 60), fill=(240, 240, 240))
        pen.rectangle([44, top + 4, 150, top + 36], fill=(200 - 40 * i, 210, 230))
    pen.line([230, 100, 300, 100], fill=(118, 166, 202), width=6)
    pen.polygon([(300, 85), (330, 100), (300, 115)], fill=(118, 166, 202))
    pen.rectangle([350, 45, 450, 160], outline=(60, 60, 60), fill=(220, 230, 240))
    for i, line in enumerate(INTRODUCTION_TEXT):
        pen.text((20, 182 + i * 17), line, font=body, fill=(40, 40, 40))
    return picture


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    entries = []
    for name, width, height, draw in PICTURES:
        for scale, suffix in ((1, ""), (2, "@2x")):
            picture = Image.new("RGBA", (width * scale, height * scale), (0, 0, 0, 0))
            draw(ImageDraw.Draw(picture), width * scale, height * scale, scale)
            stem, ext = os.path.splitext(name)
            file = stem + suffix + ext
            picture.save(os.path.join(folder, file))
            entries.append(file)
    introduction().save(os.path.join(folder, "Layers_Intro.jpg"), quality=90)
    entries.append("Layers_Intro.jpg")
    write_description(folder, "layer_pictures.xml", entries)


main()
