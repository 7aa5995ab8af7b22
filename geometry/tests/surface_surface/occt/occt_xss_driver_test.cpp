// The surface/surface driver on crossing free-form patches, on pairs
// meeting in a closed loop inside one patch pair or beside a branch, and on
// a torus against planes, against OpenCASCADE's GeomAPI_IntSS: the same
// number of connected branches, every point
// of ours on both surfaces (by OpenCASCADE's projection), and every
// reference curve point near one of our curves.
#include <gtest/gtest.h>
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Curve.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "geometry/ag_xss_driver.h"
#include "geometry/tests/curve_surface/occt/occt_surfaces.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surface_surface/xss_driver_cases.h"

namespace {

class OcctXssDriverTest : public KernelTest {};

// n + 1 evenly spread samples of the curve and the joints of its splines:
// a curve that turns a corner where its branches cross keeps the corner.
std::vector<std::vector<double>> samples(AG_CURVE* crv, int n)
{
    double dom[2];
    ag_crv_get_domain(crv, dom);
    std::vector<double> ts;
    for (int k = 0; k <= n; ++k)
        ts.push_back(dom[0] + (dom[1] - dom[0]) * k / n);
    AG_SPLINE* bs = crv->bs0;
    for (int s = 0; s < crv->nbs; ++s, bs = bs->next) {
        double d[2];
        ag_bs_domain(bs, d);
        ts.push_back(d[0]);
    }
    std::sort(ts.begin(), ts.end());
    std::vector<std::vector<double>> out;
    for (double t : ts) {
        double P[3];
        double* o[1] = {P};
        ag_crv_eval(t, crv, 0, 0, o);
        out.push_back({P[0], P[1], P[2]});
    }
    return out;
}

// The number of connected pieces of a set of curves given by their end
// points (curves whose ends meet within 1e-6 are one piece): the reference
// cuts a loop where it crosses a closed surface's seam and stops its lines
// where branches cross, ours joins what meets end to start.
int pieces(const std::vector<std::array<gp_Pnt, 2>>& ends)
{
    std::vector<int> up(ends.size());
    for (size_t i = 0; i < up.size(); ++i)
        up[i] = (int)i;
    auto root = [&](int i) {
        while (up[i] != i)
            i = up[i];
        return i;
    };
    for (size_t i = 0; i < ends.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            for (const gp_Pnt& p : ends[i])
                for (const gp_Pnt& q : ends[j])
                    if (p.Distance(q) < 1e-6)
                        up[root((int)i)] = root((int)j);
    int n = 0;
    for (size_t i = 0; i < up.size(); ++i)
        n += root((int)i) == (int)i;
    return n;
}

double dist_to_surface(const Handle(Geom_BSplineSurface) & s, const std::vector<double>& P)
{
    GeomAPI_ProjectPointOnSurf proj(gp_Pnt(P[0], P[1], P[2]), s);
    return proj.NbPoints() ? proj.LowerDistance() : 1e30;
}

// The fit tolerance the driver is run at, and what its answer holds to: every
// sample of our curves within ON_BOTH of both surfaces (measured: 1.4e-8 at
// most over the 60 random pairs, 9e-9 over the designed ones), and every
// sample of the reference's lines within FROM_OURS of our curves (measured:
// 6.6e-8 at most, as far as the reference's own points stray from the
// surfaces).
constexpr double FIT_TOL = 1e-8, ON_BOTH = 1e-7, FROM_OURS = 2e-7;

// The largest distance from n + 1 samples of the reference curve to the
// nearest of our curves.
double farthest_from_ours(const Handle(Geom_Curve) & rc, const AG_CRVS_LIST* ours, int n)
{
    double worst = 0;
    for (int k = 0; k <= n; ++k) {
        gp_Pnt Q = rc->Value(rc->FirstParameter() + (rc->LastParameter() - rc->FirstParameter()) * k / n);
        const double q[3] = {Q.X(), Q.Y(), Q.Z()};
        double best = 1e30;
        for (AG_CRVS* l = ours ? ours->crvs0 : nullptr; l; l = l->next) {
            double t = 0, P[3];
            int flag = 0;
            if (ag_crv_closest_param(l->crv, q, &t, &flag) && ag_crv_pt_at(l->crv, t, P) >= 0)
                best = std::fmin(best, std::hypot(P[0] - q[0], P[1] - q[1], P[2] - q[2]));
        }
        worst = std::fmax(worst, best);
    }
    return worst;
}

TEST_F(OcctXssDriverTest, BranchesAndPointsAgreeWithOpenCascade)
{
    struct Case {
        const char* name;
        AG_SURFACE* (*a)();
        AG_SURFACE* (*b)();
        // Where the surfaces meet at a small angle, points within ON_BOTH of
        // both may lie ON_BOTH over its sine apart along the section.
        double from_ours = FROM_OURS;
    };
    const Case cases[] = {
        {"sheet and wall", xss_cases::wavy_sheet, xss_cases::bent_wall},
        {"sheet and arch", xss_cases::wavy_sheet, xss_cases::arch_wall},
        {"multi-span sheet and wall", xss_cases::multi_span_sheet, xss_cases::multi_span_wall},
        {"bump and flat patch: a closed loop inside", xss_cases::bump, xss_cases::flat_at_03},
        {"two bumps: a closed loop inside", xss_cases::bump, xss_cases::hanging_bump},
        {"ridge and hump: a loop beside a branch", xss_cases::ridge_and_hump, xss_cases::flat_at_03},
        {"torus and level plane: two circles", xss_cases::ring_torus, [] { return xss_cases::level_plane(0.2); }},
        {"torus and upright plane: two loops", xss_cases::ring_torus, [] { return xss_cases::upright_plane(0.3); }},
        {"torus and upright plane: the loops meet", xss_cases::ring_torus,
         [] { return xss_cases::upright_plane(0.6); }},
        {"torus and upright plane: one loop", xss_cases::ring_torus, [] { return xss_cases::upright_plane(1.1); }},
        {"upright plane and torus", [] { return xss_cases::upright_plane(0.3); }, xss_cases::ring_torus},
        {"torus and level plane 1e-3 below the top circle", xss_cases::ring_torus,
         [] { return xss_cases::level_plane(0.4 - 1e-3); }},
        {"torus and level plane 1e-6 below the top circle", xss_cases::ring_torus,
         [] { return xss_cases::level_plane(0.4 - 1e-6); }},
        // Planes tilted near the top circle, the general route's: two loops
        // whose gap narrows to 8e-3 at the tilt's high side, and loops
        // whose sharp tips sit on the top circle (at the seam's corners for
        // the plane through it), where the surfaces meet at about the tilt
        // (at 1e-2 the reference's points there are 7.8e-6 from ours, both
        // within 1e-7 of both surfaces; at 1e-3 and 1e-4, 1e-6 below, where
        // the seam's corners lie the tolerance off the plane, 4e-5 and
        // 1.2e-5).
        {"torus and plane tilted 1e-2, 1e-2 below the top circle", xss_cases::ring_torus,
         [] { return xss_cases::tilted_plane(1e-2, 0.4 - 1e-2); }},
        {"torus and plane tilted 1e-2, 1e-6 below the top circle", xss_cases::ring_torus,
         [] { return xss_cases::tilted_plane(1e-2, 0.4 - 1e-6); }, ON_BOTH / 1e-2},
        {"torus and plane tilted 1e-4, 1e-5 above the top circle", xss_cases::ring_torus,
         [] { return xss_cases::tilted_plane(1e-4, 0.4 + 1e-5); }},
        {"torus and plane tilted 1e-4 through the top circle", xss_cases::ring_torus,
         [] { return xss_cases::tilted_plane(1e-4, 0.4); }},
        {"torus and plane tilted 1e-3, 1e-6 below the top circle", xss_cases::ring_torus,
         [] { return xss_cases::tilted_plane(1e-3, 0.4 - 1e-6); }, ON_BOTH / 1e-3},
        {"torus and plane tilted 1e-4, 1e-6 below the top circle", xss_cases::ring_torus,
         [] { return xss_cases::tilted_plane(1e-4, 0.4 - 1e-6); }, ON_BOTH / 1e-4},
        {"plane tilted 1e-3, 1e-6 below the top circle, and torus",
         [] { return xss_cases::tilted_plane(1e-3, 0.4 - 1e-6); }, xss_cases::ring_torus, ON_BOTH / 1e-3},
        // A loop 0.04 long round the corner (1, 0, r): the reference's one
        // line runs on past the loop's sharp ends by 7.5e-4, where the
        // surfaces stay within 2e-8 of each other (ours turns where the
        // section does, |y| = 0.02002, within 4e-12 of both closed forms).
        {"torus and plane tilted 1e-3, 1e-3 above the top circle: a small loop round a corner", xss_cases::ring_torus,
         [] { return xss_cases::tilted_plane(1e-3, 0.4 + 1e-3); }, 1e-3},
        // Nearer the top circle the reference's marching keeps only the
        // inner circle (1e-9 below) or finds nothing (on it): the closed
        // form is held to the reference's analytic intersection there.
    };
    for (const Case& c : cases) {
        AG_SURFACE* A = c.a();
        AG_SURFACE* B = c.b();
        Handle(Geom_BSplineSurface) oa = occt_surfaces::theirs_of(A), ob = occt_surfaces::theirs_of(B);
        AG_XSS_3D_HEADER x3d = {};
        x3d.srfA = A;
        x3d.srfB = B;
        x3d.ftol = FIT_TOL;
        int err = 0;
        ag_x_srf_srf(&x3d, 1e-6, 0, 1, &err);
        ASSERT_EQ(err, 0) << c.name;
        ASSERT_NE(x3d.x_crvs, nullptr) << c.name;
        GeomAPI_IntSS ref(oa, ob, 1e-7);
        ASSERT_TRUE(ref.IsDone()) << c.name;
        std::vector<std::array<gp_Pnt, 2>> our_ends, their_ends;
        for (AG_CRVS* l = x3d.x_crvs->crvs0; l; l = l->next) {
            double dom[2], P0[3], P1[3];
            ag_crv_get_domain(l->crv, dom);
            ag_crv_pt_at(l->crv, dom[0], P0);
            ag_crv_pt_at(l->crv, dom[1], P1);
            our_ends.push_back({gp_Pnt(P0[0], P0[1], P0[2]), gp_Pnt(P1[0], P1[1], P1[2])});
        }
        for (int i = 1; i <= ref.NbLines(); ++i) {
            Handle(Geom_Curve) rc = ref.Line(i);
            their_ends.push_back({rc->Value(rc->FirstParameter()), rc->Value(rc->LastParameter())});
        }
        EXPECT_EQ(pieces(our_ends), pieces(their_ends)) << c.name;

        for (AG_CRVS* l = x3d.x_crvs->crvs0; l; l = l->next)
            for (const auto& P : samples(l->crv, 400)) {
                EXPECT_LT(dist_to_surface(oa, P), ON_BOTH) << c.name;
                EXPECT_LT(dist_to_surface(ob, P), ON_BOTH) << c.name;
            }
        // Their points near ours.
        for (int i = 1; i <= ref.NbLines(); ++i)
            EXPECT_LT(farthest_from_ours(ref.Line(i), x3d.x_crvs, 50), c.from_ours)
                << c.name << " reference line " << i;
        ag_crvs_list_free(&x3d.x_crvs);
        void* pts = x3d.x_pts;
        ag_free(&pts);
        for (AG_SURFACE* s : {A, B}) {
            void* p = s;
            ag_free(&p);
        }
    }
}

// Random bicubic sheets over one square, each curve ending where both
// surfaces' boundaries meet: every pair is answered whole (our points on
// both surfaces, the reference's points on our curves) or refused with
// AG_XSS_ERR_UNTRACED, nothing and a report through the error hook, never
// answered with a branch missing.
TEST_F(OcctXssDriverTest, RandomSheetsOverOneSquareAreAnsweredWholeOrRefused)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> height(-0.3, 0.3);
    int refused = 0;
    const int total = 60;
    for (int k = 0; k < total; ++k) {
        SCOPED_TRACE(k);
        double za[16], zb[16];
        for (int i = 0; i < 16; ++i)
            za[i] = height(rng), zb[i] = height(rng);
        auto sheet = [](const double* z) {
            return xss_cases::bicubic([z](double s, double t) {
                return std::vector<double>{s, t, z[int(std::lround(s * 3)) + 4 * int(std::lround(t * 3))]};
            });
        };
        AG_SURFACE* A = sheet(za);
        AG_SURFACE* B = sheet(zb);
        AG_XSS_3D_HEADER x3d = {};
        x3d.srfA = A;
        x3d.srfB = B;
        x3d.ftol = FIT_TOL;
        int err = 0;
        {
            heard_errors::Recording recording;
            ag_x_srf_srf(&x3d, 1e-6, 0, 1, &err);
        }
        if (err) {
            EXPECT_EQ(err, AG_XSS_ERR_UNTRACED);
            EXPECT_EQ(x3d.x_crvs, nullptr);
            // The refusal is told to the host, not only to the caller.
            const auto& heard = heard_errors::list();
            EXPECT_TRUE(std::any_of(heard.begin(), heard.end(),
                                    [](const std::pair<int, int>& h) { return h.first == AG_XSS_ERR_UNTRACED; }));
            ++refused;
        } else {
            Handle(Geom_BSplineSurface) oa = occt_surfaces::theirs_of(A), ob = occt_surfaces::theirs_of(B);
            for (AG_CRVS* l = x3d.x_crvs ? x3d.x_crvs->crvs0 : nullptr; l; l = l->next)
                for (const auto& P : samples(l->crv, 400)) {
                    EXPECT_LT(dist_to_surface(oa, P), ON_BOTH);
                    EXPECT_LT(dist_to_surface(ob, P), ON_BOTH);
                }
            // A lost branch lies tenths away.
            GeomAPI_IntSS ref(oa, ob, 1e-7);
            for (int i = 1; ref.IsDone() && i <= ref.NbLines(); ++i)
                EXPECT_LT(farthest_from_ours(ref.Line(i), x3d.x_crvs, 20), FROM_OURS) << "reference line " << i;
        }
        ag_crvs_list_free(&x3d.x_crvs);
        ag_crvs_list_free(&x3d.x_crvs_ov);
        void* pts = x3d.x_pts;
        ag_free(&pts);
        for (AG_SURFACE* s : {A, B}) {
            void* p = s;
            ag_free(&p);
        }
    }
    std::printf("random sheets over one square: %d of %d refused\n", refused, total);
    // Where both boundaries meet, the vertices are traced, the loop search
    // cuts between the inactive points there and through a critical point
    // that keeps a pair from being settled, and a chain step that bends
    // back on itself is fitted the way it runs: none of these 60 pairs is
    // refused (32, then 18 before).
    EXPECT_EQ(refused, 0);
}

// A plain cone whose apex sits on a plain sphere, on its pole (where both
// surfaces' edges collapse) or its equator, its rulings running into the
// sphere: our circle on both of the reference's surfaces, the reference's
// lines on our circle, and our one point, the apex, on both, either way
// round.
TEST_F(OcctXssDriverTest, AConeWithItsApexOnASphereAgreesWithOpenCascade)
{
    struct Case {
        const char* name;
        double apex[3], foot[3], radius;
    };
    const double t30 = std::tan(M_PI / 6);
    const Case cases[] = {{"apex on the pole", {1, 0, 0}, {-1, 0, 0}, 2 * t30},
                          {"wide apex on the pole", {1, 0, 0}, {0, 0, 0}, 1 / t30},
                          {"apex on the equator", {0, 1, 0}, {0, -1, 0}, 2 * t30}};
    for (const Case& c : cases) {
        const double o[3] = {0, 0, 0};
        int code = 0;
        AG_SURFACE* sphere = ag_srf_sphere(o, 1.0, &code);
        AG_SURFACE* cone = ag_srf_cone(c.apex, c.foot, 0.0, c.radius, &code);
        sphere->stype = cone->stype = 0;
        Handle(Geom_BSplineSurface) os = occt_surfaces::theirs_of(sphere), oc = occt_surfaces::theirs_of(cone);
        for (int swap = 0; swap < 2; ++swap) {
            SCOPED_TRACE(testing::Message() << c.name << " swap " << swap);
            AG_XSS_3D_HEADER x3d = {};
            x3d.srfA = swap ? cone : sphere;
            x3d.srfB = swap ? sphere : cone;
            x3d.ftol = FIT_TOL;
            int err = 0;
            ag_x_srf_srf(&x3d, 1e-6, 0, 1, &err);
            ASSERT_EQ(err, 0);
            ASSERT_NE(x3d.x_crvs, nullptr);
            EXPECT_EQ(x3d.x_crvs->n, 1);
            for (AG_CRVS* l = x3d.x_crvs->crvs0; l; l = l->next)
                for (const auto& P : samples(l->crv, 400)) {
                    EXPECT_LT(dist_to_surface(os, P), ON_BOTH);
                    EXPECT_LT(dist_to_surface(oc, P), ON_BOTH);
                }
            ASSERT_NE(x3d.x_pts, nullptr);
            ASSERT_EQ(x3d.x_pts->n, 1);
            const double* P = x3d.x_pts->cp1->P;
            EXPECT_LT(dist_to_surface(os, {P[0], P[1], P[2]}), ON_BOTH);
            EXPECT_LT(dist_to_surface(oc, {P[0], P[1], P[2]}), ON_BOTH);
            GeomAPI_IntSS ref(swap ? oc : os, swap ? os : oc, 1e-7);
            ASSERT_TRUE(ref.IsDone());
            ASSERT_GE(ref.NbLines(), 1);
            for (int i = 1; i <= ref.NbLines(); ++i)
                EXPECT_LT(farthest_from_ours(ref.Line(i), x3d.x_crvs, 50), FROM_OURS) << "reference line " << i;
            ag_crvs_list_free(&x3d.x_crvs);
            void* pts = x3d.x_pts;
            ag_free(&pts);
        }
        for (AG_SURFACE* s : {sphere, cone}) {
            void* p = s;
            ag_free(&p);
        }
    }
}

// Plain surfaces meeting at the pole (1, 0, 0) of the plain unit sphere.
// Touching there and parting all round: our one point on both of the
// reference's surfaces and no curve, as the reference gives no line. A
// plane through the pole at 0.3 rad: our circle on both surfaces and the
// reference's line on it. Either way round. (Tilted less, to 0.05, the
// reference finds no line where we trace the circle.)
TEST_F(OcctXssDriverTest, SurfacesMeetingAtAPoleAgreeWithOpenCascade)
{
    int code = 0;
    const double o[3] = {0, 0, 0}, pole[3] = {1, 0, 0}, a[3] = {0, 1, 0}, b[3] = {0, 0, 1};
    const double rect[4] = {-4, -4, 4, 4}, t = 0.3, tilted[3] = {-std::sin(t), std::cos(t), 0};
    const double c2[3] = {2, 0, 0}, c15[3] = {1.5, 0, 0}, c05[3] = {0.5, 0, 0}, p[3] = {1.5, -2, 0}, q[3] = {1.5, 2, 0};
    struct Case {
        const char* name;
        std::function<AG_SURFACE*()> other;
        bool circle;
    };
    const Case cases[] = {
        {"an equal sphere from outside", [&] { return ag_srf_sphere(c2, 1.0, &code); }, false},
        {"a smaller sphere from outside", [&] { return ag_srf_sphere(c15, 0.5, &code); }, false},
        {"a half-size sphere inside", [&] { return ag_srf_sphere(c05, 0.5, &code); }, false},
        {"the tangent plane", [&] { return ag_srf_plane_rect(pole, a, b, rect); }, false},
        {"a cylinder's side", [&] { return ag_srf_cylinder(p, q, 0.5, &code); }, false},
        {"a plane at an angle", [&] { return ag_srf_plane_rect(pole, tilted, b, rect); }, true},
    };
    for (const Case& c : cases) {
        AG_SURFACE* sphere = ag_srf_sphere(o, 1.0, &code);
        AG_SURFACE* other = c.other();
        sphere->stype = other->stype = 0;
        Handle(Geom_BSplineSurface) os = occt_surfaces::theirs_of(sphere), oo = occt_surfaces::theirs_of(other);
        for (int swap = 0; swap < 2; ++swap) {
            SCOPED_TRACE(testing::Message() << c.name << " swap " << swap);
            AG_XSS_3D_HEADER x3d = {};
            x3d.srfA = swap ? other : sphere;
            x3d.srfB = swap ? sphere : other;
            x3d.ftol = FIT_TOL;
            int err = 0;
            ag_x_srf_srf(&x3d, 1e-6, 0, 1, &err);
            ASSERT_EQ(err, 0);
            GeomAPI_IntSS ref(swap ? oo : os, swap ? os : oo, 1e-7);
            ASSERT_TRUE(ref.IsDone());
            if (c.circle) {
                ASSERT_NE(x3d.x_crvs, nullptr);
                EXPECT_EQ(x3d.x_crvs->n, 1);
                EXPECT_EQ(x3d.x_pts, nullptr);
                // The reference's projection onto its sphere strays near
                // the pole (5e-5 off for a point on it): the surfaces'
                // own equations measure instead.
                const double n[3] = {std::cos(t), std::sin(t), 0};
                for (AG_CRVS* l = x3d.x_crvs->crvs0; l; l = l->next)
                    for (const auto& P : samples(l->crv, 400)) {
                        EXPECT_LT(std::fabs(std::hypot(P[0], P[1], P[2]) - 1), ON_BOTH);
                        EXPECT_LT(std::fabs((P[0] - 1) * n[0] + P[1] * n[1] + P[2] * n[2]), ON_BOTH);
                    }
                ASSERT_GE(ref.NbLines(), 1);
                for (int i = 1; i <= ref.NbLines(); ++i)
                    EXPECT_LT(farthest_from_ours(ref.Line(i), x3d.x_crvs, 50), FROM_OURS) << "reference line " << i;
            } else {
                EXPECT_EQ(x3d.x_crvs, nullptr);
                EXPECT_EQ(ref.NbLines(), 0);
                ASSERT_NE(x3d.x_pts, nullptr);
                ASSERT_EQ(x3d.x_pts->n, 1);
                const double* P = x3d.x_pts->cp1->P;
                EXPECT_LT(dist_to_surface(os, {P[0], P[1], P[2]}), ON_BOTH);
                EXPECT_LT(dist_to_surface(oo, {P[0], P[1], P[2]}), ON_BOTH);
            }
            ag_crvs_list_free(&x3d.x_crvs);
            void* pts = x3d.x_pts;
            ag_free(&pts);
        }
        for (AG_SURFACE* s : {sphere, other}) {
            void* m = s;
            ag_free(&m);
        }
    }
}

}  // namespace
