// The boundary points of special pairs (where each surface's knot
// iso-curves cross the other) come from closed forms where the case is
// clear and from the general curve/surface intersection elsewhere. Both
// roads must give the same points: planes at many tilts and sizes (edges
// inside and outside the cylinder, through its end circles, parallel to its
// axis), cylinders of equal and unequal radii, crossing and skew, and the
// pairs of planes, cylinders, cones, spheres and tori placed to cross, touch
// and miss are run both ways.
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_constants.h"
#include "geometry/ag_curve_surface.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/tests/analytic_pairs/analytic_xss_fixture.h"

namespace {

using V = std::vector<double>;

class BndPtsClosedForms : public SpecialXssTest {
protected:
    // A plane patch through o spanned by a and b over [0, w] x [0, h].
    AG_SURFACE* patch(const V& o, const V& a, const V& b, double w, double h)
    {
        double rect[4] = {0, 0, w, h};
        return own(ag_srf_plane_rect(o.data(), a.data(), b.data(), rect));
    }
    // Both roads on the pair: the same number of points, each within tol
    // of one of the other road's.
    void expect_same_points(AG_SURFACE* A, AG_SURFACE* B, double tol, const char* what)
    {
        enum { CAP = 60 };
        double fast[CAP + 1][3], slow[CAP + 1][3];
        int ef = 0, es = 0;
        int nf = ag_x_ss_bnd_pts_cap(A, B, &fast[0][0], CAP, &ef);
        int ns = ag_x_ss_bnd_pts_general(A, B, &slow[0][0], CAP, &es);
        ASSERT_EQ(ef, es) << what;
        ASSERT_EQ(nf, ns) << what;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < nf; ++i) {
                const double* P = pass ? slow[i] : fast[i];
                double best = 1e300;
                for (int j = 0; j < nf; ++j)
                    best = std::min(best, ag_v_dist(P, pass ? fast[j] : slow[j], 3));
                EXPECT_LE(best, tol) << what << " point " << i << (pass ? " of the general road" : " of ours");
            }
    }
    AG_SURFACE* upright_cylinder() { return cylinder({0, 0, -2}, {0, 0, 2}, 1.0); }
    AG_SURFACE* torus(const V& c, const V& axis, double R, double r)
    {
        int code = 0;
        return own(ag_srf_torus(c.data(), axis.data(), R, r, &code));
    }
    // How many knot iso-curves of iso_srf the closed forms answer against
    // other, and how many points they give.
    std::pair<int, int> closed_count(AG_SURFACE* iso_srf, AG_SURFACE* other)
    {
        AG_CLOSED_SRF a, b;
        EXPECT_TRUE(ag_closed_srf_of(iso_srf, &a) && ag_closed_srf_of(other, &b));
        int answered = 0, found = 0;
        for (int dir = 0; dir < 2; ++dir) {
            double knots[16];
            const int m = ag_srf_iso_knots(iso_srf, dir, knots, 16);
            for (int i = 0; i < m; ++i) {
                double out[AG_ISO_CROSSINGS_MAX][3];
                int n = 0;
                if (ag_iso_closed_crossings(&a, dir, knots[i], i, m, &b, out, &n)) {
                    ++answered;
                    found += n;
                    // Every point answered lies on both surfaces.
                    for (int k = 0; k < n; ++k)
                        for (AG_SURFACE* srf : {iso_srf, other}) {
                            double u = 0, v = 0, d = 1;
                            int e = 0;
                            ag_srf_special_project(srf, out[k], &u, &v, 1.0, &d, &e);
                            EXPECT_LT(std::fabs(d), 1e-12);
                        }
                }
            }
        }
        return {answered, found};
    }
};

// Planes through the upright cylinder of radius 1 and height 4 (z from -2
// to 2): tilts from none to steep, offsets that put the section inside,
// across an end circle or beside the cylinder, patches wide and narrow.
TEST_F(BndPtsClosedForms, PlaneAndCylinderGiveTheGeneralRoadsPoints)
{
    int rows = 0;
    for (double tilt : {0.0, 0.3, 0.6, 1.1, 2.5, 8.0})
        for (double z0 : {-2.5, -1.2, 0.0, 0.7, 1.9})
            for (double half : {0.6, 1.0, 2.0}) {
                const double len = std::sqrt(1 + tilt * tilt);
                const V a = {1 / len, 0, tilt / len}, b = {0.6, 0.8, 0}, o = {-half, -half, z0 - half * tilt};
                // b is not across a: the patch is a parallelogram.
                AG_SURFACE* pln = patch(o, a, b, 2 * half * len, 2 * half);
                AG_SURFACE* cyl = upright_cylinder();
                char what[96];
                std::snprintf(what, sizeof what, "tilt %g, z0 %g, half width %g", tilt, z0, half);
                expect_same_points(pln, cyl, 1e-9, what);
                expect_same_points(cyl, pln, 1e-9, what);
                ++rows;
            }
    // Planes parallel to the axis: the line case takes its points from here.
    for (double x : {-0.5, 0.0, 0.999}) {
        AG_SURFACE* pln = patch({x, -3, -3}, {0, 1, 0}, {0, 0, 1}, 6, 6);
        expect_same_points(pln, upright_cylinder(), 1e-9, "parallel to the axis");
        ++rows;
    }
    EXPECT_EQ(rows, 93);
}

// Two cylinders: equal radii with axes crossing at several angles (their
// rulings touch the other cylinder), unequal radii, axes that miss.
TEST_F(BndPtsClosedForms, TwoCylindersGiveTheGeneralRoadsPoints)
{
    for (double deg : {90.0, 60.0, 30.0})
        for (double r2 : {1.0, 0.7, 1.4})
            for (double miss : {0.0, 0.3}) {
                const double t = deg * M_PI / 180, c = std::cos(t), s = std::sin(t);
                AG_SURFACE* A = upright_cylinder();
                AG_SURFACE* B = cylinder({-2 * s, miss, -2 * c}, {2 * s, miss, 2 * c}, r2);
                char what[96];
                std::snprintf(what, sizeof what, "%g degrees, radius %g, axes %g apart", deg, r2, miss);
                expect_same_points(A, B, 1e-9, what);
                expect_same_points(B, A, 1e-9, what);
            }
}

