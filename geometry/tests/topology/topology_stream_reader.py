#!/usr/bin/python3
"""Independent reader of the kernel's topology streams (a shell, a face, a
boundary loop or a trimming edge), decoded from the byte layout alone.

Every int32 is 4 bytes and every float64 8 bytes, most significant byte
first; a nested object is its class name, one NUL byte and its own layout:

AG_TEDGE     int32 edge flag, [edge object], int32 pedge flag, [pedge object],
             int32 revedge, gcon, mono, float64 e_tol, pe_tol
AG_BOUNDARY  int32 n, n AG_TEDGE objects, int32 btype, box
AG_FACE      int32 surface flag, [surface object], (int32 1, AG_BOUNDARY)...,
             int32 0, int32 N, N int32 twin positions within the face
             (1-based, 0 none), int32 flipnorm, ftype, box
AG_SHELL     (int32 1, AG_FACE)..., int32 0, int32 N, N int32 twin
             positions in shell order, int32 outer, box
AG_CURVE     int32 dim, form, nbs, nbs AG_SPLINE objects, box
AG_SPLINE    int32 dim, form, ctype, degree, spans, rat; knot runs (int32
             count, float64 value) up to spans + 2 degree - 1 knots;
             spans + degree control points of dim (+1 when rat) float64; box
AG_SURFACE   as surface_stream_reader.py decodes it
box          int32 n, then n minimum and n maximum float64 when n > 0

Usage: topology_stream_reader.py FILE. Prints the class, the number of
trimming edges, and for each edge in stream order the 0-based position of
its twin (-1 for none), as the face and shell lists give them.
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

    def name(self):
        end = self.data.index(b"\0", self.pos)
        text = self.data[self.pos:end].decode("ascii")
        self.pos = end + 1
        return text


def box(s):
    (n,) = s.ints(1)
    if n > 0:
        s.doubles(2 * n)


def runs(s, count):
    seen = 0
    while seen < count:
        (m,) = s.ints(1)
        s.doubles(1)
        seen += m


def spline(s):
    dim, form, ctype, degree, spans, rat = s.ints(6)
    runs(s, spans + 2 * degree - 1)
    s.doubles((spans + degree) * (dim + (1 if rat else 0)))
    box(s)


def curve(s):
    dim, form, nbs = s.ints(3)
    for _ in range(nbs):
        read_object(s)
    box(s)


def surface(s):
    dim, formu, formv, stype, mu, mv, nu, nv, ratu, ratv, poleu, polev = s.ints(12)
    runs(s, nu + 2 * mu - 1)
    runs(s, nv + 2 * mv - 1)
    s.doubles((nu + mu) * (nv + mv) * (dim + (1 if ratu or ratv else 0)))
    box(s)


def tedge(s, edges):
    edges.append(-1)
    for _ in range(2):
        (flag,) = s.ints(1)
        if flag:
            read_object(s, edges)
    s.ints(3)
    s.doubles(2)


def boundary(s, edges):
    (n,) = s.ints(1)
    for _ in range(n):
        read_object(s, edges)
    s.ints(1)
    box(s)


def twin_list(s, edges, first):
    """Positions 1-based within edges[first:], written as 0-based overall."""
    (n,) = s.ints(1)
    for i, v in enumerate(s.ints(n)):
        if v:
            edges[first + i] = first + v - 1


def face(s, edges):
    first = len(edges)
    (flag,) = s.ints(1)
    if flag:
        read_object(s, edges)
    while s.ints(1)[0] == 1:
        read_object(s, edges)
    twin_list(s, edges, first)
    s.ints(2)
    box(s)


def shell(s, edges):
    first = len(edges)
    while s.ints(1)[0] == 1:
        read_object(s, edges)
    twin_list(s, edges, first)
    s.ints(1)
    box(s)


READERS = {
    "AG_SPLINE": lambda s, e: spline(s),
    "AG_CURVE": lambda s, e: curve(s),
    "AG_SURFACE": lambda s, e: surface(s),
    "AG_TEDGE": tedge,
    "AG_BOUNDARY": boundary,
    "AG_FACE": face,
    "AG_SHELL": shell,
}


def read_object(s, edges=None):
    name = s.name()
    READERS[name](s, edges if edges is not None else [])
    return name


def main(path):
    with open(path, "rb") as f:
        s = Stream(f.read())
    edges = []
    print("class", read_object(s, edges))
    print("rest", len(s.data) - s.pos)
    print("edges", len(edges))
    print("twins", *edges)


if __name__ == "__main__":
    main(sys.argv[1])
