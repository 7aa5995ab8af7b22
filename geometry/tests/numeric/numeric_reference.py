#!/usr/bin/python3
"""Writes numeric_reference.txt: zeros of functions by SciPy's brentq and real
roots of polynomials by numpy.roots, for the kernel's root finders.

Each line is one case:
  zero <name> <a> <b> <root>
  poly <a> <b> <n> c0 .. cn | <m> r1 .. rm
Polynomials are given in ascending coefficients; the roots listed are the
real roots in [a, b] with multiple roots listed once.
"""
import math
import numpy as np
from scipy.optimize import brentq

FUNCTIONS = {
    "linear": lambda x: x - 0.3,
    "cubic": lambda x: x**3 - 2 * x - 5,
    "cosine": lambda x: math.cos(x) - x,
    "exp": lambda x: math.exp(x) - 3.0,
    "steep": lambda x: math.atan(1000 * (x - 0.123456)),
    "flat": lambda x: (x - 0.7) ** 3,
}
ZERO_CASES = [("linear", 0, 1), ("cubic", 2, 3), ("cosine", 0, 1), ("exp", 0, 2),
              ("steep", 0, 1), ("flat", 0, 1)]


def from_roots(roots, scale=1.0):
    c = np.poly(roots) * scale  # descending
    return list(c[::-1])


POLYS = [
    (from_roots([0.1, 0.5, 0.9]), 0, 1),
    (from_roots([0.5, 0.5]), 0, 1),                      # double root
    (from_roots([0.25, 0.25, 0.75]), 0, 1),               # double and single
    (from_roots([0.3, 0.3001, 0.3002]), 0, 1),            # clustered
    (from_roots([-2.0, 0.5, 3.0, 7.0], 2.0), -5, 5),
    (from_roots([0.2, 0.4, 0.6, 0.8, 0.95]), 0, 1),
    ([1.0, 0.0, 1.0], -3, 3),                               # no real roots
    ([-0.25, 1.0, 0.0, 1e-20], 0, 1),                      # negligible leading term
    (from_roots([0.1, 0.9]) , 0.2, 0.8),                  # roots outside
    ([0.3, -2.0, 0.5, 1.0, -0.2, 0.05], -4, 6),
]


def main():
    out = []
    for name, a, b in ZERO_CASES:
        r = brentq(FUNCTIONS[name], a, b, xtol=1e-14, rtol=4 * np.finfo(float).eps, maxiter=1000)
        out.append("zero %s %.17g %.17g %.17g" % (name, a, b, r))
    for c, a, b in POLYS:
        desc = np.trim_zeros(np.array(c[::-1], dtype=float), "f")
        roots = np.roots(desc)
        real = sorted(r.real for r in roots if abs(r.imag) < 1e-6)
        real = [r for r in real if a - 1e-12 <= r <= b + 1e-12]
        merged = []
        for r in real:
            if merged and abs(r - merged[-1]) < 1e-6:
                continue
            merged.append(r)
        out.append("poly %.17g %.17g %d %s | %d %s" % (
            a, b, len(c) - 1, " ".join("%.17g" % x for x in c), len(merged),
            " ".join("%.17g" % x for x in merged)))
    with open(__file__.replace(".py", ".txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
