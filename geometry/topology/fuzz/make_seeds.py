#!/usr/bin/python3
"""Writes the seeds of the patch, mesh, plate and tessellation records read
by this fuzz target (the topology seeds beside them were written by the
kernel itself): the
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


def tss_mesh(level, polygons, edges, vertices, blocks=(20, 40, 20)):
    """polygons: (level, edge count, first edge); edges: (next, along,
    twin + 1, start, end, [u, v, s, t] * 2); vertices: (first edge, x, y, z)."""
    data = b"AG_TSS_MESH\0" + ints(len(polygons), len(edges), len(vertices), level)
    for lv, count, first in polygons:
        data += ints(lv, count) + (ints(first) if count > 0 else b"")
    for nxt, along, twin, start, end, params in edges:
        data += ints(nxt, along, twin, start, end) + doubles(*params)
    for first, x, y, z in vertices:
        data += ints(first) + doubles(x, y, z)
    return data + ints(*blocks)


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
    # One triangle, and the unit square as two triangles whose diagonals
    # are twins.
    uv = [(0, 0), (1, 0), (1, 1), (0, 1)]

    def edge(nxt, a, b, twin=0):
        return (nxt, 0, twin, a, b, [uv[a][0], uv[a][1], 0, 0, uv[b][0], uv[b][1], 0, 0])

    corners = [(0, 0, 0, 0), (1, 1, 0, 0), (2, 1, 1, 0), (4, 0, 1, 0)]
    write("tss_triangle", tss_mesh(1, [(1, 3, 0)], [edge(1, 0, 1), edge(2, 1, 2), edge(0, 2, 0)], corners[:3]))
    write("tss_two_triangles", tss_mesh(2, [(2, 3, 0), (2, 3, 3)],
                                        [edge(1, 0, 1), edge(2, 1, 2), edge(0, 2, 0, 4),
                                         edge(4, 0, 2, 3), edge(5, 2, 3), edge(3, 3, 0)], corners))


if __name__ == "__main__":
    main()
