// Cylinder/sphere, cylinder/cylinder, plane/sphere and plane/plane answered
// in closed form: circles, lines and touching points on both surfaces,
// the same whichever surface comes first, and general positions left to
// the marching intersection.
#include "geometry/tests/analytic_pairs/analytic_xss_fixture.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using V = std::vector<double>;

// The entry points take their two surfaces from hdr, so each helper fills the header and then
// passes the flag that matches its order. The tests run both orders by flipping that one flag.
class ClosedFormTest : public SpecialXssTest {
protected:
    // Runs the cylinder/sphere entry with the cylinder first (flag 1) or
    // second.
    int cyl_sph(AG_SURFACE* cyl, AG_SURFACE* sph, int cyl_first, int* err)
    {
        header(cyl_first ? cyl : sph, cyl_first ? sph : cyl);
        return ag_x_cyl_sph(hdr, cyl_first, err);
    }
    // The same arrangement for a plane and a sphere: the flag says whether the plane is the
    // header's first surface.
    int pln_sph(AG_SURFACE* pln, AG_SURFACE* sph, int pln_first, int* err)
    {
        header(pln_first ? pln : sph, pln_first ? sph : pln);
        return ag_x_pln_sph(hdr, pln_first, err);
    }
};

TEST_F(ClosedFormTest, SphereCentredOnACylinderAxisGivesTwoOpposedCircles)
{
    AG_SURFACE* cyl = cylinder({0, 0, -3}, {0, 0, 3}, 1);
    AG_SURFACE* sph = sphere({0, 0, 0.5}, 2);
    // Each round expects the full count again and not a growing one, so header() has to begin a
    // fresh result. Starting err at -1 shows that the entry point really writes 0.
    for (int first : {1, 0}) {
        int err = -1;
        ASSERT_EQ(cyl_sph(cyl, sph, first, &err), 1);
        EXPECT_EQ(err, 0);
        auto c = curves();
        ASSERT_EQ(c.size(), 2u) << first;
        EXPECT_EQ(n_pts(), 0);
        EXPECT_LT(off_surfaces(), 1e-9);
        // Both heights 0.5 +- sqrt(3); the two circles turn opposite ways.
        double P[3], Q[3], d[2], T[2][3];
        // The sphere of radius 2 meets the cylinder of radius 1 at sqrt(4 - 1), about 1.732, above
        // and below its centre, so at z = 2.232 and z = -1.232, both within the cylinder's -3 to
        // 3.
        for (int k = 0; k < 2; ++k) {
            ag_crv_domain(c[k], d);
            ag_eval_pt(d[0], c[k], P);
            ag_eval_pt(d[0] + 1e-3, c[k], Q);
            EXPECT_NEAR(std::fabs(P[2] - 0.5), std::sqrt(3.0), 1e-12);
            // P and Q lie a small step apart on one circle, so the z part of their cross product
            // is positive for a counter-clockwise turn about the z axis and negative for a
            // clockwise one. Opposite turns make the product of the two negative.
            ag_v_cross(P, Q, T[k]);
        }
        EXPECT_LT(T[0][2] * T[1][2], 0.0);
    }
}

TEST_F(ClosedFormTest, SphereTouchingACylinderGivesOnePointAndNoCurve)
{
    struct Case {
        V centre;
        double r;
    } cases[] = {{{3, 0, 0}, 2}, {{0.5, 0, 0}, 0.5}};  // outside, inside
    // The outer sphere reaches in to 3 - 2 = 1 and the inner one out to 0.5 + 0.5 = 1, the
    // cylinder's radius. Both touch it at (1, 0, 0), so one expected x serves both cases.
    for (const Case& k : cases) {
        AG_SURFACE* cyl = cylinder({0, 0, -3}, {0, 0, 3}, 1);
        AG_SURFACE* sph = sphere(k.centre, k.r);
        for (int first : {1, 0}) {
            int err = -1;
            ASSERT_EQ(cyl_sph(cyl, sph, first, &err), 1);
            EXPECT_EQ(curves().size(), 0u);
            ASSERT_EQ(n_pts(), 1);
            EXPECT_NEAR(pts()[0][0], 1.0, 1e-12);
            EXPECT_LT(off_surfaces(), 1e-9);
        }
    }
}