// The closed forms answer the clear cases and hand the rest back: a ruling
// across a plane, an end circle beside it and an exact tangency are
// answered; a ruling ending on the plane and a plane edge grazing the
// cylinder are not.
TEST_F(BndPtsClosedForms, OnlyClearCasesAreAnsweredInClosedForm)
{
    AG_SURFACE* cyl = upright_cylinder();
    AG_CLOSED_SRF c;
    ASSERT_TRUE(ag_closed_srf_of(cyl, &c));
    // The rulings stand at the knots around the axis.
    const int ruling_dir = c.circle_dir;
    double rk[8];
    const int nr = ag_srf_iso_knots(cyl, ruling_dir, rk, 8);
    ASSERT_GE(nr, 2);
    double out[AG_ISO_CROSSINGS_MAX][3];
    int n = -1;
    auto closed = [&](AG_SURFACE* iso_srf, int dir, double knot, int i, int m, AG_SURFACE* other) {
        AG_CLOSED_SRF a, b;
        EXPECT_TRUE(ag_closed_srf_of(iso_srf, &a) && ag_closed_srf_of(other, &b));
        return ag_iso_closed_crossings(&a, dir, knot, i, m, &b, out, &n);
    };

    AG_SURFACE* across = patch({-3, -3, 0.5}, {1, 0, 0}, {0, 1, 0}, 6, 6);
    EXPECT_EQ(closed(cyl, ruling_dir, rk[0], 0, nr, across), 1);
    EXPECT_EQ(n, 1);
    EXPECT_NEAR(out[0][2], 0.5, 1e-14);
    // The end circles lie at z = -2 and 2, clear of the plane at 0.5.
    EXPECT_EQ(closed(cyl, 1 - ruling_dir, 0.0, 0, 2, across), 1);
    EXPECT_EQ(n, 0);

    AG_SURFACE* at_top = patch({-3, -3, 2}, {1, 0, 0}, {0, 1, 0}, 6, 6);
    EXPECT_EQ(closed(cyl, ruling_dir, rk[0], 0, nr, at_top), 0);

    // A plane edge along y = 1 touches the cylinder exactly at (0, 1, 0);
    // one just beside it is left to the general route's tolerance.
    AG_SURFACE* touching = patch({-3, 1, -1}, {1, 0, 0}, {0, 0, 1}, 6, 2);
    EXPECT_EQ(closed(touching, 1, 0.0, 0, 2, cyl), 1);
    ASSERT_EQ(n, 1);
    EXPECT_NEAR(ag_v_dist(out[0], V{0, 1, -1}.data(), 3), 0.0, 1e-12);
    AG_SURFACE* grazing = patch({-3, 1 + 2e-6, -1}, {1, 0, 0}, {0, 0, 1}, 6, 2);
    EXPECT_EQ(closed(grazing, 1, 0.0, 0, 2, cyl), 0);
}

}  // namespace

namespace {

// A curve span against a knot iso-curve of a cylinder is skipped only when
// it surely stays away: a segment that passes a ruling, or the end circle's
// plane, within the tolerance is never called far; one well clear is.
TEST_F(BndPtsClosedForms, IsoCurvesAreFarOnlyWhenSurelyClearOfTheSpan)
{
    AG_SURFACE* cyl = upright_cylinder();
    AG_CLOSED_SRF c;
    ASSERT_TRUE(ag_closed_srf_of(cyl, &c));
    double rk[8];
    const int nr = ag_srf_iso_knots(cyl, c.circle_dir, rk, 8);
    ASSERT_GE(nr, 2);
    // The ruling at the first knot, through the cylinder's point there.
    double R0[3];
    ASSERT_GE(
        ag_srf_eval_pt(c.circle_dir == 0 ? rk[0] : *cyl->node0->u, c.circle_dir == 0 ? *cyl->node0->v : rk[0], cyl, R0),
        0);
    struct Row {
        double off;  // how far the segment passes the ruling's line
        int far;
    } rows[] = {{0.5, 1}, {1e-2, 1}, {1e-5, 0}, {0.0, 0}};
    for (const Row& r : rows) {
        // A horizontal segment across the ruling at height 0.3, passing it
        // at distance off along the radius.
        const double len = std::hypot(R0[0], R0[1]);
        const double out[3] = {R0[0] / len, R0[1] / len, 0}, side[3] = {-out[1], out[0], 0};
        double P[3], Q[3];
        for (int k = 0; k < 3; ++k) {
            const double base = R0[k] * (k < 2 ? 1.0 : 0.0) + r.off * out[k] + (k == 2 ? 0.3 : 0.0);
            P[k] = base - 0.5 * side[k];
            Q[k] = base + 0.5 * side[k];
        }
        AG_SPLINE* seg = ag_bs_line(P, Q, 3);
        ASSERT_NE(seg, nullptr);
        EXPECT_EQ(ag_iso_closed_far(&c, c.circle_dir, rk[0], 0, nr, seg, 1e-4), r.far) << "off " << r.off;
        // The top end circle lies at z = 2, far from the segment at 0.3.
        EXPECT_EQ(ag_iso_closed_far(&c, 1 - c.circle_dir, 0.0, 1, 2, seg, 1e-4), 1);
        void* p = seg;
        ag_free(&p);
    }
    // One reaching to within 1e-5 of the top circle's plane is not far.
    const double P[3] = {0, 0, 1.5}, Q[3] = {0.5, 0, 2 - 1e-5};
    AG_SPLINE* up = ag_bs_line(P, Q, 3);
    EXPECT_EQ(ag_iso_closed_far(&c, 1 - c.circle_dir, 0.0, 1, 2, up, 1e-4), 0);
    void* p = up;
    ag_free(&p);
}

}  // namespace

