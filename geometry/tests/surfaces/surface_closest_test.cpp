// Closest point on surfaces: Bezier patches of spans, the global search
// over spans, snapping onto domain ends, the heap path for many spans, the
// local questions built on a foot point and the curve-in-surface search.
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_surface_closest.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/surfaces/sphere_evaluator_patch.h"

using surface_test::grid_surface;
using surface_test::random_surface;
using surface_test::rational_sphere;

namespace {

class SurfaceClosestTest : public KernelTest {};

// Every span's node, column by column.
std::vector<AG_SNODE*> span_nodes(AG_SURFACE* srf)
{
    std::vector<AG_SNODE*> out;
    // The u and v of a node are pointers to knot values, so these tests compare addresses. A node
    // that shares its pointer with the next one starts a span of zero length and is left out. The
    // walk stops at the first column or row that already holds the last knot.
    for (AG_SNODE* col = srf->node0; col->u != srf->noden->u; col = col->unext)
        if (col->u != col->unext->u)
            for (AG_SNODE* nd = col; nd->v != srf->noden->v; nd = nd->vnext)
                if (nd->v != nd->vnext->v)
                    out.push_back(nd);
    return out;
}

double dist(const double* a, const double* b) { return std::sqrt(ag_v_dist2(a, b, 3)); }

TEST_F(SurfaceClosestTest, PatchOfEverySpanIsTheSurfaceOverThatSpan)
{
    struct Case {
        int mu, nu, mv, nv, rat;
    } cases[] = {{1, 3, 1, 2, 0}, {2, 3, 3, 4, 0}, {3, 4, 3, 3, 1}, {3, 3, 2, 4, -1}, {5, 2, 4, 3, 1}};
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        AG_SURFACE* srf = random_surface(rng, c.mu, c.nu, c.mv, c.nv, c.rat);
        ASSERT_NE(srf, nullptr);
        for (AG_SNODE* N : span_nodes(srf)) {
            // The patch is cut from the span that srf->node points to, so it must be set before
            // each call. Starting status at -1 shows that the call writes the 0.
            srf->node = N;
            int status = -1;
            AG_SURFACE* patch = ag_srf_patch_data(srf, nullptr, &status);
            ASSERT_NE(patch, nullptr);
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(ag_srf_is_bezier(patch));
            EXPECT_EQ(patch->ratu, srf->ratu);
            for (double a : {0.0, 0.3, 1.0})
                for (double b : {0.0, 0.6, 1.0}) {
                    // Both surfaces are evaluated at the same u and v, so the patch has to keep
                    // the span's own parameter range instead of running from 0 to 1. The fractions
                    // 0 and 1 test the span's ends.
                    double u = *N->u + a * (*N->unext->u - *N->u), v = *N->v + b * (*N->vnext->v - *N->v);
                    double S[3], Q[3];
                    ASSERT_GE(ag_srf_eval_pt(u, v, srf, S), 0);
                    ASSERT_GE(ag_srf_eval_pt(u, v, patch, Q), 0);
                    EXPECT_LT(dist(S, Q), 1e-12 * (1.0 + std::fabs(S[0]) + std::fabs(S[1]) + std::fabs(S[2])))
                        << "degrees " << c.mu << "x" << c.mv << " rat " << c.rat;
                }
            ag_srf_release(&patch);
        }
        void* ob = srf;
        ag_srf_free(&ob);
    }
}

