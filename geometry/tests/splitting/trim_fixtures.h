// Shared pieces of the trimming and splitting tests: a unit-square face in
// z = 0, its sides, a straight (u, v) segment with its image in z = 0, and
// the members of a ring; a spline whose evaluations fail.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "geometry/ag_topology.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace trim_test {

// The plane z = 0 over [0, 1]^2 moved to origin, with its natural loop.
inline AG_FACE* unit_square(const double* origin = nullptr)
{
    static const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0};
    AG_SURFACE* srf = topo_test::plane(origin ? origin : O, X, Y);
    return ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1));
}

// The unit square with a clockwise window [a, b]^2 cut out.
inline AG_FACE* square_with_window(double a, double b)
{
    AG_FACE* f = unit_square();
    const double uv[4][2] = {{a, a}, {a, b}, {b, b}, {b, a}};
    AG_TEDGE* first = nullptr;
    AG_TEDGE* prev = nullptr;
    for (int i = 0; i < 4; ++i) {
        const double* p = uv[i];
        const double* q = uv[(i + 1) % 4];
        const double P[3] = {p[0], p[1], 0}, Q[3] = {q[0], q[1], 0};
        prev = ag_te_new(nullptr, prev, nullptr, topo_test::line(P, Q, 3, 0, 1), 1e-9, 0, -1, 1,
                         topo_test::line(p, q, 2, 0, 1), 0, nullptr);
        if (!first)
            first = prev;
    }
    ag_bnd_new(nullptr, f->ob, f, 1, first);
    return f;
}

// 0 v-min, 1 u-max, 2 v-max, 3 u-min.
inline AG_TEDGE* side(AG_FACE* face, int k)
{
    AG_TEDGE* te = face->ob->te0;
    for (int i = 0; i < k; ++i)
        te = te->next;
    return te;
}

// Two unit squares side by side in one ring (the second from x = 1), paired
// along x = 1 when twinned; returns the left one.
inline AG_FACE* two_squares(bool twinned)
{
    static const double O2[3] = {1, 0, 0};
    AG_FACE* left = unit_square();
    AG_FACE* right = unit_square(O2);
    left->next = left->prev = right;
    right->next = right->prev = left;
    if (twinned)
        topo_test::make_twins(side(left, 1), side(right, 3));
    return left;
}

// (u0, v0) -> (u1, v1) over [0, 1], and the same in z = 0.
struct Segment {
    AG_CURVE* uv = nullptr;
    AG_CURVE* xyz = nullptr;
    Segment(double u0, double v0, double u1, double v1)
    {
        const double a2[2] = {u0, v0}, b2[2] = {u1, v1}, a3[3] = {u0, v0, 0}, b3[3] = {u1, v1, 0};
        uv = topo_test::line(a2, b2, 2, 0, 1);
        xyz = topo_test::line(a3, b3, 3, 0, 1);
    }
    ~Segment()
    {
        ag_free(&uv);
        ag_free(&xyz);
    }
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;
};

// Moves the splines of *part to the end of whole (left as they are: no
// join, so a gap makes a curve of separate strokes) and frees *part.
inline void append_splines(AG_CURVE* whole, AG_CURVE** part)
{
    ag_crv_append_bs(whole, (*part)->bs0);
    (*part)->bs0 = (*part)->bs = nullptr;
    (*part)->nbs = 0;
    ag_free(part);
}

// The members of the ring from head, in ring order (none for null).
template <class T>
std::vector<T*> ring_members(T* head)
{
    std::vector<T*> out;
    if (T* r = head)
        do {
            out.push_back(r);
            r = r->next;
        } while (r && r != head);
    return out;
}

// From now on every evaluation of bs fails, as an attached evaluator's can.
inline void fail_evaluations(AG_SPLINE* bs)
{
    AG_BS_EVALUATOR* rec = ag_bs_evaluator_new(
        bs, 0.0, 0, nullptr, nullptr, [](double, int, void*, double**) { return -1; }, nullptr);
    ASSERT_NE(rec, nullptr);
    ag_attr_set(&bs->attributes, rec, AG_ATTR_BS_EVALUATOR, sizeof *rec, 0);
}

}  // namespace trim_test
