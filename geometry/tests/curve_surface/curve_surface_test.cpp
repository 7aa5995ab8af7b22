// The curve/surface intersection against known answers: lines through
// special surfaces, a cubic against a cylinder (SymPy's roots), a circle
// across a plane, a line lying in a plane, curves that start on the
// surface, spans crossing a knot line of a general surface, and the
// trees handed back for the next call.
#include "geometry/tests/curve_surface/bezier_cylinder_roots.h"
#include "geometry/tests/curve_surface/curve_surface_helpers.h"

using namespace xcs_test;

namespace {

double bump(int i, int j) { return 0.3 * std::sin(1.3 * i) * std::cos(0.7 * j); }

// A bicubic of 3 x 3 spans over [0, 5]^2 (control points (i, j, bump)).
AG_SURFACE* wave()
{
    std::vector<double> pts;
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i)
            pts.insert(pts.end(), {double(i), double(j), bump(i, j)});
    int err = 0;
    return ag_srf_build(3, 3, nullptr, 3, 3, nullptr, 0, 0, pts.data(), 3, 0, &err);
}

}  // namespace

TEST_F(CurveSurfaceTest, LineThroughSphereMeetsTwiceTouchesOnceOrMisses)
{
    AG_SURFACE* s = sphere({0, 0, 0}, 2);
    ASSERT_EQ(ag_srf_special(s), AG_SRF_SPHERE);
    struct Case {
        double y;
        int n;
    } cases[] = {{0.5, 2}, {std::sqrt(3.91), 1}, {2.5, 0}};
    for (const Case& c : cases) {
        auto pts = intersect(line({-3, c.y, 0.3}, {3, c.y, 0.3}), s);
        ASSERT_EQ((int)pts.size(), c.n) << "y " << c.y;
        expect_on_both(1e-9);
        if (c.n == 2) {
            double x = std::sqrt(4 - c.y * c.y - 0.09);
            EXPECT_NEAR(pts[0]->C[0], -x, 1e-9);
            EXPECT_NEAR(pts[1]->C[0], x, 1e-9);
            EXPECT_EQ(pts[0]->parallel, 0);
            // In from outside (the normal's side), out again.
            EXPECT_EQ(pts[0]->from, 1);
            EXPECT_EQ(pts[0]->to, -1);
            EXPECT_EQ(pts[1]->from, -1);
            EXPECT_EQ(pts[1]->to, 1);
        }
        if (c.n == 1) {
            EXPECT_NEAR(pts[0]->C[0], 0.0, 1e-6);
            EXPECT_EQ(pts[0]->parallel, 1);
            EXPECT_EQ(pts[0]->from, 1);
            EXPECT_EQ(pts[0]->to, 1);
        }
    }
}

TEST_F(CurveSurfaceTest, LinesThroughCylinderConeAndTorus)
{
    int code = 0;
    double o[3] = {0, 0, 0}, top[3] = {0, 0, 4}, axis[3] = {0, 0, 1};
    AG_SURFACE* cyl = own(ag_srf_cylinder(o, top, 1.0, &code));
    AG_SURFACE* cone = own(ag_srf_cone(o, top, 2.0, 1.0, &code));
    AG_SURFACE* wide_first = own(ag_srf_cone(o, top, 1.0, 2.0, &code));
    AG_SURFACE* tor = own(ag_srf_torus(o, axis, 2.0, 0.5, &code));
    struct Case {
        AG_SURFACE* srf;
        int kind;
        V3 a, b;
        std::vector<double> xs;
    } cases[] = {
        {cyl, AG_SRF_CYLINDER, {-2, 0.3, 2}, {2, 0.3, 2}, {-std::sqrt(0.91), std::sqrt(0.91)}},
        // Radius 2 - z / 4 at height z = 2: 1.5; the axis is crossed at a right angle.
        {cone, AG_SRF_CONE, {-3, 0, 2}, {3, 0, 2}, {-1.5, 1.5}},
        // The cone solved from its wider second end: radius 1 + z / 4.
        {wide_first, AG_SRF_CONE, {-3, 0, 1}, {3, 0, 1}, {-1.25, 1.25}},
        {tor, AG_SRF_TORUS, {-3, 0, 0}, {3, 0, 0}, {-2.5, -1.5, 1.5, 2.5}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.srf, nullptr);
        ASSERT_EQ(ag_srf_special(c.srf), c.kind);
        auto pts = intersect(line(c.a, c.b), c.srf);
        ASSERT_EQ(pts.size(), c.xs.size()) << "kind " << c.kind;
        expect_on_both(1e-9);
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_NEAR(pts[i]->C[0], c.xs[i], 1e-9) << "kind " << c.kind;
            EXPECT_EQ(pts[i]->from, -pts[i]->to);
            EXPECT_NE(pts[i]->from, 0);
            if (i > 0) {
                EXPECT_EQ(pts[i]->from, pts[i - 1]->to);
            }
        }
    }
}

