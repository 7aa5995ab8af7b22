// The curve/surface intersection against known answers: lines through
// special surfaces, a circle in a plane, a line lying in a plane, and
// curves that start on the surface.
#include "geometry/tests/intersect/curve_surface_helpers.h"

using namespace xcs_test;

// Intersects straight lines with special surfaces and with a free-form one. The sphere test
// asserts the number, place and tangency of the hits, while the later tests print theirs through
// dump. expect_on_both takes only a tolerance, so it belongs right after the intersect call whose
// hits it checks.
TEST_F(CurveSurfaceTest, LineThroughSphereMeetsTwiceTouchesOnceOrMisses)
{
    AG_SURFACE* s = sphere({0, 0, 0}, 2);
    ASSERT_EQ(ag_srf_special(s), AG_SRF_SPHERE);
    struct Case {
        double y;
        int n;
    } cases[] = {{0.5, 2}, {2.0, 1}, {2.5, 0}};
    // The line runs along x at height y. For y = 0.5 it cuts at x = -+sqrt(3.75), about 1.936, and
    // the negative one comes first because the line starts at x = -3; y = 2 equals the radius and
    // touches at x = 0.
    for (const Case& c : cases) {
        auto pts = intersect(line({-3, c.y, 0}, {3, c.y, 0}), s);
        ASSERT_EQ((int)pts.size(), c.n) << "y " << c.y;
        expect_on_both(1e-9);
        if (c.n == 2) {
            double x = std::sqrt(4 - c.y * c.y);
            EXPECT_NEAR(pts[0]->C[0], -x, 1e-9);
            EXPECT_NEAR(pts[1]->C[0], x, 1e-9);
            EXPECT_EQ(pts[0]->parallel, 0);
        }
        if (c.n == 1) {
            // Near a tangency the distance grows only with the square of the step along the line,
            // so x is held to 1e-6 rather than 1e-9.
            EXPECT_NEAR(pts[0]->C[0], 0.0, 1e-6);
            EXPECT_EQ(pts[0]->parallel, 1);
        }
    }
}

static void dump(const std::vector<AG_CSXD*>& pts)
{
    for (AG_CSXD* p : pts)
        printf("t %.12g uv %.9g %.9g C %.6g %.6g %.6g dist %.3g par %d from %d to %d kn %d%d%d\n", p->t, p->uv[0],
               p->uv[1], p->C[0], p->C[1], p->C[2], p->dist, p->parallel, p->from, p->to, p->at_t_knot, p->at_u_knot,
               p->at_v_knot);
}

TEST_F(CurveSurfaceTest, Scratch)
{
    int code = 0;
    double p0[3] = {0, 0, 0}, p1[3] = {0, 0, 4};
    AG_SURFACE* cyl = own(ag_srf_cylinder(p0, p1, 1.0, &code));
    printf("cyl kind %d\n", ag_srf_special(cyl));
    dump(intersect(line({-2, 0.3, 2}, {2, 0.3, 2}), cyl));
    AG_SURFACE* cone = own(ag_srf_cone(p0, p1, 2.0, 1.0, &code));
    printf("cone kind %d\n", ag_srf_special(cone));
    dump(intersect(line({-3, 0, 2}, {3, 0, 2}), cone));
    double ax[3] = {0, 0, 1};
    AG_SURFACE* tor = own(ag_srf_torus(p0, ax, 2.0, 0.5, &code));
    printf("torus kind %d\n", ag_srf_special(tor));
    dump(intersect(line({-3, 0, 0}, {3, 0, 0}), tor));
    double o[3] = {-2, -2, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 4, 4};
    AG_SURFACE* pl = own(ag_srf_plane_rect(o, a, b, rect));
    printf("plane kind %d\n", ag_srf_special(pl));
    // Four positions against the plane z = 0: lying inside the rectangle, lying in it but running
    // past both edges at x = -2 and 2, starting on it, and crossing it.
    dump(intersect(line({-1, 0, 0}, {1, 0, 0}), pl));
    dump(intersect(line({-3, 0, 0}, {3, 0, 0}), pl));
    dump(intersect(line({0, 0, 0}, {0, 0, 1}), pl));
    dump(intersect(line({0, 0, -1}, {0, 0, 1}), pl));
}

// Heights stay within 0.3 of zero, and so does the surface, which lies in the hull of its control
// points.
static double bump(int i, int j) { return 0.3 * std::sin(1.3 * i) * std::cos(0.7 * j); }

TEST_F(CurveSurfaceTest, Scratch2)
{
    std::vector<double> pts;
    // i runs fastest, and 6 points each way match degree 3 with 3 spans.
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) {
            pts.push_back(i);
            pts.push_back(j);
            pts.push_back(bump(i, j));
        }
    int err = 0;
    AG_SURFACE* s = own(ag_srf_build(3, 3, nullptr, 3, 3, nullptr, 0, 0, pts.data(), 3, 0, &err));
    printf("kind %d\n", ag_srf_special(s));
    dump(intersect(line({2.5, 2.5, -2}, {2.5, 2.5, 2}), s));
    expect_on_both(1e-9);
    // This slanted line starts above the highest possible point at z = 0.5 and ends below the
    // lowest at -0.4, so it has to cross the surface.
    dump(intersect(line({0.3, 0.3, 0.5}, {4.5, 4.2, -0.4}), s));
    expect_on_both(1e-9);
    AG_SURFACE* sp = sphere({0, 0, 0}, 2);
    // The copy has the sphere's shape but a cleared stype, so the same line run against both gives
    // two dumps to compare; both should show x near -+1.926, from sqrt(4 - 0.25 - 0.04).
    AG_SURFACE* g = own((AG_SURFACE*)ag_srf_copy(sp));
    g->stype = 0;
    printf("kind %d\n", ag_srf_special(g));
    dump(intersect(line({-3, 0.5, 0.2}, {3, 0.5, 0.2}), sp));
    dump(intersect(line({-3, 0.5, 0.2}, {3, 0.5, 0.2}), g));
    dump(intersect(line({-3, 2, 0}, {3, 2, 0}), g));
}
