#!/usr/bin/python3
"""Span counts of SciPy's smoothing splines for the span-count comparison of
the tolerance fits: for each point set and tolerance, splprep (cubic, the
points' chord-length parameters) with the smallest smoothing factor s found
by bisection whose spline stays within the tolerance of every point, and
its number of spans. Run with /usr/bin/python3 (NumPy and SciPy from
Debian); writes fit_span_reference.txt beside this script: per case a line
"case name n tol spans" and the n points."""
import os

import numpy as np
from scipy.interpolate import splev, splprep


def point_sets():
    u = np.linspace(0, 6, 300)
    yield "wave", np.column_stack([u, np.sin(u) + 0.2 * np.cos(3 * u)])
    v = np.linspace(0, 4 * np.pi, 500)
    yield "spiral", np.column_stack([(1 + 0.1 * v) * np.cos(v), (1 + 0.1 * v) * np.sin(v), 0.05 * v])
    w = np.linspace(-2, 2, 200)
    yield "bump", np.column_stack([w, 1 / (1 + 8 * w * w)])


def max_deviation(tck, u, P):
    """Largest distance of the points from the spline, each measured at its
    own parameter refined by a few Newton steps on the foot condition."""
    worst = 0.0
    for ui, p in zip(u, P):
        t = ui
        for _ in range(8):
            c = np.array(splev(t, tck))
            d = np.array(splev(t, tck, der=1))
            dd = np.array(splev(t, tck, der=2))
            g = (c - p) @ d
            h = d @ d + (c - p) @ dd
            if h <= 0:
                break
            t = min(max(t - g / h, 0.0), 1.0)
        worst = max(worst, np.linalg.norm(np.array(splev(t, tck)) - p))
    return worst


def fewest_spans(P, tol):
    d = np.linalg.norm(np.diff(P, axis=0), axis=1)
    u = np.concatenate([[0], np.cumsum(d)]) / d.sum()
    lo, hi = 0.0, len(P) * tol * tol
    best = None
    for _ in range(40):
        s = 0.5 * (lo + hi)
        tck, _ = splprep(P.T, u=u, k=3, s=s, quiet=2)
        if max_deviation(tck, u, P) <= tol:
            best, lo = tck, s
        else:
            hi = s
    if best is None:
        best, _ = splprep(P.T, u=u, k=3, s=0, quiet=2)
    return len(np.unique(best[0])) - 1


def main():
    out = []
    for name, P in point_sets():
        for tol in (1e-2, 1e-3):
            spans = fewest_spans(P, tol)
            out.append(f"case {name} {len(P)} {P.shape[1]} {tol!r} {spans}")
            out += [" ".join(repr(float(x)) for x in row) for row in P]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fit_span_reference.txt")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