TEST_F(SurfaceClosestTest, SpanWithoutLengthGivesNoPatch)
{
    // Degree 2 with 3 spans takes 3 + 2 * 2 - 1 = 6 knots and 3 + 2 = 5 poles in u. The middle
    // span runs from 1 to 1.
    const double ku[] = {0, 0, 1, 1, 2, 2}, kv[] = {0, 0, 1, 1};
    std::vector<double> pts;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 5; ++i)
            pts.insert(pts.end(), {double(i), double(j), 0.0});
    int err = 0;
    AG_SURFACE* srf = ag_srf_build(2, 3, ku, 2, 1, kv, 0, 0, pts.data(), 3, 0, &err);
    ASSERT_NE(srf, nullptr);
    srf->node = srf->node0->unext;  // the double knot at 1: no length
    int status = -1;
    // A null patch with status 0 means that the span has nothing to search, not that something
    // failed. The search can pass over such a span, so the two results must stay distinct.
    EXPECT_EQ(ag_srf_patch_data(srf, nullptr, &status), nullptr);
    EXPECT_EQ(status, 0);
    void* ob = srf;
    ag_srf_free(&ob);
}

// Degrees past 31 or control points past AG_MAX_DIM + 1 coordinates are
// beyond the patch blending: a status of their own, so that the search fails
// rather than skip the span as one without length and answer "none".
TEST_F(SurfaceClosestTest, ASurfaceBeyondThePatchLimitsIsUnsupportedNotEmpty)
{
    const int degree = 32;
    // A single span of degree 32 has 64 flat knots, 32 zeros and then 32 ones, and 33 poles. It is
    // the first degree beyond the limit.
    std::vector<double> ku(2 * degree, 0.0), pts;
    for (int i = degree; i < 2 * degree; ++i)
        ku[i] = 1.0;
    const double kv[] = {0.0, 1.0};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i <= degree; ++i)
            pts.insert(pts.end(), {double(i), double(j), 0.0});
    int err = 0;
    AG_SURFACE* srf = ag_srf_build(degree, 1, ku.data(), 1, 1, kv, 0, 0, pts.data(), 3, 0, &err);
    ASSERT_NE(srf, nullptr);
    srf->node = srf->node0;
    int status = 0;
    EXPECT_EQ(ag_srf_patch_data(srf, nullptr, &status), nullptr);
    EXPECT_EQ(status, AG_PATCH_UNSUPPORTED);
    const double P[3] = {3.0, 0.5, 1.0};
    double uv[2] = {0.0, 0.0}, d2 = -2.0;
    // Cleared again, so that the code checked below must come from the search itself and not from
    // the patch call before it.
    status = 0;
    EXPECT_EQ(ag_srf_closest_patches(srf, ag_srf_closest_patch_fn, 0, P, uv, &d2, &status), 0);
    EXPECT_EQ(status, AG_PATCH_UNSUPPORTED);
    void* ob = srf;
    ag_srf_free(&ob);
}

TEST_F(SurfaceClosestTest, ARefusedWorkSurfaceIsAFailureThatFreesNothingElse)
{
    const double C[3] = {0.0, 0.0, 0.0};
    AG_SURFACE* sphere = rational_sphere(C, 1.0);
    ASSERT_NE(sphere, nullptr);
    const double P[3] = {0.2, 0.3, 2.0};
    double uv[2] = {0.0, 0.0}, d2 = -2.0;
    // The sphere is built before the allocator is swapped, so the refusal can hit nothing but the
    // search. The free function stays the same, and blocks from before the swap can still be
    // returned during it.
    ag_set_mem_fns(surface_test::refusing_alloc, kernel_test::counting_free);
    // Index 0 refuses the first request, and -1 turns refusal off. Both the index and the
    // allocator are put back before the result is checked, so the rest of the test runs with
    // normal memory.
    surface_test::refuse_at() = 0;
    const int found = ag_srf_closest_patches(sphere, ag_srf_closest_patch_fn, 0, P, uv, &d2, nullptr);
    surface_test::refuse_at() = -1;
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
    EXPECT_EQ(found, 0);
    // This would free the sphere twice if the failed search had already released it.
    ag_free(&sphere);
}