TEST_F(CurveSurfaceTest, CubicAgainstCylinderAtSymPysRoots)
{
    int code = 0;
    double o[3] = {0, 0, -1}, top[3] = {0, 0, 5};
    AG_SURFACE* cyl = own(ag_srf_cylinder(o, top, 1.0, &code));
    std::vector<std::vector<double>> P;
    for (const auto& p : bezier_cylinder::control_points)
        P.push_back({p[0], p[1], p[2]});
    AG_CURVE* crv = own(ag_crv_from_bs(spline_test::make(3, {0, 0, 0, 1, 1, 1}, P)));
    auto pts = intersect(crv, cyl);
    ASSERT_EQ((int)pts.size(), bezier_cylinder::n_roots);
    for (int i = 0; i < bezier_cylinder::n_roots; ++i)
        EXPECT_NEAR(pts[i]->t, bezier_cylinder::roots[i], 1e-10);
    expect_on_both(1e-10);
    // The general route on the same cylinder finds the same points.
    AG_SURFACE* g = own((AG_SURFACE*)ag_srf_copy(cyl));
    g->stype = 0;
    auto gen = intersect(crv, g);
    ASSERT_EQ((int)gen.size(), bezier_cylinder::n_roots);
    for (int i = 0; i < bezier_cylinder::n_roots; ++i)
        EXPECT_NEAR(gen[i]->t, bezier_cylinder::roots[i], 1e-9);
}

TEST_F(CurveSurfaceTest, PlaneCrossingsOverlapsAndCurveEnds)
{
    double o[3] = {-2, -2, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 4, 4};
    AG_SURFACE* pl = own(ag_srf_plane_rect(o, a, b, rect));
    ASSERT_EQ(ag_srf_special(pl), AG_SRF_PLANE);
    // A circle in the plane y = 0.5 crosses z = 0 twice.
    double c[3] = {0, 0.5, 0}, n[3] = {0, 1, 0};
    int status = 0;
    AG_CURVE* circle = own(ag_crv_from_bs(ag_bs_circle(c, 1.0, n, 3, &status)));
    ASSERT_NE(circle, nullptr);
    auto pts = intersect(circle, pl);
    // The crossing at the seam of the closed circle is kept at both ends of
    // its parameter range.
    ASSERT_EQ(pts.size(), 3u);
    expect_on_both(1e-12);
    EXPECT_NEAR(std::fabs(pts[1]->C[0]), 1.0, 1e-12);
    EXPECT_NEAR(pts[0]->C[0], -pts[1]->C[0], 1e-12);
    EXPECT_LT(dist(V3(pts[0]->C, pts[0]->C + 3), V3(pts[2]->C, pts[2]->C + 3)), 1e-12);
    EXPECT_EQ(pts[1]->from, -pts[1]->to);

    struct Case {
        V3 a, b;
        std::vector<std::vector<int>> codes;  // from, to per point
    } cases[] = {
        // In the plane: its two ends, the stretch between within it.
        {{-1, 0, 0}, {1, 0, 0}, {{-2, 0}, {0, -2}}},
        // In the plane beyond its edges: it enters and leaves the domain.
        {{-3, 0, 0}, {3, 0, 0}, {{2, 0}, {0, 2}}},
        // Starting on the plane and leaving to its normal side.
        {{0, 0, 0}, {0, 0, 1}, {{-2, 1}}},
        // Through it from below.
        {{0, 0, -1}, {0, 0, 1}, {{-1, 1}}},
    };
    for (const Case& k : cases) {
        auto got = intersect(line(k.a, k.b), pl);
        ASSERT_EQ(got.size(), k.codes.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i]->from, k.codes[i][0]) << "point " << i;
            EXPECT_EQ(got[i]->to, k.codes[i][1]) << "point " << i;
        }
    }
}

