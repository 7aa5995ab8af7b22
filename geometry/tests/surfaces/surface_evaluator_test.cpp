// Surfaces with an attached exact evaluator: dispatch of evaluation, boxes
// and closest point through it, the proxy net and poles refreshed from it,
// copies sharing the caller's record, and the sampled bounds.
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_forms.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

// Exercises surfaces whose geometry comes from an attached evaluator record rather than from their
// control net. One helper builds a zero-filled net over the sphere's domain, attaches a record
// holding the exact sphere, and refreshes the net from it; tests then compare kernel results with
// closed-form values. Other tests pass small sampler callbacks straight to the sampling routines,
// where a return of 1 means a value, 0 means none and -1 a failure. Counters and failure triggers
// are globals shared between tests, so a test sets those it relies on before use.
class SurfaceEvaluatorTest : public KernelTest {};

const double kPi = 3.14159265358979323846;
const double kCentre[3] = {0.5, -1.0, 2.0};
const double kRadius = 1.5;

// The sphere by longitude u in [0, 2 pi] and latitude v in [-pi/2, pi/2],
// with its partials in the list order of the kernel's evaluation.
int exact_sphere(double u, double v, int du, int dv, AG_SURFACE*, double** out)
{
    // Partials run through k within each l and stop at total order M, the larger of du and dv.
    // With du = dv = 1 the list is S, Su, Sv: the mixed partial has order 2 and gets no slot.
    int M = du > dv ? du : dv, n = 0;
    for (int l = 0; l <= dv; ++l)
        for (int k = 0; k <= du && k + l <= M; ++k, ++n) {
            // A null slot means the caller does not want that partial. The loop header still
            // advances n, so later partials keep their positions in the list.
            if (!out[n])
                continue;
            // Each derivative of sine or cosine is a shift by a quarter turn, so one formula
            // serves every order: k = 1 turns cos(u) into cos(u + pi/2) = -sin(u).
            double cu = std::cos(u + k * kPi / 2), su = std::sin(u + k * kPi / 2);
            double cv = std::cos(v + l * kPi / 2), sv = std::sin(v + l * kPi / 2);
            // The centre is a constant, so it belongs to the position alone (n = 0) and vanishes
            // from the partials.
            out[n][0] = kRadius * cv * cu + (n == 0 ? kCentre[0] : 0.0);
            out[n][1] = kRadius * cv * su + (n == 0 ? kCentre[1] : 0.0);
            // Height depends on latitude only, so any partial with k > 0 is zero here.
            out[n][2] = (k == 0 ? kRadius * sv : 0.0) + (n == 0 ? kCentre[2] : 0.0);
        }
    return 0;
}

int releases = 0;
// Makes the release of a record observable: the test on copies resets the counter and then checks
// when it moves.
int count_release(AG_SRF_EVALUATOR**)
{
    ++releases;
    return 0;
}

// A coarse bicubic proxy net over the sphere's domain, 4 x 3 spans.
AG_SURFACE* proxy_net()
{
    // With degree p and n spans there are n + p poles and n + 2p - 1 knots in a direction, here 7
    // x 6 poles with 9 and 8 knots. The clamped index repeats each end knot p times: in u it runs
    // 0,0,0,1,2,3,4,4,4, giving knots 0 to 2 pi in steps of pi/2.
    const int nu = 4, nv = 3, p = 3;
    std::vector<double> ku, kv, pts((size_t)(nu + p) * (nv + p) * 3, 0.0);
    for (int i = 0; i < nu + 2 * p - 1; ++i)
        ku.push_back(2 * kPi * std::min(std::max(i - (p - 1), 0), nu) / nu);
    for (int i = 0; i < nv + 2 * p - 1; ++i)
        kv.push_back(-kPi / 2 + kPi * std::min(std::max(i - (p - 1), 0), nv) / nv);
    int err = 0;
    return ag_srf_build(p, nu, ku.data(), p, nv, kv.data(), 0, 0, pts.data(), 3, 0, &err);
}

// The record must be attached before the refresh, which samples through it to replace the zero
// poles. The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
// The caller frees the surface, and that also releases the record.
AG_SURFACE* evaluator_sphere()
{
    AG_SURFACE* srf = proxy_net();
    AG_SRF_EVALUATOR* rec = ag_srf_evaluator_new(srf, 0.0, 0, nullptr, nullptr, exact_sphere, nullptr, count_release);
    EXPECT_EQ(ag_srf_evaluator_attach(srf, rec), 0);
    EXPECT_EQ(ag_srf_evaluator_refresh(srf), 0);
    return srf;
}

