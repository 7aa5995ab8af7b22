#!/usr/bin/python3
"""Writes tribez_reference.txt: points of triangular Bezier patches computed
by NumPy straight from the Bernstein sum

    S(u, v) = sum over i + j + k = n of n!/(i! j! k!) w^i u^j v^k P(i, j, k),
    w = 1 - u - v,

and for rational patches the quotient of that sum over the homogeneous
points by the same sum over the weights.

The patches and parameters are not stored: both this script and the test
draw them from the same 64-bit linear congruential generator, in this order
per patch: the control coordinates (points in net order, dim values each),
then for a rational patch one weight per point, then per evaluation u and v.
Each patch line carries its first coordinate and first u, so a generator out
of step shows at once.

  patch <degree> <dim> <rat> <count> <first coordinate> <first u>
  p <coordinates...>            (count lines)
Run it with /usr/bin/python3 from this folder to regenerate the file.
"""
from math import factorial

import numpy as np

MASK = (1 << 64) - 1


class Lcg:
    def __init__(self, seed):
        self.x = seed

    def next(self):
        self.x = (self.x * 6364136223846793005 + 1442695040888963407) & MASK
        return (self.x >> 11) / float(1 << 53)


def net_exponents(n):
    """(i, j, k) exponents of w, u, v in net order: level s, position p."""
    out = []
    for s in range(n + 1):
        for p in range(s + 1):
            out.append((n - s, s - p, p))
    return out


def patch_case(rng, n, dim, rat, count):
    exps = net_exponents(n)
    pts = np.array([[2.0 * rng.next() - 1.0 for _ in range(dim)] for _ in exps])
    weights = np.array([0.5 + rng.next() for _ in exps]) if rat else np.ones(len(exps))
    params = []
    for _ in range(count):
        u, v = rng.next(), rng.next()
        if u + v > 1.0:
            u, v = 1.0 - u, 1.0 - v
        params.append((u, v))
    uv = np.array(params)
    u, v = uv[:, 0], uv[:, 1]
    w = 1.0 - u - v
    basis = np.stack([factorial(n) / (factorial(i) * factorial(j) * factorial(k)) * w**i * u**j * v**k
                      for (i, j, k) in exps], axis=1)
    if rat:
        homog = pts * weights[:, None]
        values = (basis @ homog) / (basis @ weights)[:, None]
    else:
        values = basis @ pts
    return pts[0, 0], u[0], values


def main():
    rng = Lcg(20261218)
    count = 625
    with open("tribez_reference.txt", "w") as out:
        for n in range(1, 9):
            for rat in (0, 1):
                dim = 1 + (n + rat) % 3
                first, u0, values = patch_case(rng, n, dim, rat, count)
                out.write("patch %d %d %d %d %r %r\n" % (n, dim, rat, count, float(first), float(u0)))
                for row in values:
                    out.write("p %s\n" % " ".join(repr(float(x)) for x in row))


if __name__ == "__main__":
    main()
