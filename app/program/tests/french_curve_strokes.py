#!/usr/bin/python3
"""The french curve guide's end-to-end test, with NumPy and PIL: the default
curve (the second template at scale 12, no turn, centred in the view) is
evaluated from the control points committed in
guides/shapes/french_curve_templates.cpp as a clamped uniform cubic B-spline.

  french_curve_strokes.py trace TEMPLATES CX CY
      Screen points of a stroke along part of the curve about the screen
      point (CX, CY), wobbling up to 8 pixels off it: "x y" per line.
  french_curve_strokes.py check TEMPLATES CX CY BEFORE AFTER LEFT TOP RIGHT BOTTOM
      The pixels the stroke changed (by more than two levels) inside the box
      and the largest distance of any of them from the curve:
      "count maxdistance".
"""
import re
import sys

import numpy as np
from PIL import Image

SCALE = 12.0
DEGREE = 3


def control_points(path):
    text = open(path).read()
    body = re.search(r"kCurve2\[\]\s*=\s*\{(.*?)\};", text, re.S).group(1)
    values = np.array([float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", body)])
    triples = values.reshape(-1, 3)
    return triples[:, :2] * SCALE, triples[:, 2]


def evaluate(points, weights, t):
    """Rational B-spline on clamped uniform knots over [0, spans], by de Boor."""
    n = len(points)
    spans = n - DEGREE
    knots = np.concatenate([np.zeros(DEGREE), np.arange(spans + 1, dtype=float), np.full(DEGREE, spans)])
    homogeneous = np.column_stack([points * weights[:, None], weights])
    out = np.empty((t.size, 2))
    for i, u in enumerate(t):
        k = min(int(np.searchsorted(knots, u, side="right")) - 1, n - 1)
        d = homogeneous[k - DEGREE:k + 1].copy()
        for r in range(1, DEGREE + 1):
            for j in range(DEGREE, r - 1, -1):
                left = knots[j + k - DEGREE]
                right = knots[j + 1 + k - r]
                alpha = 0.0 if right == left else (u - left) / (right - left)
                d[j] = (1.0 - alpha) * d[j - 1] + alpha * d[j]
        out[i] = d[DEGREE][:2] / d[DEGREE][2]
    return out


def curve(path, count):
    points, weights = control_points(path)
    spans = len(points) - DEGREE
    return evaluate(points, weights, np.linspace(0.0, spans, count))


def main():
    mode, path = sys.argv[1], sys.argv[2]
    cx, cy = float(sys.argv[3]), float(sys.argv[4])
    if mode == "trace":
        spans = len(control_points(path)[0]) - DEGREE
        t = np.linspace(0.05 * spans, 0.3 * spans, 121)
        p = evaluate(*control_points(path), t)
        wobble = 8.0 * np.sin(np.arange(t.size) * 0.5)
        for (x, y), w in zip(p, wobble):
            print(int(round(cx + x)), int(round(cy - y + w)))
        return
    before = np.asarray(Image.open(sys.argv[5]).convert("RGB"), dtype=np.int16)
    after = np.asarray(Image.open(sys.argv[6]).convert("RGB"), dtype=np.int16)
    left, top, right, bottom = (int(v) for v in sys.argv[7:11])
    box = (slice(top, bottom + 1), slice(left, right + 1))
    moved = np.any(np.abs(before[box] - after[box]) > 2, axis=2)
    rows, columns = np.nonzero(moved)
    if rows.size == 0:
        print(0, 0)
        return
    dense = curve(path, 20000)
    ex, ey = dense[:, 0], -dense[:, 1]
    x = columns + left + 0.5 - cx
    y = rows + top + 0.5 - cy
    nearest = np.empty(x.size)
    for start in range(0, x.size, 256):
        dx = x[start:start + 256, None] - ex[None, :]
        dy = y[start:start + 256, None] - ey[None, :]
        nearest[start:start + 256] = np.sqrt(dx * dx + dy * dy).min(axis=1)
    print(x.size, "%.2f" % nearest.max())


main()
