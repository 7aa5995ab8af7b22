#!/usr/bin/python3
"""Draws AutoNotification_Purchased.jpg, the picture of the update
notification opt-in dialog: a title band, a brush stroke beside an
update badge, one sentence, and a quiet panel at the bottom where the
dialog puts its check box (its top-left corner at 92, 393).

Run it from anywhere; it writes the picture beside itself. Needs PIL
(python3-pil) and the DejaVu fonts (fonts-dejavu-core).
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 500, 440
SCALE = 3  # drawn larger, then reduced, for smooth edges

INK = (31, 58, 95)
INK_LIGHT = (191, 212, 234)
TEXT = (43, 43, 43)
PANEL = (240, 240, 240)
PANEL_EDGE = (201, 211, 222)
FONTS = "/usr/share/fonts/truetype/dejavu"


def font(name, size):
    return ImageFont.truetype(os.path.join(FONTS, name), size * SCALE)


def s(*values):
    return tuple(v * SCALE for v in values)


def background(draw):
    # A pale blue-grey that lightens towards the bottom.
    for y in range(HEIGHT * SCALE):
        t = y / (HEIGHT * SCALE - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip((226, 234, 243), (252, 252, 253)))
        draw.line([(0, y), (WIDTH * SCALE, y)], fill=colour)


def title_band(draw):
    draw.rectangle(s(0, 0, WIDTH, 110), fill=INK)
    draw.text(s(32, 22), "Quillmarch Brisk", font=font("DejaVuSans-Bold.ttf", 34), fill=(255, 255, 255))
    draw.text(s(34, 72), "Update notification", font=font("DejaVuSans.ttf", 16), fill=INK_LIGHT)


def brush_stroke(draw):
    # A cubic curve dabbed with round marks whose size follows a pen's
    # pressure: thin at both ends, full in the middle.
    p0, p1, p2, p3 = (40, 262), (120, 140), (230, 300), (320, 170)
    start, end = (38, 120, 150), (214, 150, 60)
    steps = 600
    for i in range(steps + 1):
        t = i / steps
        u = 1 - t
        x = u**3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t**3 * p3[0]
        y = u**3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t**3 * p3[1]
        radius = 2 + 13 * math.sin(math.pi * t) ** 0.8
        colour = tuple(round(a + (b - a) * t) for a, b in zip(start, end))
        draw.ellipse(s(x - radius, y - radius, x + radius, y + radius), fill=colour)


def update_badge(draw):
    cx, cy, r = 405, 205, 50
    draw.ellipse(s(cx - r, cy - r, cx + r, cy + r), fill=(255, 255, 255), outline=INK, width=4 * SCALE)
    # An arrow pointing up: a newer version is waiting.
    draw.polygon([s(cx, cy - 30), s(cx + 24, cy - 4), s(cx + 9, cy - 4), s(cx + 9, cy + 28), s(cx - 9, cy + 28),
                  s(cx - 9, cy - 4), s(cx - 24, cy - 4)], fill=INK)


def sentence(draw):
    body = font("DejaVuSans.ttf", 19)
    draw.text(s(32, 306), "Quillmarch Brisk can tell you when", font=body, fill=TEXT)
    draw.text(s(32, 334), "an update is available.", font=body, fill=TEXT)


def check_box_panel(draw):
    draw.rounded_rectangle(s(70, 381, 470, 421), radius=8 * SCALE, fill=PANEL, outline=PANEL_EDGE, width=SCALE)


def main():
    picture = Image.new("RGB", (WIDTH * SCALE, HEIGHT * SCALE))
    draw = ImageDraw.Draw(picture)
    background(draw)
    title_band(draw)
    brush_stroke(draw)
    update_badge(draw)
    sentence(draw)
    check_box_panel(draw)
    picture = picture.resize((WIDTH, HEIGHT), Image.LANCZOS)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "AutoNotification_Purchased.jpg")
    picture.save(out, "JPEG", quality=88, optimize=True)


if __name__ == "__main__":
    main()
