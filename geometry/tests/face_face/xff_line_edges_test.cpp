// Straight face/face edges: which crossing vertices lie on a line, which
// end vertex a start vertex pairs with, the edges of two planes (on both
// surfaces, their (u, v) curves mapping onto the line, lengths from the
// closed form) and the exact (u, v) image of a segment on a bilinear patch.
#include <cmath>

#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xff_driver.h"
#include "geometry/tests/face_face/xff_edge_checks.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using XffLineEdges = KernelTest;
using xff_checks::FacePair;

AG_SURFACE* plane(const double* p, const double* a, const double* b, double half = 1.0)
{
    const double rect[4] = {-half, -half, half, half};
    return ag_srf_plane_rect(p, a, b, rect);
}

TEST_F(XffLineEdges, VertexOnLineIsJudgedRelativeToItsDistance)
{
    const double P[3] = {0, 0, 0}, D[3] = {1, 0, 0};
    struct Case {
        double x, off;
        double T[3];
        int on;
    } cases[] = {
        {10, 0.9e-3, {1, 0, 0}, 1},        // t = 100 widens the tolerance
        {0.5, 0.9e-3, {1, 0, 0}, 0},       // near P the plain tolerance holds
        {0.5, 0.9e-4, {1, 0, 0}, 1},       // within it
        {10, 0.9e-3, {-1, 0, 0}, 0},       // runs against the line
        {10, 0, {0.9999, 0.01414, 0}, 0},  // more than half a degree off
        {-3, 0, {1, 0, 0}, 1},             // behind P: h is negative
    };
    for (const Case& c : cases) {
        AG_XFF_VTX v{};
        v.P[0] = c.x;
        v.P[1] = c.off;
        ag_v_copy(c.T, v.T, 3);
        double h = 99;
        EXPECT_EQ(ag_xff_vertex_on_line(&v, P, D, 1e-4, AG_XFF_COS_TOL, &h), c.on) << c.x << " " << c.off;
        EXPECT_NEAR(h, c.x, 1e-12);
    }
}

TEST_F(XffLineEdges, StartPairsWithTheNearestEndBeyondIt)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, D[3] = {1, 0, 0};
    FacePair fp(plane(o, x, y, 10), plane(o, x, y, 10));
    const double p0[3] = {0, 0, 0}, p1[3] = {3, 0, 0}, p2[3] = {2, 0, 0}, p3[3] = {2, 0, 0}, p4[3] = {5e-7, 0, 0};
    AG_XFF_VTX* start = fp.add(1, p0, D, -2);
    fp.add(2, p1, D, 2);
    AG_XFF_VTX* first_at_2 = fp.add(3, p2, D, 2);
    fp.add(4, p3, D, 2);
    fp.add(5, p4, D, 2);  // not beyond the start by 1e-6
    double h = 0;
    EXPECT_EQ(ag_xff_line_end_vertex(start, o, D, 1e-6, AG_XFF_COS_TOL, &fp.pair, &h), first_at_2);
    EXPECT_EQ(h, 2.0);
    const double p5[3] = {4, 0, 0};
    AG_XFF_VTX* late = fp.add(6, p5, D, -2);
    EXPECT_EQ(ag_xff_line_end_vertex(late, o, D, 1e-6, AG_XFF_COS_TOL, &fp.pair, &h), nullptr);
}

// The edge of two crossing planes is made or the pair fails: with the n-th
// allocation refused (its 3D or (u, v) curve, its tedges or records), the
// pair reports the failure through the error hook with no edge left, never
// answers with the edge missing. The sweep ends when the pair asks for no
// more blocks than it is given.
TEST_F(XffLineEdges, APlanePairsEdgeIsMadeOrThePairFailsWhenMemoryRunsOut)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, b[3] = {0, 0.6, 0.8};
    // The line runs along nB x nA = -x.
    const double D[3] = {-1, 0, 0}, pS[3] = {1, 0, 0}, pE[3] = {-1, 0, 0};
    for (long refusal = 0;; ++refusal) {
        SCOPED_TRACE(testing::Message() << "refusal " << refusal);
        ASSERT_LT(refusal, 200);
        FacePair fp(plane(o, x, y), plane(o, x, b, 2));
        fp.add(1, pS, D, -2);
        fp.add(2, pE, D, 2);
        // The planes' records are read once before the sweep.
        int err = 0;
        ASSERT_TRUE(ag_xff_srf_is_plane(fp.pair.faceA->srf, &err) && ag_xff_srf_is_plane(fp.pair.faceB->srf, &err));
        bool refused = false;
        {
            heard_errors::Recording recording;
            ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
            kernel_test::refuse_at() = refusal;
            ag_xff_plane_plane(&fp.pair, 1e-6, &fp.ringA, &fp.ringB, &err);
            refused = kernel_test::refuse_at() < 0;
            kernel_test::refuse_at() = -1;
            ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
            EXPECT_EQ(err != 0, !heard_errors::list().empty());
        }
        EXPECT_EQ(fp.count(), err ? 0 : 1);
        if (!refused)
            break;
    }
}

