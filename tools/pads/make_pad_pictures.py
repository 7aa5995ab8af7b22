#!/usr/bin/python3
"""Draws the pictures of the on-canvas pads and pucks into the folder given
as the only argument, with pad_pictures.xml, the resource description that
lists them (the tools' mode indicators are the marking menus' artwork).

Every picture is drawn at 1x and again at double resolution ("@2x"), 8-bit
RGBA:
- the brush-resize pad, 92 x 94, normal and pressed: a grey ring about the
  centre disc (46, 49 from the lower left) with a close button at (82, 84);
- the pan/zoom puck, 140 x 140, with the rotate segment ("Puck_PanZoom_*")
  and without it ("*_2R"): an outline, and one picture per region with
  that region lit (zoom disc of radius 39, pan band to radius 62, the
  rotate segment below the disc, the close button on its tab);
- the transform and selection pucks, 140 x 140 ("Puck_Transform_*",
  "Puck_Selection_*"): three rings of radii 23, 47 and 62 with the close
  button on its tab, an outline and one picture per region with that part
  lit (the transform puck's middle ring split into the rotate ring and its
  upper one-axis sector, the selection puck's into four side quarters);
- the crop tool's handle, 32 x 32, normal and under the pen ("_over"): a
  rounded button with two crop corners.
Picture rows here run top-down, so the lower-left coordinates of the
controls are turned over. Needs PIL (python3-pil).
"""
import math
import os
import sys

from PIL import Image, ImageDraw

RING = (90, 90, 90, 230)
FACE = (236, 236, 236, 210)
LIT = (120, 170, 230, 235)
INK = (40, 40, 40, 255)
CLEAR = (0, 0, 0, 0)


def disc(pen, cx, cy, r, scale, height, **style):
    # (cx, cy) from the lower left, in logical pixels.
    x, y = cx * scale, (height - cy) * scale
    pen.ellipse([x - r * scale, y - r * scale, x + r * scale, y + r * scale], **style)


def resize_pad(pressed, scale):
    width, height = 92, 94
    picture = Image.new("RGBA", (width * scale, height * scale), CLEAR)
    pen = ImageDraw.Draw(picture)
    disc(pen, 46, 49, 46, scale, height, fill=FACE, outline=RING, width=2 * scale)
    disc(pen, 46, 49, 26, scale, height, fill=LIT if pressed else FACE, outline=RING, width=2 * scale)
    # A small size sign in the centre: two circles.
    disc(pen, 46, 49, 5, scale, height, outline=INK, width=scale)
    disc(pen, 46, 49, 12, scale, height, outline=INK, width=scale)
    disc(pen, 82, 84, 9, scale, height, fill=FACE, outline=RING, width=scale)
    x, y, r = 82 * scale, (height - 84) * scale, 4 * scale
    pen.line([x - r, y - r, x + r, y + r], fill=INK, width=scale)
    pen.line([x - r, y + r, x + r, y - r], fill=INK, width=scale)
    return picture


def puck(region, rotate, scale):
    side = 140
    c = side // 2
    picture = Image.new("RGBA", (side * scale, side * scale), CLEAR)
    pen = ImageDraw.Draw(picture)
    # The close tab in the upper right: image coordinates 99..126 from the
    # lower left, rounded about (115, 115).
    tab = [99 * scale, (side - 126) * scale, 126 * scale, (side - 99) * scale]
    pen.rounded_rectangle(tab, radius=11 * scale, fill=FACE, outline=RING, width=scale)
    disc(pen, c, c, 62, scale, side, fill=LIT if region == "pan" else FACE, outline=RING, width=2 * scale)
    disc(pen, c, c, 39, scale, side, fill=LIT if region == "zoom" else FACE, outline=RING, width=2 * scale)
    if rotate:
        # The segment of the disc more than 17 below the centre.
        segment = Image.new("RGBA", picture.size, CLEAR)
        spen = ImageDraw.Draw(segment)
        disc(spen, c, c, 38, scale, side, fill=LIT if region == "rotate" else (215, 215, 215, 220))
        cut = (side - (c - 17)) * scale
        segment.paste(CLEAR, (0, 0, side * scale, cut))
        picture.alpha_composite(segment)
        pen.line([(c - 33) * scale, cut, (c + 33) * scale, cut], fill=RING, width=scale)
    disc(pen, 115, 115, 8, scale, side, fill=LIT if region == "close" else FACE, outline=RING, width=scale)
    x, y, r = 115 * scale, (side - 115) * scale, 4 * scale
    pen.line([x - r, y - r, x + r, y + r], fill=INK, width=scale)
    pen.line([x - r, y + r, x + r, y - r], fill=INK, width=scale)
    # Signs: a plus in the zoom disc, arrows in the pan band.
    pen.line([(c - 8) * scale, c * scale, (c + 8) * scale, c * scale], fill=INK, width=2 * scale)
    pen.line([c * scale, (c - 8) * scale, c * scale, (c + 8) * scale], fill=INK, width=2 * scale)
    for dx, dy in ((0, -50), (0, 50), (-50, 0), (50, 0)):
        x, y = (c + dx) * scale, (c + dy) * scale
        pen.ellipse([x - 3 * scale, y - 3 * scale, x + 3 * scale, y + 3 * scale], fill=INK)
    return picture


