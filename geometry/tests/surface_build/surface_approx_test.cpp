// Bicubic approximation of surfaces and of offset surfaces: a plane in one
// patch without error, a cylinder and a sphere's offset within the
// tolerance at dense samples (the offset against the closed form), the
// first fit alone when there is no tolerance, and the targets' points.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/ag_surface_construct.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/fitting/surface_build_helpers.h"

using namespace surface_build_test;

namespace {

class SurfaceApprox : public KernelTest {};

// The largest |f(point)| over a dense grid of the surface.
template <class F>
double worst_on(AG_SURFACE* S, F f, int n = 40)
{
    double u[2], v[2], worst = 0;
    domain(S, u, v);
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            worst = std::fmax(worst, std::fabs(f(at(S, u[0] + (u[1] - u[0]) * i / n, v[0] + (v[1] - v[0]) * j / n))));
    return worst;
}

TEST_F(SurfaceApprox, APlaneIsOnePatchWithoutError)
{
    double p[3] = {0, 0, 1}, q[3] = {2, 0, 1.5}, r[3] = {0, 3, 0.5};
    Own<AG_SURFACE> plane(ag_srf_plane_3pt(p, q, r));
    ASSERT_NE(plane.get(), nullptr);
    double max = -1, mean = -1;
    int count = 0, err = -1;
    Own<AG_SURFACE> A(ag_srf_approx(plane.get(), nullptr, 1, 1, 1e-6, 0, &max, nullptr, &mean, &count, &err));
    ASSERT_NE(A.get(), nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(A->mu, 3);
    EXPECT_EQ(A->mv, 3);
    EXPECT_EQ(A->nu, 1);
    EXPECT_EQ(A->nv, 1);
    EXPECT_EQ(A->ratu || A->ratv, 0);
    EXPECT_LT(max, 1e-12);
    EXPECT_GT(count, 0);
    double u[2], v[2];
    domain(plane.get(), u, v);
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j) {
            double s = u[0] + (u[1] - u[0]) * i / 10, t = v[0] + (v[1] - v[0]) * j / 10;
            EXPECT_LT(dist(at(A.get(), s, t), at(plane.get(), s, t)), 1e-12);
        }
}

TEST_F(SurfaceApprox, WithoutToleranceTheFirstFitIsReturned)
{
    double p[3] = {0, 0, 0}, q[3] = {0, 0, 3};
    int code = 0;
    Own<AG_SURFACE> cyl(ag_srf_cylinder(p, q, 1.0, &code));
    ASSERT_NE(cyl.get(), nullptr);
    double max = -1, mean = -1;
    int count = -1, err = -1;
    Own<AG_SURFACE> A(ag_srf_approx(cyl.get(), nullptr, 2, 1, 0, 0, &max, nullptr, &mean, &count, &err));
    ASSERT_NE(A.get(), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(max, 0);
    EXPECT_EQ(ag_srf_n_spans_u(A.get()), ag_srf_n_spans_u(cyl.get()) * 2);
}

TEST_F(SurfaceApprox, CylinderWithinTolerance)
{
    double p[3] = {1, -1, 0}, q[3] = {1, -1, 4};
    int code = 0;
    Own<AG_SURFACE> cyl(ag_srf_cylinder(p, q, 2.0, &code));
    ASSERT_NE(cyl.get(), nullptr);
    for (double tol : {1e-3, 1e-5}) {
        double max = -1, mean = -1;
        int count = 0, err = -1;
        Own<AG_SURFACE> A(ag_srf_approx(cyl.get(), nullptr, 2, 2, tol, 0, &max, nullptr, &mean, &count, &err));
        ASSERT_NE(A.get(), nullptr);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(A->ratu || A->ratv, 0);
        EXPECT_LT(max, tol);
        double off = worst_on(A.get(), [](const Pt& P) { return std::hypot(P[0] - 1, P[1] + 1) - 2.0; });
        std::printf("cylinder tol %g: %d x %d spans, largest radial error %.3g\n", tol, ag_srf_n_spans_u(A.get()),
                    ag_srf_n_spans_v(A.get()), off);
        EXPECT_LT(off, tol);
        // The end circles stay on their planes.
        EXPECT_LT(worst_on(A.get(), [](const Pt& P) { return P[2] < -1e-12 || P[2] > 4 + 1e-12 ? 1.0 : 0.0; }), 0.5);
    }
}

TEST_F(SurfaceApprox, SphereOffsetAgainstTheClosedForm)
{
    double c[3] = {0.5, 0, -1};
    int code = 0;
    Own<AG_SURFACE> sphere(ag_srf_sphere(c, 1.5, &code));
    ASSERT_NE(sphere.get(), nullptr);
    // Which way the normals point: the offset sphere's radius is 1.5 +- d.
    double P[3], N[3];
    double u[2], v[2];
    domain(sphere.get(), u, v);
    ag_srf_pt_normal(0.5 * (u[0] + u[1]), 0.5 * (v[0] + v[1]), sphere.get(), P, N);
    double outward = (P[0] - c[0]) * N[0] + (P[1] - c[1]) * N[1] + (P[2] - c[2]) * N[2] > 0 ? 1 : -1;
    const double d = 0.4, tol = 1e-3;
    double max = -1, mean = -1;
    int count = 0, err = -1;
    Own<AG_SURFACE> A(ag_srf_offset_approx(sphere.get(), nullptr, nullptr, d, 2, 2, tol, &max, &mean, &count, &err));
    ASSERT_NE(A.get(), nullptr);
    EXPECT_EQ(err, 0);
    double R = 1.5 + outward * d;
    double off = worst_on(A.get(), [&](const Pt& Q) {
        return std::sqrt((Q[0] - c[0]) * (Q[0] - c[0]) + (Q[1] - c[1]) * (Q[1] - c[1]) +
                         (Q[2] - c[2]) * (Q[2] - c[2])) -
               R;
    });
    std::printf("sphere offset: %d x %d spans, measured %.3g, largest radial error %.3g\n", ag_srf_n_spans_u(A.get()),
                ag_srf_n_spans_v(A.get()), max, off);
    EXPECT_LT(max, tol);
    EXPECT_LT(off, tol);
}

TEST_F(SurfaceApprox, TargetPointsOfEveryKind)
{
    double p[3] = {0, 0, 0}, q[3] = {2, 0, 0}, r[3] = {0, 2, 0};
    Own<AG_SURFACE> plane(ag_srf_plane_3pt(p, q, r));
    double u[2], v[2];
    domain(plane.get(), u, v);
    double s = 0.3 * u[0] + 0.7 * u[1], t = 0.6 * v[0] + 0.4 * v[1];
    Pt B = at(plane.get(), s, t), N(3), X(3), Y(3);
    AG_SRF_EVAL self = {1, plane.get(), nullptr, nullptr, 0};
    ASSERT_EQ(ag_srf_eval_target(s, t, &self, X.data(), N.data()), 0);
    EXPECT_LT(dist(X, B), 1e-15);
    EXPECT_NEAR(std::fabs(N[2]), 1, 1e-15);
    AG_SRF_EVAL offset = {2, plane.get(), nullptr, nullptr, 0.5};
    ASSERT_EQ(ag_srf_eval_target(s, t, &offset, X.data(), nullptr), 0);
    EXPECT_NEAR(dist(X, B), 0.5, 1e-15);
    // A scale surface of value 3 everywhere triples the offset.
    double w = 3;
    std::vector<double> ones(4, w);
    int err = 0;
    Own<AG_SURFACE> scale(ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, ones.data(), 1, 0, &err));
    ag_srf_reparam_u(scale.get(), u[0], u[1]);
    ag_srf_reparam_v(scale.get(), v[0], v[1]);
    AG_SRF_EVAL scaled = {3, plane.get(), scale.get(), nullptr, 0.5};
    ASSERT_EQ(ag_srf_eval_target(s, t, &scaled, Y.data(), nullptr), 0);
    EXPECT_NEAR(dist(Y, B), 1.5, 1e-14);
    // Projected onto a parallel plane of a list: its foot point.
    double p2[3] = {0, 0, 1}, q2[3] = {2, 0, 1}, r2[3] = {0, 2, 1};
    AG_SRFS_LIST* list = ag_srfs_list_new(ag_srf_plane_3pt(p2, q2, r2));
    AG_SRF_EVAL onto = {4, plane.get(), nullptr, list, 0};
    ASSERT_EQ(ag_srf_eval_target(s, t, &onto, X.data(), nullptr), 0);
    EXPECT_LT(dist(X, {B[0], B[1], 1}), 1e-10);
    ag_free(&list);
    AG_SRF_EVAL none = {4, plane.get(), nullptr, nullptr, 0};
    EXPECT_EQ(ag_srf_eval_target(s, t, &none, X.data(), nullptr), 1);
}

TEST_F(SurfaceApprox, SamplesThatFailAreLeftOut)
{
    // Projected onto a plane that does not reach the base's low u and low v
    // edges: the samples there have no foot along the normal and are left
    // out, so the first row and column are not pinned; the fit still lies
    // on the target's plane everywhere.
    double p[3] = {0, 0, 0}, q[3] = {2, 0, 0}, r[3] = {0, 2, 0};
    Own<AG_SURFACE> base(ag_srf_plane_3pt(p, q, r));
    double p2[3] = {0.3, 0.3, 1}, q2[3] = {2.5, 0.3, 1}, r2[3] = {0.3, 2.5, 1};
    AG_SRFS_LIST* list = ag_srfs_list_new(ag_srf_plane_3pt(p2, q2, r2));
    AG_SRF_EVAL target = {4, base.get(), nullptr, list, 0};
    double u[2], v[2];
    domain(base.get(), u, v);
    Pt X(3);
    EXPECT_EQ(ag_srf_eval_target(u[0], v[0], &target, X.data(), nullptr), 1);
    double max = -1, mean = -1;
    int count = -1, err = -1;
    Own<AG_SURFACE> A(ag_srf_approx_run(&target, nullptr, 2, 2, 0, 0, &max, nullptr, &mean, &count, &err));
    ASSERT_NE(A.get(), nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_LT(worst_on(
                  A.get(), [](const Pt& P) { return P[2] - 1; }, 20),
              1e-9);
    ag_free(&list);
}

// An approximant that cannot be evaluated where a sample's foot search
// starts (its corner's weight is 0) leaves the deviation unknown: no
// figure from a point never written.
TEST_F(SurfaceApprox, ADeviationThatCannotBeMeasuredIsAFailure)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, rect[4] = {0, 0, 1, 1};
    Own<AG_SURFACE> plane(ag_srf_plane_rect(o, x, y, rect));
    const double pts[16] = {0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    int e = 0;
    Own<AG_SURFACE> approx(ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts, 3, 1, &e));
    ASSERT_TRUE(plane.get() && approx.get());
    AG_SRF_EVAL target = {1, plane.get(), nullptr, nullptr, 0};
    double max = -1, mean = -1;
    int count = -1;
    EXPECT_EQ(ag_srf_approx_error(approx.get(), &target, &max, nullptr, &mean, nullptr, nullptr, &count), -1);
}

}  // namespace