// Two square faces that cross: the plane z = 0 and the tilted plane
// through the x axis; the crossing vertices are where the x axis leaves
// the faces.
TEST_F(XffLineEdges, PlanesCrossingGiveOneEdgeOnBoth)
{
    for (double tilt : {0.3, 1.0, M_PI / 2}) {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        const double b[3] = {0, std::cos(tilt), std::sin(tilt)};
        FacePair fp(plane(o, x, y), plane(o, x, b, 2));
        // The line's direction is nB x nA.
        double nA[3] = {0, 0, 1}, nB[3], D[3];
        ag_v_cross(x, b, nB);
        ag_v_cross(nB, nA, D);
        ag_v_unit(D, 3);
        const double s = D[0] > 0 ? 1 : -1;
        const double pS[3] = {-s, 0, 0}, pE[3] = {s, 0, 0};
        fp.add(1, pS, D, -2);
        fp.add(2, pE, D, 2);
        int err = 0;
        ag_xff_plane_plane(&fp.pair, 1e-6, &fp.ringA, &fp.ringB, &err);
        EXPECT_EQ(err, 0);
        ASSERT_EQ(fp.count(), 1) << tilt;
        EXPECT_NEAR(xff_checks::check_rings(fp, 1e-12), 2.0, 1e-12);
        EXPECT_EQ(fp.ringA->V_id0, 1);
        EXPECT_EQ(fp.ringA->V_id1, 2);
        EXPECT_EQ(fp.ringA->lhs, 1);
        EXPECT_EQ(fp.ringA->rhs, -1);
        EXPECT_EQ(fp.ringA->te->e_tol, 0.0);  // vertices exactly on both planes
        EXPECT_EQ(fp.ringA->te->gcon, 0);
    }
}

TEST_F(XffLineEdges, ParallelPlanesGiveNoEdge)
{
    const double o[3] = {0, 0, 0}, up[3] = {0, 0, 0.5}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, D[3] = {1, 0, 0};
    FacePair fp(plane(o, x, y), plane(up, x, y));
    const double p0[3] = {-1, 0, 0}, p1[3] = {1, 0, 0};
    fp.add(1, p0, D, -2);
    fp.add(2, p1, D, 2);
    int err = 0;
    ag_xff_plane_plane(&fp.pair, 1e-6, &fp.ringA, &fp.ringB, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(fp.ringA, nullptr);
    EXPECT_EQ(fp.ringB, nullptr);
}

TEST_F(XffLineEdges, EdgeToleranceFollowsHowFarTheVerticesLieOffTheSurfaces)
{
    struct Case {
        double off, tol;
    } cases[] = {{0, 0}, {1e-16, 0}, {1e-9, 1e-6}, {3e-6, 3e-6}};
    for (const Case& c : cases) {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, D[3] = {1, 0, 0};
        FacePair fp(plane(o, x, y), plane(o, x, z));
        const double p0[3] = {-1, 0, 0}, p1[3] = {1, 0, 0};
        fp.add(1, p0, D, -2);
        AG_XFF_VTX* end = fp.add(2, p1, D, 2);
        end->P[1] = c.off;  // its (u, v) on both stay where they were
        int err = 0;
        ag_xff_line_edges(&fp.pair, o, D, 1e-4, AG_XFF_COS_TOL, &ag_xff_transversal, &fp.ringA, &fp.ringB, &err);
        EXPECT_EQ(err, 0);
        ASSERT_EQ(fp.count(), 1);
        EXPECT_NEAR(fp.ringA->te->e_tol, c.tol, 1e-15) << c.off;
        EXPECT_NEAR(fp.ringA->te->pe_tol, c.tol, 1e-15);
        EXPECT_NEAR(fp.ringB->te->e_tol, c.tol, 1e-15);
    }
}

int failing_evaluation(double, double, int, int, AG_SURFACE*, double**) { return -1; }

// The edge's tolerance on a surface comes from its points at the vertices:
// one that cannot be evaluated ends the pair instead of measuring from
// points never written.
TEST_F(XffLineEdges, ASurfaceThatCannotBeEvaluatedEndsThePairWithOneReport)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, D[3] = {1, 0, 0};
    for (int side = 0; side < 2; ++side) {
        FacePair fp(plane(o, x, y), plane(o, x, z));
        AG_SURFACE* broken = side ? fp.pair.faceB->srf : fp.pair.faceA->srf;
        AG_SRF_EVALUATOR* rec =
            ag_srf_evaluator_new(broken, 0.0, 0, nullptr, nullptr, failing_evaluation, nullptr, nullptr);
        ASSERT_EQ(ag_srf_evaluator_attach(broken, rec), 0);
        const double p0[3] = {-1, 0, 0}, p1[3] = {1, 0, 0};
        fp.add(1, p0, D, -2);
        fp.add(2, p1, D, 2);
        int err = 0;
        heard_errors::Recording heard;
        ag_xff_line_edges(&fp.pair, o, D, 1e-4, AG_XFF_COS_TOL, &ag_xff_transversal, &fp.ringA, &fp.ringB, &err);
        EXPECT_EQ(err, AG_XFF_ERR_UNFITTED) << side;
        EXPECT_EQ(fp.count(), 0) << side;
        EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_XFF_ERR_UNFITTED, 4}})) << side;
    }
}