TEST_F(SurfaceClosestTest, SphereFootLiesOnTheRayFromTheCentre)
{
    const double C[3] = {0.3, -1.2, 2.0}, r = 1.7;
    AG_SURFACE* sphere = rational_sphere(C, r);
    ASSERT_NE(sphere, nullptr);
    std::mt19937 rng(11);
    // The scale places P at s times the radius from the centre, inside for s < 1 and outside for s
    // > 1. With s = 2 it is 3.4 away and the foot 1.7. The lower limit of 0.05 keeps P off the
    // centre, where every point of the sphere is equally near.
    std::uniform_real_distribution<double> dir(-1.0, 1.0), scale(0.05, 4.0);
    for (int k = 0; k < 200; ++k) {
        double D[3] = {dir(rng), dir(rng), dir(rng)};
        if (k < 4)  // straight above and below the poles
            D[0] = D[1] = 0.0, D[2] = k % 2 ? 1.0 : -1.0;
        double len = ag_v_len(D, 3), s = scale(rng);
        double P[3], foot[3], uv[2], S[3];
        for (int i = 0; i < 3; ++i) {
            P[i] = C[i] + r * s * D[i] / len;
            foot[i] = C[i] + r * D[i] / len;
        }
        int status = -1;
        ASSERT_EQ(ag_srf_closest_param(sphere, P, uv, &status), 1);
        EXPECT_EQ(status, 0);
        ASSERT_GE(ag_srf_eval_pt(uv[0], uv[1], sphere, S), 0);
        // Points are compared instead of parameters, because at a pole many values of u give the
        // same point.
        EXPECT_LT(dist(S, foot), 1e-12) << "point " << k;
    }
    void* ob = sphere;
    ag_srf_free(&ob);
}

TEST_F(SurfaceClosestTest, PointAboveASpanEdgeIsFoundOnIt)
{
    AG_SURFACE* srf = grid_surface(3, 3, 3, 3);
    ASSERT_NE(srf, nullptr);
    double ku = *srf->node0->unext->u, kv = *srf->node0->vnext->v;  // first interior knots
    // On the u knot line, on the v knot line and on their crossing, from
    // both sides of the surface.
    const double at[][2] = {{ku, 0.4 * kv}, {0.5 * ku, kv}, {ku, kv}};
    for (const auto& q : at)
        for (double side : {-0.05, 0.05}) {
            // A small step along the normal leaves S as the closest point. Since S lies on a knot
            // line, the neighbouring spans share it, and the answer must not depend on which of
            // their patches finds it.
            double S[3], N[3], P[3], uv[2];
            ASSERT_EQ(ag_srf_pt_normal_side(q[0], q[1], srf, 0, S, N), 0);
            for (int i = 0; i < 3; ++i)
                P[i] = S[i] + side * N[i];
            int status = -1;
            ASSERT_EQ(ag_srf_closest_param(srf, P, uv, &status), 1);
            EXPECT_NEAR(uv[0], q[0], 1e-9);
            EXPECT_NEAR(uv[1], q[1], 1e-9);
            double F[3];
            ag_srf_eval_pt(uv[0], uv[1], srf, F);
            // The distance can be held to 1e-12 while the parameters get 1e-9: at a foot point the
            // distance is stationary, so a small parameter error changes it in second order only.
            EXPECT_NEAR(dist(F, P), 0.05, 1e-12);
        }
    void* ob = srf;
    ag_srf_free(&ob);
}

TEST_F(SurfaceClosestTest, PointBeyondAnEdgeSnapsOntoTheDomainEnd)
{
    // Degree 3 with 2 spans and degree 2 with 3 spans both give 5 poles, hence the equal extent of
    // 0..4 in each direction.
    AG_SURFACE* srf = grid_surface(3, 2, 2, 3);
    ASSERT_NE(srf, nullptr);
    double u[2], v[2];
    ag_srf_domain(srf, u, v);
    // Points beyond each side and corner of the (0..4) x (0..4) net.
    struct Case {
        double x, y;
        int side_u, side_v;  // -1 low end, 1 high end, 0 inside
    } cases[] = {{-2.0, 1.7, -1, 0}, {6.5, 2.2, 1, 0},     {1.3, -3.0, 0, -1},
                 {2.1, 7.0, 0, 1},   {-1.0, -1.0, -1, -1}, {9.0, 9.0, 1, 1}};
    for (const Case& c : cases) {
        double P[3] = {c.x, c.y, 0.2}, uv[2];
        int status = -1;
        ASSERT_EQ(ag_srf_closest_param(srf, P, uv, &status), 1);
        if (c.side_u) {
            // Exact equality is intended: the search must return the stored domain end itself, not
            // a value close to it. For the point (-2, 1.7) this checks u alone, as v has its foot
            // inside.
            EXPECT_EQ(uv[0], c.side_u < 0 ? u[0] : u[1]) << c.x << ", " << c.y;
        }
        if (c.side_v) {
            EXPECT_EQ(uv[1], c.side_v < 0 ? v[0] : v[1]) << c.x << ", " << c.y;
        }
    }
    void* ob = srf;
    ag_srf_free(&ob);
}

