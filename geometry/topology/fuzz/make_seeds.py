#!/usr/bin/python3
"""Writes the seeds of the patch and mesh records read by this fuzz target
(the topology seeds beside them were written by the kernel itself): the
class name with its NUL, then the class's layout in big-endian int32 and
float64. Run it from this folder to regenerate them."""
import struct


def ints(*values):
    return b"".join(struct.pack(">i", v) for v in values)


def doubles(*values):
    return b"".join(struct.pack(">d", v) for v in values)


def tribezier(degree, dim, rat, ptype, values):
    return b"AG_TRIBEZIER\0" + ints(dim, degree, rat, ptype) + doubles(*values)


def meshvertex(label, point, edgecnt):
    return b"AG_MESHVERTEX\0" + ints(label) + doubles(*point) + ints(edgecnt)


def meshedge(label, tangent0, tangent1):
    data = b"AG_MESHEDGE\0" + ints(label)
    for t in (tangent0, tangent1):
        data += ints(1) + doubles(*t) if t else ints(0)
    return data


def plate(frame, thickness, shift, components):
    data = b"AG_PLATE\0" + doubles(*frame) + doubles(thickness, shift) + ints(len(components))
    for kinds, points in components:
        data += ints(len(kinds)) + bytes(kinds) + ints(len(points)) + doubles(*points)
    return data


def write(name, data):
    with open("seeds/" + name, "wb") as out:
        out.write(data)


def main():
    # A flat linear triangle in the plane.
    write("tribez_linear_2d", tribezier(1, 2, 0, 0, [0, 0, 1, 0, 0, 1]))
    # A rational cubic in space: ten points of (w·x, w·y, w·z, w).
    cubic = []
    for s in range(4):
        for j in range(s + 1):
            w = 1.0 + 0.1 * j
            cubic += [w * (s - j) / 3.0, w * j / 3.0, w * 0.2 * s * (3 - s), w]
    write("tribez_cubic_rational", tribezier(3, 3, 1, 4, cubic))
    write("meshvertex_three_edges", meshvertex(7, (1.0, 2.0, 3.0), 3))
    write("meshedge_one_tangent", meshedge(5, None, (0.0, 0.6, 0.8)))
    write("meshface", b"AG_MESHFACE\0" + ints(12))
    # The unit square plate with a half-disc hole of a line and an arc.
    square = ([1, 1, 1, 1], [0, 0, 1, 0, 1, 1, 0, 1])
    hole = ([1, 2], [0.2, 0.5, 0.8, 0.5, 0.5, 0.8])
    write("plate_square_with_hole", plate([0, 0, 0, 1, 0, 0, 0, 1, 0], 0.1, 0.0, [square, hole]))


if __name__ == "__main__":
    main()
