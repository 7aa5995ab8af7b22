// The curve/surface intersection against OpenCASCADE's GeomAPI_IntCS on
// randomised pairs: cubic and rational curves against bicubic, rational
// and multi-span surfaces, and grazing curves. Every point we report lies
// on both, none of OpenCASCADE's is missed, and touching points carry the
// parallel flag. The closed-form route on special surfaces is checked
// against the general route on the same surface with an evaluator
// attached (which makes it general).
#include <gtest/gtest.h>
#include <GeomAPI_IntCS.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>

#include <cmath>
#include <cstdio>
#include <random>

#include "geometry/ag_curve_surface.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/curve_surface/occt/occt_surfaces.h"
#include "geometry/tests/kernel_fixture.h"

using occt_splines::Spline;
using occt_surfaces::Surface;

namespace {

// One reported point, copied out so that it outlives the header it came from. P is the curve
// evaluated again at t, not the position stored in the kernel's record.
struct Found {
    double t, u, v, P[3];
    int parallel, from, to;
};

// A test passes the list from ours() on to missed(), so the first checks that our points are right
// and the second that none is lacking. Both report through EXPECT, so a bad pair does not stop the
// run.
class OcctCurveSurfaceTest : public KernelTest {
protected:
    // Ours: the points, each checked on both curve and surface.
    std::vector<Found> ours(AG_CURVE* crv, AG_SURFACE* srf, double tol = 1e-9)
    {
        AG_XCS_HEADER* hdr = ag_xcs_header_new(crv, srf, 1e-6, nullptr);
        int err = -1;
        ag_x_crv_srf(hdr, &err);
        EXPECT_EQ(err, 0);
        std::vector<Found> out;
        // The records form a ring: the last one's next is csxd0 again, which ends the walk. An
        // empty result has a null csxd0 and the loop body never runs.
        for (AG_CSXD* p = hdr->csxd0; p; p = p->next == hdr->csxd0 ? nullptr : p->next) {
            double C[3], S[3];
            // Curve and surface are evaluated afresh from t and uv, so the check covers the
            // parameters themselves and not just stored positions.
            ag_eval_pt(p->t, crv, C);
            ag_srf_eval_pt(p->uv[0], p->uv[1], srf, S);
            EXPECT_LT(std::sqrt(ag_v_dist2(C, S, 3)), tol) << "t " << p->t;
            out.push_back({p->t, p->uv[0], p->uv[1], {C[0], C[1], C[2]}, p->parallel, p->from, p->to});
        }
        // The records go with the header, so everything needed must already be in out by now.
        ag_xcs_header_free(&hdr);
        // One point per intersection.
        for (size_t i = 0; i + 1 < out.size(); ++i)
            EXPECT_GT(std::sqrt(ag_v_dist2(out[i].P, out[i + 1].P, 3)), 1e-6) << "t " << out[i].t;
        return out;
    }
    // Theirs that we miss (farther than tol from every point of ours).
    int missed(const Handle(Geom_Curve) & c, const Handle(Geom_Surface) & s, const std::vector<Found>& found,
               double tol = 1e-6)
    {
        // Matching is by position in space, not by parameters, so it does not matter if the two
        // sides parametrise a point differently, as at a seam.
        GeomAPI_IntCS x(c, s);
        // A pair OpenCASCADE could not solve gives no verdict: it counts as nothing missed and is
        // left out of both tallies.
        if (!x.IsDone())
            return 0;
        int n = 0;
        // OpenCASCADE numbers its points from 1 up to and including NbPoints().
        for (int i = 1; i <= x.NbPoints(); ++i) {
            gp_Pnt P = x.Point(i);
            bool hit = false;
            for (const Found& f : found)
                hit = hit || P.Distance(gp_Pnt(f.P[0], f.P[1], f.P[2])) < tol;
            if (!hit)
                ++n;
        }
        ++pairs;
        theirs_total += x.NbPoints();
        return n;
    }
    // ag_free takes the address of a void pointer, hence the local copies. Only the copies are
    // passed, so the caller's own pointers keep their old values and must not be used afterwards.
    void free_both(AG_CURVE* crv, AG_SURFACE* srf)
    {
        void* a = crv;
        void* b = srf;
        ag_free(&a);
        ag_free(&b);
    }
    // GoogleTest makes a new fixture object for each test, so these tallies start from zero in
    // each and add up over its calls to missed().
    int pairs = 0, theirs_total = 0;
};

Handle(Geom_Curve) their_curve(const Spline& c) { return occt_splines::theirs3d(c); }

TEST_F(OcctCurveSurfaceTest, RandomCurvesAgainstRandomSurfacesMissNothing)
{
    // The fixed seed makes a failing pair repeatable by its number. All pairs draw from this one
    // generator, so adding a kind or changing a count alters the data of the pairs after it.
    std::mt19937 rng(111);
    struct Kind {
        // Degrees and interior knots of the surface, then the same for the curve. A value given
        // twice is a double knot, and empty lists leave a single polynomial or rational patch or
        // span.
        int mu, mv;
        std::vector<double> iu, iv;
        bool rat_srf;
        int degree;
        std::vector<double> ic;
        bool rat_crv;
        int count;
    } kinds[] = {
        {3, 3, {}, {}, false, 3, {}, false, 60},                          // cubic against a bicubic patch
        {3, 3, {}, {}, false, 3, {}, true, 40},                           // rational cubic
        {3, 3, {0.3, 0.6}, {0.5}, false, 3, {0.4}, false, 60},            // multi-span both
        {2, 3, {0.5}, {0.4, 0.4}, true, 3, {0.5}, true, 40},              // rational surface, double knot
        {3, 2, {0.25, 0.5, 0.75}, {0.3, 0.7}, true, 2, {0.5}, true, 40},  // rational quadratic curve
    };
    int total_missed = 0, ours_total = 0;
    // The counts add up to 240 pairs. k has to be a reference, because the failure message gets
    // the kind's index from its address within the array.
    for (const Kind& k : kinds)
        for (int n = 0; n < k.count; ++n) {
            Surface s = occt_surfaces::random_surface(rng, k.mu, k.mv, k.iu, k.iv, k.rat_srf);
            Spline c = occt_surfaces::random_curve(rng, k.degree, k.ic, k.rat_crv);
            AG_SURFACE* srf = occt_surfaces::ours(s);
            AG_CURVE* crv = ag_crv_from_bs(occt_splines::ours(c));
            auto found = ours(crv, srf);
            ours_total += (int)found.size();
            int m = missed(their_curve(c), occt_surfaces::theirs(s), found);
            EXPECT_EQ(m, 0) << "kind " << (&k - kinds) << " pair " << n;
            total_missed += m;
            free_both(crv, srf);
        }
    EXPECT_EQ(total_missed, 0);
    // Guards against an empty success: if OpenCASCADE found next to nothing, no point could be
    // missed and the checks above would pass without testing much.
    EXPECT_GT(theirs_total, 300);
    printf("%d pairs, theirs %d points, ours %d\n", pairs, theirs_total, ours_total);
}

// A quadratic through the surface point S touching it along the tangent T
// and curving away along the normal: S + s T + k s^2 N for s in [-1, 1].
Spline grazing(const double* S, const double* T, const double* N, double k)
{
    // A single quadratic Bezier span with unit weights. Its own parameter t in [0, 1] relates to
    // the s above by s = 2t - 1.
    Spline c{2, {}, {}, {1, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        double a = i == 0 ? -1.0 : i == 2 ? 1.0 : 0.0;
        // Control values k, -k, k give k((1-t)^2 - 2t(1-t) + t^2) = k(1-2t)^2, which is k s^2. At
        // t = 0.5 this is 0.25k - 0.5k + 0.25k = 0, so the curve passes exactly through S there
        // although its middle control point lies off the surface.
        double b = i == 1 ? -k : k;
        c.P.push_back({S[0] + a * T[0] + b * N[0], S[1] + a * T[1] + b * N[1], S[2] + a * T[2] + b * N[2]});
    }
    return c;
}

TEST_F(OcctCurveSurfaceTest, GrazingCurvesTouchWithTheParallelFlag)
{
    std::mt19937 rng(153);
    // Touching points stay at least 0.2 away from the edges of the [0, 1] domain, so the contact
    // is inside the surface.
    std::uniform_real_distribution<double> uv(0.2, 0.8), ang(0.0, 2 * M_PI);
    int touched = 0, total = 40;
    for (int n = 0; n < total; ++n) {
        Surface s = occt_surfaces::random_surface(rng, 3, 3, {0.5}, {}, n % 2 == 1);
        AG_SURFACE* srf = occt_surfaces::ours(s);
        double u = uv(rng), v = uv(rng), S[3], Su[3], Sv[3], N[3], T[3];
        ag_srf_eval_d1(u, v, srf, S, Su, Sv);
        // Builds a frame in the tangent plane. N and Su are both made unit and are perpendicular,
        // so W = N x Su is unit too, and T has length 0.5 in the direction at angle a from Su. Su
        // must be normalised before W is formed.
        ag_v_cross(Su, Sv, N);
        ag_v_unit(N, 3);
        double a = ang(rng);
        ag_v_unit(Su, 3);
        double W[3];
        ag_v_cross(N, Su, W);
        for (int i = 0; i < 3; ++i)
            T[i] = 0.5 * (std::cos(a) * Su[i] + std::sin(a) * W[i]);
        Spline c = grazing(S, T, N, 2.0);
        AG_CURVE* crv = ag_crv_from_bs(occt_splines::ours(c));
        auto found = ours(crv, srf, 1e-6);
        bool hit = false;
        // The touch is looked for within 1e-5 because position is poorly fixed along a grazing
        // curve. With k = 2 and |T| = 0.5, a point 1e-5 from S has s = 2e-5 and is only 2 * 4e-10
        // = 8e-10 off the tangent plane.
        for (const Found& f : found)
            if (std::sqrt(ag_v_dist2(f.P, S, 3)) < 1e-5) {
                hit = true;
                EXPECT_EQ(f.parallel, 1) << "pair " << n;
            }
        touched += hit;
        EXPECT_TRUE(hit) << "pair " << n;
        EXPECT_EQ(missed(their_curve(c), occt_surfaces::theirs(s), found, 1e-5), 0) << "pair " << n;
        free_both(crv, srf);
    }
    // Each pair must contribute a touch; the curve may also cross the surface elsewhere, and those
    // points are not held to the parallel flag.
    EXPECT_EQ(touched, total);
}

TEST_F(OcctCurveSurfaceTest, SpecialSurfacesInClosedFormMissNothing)
{
    std::mt19937 rng(121);
    std::uniform_real_distribution<double> c(-0.5, 0.5);
    int code = 0;
    // The cylinder and cone run from z = -1.5 to 1.5. The torus gets a tilted axis that is not of
    // unit length.
    double o[3] = {0, 0, -1.5}, top[3] = {0, 0, 1.5}, ax[3] = {0.2, 0.1, 1}, zero[3] = {0, 0, 0};
    AG_SURFACE* shapes[] = {ag_srf_sphere(zero, 1.2, &code), ag_srf_cylinder(o, top, 1.0, &code),
                            ag_srf_cone(o, top, 1.4, 0.6, &code), ag_srf_torus(zero, ax, 1.2, 0.4, &code)};
    int total = 0;
    for (AG_SURFACE* srf : shapes) {
        // Makes sure the surface is recognised as a special kind; with 0 the curves below would
        // not exercise the closed forms.
        ASSERT_GT(ag_srf_special(srf), 0);
        Handle(Geom_Surface) theirs = occt_surfaces::theirs_of(srf);
        for (int n = 0; n < 25; ++n) {
            // A cubic Bezier crossing the shape roughly along x: control points start from x = -2,
            // -2/3, 2/3 and 2, each shifted by up to 0.5, with y and z within 1.5 of zero.
            Spline sp{3, {}, {}, {1, 1, 1, 1}};
            for (int i = 0; i < 4; ++i)
                sp.P.push_back({-2.0 + 4.0 * i / 3 + c(rng), 3 * c(rng), 3 * c(rng)});
            AG_CURVE* crv = ag_crv_from_bs(occt_splines::ours(sp));
            auto found = ours(crv, srf);
            total += (int)found.size();
            EXPECT_EQ(missed(their_curve(sp), theirs, found), 0) << "kind " << ag_srf_special(srf) << " curve " << n;
            void* p = crv;
            ag_free(&p);
        }
        void* p = srf;
        ag_free(&p);
    }
    // Four shapes with 25 curves each make 100 curves, so this asks for more than one point per
    // curve on average.
    EXPECT_GT(total, 100);
}

// The same surface with an evaluator attached, whose entries all fall
// back to the kernel's: the special kind is then ignored.
AG_SURFACE* general_copy(AG_SURFACE* srf)
{
    // Works on a copy, so the original keeps its special kind and both can be intersected with the
    // same curve. The caller frees the result.
    AG_SURFACE* g = (AG_SURFACE*)ag_srf_copy(srf);
    ag_srf_evaluator_attach(g, ag_srf_evaluator_new(g, 0.0, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
    return g;
}

TEST_F(OcctCurveSurfaceTest, SpecialAndGeneralRoutesAgree)
{
    std::mt19937 rng(120);
    std::uniform_real_distribution<double> c(-0.5, 0.5);
    int code = 0;
    double o[3] = {0, 0, -1.5}, top[3] = {0, 0, 1.5}, ax[3] = {0, 0, 1}, zero[3] = {0, 0, 0};
    AG_SURFACE* shapes[] = {ag_srf_sphere(zero, 1.2, &code), ag_srf_cylinder(o, top, 1.0, &code),
                            ag_srf_cone(o, top, 1.4, 0.6, &code), ag_srf_torus(zero, ax, 1.2, 0.4, &code)};
    int compared = 0;
    for (AG_SURFACE* srf : shapes) {
        ASSERT_NE(srf, nullptr);
        ASSERT_GT(ag_srf_special(srf), 0);
        AG_SURFACE* g = general_copy(srf);
        // Without this the two runs below could take the same route and agree trivially.
        ASSERT_EQ(ag_srf_special(g), 0);
        for (int n = 0; n < 15; ++n) {
            Spline sp{3, {}, {}, {1, 1, 1, 1}};
            for (int i = 0; i < 4; ++i)
                sp.P.push_back({-2.0 + 4.0 * i / 3 + c(rng), 3 * c(rng), 3 * c(rng)});
            AG_CURVE* crv = ag_crv_from_bs(occt_splines::ours(sp));
            auto a = ours(crv, srf, 1e-9), b = ours(crv, g, 1e-9);
            // The loop below only looks for a's points among b's, so a point found by the general
            // route alone shows up here, in the count.
            EXPECT_EQ(a.size(), b.size()) << "kind " << ag_srf_special(srf) << " curve " << n;
            for (const Found& f : a) {
                bool hit = false;
                for (const Found& h : b)
                    if (std::sqrt(ag_v_dist2(f.P, h.P, 3)) < 1e-7) {
                        hit = true;
                        // Crossings have the same sides either way.
                        if (!f.parallel) {
                            // Sides are compared for crossings only; where the special route marks
                            // the point parallel, from and to may differ between the routes
                            // without failing.
                            EXPECT_EQ(f.from, h.from) << "kind " << ag_srf_special(srf) << " curve " << n;
                            EXPECT_EQ(f.to, h.to) << "kind " << ag_srf_special(srf) << " curve " << n;
                        }
                    }
                EXPECT_TRUE(hit) << "kind " << ag_srf_special(srf) << " curve " << n << " t " << f.t;
            }
            compared += (int)a.size();
            void* p = crv;
            ag_free(&p);
        }
        void* p = g;
        ag_free(&p);
        p = srf;
        ag_free(&p);
    }
    // Four shapes with 15 curves each make 60 curves, so again more than one point per curve is
    // required on average.
    EXPECT_GT(compared, 60);
}

}  // namespace