int patch_calls = 0;
// Passes each patch on to the real solver, so a search through it gives the usual answer while the
// calls are counted. The counter is shared by the tests and must be zeroed before each search.
int counting_solver(AG_SURFACE* patch, int user, const double* P, double* uv, double* d2)
{
    ++patch_calls;
    return ag_srf_closest_patch_fn(patch, user, P, uv, d2);
}

TEST_F(SurfaceClosestTest, SpansAreVisitedNearestFirstAndPrunedByTheBest)
{
    struct Case {
        // The limit on solved patches stays at 4 when the net grows from 16 to 64 spans. The point
        // lies only 0.01 off the surface, so after the first good answer few spans can still hold
        // something nearer.
        int nu, nv, most_calls;
    } cases[] = {{1, 1, 1}, {4, 4, 4}, {8, 8, 4}};
    for (const Case& c : cases) {
        AG_SURFACE* srf = grid_surface(3, c.nu, 3, c.nv);
        ASSERT_NE(srf, nullptr);
        double S[3], N[3], uv[2], d2 = -2.0;
        double u[2], v[2];
        ag_srf_domain(srf, u, v);
        double at[2] = {u[0] + 0.37 * (u[1] - u[0]), v[0] + 0.61 * (v[1] - v[0])};
        ag_srf_pt_normal_side(at[0], at[1], srf, 0, S, N);
        double P[3] = {S[0] + 0.01 * N[0], S[1] + 0.01 * N[1], S[2] + 0.01 * N[2]};
        patch_calls = 0;
        int status = -1;
        ASSERT_EQ(ag_srf_closest_patches(srf, counting_solver, 0, P, uv, &d2, &status), 1);
        EXPECT_LE(patch_calls, c.most_calls) << c.nu << " x " << c.nv << " spans";
        EXPECT_NEAR(std::sqrt(d2), 0.01, 1e-12);
        // The node also selects the span for ag_srf_patch_data, so a search over many spans must
        // leave the surface with a usable one.
        EXPECT_NE(srf->node, nullptr);
        void* ob = srf;
        ag_srf_free(&ob);
    }
}

TEST_F(SurfaceClosestTest, PatchSolverNeverAnswersWorseThanItsStartingPoints)
{
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> coord(-3.0, 3.0);
    for (int rat : {0, 1}) {
        AG_SURFACE* srf = random_surface(rng, 3, 1, 3, 1, rat);
        srf->node = srf->node0;
        AG_SURFACE* patch = ag_srf_patch_data(srf, nullptr, nullptr);
        ASSERT_NE(patch, nullptr);
        // The grid search works on a converted copy whose stype is set by hand to the power form,
        // while the solver below still gets the Bezier patch. Both are released separately.
        AG_SURFACE* power = ag_srf_bezier_to_power(ag_srf_copy_data(patch, nullptr));
        power->stype = AG_POWER01;
        for (int k = 0; k < 50; ++k) {
            double P[3] = {coord(rng), coord(rng), coord(rng)}, st[2], grid_st[2], d2 = 0.0, grid_d2 = 0.0;
            ag_srf_closest_grid(power, P, 3, 3, grid_st, &grid_d2);
            ASSERT_EQ(ag_srf_closest_patch_fn(patch, 0, P, st, &d2), 1);
            // No tolerance is allowed here: the solver may improve on the best of the grid's
            // points but must never return a larger squared distance.
            EXPECT_LE(d2, grid_d2) << "rat " << rat << " point " << k;
            // The answer is a point of the patch at that distance.
            double uv[2], S[3];
            // The solver answers in the unit square, so its result has to be mapped to the patch's
            // own parameters before evaluation.
            ag_srf_param_from_unit(st, patch, uv);
            ag_srf_eval_pt(uv[0], uv[1], patch, S);
            EXPECT_NEAR(ag_v_dist2(S, P, 3), d2, 1e-12 * (1.0 + d2));
        }
        ag_srf_release(&power);
        ag_srf_release(&patch);
        void* ob = srf;
        ag_srf_free(&ob);
    }
}