// The free routine takes the address of a void pointer, so a local one is passed. The caller's own
// pointer is left unchanged and must not be used afterwards.
void free_surface(AG_SURFACE* srf)
{
    void* ob = srf;
    ag_srf_free(&ob);
}

TEST_F(SurfaceEvaluatorTest, SphereByEvaluatorIsExactWithPolesAndABoxAroundIt)
{
    AG_SURFACE* srf = evaluator_sphere();
    // The flags are bits, one for each end of the direction: 3 marks both v ends, the latitudes
    // where the sphere shrinks to a point. No u edge collapses.
    EXPECT_EQ(srf->polev, 3);
    EXPECT_EQ(srf->poleu, 0);
    std::mt19937 rng(38);
    std::uniform_real_distribution<double> uu(0.0, 2 * kPi), vv(-kPi / 2, kPi / 2);
    double lo[3], hi[3];
    ASSERT_EQ(ag_srf_get_box(srf, lo, hi), 0);
    for (int k = 0; k < 10000; ++k) {
        double u = uu(rng), v = vv(rng), S[3], E[3];
        double* out[1] = {E};
        exact_sphere(u, v, 0, 0, srf, out);
        ASSERT_GE(ag_srf_eval_pt(u, v, srf, S), 0);
        // Agreement this tight shows that the evaluator answers, since a bicubic net of 4 x 3
        // spans could only approximate the sphere.
        ASSERT_LT(std::sqrt(ag_v_dist2(S, E, 3)), 1e-15);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(S[i] >= lo[i] && S[i] <= hi[i]) << "sample " << k;
    }
    // The box is that of the sphere, within the sampling margin.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lo[i], kCentre[i] - kRadius, 1e-3);
        EXPECT_NEAR(hi[i], kCentre[i] + kRadius, 1e-3);
    }
    free_surface(srf);
}

TEST_F(SurfaceEvaluatorTest, ClosestPointUsesTheExactSurface)
{
    AG_SURFACE* srf = evaluator_sphere();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> dir(-1.0, 1.0), scale(0.3, 3.0);
    for (int k = 0; k < 50; ++k) {
        double D[3] = {dir(rng), dir(rng), dir(rng)}, P[3], foot[3], uv[2], S[3];
        double len = ag_v_len(D, 3), s = scale(rng);
        for (int i = 0; i < 3; ++i) {
            // P lies on the ray from the centre through foot, at s times the radius. For any s > 0
            // the nearest sphere point is foot itself, so factors from 0.3 to 3 cover points
            // inside and outside.
            P[i] = kCentre[i] + kRadius * s * D[i] / len;
            foot[i] = kCentre[i] + kRadius * D[i] / len;
        }
        ASSERT_EQ(ag_srf_closest_param(srf, P, uv, nullptr), 1);
        ag_srf_eval_pt(uv[0], uv[1], srf, S);
        // The result is compared in space and not as parameters, because near a pole very
        // different u values give almost the same point.
        EXPECT_LT(std::sqrt(ag_v_dist2(S, foot, 3)), 1e-9) << "point " << k;
    }
    free_surface(srf);
}

TEST_F(SurfaceEvaluatorTest, PointOnUsesTheExactSurface)
{
    AG_SURFACE* srf = evaluator_sphere();
    const double tol = 1e-4;
    std::mt19937 rng(6);
    std::uniform_real_distribution<double> uu(0.1, 6.1), vv(-1.3, 1.3);
    for (int k = 0; k < 30; ++k) {
        double u = uu(rng), v = vv(rng), S[3], near[3], far[3], uv[2];
        ag_srf_eval_pt(u, v, srf, S);
        for (int i = 0; i < 3; ++i) {
            // On a sphere the offset from the centre divided by the radius is the unit normal. The
            // two probes therefore stand 0.9e-4 and 1.1e-4 off the surface, on either side of the
            // tolerance of 1e-4; a surface error above about 1e-5 could flip an answer.
            double n = (S[i] - kCentre[i]) / kRadius;
            near[i] = S[i] + 0.9 * tol * n;
            far[i] = S[i] + 1.1 * tol * n;
        }
        EXPECT_EQ(ag_srf_pt_on(srf, near, tol, uv), 1) << "point " << k;
        EXPECT_EQ(ag_srf_pt_on(srf, far, tol, uv), 0) << "point " << k;
    }
    free_surface(srf);
}

