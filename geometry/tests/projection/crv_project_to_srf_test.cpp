// Projection of 3D curves onto surfaces as (u, v) splines: the images of
// the results follow the curves on every surface kind, a circle starting on
// a cylinder's seam becomes one straight segment across the whole u range,
// a curve along the seam is one segment (or refused), a meridian ending at
// a sphere's pole takes its end u from its tangent, and bad inputs fail.
#include <cmath>
#include <vector>

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_srf_project.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/projection/surface_kinds.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

// Objects passed to own() are released by the fixture, so a test may leave early through an ASSERT
// without leaking them. A raw spline such as pc has to be freed by hand or wrapped in a curve that
// is owned.
class CrvProjectTest : public OwningKernelTest {};

// Largest distance from S(pcurve(s)) at n + 1 samples to the 3D curve.
double worst(AG_SPLINE* pc, void* crv, AG_SURFACE* s, int n)
{
    // The distance runs one way, from the image to the curve, and stays small even for a pcurve
    // covering just part of the curve. That is why the callers check the ends as well.
    double d[2], w = 0;
    ag_bs_domain(pc, d);
    for (int i = 0; i <= n; ++i) {
        double uv[2], S[3], X[3], t = 0;
        ag_eval_pt(d[0] + (d[1] - d[0]) * i / n, pc, uv);
        ag_eval_srf_pt(uv[0], uv[1], s, S);
        int flag = 0;
        // The nearest point is searched for instead of evaluating the curve at the pcurve's
        // parameter, so a difference in speed along the two does not count as distance.
        ag_crv_closest_param(static_cast<AG_CURVE*>(crv), S, &t, &flag);
        ag_eval_pt(t, crv, X);
        w = std::max(w, std::sqrt(ag_v_dist2(S, X, 3)));
    }
    return w;
}

}  // namespace

TEST_F(CrvProjectTest, ImagesOfTheProjectionsFollowTheCurves)
{
    std::vector<AG_SURFACE*> surfaces = surface_kinds::six();
    // Each surface is owned before the first ASSERT can leave the test, so an early exit on one
    // kind does not leak the others.
    for (AG_SURFACE* s : surfaces)
        own(s);
    for (AG_SURFACE* s : surfaces) {
        double d[4];
        ASSERT_EQ(ag_domain(s, d), 0);
        // The fractions keep both ends, and so the whole line between them, strictly inside the
        // domain and off its edges: u runs from 15% to 80% of its range, v from 20% to 75%.
        double p[2] = {d[0] + 0.15 * (d[2] - d[0]), d[1] + 0.2 * (d[3] - d[1])};
        double q[2] = {d[0] + 0.8 * (d[2] - d[0]), d[1] + 0.75 * (d[3] - d[1])};
        AG_CURVE* c = own(ag_crv_line_params(0, 1, p, q, 2));
        AG_SPLINE* image = nullptr;
        // The reference curve is built to 1e-8, a hundred times finer than the tightest projection
        // tolerance below, so its own error hardly uses up the allowance.
        ASSERT_EQ(ag_srf_uv_crv_image(c, s, 0, nullptr, nullptr, 1, nullptr, nullptr, 1e-8, 14, &image), 0);
        AG_CURVE* crv = own(ag_crv_from_bs(image));
        for (double tol : {1e-4, 1e-6}) {
            AG_SPLINE* pc = nullptr;
            EXPECT_EQ(ag_crv_project_to_srf(s, crv, 0, nullptr, nullptr, 1, nullptr, nullptr, tol, 12, &pc), 0);
            ASSERT_NE(pc, nullptr);
            EXPECT_LE(worst(pc, crv, s, 300), tol) << "degrees " << s->mu << " " << s->mv;
            // The ends are the projections of the curve's ends.
            double a[2], b[2], ds[2];
            ag_bs_domain(pc, ds);
            ag_eval_pt(ds[0], pc, a);
            ag_eval_pt(ds[1], pc, b);
            // The bound stays 1e-6 even when tol is 1e-4: the looser tolerance may show between
            // the ends, not at them.
            EXPECT_NEAR(std::hypot(a[0] - p[0], a[1] - p[1]), 0.0, 1e-6);
            EXPECT_NEAR(std::hypot(b[0] - q[0], b[1] - q[1]), 0.0, 1e-6);
            ag_bs_free((void**)&pc);
        }
    }
}

