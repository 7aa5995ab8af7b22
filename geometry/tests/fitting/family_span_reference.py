#!/usr/bin/python3
"""Span counts of SciPy's smoothing splines for the fitted-family tests: for
each member of each family of point sets and each tolerance, splprep (cubic,
the points' normalised chord-length parameters) with the smallest smoothing
factor s found by bisection whose spline stays within the tolerance of every
point (fit_span_reference.fewest_spans), and its number of spans. Run with /usr/bin/python3 (NumPy and SciPy
from Debian); writes family_span_reference.txt beside this script: per
family a line "family name members tol", then per member a line "member n
spans" and its n points (x y z)."""
import os

import numpy as np

# The smallest-smoothing search of the single-curve span counts, shared.
from fit_span_reference import fewest_spans


def families():
    u = np.linspace(0, 1, 120)
    yield "waves", [np.column_stack([u * 4, np.sin(6 * u + k) * (0.5 + 0.2 * k), 0.3 * k + 0.1 * np.cos(9 * u)])
                    for k in range(3)]
    v = np.linspace(0, 1, 160)
    yield "bumps", [np.column_stack([v * 3, 1 / (1 + (12 + 6 * k) * (v - 0.3 - 0.2 * k) ** 2), np.full_like(v, k)])
                    for k in range(3)]
    w = np.linspace(0, 2 * np.pi, 140)
    yield "arcs", [np.column_stack([(1 + 0.3 * k) * np.cos(0.8 * w), (1 + 0.3 * k) * np.sin(0.8 * w),
                                    0.2 * w + 0.1 * k * np.sin(3 * w)]) for k in range(2)]


def main():
    out = []
    for name, members in families():
        for tol in (1e-2, 1e-3):
            out.append(f"family {name} {len(members)} {tol!r}")
            for P in members:
                out.append(f"member {len(P)} {fewest_spans(P, tol)}")
                out += [" ".join(repr(float(x)) for x in row) for row in P]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "family_span_reference.txt")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
