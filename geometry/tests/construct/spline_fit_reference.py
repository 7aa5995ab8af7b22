#!/usr/bin/python3
"""Writes spline_fit_reference.txt: weighted least-squares cubic spline fits
of planar data by SciPy's make_lsq_spline, for the kernel's spline fits.

Each case is
  case <name> <degree> <knot count> <data count>
  <knots>                          (the full clamped knot vector)
  <x> <y0> <y1> <weight>           (one line per data point)
  <c0> <c1>                        (one line per coefficient)
SciPy minimises the sum of (weight * residual)^2.
"""
import numpy as np
from scipy.interpolate import make_lsq_spline

rng = np.random.default_rng(105)


def case(name, spans, count, out):
    k = 3
    inner = np.sort(rng.uniform(0.0, 4.0, size=spans - 1))
    t = np.concatenate([[0.0] * (k + 1), inner, [4.0] * (k + 1)])
    x = np.sort(rng.uniform(0.0, 4.0, size=count))
    x[0], x[-1] = 0.0, 4.0
    y = np.column_stack([np.sin(1.7 * x) + 0.1 * rng.standard_normal(count),
                         np.cos(0.9 * x) * x + 0.1 * rng.standard_normal(count)])
    w = rng.uniform(0.5, 2.0, size=count)
    c = make_lsq_spline(x, y, t, k=k, w=w).c
    out.write(f"case {name} {k} {len(t)} {count}\n")
    out.write(" ".join(repr(float(v)) for v in t) + "\n")
    for xi, yi, wi in zip(x, y, w):
        out.write(f"{float(xi)!r} {float(yi[0])!r} {float(yi[1])!r} {float(wi)!r}\n")
    for ci in c:
        out.write(f"{float(ci[0])!r} {float(ci[1])!r}\n")


with open("spline_fit_reference.txt", "w") as out:
    case("dense", 5, 40, out)     # 8 unknowns: the dense normal equations
    case("sparse", 30, 400, out)  # 33 unknowns: the sparse rows