TEST_F(SurfaceClosestTest, ABoundBeyondNoBoxLeavesTheResultAlone)
{
    AG_SURFACE* srf = grid_surface(2, 3, 2, 3);
    // d2 is an input too, a squared distance to beat. At a height of 30 the squared distance is
    // near 900, far above the bound of 1. The search still returns 1, so a caller sees that
    // nothing nearer was found from the unchanged d2 and uv.
    double P[3] = {1.0, 1.0, 30.0}, uv[2] = {-7.0, -7.0}, d2 = 1.0;
    patch_calls = 0;
    EXPECT_EQ(ag_srf_closest_patches(srf, counting_solver, 0, P, uv, &d2, nullptr), 1);
    EXPECT_EQ(patch_calls, 0);
    EXPECT_EQ(uv[0], -7.0);
    EXPECT_EQ(d2, 1.0);
    void* ob = srf;
    ag_srf_free(&ob);
}

// Allocations made by one search, after a first one has filled the pools.
long steady_allocations(AG_SURFACE* srf, const double* P)
{
    double uv[2];
    int status = 0;
    for (int i = 0; i < 3; ++i)
        ag_srf_closest_param(srf, P, uv, &status);
    // The total is counted rather than the live blocks, so memory that the search takes and gives
    // back within the call still shows up.
    long before = kernel_test::total_allocations();
    ag_srf_closest_param(srf, P, uv, &status);
    return kernel_test::total_allocations() - before;
}

TEST_F(SurfaceClosestTest, UpTo25SpansNeedNoHeapMemoryAndMoreFreeTheirArrays)
{
    AG_SURFACE* small = grid_surface(3, 5, 3, 5);
    AG_SURFACE* large = grid_surface(3, 6, 3, 5);
    const double P[3] = {2.2, 3.1, 1.5};
    long small_count = steady_allocations(small, P);
    // Taken before the large surface is first searched. An equal count after its five searches
    // shows that none of them kept a work array.
    long live = kernel_test::live_allocations();
    long large_count = steady_allocations(large, P);
    // The exact counts hold with the pools on. Without them, small blocks that the pools would
    // serve may reach the allocator as well.
    if (kernel_test::pools_on()) {
        EXPECT_EQ(small_count, 0);
        EXPECT_EQ(large_count, 3);  // the three work arrays
    }
    double uv[2];
    ag_srf_closest_param(large, P, uv, nullptr);
    EXPECT_EQ(kernel_test::live_allocations(), live);
    void* ob = small;
    ag_srf_free(&ob);
    ob = large;
    ag_srf_free(&ob);
}

