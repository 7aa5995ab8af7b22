#!/usr/bin/python3
"""Writes spline_fit_reference.txt: weighted least-squares cubic spline fits
of planar data by SciPy's make_lsq_spline, for the kernel's spline fits.

Each case is
  case <name> <degree> <knot count> <data count>
  <knots>                          (the full clamped knot vector)
  <x> <y0> <y1> <weight>           (one line per data point)
  <c0> <c1>                        (one line per coefficient)
SciPy minimises the sum of (weight * residual)^2. A case named
"constrained" adds
  <count>                          then one line per hard condition:
  <x> <y0> <y1>
and its coefficients come from a dense NumPy solve of the weighted normal
equations bordered by those conditions as Lagrange constraints.
"""
import numpy as np
from scipy.interpolate import BSpline, make_lsq_spline

rng = np.random.default_rng(105)


def basis_rows(t, k, xs):
    n = len(t) - k - 1
    return np.array([[BSpline(t, np.eye(n)[j], k)(x) for j in range(n)] for x in xs])


def case(name, spans, count, out, hard=None):
    k = 3
    inner = np.sort(rng.uniform(0.0, 4.0, size=spans - 1))
    t = np.concatenate([[0.0] * (k + 1), inner, [4.0] * (k + 1)])
    x = np.sort(rng.uniform(0.0, 4.0, size=count))
    x[0], x[-1] = 0.0, 4.0
    y = np.column_stack([np.sin(1.7 * x) + 0.1 * rng.standard_normal(count),
                         np.cos(0.9 * x) * x + 0.1 * rng.standard_normal(count)])
    w = rng.uniform(0.5, 2.0, size=count)
    c = make_lsq_spline(x, y, t, k=k, w=w).c
    if hard is not None:
        hx, hy = hard
        b = basis_rows(t, k, x)
        a = basis_rows(t, k, hx)
        n, m = b.shape[1], len(hx)
        kkt = np.zeros((n + m, n + m))
        kkt[:n, :n] = b.T @ np.diag(w * w) @ b
        kkt[n:, :n] = a
        kkt[:n, n:] = a.T
        rhs = np.vstack([b.T @ np.diag(w * w) @ y, hy])
        c = np.linalg.solve(kkt, rhs)[:n]
    out.write(f"case {name} {k} {len(t)} {count}\n")
    out.write(" ".join(repr(float(v)) for v in t) + "\n")
    for xi, yi, wi in zip(x, y, w):
        out.write(f"{float(xi)!r} {float(yi[0])!r} {float(yi[1])!r} {float(wi)!r}\n")
    if hard is not None:
        out.write(f"{len(hard[0])}\n")
        for xi, yi in zip(*hard):
            out.write(f"{float(xi)!r} {float(yi[0])!r} {float(yi[1])!r}\n")
    for ci in c:
        out.write(f"{float(ci[0])!r} {float(ci[1])!r}\n")


with open("spline_fit_reference.txt", "w") as out:
    case("dense", 5, 40, out)     # 8 unknowns: the dense normal equations
    case("sparse", 30, 400, out)  # 33 unknowns: the sparse rows
    HARD = ([0.0, 1.3, 4.0], np.array([[1.0, -1.0], [5.0, 2.0], [0.0, 0.5]]))
    case("constrained", 5, 40, out, HARD)
    case("constrained", 30, 400, out, HARD)
