// Ray crossings and point parity against trimming loops: agreement with the
// even-odd rule on a dense polygon of the loops (random points, and points
// straight below loop vertices), points on the loops, the vertex rule, and
// the lowest crossing of a line with a loop.
#include <cmath>
#include <random>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/uv_loop_fixtures.h"

namespace {

using RayCrossings = KernelTest;

struct Face {
    AG_FACE* face = uv_test::notched_face();
    ~Face() { ag_free(&face); }
};

TEST_F(RayCrossings, ParityAgreesWithDensePolygon)
{
    Face f;
    auto polys = uv_test::polygons(f.face, 100);
    std::mt19937 rng(118);
    std::uniform_real_distribution<double> U(-0.5, 4.5), V(-1.0, 4.5);
    // Vertex abscissae: the ray passes through a vertex (or runs along a
    // side) for every one of them.
    const double vertex_u[] = {0, 1, 1.5, 2, 2.5, 3, 3.2, 3.5, 3.8, 4};
    int checked = 0, inside = 0;
    for (int i = 0; i < 2000; ++i) {
        double u = i % 4 == 0 ? vertex_u[(i / 4) % 10] : U(rng), v = V(rng);
        if (uv_test::polygon_distance(polys, u, v) < 1e-3)
            continue;
        int err = 0;
        int r = ag_face_pt_in(f.face, u, v, &err);
        ASSERT_EQ(r, uv_test::polygon_parity(polys, u, v)) << u << " " << v;
        EXPECT_EQ(err, 0);
        ++checked;
        inside += r;
    }
    EXPECT_GT(checked, 1500);
    EXPECT_GT(inside, 500);
}

TEST_F(RayCrossings, PointsOnTheLoopsAreNegative)
{
    Face f;
    const double on[][2] = {
        {4, 2},                                                // on the right side
        {1.5, 2.5},                                            // on a notch side
        {2, 3},                                                // a notch vertex
        {3, 3},                                                // on the vertical notch side
        {0, 1},                                                // the left side, along u = 0
        {2, -0.5},                                             // the bottom vertex between the cubics
        {2.25, 0.75},                                          // the diamond hole
        {2.5, 1},                                              // its u-extreme vertex
        {3.5 + 0.3 * std::cos(0.7), 2 + 0.3 * std::sin(0.7)},  // the round hole
        {3.5, 1.7},                                            // its lowest point
    };
    for (const auto& p : on) {
        int err = 0;
        EXPECT_LT(ag_face_pt_in(f.face, p[0], p[1], &err), 0) << p[0] << " " << p[1];
    }
}

TEST_F(RayCrossings, VertexCountedOnceAndTouchesNotAtAll)
{
    Face f;
    AG_BOUNDARY* diamond = f.face->ob->next;
    int status = 0;
    // The ray u = 2 from below passes through the vertex (2, 0.5), where the
    // loop continues across, and (2, 1.5): two crossings in all.
    int sum = 0;
    AG_TEDGE* te = diamond->te0;
    do {
        sum += ag_te_ray_crossings(2.0, 0.0, te, &status);
        te = te->next;
    } while (te != diamond->te0);
    EXPECT_EQ(sum, 2);
    // At u = 2.5 the loop touches the ray's line at its vertex and turns
    // back: nothing.
    sum = 0;
    do {
        sum += ag_te_ray_crossings(2.5, 0.0, te, &status);
        te = te->next;
    } while (te != diamond->te0);
    EXPECT_EQ(sum, 0);
    // Directly below the W's peak (2, 3) the outer loop is crossed once by
    // the bottom and once at the peak.
    int err = 0;
    EXPECT_EQ(ag_bnd_pt_in(2.0, 2.0, f.face->ob->te0, 1, &err), 1);
    EXPECT_EQ(ag_bnd_pt_in(2.0, 3.5, f.face->ob->te0, 1, &err), 0);
    // Below the vertical notch side u = 3 (a run along the ray's line).
    EXPECT_EQ(ag_bnd_pt_in(3.0, 1.0, f.face->ob->te0, 1, &err), 1);
}

TEST_F(RayCrossings, BoxesAndEmptyLists)
{
    Face f;
    int err = 0;
    // Outside the outer loop's box: 0 at once; a null loop list is the
    // whole surface; inside a hole: 0.
    EXPECT_EQ(ag_bnds_pt_in(10, 10, f.face->ob, &err), 0);
    EXPECT_EQ(ag_bnds_pt_in(10, 10, nullptr, &err), 1);
    EXPECT_EQ(ag_face_pt_in(f.face, 2.0, 1.0, &err), 0);
    EXPECT_EQ(ag_face_pt_in(f.face, 3.5, 2.0, &err), 0);
    // An inner loop alone: a point outside its box is outside the hole.
    EXPECT_EQ(ag_bnd_pt_in(0.2, 0.2, f.face->ob->next->te0, 0, &err), 1);
}

// The lowest v on the spline where u = x, by bisection.
double bisect_v(AG_SPLINE* bs, double x)
{
    double d[2], P[2];
    ag_bs_domain(bs, d);
    double lo = d[0], hi = d[1];
    for (int i = 0; i < 200; ++i) {
        double m = 0.5 * (lo + hi);
        ag_eval_pt(m, bs, P);
        (P[0] < x ? lo : hi) = m;
    }
    ag_eval_pt(lo, bs, P);
    return P[1];
}

TEST_F(RayCrossings, LowestCrossing)
{
    Face f;
    AG_BOUNDARY* outer = f.face->ob;
    AG_TEDGE* bottom = outer->te0;
    struct Row {
        double X;
        int axis;
        double best;
        AG_TEDGE* te;
        int kind;
    } rows[] = {
        {1.0, 0, bisect_v(bottom->pedge->bs0, 1.0), bottom, 0},  // inside the first cubic
        {2.0, 0, -0.5, bottom, 1},                               // the vertex between the cubics
        {0.0, 0, 0.0, bottom->prev, 2},                          // the left side along the line
        {2.0, 1, 0.0, bottom->prev, 0},                          // the line v = 2 meets the left side first
    };
    for (const Row& r : rows) {
        double best = 100, t = -1;
        AG_TEDGE* te = nullptr;
        int kind = -1, status = -1;
        int got = r.axis == 0 ? ag_bnd_low_cross_u(r.X, outer, 0.0, &best, &te, &t, &kind, &status)
                              : ag_bnd_low_cross_v(r.X, outer, 0.0, &best, &te, &t, &kind, &status);
        ASSERT_EQ(got, 1) << r.X;
        EXPECT_NEAR(best, r.best, 1e-12) << r.X;
        EXPECT_EQ(te, r.te) << r.X;
        EXPECT_EQ(kind, r.kind) << r.X;
        EXPECT_EQ(status, 0);
        // The parameter names the point found.
        double P[2];
        ag_eval_pt(t, te->pedge, P);
        EXPECT_NEAR(P[1 - r.axis], r.best, 1e-12) << r.X;
    }
    // A best below the whole loop: nothing taken, nothing solved.
    double best = -5, t = 0;
    AG_TEDGE* te = nullptr;
    int kind = 0, status = 0;
    EXPECT_EQ(ag_bnd_low_cross_u(1.0, outer, 0.0, &best, &te, &t, &kind, &status), -1);
    EXPECT_EQ(best, -5);
    EXPECT_EQ(te, nullptr);
    // An interior crossing only replaces a strictly higher best; a vertex
    // at the best is taken (ties go to vertices).
    AG_SPLINE* first = bottom->pedge->bs0;
    double v1 = 0;
    ASSERT_EQ(ag_bs_mono_v_at_u(1.0, first, &v1, &t, &status), 1);
    best = v1;
    EXPECT_EQ(ag_bs_low_cross_u(1.0, first, 1e-9, &best, &t, &kind, &status), 0);
    best = -0.5;
    EXPECT_EQ(ag_bs_end_low_u(2.0, first, &best, &t, &kind), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(t, 1.0);
}

}  // namespace