TEST_F(CurveSurfaceTest, HeadersWithoutPartsOrWithApartBoxesGiveNothing)
{
    AG_SURFACE* s = sphere({0, 0, 0}, 1);
    AG_XCS_HEADER* h = ag_xcs_header_new(nullptr, s, 1e-6, nullptr);
    int err = -1;
    ag_x_crv_srf(h, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(h->csxd0, nullptr);
    ag_xcs_header_free(&h);
    EXPECT_EQ(h, nullptr);
    EXPECT_TRUE(intersect(line({5, 5, 5}, {6, 6, 6}), s).empty());
    // A segment whose box meets the sphere's box but which passes outside it.
    EXPECT_TRUE(intersect(line({-1.0, 0.9999, -1.0}, {-0.9999, 1.0, 1.0}), s).empty());
}

TEST_F(CurveSurfaceTest, SpanCrossingAKnotLineIsFoundOncePerPatch)
{
    AG_SURFACE* s = own(wave());
    double u[2], v[2];
    ag_srf_domain(s, u, v);
    // A vertical line over a point whose u is a knot of the surface.
    double uv[2] = {1.0, 1.37}, S[3];
    ag_srf_eval_pt(uv[0], uv[1], s, S);
    auto pts = intersect(line({S[0], S[1], -2}, {S[0], S[1], 2}), s);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_NEAR(pts[0]->uv[0], 1.0, 1e-9);
    EXPECT_NEAR(pts[0]->uv[1], 1.37, 1e-9);
    EXPECT_EQ(pts[0]->at_u_knot, 1);
    expect_on_both(1e-9);
    // And at a corner of four patches.
    ag_srf_eval_pt(2.0, 2.0, s, S);
    pts = intersect(line({S[0], S[1], -2}, {S[0], S[1], 2}), s);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_EQ(pts[0]->at_u_knot + pts[0]->at_v_knot, 2);
    // Starting on the surface: from -2 at the curve's start.
    pts = intersect(line({S[0], S[1], S[2]}, {S[0] + 0.1, S[1], 2}), s);
    ASSERT_GE(pts.size(), 1u);
    EXPECT_EQ(pts[0]->t, 0.0);
    EXPECT_EQ(pts[0]->from, -2);
}

TEST_F(CurveSurfaceTest, TreesHandedBackServeTheNextCallAndTheCallerFreesThem)
{
    AG_SURFACE* s = own(wave());
    AG_CURVE* c = line({0.3, 0.3, 0.5}, {4.5, 4.2, -0.4});
    AG_BOX_TREE* croot = nullptr;
    AG_SRF_BOX_NODE* sroot = nullptr;
    int err = -1;
    hdr = ag_xcs_header_new(c, s, 1e-6, nullptr);
    ag_x_crv_srf_full(hdr, &err, &croot, &sroot);
    EXPECT_EQ(err, 0);
    ASSERT_NE(croot, nullptr);
    ASSERT_NE(sroot, nullptr);
    EXPECT_EQ(croot->refs, 0);
    EXPECT_EQ(sroot->keep, 0);
    size_t first = points(hdr).size();
    EXPECT_GE(first, 1u);
    expect_on_both(1e-9);
    ag_xcs_header_free(&hdr);
    hdr = ag_xcs_header_new(c, s, 1e-6, nullptr);
    ag_x_crv_srf_full(hdr, &err, &croot, &sroot);
    EXPECT_EQ(points(hdr).size(), first);
    ag_box_tree_free(&croot, 3);
    ag_srf_box_tree_free(&sroot);
    EXPECT_EQ(croot, nullptr);
    EXPECT_EQ(sroot, nullptr);
}

TEST_F(CurveSurfaceTest, RepeatedKnotsAndSeveralSplinesSolveEachSpanOnce)
{
    double o[3] = {-5, -5, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 10, 10};
    AG_SURFACE* pl = own(ag_srf_plane_rect(o, a, b, rect));
    // A zigzag cubic with a double knot.
    AG_SPLINE* zig =
        spline_test::make(3, {0, 0, 0, 1, 1, 2, 3, 3, 3},
                          {{-3, 0, 1}, {-2, 0, 1}, {-1, 0, -1}, {0, 0, 0.2}, {1, 0, 1}, {2, 0, -1}, {3, 0, -1}});
    AG_CURVE* c = own(ag_crv_from_bs(zig));
    int changes = 0;
    double prev = 1.0;
    for (int i = 0; i <= 30000; ++i) {
        auto P = crv_point(c, 3.0 * i / 30000);
        if (i > 0 && (P[2] > 0) != (prev > 0))
            ++changes;
        prev = P[2];
    }
    ASSERT_GE(changes, 3);
    auto pts = intersect(c, pl);
    expect_on_both(1e-12);
    ASSERT_EQ((int)pts.size(), changes);
    // The same crossings through a curve of two splines (the second a line
    // that meets the plane once more).
    AG_CURVE* two = own(ag_crv_from_bs(ag_bs_copy(zig, nullptr, nullptr)));
    AG_SPLINE* tail = spline_test::make(1, {3, 4}, {{3, 0, -1}, {4, 0, 1}});
    ag_crv_append_bs(two, tail);
    ASSERT_EQ(two->nbs, 2);
    pts = intersect(two, pl);
    expect_on_both(1e-12);
    ASSERT_EQ((int)pts.size(), changes + 1);
    EXPECT_NEAR(pts.back()->C[0], 3.5, 1e-12);
    // And the general route on the same plane.
    AG_SURFACE* g = own((AG_SURFACE*)ag_srf_copy(pl));
    g->stype = 0;
    EXPECT_EQ((int)intersect(two, g).size(), changes + 1);
    expect_on_both(1e-12);
}