TEST_F(SurfaceClosestTest, SignedDistanceChangesSignAcrossTheSurface)
{
    const double C[3] = {0, 0, 0};
    AG_SURFACE* sphere = rational_sphere(C, 2.0);
    for (double s : {0.5, 1.5}) {
        // The direction (1.2, 0.9, 1.1) has length 1.86, so the scales give 0.93, inside the
        // radius of 2, and 2.79, outside it. u and v carry a starting guess in and the foot point
        // out.
        double P[3] = {s * 1.2, s * 0.9, s * 1.1}, S[3], u = 1.3, v = 1.2;
        int status = -1;
        double d = ag_srf_closest_signed(sphere, P, S, &u, &v, 1e-9, &status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(std::fabs(d), std::fabs(ag_v_len(P, 3) - 2.0), 1e-9);
        double N[3], X[3];
        ag_srf_pt_normal_side(u, v, sphere, 0, X, N);
        // With the sphere centred at the origin, X itself points outward, so its product with N
        // tells which way the surface normal faces. The sign of d follows that normal, and this
        // factor makes the check independent of its orientation.
        double outward = ag_v_dot(N, X, 3) > 0 ? 1.0 : -1.0;
        EXPECT_EQ(d * outward > 0, s > 1.0);
    }
    void* ob = sphere;
    ag_srf_free(&ob);
}

TEST_F(SurfaceClosestTest, NormalOffsetIsTheDistanceToTheNormalLine)
{
    AG_SURFACE* srf = grid_surface(1, 1, 1, 1, [](int, int) { return 0.0; });  // the unit square in z = 0
    double P[3] = {0.2, 0.9, 3.0}, uv[2] = {0.5, 0.5};
    // The normal line at the middle of the square is vertical, so the height of 3 does not count.
    // The offsets 0.3 and 0.4 give 0.5.
    EXPECT_NEAR(ag_srf_pt_normal_offset(P, srf, uv, nullptr, nullptr), std::hypot(0.3, 0.4), 1e-15);
    void* ob = srf;
    ag_srf_free(&ob);
}

TEST_F(SurfaceClosestTest, GuessSolvesLocallyAndReportsPoles)
{
    const double C[3] = {0, 0, 0};
    AG_SURFACE* sphere = rational_sphere(C, 1.0);
    ag_srf_set_poles(sphere);
    ASSERT_EQ(sphere->polev, 3);
    // The start is already the exact answer for S, so the call must report 0 and leave the
    // parameters where they are.
    double S[3], uv[2] = {1.3, 0.7};
    ag_srf_eval_pt(1.3, 0.7, sphere, S);
    EXPECT_EQ(ag_srf_closest_param_guess(sphere, S, 10, uv), 0);
    EXPECT_NEAR(uv[0], 1.3, 1e-12);
    EXPECT_NEAR(uv[1], 0.7, 1e-12);
    // Straight above the north pole (v = 2) and below the south pole.
    struct Case {
        double z;
        int code;
        double v;
    } cases[] = {{3.0, 2, 2.0}, {-3.0, 4, 0.0}};
    for (const Case& c : cases) {
        double P[3] = {0, 0, c.z}, g[2] = {0.5, 1.0};
        EXPECT_EQ(ag_srf_closest_param_guess(sphere, P, 10, g), c.code);
        // The start at v = 1 must end exactly on the pole's v, not merely near it.
        EXPECT_EQ(g[1], c.v);
        // The pole code must also come back with 0 in place of 10 and a start at the corner (0,
        // 0).
        double none[2] = {0.0, 0.0};
        EXPECT_EQ(ag_srf_closest_param_guess(sphere, P, 0, none), c.code);
    }
    void* ob = sphere;
    ag_srf_free(&ob);
}

TEST_F(SurfaceClosestTest, CurveInParametersFindsItsFootOrStopsAtAnEnd)
{
    AG_SURFACE* srf = grid_surface(2, 2, 2, 2);
    double u[2], v[2];
    ag_srf_domain(srf, u, v);
    // The diagonal of the domain as a line in (u, v).
    const double pts[] = {u[0], v[0], u[1], v[1]}, knots[] = {0.0, 1.0};
    int err = 0;
    AG_SPLINE* line = ag_bs_build(1, 1, knots, 0, pts, 2, 0, &err);
    ASSERT_NE(line, nullptr);
    double on[3], N[3];
    double mid[2] = {0.5 * (u[0] + u[1]), 0.5 * (v[0] + v[1])};
    ag_srf_pt_normal_side(mid[0], mid[1], srf, 0, on, N);
    // The offset is normal to the surface and so perpendicular to every curve in it through that
    // point, which makes t = 0.5 a foot on the diagonal. The cases approach it from both sides.
    double P[3] = {on[0] + 0.1 * N[0], on[1] + 0.1 * N[1], on[2] + 0.1 * N[2]};
    struct Case {
        const double* point;
        double start;
        int result;
        double t;
    } cases[] = {{P, 0.2, 0, 0.5}, {P, 0.9, 0, 0.5}};
    for (const Case& c : cases) {
        double t = c.start, X[3];
        EXPECT_EQ(ag_crv_on_srf_closest(line, srf, c.point, 1e-10, &t, X), c.result);
        EXPECT_NEAR(t, c.t, 1e-8);
    }
    // Beyond the start: the steps point out of the domain.
    double Q[3];
    ag_srf_eval_pt(u[0], v[0], srf, Q);
    double beyond[3] = {Q[0] - 1.0, Q[1] - 1.0, Q[2]}, t = 0.0, X[3];
    int r = ag_crv_on_srf_closest(line, srf, beyond, 1e-10, &t, X);
    // Either code is accepted, since t = 0 may count as a stop at the end or as convergence. What
    // must hold is that t does not move at all.
    EXPECT_TRUE(r == 1 || r == 0);
    EXPECT_EQ(t, 0.0);
    void* ob = line;
    ag_free(&ob);
    ob = srf;
    ag_srf_free(&ob);
}

TEST_F(SurfaceClosestTest, TheClassSlotAnswersForSurfaces)
{
    AG_SURFACE* srf = grid_surface(3, 2, 3, 2);
    double S[3], t[2];
    ag_srf_eval_pt(0.7, 1.1, srf, S);
    // The generic entry returns 0 on success, where ag_srf_closest_param returns 1. Here t takes
    // both parameters, u first.
    ASSERT_EQ(ag_closest_param(srf, S, t), 0);
    EXPECT_NEAR(t[0], 0.7, 1e-10);
    EXPECT_NEAR(t[1], 1.1, 1e-10);
    void* ob = srf;
    ag_srf_free(&ob);
}

}  // namespace