def wedge(pen, c, r, start, end, scale, side, fill):
    # A sector of the disc about (c, c) from the lower left, between two
    # directions counter-clockwise from +x (degrees).
    x, y = c * scale, (side - c) * scale
    pen.pieslice([x - r * scale, y - r * scale, x + r * scale, y + r * scale], -end, -start, fill=fill)


def ring_puck(lit_sectors, lit, scale):
    # lit: "inner", "middle", "outer", "close", a (start, end) sector of the
    # middle ring, or None for the outline.
    side = 140
    c = side // 2
    picture = Image.new("RGBA", (side * scale, side * scale), CLEAR)
    pen = ImageDraw.Draw(picture)
    tab = [99 * scale, (side - 126) * scale, 126 * scale, (side - 99) * scale]
    pen.rounded_rectangle(tab, radius=11 * scale, fill=FACE, outline=RING, width=scale)
    disc(pen, c, c, 62, scale, side, fill=LIT if lit == "outer" else FACE, outline=RING, width=2 * scale)
    disc(pen, c, c, 47, scale, side, fill=LIT if lit == "middle" else FACE, outline=RING, width=2 * scale)
    if isinstance(lit, tuple):
        wedge(pen, c, 46, lit[0], lit[1], scale, side, LIT)
    for edge in sorted({a % 360 for sector in lit_sectors for a in sector}):
        x = c + 47 * math.cos(math.radians(edge))
        y = c + 47 * math.sin(math.radians(edge))
        pen.line([c * scale, (side - c) * scale, x * scale, (side - y) * scale], fill=RING, width=scale)
    disc(pen, c, c, 23, scale, side, fill=LIT if lit == "inner" else FACE, outline=RING, width=2 * scale)
    disc(pen, 115, 115, 8, scale, side, fill=LIT if lit == "close" else FACE, outline=RING, width=scale)
    x, y, r = 115 * scale, (side - 115) * scale, 4 * scale
    pen.line([x - r, y - r, x + r, y + r], fill=INK, width=scale)
    pen.line([x - r, y + r, x + r, y - r], fill=INK, width=scale)
    return picture


def crop_handle(over, scale):
    side = 32
    picture = Image.new("RGBA", (side * scale, side * scale), CLEAR)
    pen = ImageDraw.Draw(picture)
    pen.rounded_rectangle([scale, scale, (side - 1) * scale, (side - 1) * scale], radius=7 * scale,
                          fill=LIT if over else FACE, outline=RING, width=2 * scale)
    # Two crop corners: the upper-left one and the lower-right one.
    a, b = 8 * scale, 24 * scale
    w = 2 * scale
    pen.line([a, b - 7 * scale, a, a, b - 7 * scale, a], fill=INK, width=w)
    pen.line([a + 7 * scale, b, b, b, b, a + 7 * scale], fill=INK, width=w)
    return picture


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    pictures = []
    for pressed, name in ((False, "resize_brush_puck"), (True, "resize_brush_puck_over")):
        pictures.append((name, lambda s, p=pressed: resize_pad(p, s)))
    for rotate, suffix in ((True, ""), (False, "_2R")):
        for region, name in (("none", "Outline"), ("zoom", "Zoom"), ("pan", "Pan"), ("close", "Close"), ("rotate", "Rotate")):
            if region == "rotate" and not rotate:
                continue
            pictures.append(("Puck_PanZoom_" + name + suffix, lambda s, r=region, t=rotate: puck(r, t, s)))
    one_axis = [(44, 136)]
    for name, lit in (("Close", "close"), ("Move", "outer"), ("Outline", None), ("Scale", "inner"),
                      ("Rotate", "middle"), ("Scale_NP", (44, 136))):
        pictures.append(("Puck_Transform_" + name, lambda s, l=lit: ring_puck(one_axis, l, s)))
    quarters = [(45, 135), (135, 225), (225, 315), (315, 405)]
    for name, lit in (("Close", "close"), ("Move", "outer"), ("Outline", None), ("Scale", "inner"),
                      ("Resize_Top", (45, 135)), ("Resize_Left", (135, 225)), ("Resize_Bottom", (225, 315)),
                      ("Resize_Right", (315, 405))):
        pictures.append(("Puck_Selection_" + name, lambda s, l=lit: ring_puck(quarters, l, s)))
    for over, name in ((False, "Transform_Crop_Handle"), (True, "Transform_Crop_Handle_over")):
        pictures.append((name, lambda s, o=over: crop_handle(o, s)))
    entries = []
    for base, draw in pictures:
        for scale, suffix in ((1, ""), (2, "@2x")):
            name = base + suffix + ".png"
            draw(scale).save(os.path.join(folder, name))
            entries.append('  <data name="%s" file="%s"/>' % (name, name))
    with open(os.path.join(folder, "pad_pictures.xml"), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write("<!-- Drawn by make_pad_pictures.py at build time. -->\n")
        out.write('<resources language="0x0409">\n')
        out.write("\n".join(entries) + "\n")
        out.write("</resources>\n")


main()