namespace {

// Pairs of the other quadrics with planes, cylinders and each other, both
// orders: spheres cut by planes and cylinders at several offsets, cones
// against planes, cylinders and spheres, tori against planes, cylinders
// and spheres, and pairs that just touch or miss.
TEST_F(BndPtsClosedForms, QuadricPairsGiveTheGeneralRoadsPoints)
{
    struct Pair {
        const char* what;
        AG_SURFACE *A, *B;
    };
    std::vector<Pair> pairs;
    for (double z : {-0.9, -0.3, 0.0, 0.25, 0.7})
        pairs.push_back({"plane / sphere", patch({-2, -1.5, z}, {1, 0, 0.2}, {0, 1, 0}, 4, 3), sphere({0, 0, 0}, 1)});
    for (double x : {0.0, 0.4, 1.3, 2.5})
        pairs.push_back({"cylinder / sphere", upright_cylinder(), sphere({x, 0.2, 0.3}, 1.2)});
    for (double x : {0.5, 1.2, 1.9})
        pairs.push_back({"sphere / sphere", sphere({0, 0, 0}, 1), sphere({x, 0.3, 0.1}, 0.8)});
    for (double z : {-0.4, 0.5, 1.1})
        pairs.push_back({"plane / cone", patch({-2, -2, z}, {1, 0, 0.3}, {0, 1, 0}, 4, 4),
                         cone({0, 0, -1}, {0, 0, 1.5}, 1.2, 0.4)});
    // A plane holding the axis of a cone (whose rulings there lie in it)
    // and a steep one across both end circles.
    pairs.push_back({"plane holding a cone's axis", patch({0, -3, -2}, {0, 1, 0}, {0, 0, 1}, 6, 6),
                     cone({0, 0, 0}, {0, 0, 3}, 0.5, 2)});
    pairs.push_back({"steep plane across a cone", patch({-0.3, -3, -3}, {0.196116, 0, 0.980581}, {0, 1, 0}, 7, 6),
                     cone({0, 0, 0}, {0, 0, 3}, 0.5, 2)});
    pairs.push_back({"cylinder / cone", upright_cylinder(), cone({-2, 0.1, 0}, {2, 0.1, 0.4}, 0.3, 1.1)});
    pairs.push_back({"cone / sphere", cone({0, 0, -1}, {0, 0, 1.5}, 1.2, 0.4), sphere({0.3, 0, 0.2}, 0.9)});
    pairs.push_back(
        {"cone / cone", cone({0, 0, -1}, {0, 0, 1.5}, 1.2, 0.4), cone({-2, 0, 0.1}, {2, 0.2, 0.3}, 0.2, 0.9)});
    for (double z : {-0.35, 0.1, 0.45})
        pairs.push_back(
            {"plane / torus", patch({-3, -3, z}, {1, 0, 0.1}, {0, 1, 0}, 6, 6), torus({0, 0, 0}, {0, 0, 1}, 2, 0.5)});
    pairs.push_back(
        {"cylinder / torus", cylinder({-3, 0.2, -2}, {3, 0.2, 2}, 0.4), torus({0, 0, 0}, {0, 0, 1}, 2, 0.5)});
    pairs.push_back({"sphere / torus", sphere({2, 0, 0.3}, 0.6), torus({0, 0, 0}, {0, 0, 1}, 2, 0.5)});
    pairs.push_back({"plane touching a sphere", patch({-2, -2, 1}, {1, 0, 0}, {0, 1, 0}, 4, 4), sphere({0, 0, 0}, 1)});
    pairs.push_back({"sphere missing a cylinder", upright_cylinder(), sphere({3, 0, 0}, 1.5)});
    for (const Pair& p : pairs) {
        ASSERT_NE(p.A, nullptr) << p.what;
        ASSERT_NE(p.B, nullptr) << p.what;
        expect_same_points(p.A, p.B, 1e-9, p.what);
        expect_same_points(p.B, p.A, 1e-9, p.what);
    }
}

// The closed forms do answer the new iso-curves: a plane's edges and a
// cylinder's rulings against a sphere, a sphere's parallels and meridians
// (half circles), a cone's rulings and end circles, and a torus's
// parallels and tube circles against a plane, and a plane's edges against
// a torus.
TEST_F(BndPtsClosedForms, QuadricIsoCurvesAreAnsweredInClosedForm)
{
    AG_SURFACE* ball = sphere({0, 0, 0}, 1);
    // At y = -0.5: x from -0.5 to 0.5, z from -1.5 to 1.5.
    AG_SURFACE* across = patch({-0.5, -0.5, -1.5}, {0, 0, 1}, {1, 0, 0}, 3, 1);
    AG_SURFACE* level = patch({-3, -3, 0.2}, {1, 0, 0}, {0, 1, 0}, 6, 6);
    AG_SURFACE* ring = torus({0, 0, 0}, {0, 0, 1}, 2, 0.5);
    AG_SURFACE* funnel = cone({0, 0, -1}, {0, 0, 1.5}, 1.2, 0.4);

    // The plane's two edges along z cross the sphere twice each; its edges
    // along x miss it.
    auto edges = closed_count(across, ball);
    EXPECT_EQ(edges.first, 4);
    EXPECT_EQ(edges.second, 4);

    // Every knot parallel of the sphere but the poles, and every meridian,
    // is answered against the level plane. The sphere's axis lies in the
    // plane z = 0: its equator and the meridians that rise above z = 0.2
    // cross the plane twice each.
    AG_CLOSED_SRF sb;
    ASSERT_TRUE(ag_closed_srf_of(ball, &sb));
    ASSERT_TRUE(sb.full_turn);
    ASSERT_NEAR(sb.sph->axis[2], 0.0, 1e-15);
    double kp[16], km[16];
    const int np = ag_srf_iso_knots(ball, 1 - sb.circle_dir, kp, 16);
    const int nm = ag_srf_iso_knots(ball, sb.circle_dir, km, 16);
    auto circles_of_ball = closed_count(ball, level);
    EXPECT_EQ(circles_of_ball.first, np - 2 + nm);
    EXPECT_GT(circles_of_ball.second, 2);
    EXPECT_EQ(circles_of_ball.second % 2, 0);

    // Every iso-curve of the torus is a full circle: each is answered.
    double ku[16], kv[16];
    const int nu = ag_srf_iso_knots(ring, 0, ku, 16), nv = ag_srf_iso_knots(ring, 1, kv, 16);
    auto circles = closed_count(ring, level);
    EXPECT_EQ(circles.first, nu + nv);
    EXPECT_GT(circles.second, 0);
    // The level plane's edges, 3 from the torus's axis, stay outside it.
    auto edges_by_ring = closed_count(level, ring);
    EXPECT_EQ(edges_by_ring.first, 4);
    EXPECT_EQ(edges_by_ring.second, 0);

    // The cone's rulings each cross the level plane once; its end circles
    // stay clear of it.
    double kc[16];
    AG_CLOSED_SRF sc;
    ASSERT_TRUE(ag_closed_srf_of(funnel, &sc));
    const int nr = ag_srf_iso_knots(funnel, sc.circle_dir, kc, 16);
    auto cone_isos = closed_count(funnel, level);
    EXPECT_EQ(cone_isos.first, nr + 2);
    EXPECT_EQ(cone_isos.second, nr);
}

}  // namespace