namespace {

// A point projects onto a surface of the list when it lies on it or off it
// along the normal at its closest point; a point beside every surface's
// edge does not.
TEST_F(SurfaceClosestTest, PointProjectsOntoASurfaceOfTheList)
{
    const double wall[] = {3, 0, 0, 3, 1, 0, 3, 0, 1, 3, 1, 1};  // the square x = 3
    int err = 0;
    // No other pointer to the floor or the wall is kept, so freeing the list at the end has to
    // free both surfaces as well.
    AG_SRFS_LIST* list = ag_srfs_list_new(grid_surface(1, 1, 1, 1, [](int, int) { return 0.0; }));
    ag_srfs_list_append(list, ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, wall, 3, 0, &err));
    struct Case {
        double P[3];
        int projects;
        double S[3];
    } cases[] = {
        {{0.5, 0.25, 0.0}, 1, {0.5, 0.25, 0.0}},  // on the floor
        {{0.5, 0.25, 2.0}, 1, {0.5, 0.25, 0.0}},  // above it
        {{5.0, 0.5, 0.5}, 1, {3.0, 0.5, 0.5}},    // beside the floor, in front of the wall
        {{2.0, 3.0, 2.0}, 0, {}},                 // beyond both edges
    };
    for (const Case& c : cases) {
        double S[3], N[3];
        // For (5, 0.5, 0.5) the floor's closest point is on its edge x = 1, off the normal, so the
        // wall answers. For (2, 3, 2) the closest points are the corners (1, 1, 0) and (3, 1, 1),
        // and neither offset follows a normal.
        ASSERT_EQ(ag_srfs_pt_projects(c.P, list, S, N, 1e-6), c.projects) << c.P[0] << " " << c.P[1];
        if (c.projects) {
            EXPECT_LT(std::sqrt(ag_v_dist2(S, c.S, 3)), 1e-9);
        }
    }
    double S[3], N[3];
    // A null list holds no surface and gives 0, as for a point that does not project.
    EXPECT_EQ(ag_srfs_pt_projects(cases[0].P, nullptr, S, N, 1e-6), 0);
    void* p = list;
    ag_free(&p);
}

}  // namespace

