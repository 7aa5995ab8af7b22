// Boundary pieces of two faces on one plane: the driver on two overlapping
// squares gives the sides of their common rectangle as new edges (the
// stretches of each square's sides lying in the other), lengths and ends
// against the closed form, every piece once; which face's old edge
// carries a piece both carry; a stretch already made is covered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_topology.h"
#include "geometry/ag_xff_boundary.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using XffBoundaryEdges = KernelTest;

// The square [x0, x0 + w] x [y0, y0 + w] of z = 0.
AG_FACE* square(double x0, double y0, double w, int flip = 0)
{
    const double o[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
    const double rect[4] = {x0, y0, x0 + w, y0 + w};
    AG_SURFACE* srf = ag_srf_plane_rect(o, a, b, rect);
    return ag_face_new(nullptr, nullptr, nullptr, srf, flip, 0, ag_srf_boundary(srf, 1));
}

struct PairRun {
    AG_XFF_HEADER hdr{};
    int err = 0, made = 0;
    PairRun(AG_FACE* a, AG_FACE* b)
    {
        hdr.fA = a;
        hdr.fB = b;
        hdr.ftol = 1e-6;
        made = ag_x_face_face(&hdr, &err);
    }
    ~PairRun()
    {
        ag_tedl_ring_free(&hdr.nteAdp);
        ag_tedl_ring_free(&hdr.nteBdp);
        ag_face_release(&hdr.fA);
        ag_face_release(&hdr.fB);
    }
};

struct Piece {
    double P[3], Q[3], length;
};

// Every pair of the rings: twins linked, both (u, v) curves mapping onto
// the 3D curve at the same parameters, the ids of the two ends distinct.
std::vector<Piece> pieces(const PairRun& r)
{
    std::vector<Piece> out;
    AG_TEDL* a = r.hdr.nteAdp;
    AG_TEDL* b = r.hdr.nteBdp;
    if (!a || !b)
        return out;
    do {
        EXPECT_EQ(a->te->twin, b->te);
        EXPECT_EQ(b->te->twin, a->te);
        EXPECT_NE(a->V_id0, a->V_id1);
        AG_CURVE* c = static_cast<AG_CURVE*>(ag_te_edge(a->te));
        double d[2];
        ag_domain(c, d);
        for (double f : {0.0, 0.3, 1.0}) {
            double t = d[0] + f * (d[1] - d[0]), P[3], uv[2], S[3];
            ag_eval_pt(t, c, P);
            const AG_TEDL* recs[2] = {a, b};
            AG_SURFACE* srfs[2] = {r.hdr.fA->srf, r.hdr.fB->srf};
            for (int k = 0; k < 2; ++k) {
                double pd[2];
                ag_domain(recs[k]->te->pedge, pd);
                double tp = recs[k]->te->revedge ? pd[1] - (t - d[0]) : t;
                ag_eval_pt(tp, recs[k]->te->pedge, uv);
                ag_srf_eval_pt(uv[0], uv[1], srfs[k], S);
                EXPECT_LT(ag_v_dist(S, P, 3), 1e-9) << "face " << k << " at " << f;
            }
        }
        Piece p;
        ag_crv_end_pt(c, 0, p.P);
        ag_crv_end_pt(c, 1, p.Q);
        p.length = ag_v_dist(p.P, p.Q, 3);
        out.push_back(p);
        a = a->next;
        b = b->next;
    } while (a != r.hdr.nteAdp);
    return out;
}

// The four sides of the rectangle [x0, x1] x [y0, y1], each once in either
// direction.
void expect_rectangle(const std::vector<Piece>& got, double x0, double y0, double x1, double y1)
{
    const double C[4][3] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const double* a = C[i];
        const double* b = C[(i + 1) % 4];
        int n = 0;
        for (const Piece& p : got)
            if ((ag_v_dist(p.P, a, 3) < 1e-9 && ag_v_dist(p.Q, b, 3) < 1e-9) ||
                (ag_v_dist(p.P, b, 3) < 1e-9 && ag_v_dist(p.Q, a, 3) < 1e-9))
                ++n;
        EXPECT_EQ(n, 1) << "side " << i;
    }
}

TEST_F(XffBoundaryEdges, OverlappingSquaresGiveTheirCommonRectangle)
{
    // The unit square and [0.5, 1.5] x [-0.5, 0.5]: the stretches of each
    // square's sides inside the other bound [0.5, 1] x [0, 0.5].
    PairRun r(square(0, 0, 1), square(0.5, -0.5, 1));
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.made, 4);
    std::vector<Piece> got = pieces(r);
    expect_rectangle(got, 0.5, 0, 1, 0.5);
    for (const Piece& p : got)
        EXPECT_NEAR(p.length, 0.5, 1e-12);
}

TEST_F(XffBoundaryEdges, SquareInsideAnotherAndFlippedFaces)
{
    struct Row {
        double x0, y0, w;
        int flipA, flipB;
        double r[4];
    } rows[] = {
        {0.5, -0.5, 1, 1, 0, {0.5, 0, 1, 0.5}},             // A flipped
        {0.5, -0.5, 1, 1, 1, {0.5, 0, 1, 0.5}},             // both flipped
        {0.25, 0.25, 0.5, 0, 0, {0.25, 0.25, 0.75, 0.75}},  // B inside A: its whole boundary
    };
    for (const Row& w : rows) {
        SCOPED_TRACE(w.x0);
        PairRun r(square(0, 0, 1, w.flipA), square(w.x0, w.y0, w.w, w.flipB));
        EXPECT_EQ(r.err, 0);
        EXPECT_EQ(r.made, 4);
        expect_rectangle(pieces(r), w.r[0], w.r[1], w.r[2], w.r[3]);
    }
}