namespace {

// The roads answered by the scan: a sphere's meridians and parallels, a
// cylinder's or cone's end circles and a torus's circles against
// cylinders, cones and tori, and segments against tori, each pair both
// ways, beside the general road.
TEST_F(BndPtsClosedForms, TheScannedRoadsGiveTheGeneralRoadsPoints)
{
    struct Pair {
        const char* what;
        AG_SURFACE *A, *B;
    };
    const V z = {0, 0, 1};
    std::vector<Pair> pairs;
    for (double x : {0.0, 0.2, 0.45, 0.9})
        pairs.push_back({"sphere / upright cylinder", sphere({0, 0, 0}, 1), cylinder({x, 0, -2}, {x, 0, 2}, 0.6)});
    for (double x : {0.0, 0.1, 0.6})
        pairs.push_back({"sphere / cone", sphere({0, 0, 0}, 1), cone({x, 0, -1.5}, {x, 0, 1.5}, 1.1, 0.3)});
    pairs.push_back({"sphere / slanted cylinder", sphere({0, 0, 0}, 1), cylinder({-2, -1, -1}, {2, 1.2, 0.8}, 0.5)});
    pairs.push_back({"sphere / tube of a torus", sphere({0, 0, 0.1}, 2.2), torus({0, 0, 0}, z, 2, 0.5)});
    pairs.push_back({"coaxial cylinder / torus", cylinder({0, 0, -2}, {0, 0, 2}, 1.8), torus({0, 0, 0}, z, 2, 0.5)});
    pairs.push_back({"cone / torus", cone({0, 0, -1}, {0, 0, 1}, 1.5, 2.5), torus({0, 0, 0}, z, 2, 0.5)});
    pairs.push_back({"linked tori", torus({0, 0, 0}, z, 2, 0.5), torus({2, 0, 0}, {0, 1, 0}, 1.5, 0.4)});
    pairs.push_back(
        {"upright plane / torus", patch({1.2, -3, -1}, {0, 1, 0}, {0, 0, 1}, 6, 2), torus({0, 0, 0}, z, 2, 0.5)});
    pairs.push_back({"cylinder across a cone", cylinder({-2, 0.2, 0.3}, {2, 0.1, 0.2}, 0.5),
                     cone({0, 0, -1}, {0, 0, 1.5}, 1.2, 0.4)});
    pairs.push_back(
        {"two cones", cone({0, 0, -1}, {0, 0, 1}, 0.3, 1.0), cone({-1.5, 0, 0.2}, {1.5, 0, 0.3}, 0.9, 0.4)});
    for (const Pair& p : pairs) {
        ASSERT_NE(p.A, nullptr) << p.what;
        ASSERT_NE(p.B, nullptr) << p.what;
        expect_same_points(p.A, p.B, 1e-9, p.what);
        expect_same_points(p.B, p.A, 1e-9, p.what);
    }
}

// One iso-curve at a time: the scan answers the clear cases with the
// general road's points, and hands back a tangency, a curve that grazes
// the surface or ends on it, and a crossing near the other surface's
// boundary or near a meridian's pole. Each pair is also run whole on both
// roads.
TEST_F(BndPtsClosedForms, TheScanAnswersOnlyClearCrossings)
{
    const V z = {0, 0, 1}, x = {1, 0, 0};
    AG_SURFACE* cyl = upright_cylinder();
    AG_CLOSED_SRF c;
    ASSERT_TRUE(ag_closed_srf_of(cyl, &c));
    const double z0 = c.cyl->centre0[2];   // the end circle at index 0
    const double s = z0 < 0 ? 1.0 : -1.0;  // towards the cylinder
    double rk[8];
    const int nr = ag_srf_iso_knots(cyl, c.circle_dir, rk, 8);

    // The sphere's meridian at its first knot and the side it runs on.
    AG_SURFACE* ball = sphere({0, 0, 0}, 1);
    AG_CLOSED_SRF b;
    ASSERT_TRUE(ag_closed_srf_of(ball, &b));
    ASSERT_NEAR(std::fabs(b.sph->axis[0]), 1.0, 1e-15);
    double km[8];
    const int nm = ag_srf_iso_knots(ball, b.circle_dir, km, 8);
    double M[3];
    const double mid =
        b.circle_dir == 0 ? 0.5 * (*ball->node0->v + *ball->noden->v) : 0.5 * (*ball->node0->u + *ball->noden->u);
    ASSERT_GE(b.circle_dir == 0 ? ag_srf_eval_pt(km[0], mid, ball, M) : ag_srf_eval_pt(mid, km[0], ball, M), 0);
    const V e = {0, M[1] / std::hypot(M[1], M[2]), M[2] / std::hypot(M[1], M[2])}, ne = {0, -e[1], -e[2]};
    const V across_e = {0, -e[2], e[1]};

    enum Curve { END_CIRCLE, RULING, MERIDIAN };
    struct Row {
        const char* what;
        Curve curve;
        AG_SURFACE* other;
        int answered, points;
    } rows[] = {
        // The end circle x^2 + y^2 = 1 at z0.
        {"end circle across a cylinder", END_CIRCLE, cylinder({-3, 0, z0}, {3, 0, z0}, 0.5), 1, 4},
        {"end circle clear of a cylinder", END_CIRCLE, cylinder({-3, 0, z0 + s * 0.5}, {3, 0, z0 + s * 0.5}, 0.4), 1,
         0},
        {"end circle touching a cylinder", END_CIRCLE, cylinder({-3, 0, z0 + s * 0.5}, {3, 0, z0 + s * 0.5}, 0.5), 0,
         0},
        {"end circle grazing a cylinder", END_CIRCLE, cylinder({-3, 0, z0 + s * 0.5}, {3, 0, z0 + s * 0.5}, 0.5 - 1e-7),
         0, 0},
        {"end circle across a cylinder's end", END_CIRCLE, cylinder({-std::sqrt(0.75), 0, z0}, {3, 0, z0}, 0.5), 0, 0},
        {"end circle across a cone", END_CIRCLE, cone({-3, 0, z0}, {3, 0, z0}, 0.2, 0.8), 1, 4},
        {"end circle inside a torus's tube", END_CIRCLE, torus({0, 0, z0}, z, 1, 0.3), 1, 0},
        {"end circle on a torus's tube", END_CIRCLE, torus({0, 0, z0 + s * 0.3}, z, 1, 0.3), 0, 0},
        {"end circle across a torus", END_CIRCLE, torus({1, 0, z0}, z, 1, 0.3), 1, 4},
        {"end circle lying on a torus", END_CIRCLE, torus({0, 0, z0}, z, 0.7, 0.3), 0, 0},
        {"end circle lying on a cylinder", END_CIRCLE, cylinder({0, 0, -3}, {0, 0, 3}, 1.0), 0, 0},
        {"end circle lying on a cone", END_CIRCLE, cone({0, 0, z0 - 1}, {0, 0, z0 + 1}, 0.5, 1.5), 0, 0},
        // The ruling at radius 1 from z -2 to 2.
        {"ruling through a torus's tube", RULING, torus({0, 0, 0}, z, 1, 0.5), 1, 2},
        {"ruling clear of a torus", RULING, torus({0, 0, 0}, z, 2, 0.5), 1, 0},
        {"ruling touching a torus", RULING, torus({0, 0, 0}, z, 1.5, 0.5), 0, 0},
        {"ruling grazing a torus", RULING, torus({0, 0, 0}, z, 1.5, 0.5 - 1e-7), 0, 0},
        {"ruling ending in a torus's tube", RULING, torus({0, 0, 1.5}, z, 1, 0.5), 0, 0},
        // The meridian: the half circle from pole (-1, 0, 0) to (1, 0, 0)
        // on the side of e.
        {"meridian across a plane", MERIDIAN, patch({0.3, -2, -2}, {0, 1, 0}, {0, 0, 1}, 4, 4), 1, 1},
        {"meridian beside a plane on its other half", MERIDIAN,
         patch({0.3, 2 * ne[1] - across_e[1], 2 * ne[2] - across_e[2]}, across_e, e, 2, 1.9), 1, 0},
        {"meridian with a pole on a plane", MERIDIAN, patch({1, -2, -2}, {0, 1, 0}, {0, 0, 1}, 4, 4), 0, 0},
        {"meridian crossing a plane near its pole", MERIDIAN, patch({1 - 2e-6, -2, -2}, {0, 1, 0}, {0, 0, 1}, 4, 4), 0,
         0},
        {"meridian across a sphere", MERIDIAN, sphere({0.5, 0, 0}, 0.8), 1, 1},
        {"meridian across a coaxial cylinder", MERIDIAN, cylinder({-2, 0, 0}, {2, 0, 0}, 0.5), 1, 2},
        {"meridian along a coaxial cylinder", MERIDIAN, cylinder({-2, 0, 0}, {2, 0, 0}, 1.0), 0, 0},
        {"meridian across a coaxial cone", MERIDIAN, cone({-0.5, 0, 0}, {0.5, 0, 0}, 0.5, 0.9), 1, 1},
        {"meridian across a coaxial torus's tube", MERIDIAN, torus({0, 0, 0}, x, 0.8, 0.3), 1, 2},
    };
    for (const Row& r : rows) {
        ASSERT_NE(r.other, nullptr) << r.what;
        AG_SURFACE* iso_srf = r.curve == MERIDIAN ? ball : cyl;
        AG_CLOSED_SRF a, o;
        ASSERT_TRUE(ag_closed_srf_of(iso_srf, &a) && ag_closed_srf_of(r.other, &o)) << r.what;
        double out[AG_ISO_CROSSINGS_MAX][3];
        int n = -1, got = 0;
        switch (r.curve) {
        case END_CIRCLE:
            got = ag_iso_closed_crossings(&a, 1 - a.circle_dir, 0.0, 0, 2, &o, out, &n);
            break;
        case RULING:
            got = ag_iso_closed_crossings(&a, a.circle_dir, rk[0], 0, nr, &o, out, &n);
            break;
        case MERIDIAN:
            got = ag_iso_closed_crossings(&a, a.circle_dir, km[0], 0, nm, &o, out, &n);
            break;
        }
        EXPECT_EQ(got, r.answered) << r.what;
        if (got) {
            EXPECT_EQ(n, r.points) << r.what;
            for (int k = 0; k < n; ++k)
                for (AG_SURFACE* srf : {iso_srf, r.other}) {
                    double u = 0, v = 0, d = 1;
                    int err = 0;
                    ag_srf_special_project(srf, out[k], &u, &v, 1.0, &d, &err);
                    EXPECT_LT(std::fabs(d), 1e-12) << r.what;
                }
        } else {
            EXPECT_EQ(n, 0) << r.what;
        }
        expect_same_points(iso_srf, r.other, 1e-9, r.what);
        expect_same_points(r.other, iso_srf, 1e-9, r.what);
    }
}

}  // namespace
namespace {

// A sphere whose circles about its slanted axis run in v (its u and v
// swapped) and a swapped torus: the meridians are found from the other
// direction's arcs and still give the general road's points, against
// every kind of surface.
TEST_F(BndPtsClosedForms, SwappedSurfacesGiveTheGeneralRoadsPoints)
{
    const double c[3] = {0.1, 0.2, 0.3}, axis[3] = {0.3, -0.4, 0.866}, ref[3] = {2, 0, 0};
    int code = 0;
    AG_SURFACE* ball = own(ag_srf_sphere_patch(c, 1.2, axis, ref, 0.0, M_PI, 0, 2 * M_PI, &code));
    ASSERT_NE(ball, nullptr) << code;
    ag_srf_swap_uv(ball);
    AG_CLOSED_SRF b;
    ASSERT_TRUE(ag_closed_srf_of(ball, &b));
    ASSERT_EQ(b.sph->kind, 2);
    ASSERT_TRUE(b.full_turn);
    AG_SURFACE* ring = torus({0.2, 0, 0.3}, {0, 1, 0}, 1.0, 0.35);
    ag_srf_swap_uv(ring);
    double km[16], kp[16];
    const int nm = ag_srf_iso_knots(ball, b.circle_dir, km, 16), np = ag_srf_iso_knots(ball, 1 - b.circle_dir, kp, 16);
    for (AG_SURFACE* other : {ring, cylinder({-2, 0, 0.1}, {2, 0.3, 0.2}, 0.7), cone({0, 0, -2}, {0, 0.2, 2}, 0.3, 1.4),
                              patch({-2, -2, 0.5}, {1, 0, 0.1}, {0, 1, 0}, 4, 4), sphere({0.6, 0, 0}, 1)}) {
        expect_same_points(ball, other, 1e-9, "swapped sphere");
        expect_same_points(other, ball, 1e-9, "swapped sphere");
        // Every meridian and every parallel but the poles is answered.
        EXPECT_EQ(closed_count(ball, other).first, nm + np - 2);
    }
}

}  // namespace
namespace {

// A circle of another surface (a cylinder's or cone's end circle, a
// torus's outer equator) through a point of a sphere, cylinder, cone or
// torus that lies a few millionths of the domain beside one of its knot
// lines or seams, crossing it at a clear angle. The knot iso-curve passes
// the circle within the tolerance there, and the span ends nearby come
// within it too: each crossing must still come out once, on both surfaces
// to full precision, as the closed forms give it.
TEST_F(BndPtsClosedForms, CrossingsBesideAKnotLineComeOutOnce)
{
    enum Kind { SPHERE, CYLINDER, CONE, TORUS };
    // The point: on surface a, dk beside its knot line (constant u for dir
    // 0, else v; the other way at a seam), at s along it.
    struct Point {
        int dir, knot;
        double dk, s;
    };
    // The circle of surface b through it: radius r (a torus's major radius
    // R), a cylinder's or cone's length h and a cone's far radius per r.
    struct Circle {
        double r, R, h, ratio;
    };
    struct Row {
        const char* what;
        Kind a;
        Point at;
        Kind b;
        Circle circle;
        V axis, out;  // the circle's axis; from its centre out to the point
    } rows[] = {
        {"sphere / cylinder",
         SPHERE,
         {0, 4, 1.0578005585200419e-05, 0.62488745667237555},
         CYLINDER,
         {0.62868181876603868, 0, 0.8615375728376572, 0},
         {0.58752501270831126, -0.16468949029474553, -0.7922699863231949},
         {-0.79723063160127106, 0.050011766747926595, -0.60159965360976531}},
        {"sphere / cone",
         SPHERE,
         {0, 2, 1.5058021276940508e-06, 1.5080870292245288},
         CONE,
         {0.35961420125056787, 0, 1.2940836592456559, 1.0012134495275653},
         {-0.79424068289642591, -0.3013959828853825, 0.52758146208218215},
         {-0.60750943916187972, 0.4091743145860296, -0.68081470431555102}},
        {"sphere / torus",
         SPHERE,
         {1, 1, 6.0933279162442714e-06, 1.0654558853470339},
         TORUS,
         {0.8899330087994568, 1.9104006515861731, 0, 0},
         {0.010759813284560913, 0.38404549164222063, 0.92325147536701313},
         {-0.15339908834785182, 0.91300966583510923, -0.37799744679787195}},
        {"cylinder / cylinder",
         CYLINDER,
         {0, 0, 9.8732609800893394e-06, 0.79512589274069012},
         CYLINDER,
         {0.58790550804206676, 0, 0.72335010423327939, 0},
         {0.075506200232733217, 0.70462974611715246, -0.70554640854680262},
         {-0.075174059338291258, -0.70153018140055434, -0.70866371812497098}},
        {"cylinder's seam / torus",
         CYLINDER,
         {0, 4, -1.1562078547865619e-06, 2.4806654804520827},
         TORUS,
         {0.58758085420099138, 1.8506093971394439, 0, 0},
         {-0.33371646798290477, -0.60325533006638743, -0.72437305702483779},
         {0.35064163154778166, 0.63385074896936, -0.68940820582329243}},
        {"cone / cone",
         CONE,
         {0, 1, 2.6254875111168569e-06, 1.0435112937660085},
         CONE,
         {0.8499101077984359, 0, 1.0737415050122385, 0.30717411583687976},
         {0.71740871271206419, 0.18125205940653821, 0.67266070933696409},
         {-0.60272643797379544, -0.32271291806759828, 0.72977887985314849}},
        {"cone / cone nearer",
         CONE,
         {0, 0, 1.0495680523437027e-06, 0.44755892442132128},
         CONE,
         {0.4150444215169623, 0, 0.71800806513871485, 0.7006115401051376},
         {0.1092384221430107, -0.42734176511378308, 0.89746642439544311},
         {-0.70641029144994183, 0.60182297718748168, 0.37255013657601077}},
        {"torus / cylinder",
         TORUS,
         {1, 0, 3.7276271902481535e-05, 2.5559002515520799},
         CYLINDER,
         {0.31316220064625921, 0, 0.99805442134897371, 0},
         {0.13987795026680561, -0.74545291742954112, 0.65171627793461084},
         {0.089438143558925473, -0.64598452186317235, -0.75809288084636561}},
        {"torus's seam / torus",
         TORUS,
         {0, 0, 2.0630635479289806e-06, 2.7925963283447799},
         TORUS,
         {0.45351765368841435, 1.7658542147182503, 0, 0},
         {-0.30007740152888474, -0.94784995471748357, 0.10739653827631906},
         {-0.52477333842467067, 0.070013105902695869, -0.84835788926636624}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AG_SURFACE* A = row.a == SPHERE     ? sphere({0, 0, 0}, 1)
                        : row.a == CYLINDER ? cylinder({0, 0, -1.5}, {0, 0, 1.5}, 1)
                        : row.a == CONE     ? cone({0, 0, -1}, {0, 0, 1}, 1.2, 0.5)
                                            : torus({0, 0, 0}, {0, 0, 1}, 1.5, 0.5);
        ASSERT_NE(A, nullptr);
        double knots[64], u[2], v[2];
        ASSERT_GT(ag_srf_iso_knots(A, row.at.dir, knots, 64), row.at.knot);
        ag_srf_domain(A, u, v);
        const double* d = row.at.dir == 0 ? u : v;
        double x = knots[row.at.knot] + row.at.dk;
        if (x < d[0] || x > d[1])
            x = knots[row.at.knot] - row.at.dk;
        double P[3];
        ASSERT_GE(ag_srf_eval_pt(row.at.dir == 0 ? x : row.at.s, row.at.dir == 0 ? row.at.s : x, A, P), 0);
        const double reach = row.b == TORUS ? row.circle.R + row.circle.r : row.circle.r;
        V c(3), far(3);
        for (int i = 0; i < 3; ++i) {
            c[i] = P[i] - reach * row.out[i];
            far[i] = c[i] + row.circle.h * row.axis[i];
        }
        AG_SURFACE* B = row.b == CYLINDER ? cylinder(c, far, row.circle.r)
                        : row.b == CONE   ? cone(c, far, row.circle.r, row.circle.r * row.circle.ratio)
                                          : torus(c, row.axis, row.circle.R, row.circle.r);
        ASSERT_NE(B, nullptr);
        for (int order = 0; order < 2; ++order) {
            AG_SURFACE* X = order ? B : A;
            AG_SURFACE* Y = order ? A : B;
            expect_same_points(X, Y, 1e-9, row.what);
            enum { CAP = 60 };
            double pts[CAP + 1][3];
            int err = 0;
            const int n = ag_x_ss_bnd_pts_general(X, Y, &pts[0][0], CAP, &err);
            ASSERT_EQ(err, 0);
            ASSERT_GT(n, 0);
            for (int k = 0; k < n; ++k)
                for (AG_SURFACE* srf : {X, Y}) {
                    int bad = 0;
                    EXPECT_LT(std::fabs(ag_srf_special_signed_dist(pts[k], srf, &bad)), 1e-12) << "point " << k;
                    EXPECT_EQ(bad, 0);
                }
        }
    }
}

// Seeded placements like those above: a circle of a cylinder, cone or torus
// through a point of a sphere, cylinder, cone or torus 1e-7 to 3e-5 of the
// domain beside one of its knot lines or seams, at any angle, either way
// round. Where a knot line of one surface meets the other's boundary
// circle within the tolerance, the roads may decide differently at the
// tolerance's level: two crossings closer than it come as one point or
// two, and a crossing a hair past a domain edge is kept by the general
// road alone. What both promise, and this asserts: no error, every point
// within the tolerance (1e-6) of both surfaces, and every closed-form
// point within the tolerance of one of the general road's.
TEST_F(BndPtsClosedForms, BesideKnotLinesBothRoadsKeepToTheTolerance)
{
    std::mt19937_64 rng(1);
    const auto uniform = [&rng] { return double(rng() >> 11) * 0x1.0p-53; };
    const auto off = [](const double* P, AG_SURFACE* srf) {
        int bad = 0;
        const double d = std::fabs(ag_srf_special_signed_dist(P, srf, &bad));
        return bad ? 1e300 : d;
    };
    int pairs = 0, differing = 0;
    for (int it = 0; it < 600; ++it) {
        const int ka = int(uniform() * 4), kb = 1 + int(uniform() * 3);
        AG_SURFACE* A = ka == 0   ? sphere({0, 0, 0}, 1)
                        : ka == 1 ? cylinder({0, 0, -1.5}, {0, 0, 1.5}, 1)
                        : ka == 2 ? cone({0, 0, -1}, {0, 0, 1}, 1.2, 0.5)
                                  : torus({0, 0, 0}, {0, 0, 1}, 1.5, 0.5);
        const int dir = uniform() < 0.5 ? 0 : 1;
        double knots[64], u[2], v[2];
        const int nk = ag_srf_iso_knots(A, dir, knots, 64);
        ASSERT_GT(nk, 0);
        ag_srf_domain(A, u, v);
        const int knot = int(uniform() * nk);
        const double dk = 1e-7 * std::exp(uniform() * std::log(300.0));
        const double* d = dir == 0 ? u : v;
        const double* o = dir == 0 ? v : u;
        double x = knots[knot] + dk;
        if (x < d[0] || x > d[1])
            x = knots[knot] - dk;
        const double s = o[0] + (0.05 + 0.9 * uniform()) * (o[1] - o[0]);
        double P[3];
        ASSERT_GE(ag_srf_eval_pt(dir == 0 ? x : s, dir == 0 ? s : x, A, P), 0);
        // The circle's axis, and from its centre out to P across it.
        double axis[3], t[3], out[3];
        for (int i = 0; i < 3; ++i)
            axis[i] = 2 * uniform() - 1, t[i] = 2 * uniform() - 1;
        ag_v_unit(axis, 3);
        ag_v_add_scaled(t, -ag_v_dot(t, axis, 3), axis, out, 3);
        ag_v_unit(out, 3);
        const double r = 0.3 + 0.6 * uniform(), R = 1.5 + 0.5 * uniform(), h = 0.5 + uniform(),
                     ratio = 0.3 + 0.8 * uniform();
        const double reach = kb == 3 ? R + r : r;
        V c(3), far(3);
        for (int i = 0; i < 3; ++i) {
            c[i] = P[i] - reach * out[i];
            far[i] = c[i] + h * axis[i];
        }
        AG_SURFACE* B = kb == 1   ? cylinder(c, far, r)
                        : kb == 2 ? cone(c, far, r, r * ratio)
                                  : torus(c, {axis[0], axis[1], axis[2]}, R, r);
        ASSERT_NE(B, nullptr);
        for (int order = 0; order < 2; ++order) {
            SCOPED_TRACE(testing::Message() << "placement " << it << " order " << order);
            AG_SURFACE* X = order ? B : A;
            AG_SURFACE* Y = order ? A : B;
            enum { CAP = 60 };
            double fast[CAP + 1][3], slow[CAP + 1][3];
            int ef = 0, es = 0;
            const int nf = ag_x_ss_bnd_pts_cap(X, Y, &fast[0][0], CAP, &ef);
            const int ns = ag_x_ss_bnd_pts_general(X, Y, &slow[0][0], CAP, &es);
            ASSERT_EQ(ef, 0);
            ASSERT_EQ(es, 0);
            ASSERT_GE(nf, 0);
            ASSERT_GE(ns, 0);
            for (int i = 0; i < nf; ++i) {
                EXPECT_LE(std::fmax(off(fast[i], X), off(fast[i], Y)), 1e-6) << "closed-form point " << i;
                double nearest = 1e300;
                for (int j = 0; j < ns; ++j)
                    nearest = std::fmin(nearest, ag_v_dist(fast[i], slow[j], 3));
                EXPECT_LE(nearest, 1e-6) << "closed-form point " << i << " missed by the general road";
            }
            for (int j = 0; j < ns; ++j)
                EXPECT_LE(std::fmax(off(slow[j], X), off(slow[j], Y)), 1e-6) << "general point " << j;
            ++pairs;
            differing += nf != ns;
        }
    }
    EXPECT_EQ(pairs, 1200);
    // The placements reach the tolerance-level cases (some counts differ).
    EXPECT_GT(differing, 0);
}

// A curve that crosses a plane, and a sphere, twice 1.2e-6 apart at right
// angles keeps both crossings: two crossings close together are not one.
TEST_F(BndPtsClosedForms, TwoCrossingsCloseTogetherStayTwo)
{
    const double pts[4][3] = {{-6e-7, 0, 1}, {-6e-7, 0, -1}, {6e-7, 0, -1}, {6e-7, 0, 1}};
    AG_SPLINE* bs = ag_bs_polyline_pts(4, &pts[0][0], 3);
    ASSERT_NE(bs, nullptr);
    AG_CURVE* crv = ag_crv_from_bs(bs);
    ASSERT_NE(crv, nullptr);
    for (AG_SURFACE* srf : {patch({-1, -1, 0}, {1, 0, 0}, {0, 1, 0}, 2, 2), sphere({0, 0, -1}, 1)}) {
        AG_XCS_HEADER* hdr = ag_xcs_header_new(crv, srf, AG_DIST_TOL, nullptr);
        ASSERT_NE(hdr, nullptr);
        int err = 0;
        ag_x_crv_srf(hdr, &err);
        EXPECT_EQ(err, 0);
        std::vector<const AG_CSXD*> got;
        for (AG_CSXD* p = hdr->csxd0; p; p = p->next == hdr->csxd0 ? nullptr : p->next)
            got.push_back(p);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_NEAR(ag_v_dist(got[0]->C, got[1]->C, 3), 1.2e-6, 1e-12);
        for (const AG_CSXD* p : got)
            EXPECT_LT(p->dist, 1e-15);
        hdr->crv = nullptr;
        ag_xcs_header_free(&hdr);
    }
    void* p = crv;
    ag_free(&p);
}

}  // namespace
