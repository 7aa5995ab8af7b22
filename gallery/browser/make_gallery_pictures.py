#!/usr/bin/python3
"""Draws the gallery's pictures into the folder given as the only argument,
with gallery_pictures.xml, the resource description that lists them: the
thumbnail frames' 24 pieces (normal, highlight and selected: four edges and
four corners), the placeholder shown while a thumbnail loads, and the gallery
pane's backgrounds, shadow borders and buttons; each again at double
resolution ("@2x"). Needs PIL (python3-pil).

Across a frame's 12-pixel thickness, from the outside in: 2 clear pixels, a
7-pixel black shadow whose alpha rises towards the picture, a 3-pixel mat.
"""
import os
import sys

from PIL import Image, ImageDraw
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

SHADOW = (2, 5, 10, 16, 25, 35, 47)
WHITE = (255, 255, 255)
LINE = (102, 180, 250)
TOP_BLUE = (112, 187, 253)
BOTTOM_BLUE = (3, 96, 180)
SIDE_BLUES = ((110, 186, 253), (37, 140, 237), (3, 101, 190))


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def side_blue(f):
    """The selected mat on a side edge, f running 0 at its top to 1 at its bottom."""
    if f < 0.5:
        return mix(SIDE_BLUES[0], SIDE_BLUES[1], f * 2)
    return mix(SIDE_BLUES[1], SIDE_BLUES[2], (f - 0.5) * 2)


def band_pixel(depth, mat, line_alpha):
    """The pixel at depth 0..11 (outside in) of the 12-pixel band."""
    if depth < 2:
        return (0, 0, 0, 0)
    if depth < 9:
        if line_alpha and depth in (5, 6):
            a = line_alpha / 255.0
            shade = SHADOW[depth - 2] / 255.0
            alpha = a + shade * (1 - a)
            colour = tuple(int(round(c * a / alpha)) for c in LINE) if alpha else (0, 0, 0)
            return colour + (int(round(alpha * 255)),)
        return (0, 0, 0, SHADOW[depth - 2])
    return mat + (255,)


def line_alpha_at(position, length):
    """The highlight line: opaque at the corners, gone a third of the edge in."""
    third = length / 3.0
    nearer = min(position, length - 1 - position)
    return max(0, int(round(255 * (1 - nearer / third))))


def mat_colour(state, where, f):
    if state != "selected":
        return WHITE
    if where == "top":
        return TOP_BLUE
    if where == "bottom":
        return BOTTOM_BLUE
    return side_blue(f)