// A span whose patch cannot be had (its exact evaluator not copied) is a
// failure of the whole search: answering from the other spans would give
// a farther point as the closest with no error.
TEST_F(SurfaceClosestTest, ASpanWhosePatchCannotBeHadFailsTheSearch)
{
    using namespace evaluator_test;
    // The middle knots are 0.8 in u and 0.05 in v. They split the patch into 2 x 2 spans with 5 x
    // 5 poles, so there are other spans that could give a wrong answer when one fails.
    const double um = 0.5 * (kU0 + kU1), vm = 0.5 * (kV0 + kV1);
    const double ku[] = {kU0, kU0, kU0, um, kU1, kU1, kU1}, kv[] = {kV0, kV0, kV0, vm, kV1, kV1, kV1};
    std::vector<double> pts(25 * 3, 0.0);
    int err = 0;
    AG_SURFACE* srf = ag_srf_build(3, 2, ku, 3, 2, kv, 0, 0, pts.data(), 3, 0, &err);
    ASSERT_NE(srf, nullptr);
    AG_SRF_EVALUATOR* rec = ag_srf_evaluator_new(srf, 0.0, 0, nullptr, nullptr, exact_sphere, nullptr, note_release);
    ASSERT_EQ(ag_srf_evaluator_attach(srf, rec), 0);
    // The net starts as all zeros, so the refresh has to come after the evaluator is attached and
    // before any search.
    ASSERT_EQ(ag_srf_evaluator_refresh(srf), 0);
    // Above the sphere at (u, v) = (0.5, -0.3): in the first span visited.
    double S[3];
    sphere_partial(0.5, -0.3, 0, 0, S);
    // The sphere is centred at the origin with radius 1.5, so P lies 1.8 out on the same ray and S
    // is its foot.
    const double P[3] = {1.2 * S[0], 1.2 * S[1], 1.2 * S[2]};
    double whole[2] = {0.0, 0.0}, d2 = -2.0;
    int status = 0;
    ASSERT_EQ(ag_srf_closest_patches(srf, ag_srf_closest_patch_fn, 0, P, whole, &d2, &status), 1);
    ASSERT_EQ(status, 0);
    int refused_runs = 0;
    // Each pass refuses one request later than the last, so every allocation of the search fails
    // once. The loop ends with the first run that finishes before reaching request n.
    for (long n = 0;; ++n) {
        double uv[2] = {0.0, 0.0};
        d2 = -2.0;
        status = 0;
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = n;
        const int found = ag_srf_closest_patches(srf, ag_srf_closest_patch_fn, 0, P, uv, &d2, &status);
        // The allocator sets the index to -1 when it refuses, so it must be read before the next
        // statement resets it.
        const bool refused = kernel_test::refuse_at() == -1;
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        if (!refused)
            break;
        ++refused_runs;
        // A refused request may still leave a valid answer, but then it must be the one found with
        // full memory. A run that reports nothing found is accepted as a failure.
        if (found) {
            EXPECT_EQ(status, 0) << "refusal " << n;
            EXPECT_NEAR(uv[0], whole[0], 1e-9) << "refusal " << n;
            EXPECT_NEAR(uv[1], whole[1], 1e-9) << "refusal " << n;
        }
    }
    // Without a single refusal the loop would have checked nothing and the test would pass empty.
    EXPECT_GT(refused_runs, 0);
    void* ob = srf;
    ag_srf_free(&ob);
}
