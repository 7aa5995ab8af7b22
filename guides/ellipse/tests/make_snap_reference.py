#!/usr/bin/python3
"""Reference for the ellipse guide's ray snap, in closed form with NumPy.

For random ellipses (whole-pixel centre, half axes, rotation in degrees) and
random samples, the snapped point is where the ray from the centre through
the sample meets the ellipse: with d the sample's offset turned into the
ellipse's unrotated frame, the ray meets it at centre + R * d / |d|_E, where
|d|_E = sqrt((dx/a)^2 + (dy/b)^2).

The view frame turns the unrotated one by -rotation degrees. Writes one line
per sample: centre x, centre y, a, b, rotation, sample x, sample y, snapped
x, snapped y. Run it from this folder to regenerate snap_reference.txt.
"""
import numpy as np

rng = np.random.default_rng(20261219)
lines = []
for _ in range(40):
    cx, cy = rng.integers(100, 900, size=2)
    a, b = rng.integers(5, 400, size=2)
    rotation = float(np.float32(rng.uniform(-180.0, 180.0)))
    theta = np.radians(-rotation)
    turn = np.array([[np.cos(theta), -np.sin(theta)], [np.sin(theta), np.cos(theta)]])
    for _ in range(25):
        sx, sy = np.float32(rng.uniform(-600.0, 600.0, size=2) + (cx, cy))
        # The sample in the unrotated frame.
        d = turn.T @ np.array([sx - cx, sy - cy], dtype=float)
        if np.hypot(*d) < 1.0:
            continue
        scale = 1.0 / np.sqrt((d[0] / a) ** 2 + (d[1] / b) ** 2)
        snapped = turn @ (d * scale) + (cx, cy)
        lines.append("%d %d %d %d %.9g %.9g %.9g %.10f %.10f" % (cx, cy, a, b, rotation, sx, sy, *snapped))

with open("snap_reference.txt", "w") as out:
    out.write("\n".join(lines) + "\n")