def edge(state, side, s):
    """An edge piece: 128 x 12 (top, bottom) or 12 x 128 (left, right) at scale 1."""
    t, n = 12 * s, 128 * s
    horizontal = side in ("top", "bottom")
    picture = Image.new("RGBA", (n, t) if horizontal else (t, n))
    pixels = picture.load()
    for along in range(n):
        f = along / (n - 1)
        mat = mat_colour(state, side, f)
        line = line_alpha_at(along, n) if state == "highlight" else 0
        for across in range(t):
            value = band_pixel(across // s, mat, line)
            # PIL rows run top-down: the outside of the top edge is row 0,
            # of the bottom edge the last row.
            if side == "top":
                pixels[along, across] = value
            elif side == "bottom":
                pixels[along, t - 1 - across] = value
            elif side == "left":
                pixels[across, along] = value
            else:
                pixels[t - 1 - across, along] = value
    return picture


def corner(state, vertical, horizontal, s):
    """A corner piece of 12 x 12 at scale 1: the bands turned around the corner."""
    t = 12 * s
    picture = Image.new("RGBA", (t, t))
    pixels = picture.load()
    where = vertical
    f = 0.0 if vertical == "top" else 1.0
    for y in range(t):
        for x in range(t):
            dx = x if horizontal == "left" else t - 1 - x
            dy = y if vertical == "top" else t - 1 - y
            depth = min(dx, dy) // s
            line = 255 if state == "highlight" else 0
            pixels[x, y] = band_pixel(depth, mat_colour(state, where, f), line)
    return picture


def placeholder(s):
    n = 128 * s
    picture = Image.new("RGBA", (n, n), (236, 236, 236, 255))
    pen = ImageDraw.Draw(picture)
    pen.rectangle([40 * s, 48 * s, 88 * s - 1, 80 * s - 1], outline=(190, 190, 190, 255), width=2 * s)
    pen.polygon([(44 * s, 76 * s), (58 * s, 60 * s), (68 * s, 70 * s), (74 * s, 64 * s), (84 * s, 76 * s)],
                fill=(200, 200, 200, 255))
    return picture


def flat(w, h, colour, border=None):
    def draw(s):
        picture = Image.new("RGBA", (w * s, h * s), colour)
        if border:
            ImageDraw.Draw(picture).rectangle([0, 0, w * s - 1, h * s - 1], outline=border, width=s)
        return picture
    return draw


def shadow(w, h, side):
    """A 15-unit shadow border whose alpha rises towards the pane's content."""
    def draw(s):
        picture = Image.new("RGBA", (w * s, h * s))
        pixels = picture.load()
        across = (w if side in ("left", "right") else h) * s
        for y in range(h * s):
            for x in range(w * s):
                d = {"left": x, "right": w * s - 1 - x, "top": y, "bottom": h * s - 1 - y}[side]
                pixels[x, y] = (0, 0, 0, int(60 * d / max(1, across - 1)))
        return picture
    return draw


BUTTON_LOOKS = {"normal": (250, 250, 250, 255), "over": (232, 242, 252, 255), "press": (210, 228, 246, 255),
                "disabled": (236, 236, 236, 255)}
OK_LOOKS = {"normal": (40, 130, 230, 255), "over": (60, 150, 245, 255), "press": (20, 100, 200, 255),
            "disabled": (150, 190, 235, 255)}


def pane_pictures(table):
    table["gallery_title_bg"] = flat(16, 20, (238, 238, 238, 255))
    table["gallery_info_top_bg"] = flat(790, 56, (255, 255, 255, 255))
    table["gallery_bottom_bg"] = flat(16, 85, (238, 238, 238, 255))
    table["gallery_inputbox"] = flat(255, 25, (255, 255, 255, 255), (190, 190, 190, 255))
    for side, size in (("left", (15, 620)), ("right", (15, 620)), ("top", (790, 15)), ("bottom", (790, 15))):
        table["gallery_border_" + side] = shadow(size[0], size[1], side)
    for name, size, looks, states in (("go2browser", (150, 32), BUTTON_LOOKS, ("normal", "over", "press")),
                                      ("cancel", (95, 32), BUTTON_LOOKS, ("normal", "over", "press")),
                                      ("ok", (95, 32), OK_LOOKS, ("normal", "over", "press", "disabled")),
                                      ("delete", (29, 29), BUTTON_LOOKS, ("normal", "over", "press", "disabled")),
                                      ("format", (128, 21), BUTTON_LOOKS, ("normal", "over", "press")),
                                      ("option", (93, 21), BUTTON_LOOKS, ("normal", "over", "press"))):
        for state in states:
            table["gallery_%s_%s" % (name, state)] = flat(size[0], size[1], looks[state], (190, 190, 190, 255))


def pictures():
    table = {}
    pane_pictures(table)
    for state in ("normal", "highlight", "selected"):
        for side in ("top", "bottom", "left", "right"):
            table["%s_%s" % (state, side)] = lambda s, st=state, sd=side: edge(st, sd, s)
        for vertical in ("top", "bottom"):
            for horizontal in ("left", "right"):
                table["%s_%s_%s" % (state, vertical, horizontal)] = (
                    lambda s, st=state, v=vertical, h=horizontal: corner(st, v, h, s))
    table["gallery_placeholder"] = placeholder
    return table


def main():
    save_pictures(sys.argv[1], "gallery_pictures.xml",
                  [(name + suffix + ".png", lambda d=draw, s=scale: d(s))
                   for name, draw in pictures().items() for scale, suffix in ((1, ""), (2, "@2x"))])


main()