TEST_F(CrvProjectTest, CircleFromTheSeamOfACylinderIsOneStraightSegment)
{
    int code = 0;
    double o[3] = {0, 0, 0}, z[3] = {0, 0, 2};
    AG_SURFACE* cyl = own(ag_srf_cylinder(o, z, 1.0, &code));
    double d[4], S[3];
    ag_domain(cyl, d);
    ag_eval_srf_pt(d[0], 1.0, cyl, S);  // the seam point at height 1
    // A full circle at height 1 starting on the seam, in either direction.
    const double w = std::sqrt(0.5);
    for (int dir = 0; dir < 2; ++dir) {
        double sx = S[0], sy = S[1], sgn = dir ? -1.0 : 1.0;
        spline_test::Points cps;
        // Nine control points at 45 degree steps make four rational quadratic quarter arcs, one
        // per unit of the parameter range 0 to 4. Even points lie on the circle with weight 1; odd
        // ones are corners of the surrounding square, at radius 1/w = 1.414 with weight w = 0.707.
        // With the seam point at (1, 0), i = 1 gives (1, 1).
        for (int i = 0; i <= 8; ++i) {
            double a = sgn * i * M_PI / 4, r = i % 2 ? 1.0 / w : 1.0;
            double x = r * (sx * std::cos(a) - sy * std::sin(a)), y = r * (sx * std::sin(a) + sy * std::cos(a));
            double wt = i % 2 ? w : 1.0;
            cps.push_back({x, y, 1.0, wt});
        }
        AG_SPLINE* circle = spline_test::make(2, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}, cps, true);
        AG_CURVE* crv = own(ag_crv_from_bs(circle));
        AG_SPLINE* pc = nullptr;
        EXPECT_EQ(ag_crv_project_to_srf(cyl, crv, 0, nullptr, nullptr, 4, nullptr, nullptr, 1e-6, 12, &pc), 0);
        ASSERT_NE(pc, nullptr);
        // The owned curve takes pc over, so it is released at teardown while the checks below go
        // on using it.
        own(ag_crv_from_bs(pc));
        EXPECT_EQ(pc->degree, 1);
        double a[2], b[2];
        ag_eval_pt(0, pc, a);
        ag_eval_pt(4, pc, b);
        // Start and end on opposite seam sides, the whole way round.
        EXPECT_EQ(std::fabs(b[0] - a[0]), d[2] - d[0]) << "direction " << dir;
        EXPECT_NEAR(a[1], 1.0, 1e-9);
        EXPECT_NEAR(b[1], 1.0, 1e-9);
        EXPECT_LE(worst(pc, crv, cyl, 200), 1e-6);
    }
}

TEST_F(CrvProjectTest, CurveAlongTheSeamIsOneSegmentOrRefused)
{
    int code = 0;
    double o[3] = {0, 0, 0}, z[3] = {0, 0, 2};
    AG_SURFACE* cyl = own(ag_srf_cylinder(o, z, 1.0, &code));
    double d[4], A[3], B[3];
    ag_domain(cyl, d);
    ag_eval_srf_pt(d[0], 0.2, cyl, A);
    ag_eval_srf_pt(d[0], 1.8, cyl, B);
    AG_CURVE* crv = own(ag_crv_line_params(0, 1, A, B, 3));
    AG_SRF_PROJ ctx;
    ASSERT_EQ(ag_srf_proj_init(&ctx, cyl), 0);
    ctx.crv = crv;
    AG_SPLINE* pc = nullptr;
    int q = -1;
    // The lower-level entry is called directly because the test needs refuse_seam and the code
    // written to q. q starts at -1 so that the expected 2 must come from the run.
    AG_CRV_PROJECT run = {&ctx, 0, nullptr, nullptr, 1, nullptr, nullptr, 10, 1, &q, &pc};
    EXPECT_EQ(ag_crv_project_run(&run), -1);
    EXPECT_EQ(q, 2);
    EXPECT_EQ(pc, nullptr);
    // The same run and context are used again with only the refusal switched off, so the different
    // outcome is due to that flag.
    run.refuse_seam = 0;
    EXPECT_EQ(ag_crv_project_run(&run), 0);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->degree, 1);
    double a[2], b[2];
    ag_eval_pt(0, pc, a);
    ag_eval_pt(1, pc, b);
    EXPECT_EQ(a[0], b[0]);
    // Both u bounds map to the same 3D line, so either side is a right answer, but both ends must
    // choose the same one.
    EXPECT_TRUE(a[0] == d[0] || a[0] == d[2]);
    EXPECT_NEAR(a[1], 0.2, 1e-9);
    EXPECT_NEAR(b[1], 1.8, 1e-9);
    ag_bs_free((void**)&pc);
}