// A convex planar quadrilateral that is not a parallelogram: its (u, v)
// image of a straight segment is a hyperbola arc.
TEST_F(XffLineEdges, SegmentOnABilinearPatchMapsExactly)
{
    const double c0[3] = {0, 0, 0}, c1[3] = {2, 0, 0}, c2[3] = {3, 2, 0}, c3[3] = {0, 1, 0};
    AG_SURFACE* quad = ag_srf_bilinear_4pt(c0, c1, c2, c3);
    ASSERT_EQ(ag_srf_special(quad), AG_SRF_PLNQUAD);
    const double segs[][2][3] = {
        {{0.2, 0.1, 0}, {2.2, 1.2, 0}},
        {{1.5, 0.05, 0}, {0.3, 0.9, 0}},
        {{0.5, 0.5, 0}, {1.5, 0.5, 0}},
    };
    for (const auto& s : segs) {
        double uv0[2], uv1[2];
        int st = 0;
        ag_srf_closest_param(quad, s[0], uv0, &st);
        ag_srf_closest_param(quad, s[1], uv1, &st);
        const double L = ag_v_dist(s[0], s[1], 3);
        AG_CURVE* pc = ag_bilin_line_pcurve(quad, s[0], s[1], 0.0, L, uv0, uv1);
        ASSERT_NE(pc, nullptr);
        double worst = 0;
        for (int i = 0; i <= 100; ++i) {
            double uv[2], S[3];
            ag_eval_pt(L * i / 100, pc, uv);
            ag_eval_srf_pt(uv[0], uv[1], quad, S);
            double d[3], w[3], c[3];
            ag_v_sub(s[1], s[0], d, 3);
            ag_v_sub(S, s[0], w, 3);
            ag_v_cross(w, d, c);
            worst = std::fmax(worst, ag_v_len(c, 3) / ag_v_len(d, 3));
        }
        EXPECT_LT(worst, 1e-12);
        double uv[2], S[3], M[3];
        ag_crv_end_pt(pc, 1, uv);
        EXPECT_NEAR(uv[0], uv1[0], 1e-12);
        EXPECT_NEAR(uv[1], uv1[1], 1e-12);
        // The middle parameter maps to the segment's middle.
        ag_eval_pt(L / 2, pc, uv);
        ag_eval_srf_pt(uv[0], uv[1], quad, S);
        ag_v_mid(s[0], s[1], M, 3);
        EXPECT_LT(ag_v_dist(S, M, 3), 1e-9);
        ag_free(&pc);
    }
    ag_free(&quad);
}

}  // namespace
