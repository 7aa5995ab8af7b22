#!/usr/bin/python3
"""Draws the layer pane's pictures into the folder given as the only
argument, with layer_pane_pictures.xml, the resource description that lists
them: the rows' eye, lock, move handle, colour labels and opacity slider,
the title bar's three pieces, the footer's bar and buttons, the blend
chooser and the resize bar; each again at double resolution ("@2x").
Every pixel is opaque or clear, so that screen tests can find them.
Needs PIL (python3-pil).
"""
import os
import sys

from PIL import Image, ImageDraw
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

INK = (60, 60, 60, 255)
OVER = (31, 58, 95, 255)
BAR = (190, 190, 190, 255)
LABELS = {
    "nocolor": (214, 213, 213, 255), "red": (220, 40, 40, 255), "orange": (240, 140, 20, 255),
    "yellow": (235, 210, 30, 255), "green": (40, 170, 60, 255), "blue": (40, 90, 220, 255),
    "violet": (150, 60, 200, 255), "gray": (128, 128, 128, 255),
}


def canvas(w, h, s, fill=(0, 0, 0, 0)):
    picture = Image.new("RGBA", (w * s, h * s), fill)
    return picture, ImageDraw.Draw(picture)


def eye(closed, over):
    def draw(s):
        picture, pen = canvas(25, 25, s)
        ink = OVER if over else INK
        pen.ellipse([4 * s, 8 * s, 21 * s - 1, 17 * s - 1], outline=ink, width=2 * s)
        if closed:
            pen.line([4 * s, 20 * s, 21 * s, 5 * s], fill=ink, width=2 * s)
        else:
            pen.rectangle([10 * s, 10 * s, 15 * s - 1, 15 * s - 1], fill=ink)
        return picture
    return draw


def padlock(locked, over):
    def draw(s):
        picture, pen = canvas(25, 25, s)
        ink = OVER if over else INK
        pen.rectangle([6 * s, 11 * s, 19 * s - 1, 21 * s - 1], fill=ink)
        shackle = [8 * s, 4 * s, 17 * s - 1, 14 * s - 1] if locked else [11 * s, 2 * s, 20 * s - 1, 12 * s - 1]
        pen.rectangle(shackle, outline=ink, width=2 * s)
        return picture
    return draw


def move_handle(over):
    def draw(s):
        picture, pen = canvas(25, 25, s)
        ink = OVER if over else INK
        for y in (7, 12, 17):
            pen.rectangle([5 * s, y * s, 20 * s - 1, (y + 2) * s - 1], fill=ink)
        return picture
    return draw


def label(colour):
    def draw(s):
        picture, pen = canvas(25, 25, s)
        pen.rectangle([5 * s, 5 * s, 20 * s - 1, 20 * s - 1], fill=colour, outline=INK, width=s)
        return picture
    return draw


def filled(w, h, colour):
    def draw(s):
        picture, _ = canvas(w, h, s, colour)
        return picture
    return draw


def slider(disabled):
    def draw(s):
        picture, pen = canvas(15, 64, s, (150, 150, 150, 255) if disabled else (120, 120, 120, 255))
        pen.rectangle([6 * s, 0, 9 * s - 1, 64 * s - 1], fill=(90, 90, 90, 255))
        return picture
    return draw


def title_piece(w, over):
    return filled(w, 18, (96, 112, 140, 255) if over else (70, 82, 104, 255))


def button(sign, look):
    shades = {"": (236, 236, 236, 255), "_over": (206, 222, 240, 255), "_down": (120, 150, 186, 255)}

    def draw(s):
        picture, pen = canvas(18, 18, s, shades[look])
        if sign == "add":
            pen.rectangle([8 * s, 3 * s, 10 * s - 1, 15 * s - 1], fill=(40, 170, 60, 255))
            pen.rectangle([3 * s, 8 * s, 15 * s - 1, 10 * s - 1], fill=(40, 170, 60, 255))
        elif sign == "text":
            pen.rectangle([3 * s, 3 * s, 15 * s - 1, 5 * s - 1], fill=INK)
            pen.rectangle([8 * s, 3 * s, 10 * s - 1, 15 * s - 1], fill=INK)
        elif sign == "import":
            pen.rectangle([3 * s, 3 * s, 15 * s - 1, 15 * s - 1], outline=INK, width=2 * s)
        else:
            pen.line([4 * s, 4 * s, 14 * s, 14 * s], fill=(200, 40, 40, 255), width=2 * s)
            pen.line([4 * s, 14 * s, 14 * s, 4 * s], fill=(200, 40, 40, 255), width=2 * s)
        return picture
    return draw


def arrow(left, over):
    def draw(s):
        picture, pen = canvas(31, 24, s, (206, 222, 240, 255) if over else (225, 225, 225, 255))
        tip, base = (9, 21) if left else (21, 9)
        pen.polygon([(tip * s, 12 * s), (base * s, 6 * s), (base * s, 18 * s)], fill=INK)
        return picture
    return draw


def pictures():
    table = {
        "LayerEye": eye(False, False), "LayerEyeOver": eye(False, True),
        "LayerEyeClose": eye(True, False), "LayerEyeCloseOver": eye(True, True),
        "LayerUnlockTrans": padlock(False, False), "LayerUnlockTransOver": padlock(False, True),
        "LayerLockTrans": padlock(True, False), "LayerLockTransOver": padlock(True, True),
        "LayerMove": move_handle(False), "LayerMoveOver": move_handle(True),
        "SliderBkg": slider(False), "SliderBkg_disabled": slider(True),
        "SliderMid": filled(15, 4, (118, 166, 202, 255)),
        "LayerEditorTitleLeft": title_piece(6, False), "LayerEditorTitleLeftOver": title_piece(6, True),
        "LayerEditorTitleMid": title_piece(4, False), "LayerEditorTitleMidOver": title_piece(4, True),
        "LayerEditorTitleRight": title_piece(6, False), "LayerEditorTitleRightOver": title_piece(6, True),
        "LayerEditor_icon_bar": filled(167, 68, (232, 232, 232, 255)),
        "layer_blending_previous": arrow(True, False), "layer_blending_previous_over": arrow(True, True),
        "layer_blending_next": arrow(False, False), "layer_blending_next_over": arrow(False, True),
        "layer_blending_center": filled(86, 24, (250, 250, 250, 255)),
        "layer_bottom_resize_bar": filled(169, 13, BAR), "layer_bottom_resize_bar_over": filled(169, 13, OVER),
    }
    for name, colour in LABELS.items():
        table["layer_mm_label_" + name] = label(colour)
    for sign in ("add", "text", "import", "clear"):
        for look in ("", "_over", "_down"):
            table["layer_control_%sbutton%s" % (sign, look)] = button(sign, look)
    return table


def main():
    save_pictures(sys.argv[1], "layer_pane_pictures.xml",
                  [(name + suffix + ".png", lambda d=draw, s=scale: d(s))
                   for name, draw in pictures().items() for scale, suffix in ((1, ""), (2, "@2x"))])


main()
