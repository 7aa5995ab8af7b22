// Faces on planes over [0, 1]^2 with polygon loops in parameter space, for
// the face-rebuilding tests.
#pragma once

#include <vector>

#include "geometry/ag_face_rebuild.h"
#include "geometry/tests/topology/topology_fixtures.h"
#include "geometry/tests/topology/uv_loop_fixtures.h"

namespace rebuild_test {

// The plane z = 0 over [0, 1]^2 in n by n linear spans.
inline AG_SURFACE* plane(int n)
{
    std::vector<double> knots;
    for (int i = 0; i <= n; ++i)
        knots.push_back(double(i) / n);
    std::vector<double> pts;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            pts.insert(pts.end(), {double(i) / n, double(j) / n, 0.0});
    int err = 0;
    return ag_srf_build(1, n, knots.data(), 1, n, knots.data(), 0, 0, pts.data(), 3, 0, &err);
}

// An axis-aligned rectangle loop, counter-clockwise for an outer loop
// (btype 0) and clockwise for a hole; linked after prev when given.
inline AG_BOUNDARY* rect(double u0, double v0, double u1, double v1, int btype, AG_BOUNDARY* prev = nullptr)
{
    std::vector<double> ccw = {u0, v0, u1, v0, u1, v1, u0, v1};
    std::vector<double> cw = {u0, v0, u0, v1, u1, v1, u1, v0};
    return uv_test::polygon(btype == 0 ? ccw : cw, btype, prev);
}

// A face on its own surface whose outer loop is the given rectangle.
inline AG_FACE* face(AG_SURFACE* srf, double u0 = 0, double v0 = 0, double u1 = 1, double v1 = 1)
{
    return ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, rect(u0, v0, u1, v1, 0));
}

// Frees a ring of faces, clearing the surface pointers the others share
// with the first face.
inline void free_faces(AG_FACE* first)
{
    if (!first)
        return;
    for (AG_FACE* f = first->next; f && f != first; f = f->next)
        if (f->srf == first->srf)
            f->srf = nullptr;
    while (first) {
        AG_FACE* next = first->next != first ? first->next : nullptr;
        ag_free(&first);
        first = next;
    }
}

}  // namespace rebuild_test