TEST_F(ClosedFormTest, CylinderSphereInGeneralPositionOrApart)
{
    AG_SURFACE* cyl = cylinder({0, 0, -3}, {0, 0, 3}, 1);
    int err = 0;
    // This sphere spans x from 0.3 to 1.7 and so cuts the wall at x = 1, but its centre is off the
    // axis: the closed form declines with 0.
    EXPECT_EQ(cyl_sph(cyl, sphere({1, 0, 0}, 0.7), 1, &err), 0);
    // The nearest point of this sphere is at x = 4, well outside radius 1. The answer 1 means that
    // the pair is settled, even when the result is empty.
    EXPECT_EQ(cyl_sph(cyl, sphere({5, 0, 0}, 1), 1, &err), 1);
    EXPECT_EQ(curves().size() + n_pts(), 0u);
    // A kind mismatch answers 0 at once.
    EXPECT_EQ(cyl_sph(cyl, cyl, 1, &err), 0);
}

TEST_F(ClosedFormTest, CylindersTouchingAlongALineGiveOneLine)
{
    AG_SURFACE* a = cylinder({0, 0, 0}, {0, 0, 4}, 1);
    // The axes are 2 apart, the sum of the two radii, so the cylinders touch from outside along x
    // = 1. The heights 0 to 4 and 1 to 6 differ so that the line has to be cut to what both share.
    AG_SURFACE* b = cylinder({2, 0, 1}, {2, 0, 6}, 1);
    for (int swap : {0, 1}) {
        header(swap ? b : a, swap ? a : b);
        int err = -1;
        ASSERT_EQ(ag_x_cyl_cyl(hdr, &err), 1);
        EXPECT_EQ(err, 0);
        auto c = curves();
        ASSERT_EQ(c.size(), 1u);
        double S[3], E[3];
        ag_crv_end_pt(c[0], 0, S);
        ag_crv_end_pt(c[0], 1, E);
        // The common stretch of the two generators x = 1, z in [1, 4].
        EXPECT_NEAR(std::min(S[2], E[2]), 1.0, 1e-9);
        // The smaller and larger z are compared, not start and end, so the line may run either
        // way.
        EXPECT_NEAR(std::max(S[2], E[2]), 4.0, 1e-9);
        EXPECT_LT(off_surfaces(), 1e-9);
    }
}

TEST_F(ClosedFormTest, CylinderPairsLeftToTheGeneralRouteOrApart)
{
    AG_SURFACE* a = cylinder({0, 0, -3}, {0, 0, 3}, 1);
    int err = 0;
    header(a, cylinder({-3, 0, 0}, {3, 0, 0}, 0.7));  // crossing
    // A return of 0 leaves the pair to the general route, both for walls that cross and for two
    // coincident cylinders. Only the last pair, with axes 5 apart against radii that sum to 2, is
    // settled as empty.
    EXPECT_EQ(ag_x_cyl_cyl(hdr, &err), 0);
    header(a, cylinder({0, 0, -3}, {0, 0, 3}, 1));  // the same cylinder
    EXPECT_EQ(ag_x_cyl_cyl(hdr, &err), 0);
    header(a, cylinder({5, 0, -3}, {5, 0, 3}, 1));  // apart
    EXPECT_EQ(ag_x_cyl_cyl(hdr, &err), 1);
    EXPECT_EQ(curves().size() + n_pts(), 0u);
}

TEST_F(ClosedFormTest, PlaneCuttingASphereGivesItsCircleAndATangentPlaneAPoint)
{
    AG_SURFACE* sph = sphere({0, 0, 0}, 2);
    // The patch runs from -3 to 3 in x and y, and the circle at z = 1 has radius sqrt(4 - 1),
    // about 1.73, so it fits inside whole and stays one curve. The other patch, at z = 2, touches
    // the sphere at its top.
    AG_SURFACE* cut = plane({-3, -3, 1}, {6, 0, 0}, {0, 6, 0});
    AG_SURFACE* touch = plane({-3, -3, 2}, {6, 0, 0}, {0, 6, 0});
    for (int first : {1, 0}) {
        int err = -1;
        ASSERT_EQ(pln_sph(cut, sph, first, &err), 1);
        EXPECT_EQ(err, 0);
        ASSERT_EQ(curves().size(), 1u);
        EXPECT_EQ(n_pts(), 0);
        EXPECT_LT(off_surfaces(), 1e-9);
        ASSERT_EQ(pln_sph(touch, sph, first, &err), 1);
        EXPECT_EQ(curves().size(), 0u);
        ASSERT_EQ(n_pts(), 1);
        EXPECT_NEAR(pts()[0][2], 2.0, 1e-12);
    }
}

