// The 3D image of a (u, v) curve: within the tolerance of S(c(t)) at
// dense samples with the curve's own parameter on every surface kind, a
// straight image made a line, imposed end tangents, and bad intervals.
#include <cmath>
#include <vector>

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/projection/surface_kinds.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

class UvCrvImageTest : public OwningKernelTest {};

// Largest distance from S(c(t)) at n + 1 samples to the image spline (the
// fitter places its knots by the legs of its segments, so the image's
// parameter follows t only at the ends).
double worst(AG_SPLINE* image, AG_CURVE* c, AG_SURFACE* s, double a, double b, int n)
{
    double w = 0;
    for (int i = 0; i <= n; ++i) {
        double t = a + (b - a) * i / n, uv[2], S[3], X[3], u = 0;
        ag_eval_pt(t, c, uv);
        ag_eval_srf_pt(uv[0], uv[1], s, S);
        int flag = 0;
        EXPECT_GE(ag_bs_closest_param(image, S, &u, &flag), 1);
        ag_eval_pt(u, image, X);
        w = std::max(w, std::sqrt(ag_v_dist2(S, X, 3)));
    }
    // The ends are the curve's.
    for (double t : {a, b}) {
        double uv[2], S[3], X[3];
        ag_eval_pt(t, c, uv);
        ag_eval_srf_pt(uv[0], uv[1], s, S);
        double* out[1] = {X};
        ag_eval(t, image, t == a ? 1 : -1, 0, out);
        EXPECT_LT(std::sqrt(ag_v_dist2(S, X, 3)), 1e-12);
    }
    return w;
}

}  // namespace

TEST_F(UvCrvImageTest, ImagesStayWithinTheToleranceOnEverySurfaceKind)
{
    std::vector<AG_SURFACE*> surfaces = surface_kinds::six();
    for (AG_SURFACE* s : surfaces)
        own(s);
    for (AG_SURFACE* s : surfaces) {
        double d[4];
        ASSERT_EQ(ag_domain(s, d), 0);
        // A diagonal and a line running in -u, both over [0.5, 2.5].
        for (int back = 0; back < 2; ++back) {
            double p[2] = {d[0] + (back ? 0.9 : 0.1) * (d[2] - d[0]), d[1] + 0.15 * (d[3] - d[1])};
            double q[2] = {d[0] + (back ? 0.2 : 0.85) * (d[2] - d[0]), d[1] + 0.8 * (d[3] - d[1])};
            AG_CURVE* c = own(ag_crv_line_params(0.5, 2.5, p, q, 2));
            for (double tol : {1e-3, 1e-6}) {
                AG_SPLINE* image = nullptr;
                EXPECT_EQ(ag_srf_uv_crv_image(c, s, 0.5, nullptr, nullptr, 2.5, nullptr, nullptr, tol, 12, &image), 0);
                ASSERT_NE(image, nullptr);
                double dom[2];
                ag_bs_domain(image, dom);
                EXPECT_EQ(dom[0], 0.5);
                EXPECT_EQ(dom[1], 2.5);
                EXPECT_LE(worst(image, c, s, 0.5, 2.5, 400), tol) << "degrees " << s->mu << " " << s->mv;
                ag_bs_free((void**)&image);
            }
        }
    }
}

TEST_F(UvCrvImageTest, StraightImageBecomesALine)
{
    double o[3] = {0, 0, 0}, ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, rect[4] = {0, 0, 4, 4};
    AG_SURFACE* plane = own(ag_srf_plane_rect(o, ax, ay, rect));
    double d[4];
    ag_domain(plane, d);
    double p[2] = {d[0] + 0.1 * (d[2] - d[0]), d[1] + 0.2 * (d[3] - d[1])};
    double q[2] = {d[0] + 0.7 * (d[2] - d[0]), d[1] + 0.9 * (d[3] - d[1])};
    AG_CURVE* c = own(ag_crv_line_params(1.0, 3.0, p, q, 2));
    AG_SPLINE* image = nullptr;
    ASSERT_EQ(ag_srf_uv_crv_image(c, plane, 1.0, nullptr, nullptr, 3.0, nullptr, nullptr, 1e-6, 10, &image), 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->degree, 1);
    double dom[2];
    ag_bs_domain(image, dom);
    EXPECT_EQ(dom[0], 1.0);
    EXPECT_EQ(dom[1], 3.0);
    EXPECT_LE(worst(image, c, plane, 1.0, 3.0, 100), 1e-9);
    ag_bs_free((void**)&image);
}

TEST_F(UvCrvImageTest, ImposedEndTangentsAndBadIntervals)
{
    int code = 0;
    double o[3] = {0, 0, 0}, z[3] = {0, 0, 2};
    AG_SURFACE* cyl = own(ag_srf_cylinder(o, z, 1.0, &code));
    double p[2] = {0.5, 0.2}, q[2] = {2.5, 1.5};
    AG_CURVE* c = own(ag_crv_line_params(0.0, 1.0, p, q, 2));
    // The computed start tangent, tilted: the fit starts along the given one.
    double S[3], Su[3], Sv[3];
    ag_eval_srf_d1(p[0], p[1], cyl, S, Su, Sv);
    double T[3];
    ag_v_lin_comb(q[0] - p[0], Su, 1.2 * (q[1] - p[1]), Sv, T, 3);
    AG_SPLINE* image = nullptr;
    EXPECT_GE(ag_srf_uv_crv_image(c, cyl, 0.0, nullptr, T, 1.0, nullptr, nullptr, 1e-4, 8, &image), 0);
    ASSERT_NE(image, nullptr);
    double P[3], D[3];
    ag_eval_d1(0.0, image, P, D);
    ag_v_unit(T, 3);
    ag_v_unit(D, 3);
    EXPECT_NEAR(ag_v_dot(T, D, 3), 1.0, 1e-9);
    ag_bs_free((void**)&image);
    struct Bad {
        double a, b;
    } bad[] = {{0.5, 0.5}, {0.7, 0.2}, {-0.1, 0.5}, {0.5, 1.2}};
    for (const Bad& x : bad) {
        image = reinterpret_cast<AG_SPLINE*>(1);
        EXPECT_EQ(ag_srf_uv_crv_image(c, cyl, x.a, nullptr, nullptr, x.b, nullptr, nullptr, 1e-4, 8, &image), -1);
        EXPECT_EQ(image, nullptr);
    }
}
