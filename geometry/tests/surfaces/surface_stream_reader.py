#!/usr/bin/python3
"""Independent reader and evaluator of a surface in the kernel's object stream.

Layout (every int32 4 bytes and float64 8 bytes, most significant byte first):
the class name "AG_SURFACE" and one NUL byte; twelve int32 values: dim, formu,
formv, stype, mu, mv, nu, nv, ratu, ratv, poleu, polev; the u knots of the
grid's nu + 2 mu - 1 columns as runs (int32 count, float64 value), then the v
knots of its nv + 2 mv - 1 rows likewise; the (nu + mu) x (nv + mv) control
points row by row with u fastest, dim float64 each plus the weight when
rational (coordinates already multiplied by it when ratu or ratv is -1); and
the box: int32 n, then n minimum and n maximum coordinates when n > 0.

Usage: surface_stream_reader.py FILE u v [u v ...]. Prints the header, the
knot runs, then for every (u, v) the point as evaluated here by de Boor's
algorithm on the decoded net, floats in repr form.
"""
import struct
import sys


class Stream:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def ints(self, n):
        values = struct.unpack_from(">%di" % n, self.data, self.pos)
        self.pos += 4 * n
        return list(values)

    def doubles(self, n):
        values = struct.unpack_from(">%dd" % n, self.data, self.pos)
        self.pos += 8 * n
        return list(values)


def read_runs(stream, count):
    runs = []
    seen = 0
    while seen < count:
        (m,) = stream.ints(1)
        (value,) = stream.doubles(1)
        runs.append((m, value))
        seen += m
    return runs


def full_knots(runs):
    """The standard knot vector: the grid's knots with each end once more."""
    flat = [value for m, value in runs for _ in range(m)]
    return [flat[0]] + flat + [flat[-1]]


def de_boor(points, knots, p, t):
    """Point of the curve of degree p with these (homogeneous) points at t."""
    n = len(points)
    k = p
    while k < n - 1 and knots[k + 1] <= t:
        k += 1
    d = [list(points[j + k - p]) for j in range(p + 1)]
    for r in range(1, p + 1):
        for j in range(p, r - 1, -1):
            i = j + k - p
            a = (t - knots[i]) / (knots[i + p - r + 1] - knots[i])
            d[j] = [(1.0 - a) * x + a * y for x, y in zip(d[j - 1], d[j])]
    return d[p]


def main(path, params):
    with open(path, "rb") as f:
        data = f.read()
    end = data.index(b"\0")
    print("name", data[:end].decode("ascii"))
    stream = Stream(data)
    stream.pos = end + 1
    dim, formu, formv, stype, mu, mv, nu, nv, ratu, ratv, poleu, polev = stream.ints(12)
    print("head", dim, formu, formv, stype, mu, mv, nu, nv, ratu, ratv, poleu, polev)
    uruns = read_runs(stream, nu + 2 * mu - 1)
    vruns = read_runs(stream, nv + 2 * mv - 1)
    print("uruns", *[m for m, _ in uruns])
    print("vruns", *[m for m, _ in vruns])
    rational = ratu != 0 or ratv != 0
    c = dim + (1 if rational else 0)
    rows = []
    for _ in range(nv + mv):
        row = []
        for _ in range(nu + mu):
            P = stream.doubles(c)
            if not rational:
                P = P + [1.0]
            elif ratu != -1 and ratv != -1:
                P = [x * P[dim] for x in P[:dim]] + [P[dim]]
            row.append(P)
        rows.append(row)
    (n,) = stream.ints(1)
    if n > 0:
        stream.doubles(2 * n)
    print("rest", len(data) - stream.pos)
    uk, vk = full_knots(uruns), full_knots(vruns)
    for k in range(0, len(params), 2):
        u, v = params[k], params[k + 1]
        column = [de_boor(row, uk, mu, u) for row in rows]
        H = de_boor(column, vk, mv, v)
        print("point", *[repr(x / H[dim]) for x in H[:dim]])


if __name__ == "__main__":
    main(sys.argv[1], [float(x) for x in sys.argv[2:]])