// The tedge of face whose middle point is M.
AG_TEDGE* side_through(AG_FACE* face, const double* M)
{
    AG_TEDGE* t = face->ob->te0;
    do {
        double P[3];
        topo_test::mid_point(t, P);
        if (ag_v_dist(P, M, 3) < 1e-12)
            return t;
        t = t->next;
    } while (t != face->ob->te0);
    return nullptr;
}

TEST_F(XffBoundaryEdges, CarrierIsFaceBsEdgeUnlessItsToleranceIsLarger)
{
    // Two squares sharing the side y = 0; a stretch from x = 0.2 to 0.7 on
    // both faces' edges. The carrier's own (u, v) curve is a piece of its
    // straight pedge (degree 1); the other face's is fitted (cubic).
    AG_FACE* A = square(0, 0, 1);
    AG_FACE* B = square(0, -1, 1);
    const double mA[3] = {0.5, 0, 0};
    AG_TEDGE* teA = side_through(A, mA);
    AG_TEDGE* teB = side_through(B, mA);
    ASSERT_NE(teA, nullptr);
    ASSERT_NE(teB, nullptr);
    for (double tolB : {teA->e_tol, 2 * teA->e_tol + 1e-7}) {
        teB->e_tol = tolB;
        AG_XFF_VTX v[2]{};
        const double xs[2] = {0.2, 0.7};
        for (int i = 0; i < 2; ++i) {
            const double P[3] = {xs[i], 0, 0};
            int flag = 0;
            ag_v_copy(P, v[i].P, 3);
            v[i].uvA[0] = v[i].uvB[0] = xs[i];
            ag_crv_closest_param(static_cast<AG_CURVE*>(ag_te_edge(teA)), P, &v[i].tA, &flag);
            ag_crv_closest_param(static_cast<AG_CURVE*>(ag_te_edge(teB)), P, &v[i].tB, &flag);
            v[i].teA = teA;
            v[i].teB = teB;
            v[i].bflagA = v[i].bflagB = 1;
            v[i].vidA = i + 1;
        }
        AG_XFF_PAIR pair{};
        pair.faceA = A;
        pair.faceB = B;
        AG_TEDL* ra = nullptr;
        AG_TEDL* rb = nullptr;
        int err = 0;
        ASSERT_EQ(ag_xff_boundary_edge_make(&pair, 1e-6, &ra, &rb, &err, &v[1], &v[0]), 1);
        bool b_carries = tolB <= teA->e_tol;
        SCOPED_TRACE(b_carries ? "B carries" : "A carries");
        EXPECT_EQ(ra->te->pedge->bs0->degree, b_carries ? 3 : 1);
        EXPECT_EQ(rb->te->pedge->bs0->degree, b_carries ? 1 : 3);
        AG_CURVE* c = static_cast<AG_CURVE*>(ag_te_edge(ra->te));
        double P[3], Q[3];
        ag_crv_end_pt(c, 0, P);
        ag_crv_end_pt(c, 1, Q);
        EXPECT_LT(ag_v_dist(P, v[0].P, 3), 1e-12);
        EXPECT_LT(ag_v_dist(Q, v[1].P, 3), 1e-12);
        ag_tedl_ring_free(&ra);
        ag_tedl_ring_free(&rb);
    }
    ag_face_release(&A);
    ag_face_release(&B);
}

TEST_F(XffBoundaryEdges, CoveredStretchIsSkipped)
{
    PairRun r(square(0, 0, 1), square(0.5, -0.5, 1));
    ASSERT_EQ(r.made, 4);
    AG_TEDGE* lower = r.hdr.fA->ob->te0;  // y = 0, along +x
    AG_CURVE* c = static_cast<AG_CURVE*>(ag_te_edge(lower));
    auto vertex_at = [&](double x) {
        AG_XFF_VTX v{};
        const double P[3] = {x, 0, 0};
        int flag = 0;
        ag_crv_closest_param(c, P, &v.tA, &flag);
        v.teA = lower;
        v.bflagA = 1;
        return v;
    };
    AG_XFF_VTX a = vertex_at(0.5), b = vertex_at(1.0), o = vertex_at(0.0);
    EXPECT_EQ(ag_xff_seg_covered(&b, &a, r.hdr.nteAdp, r.hdr.nteBdp, 1e-6), 1);
    EXPECT_EQ(ag_xff_seg_covered(&a, &b, r.hdr.nteAdp, r.hdr.nteBdp, 1e-6), 1);
    EXPECT_EQ(ag_xff_seg_covered(&a, &o, r.hdr.nteAdp, r.hdr.nteBdp, 1e-6), 0);
    b.teA = lower->next;  // no shared edge
    EXPECT_EQ(ag_xff_seg_covered(&b, &a, r.hdr.nteAdp, r.hdr.nteBdp, 1e-6), 0);
    EXPECT_EQ(ag_xff_seg_covered(&b, &a, nullptr, nullptr, 1e-6), 0);
}

}  // namespace
