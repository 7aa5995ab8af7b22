#!/usr/bin/python3
"""Draws the brush pane's pictures into the folder given as the only argument,
with brush_pane_pictures.xml, the resource description that lists them.

The pictures are the title bar and bottom bar in each docking look (two
columns or one, floating or docked left or right, each normal and under the
pointer), the column toggle, the two toggles of the bar under the title,
that bar's background, the tile behind the brush cells, and the library
panel's information background, bottom bar, selected-set backgrounds and set separator; each at normal
size and again at double resolution ("@2x"). Flat shapes, no anti-aliasing.
Needs PIL (python3-pil).
"""
import os
import sys

from PIL import Image, ImageDraw
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

BAR = {"": (232, 232, 232, 255), "_over": (212, 220, 232, 255)}
GRIP = (150, 150, 150, 255)
# The drop markers' colour.
DROP = (230, 120, 20, 255)
DOCKS = ["", "_left_docked", "_right_docked"]
WIDTHS = {"": 83, "_1c": 42}
TITLE_HEIGHT, BOTTOM_HEIGHT = 18, 13


def bar(width, height, look, scale, grip_rows):
    picture = Image.new("RGBA", (width * scale, height * scale), BAR[look])
    pen = ImageDraw.Draw(picture)
    middle = width * scale // 2
    for row in grip_rows:
        y = row * scale
        pen.rectangle([middle - 8 * scale, y, middle + 8 * scale - 1, y + scale - 1], fill=GRIP)
    return picture


def toggle(kind, look, scale):
    # 30 x 21: a rounded box with a mark, darker when pressed.
    shade = {"": (246, 246, 246, 255), "_over": (222, 232, 246, 255), "_press": (170, 186, 210, 255)}[look]
    picture = Image.new("RGBA", (30 * scale, 21 * scale), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    pen.rectangle([0, 0, 30 * scale - 1, 21 * scale - 1], fill=shade, outline=(140, 140, 140, 255))
    if kind == "property":
        for i in range(3):
            y = (5 + 5 * i) * scale
            pen.rectangle([8 * scale, y, 22 * scale - 1, y + scale - 1], fill=(70, 70, 70, 255))
    else:
        for i in range(3):
            x = (7 + 6 * i) * scale
            pen.rectangle([x, 5 * scale, x + 4 * scale - 1, 16 * scale - 1], fill=(70, 70, 70, 255))
    return picture


def column_toggle(look, scale):
    picture = Image.new("RGBA", (13 * scale, 13 * scale), BAR[look])
    ImageDraw.Draw(picture).rectangle([3 * scale, 3 * scale, 10 * scale - 1, 10 * scale - 1], fill=GRIP)
    return picture


def solid(width, height, colour, scale):
    return Image.new("RGBA", (width * scale, height * scale), colour)


def pictures():
    for columns, width in WIDTHS.items():
        for dock in DOCKS:
            for look in BAR:
                name = columns + dock + look
                yield ("palette_title_bar" + name, lambda s, w=width, l=look: bar(w, TITLE_HEIGHT, l, s, []))
                yield ("palette_bottom_resize_bar" + name,
                       lambda s, w=width, l=look: bar(w, BOTTOM_HEIGHT, l, s, [4, 8]))
    for direction in ("2c_to_1c", "1c_to_2c"):
        for look in BAR:
            yield ("palette_%s_toggle%s" % (direction, look), lambda s, l=look: column_toggle(l, s))
    for kind in ("property", "library"):
        for look in ("", "_over", "_press"):
            yield ("palette_%s_toggle%s" % (kind, look), lambda s, k=kind, l=look: toggle(k, l, s))
    yield ("palette_icon_bar", lambda s: solid(81, 40, (226, 226, 226, 255), s))
    yield ("palette_body", lambda s: solid(40, 40, (214, 213, 213, 255), s))
    # The library panel: its bottom bar, a selected set of one row or two,
    # and the line between sets.
    yield ("library_preview_bg", lambda s: solid(776, 124, (248, 248, 248, 255), s))
    yield ("library_bottom_bar", lambda s: solid(778, 8, (200, 200, 200, 255), s))
    yield ("library_group_sel_single", lambda s: solid(760, 40 + 73, (206, 222, 240, 255), s))
    yield ("library_group_sel_double", lambda s: solid(760, 80 + 73, (206, 222, 240, 255), s))
    yield ("library_separator", lambda s: solid(720, 2, (190, 190, 190, 255), s))
    # Drop markers: a frame over the palette slot a dragged brush would
    # replace, a bar (offset 5 to the left) before the brush it would precede.
    yield ("palette_brush_drop_preview", lambda s: drop_frame(s))
    yield ("palette_brush_insert_preview", lambda s: insert_bar(s))


def drop_frame(scale):
    picture = Image.new("RGBA", (40 * scale, 40 * scale), (0, 0, 0, 0))
    ImageDraw.Draw(picture).rectangle([0, 0, 40 * scale - 1, 40 * scale - 1], outline=DROP, width=3 * scale)
    return picture


def insert_bar(scale):
    picture = Image.new("RGBA", (10 * scale, 40 * scale), (0, 0, 0, 0))
    ImageDraw.Draw(picture).rectangle([3 * scale, 0, 7 * scale - 1, 40 * scale - 1], fill=DROP)
    return picture


def main():
    save_pictures(sys.argv[1], "brush_pane_pictures.xml",
                  [(base + suffix + ".png", lambda d=draw, s=scale: d(s))
                   for base, draw in pictures() for scale, suffix in ((1, ""), (2, "@2x"))])


if __name__ == "__main__":
    main()
