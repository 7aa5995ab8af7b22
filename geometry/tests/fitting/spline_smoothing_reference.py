#!/usr/bin/python3
"""Writes spline_smoothing_reference.txt: spline fits with end conditions,
periodicity, tangent and derivative-normal conditions and smoothing, for
the kernel's ag_bs_fit_step and ag_bs_fit_constrained.

Every case is a block of lines ended by "end":
  case <entry> <degree> <dim> <periodic> <n> <m> <a> <b>
  K <kernel knots>          (the knot vector without its first and last knot)
  U <i> <u>                 data parameters, then per data point optionally
  P|D|G <i> <vector>        point, soft tangent direction, soft derivative normal
  W <j> <w>                 condition parameters, then optionally
  Q|T|H <j> <vector>        hard point, hard tangent, hard derivative normal
  S|E|TS|TE <vector>        ends of ag_bs_fit_step
  C <vector>                expected control points, one line each

The expected control points minimise the weighted sum of squared residuals
of the soft rows subject to the hard rows (dense NumPy solve with Lagrange
multipliers). The smoothing rows C'(t) = 0 and C''(t) = 0 sit at the
midpoints of p equal steps of every span, weighted by the step h times
w1 = (n + 1) 1e-4 a / (p^2 spans) and w2 = (n + 1) 1e-4 b / (p^3 spans).
The plain case (no conditions, no smoothing) is SciPy's make_lsq_spline.
"""
import numpy as np
from scipy.interpolate import BSpline, make_lsq_spline

rng = np.random.default_rng(110)


class Problem:
    def __init__(self, t, p, dim):
        self.t, self.p, self.dim = t, p, dim
        self.ncoef = len(t) - p - 1
        self.soft, self.hard = [], []

    def basis(self, x, order):
        n = self.ncoef
        return np.array([BSpline(self.t, np.eye(n)[j], self.p).derivative(order)(x) if order else
                         BSpline(self.t, np.eye(n)[j], self.p)(x) for j in range(n)])

    def row(self, x, order, v):
        """The coefficients of v . D^order C(x) over the flattened unknowns."""
        b = self.basis(x, order)
        return np.kron(b, np.asarray(v, float))

    def add(self, row, rhs, weight=None):
        if weight is None:
            self.hard.append((row, rhs))
        else:
            self.soft.append((row, rhs, weight))

    def value(self, x, order, P, weight=None):
        for c in range(self.dim):
            e = np.zeros(self.dim)
            e[c] = 1.0
            self.add(self.row(x, order, e), 0.0 if P is None else P[c], weight)

    def parallel_hard(self, x, v):
        m = int(np.argmax(np.abs(v)))
        for c in range(self.dim):
            if c != m:
                u = np.zeros(self.dim)
                u[c], u[m] = 1.0, -v[c] / v[m]
                self.add(self.row(x, 1, u), 0.0)

    def parallel_soft(self, x, v, weight):
        v = np.asarray(v, float)
        M = np.outer(v, v) - v.dot(v) * np.eye(self.dim)
        for c in range(self.dim):
            self.add(self.row(x, 1, M[c]), 0.0, weight)

    def fix(self, index, P):
        for c in range(self.dim):
            r = np.zeros(self.ncoef * self.dim)
            r[index * self.dim + c] = 1.0
            self.add(r, P[c])

    def periodic(self):
        for i in range(self.p):
            for c in range(self.dim):
                r = np.zeros(self.ncoef * self.dim)
                r[i * self.dim + c] = 1.0
                r[(self.ncoef - self.p + i) * self.dim + c] = -1.0
                self.add(r, 0.0)

    def smoothing(self, n, a, b):
        p, t = self.p, self.t
        spans = len(t) - 2 * p - 1
        w1 = (n + 1) * 1e-4 * a / (p * p * spans)
        w2 = (n + 1) * 1e-4 * b / (p ** 3 * spans)
        for s in range(p, p + spans):
            lo, hi = t[s], t[s + 1]
            if hi <= lo:
                continue
            h = (hi - lo) / p
            for j in range(p):
                x = lo + h / 2 + j * h
                if a > 1e-20:
                    self.value(x, 1, None, h * w1)
                if b > 1e-20 and p > 1:
                    self.value(x, 2, None, h * w2)

    def solve(self):
        N = self.ncoef * self.dim
        A = np.array([r for r, _, _ in self.soft])
        y = np.array([v for _, v, _ in self.soft])
        W = np.diag([w for _, _, w in self.soft])
        C = np.array([r for r, _ in self.hard]).reshape(-1, N)
        d = np.array([v for _, v in self.hard])
        k = len(C)
        kkt = np.zeros((N + k, N + k))
        kkt[:N, :N] = A.T @ W @ A
        kkt[N:, :N] = C
        kkt[:N, N:] = C.T
        x = np.linalg.solve(kkt, np.concatenate([A.T @ W @ y, d]))
        return x[:N].reshape(self.ncoef, self.dim)


def fmt(v):
    return " ".join(repr(float(x)) for x in np.atleast_1d(v))


def clamped_knots(p, spans):
    inner = np.sort(rng.uniform(0.0, 4.0, size=spans - 1))
    return np.concatenate([[0.0] * (p + 1), inner, [4.0] * (p + 1)])