TEST_F(CrvProjectTest, MeridianEndingAtAPoleKeepsItsLongitude)
{
    int code = 0;
    double o[3] = {0, 0, 0};
    AG_SURFACE* sphere = own(ag_srf_sphere(o, 1.0, &code));
    double d[4];
    ag_domain(sphere, d);
    const double u = 0.37 * (d[2] - d[0]);
    // Every u at v = d[3] gives the same 3D point, so the position of the curve's end cannot tell
    // its longitude. The line has constant u, which makes u the expected value at both ends.
    double p[2] = {u, d[1] + 0.3 * (d[3] - d[1])}, q[2] = {u, d[3]};
    AG_CURVE* c = own(ag_crv_line_params(0, 1, p, q, 2));
    AG_SPLINE* image = nullptr;
    ASSERT_EQ(ag_srf_uv_crv_image(c, sphere, 0, nullptr, nullptr, 1, nullptr, nullptr, 1e-9, 14, &image), 0);
    AG_CURVE* crv = own(ag_crv_from_bs(image));
    AG_SPLINE* pc = nullptr;
    EXPECT_EQ(ag_crv_project_to_srf(sphere, crv, 0, nullptr, nullptr, 1, nullptr, nullptr, 1e-6, 12, &pc), 0);
    ASSERT_NE(pc, nullptr);
    double a[2], b[2];
    ag_eval_pt(0, pc, a);
    ag_eval_pt(1, pc, b);
    EXPECT_NEAR(a[0], u, 1e-6);
    EXPECT_NEAR(b[0], u, 1e-4);  // from the neighbouring tangent, not the pole's arbitrary u
    EXPECT_EQ(b[1], d[3]);
    ag_bs_free((void**)&pc);
}

TEST_F(CrvProjectTest, BadInputsFail)
{
    int code = 0;
    double o[3] = {0, 0, 0}, A[3] = {0, 0, 0}, B[3] = {1, 1, 1}, a2[2] = {0, 0}, b2[2] = {1, 1};
    AG_SURFACE* sphere = own(ag_srf_sphere(o, 1.0, &code));
    AG_CURVE* crv = own(ag_crv_line(A, B, 3));
    AG_CURVE* flat = own(ag_crv_line(a2, b2, 2));
    // A non-null marker that is never dereferenced: finding null afterwards proves that the
    // failing call cleared the output.
    AG_SPLINE* pc = reinterpret_cast<AG_SPLINE*>(1);
    EXPECT_EQ(ag_crv_project_to_srf(nullptr, crv, 0, nullptr, nullptr, 1, nullptr, nullptr, 1e-6, 8, &pc), -1);
    EXPECT_EQ(pc, nullptr);
    // A curve is passed where the surface belongs, so the call has to recognise the object's kind
    // at run time. The next call passes a real surface but a 2D curve.
    EXPECT_EQ(ag_crv_project_to_srf(crv, crv, 0, nullptr, nullptr, 1, nullptr, nullptr, 1e-6, 8, &pc), -1);
    EXPECT_EQ(ag_crv_project_srf(sphere, flat, 0, nullptr, nullptr, 1, nullptr, nullptr, 1e-6, 8, &pc), -1);
    EXPECT_EQ(pc, nullptr);
}
