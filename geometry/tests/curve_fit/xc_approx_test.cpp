// Evaluator curves approximated by a 3D spline and two (u, v) splines: a
// circle where a plane cuts a cylinder, forwards and backwards, and the
// ways it fails (an evaluation, an unreachable tolerance) without a hang
// and with the orientation flag restored.
#include <cmath>

#include "geometry/ag_srf_project.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xc_approx.h"
#include "geometry/tests/owning_fixture.h"

namespace {

constexpr double kH = 0.5;

// The circle of radius 1 at height kH, parameter the angle.
struct Circle {
    AG_SURFACE* srf[2];
    int flag_seen = -1;
    double nan_after = 1e300;
};

void circle3d(double t, void* ctx, double* P, double* T)
{
    auto* c = static_cast<Circle*>(ctx);
    c->flag_seen = ag_reversed_flag();
    const double bad = t > c->nan_after ? std::nan("") : 0.0;
    P[0] = std::cos(t) + bad, P[1] = std::sin(t), P[2] = kH;
    T[0] = -std::sin(t), T[1] = std::cos(t), T[2] = 0;
}

template <int K>
void circle2d(double t, void* ctx, double* uv, double* duv, int* err)
{
    auto* c = static_cast<Circle*>(ctx);
    double P[3], T[3];
    circle3d(t, ctx, P, T);
    if (ag_srf_pt_project(P, T, c->srf[K], 0, uv, duv) < 0)
        *err = 1;
}

class XcApproxTest : public OwningKernelTest {
protected:
    void SetUp() override
    {
        OwningKernelTest::SetUp();
        int code = 0;
        double o[3] = {0, 0, 0}, z[3] = {0, 0, 2}, p[3] = {0, 0, kH}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0},
               rect[4] = {-2, -2, 2, 2};
        c.srf[0] = own(ag_srf_plane_rect(p, x, y, rect));
        c.srf[1] = own(ag_srf_cylinder(o, z, 1.0, &code));
    }
    void TearDown() override
    {
        for (AG_SPLINE*& s : out)
            if (s)
                ag_bs_free((void**)&s);
        OwningKernelTest::TearDown();
    }
    int run(double a, double b, double tol)
    {
        int err = -9;
        ag_xc_approx(a, b, circle3d, &c, circle2d<0>, &c, circle2d<1>, &c, &out[0], &out[1], &out[2], c.srf[0],
                     c.srf[1], tol, &err);
        return err;
    }
    static double circle_gap(const double* P) { return std::hypot(std::hypot(P[0], P[1]) - 1.0, P[2] - kH); }
    // Largest distance from the circle over 301 samples of the 3D spline
    // (k = 0) or of a (u, v) spline's image.
    double worst(int k)
    {
        double w = 0, a = *out[k]->node0->t, b = *out[k]->noden->t;
        for (int i = 0; i <= 300; ++i) {
            double t = a + (b - a) * i / 300.0, P[3], uv[2];
            if (k == 0) {
                ag_eval_pt(t, out[0], P);
            } else {
                ag_eval_pt(t, out[k], uv);
                ag_eval_srf_pt(uv[0], uv[1], c.srf[k - 1], P);
            }
            w = std::fmax(w, circle_gap(P));
        }
        return w;
    }
    Circle c;
    AG_SPLINE* out[3] = {nullptr, nullptr, nullptr};
};

// Forwards and backwards, two tolerances: all three curves within the
// tolerance of the circle; the cylinder's (u, v) curve is a line never
// refined, the plane's conic arcs; backwards the curves start at a with
// the tangent reversed and the builders saw the flag, which is cleared
// again afterwards.
TEST_F(XcApproxTest, CircleOfAPlaneAndACylinder)
{
    for (double tol : {1e-3, 1e-6})
        for (bool back : {false, true}) {
            const double a = back ? 2.5 : 0.3, b = back ? 0.3 : 2.5;
            ASSERT_EQ(run(a, b, tol), 0) << tol << " " << back;
            EXPECT_EQ(c.flag_seen, back ? 1 : 0);
            EXPECT_EQ(ag_reversed_flag(), 0);
            for (int k = 0; k < 3; ++k)
                EXPECT_LE(worst(k), tol) << k << " " << tol << " " << back;
            EXPECT_EQ(out[2]->degree, 1);
            EXPECT_EQ(out[2]->spans, 1);
            EXPECT_EQ(out[1]->degree, 2);
            EXPECT_TRUE(out[1]->rat);
            double P[3], D[3];
            ag_eval_d1(*out[0]->node0->t, out[0], P, D);
            EXPECT_NEAR(P[0], std::cos(a), 1e-12);
            EXPECT_NEAR(P[1], std::sin(a), 1e-12);
            const double along = D[0] * -std::sin(a) + D[1] * std::cos(a);
            EXPECT_TRUE(back ? along < 0 : along > 0) << along;
            for (AG_SPLINE*& s : out)
                ag_bs_free((void**)&s);
        }
}

// An evaluation that fails part-way and a tolerance that cannot be met both
// end with an error and no spline; the flag is restored either way.
TEST_F(XcApproxTest, FailuresEndCleanly)
{
    c.nan_after = 1.5;
    EXPECT_EQ(run(2.5, 0.3, 1e-6), 1);
    EXPECT_EQ(ag_reversed_flag(), 0);
    for (AG_SPLINE* s : out)
        EXPECT_EQ(s, nullptr);
    c.nan_after = 1e300;
    EXPECT_EQ(run(0.3, 2.5, 1e-300), 2);
    EXPECT_EQ(ag_reversed_flag(), 0);
    for (AG_SPLINE* s : out)
        EXPECT_EQ(s, nullptr);
    EXPECT_EQ(run(0.3, 0.3, 1e-6), 1);
}

}  // namespace
