#!/usr/bin/python3
"""Writes hue_wheel_reference.ppm, the colour wheel's 132 x 132 picture
computed independently of the program with numpy and colorsys: sixteen
samples a pixel in quarter-pixel units, rows from the bottom one up.

Outside the ring and on the separating line and the spokes the picture shows
the face colour given on the command line (default 240 240 240). Run it with
/usr/bin/python3 (python3-numpy).
"""
import colorsys
import os
import sys

import numpy as np

SIZE = 132


def render(face):
    hw = hh = SIZE // 2
    outer2 = (4 * hw) ** 2
    inner2 = (2 * hw) ** 2
    # Every sample of every pixel: py for rows j = -hh .. hh-1 (bottom first),
    # px for columns k = -hw .. hw-1.
    py, px = np.meshgrid(np.arange(-4 * hh, 4 * hh), np.arange(-4 * hw, 4 * hw), indexing="ij")
    f = px * px + py * py
    angle = np.arctan2(py.astype(np.float32), px.astype(np.float32)) * np.float32(57.29578)
    angle = np.where(py < 0, angle + np.float32(360.0), angle).astype(np.float32)
    m = np.trunc(angle + np.float32(30.0)).astype(np.int64) % 60
    out = np.zeros(f.shape + (3,), dtype=np.int64)
    out[...] = face

    ring = (f < outer2) & (f >= inner2)
    hues = np.unique(angle[ring])
    table = {}
    for h in hues:
        r, g, b = colorsys.hsv_to_rgb(float(h) / 360.0, 1.0, 1.0)
        table[h] = (int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5))
    ring_colours = np.array([table[h] for h in angle[ring]], dtype=np.int64)
    out[ring] = ring_colours

    disc = (f < inner2) & (f + 800 <= inner2)
    sector = disc & ((m > 2) | ((m == 2) & (f >= inner2 // 4)))
    lead = angle + np.float32(30.0)
    colours = [((lead < 60) | (lead > 360), (255, 0, 0)), (lead < 120, (255, 255, 0)), (lead < 180, (0, 255, 0)),
               (lead < 240, (0, 255, 255)), (lead < 300, (0, 0, 255)), (np.ones_like(sector), (255, 0, 255))]
    chosen = np.zeros(f.shape, dtype=bool)
    for test, colour in colours:
        pick = sector & test & ~chosen
        out[pick] = colour
        chosen |= pick

    # The average of each pixel's 4 x 4 samples, truncated.
    pixels = out.reshape(SIZE, 4, SIZE, 4, 3).sum(axis=(1, 3)) // 16
    return pixels.astype(np.uint8)


def main():
    face = tuple(int(v) for v in sys.argv[1:4]) if len(sys.argv) >= 4 else (240, 240, 240)
    pixels = render(face)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hue_wheel_reference.ppm")
    with open(path, "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % (SIZE, SIZE))
        out.write(pixels.tobytes())


main()
