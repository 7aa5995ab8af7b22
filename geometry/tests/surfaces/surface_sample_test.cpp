// Power-patch iso-curves against the Bezier patch they came from, the
// packed de Boor step against surface evaluation, and the adaptive chord
// sampler: chords within tolerance, the straight line in one segment,
// kinks as break points, the capacity limit.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_surface_iso.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::copy_of;
using surface_test::grid_surface;
using surface_test::random_surface;

namespace {

class SurfaceSampleTest : public KernelTest {};

// A random Bezier patch over [1, 3] x [-1, 2]; rat 2 gives weights that
// vary in u only, stored with ratv = 0.
AG_SURFACE* bezier_patch(std::mt19937& rng, int mu, int mv, int rat)
{
    AG_SURFACE* s = surface_test::clamped_surface(rng, mu, 1, mv, 1, rat ? 1 : 0);
    ag_srf_reparam_u(s, 1.0, 3.0);
    ag_srf_reparam_v(s, -1.0, 2.0);
    if (rat == 2) {
        for (AG_SNODE* row = s->node0; row; row = row->vnext)
            for (AG_SNODE *nd = row, *base = s->node0; nd; nd = nd->unext, base = base->unext)
                nd->Pw[3] = base->Pw[3];
        s->ratv = 0;
    }
    return s;
}

TEST_F(SurfaceSampleTest, PowerPatchIsoCurvesFollowTheBezierPatch)
{
    std::mt19937 rng(139);
    for (int rat : {0, 2})
        for (bool unit : {false, true})
            for (int dir : {0, 1}) {
                AG_SURFACE* bez = bezier_patch(rng, 3, 2, rat);
                AG_SURFACE* pow = copy_of(bez);
                if (unit)
                    pow->stype = AG_BEZIER01;
                ASSERT_NE(ag_srf_bezier_to_power(pow), nullptr);
                ASSERT_EQ(pow->stype, unit ? AG_POWER01 : AG_POWER);
                const double x = dir == 0 ? 1.7 : 0.4, s = dir == 0 ? 0.35 : 0.4667;
                AG_SPLINE* iso = (dir == 0 ? ag_power_srf_iso_u : ag_power_srf_iso_v)(unit ? s : x, pow, nullptr);
                ASSERT_NE(iso, nullptr);
                EXPECT_EQ(iso->ctype, unit ? AG_POWER01 : AG_POWER);
                // A weight that varies in the fixed direction only divides
                // out; across, the coefficients stay homogeneous.
                EXPECT_EQ(iso->rat, rat && dir == 1 ? -1 : 0);
                EXPECT_EQ(iso->degree, dir == 0 ? 2 : 3);
                double fixed = unit ? (dir == 0 ? 1.0 + 2.0 * s : -1.0 + 3.0 * s) : x;
                double lo = *iso->node0->t, hi = *iso->noden->t;
                EXPECT_EQ(lo, dir == 0 ? -1.0 : 1.0);
                EXPECT_EQ(hi, dir == 0 ? 2.0 : 3.0);
                // A POWER01 curve takes the unit parameter.
                for (int i = 0; i <= 10; ++i) {
                    double t = lo + (hi - lo) * i / 10.0, P[3], Q[3];
                    ASSERT_GE(ag_eval_pt(unit ? i / 10.0 : t, iso, P), 0);
                    ag_srf_eval_pt(dir == 0 ? fixed : t, dir == 0 ? t : fixed, bez, Q);
                    for (int k = 0; k < 3; ++k)
                        EXPECT_NEAR(P[k], Q[k], 1e-12) << rat << unit << dir;
                }
                // A given spline of the right shape is reused; another is refused.
                EXPECT_EQ((dir == 0 ? ag_power_srf_iso_u : ag_power_srf_iso_v)(unit ? s : x, pow, iso), iso);
                AG_SPLINE* other = ag_bs_new(5, 0, AG_POWER, 3);
                EXPECT_EQ((dir == 0 ? ag_power_srf_iso_u : ag_power_srf_iso_v)(x, pow, other), nullptr);
                ag_free(&other);
                ag_free(&iso);
                ag_free(&pow);
                ag_free(&bez);
            }
    EXPECT_EQ(ag_power_srf_iso_u(0.5, nullptr, nullptr), nullptr);
}

TEST_F(SurfaceSampleTest, PackedDeBoorIsTheSurfaceAlongItsBottomRow)
{
    std::mt19937 rng(4);
    for (int rat : {0, 1}) {
        AG_SURFACE* s = random_surface(rng, 3, 4, 2, 2, rat);
        double u[2], v[2];
        ag_srf_domain(s, u, v);
        ag_srf_clamp_v(v[0], v[1], s);
        // The knots of the bottom row, and the span of x.
        std::vector<double> t = surface_test::knots(s, true);
        const int p = 3;
        for (double f : {0.1, 0.5, 0.77}) {
            double x = u[0] + f * (u[1] - u[0]);
            int k = p - 1;  // node0's column
            while (t[k + 1] <= x)
                ++k;
            // The span's points start p columns left of its right knot.
            AG_SNODE* start = s->node0;
            for (int i = 0; i < k - (p - 1); ++i)
                start = start->unext;
            double packed[4 * (p + 1)], out[4], Q[3];
            ag_srf_pack_cvs(p, start, 1, rat, 1, packed, 3);
            ASSERT_EQ(ag_deboor_packed(x, 0, &t[k], packed, p, rat, out, 3), 0);
            ag_srf_eval_pt(x, v[0], s, Q);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(out[i], Q[i], 1e-12) << rat << " " << f;
        }
        // Reversed packing fills the slots from the end.
        double packed[8];
        ag_srf_pack_cvs(1, s->node0, 0, 0, 0, packed, 3);
        EXPECT_EQ(packed[4], s->node0->Pw[0]);
        EXPECT_EQ(packed[0], s->node0->vnext->Pw[0]);
        ag_free(&s);
    }
}

// The largest distance of the curve from the chords of the sampling.
double chord_deviation(AG_SPLINE* bs, const double* params, int n)
{
    double worst = 0.0;
    for (int i = 0; i < n; ++i)
        for (int k = 1; k < 16; ++k) {
            double a = params[i], b = params[i + 1], t = a + (b - a) * k / 16.0;
            double A[3] = {0}, B[3] = {0}, P[3] = {0};
            ag_eval_pt(a, bs, A);
            ag_eval_pt(b, bs, B);
            ag_eval_pt(t, bs, P);
            double D[3], E[3];
            for (int j = 0; j < 3; ++j) {
                D[j] = B[j] - A[j];
                E[j] = P[j] - A[j];
            }
            double along = (E[0] * D[0] + E[1] * D[1] + E[2] * D[2]) / (D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
            double d = 0.0;
            for (int j = 0; j < 3; ++j)
                d += (E[j] - along * D[j]) * (E[j] - along * D[j]);
            worst = std::max(worst, std::sqrt(d));
        }
    return worst;
}

TEST_F(SurfaceSampleTest, ChordsStayWithinTheTolerance)
{
    // A straight line is one segment.
    const double kt[] = {0, 0, 0, 1, 1, 1};
    const double line[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(3, 1, kt, 0, line, 3, 0, &err);
    ASSERT_NE(bs, nullptr);
    double params[512];
    int status = -1;
    EXPECT_EQ(
        ag_sample_adaptive(0.1, 1e-3, params, 512, AG_SAMPLE_CURVE, bs, nullptr, 0.0, 1.0, nullptr, nullptr, &status),
        1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(params[0], 0.0);
    EXPECT_EQ(params[1], 1.0);
    ag_free(&bs);
    // A curved cubic: tighter tolerances give more segments, all within.
    const double wave[] = {0, 0, 0, 1, 3, 0, 2, -3, 1, 3, 0, 0};
    bs = ag_bs_build(3, 1, kt, 0, wave, 3, 0, &err);
    int last = 0;
    for (double tol : {1e-1, 1e-2, 1e-4}) {
        int n = ag_sample_adaptive(0.5, tol, params, 512, AG_SAMPLE_CURVE, bs, nullptr, 0.0, 1.0, nullptr, nullptr,
                                   &status);
        ASSERT_GT(n, last) << tol;
        EXPECT_TRUE(std::is_sorted(params, params + n + 1));
        EXPECT_LT(chord_deviation(bs, params, n), 2 * tol) << tol;
        last = n;
    }
    // Too little room for the output.
    EXPECT_EQ(ag_sample_adaptive(0.5, 1e-4, params, 1, AG_SAMPLE_CURVE, bs, nullptr, 0, 1, nullptr, nullptr, &status),
              0);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ag_sample_adaptive(0.5, 1e-4, params, 8, AG_SAMPLE_CURVE, bs, nullptr, 0, 1, nullptr, nullptr, &status),
              0);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ag_sample_adaptive(0.5, 0.0, params, 512, AG_SAMPLE_CURVE, bs, nullptr, 0, 1, nullptr, nullptr, &status),
              0);
    EXPECT_EQ(status, 1) << "a zero tolerance halves down to micrometre chords";
    ag_free(&bs);
}

TEST_F(SurfaceSampleTest, SegmentsOnSurfaces)
{
    double params[256];
    int status = -1;
    AG_SURFACE* plane = grid_surface(1, 1, 1, 1, [](int, int) { return 0.0; });
    const double a[2] = {0.1, 0.2}, b[2] = {0.9, 0.7};
    EXPECT_EQ(ag_sample_uv_segment(plane, a, b, 0.1, 1e-3, params, 256, &status), 1);
    const double C[3] = {0, 0, 0};
    AG_SURFACE* sphere = surface_test::rational_sphere(C, 2.0);
    const double e0[2] = {0.0, 1.0}, e1[2] = {4.0, 1.0};  // the equator
    int n = ag_sample_uv_segment(sphere, e0, e1, 0.5, 1e-3, params, 256, &status);
    EXPECT_EQ(status, 0);
    // Chords of a circle of radius 2 within 1e-3: at least pi / acos(1 - 5e-4).
    EXPECT_GE(n, (int)(M_PI / std::acos(1.0 - 5e-4)));
    // The same segment as a uv line spline over [0, 1]: the same samples.
    const double kt[] = {0, 1}, line[] = {0.0, 1.0, 4.0, 1.0};
    int err = 0;
    AG_SPLINE* uv = ag_bs_build(1, 1, kt, 0, line, 2, 0, &err);
    ASSERT_NE(uv, nullptr);
    double again[256];
    ASSERT_EQ(
        ag_sample_adaptive(0.5, 1e-3, again, 256, AG_SAMPLE_UV_CURVE, uv, sphere, 0.0, 1.0, nullptr, nullptr, &status),
        n);
    for (int i = 0; i <= n; ++i)
        EXPECT_DOUBLE_EQ(again[i], params[i]) << i;
    EXPECT_EQ(
        ag_sample_adaptive(0.5, 1e-3, again, 256, AG_SAMPLE_UV_CURVE, uv, nullptr, 0.0, 1.0, nullptr, nullptr, &status),
        0)
        << "a uv curve needs its surface";
    ag_free(&uv);
    ag_free(&sphere);
    ag_free(&plane);
}

TEST_F(SurfaceSampleTest, KinksBreakTheSampling)
{
    // A polyline with a corner at t = 1 and a straight joint at t = 2.
    const double kt[] = {0, 1, 2, 3};
    const double pts[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 2, 0};
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(1, 3, kt, 0, pts, 3, 0, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(ag_crv_has_kink(1.0, bs), 1);
    EXPECT_EQ(ag_crv_has_kink(2.0, bs), 0);
    EXPECT_EQ(ag_crv_has_kink(0.5, bs), 0);
    double params[64];
    int status = -1;
    int n = ag_crv_sample_kinks(bs, 0.0, 3.0, 0.1, 1e-3, params, 64, &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(params[0], 0.0);
    EXPECT_EQ(params[1], 1.0);
    EXPECT_EQ(params[2], 3.0);
    EXPECT_EQ(ag_crv_sample_kinks(bs, 1.0, 1.0, 0.1, 1e-3, params, 64, &status), 0);
    ag_free(&bs);
}

}  // namespace
