#!/usr/bin/python3
# Writes the seed streams of the kernel containers' fuzz target: one small,
# valid stream per reader (names, then big-endian int32 and float64 fields).
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")


def name(n):
    return n.encode() + b"\0"


def i32(*vs):
    return b"".join(struct.pack(">i", v) for v in vs)


def f64(*vs):
    return b"".join(struct.pack(">d", v) for v in vs)


def point(xs, box=True):
    return name("AG_POINT") + i32(len(xs)) + f64(*xs) + i32(1 if box else 0)


def box(lo, hi):
    return i32(len(lo)) + f64(*lo) + f64(*hi)


def cp_list(pts, with_box=True):
    dim = len(pts[0])
    body = i32(len(pts), dim) + b"".join(f64(*p) for p in pts)
    if with_box:
        lo = [min(p[k] for p in pts) for k in range(dim)]
        hi = [max(p[k] for p in pts) for k in range(dim)]
        body += box(lo, hi)
    else:
        body += i32(0)
    return name("AG_CP_LIST") + body


seeds = {
    "point": point([1.0, 2.0, 3.0]),
    "point_empty": name("AG_POINT") + i32(0),
    "list": name("AG_LIST") + i32(2) + point([0.0, 1.0]) + point([2.0, 3.0], False),
    "list_nested": name("AG_LIST") + i32(1) + name("AG_LIST") + i32(1) + point([5.0]),
    "cp_list": cp_list([[0.0, 0.0], [1.0, 2.0], [3.0, -1.0]]),
    "cpl_list": name("AG_CPL_LIST") + i32(1) + cp_list([[0.0, 0.0, 0.0], [1.0, 1.0, 1.0]]) + i32(1)
    + cp_list([[2.0, 0.0, 1.0]], False) + i32(0) + box([0.0, 0.0, 0.0], [2.0, 1.0, 1.0]),
    "sp_array": name("AG_SP_ARRAY") + i32(3, 3, 2) + f64(*[float(k) for k in range(18)]) + i32(0),
    "crvs_list": name("AG_CRVS_LIST") + i32(1) + point([1.0, 1.0]) + i32(1) + point([2.0, 2.0]) + i32(0),
    "srfs_list": name("AG_SRFS_LIST") + i32(0),
}

os.makedirs(HERE, exist_ok=True)
for key, data in seeds.items():
    with open(os.path.join(HERE, key), "wb") as f:
        f.write(data)