TEST_F(SurfaceEvaluatorTest, CopiesShareTheMasterAndOnlyItReleases)
{
    // Other tests free evaluator spheres too, so the count has to start from zero here.
    releases = 0;
    AG_SURFACE* srf = evaluator_sphere();
    AG_SURFACE* copy = static_cast<AG_SURFACE*>(ag_srf_copy(srf));
    ASSERT_NE(copy, nullptr);
    AG_SRF_EVALUATOR* mine = ag_srf_evaluator_of(copy);
    ASSERT_NE(mine, nullptr);
    // The copy carries a record of its own that names the copy as owner and points back to the
    // original's record as master. Freeing the copy must leave the caller's release function
    // uncalled; freeing the original calls it once.
    EXPECT_EQ(mine->master, ag_srf_evaluator_of(srf));
    EXPECT_EQ(mine->owner, copy);
    free_surface(copy);
    EXPECT_EQ(releases, 0);
    free_surface(srf);
    EXPECT_EQ(releases, 1);
}

TEST_F(SurfaceEvaluatorTest, MissingEntriesFallBackToTheKernelsMethods)
{
    AG_SURFACE* plain = surface_test::grid_surface(3, 2, 2, 3);
    AG_SURFACE* with = surface_test::grid_surface(3, 2, 2, 3);
    ag_srf_evaluator_attach(with, ag_srf_evaluator_new(with, 0.0, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(ag_srf_has_tag38(with));
    double S[3], T[3], a[3], b[3], c[3], d[3];
    ag_srf_eval_pt(1.3, 2.1, plain, S);
    ag_srf_eval_pt(1.3, 2.1, with, T);
    // Exact equality is intended: with no evaluate entry both surfaces should go through the same
    // arithmetic.
    EXPECT_EQ(std::sqrt(ag_v_dist2(S, T, 3)), 0.0);
    // No evaluate entry: the refresh has nothing to sample from.
    EXPECT_EQ(ag_srf_evaluator_refresh(with), -1);
    // No box entry: the sampled box, which holds the surface.
    ASSERT_EQ(ag_srf_get_box(with, a, b), 0);
    ASSERT_EQ(ag_srf_get_box(plain, c, d), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(a[i], S[i]);
        EXPECT_GE(b[i], S[i]);
        EXPECT_GE(a[i], c[i] - 1e-3);  // never wider than the control net (plus margin)
    }
    free_surface(plain);
    free_surface(with);
}

// An attached evaluator takes a special surface off the closed forms,
// whichever of it and the surface's record was hung on the surface first:
// they would answer for a surface the evaluator now defines.
TEST_F(SurfaceEvaluatorTest, AnAttachedEvaluatorTakesTheSurfaceOffTheClosedForms)
{
    const double p[3] = {0, 0, -1}, q[3] = {0, 0, 1}, X[3] = {2, 0, 0};
    for (bool record_first : {true, false}) {
        int code = 0;
        AG_SURFACE* cyl = ag_srf_cylinder(p, q, 1.0, &code);
        ASSERT_NE(cyl, nullptr);
        if (record_first) {
            ASSERT_EQ(ag_srf_special(cyl), AG_SRF_CYLINDER);
            // The flag starts at the opposite of the expected value, here and below, so the check
            // proves that the call wrote it. X is 2 from the axis of a cylinder of radius 1, hence
            // the distance of 1.
            int bad = 1;
            EXPECT_NEAR(std::fabs(ag_srf_special_signed_dist(X, cyl, &bad)), 1.0, 1e-12);
            EXPECT_EQ(bad, 0);
        }
        AG_SRF_EVALUATOR* rec = ag_srf_evaluator_new(cyl, 0.0, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(ag_srf_evaluator_attach(cyl, rec), 0);
        // In this order the surface's own record is requested after the evaluator is in place. It
        // must exist and still not bring the closed forms back.
        if (!record_first) {
            ASSERT_NE(ag_srf_special_get(cyl, nullptr), nullptr);
        }
        EXPECT_EQ(ag_srf_special(cyl), 0) << record_first;
        int bad = 0;
        ag_srf_special_signed_dist(X, cyl, &bad);
        EXPECT_EQ(bad, 1) << record_first;
        free_surface(cyl);
    }
}

int samples = 0;
int counting_sampler(AG_SURFACE*, double u, double v, void*, double* out)
{
    ++samples;
    out[0] = u;
    out[1] = v;
    return 1;
}

TEST_F(SurfaceEvaluatorTest, SamplingCountsAndRegionMargin)
{
    AG_SURFACE* srf = surface_test::grid_surface(2, 1, 2, 1);
    const double rect[4] = {0.0, 0.0, 1.0, 1.0};
    double lo[2] = {0, 0}, hi[2] = {0, 0}, growth = -1.0;
    AG_BOX box = {lo, hi};
    struct Case {
        int n, expected;
    } grids[] = {{4, 16}, {2, 9}, {8, 56}};
    for (const Case& c : grids) {
        samples = 0;
        ag_srf_sample_grid(srf, rect, c.n, 2, counting_sampler, nullptr, &box, &growth, 0, nullptr);
        EXPECT_EQ(samples, c.expected) << "n = " << c.n;
    }
    struct Edge {
        int rule, expected;
    } edges[] = {{0, 6}, {1, 6}, {2, 7}, {3, 5}};
    for (const Edge& e : edges) {
        samples = 0;
        ag_srf_sample_edge(srf, 0, rect, 6, e.rule, 2, counting_sampler, nullptr, &box, 0, nullptr);
        EXPECT_EQ(samples, e.expected) << "end rule " << e.rule;
    }
    // (u, v) itself: the edges already reach the corners, so the n = 4
    // level adds nothing and the box is widened by exactly 0.1 margin.
    ag_srf_region_box(srf, rect, 2, counting_sampler, nullptr, 0.5, &box, 0, nullptr);
    // The sampled range is [0, 1] in both coordinates and the margin is 0.5, so each side moves
    // out by 0.05.
    EXPECT_DOUBLE_EQ(lo[0], -0.05);
    EXPECT_DOUBLE_EQ(hi[1], 1.05);
    free_surface(srf);
}

// A sampler with no value where u < 0.5: those samples stay out of the box.
int half_sampler(AG_SURFACE*, double u, double v, void*, double* out)
{
    if (u < 0.5)
        return 0;
    out[0] = u;
    out[1] = v;
    return 1;
}

TEST_F(SurfaceEvaluatorTest, SamplesWithoutAValueAreLeftOut)
{
    AG_SURFACE* srf = surface_test::grid_surface(2, 1, 2, 1);
    // The value 7 lies outside anything the sampler returns, so a bound left over from here would
    // show up in the checks.
    double lo[2] = {7, 7}, hi[2] = {7, 7};
    AG_BOX box = {lo, hi};
    // A missing first sample starts the box empty; the next sets it.
    EXPECT_EQ(ag_srf_sample_box(srf, 0.25, 0.5, 2, half_sampler, nullptr, &box, 1, 0, nullptr), 0);
    ag_srf_sample_box(srf, 0.75, 0.5, 2, half_sampler, nullptr, &box, 0, 0, nullptr);
    EXPECT_EQ(lo[0], 0.75);
    EXPECT_EQ(hi[0], 0.75);
    const double rect[4] = {0.0, 0.0, 1.0, 1.0};
    ag_srf_sample_grid(srf, rect, 4, 2, half_sampler, nullptr, &box, nullptr, 0, nullptr);
    // The grid's u values are 0, 0.25, 0.5, 0.75 and 1. The first two have no value, so the box
    // grows from 0.75 down to 0.5 and up to 1.
    EXPECT_EQ(lo[0], 0.5);
    EXPECT_EQ(hi[0], 1.0);
    // Without a sampler, more coordinates than the surface has give none.
    double plo[4] = {7, 7, 7, 7}, phi[4] = {7, 7, 7, 7};
    AG_BOX pbox = {plo, phi};
    ag_srf_sample_box(srf, 0.5, 0.5, 4, nullptr, nullptr, &pbox, 0, 0, nullptr);
    EXPECT_EQ(plo[3], 7.0);
    free_surface(srf);
}

// A sampler whose sample number fail_at (counted from 0) fails.
int fail_at = -1;
int failing_sampler(AG_SURFACE*, double u, double v, void*, double* out)
{
    // The counter advances on each call, failing or not. It never equals -1 when counting from
    // zero, so fail_at = -1 turns failures off.
    if (samples++ == fail_at)
        return -1;
    out[0] = u * u;
    out[1] = v;
    return 1;
}

TEST_F(SurfaceEvaluatorTest, AFailedSampleFailsTheRegionBoxWithOneReport)
{
    AG_SURFACE* srf = surface_test::grid_surface(2, 1, 2, 1);
    const double rect[4] = {0.0, 0.0, 1.0, 1.0};
    double lo[2], hi[2];
    AG_BOX box = {lo, hi};
    // The centre, an edge and the grid.
    for (int at : {0, 3, 30}) {
        heard_errors::Recording rec;
        // The failing index is absolute, so the count must restart for each case.
        samples = 0;
        fail_at = at;
        EXPECT_EQ(ag_srf_region_box(srf, rect, 2, failing_sampler, nullptr, 1e-6, &box, 0, nullptr),
                  AG_SAMPLE_FAILED)
            << at;
        EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_SAMPLE_ERR, 1}})) << at;
    }
    fail_at = -1;
    EXPECT_EQ(ag_srf_region_box(srf, rect, 2, failing_sampler, nullptr, 1e-6, &box, 0, nullptr), 0);
    free_surface(srf);
}

