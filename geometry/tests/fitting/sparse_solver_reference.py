#!/usr/bin/python3
"""Writes sparse_solver_reference.txt: random sparse and banded square
systems with several right-hand sides, solved by numpy.linalg.solve, for the
kernel's sparse eliminations.

Each case is
  case <name> <n> <dim> <nonzeros>
  <i> <j> <a_ij>          (one line per nonzero)
  <b_i0> .. <b_i,dim-1>   (n lines)
  <x_i0> .. <x_i,dim-1>   (n lines)
The "general" systems have zeros on the diagonal, so that the solvers must
exchange rows, and need the scaled pivot choice; the diagonally dominant and
banded ones suit the first-usable pivot choice as well.
"""
import numpy as np

rng = np.random.default_rng(20261218)


def sparse(n, per_row):
    while True:
        a = np.zeros((n, n))
        for i in range(n):
            cols = rng.choice(n, size=per_row, replace=False)
            a[i, cols] = rng.uniform(-1, 1, size=per_row)
        # A permuted diagonal keeps the system regular while leaving zeros
        # on the diagonal itself.
        perm = rng.permutation(n)
        a[np.arange(n), perm] += rng.choice([-1, 1], size=n) * rng.uniform(1, 2, size=n)
        if np.linalg.cond(a) < 1e6:
            return a


def dominant(n, per_row):
    a = np.zeros((n, n))
    for i in range(n):
        cols = rng.choice(n, size=per_row, replace=False)
        a[i, cols] = rng.uniform(-1, 1, size=per_row)
        a[i, i] = rng.choice([-1, 1]) * (np.abs(a[i]).sum() + rng.uniform(0.5, 1))
    return a


def banded(n, half):
    while True:
        a = np.zeros((n, n))
        for i in range(n):
            for j in range(max(0, i - half), min(n, i + half + 1)):
                a[i, j] = rng.uniform(-1, 1)
            a[i, i] += 3.0 * rng.choice([-1, 1])
        a[0, 0] = 0.0  # the first pivot must come from another row
        if np.linalg.cond(a) < 1e6:
            return a


CASES = [("general7", sparse(7, 2), 3), ("general40", sparse(40, 4), 2), ("general150", sparse(150, 5), 3),
         ("dominant60", dominant(60, 4), 3), ("banded12", banded(12, 2), 1), ("banded120", banded(120, 3), 4)]

with open("sparse_solver_reference.txt", "w") as out:
    for name, a, dim in CASES:
        n = a.shape[0]
        b = rng.uniform(-10, 10, size=(n, dim))
        x = np.linalg.solve(a, b)
        nz = np.argwhere(a != 0.0)
        out.write(f"case {name} {n} {dim} {len(nz)}\n")
        for i, j in nz:
            out.write(f"{i} {j} {float(a[i, j])!r}\n")
        for row in b:
            out.write(" ".join(repr(float(v)) for v in row) + "\n")
        for row in x:
            out.write(" ".join(repr(float(v)) for v in row) + "\n")
