#!/usr/bin/python3
"""Draws the pane framework's pictures into the folder given as the only
argument, with pane_pictures.xml, the resource description that lists them.

The pictures are the panes' close button and the skin of the pane scroll
bar, each at normal size and again at double resolution ("@2x"). They are
drawn without anti-aliasing, so every pixel is either opaque or fully
transparent and compositing them gives the same result in any order of
rounding. The test of the pane image imports this module to compose the
same pictures itself. Needs PIL (python3-pil).
"""
import os
import sys

from PIL import Image, ImageDraw
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

CLEAR = (0, 0, 0, 0)

# The close button: a disc with a cross, 13 x 13.
CLOSE_SIZE = 13
CLOSE_LOOKS = {
    "pane_close": ((120, 120, 120, 255), (245, 245, 245, 255)),
    "pane_close_over": ((200, 60, 50, 255), (255, 255, 255, 255)),
}

# The scroll bar: thickness 16 (the bar and its track), inner thickness 14
# (arrows and thumb), thumb caps 5 long. Shades per look.
THICKNESS, INNER, CAP = 16, 14, 5
TRACK = {"": (214, 214, 214, 255), "_pressed": (186, 186, 186, 255)}
ARROW = {
    "": ((232, 232, 232, 255), (80, 80, 80, 255)),
    "_over": ((206, 222, 240, 255), (31, 58, 95, 255)),
    "_pressed": ((120, 150, 186, 255), (255, 255, 255, 255)),
    "_disabled": ((232, 232, 232, 255), (176, 176, 176, 255)),
}
THUMB = {
    "": (150, 150, 150, 255),
    "_over": (110, 130, 160, 255),
    "_pressed": (70, 95, 130, 255),
}


def close_button(look, scale):
    disc, cross = CLOSE_LOOKS[look]
    size = CLOSE_SIZE * scale
    picture = Image.new("RGBA", (size, size), CLEAR)
    pen = ImageDraw.Draw(picture)
    pen.ellipse([0, 0, size - 1, size - 1], fill=disc)
    a, b = 4 * scale, size - 1 - 4 * scale
    pen.line([a, a, b, b], fill=cross, width=scale)
    pen.line([a, b, b, a], fill=cross, width=scale)
    return picture


def track(vertical, look, scale):
    # One tile, the same colour along the bar with a darker line at each side.
    size = (THICKNESS * scale, 4 * scale) if vertical else (4 * scale, THICKNESS * scale)
    picture = Image.new("RGBA", size, TRACK[look])
    pen = ImageDraw.Draw(picture)
    edge = tuple(c - 30 for c in TRACK[look][:3]) + (255,)
    w, h = size
    if vertical:
        pen.rectangle([0, 0, scale - 1, h - 1], fill=edge)
        pen.rectangle([w - scale, 0, w - 1, h - 1], fill=edge)
    else:
        pen.rectangle([0, 0, w - 1, scale - 1], fill=edge)
        pen.rectangle([0, h - scale, w - 1, h - 1], fill=edge)
    return picture


def arrow(direction, look, scale):
    face, ink = ARROW[look]
    size = INNER * scale
    picture = Image.new("RGBA", (size, size), face)
    pen = ImageDraw.Draw(picture)
    lo, mid, hi = 4 * scale, size // 2, size - 1 - 4 * scale
    points = {
        "up": [(lo, hi), (hi, hi), (mid, lo)],
        "down": [(lo, lo), (hi, lo), (mid, hi)],
        "left": [(hi, lo), (hi, hi), (lo, mid)],
        "right": [(lo, lo), (lo, hi), (hi, mid)],
    }[direction]
    pen.polygon(points, fill=ink)
    return picture


def thumb_piece(vertical, piece, look, scale):
    # The caps are CAP long with their outer corners cut; the middle tiles.
    colour = THUMB[look]
    along = (CAP if piece != "mid" else 4) * scale
    across = INNER * scale
    size = (across, along) if vertical else (along, across)
    picture = Image.new("RGBA", size, colour)
    if piece == "mid":
        return picture
    pen = ImageDraw.Draw(picture)
    w, h = size
    cut = 2 * scale
    # Which corners lie at the outer end of the thumb (picture rows run top
    # down, so a vertical bar's top cap has its cut corners in row 0).
    if vertical:
        corners = [(0, 0), (w - cut, 0)] if piece == "top" else [(0, h - cut), (w - cut, h - cut)]
    else:
        corners = [(0, 0), (0, h - cut)] if piece == "left" else [(w - cut, 0), (w - cut, h - cut)]
    for x, y in corners:
        pen.rectangle([x, y, x + cut - 1, y + cut - 1], fill=CLEAR)
    return picture


def pictures():
    """Every picture as (name without ".png", function of the scale)."""
    out = []
    for look in CLOSE_LOOKS:
        out.append((look, lambda s, look=look: close_button(look, s)))
    for vertical, axis in ((True, "v"), (False, "h")):
        for look in TRACK:
            out.append(("scrollbar_%s_bkg%s" % (axis, look), lambda s, v=vertical, look=look: track(v, look, s)))
    for direction in ("up", "down", "left", "right"):
        for look in ARROW:
            out.append(("scrollbar_%s%s" % (direction, look), lambda s, d=direction, look=look: arrow(d, look, s)))
    for vertical, axis, pieces in ((True, "vdrg", ("top", "mid", "btm")), (False, "hdrg", ("left", "mid", "right"))):
        for piece in pieces:
            for look in THUMB:
                name = "scrollbar_%s_%s%s" % (axis, piece, look)
                out.append((name, lambda s, v=vertical, p=piece, look=look: thumb_piece(v, p, look, s)))
    return out


def main():
    save_pictures(sys.argv[1], "pane_pictures.xml",
                  [(base + suffix + ".png", lambda d=draw, s=scale: d(s))
                   for base, draw in pictures() for scale, suffix in ((1, ""), (2, "@2x"))])


if __name__ == "__main__":
    main()