// The exact sphere failing at its call number sphere_fail_at from now.
int sphere_fail_at = -1;
int failing_sphere(double u, double v, int du, int dv, AG_SURFACE* srf, double** out)
{
    // The trigger counts down and ends at -1, so exactly one call fails and later ones succeed:
    // from 2, two calls pass and the third fails. A negative value is left alone.
    if (sphere_fail_at >= 0 && sphere_fail_at-- == 0)
        return -1;
    return exact_sphere(u, v, du, dv, srf, out);
}

TEST_F(SurfaceEvaluatorTest, AFailedEvaluationFailsTheSampledBoundsAndTheRefreshWithOneReport)
{
    AG_SURFACE* srf = proxy_net();
    AG_SRF_EVALUATOR* rec = ag_srf_evaluator_new(srf, 0.0, 0, nullptr, nullptr, failing_sphere, nullptr, nullptr);
    ASSERT_EQ(ag_srf_evaluator_attach(srf, rec), 0);
    // The net is filled while the trigger is still off, so the cases below start from a valid
    // surface.
    ASSERT_EQ(ag_srf_evaluator_refresh(srf), 0);
    double lo[3], hi[3];
    AG_BOX box = {lo, hi};
    AG_SRF_FRAME frame;
    struct Case {
        const char* what;
        std::function<int()> run;
    } cases[] = {{"box", [&] { return ag_srf_evaluator_box(srf, 0, &box); }},
                 {"cone", [&] { return ag_srf_evaluator_cone(srf, &frame); }},
                 {"poles", [&] { return ag_srf_evaluator_poles(srf); }},
                 {"refresh", [&] { return ag_srf_evaluator_refresh(srf); }}};
    for (const Case& c : cases)
        for (int at : {0, 5, 20}) {
            heard_errors::Recording heard;
            sphere_fail_at = at;
            SCOPED_TRACE(testing::Message() << c.what << " " << at);
            EXPECT_EQ(c.run(), -1);
            heard_errors::expect_one_report_if(true, AG_SAMPLE_ERR);
        }
    sphere_fail_at = -1;
    free_surface(srf);
}

TEST_F(SurfaceEvaluatorTest, NormalConeMeasuresTheTurnOfTheNormal)
{
    // A gentle bump against a half cylinder (the normal turns 180 degrees).
    struct Case {
        double (*z)(int, int);
        bool wide;
    } cases[] = {{[](int i, int j) { return 0.01 * i * j; }, false},
                 {[](int i, int) { return i == 0 || i == 3 ? 0.0 : 3.0; }, true}};
    for (const Case& c : cases) {
        AG_SURFACE* srf = surface_test::grid_surface(3, 1, 3, 1, c.z);
        AG_SRF_FRAME frame;
        ASSERT_EQ(ag_srf_evaluator_cone(srf, &frame), 0);
        if (c.wide) {
            EXPECT_EQ(frame.deviation, 1.0);
        } else {
            EXPECT_LT(frame.deviation, 0.25);
            EXPECT_GT(frame.ex, 2.9);
        }
        free_surface(srf);
    }
}

}  // namespace
