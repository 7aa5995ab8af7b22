#!/usr/bin/python3
"""Reference values for the cubic interpolation tests: SciPy's CubicSpline
and make_interp_spline through the same points, at the same parameters and
with the same end derivatives as the kernel's interpolants, sampled at fixed
parameters. Run with /usr/bin/python3 (NumPy and SciPy from Debian); writes
cubic_interp_reference.txt beside this script.

One case per block: name, parametrisation (0 chord, 1 uniform, 2
centripetal), start and end codes, dimension, point count, the points, the
given start and end vectors, then the knots and the samples (parameter
followed by the point)."""
import os

import numpy as np
from scipy.interpolate import CubicSpline, make_interp_spline

NATURAL, CIRCLE, FOUR, UNIT, GIVEN, PERIODIC = 3, 0, 1, 2, -2, 9


def params(P, kind):
    d = np.maximum(np.linalg.norm(np.diff(P, axis=0), axis=1), 1e-6)
    if kind == 1:
        return np.arange(len(P), dtype=float)
    if kind == 2:
        t = np.concatenate([[0.0], np.cumsum(np.sqrt(d))])
        t[1:-1] *= d.sum() / t[-1]
        t[-1] = d.sum()
        return t
    return np.concatenate([[0.0], np.cumsum(d)])


def circle_tangent(M, A, B):
    """Unit tangent at M of the circle through B, M, A, from B towards A."""
    a, b = A - M, M - B
    e, f, c = a @ a, b @ b, np.linalg.norm(A - B)
    return (e * b + f * a) / (np.sqrt(e * f) * c)


def four_point_tangent(p, q, r, s):
    d1, d2, d3 = np.linalg.norm(q - p), np.linalg.norm(r - q), np.linalg.norm(s - r)
    L = d1 + d2 + d3
    be, ep = d1 / L, (d1 + d2) / L
    B = lambda x: ((1 - x) ** 3, 3 * x * (1 - x) ** 2, 3 * x * x * (1 - x), x ** 3)
    b0, b1, b2, b3 = B(be)
    c0, c1, c2, c3 = B(ep)
    M = np.array([[b1, b2], [c1, c2]])
    rhs = np.array([q - b0 * p - b3 * s, r - c0 * p - c3 * s])
    P1, P2 = np.linalg.solve(M, rhs)
    return P1 - p


def end_derivative(code, P, t, given, at_end):
    if at_end:
        P, t = P[::-1], -t[::-1]
    if code in (UNIT, GIVEN):
        T = np.array(given, float)
        if code == UNIT:
            T = T / np.linalg.norm(T)
        if at_end:
            T = -T
    elif code == FOUR and len(P) > 3:
        T = four_point_tangent(P[0], P[1], P[2], P[3])
        T = T / np.linalg.norm(T)
    else:
        T = circle_tangent(P[0], P[1], P[2])
    D = T * np.linalg.norm(P[1] - P[0]) / (t[1] - t[0])
    return -D if at_end else D


def spline(P, t, start, end, T0, Tn):
    if start == PERIODIC:
        return CubicSpline(t, P, bc_type="periodic")
    if start == NATURAL and end == NATURAL:
        return CubicSpline(t, P, bc_type="natural")
    left = [(2, np.zeros(P.shape[1]))] if start == NATURAL else [(1, end_derivative(start, P, t, T0, False))]
    right = [(2, np.zeros(P.shape[1]))] if end == NATURAL else [(1, end_derivative(end, P, t, Tn, True))]
    if start != NATURAL and end != NATURAL:
        return CubicSpline(t, P, bc_type=((1, left[0][1]), (1, right[0][1])))
    return make_interp_spline(t, P, k=3, bc_type=(left, right))


def main():
    rng = np.random.default_rng(110)
    u = np.sort(rng.uniform(0, 6, 11))
    wave = np.column_stack([u + 0.3 * np.sin(2 * u), np.cos(u) + 0.2 * u])
    helix = np.column_stack([np.cos(np.linspace(0, 5, 14)), np.sin(np.linspace(0, 5, 14)),
                             0.3 * np.linspace(0, 5, 14) ** 1.5])
    ring = np.column_stack([2 * np.cos(np.linspace(0, 2 * np.pi, 10)), np.sin(np.linspace(0, 2 * np.pi, 10))])
    ring[-1] = ring[0]
    ring[3] *= 1.2
    cases = [
        ("natural_chord", wave, 0, NATURAL, NATURAL, None, None),
        ("unit_tangents", wave, 0, UNIT, UNIT, (1, 2), (3, -1)),
        ("given_and_natural", wave, 0, GIVEN, NATURAL, (0.3, 0.4), None),
        ("circle_ends", wave, 0, CIRCLE, CIRCLE, None, None),
        ("four_point_ends", wave, 0, FOUR, FOUR, None, None),
        ("natural_and_four_point", wave, 0, NATURAL, FOUR, None, None),
        ("uniform_unit", wave, 1, UNIT, UNIT, (1, 0), (0, 1)),
        ("centripetal_natural", wave, 2, NATURAL, NATURAL, None, None),
        ("helix_circle_natural", helix, 0, CIRCLE, NATURAL, None, None),
        ("helix_given", helix, 2, GIVEN, UNIT, (0.1, 1.2, 0.0), (0, 0, 1)),
        ("three_points_four_point", wave[:3], 0, FOUR, FOUR, None, None),
        ("periodic_chord", ring, 0, PERIODIC, PERIODIC, None, None),
        ("periodic_uniform", ring, 1, PERIODIC, PERIODIC, None, None),
    ]
    out = []
    for name, P, kind, start, end, T0, Tn in cases:
        dim = P.shape[1]
        t = params(P, kind)
        s = spline(P, t, start, end, T0, Tn)
        samples = np.linspace(t[0], t[-1], 41)
        out.append(f"case {name} {kind} {start} {end} {dim} {len(P)}")
        out += [" ".join(repr(float(x)) for x in row) for row in P]
        out.append(" ".join(repr(float(x)) for x in (T0 or [0] * dim)))
        out.append(" ".join(repr(float(x)) for x in (Tn or [0] * dim)))
        out.append(" ".join(repr(float(x)) for x in t))
        for x in samples:
            out.append(" ".join(repr(float(v)) for v in [x, *s(x)]))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cubic_interp_reference.txt")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