TEST_F(ClosedFormTest, SphereCircleIsTrimmedToAPlanePatch)
{
    // The plane patch covers only x > 0: half of the circle stays.
    AG_SURFACE* sph = sphere({0, 0, 0}, 2);
    int err = -1;
    ASSERT_EQ(pln_sph(plane({0, -3, 1}, {3, 0, 0}, {0, 6, 0}), sph, 1, &err), 1);
    // The number of pieces is left open, since half a circle may come back as one curve or
    // several. What counts is that the samples keep to the patch, with a slack of 1e-9 for the
    // ends on x = 0.
    ASSERT_GE(curves().size(), 1u);
    EXPECT_LT(off_surfaces(), 1e-9);
    for (const auto& P : samples(50))
        EXPECT_GT(P[0], -1e-9);
}

TEST_F(ClosedFormTest, CrossingPlanesMeetInTheSegmentInsideBoth)
{
    AG_SURFACE* a = plane({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    // This patch covers y from -1 to 3 and z from -1 to 1, so it overhangs the square on both
    // sides. The common segment is limited by the square alone: y from 0 to 2, length 2 in either
    // direction.
    AG_SURFACE* b = plane({1, -1, -1}, {0, 4, 0}, {0, 0, 2});  // x = 1, across a
    for (int swap : {0, 1}) {
        header(swap ? b : a, swap ? a : b);
        int err = -1;
        ASSERT_EQ(ag_x_pln_pln(hdr, &err), 1);
        EXPECT_EQ(err, 0);
        auto c = curves();
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(overlaps().size(), 0u);
        double S[3], E[3];
        ag_crv_end_pt(c[0], 0, S);
        ag_crv_end_pt(c[0], 1, E);
        EXPECT_NEAR(std::fabs(E[1] - S[1]), 2.0, 1e-12);
        EXPECT_LT(off_surfaces(), 1e-12);
    }
}

TEST_F(ClosedFormTest, CoplanarPlanesGiveTheirOverlapBorderOrSharedEdge)
{
    struct Case {
        V p, a, b;
        size_t n_crvs, n_ov_splines;
    } cases[] = {
        {{1, 1, 0}, {2, 0, 0}, {0, 2, 0}, 0, 4},   // overlapping squares: the common square
        {{2, 0, 0}, {2, 0, 0}, {0, 2, 0}, 1, 0},   // sharing the edge x = 2
        {{0, 2, 0}, {0, -2, 0}, {2, 0, 0}, 0, 4},  // the same square, facing the other way
    };
    AG_SURFACE* a = plane({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    for (const Case& k : cases) {
        header(a, plane(k.p, k.a, k.b));
        int err = -1;
        ASSERT_EQ(ag_x_pln_pln(hdr, &err), 1);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(curves().size(), k.n_crvs);
        auto ov = overlaps();
        // A shared region is reported as one overlap whose border splines are counted in nbs,
        // while a shared edge is an ordinary curve with no overlap.
        EXPECT_EQ(ov.size(), k.n_ov_splines ? 1u : 0u);
        if (!ov.empty()) {
            EXPECT_EQ(ov[0]->nbs, static_cast<int>(k.n_ov_splines));
            // The border is chained: each piece starts where the last ends.
            AG_SPLINE* bs = ov[0]->bs0;
            // Counting from 1 visits the joins between pieces, three for a border of four, so
            // bs->next exists at each step.
            for (int i = 1; i < ov[0]->nbs; ++i, bs = bs->next) {
                double E[3], S[3];
                ag_eval_pt(*bs->noden->t, bs, E);
                ag_eval_pt(*bs->next->node0->t, bs->next, S);
                EXPECT_LT(ag_v_dist(E, S, 3), 1e-12);
            }
        }
    }
}

TEST_F(ClosedFormTest, PlanesMeetingAtACornerGiveAPoint)
{
    AG_SURFACE* a = plane({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    // At z = 0 the patch runs along (2 + s, 2 - s), which leaves the square as soon as s is above
    // 0, so the corner at s = 0 is all they share.
    AG_SURFACE* b = plane({2, 2, 0}, {1, -1, 0}, {0, 0, 1});  // touches a at (2, 2, 0) only
    header(a, b);
    int err = -1;
    ASSERT_EQ(ag_x_pln_pln(hdr, &err), 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(curves().size(), 0u);
    ASSERT_EQ(n_pts(), 1);
    EXPECT_NEAR(pts()[0][0], 2.0, 1e-9);
    EXPECT_NEAR(pts()[0][1], 2.0, 1e-9);
}

// A plane pair's segment, single meeting point, overlap border or shared
// edge, with every request refused in turn: an error, or the whole answer.
TEST_F(ClosedFormTest, RefusedAllocationsInPlanePairsEndWithAnErrorOrTheWholeAnswer)
{
    struct Case {
        const char* name;
        V p, a, b;
    } cases[] = {
        {"crossing", {1, -1, -1}, {0, 4, 0}, {0, 0, 2}},
        {"meeting at a corner", {2, 2, 0}, {1, -1, 0}, {0, 0, 1}},
        {"overlapping", {1, 1, 0}, {2, 0, 0}, {0, 2, 0}},
        {"sharing an edge", {2, 0, 0}, {2, 0, 0}, {0, 2, 0}},
    };
    AG_SURFACE* a = plane({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AG_SURFACE* b = plane(k.p, k.a, k.b);
        // Both orders are swept, since the two surfaces may be worked on in a different sequence
        // and a refusal then strikes at another step.
        refusal_sweep(a, b);
        refusal_sweep(b, a);
    }
}

TEST_F(ClosedFormTest, SurfacesFarApartCannotMeet)
{
    AG_SURFACE* a = plane({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    // The sphere's lowest point is z = 5 - 1 = 4, clear of the plane at z = 0; in the next line it
    // is 0.5 - 1 = -0.5, so the sphere reaches through.
    EXPECT_EQ(ag_srf_srf_may_meet(a, sphere({1, 1, 5}, 1), 1e-6), 0);
    EXPECT_EQ(ag_srf_srf_may_meet(a, sphere({1, 1, 0.5}, 1), 1e-6), 1);
    // The boxes overlap, but the tilted plane passes beside the sphere's box.
    AG_SURFACE* tilted = plane({-1, 2.9, -1}, {4, 0, 0}, {0, 1, 3});
    EXPECT_EQ(ag_srf_srf_may_meet(tilted, sphere({0.5, 0.5, 0.5}, 0.5), 1e-6), 0);
    // At z = 0.5 the tilted patch is at y = 2.9 + 1.5 / 3 = 3.4, only 0.2 from this sphere's
    // centre in y and within its radius of 0.5.
    EXPECT_EQ(ag_srf_srf_may_meet(tilted, sphere({0.5, 3.2, 0.5}, 0.5), 1e-6), 1);
}

// Surfaces that meet, with the n-th allocation refused for every n: a box
// that cannot be had rules nothing out, so they may always meet.
TEST_F(ClosedFormTest, SurfacesThatMeetMayMeetWhenMemoryRunsOut)
{
    bool refused = true;
    for (long n = 0; refused; ++n) {
        SCOPED_TRACE(n);
        // The surfaces are built anew in each round, before the refusing allocator goes in. That
        // way n counts only the requests made by the call under test, and nothing kept on a
        // surface from an earlier round can spare it one.
        AG_SURFACE* a = plane({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
        AG_SURFACE* b = sphere({1, 1, 0.5}, 1);
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = n;
        const int may = ag_srf_srf_may_meet(a, b, 1e-6);
        // A negative value means the refusal was used up, so the loop goes on until some n is
        // larger than the number of requests. This must be read before the reset to -1, or the
        // loop would never end.
        refused = kernel_test::refuse_at() < 0;
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        EXPECT_EQ(may, 1);
    }
}

TEST_F(ClosedFormTest, ProjectionsOntoSphereAndCylinder)
{
    AG_SURFACE* sph = sphere({1, 0, 0}, 2);
    AG_SURFACE* cyl = cylinder({0, 0, 0}, {0, 0, 1}, 3);
    int err = 0;
    auto* s = static_cast<const AG_SPHERE_DATA*>(ag_srf_special_get(sph, &err));
    auto* c = static_cast<const AG_CYLINDER_DATA*>(ag_srf_special_get(cyl, &err));
    // Both records are read through pointers from here on, so a missing one has to stop the test.
    ASSERT_TRUE(s && c);
    // p is straight above the sphere's centre, so it lands at z = 0 + 2. For the cylinder it is 1
    // from the axis and moves out to x = 3, although its z = 5 is beyond the cylinder's height of
    // 0 to 1.
    double p[3] = {1, 0, 5}, q[3] = {0, 0, 7}, out[3];
    ASSERT_EQ(ag_sph_project_pt(p, s, out), 1);
    EXPECT_NEAR(out[2], 2.0, 1e-15);
    ASSERT_EQ(ag_cyl_project_pt(p, c, out), 1);
    EXPECT_NEAR(out[0], 3.0, 1e-15);
    // The sphere's centre and a point on the cylinder's axis are equally far from the surface in
    // many directions, so no single projection exists and the answer is 0.
    EXPECT_EQ(ag_sph_project_pt(s->centre, s, out), 0);
    EXPECT_EQ(ag_cyl_project_pt(q, c, out), 0);
}

}  // namespace