def curve(x, dim):
    cols = [np.sin(1.7 * x), np.cos(0.9 * x) * x, 0.3 * x * x][:dim]
    return np.column_stack(cols) + 0.05 * rng.standard_normal((len(x), dim))


def unit(dim):
    v = rng.standard_normal(dim)
    return v / np.linalg.norm(v)


def write(out, entry, prob, periodic, us, data, ws, conds, ends, a, b, coefs):
    p, dim = prob.p, prob.dim
    out.write(f"case {entry} {p} {dim} {periodic} {len(us)} {len(ws)} {a!r} {b!r}\n")
    out.write("K " + fmt(prob.t[1:-1]) + "\n")
    for i, u in enumerate(us):
        out.write(f"U {i} {u!r}\n")
        for key, vec in data.get(i, []):
            out.write(f"{key} {i} {fmt(vec)}\n")
    for j, w in enumerate(ws):
        out.write(f"W {j} {w!r}\n")
        for key, vec in conds.get(j, []):
            out.write(f"{key} {j} {fmt(vec)}\n")
    for key, vec in ends:
        out.write(f"{key} {fmt(vec)}\n")
    for c in coefs:
        out.write("C " + fmt(c) + "\n")
    out.write("end\n")


def step_case(out, spans, dim, count, ends, a, b):
    p = 3
    t = clamped_knots(p, spans)
    us = np.sort(rng.uniform(0.0, 4.0, size=count))
    ys = curve(us, dim)
    prob = Problem(t, p, dim)
    given = {}
    for key in ends:
        given[key] = unit(dim) if key in ("TS", "TE") else rng.standard_normal(dim)
    if "S" in given:
        prob.fix(0, given["S"])
    if "E" in given:
        prob.fix(prob.ncoef - 1, given["E"])
    if "TS" in given:
        prob.parallel_hard(0.0, given["TS"])
    if "TE" in given:
        prob.parallel_hard(4.0, given["TE"])
    prob.smoothing(count, a, b)
    for u, y in zip(us, ys):
        prob.value(u, 0, y, 1.0)
    coefs = prob.solve()
    if not given and a == 0 and b == 0:
        coefs = make_lsq_spline(us, ys, t, k=p).c
    write(out, "step", prob, 0, us, {i: [("P", y)] for i, y in enumerate(ys)}, [], {},
          [(k, given[k]) for k in ends], a, b, coefs)


def constrained_case(out, t, periodic, dim, count, a, b, kinds):
    p = 3
    lo, hi = t[p], t[-p - 1]
    us = np.sort(rng.uniform(lo, hi, size=count))
    ys = curve(us, dim)
    prob = Problem(t, p, dim)
    if periodic:
        prob.periodic()
    data = {}
    for i, (u, y) in enumerate(zip(us, ys)):
        rows = []
        if i % 7 != 3:
            rows.append(("P", y))
            prob.value(u, 0, y, 1.0)
        if "D" in kinds and i % 5 == 1:
            d = 3.0 * rng.standard_normal(dim)
            rows.append(("D", d))
            prob.parallel_soft(u, d, 1.0)
        if "G" in kinds and i % 6 == 2:
            g = rng.standard_normal(dim)
            rows.append(("G", g))
            prob.add(prob.row(u, 1, g), 0.0, 1.0)
        data[i] = rows
    ws = np.sort(rng.uniform(lo, hi, size=3))
    conds = {j: [] for j in range(3)}
    q = rng.standard_normal((2, dim))
    conds[0].append(("Q", q[0]))
    conds[2].append(("Q", q[1]))
    if "H" in kinds:
        conds[1].append(("H", unit(dim)))
    if "T" in kinds:
        conds[2].append(("T", unit(dim)))
    # The hard rows in the order the fit adds them: points, normals, tangents.
    for key in ("Q", "H", "T"):
        for j, w in enumerate(ws):
            for k, vec in conds[j]:
                if k != key:
                    continue
                if key == "Q":
                    prob.value(w, 0, vec)
                elif key == "H":
                    prob.add(prob.row(w, 1, vec), 0.0)
                else:
                    prob.parallel_hard(w, vec)
    prob.smoothing(count, a, b)
    write(out, "constrained", prob, periodic, us, data, ws, conds, [], a, b, prob.solve())


with open("spline_smoothing_reference.txt", "w") as out:
    step_case(out, 6, 2, 40, [], 0.0, 0.0)                       # plain: make_lsq_spline
    step_case(out, 5, 2, 40, ["S", "E"], 0.5, 2.0)               # vector mode, dense
    step_case(out, 12, 3, 200, ["S", "E", "TS", "TE"], 0.3, 1.5)  # scalar mode, sparse
    constrained_case(out, clamped_knots(3, 10), 0, 3, 120, 0.2, 0.8, "DGHT")
    # A periodic cubic on uniform knots: the first three control points are
    # the last three.
    constrained_case(out, np.arange(-3.0, 12.0), 1, 2, 90, 0.1, 0.5, "")
    constrained_case(out, np.arange(-3.0, 9.0), 1, 2, 60, 0.0, 1.0, "GH")
