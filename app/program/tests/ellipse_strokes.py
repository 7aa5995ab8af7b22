#!/usr/bin/python3
"""Reads two PNG screenshots of the canvas taken before and after a stroke
drawn with the ellipse guide on, with PIL and NumPy, and prints what the
ellipse guide's end-to-end test checks.

  ellipse_strokes.py BEFORE AFTER LEFT TOP RIGHT BOTTOM CX CY A B
      The pixels the stroke changed (by more than two levels) inside the
      box, and the largest distance
      of any of them from the ellipse of half axes A (across) and B (down)
      about the screen point (CX, CY): "count maxdistance".
"""
import sys

import numpy as np
from PIL import Image


def main():
    before = np.asarray(Image.open(sys.argv[1]).convert("RGB"), dtype=np.int16)
    after = np.asarray(Image.open(sys.argv[2]).convert("RGB"), dtype=np.int16)
    left, top, right, bottom = (int(v) for v in sys.argv[3:7])
    cx, cy, a, b = (float(v) for v in sys.argv[7:11])
    box = (slice(top, bottom + 1), slice(left, right + 1))
    # A change of more than two levels: the pencil's soft edge fades out
    # through barely visible levels a little beyond its radius.
    moved = np.any(np.abs(before[box] - after[box]) > 2, axis=2)
    rows, columns = np.nonzero(moved)
    if rows.size == 0:
        print(0, 0)
        return
    # Pixel centres against a dense polygon of the ellipse.
    x = columns + left + 0.5 - cx
    y = rows + top + 0.5 - cy
    t = np.linspace(0.0, 2.0 * np.pi, 7200, endpoint=False)
    ex, ey = a * np.cos(t), b * np.sin(t)
    nearest = np.empty(x.size)
    for start in range(0, x.size, 512):
        dx = x[start:start + 512, None] - ex[None, :]
        dy = y[start:start + 512, None] - ey[None, :]
        nearest[start:start + 512] = np.sqrt(dx * dx + dy * dy).min(axis=1)
    print(x.size, "%.2f" % nearest.max())


main()
