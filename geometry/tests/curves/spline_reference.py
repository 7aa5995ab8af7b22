#!/usr/bin/python3
"""Writes spline_reference.txt: B-spline values and derivatives computed by
SciPy (BSpline for values from the right and for extrapolation, PPoly pieces
for limits from the left, BSpline with periodic extrapolation for wrapping).

Each case gives the kernel's form of the spline (the knot vector without its
first and last knot, and the control points), then evaluations:
  case <name> <degree> <dim> <periodic> <spans>
  knots <values...>
  cp <coordinates...>            (spans + degree lines)
  eval <t> <side> <n>            followed by n + 1 lines
  d <coordinates...>             derivative 0 .. n
  end
Run it with /usr/bin/python3 from this folder to regenerate the file.
"""
import numpy as np
from scipy.interpolate import BSpline, PPoly

rng = np.random.default_rng(20261216)


def full_knots(inner):
    return np.concatenate(([inner[0]], inner, [inner[-1]]))


def left_limit(t_full, c, k, x, n):
    """Derivatives 0..n at x taken on the polynomial piece ending at x."""
    out = np.zeros((n + 1, c.shape[1]))
    for d in range(c.shape[1]):
        pp = PPoly.from_spline((t_full, c[:, d], k))
        brk = pp.x
        i = np.searchsorted(brk, x, side="left") - 1
        i = min(max(i, 0), len(brk) - 2)
        # skip zero-length pieces so that the piece really ends at x
        while i > 0 and brk[i + 1] == brk[i]:
            i -= 1
        for m in range(n + 1):
            coeffs = pp.c[:, i]
            poly = np.poly1d(coeffs).deriv(m) if m > 0 else np.poly1d(coeffs)
            out[m, d] = poly(x - brk[i])
    return out


def right_values(spl, x, n):
    return np.array([spl(x, nu=m) if m <= spl.k else np.zeros(spl.c.shape[1])
                     for m in range(n + 1)])


def fmt(values):
    return " ".join(repr(float(v)) for v in values)


def write_case(out, name, k, inner, c, params, periodic=False):
    t_full = full_knots(inner)
    spl = BSpline(t_full, c, k, extrapolate="periodic" if periodic else True)
    spans = len(c) - k
    out.write("case %s %d %d %d %d\n" % (name, k, c.shape[1], 1 if periodic else 0, spans))
    out.write("knots %s\n" % fmt(inner))
    for row in c:
        out.write("cp %s\n" % fmt(row))
    n = k + 1
    for x, side in params:
        if side < 0:
            vals = left_limit(t_full, c, k, x, n)
            vals[k + 1:] = 0.0
        else:
            vals = right_values(spl, x, n)
        out.write("eval %r %d %d\n" % (float(x), side, n))
        for row in vals:
            out.write("d %s\n" % fmt(row))
    out.write("end\n")


def clamped_case(out, k, dim, interior):
    inner = np.array([0.0] * (k - 1) + [0.0] + interior + [3.0] + [3.0] * (k - 1))
    ncp = len(inner) - k + 1
    c = rng.uniform(-2.0, 2.0, size=(ncp, dim))
    distinct = sorted(set(interior))
    params = [(x, 1) for x in rng.uniform(0.0, 3.0, size=6)]
    params += [(x, s) for x in distinct for s in (1, -1)]
    params += [(0.0, 1), (3.0, -1), (-0.4, 1), (3.5, 1)]
    write_case(out, "clamped_p%d_d%d" % (k, dim), k, inner, c, params)


def main():
    with open("spline_reference.txt", "w") as out:
        for k in range(1, 6):
            interior = [0.5, 1.25, 2.0, 2.6] if k == 1 else [0.5, 1.25, 1.25, 2.0, 2.6]
            clamped_case(out, k, 2 if k % 2 else 3, interior)
        # unclamped, non-uniform knots
        inner = np.array([-1.0, -0.3, 0.0, 0.7, 1.5, 2.0, 2.4, 3.0, 3.8])
        c = rng.uniform(-1.0, 1.0, size=(len(inner) - 3 + 1, 2))
        params = [(x, 1) for x in (0.2, 1.1, 1.9, 2.35)] + [(0.7, -1), (2.0, -1), (-0.5, 1),
                                                              (2.9, 1)]
        write_case(out, "unclamped_p3", 3, inner[:], c, params)
        # periodic uniform splines; parameters beyond the domain wrap
        for k in (2, 3):
            spans = 5
            inner = np.arange(-(k - 1), spans + k, dtype=float)
            base = rng.uniform(-1.0, 1.0, size=(spans, 2))
            c = np.vstack([base, base[:k]])
            params = [(x, 1) for x in (0.3, 2.5, 4.9, 5.7, -0.6, 11.2)]
            write_case(out, "periodic_p%d" % k, k, inner, c, params, periodic=True)


if __name__ == "__main__":
    main()
