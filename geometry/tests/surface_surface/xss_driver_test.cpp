// The surface/surface intersection driver: the pairs it leaves alone, the
// routes it takes, the curves of crossing free-form patches (on both
// surfaces, the same with the surfaces swapped), and stopping.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "geometry/ag_progress.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_driver.h"
#include "geometry/ag_xss_resolve.h"
#include "geometry/tests/face_face/xff_seam_cases.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/surface_surface/size_refusing_alloc.h"
#include "geometry/tests/surface_surface/xss_driver_cases.h"

namespace {

double list_length(const AG_CRVS_LIST* list, int samples = 2000);

class XssDriverTest : public OwningKernelTest {
protected:
    void TearDown() override
    {
        clear(x3d);
        ag_set_user_hook(nullptr);
        ag_set_progress_fn(nullptr);
        OwningKernelTest::TearDown();
    }
    static void clear(AG_XSS_3D_HEADER& h)
    {
        ag_crvs_list_free(&h.x_crvs);
        ag_crvs_list_free(&h.x_crvs_ov);
        void* p = h.x_pts;
        ag_free(&p);
        h.x_pts = nullptr;
    }
    template <class F>
    AG_SURFACE* bicubic(F at)
    {
        return own(xss_cases::bicubic(at));
    }
    void crossing_patches()
    {
        A = own(xss_cases::wavy_sheet());
        B = own(xss_cases::bent_wall());
    }
    void run(AG_SURFACE* a, AG_SURFACE* b, double eps = 1e-6)
    {
        clear(x3d);
        x3d = {};
        x3d.srfA = a;
        x3d.srfB = b;
        x3d.ftol = 1e-5;
        err = 0;
        ag_x_srf_srf(&x3d, eps, 0, 1, &err);
    }
    static int count(const AG_CRVS_LIST* list) { return list ? list->n : 0; }
    // The distance from P to a surface.
    static double off_surface(const double* P, AG_SURFACE* srf)
    {
        double uv[2], S[3];
        int status = 0;
        ag_srf_closest_param(srf, P, uv, &status);
        ag_srf_eval_pt(uv[0], uv[1], srf, S);
        return ag_v_dist(P, S, 3);
    }
    // The largest distance from the curve's samples to a surface.
    static double off_surface(AG_CURVE* crv, AG_SURFACE* srf)
    {
        double dom[2];
        ag_crv_get_domain(crv, dom);
        double worst = 0;
        for (int k = 0; k <= 200; ++k) {
            double P[3];
            double* out[1] = {P};
            ag_crv_eval(dom[0] + (dom[1] - dom[0]) * k / 200, crv, 0, 0, out);
            worst = std::fmax(worst, off_surface(P, srf));
        }
        return worst;
    }
    // The answer's curves: their total length within `tolerance` of
    // `length`, every one on both surfaces.
    void expect_curves_on_both(double length, double tolerance)
    {
        EXPECT_NEAR(list_length(x3d.x_crvs), length, tolerance);
        ASSERT_NE(x3d.x_crvs, nullptr);
        for (AG_CRVS* l = x3d.x_crvs->crvs0; l; l = l->next) {
            EXPECT_LT(off_surface(l->crv, A), 1e-7);
            EXPECT_LT(off_surface(l->crv, B), 1e-7);
        }
    }
    static int points(const AG_XSS_3D_HEADER& h) { return h.x_pts ? h.x_pts->n : 0; }
    // A and B intersected with every allocation of a whole run refused in
    // turn (of a long run, most of them spread evenly): each run ends with
    // the whole result (its curves and its points) or an error, nothing
    // kept.
    void refusal_sweep(long most = 0)
    {
        ag_srf_box(A);
        ag_srf_box(B);
        const long before = kernel_test::total_allocations();
        run(A, B);
        ASSERT_EQ(err, 0);
        const long needed = kernel_test::total_allocations() - before;
        const int curves = count(x3d.x_crvs), pts = points(x3d);
        const double length = list_length(x3d.x_crvs);
        clear(x3d);
        ASSERT_GT(needed, 0);
        const long stride = most > 0 && needed > most ? needed / most : 1;
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        for (long n = 0; n < needed; n += stride) {
            const long live = kernel_test::live_allocations();
            kernel_test::refuse_at() = n;
            run(A, B);
            kernel_test::refuse_at() = -1;
            if (!err) {
                EXPECT_EQ(count(x3d.x_crvs), curves) << "refusal " << n << " answered without an error";
                EXPECT_EQ(points(x3d), pts) << "refusal " << n << " answered without an error";
                // As long: a branch cut short is not the answer either.
                EXPECT_NEAR(list_length(x3d.x_crvs), length, 1e-4 * length)
                    << "refusal " << n << " answered without an error";
            }
            clear(x3d);
            if (!kernel_test::pools_on()) {
                EXPECT_EQ(kernel_test::live_allocations(), live) << "refusal " << n << " err " << err;
            }
        }
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
    }
    void expect_tilted_section(double tilt, double above, int points);
    AG_SURFACE* A = nullptr;
    AG_SURFACE* B = nullptr;
    AG_XSS_3D_HEADER x3d = {};
    int err = 0;
};

TEST_F(XssDriverTest, PairsLeftAloneGiveNoResultAndNoError)
{
    crossing_patches();
    const long before = kernel_test::total_allocations();
    run(A, A);
    EXPECT_EQ(err, 0);
    run(A, B, -1.0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(x3d.x_crvs, nullptr);
    EXPECT_EQ(x3d.x_pts, nullptr);
    ag_x_srf_srf(nullptr, 1e-6, 0, 1, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(kernel_test::total_allocations(), before);
}

TEST_F(XssDriverTest, DisjointBoxesMakeNoWorkRecord)
{
    crossing_patches();
    AG_SURFACE* far = bicubic([](double s, double t) { return std::vector<double>{s + 5, t, 0}; });
    ag_srf_box(A);
    ag_srf_box(far);  // boxes are kept with the surfaces: made before counting
    const long before = kernel_test::total_allocations();
    run(A, far);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(kernel_test::total_allocations(), before);
}

// A sphere and a plane cutting it: the special route gives the circle.
TEST_F(XssDriverTest, SpecialPairsTakeTheClosedForms)
{
    const double c[3] = {0, 0, 0}, o[3] = {-2, -2, 0.5}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, rect[4] = {0, 0, 4, 4};
    int code = 0;
    AG_SURFACE* sphere = own(ag_srf_sphere(c, 1.0, &code));
    AG_SURFACE* plane = own(ag_srf_plane_rect(o, x, y, rect));
    run(sphere, plane);
    ASSERT_EQ(err, 0);
    ASSERT_GE(count(x3d.x_crvs), 1);
    for (AG_CRVS* l = x3d.x_crvs->crvs0; l; l = l->next) {
        EXPECT_LT(off_surface(l->crv, sphere), 1e-6);
        EXPECT_LT(off_surface(l->crv, plane), 1e-6);
    }
}

// Crossing free-form patches take the general route: one curve per branch,
// on both surfaces within the fit tolerance, each running between the
// sheet's edges; swapped, the same curves.
TEST_F(XssDriverTest, CrossingPatchesGiveTheirBranchesOnBoth)
{
    struct Case {
        const char* name;
        AG_SURFACE* (*a)();
        AG_SURFACE* (*b)();
        int branches;
    };
    const Case cases[] = {{"sheet and wall", xss_cases::wavy_sheet, xss_cases::bent_wall, 1},
                          {"sheet and arch", xss_cases::wavy_sheet, xss_cases::arch_wall, 2}};
    for (const Case& c : cases) {
        A = own(c.a());
        B = own(c.b());
        std::vector<std::vector<double>> ends[2];
        for (int swap = 0; swap < 2; ++swap) {
            run(swap ? B : A, swap ? A : B);
            ASSERT_EQ(err, 0) << c.name << swap;
            ASSERT_EQ(count(x3d.x_crvs), c.branches) << c.name << swap;
            EXPECT_EQ(count(x3d.x_crvs_ov), 0);
            for (AG_CRVS* l = x3d.x_crvs->crvs0; l; l = l->next) {
                EXPECT_LT(off_surface(l->crv, A), 2e-5) << c.name << swap;
                EXPECT_LT(off_surface(l->crv, B), 2e-5) << c.name << swap;
                double P0[3], P1[3];
                ag_crv_end_pt_rc(l->crv, 0, P0);
                ag_crv_end_pt_rc(l->crv, 1, P1);
                if (P0[0] > P1[0])
                    std::swap(P0, P1);
                for (const double* P : {P0, P1})
                    EXPECT_NEAR(std::fmin(std::fmin(P[0], 1 - P[0]), std::fmin(P[1], 1 - P[1])), 0.0, 1e-6)
                        << c.name << swap;
                ends[swap].push_back({P0[0], P0[1], P0[2], P1[0], P1[1], P1[2]});
            }
            std::sort(ends[swap].begin(), ends[swap].end());
        }
        for (size_t k = 0; k < ends[0].size() && k < ends[1].size(); ++k)
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(ends[0][k][i], ends[1][k][i], 1e-7) << c.name;
    }
}

// Refused allocations anywhere in the general route: each run ends with a
// result or an error, and leaves nothing allocated once its results are
// freed (the fixture also checks the end, with the pools cleared). Every
// request of a whole run is refused in turn.
TEST_F(XssDriverTest, RefusedAllocationsLeaveNothingBehind)
{
    crossing_patches();
    refusal_sweep();
}

// The same through the search of a pair's interior for common normals and
// the cuts it leads to (300 of its thousands of requests).
TEST_F(XssDriverTest, RefusedAllocationsInTheCommonNormalSearchLeaveNothingBehind)
{
    A = own(xss_cases::ridge_and_hump());
    B = own(xss_cases::flat_at(0.3));
    refusal_sweep(300);
}

// Plain cylinders with crossing axes touch at two points, which the search
// finds and files under every span pair holding them, in both orders: a
// point that cannot be filed ends the run with an error, never with an
// answer short of a curve or a point (400 of the requests of each order).
TEST_F(XssDriverTest, RefusedAllocationsWhileFilingTouchingPointsLeaveNothingBehind)
{
    AG_SURFACE* z = own(xff_seam_cases::plain(xff_seam_cases::cylinder_z()));
    AG_SURFACE* x = own(xff_seam_cases::plain(xff_seam_cases::cylinder_x()));
    for (int swap = 0; swap < 2; ++swap) {
        SCOPED_TRACE(swap);
        A = swap ? x : z;
        B = swap ? z : x;
        refusal_sweep(400);
    }
}

// Every common-normal record refused: the points the search finds cannot
// be kept, so the driver ends with the memory error and nothing, never
// with an answer missing the loop they reveal (ridge and hump: the closed
// loop beside the branch) or the touching point itself (the bump's top on
// a flat patch at its height).
TEST_F(XssDriverTest, ACommonNormalThatCannotBeKeptEndsTheDriverWithAnError)
{
    struct Case {
        const char* name;
        AG_SURFACE* (*a)();
        double height;
        int curves, points;
    };
    const Case cases[] = {{"ridge and hump", xss_cases::ridge_and_hump, 0.3, 2, 0},
                          {"bump touching", xss_cases::bump, 0.5625, 0, 1}};
    for (const Case& c : cases) {
        A = own(c.a());
        B = own(xss_cases::flat_at(c.height));
        for (int swap = 0; swap < 2; ++swap) {
            SCOPED_TRACE(testing::Message() << c.name << " swap " << swap);
            run(swap ? B : A, swap ? A : B);
            ASSERT_EQ(err, 0);
            EXPECT_EQ(count(x3d.x_crvs), c.curves);
            EXPECT_EQ(x3d.x_pts ? x3d.x_pts->n : 0, c.points);
            clear(x3d);
            const long live = kernel_test::live_allocations();
            kernel_test::refused_size() = sizeof(AG_CNORM);
            ag_set_mem_fns(kernel_test::size_refusing_alloc, kernel_test::counting_free);
            run(swap ? B : A, swap ? A : B);
            ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
            kernel_test::refused_size() = 0;
            EXPECT_EQ(err, AG_XSS_ERR_MEMORY);
            EXPECT_EQ(x3d.x_crvs, nullptr);
            EXPECT_EQ(x3d.x_pts, nullptr);
            clear(x3d);
            if (!kernel_test::pools_on()) {
                EXPECT_EQ(kernel_test::live_allocations(), live);
            }
        }
    }
}

// The total length of a curve list, by chords along each spline (so that
// no chord cuts a corner between splines).
double list_length(const AG_CRVS_LIST* list, int samples)
{
    double len = 0;
    for (AG_CRVS* l = list ? list->crvs0 : nullptr; l; l = l->next) {
        AG_SPLINE* bs = l->crv->bs0;
        for (int k = 0; k < l->crv->nbs; ++k, bs = bs->next) {
            const double t0 = *bs->node0->t, t1 = *bs->noden->t;
            double P[3], Q[3];
            ag_eval_pt(t0, bs, P);
            for (int i = 1; i <= samples; ++i) {
                ag_eval_pt(t0 + (t1 - t0) * i / samples, bs, Q);
                len += ag_v_dist(P, Q, 3);
                ag_v_copy(Q, P, 3);
            }
        }
    }
    return len;
}

// Coplanar planes get their common region's border as overlap curves
// without reaching the general route, and so do two flat free-form
// patches in one plane: the bilinear (0,0) (1,0) (1.1,1) (0,1) and the
// patch over x - 0.5 in [0, 1] between a low cubic and that plus 1, whose
// common region is bounded by x = 0.5, y = 1, the first's right side
// and the second's lower side.
TEST_F(XssDriverTest, CoplanarPairs)
{
    const double o[3] = {0, 0, 0}, p[3] = {0.5, 0.3, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, rect[4] = {0, 0, 1, 1};
    run(own(ag_srf_plane_rect(o, x, y, rect)), own(ag_srf_plane_rect(p, x, y, rect)));
    EXPECT_EQ(err, 0);
    EXPECT_GE(count(x3d.x_crvs_ov), 1);
    EXPECT_EQ(count(x3d.x_crvs), 0);

    A = bicubic([](double s, double t) { return std::vector<double>{s + 0.1 * s * t, t, 0}; });
    B = bicubic([](double s, double t) { return std::vector<double>{s + 0.5, t + 0.2 * s * s, 0}; });
    // The second's lower side, its control points on y = 0.2 s^2 (the
    // cubic through them adds s (1 - s) / 3); where the first's right side
    // x = 1 + 0.1 y meets it.
    auto low = [](double s) { return 0.2 * (s * s + s * (1 - s) / 3); };
    double yc = 0;
    for (int i = 0; i < 100; ++i)
        yc = low(0.5 + 0.1 * yc);
    const double xc = 1 + 0.1 * yc;
    double lower = 0;
    for (int i = 0; i < 100000; ++i) {
        const double a = (xc - 0.5) * i / 100000, b = (xc - 0.5) * (i + 1) / 100000;
        lower += std::hypot(b - a, low(b) - low(a));
    }
    const double perimeter = 1 + 0.6 + std::hypot(0.1 * (1 - yc), 1 - yc) + lower;
    for (int swap = 0; swap < 2; ++swap) {
        run(swap ? B : A, swap ? A : B);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(x3d.x_crvs, nullptr);
        EXPECT_NEAR(list_length(x3d.x_crvs_ov), perimeter, 1e-5) << swap;
    }
}

// A flat square whose first corner has weight 0 cannot give that corner
// of the border its coplanar partner shares: the pair is refused, heard
// once, rather than answered with the border in part.
TEST_F(XssDriverTest, ACoplanarBorderThatCannotBeHadRefusesThePairOnce)
{
    const double pts[16] = {0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    int e = 0;
    AG_SURFACE* corner_lost = own(ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts, 3, 1, &e));
    ASSERT_NE(corner_lost, nullptr);
    const double o[3] = {-0.5, -0.5, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, rect[4] = {0, 0, 1, 1};
    heard_errors::Recording heard;
    run(corner_lost, own(ag_srf_plane_rect(o, x, y, rect)));
    EXPECT_EQ(err, AG_XSS_ERR_UNTRACED);
    ASSERT_EQ(heard_errors::list().size(), 1u);
    EXPECT_EQ(heard_errors::list()[0],
              std::make_pair(int(AG_XSS_ERR_UNTRACED), int(AG_XSS_UNTRACED_OVERLAP_BORDER)));
}

// Surfaces that are not special and lie on each other (a bump and its
// copy, a cylinder without its special record and its copy) give their
// overlap, the border of the shared surface, rather than nothing.
TEST_F(XssDriverTest, CoincidentGeneralSurfacesGiveTheirOverlap)
{
    A = own(xss_cases::hanging_bump());
    B = own(xss_cases::hanging_bump());
    run(A, B);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(x3d.x_crvs, nullptr);
    double u[2], v[2], rim = 0;
    ag_srf_domain(A, u, v);
    for (int side = 0; side < 4; ++side) {
        double P[3], Q[3];
        for (int i = 0; i <= 4000; ++i) {
            const double f = double(i) / 4000;
            const double s = side == 0 ? f : side == 1 ? 1 : side == 2 ? 1 - f : 0;
            const double t = side == 0 ? 0 : side == 1 ? f : side == 2 ? 1 : 1 - f;
            ag_srf_eval_pt(u[0] + (u[1] - u[0]) * s, v[0] + (v[1] - v[0]) * t, A, Q);
            if (i)
                rim += ag_v_dist(P, Q, 3);
            ag_v_copy(Q, P, 3);
        }
    }
    EXPECT_NEAR(list_length(x3d.x_crvs_ov), rim, 1e-5);

    int code = 0;
    const double p[3] = {0, 0, -1}, q[3] = {0, 0, 1};
    A = own(ag_srf_cylinder(p, q, 1.0, &code));
    B = own(ag_srf_cylinder(p, q, 1.0, &code));
    A->stype = B->stype = 0;
    run(A, B);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(x3d.x_crvs, nullptr);
    EXPECT_GE(list_length(x3d.x_crvs_ov), 4 * M_PI - 1e-5);  // both rims
}

// Cylinders of one radius whose axes cross, without their special records:
// two ellipses that cross where the cylinders touch, at (0, +-1, 0), one of
// them on a seam. Either way round the whole of both comes back. The
// common-normal search of one span pair finds such a point outside that
// pair; found again from the pairs beside it, each finding started
// branches of its own there, and the curves could not be fitted.
// Plain cones whose apexes meet leave it along their two common rulings,
// which the seeding takes from both poles at once: a direction record that
// cannot be had ends the run with an error, never with a ruling missing.
TEST_F(XssDriverTest, RefusedAllocationsAtTwoMeetingPolesLeaveNothingBehind)
{
    const double apex[3] = {0, 0, 0}, top[3] = {std::sqrt(0.5), 0, std::sqrt(0.5)};
    int code = 0;
    AG_SURFACE* wide = own(xff_seam_cases::plain(xff_seam_cases::cone_from_apex()));
    AG_SURFACE* narrow = own(xff_seam_cases::plain(ag_srf_cone(apex, top, 0.0, std::tan(20 * M_PI / 180), &code)));
    for (int swap = 0; swap < 2; ++swap) {
        SCOPED_TRACE(swap);
        A = swap ? narrow : wide;
        B = swap ? wide : narrow;
        run(A, B);
        ASSERT_EQ(err, 0);
        // Each ruling ends on the narrow cone's rim, 1 / cos 20 degrees out.
        expect_curves_on_both(2 / std::cos(20 * M_PI / 180), 1e-6);
        refusal_sweep(400);
    }
}

// A plane through a plain cone's axis leaves its apex along two rulings;
// the apex meets the plane at one of the plane's ordinary points.
TEST_F(XssDriverTest, RefusedAllocationsAtAPoleOnAPlaneLeaveNothingBehind)
{
    AG_SURFACE* cone = own(xff_seam_cases::plain(xff_seam_cases::cone_from_apex()));
    AG_SURFACE* plane = own(xff_seam_cases::plain(xff_seam_cases::plane_y(0.0)));
    for (int swap = 0; swap < 2; ++swap) {
        SCOPED_TRACE(swap);
        A = swap ? plane : cone;
        B = swap ? cone : plane;
        run(A, B);
        ASSERT_EQ(err, 0);
        expect_curves_on_both(2 * std::sqrt(2.0), 1e-6);
        refusal_sweep(400);
    }
}

TEST_F(XssDriverTest, PlainCylindersWithCrossingAxesGiveBothEllipses)
{
    A = own(xff_seam_cases::plain(xff_seam_cases::cylinder_z()));
    B = own(xff_seam_cases::plain(xff_seam_cases::cylinder_x()));
    const double want = 2 * xff_seam_cases::ellipse_length(1.0, std::sqrt(2.0));
    for (int swap = 0; swap < 2; ++swap) {
        SCOPED_TRACE(swap);
        run(swap ? B : A, swap ? A : B);
        ASSERT_EQ(err, 0);
        expect_curves_on_both(want, 1e-7 * want);
    }
}

// Pairs whose normals are, or come near, parallel between their crossings:
// the valley and the shelf cross along two branches with nothing between
// them; the ridge and hump against a flat patch hold a closed loop beside
// the ridge's branch, off the patch's middle, which only the search of the
// pair's interior for common normals reveals. Either way round, every
// curve on both surfaces.
TEST_F(XssDriverTest, PairsWhoseNormalsMayBeParallelGiveTheLoopsBesideTheirBranches)
{
    struct Case {
        const char* name;
        AG_SURFACE* (*a)();
        AG_SURFACE* (*b)();
        int open, closed;
    };
    const Case cases[] = {{"valley and shelf", xss_cases::valley, xss_cases::shelf, 2, 0},
                          {"ridge and hump", xss_cases::ridge_and_hump, xss_cases::flat_at_03, 1, 1}};
    for (const Case& c : cases) {
        A = own(c.a());
        B = own(c.b());
        for (int swap = 0; swap < 2; ++swap) {
            SCOPED_TRACE(testing::Message() << c.name << " swap " << swap);
            run(swap ? B : A, swap ? A : B);
            ASSERT_EQ(err, 0);
            ASSERT_EQ(count(x3d.x_crvs), c.open + c.closed);
            int closed = 0;
            for (AG_CRVS* l = x3d.x_crvs->crvs0; l; l = l->next) {
                EXPECT_LT(off_surface(l->crv, A), 2e-5);
                EXPECT_LT(off_surface(l->crv, B), 2e-5);
                double dom[2], P0[3], P1[3];
                ag_crv_get_domain(l->crv, dom);
                ag_crv_pt_at(l->crv, dom[0], P0);
                ag_crv_pt_at(l->crv, dom[1], P1);
                closed += ag_v_dist(P0, P1, 3) < 1e-9;
            }
            EXPECT_EQ(closed, c.closed);
        }
    }
}

// A torus against planes: level (two circles), upright through both tubes
// (two loops), upright touching the inner equator (the loops meet at one
// touching point: the curves pass through it, and it is filed as a point),
// and upright through the outer part only (one loop). Either way round,
// every curve on both surfaces. A level plane on the top circle touches
// the torus all along it: that circle, one closed curve; just below it the
// two circles 6e-5 apart stay two.
TEST_F(XssDriverTest, TorusAndPlanesGiveTheirLoops)
{
    struct Case {
        const char* name;
        AG_SURFACE* plane;
        int curves, points;
    };
    A = own(xss_cases::ring_torus());
    const Case cases[] = {{"level at 0.2", own(xss_cases::level_plane(0.2)), 2, 0},
                          {"upright at 0.3", own(xss_cases::upright_plane(0.3)), 2, 0},
                          {"upright at 0.6", own(xss_cases::upright_plane(0.6)), 1, 1},
                          {"upright at 1.1", own(xss_cases::upright_plane(1.1)), 1, 0},
                          {"level on the top circle", own(xss_cases::level_plane(0.4)), 1, 0},
                          {"level 1e-9 below the top circle", own(xss_cases::level_plane(0.4 - 1e-9)), 2, 0}};
    for (const Case& c : cases) {
        B = c.plane;
        for (int swap = 0; swap < 2; ++swap) {
            SCOPED_TRACE(testing::Message() << c.name << " swap " << swap);
            run(swap ? B : A, swap ? A : B);
            ASSERT_EQ(err, 0);
            ASSERT_EQ(count(x3d.x_crvs), c.curves);
            EXPECT_EQ(x3d.x_pts ? x3d.x_pts->n : 0, c.points);
            for (AG_CRVS* l = x3d.x_crvs ? x3d.x_crvs->crvs0 : nullptr; l; l = l->next) {
                EXPECT_LT(off_surface(l->crv, A), 2e-5);
                EXPECT_LT(off_surface(l->crv, B), 2e-5);
            }
        }
    }
}

// A quarter of the torus against level planes near its top circle: the
// inner and the outer arc end on the patch's edges 2 sqrt(r^2 - z^2) apart
// (6e-5 at 1e-9 below the top, 6e-6 at 1e-11), nearer than any fixed reach
// of the chaining of the answer's curves would tell apart but farther than the
// tolerance: the answer is both arcs, each a quarter turn at one distance
// from the axis, never one curve jumping between them.
TEST_F(XssDriverTest, APartialTorusNearItsTopCircleGivesBothArcs)
{
    int code = 0;
    const double R = 1.0, r = 0.4, c[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, ref[3] = {1, 0, 0};
    A = own(ag_srf_torus_patch(c, axis, R, r, ref, 0, M_PI / 2, 0, 2 * M_PI, &code));
    for (double below : {1e-6, 1e-9, 1e-11}) {
        const double z = r - below, d = std::sqrt((r - z) * (r + z));
        B = own(xss_cases::level_plane(z));
        for (int swap = 0; swap < 2; ++swap) {
            SCOPED_TRACE(testing::Message() << below << " below, swap " << swap);
            run(swap ? B : A, swap ? A : B);
            ASSERT_EQ(err, 0);
            ASSERT_EQ(count(x3d.x_crvs), 2);
            std::vector<double> radii;
            for (AG_CRVS* l = x3d.x_crvs->crvs0; l; l = l->next) {
                double dom[2], lo = HUGE_VAL, hi = 0;
                ag_crv_get_domain(l->crv, dom);
                for (int k = 0; k <= 200; ++k) {
                    double P[3];
                    ASSERT_GE(ag_eval_pt(dom[0] + (dom[1] - dom[0]) * k / 200, l->crv, P), 0);
                    lo = std::min(lo, std::hypot(P[0], P[1]));
                    hi = std::max(hi, std::hypot(P[0], P[1]));
                }
                EXPECT_LT(hi - lo, 1e-9) << "one circle's arc";
                radii.push_back(lo);
                double P0[3], P1[3];
                ag_eval_pt(dom[0], l->crv, P0);
                ag_eval_pt(dom[1], l->crv, P1);
                EXPECT_NEAR(P0[0] * P1[0] + P0[1] * P1[1], 0.0, 1e-9) << "a quarter turn";
            }
            std::sort(radii.begin(), radii.end());
            EXPECT_NEAR(radii[0], R - d, 1e-9);
            EXPECT_NEAR(radii[1], R + d, 1e-9);
        }
    }
}

// The section of the torus about the z axis (radii R, r) with the plane
// z = h - k x, from its closed forms alone: T = (rho - R)^2 + z^2 - r^2
// and P = z + k x - h vanish on it. Each closed curve is marched from a
// seed along grad T x grad P, every step pulled back onto both by Newton
// and shortened until the tangent turns by at most 2e-3 over it, until it
// closes; a seed farther than 1e-3 from every curve marched starts
// another. The total length of the chords.
struct TorusPlaneSection {
    double R, r, h, k;
    void grads(const double* p, double* T, double* gT, double* P, double* gP) const
    {
        const double rho = std::hypot(p[0], p[1]);
        *T = (rho - R) * (rho - R) + p[2] * p[2] - r * r;
        gT[0] = 2 * (rho - R) * p[0] / rho, gT[1] = 2 * (rho - R) * p[1] / rho, gT[2] = 2 * p[2];
        *P = p[2] + k * p[0] - h;
        gP[0] = k, gP[1] = 0, gP[2] = 1;
    }
    // q moved onto both surfaces along their gradients.
    void settle(double* q) const
    {
        for (int it = 0; it < 20; ++it) {
            double T, P, gT[3], gP[3];
            grads(q, &T, gT, &P, gP);
            if (std::fabs(T) < 1e-16 && std::fabs(P) < 1e-16)
                return;
            const double a11 = ag_v_dot(gT, gT, 3), a12 = ag_v_dot(gT, gP, 3), a22 = ag_v_dot(gP, gP, 3);
            const double det = a11 * a22 - a12 * a12, a = (-T * a22 + P * a12) / det, b = (-P * a11 + T * a12) / det;
            for (int i = 0; i < 3; ++i)
                q[i] += a * gT[i] + b * gP[i];
        }
    }
    void tangent(const double* p, double* d) const
    {
        double T, P, gT[3], gP[3];
        grads(p, &T, gT, &P, gP);
        ag_v_cross(gT, gP, d);
        ag_v_unit(d, 3);
    }
    double length(const std::vector<std::vector<double>>& seeds) const
    {
        // Points marched, by the meridian sector they lie in.
        enum { SECTORS = 720 };
        std::vector<std::vector<std::vector<double>>> marched(SECTORS);
        auto sector = [](const double* p) {
            const double a = std::atan2(p[1], p[0]) + M_PI;
            return std::min(SECTORS - 1, int(a / (2 * M_PI) * SECTORS));
        };
        auto known = [&](const double* p) {
            const int s0 = sector(p);
            for (int ds = -1; ds <= 1; ++ds)
                for (const auto& m : marched[(s0 + ds + SECTORS) % SECTORS])
                    if (ag_v_dist(p, m.data(), 3) < 1e-3)
                        return true;
            return false;
        };
        double total = 0;
        for (const auto& seed : seeds) {
            if (known(seed.data()))
                continue;
            double p[3] = {seed[0], seed[1], seed[2]}, d[3], step = 1e-4, run = 0, last[3];
            settle(p);
            const std::vector<double> start(p, p + 3);
            ag_v_copy(p, last, 3);
            marched[sector(p)].push_back(start);
            tangent(p, d);
            // A thin loop's far side passes its start within a chord,
            // running the other way: only a return along the start's own
            // way closes it.
            const std::vector<double> start_dir(d, d + 3);
            for (;;) {
                double q[3], e[3];
                for (int i = 0; i < 3; ++i)
                    q[i] = p[i] + step * d[i];
                settle(q);
                tangent(q, e);
                const double turn = ag_v_dot(d, e, 3);
                if (turn < std::cos(2e-3) && step > 1e-12) {
                    step /= 2;
                    continue;
                }
                const double chord = ag_v_dist(p, q, 3);
                if (run > 10 * chord && ag_v_dist(q, start.data(), 3) <= chord &&
                    ag_v_dot(e, start_dir.data(), 3) > 0) {
                    total += ag_v_dist(p, start.data(), 3);
                    break;
                }
                total += chord, run += chord;
                ag_v_copy(q, p, 3);
                ag_v_copy(e, d, 3);
                if (ag_v_dist(p, last, 3) > 2e-4) {
                    marched[sector(p)].push_back(std::vector<double>(p, p + 3));
                    ag_v_copy(p, last, 3);
                }
                if (turn > std::cos(5e-4))
                    step = std::fmin(2 * step, 5e-4);
            }
        }
        return total;
    }
};

// `at` called with points along the splines of a curve list: each knot
// interval halved until its chords are shorter than 1e-3 and bend by less
// than 1e-10 at the halving point, so that a turn squeezed into a sliver
// of the parameter, as at a section's tip where the surfaces are nearly
// tangent, is walked round, not cut across.
void visit_points(const AG_CRVS_LIST* list, const std::function<void(const double*)>& at)
{
    std::function<void(AG_SPLINE*, double, double, const double*, const double*, int)> halve;
    halve = [&](AG_SPLINE* bs, double a, double b, const double* Pa, const double* Pb, int depth) {
        double Pm[3];
        ag_eval_pt(0.5 * (a + b), bs, Pm);
        at(Pm);
        const double chord = ag_v_dist(Pa, Pb, 3);
        if (depth < 40 && (chord > 1e-3 || ag_v_dist(Pa, Pm, 3) + ag_v_dist(Pm, Pb, 3) - chord > 1e-10)) {
            halve(bs, a, 0.5 * (a + b), Pa, Pm, depth + 1);
            halve(bs, 0.5 * (a + b), b, Pm, Pb, depth + 1);
        }
    };
    for (AG_CRVS* l = list ? list->crvs0 : nullptr; l; l = l->next) {
        AG_SPLINE* bs = l->crv->bs0;
        for (int k = 0; k < l->crv->nbs; ++k, bs = bs->next)
            for (AG_CNODE* n = bs->node0; n != bs->noden; n = n->next) {
                const double a = *n->t, b = *n->next->t;
                if (!(b > a))
                    continue;
                double Pa[3], Pb[3];
                ag_eval_pt(a, bs, Pa);
                ag_eval_pt(b, bs, Pb);
                at(Pa);
                at(Pb);
                halve(bs, a, b, Pa, Pb, 0);
            }
    }
}

// The ring torus against the plane z = r + above - tan(tilt) x, both ways
// round: answered, and whole as the next test says; npoints: how many
// points the answer holds (-1: not checked), each within the tolerance
// of both surfaces.
void XssDriverTest::expect_tilted_section(double tilt, double above, int npoints)
{
    const double R = 1.0, r = 0.4, h = r + above, k = std::tan(tilt);
    A = own(xss_cases::ring_torus());
    B = own(xss_cases::tilted_plane(tilt, h));
    std::vector<std::vector<double>> exact;
    for (int i = 0; i < 720; ++i) {
        double phi = 2 * M_PI * i / 720, c = k * std::cos(phi);
        double qa = 1 + c * c, qb = R + h * c, qc = R * R + h * h - r * r, disc = qb * qb - qa * qc;
        if (disc < 0)
            continue;
        for (double sgn : {-1.0, 1.0}) {
            double rho = (qb + sgn * std::sqrt(disc)) / qa;
            exact.push_back({rho * std::cos(phi), rho * std::sin(phi), h - c * rho});
        }
    }
    const double exact_length = TorusPlaneSection{R, r, h, k}.length(exact);
    for (int swap = 0; swap < 2; ++swap) {
        SCOPED_TRACE(testing::Message() << "tilt " << tilt << " at r + " << above << " swap " << swap);
        run(swap ? B : A, swap ? A : B);
        ASSERT_EQ(err, 0);
        // Planes above the torus everywhere meet it nowhere.
        ASSERT_EQ(count(x3d.x_crvs) > 0, !exact.empty());
        if (npoints >= 0) {
            EXPECT_EQ(points(x3d), npoints);
        }
        AG_CPOINT* cp = x3d.x_pts ? x3d.x_pts->cp1 : nullptr;
        for (int i = 0; i < points(x3d) && cp; ++i, cp = cp->next) {
            EXPECT_LT(off_surface(cp->P, A), 1e-6);
            EXPECT_LT(off_surface(cp->P, B), 1e-6);
        }
        double off = 0;
        visit_points(x3d.x_crvs, [&](const double* P) {
            off = std::fmax(off, std::fabs(std::hypot(std::hypot(P[0], P[1]) - R, P[2]) - r));
            off = std::fmax(off, std::fabs(P[2] + k * P[0] - h) / std::hypot(1.0, k));
        });
        EXPECT_LT(off, x3d.ftol) << "off a surface";
        double worst = 0;
        for (const auto& E : exact) {
            double best = HUGE_VAL;
            for (AG_CRVS* l = x3d.x_crvs ? x3d.x_crvs->crvs0 : nullptr; l; l = l->next) {
                double t = 0, P[3];
                int flag = 0;
                ag_crv_closest_param(l->crv, E.data(), &t, &flag);
                ag_crv_pt_at(l->crv, t, P);
                best = std::fmin(best, ag_v_dist(E.data(), P, 3));
            }
            worst = std::fmax(worst, best);
        }
        EXPECT_LT(worst, 1e-5) << count(x3d.x_crvs) << " curves, " << exact.size() << " exact points";
        double traced = 0;
        for (AG_CRVS* l = x3d.x_crvs ? x3d.x_crvs->crvs0 : nullptr; l; l = l->next) {
            int unsettled = 0;
            traced += ag_crv_length(l->crv, 1e-10, &unsettled);
            EXPECT_EQ(unsettled, 0) << "a length that did not settle";
        }
        EXPECT_NEAR(traced, exact_length, 2e-5) << "the section's length";
    }
}

// Planes tilted from the level near the top circle are no case for the
// closed form: the general route answers them whole, both ways round.
// Whole: every curve on both surfaces within the fit tolerance
// (by their closed forms), every exact point of the section within 1e-5
// of a curve, and the curves' length that of the section marched on the
// closed forms. The plane z = h - k x meets the meridian half-plane at
// angle phi in the line z = h - c rho, c = k cos(phi), which meets the
// tube circle (rho - R)^2 + z^2 = r^2 where (1 + c^2) rho^2 - 2 (R + h c)
// rho + R^2 + h^2 - r^2 vanishes: those are the exact points, on 720
// meridians. Where the plane runs within the tolerance of the torus over
// a band, the answer is still the exact section, as for the level planes
// just below the top circle. At r - 1e-6 the seam's corners (0, +-1, r)
// lie the tolerance off the plane while the section's tip passes 1e-3 or
// 1e-2 away along the top circle: the tip's branch answers for them.
//
// At r + 1e-3 with tilt 1e-3 the section is a loop 8e-4 across and 0.08
// long round the corner (1, 0, r), the plane 2e-7 from the torus inside
// it: its centre, where the normals are parallel 2e-7 apart, is a near
// miss the loop answers for, not a point of the answer.
//
// Where the section's tips lie on the top circle the surfaces are nearly
// tangent and the curve turns back within r tan(tilt) (4e-5 at tilt
// 1e-4) over a sliver of its parameter: chords at even steps of the
// parameter cut across the tips (0.05 of the length at tilt 1e-4), so
// the curves are measured by arc length and walked by halving where they
// bend.
TEST_F(XssDriverTest, TiltedPlanesNearTheTopCircleAreAnsweredWhole)
{
    for (double tilt : {1e-1, 1e-2, 1e-3, 1e-4})
        for (double above : {-1e-2, -1e-3, -1e-6, 0.0, 1e-5, 1e-3})
            expect_tilted_section(tilt, above, tilt == 1e-3 && above == 1e-3 ? 0 : -1);
}

// Planes rising past the small loop round the corner (1, 0, r): over the
// top circle near x = 1 the plane lies above the torus by
// g = above - tan(tilt) - r tan(tilt)^2 / 2 at its nearest, where the
// normals are parallel, 4e-4 from the corner at tilt 1e-3. While g < 0
// the section is a loop round that point, thinner as g rises to 0 (at
// tilt 1e-3: 0.08 long at g = -2e-7, 3.3e-3 long and 3e-5 across at
// -3.3e-10, 2.1e-3 long at -1.33e-10; at tilt 1e-4 and g = -1e-9, 1.8e-2
// long and 6e-5 across, turning back at its tips within 2e-7): it is
// traced, and the point in its middle, where the surfaces are within the
// tolerance but do not meet, is no point of the answer. For 0 < g < 1e-6
// the plane passes within the tolerance without crossing: one touching
// point, the corner's own near miss answered by it. Past the tolerance,
// nothing. At tilt 1e-4 the same near misses.
TEST_F(XssDriverTest, PlanesRisingPastTheSmallLoopAtTheTopCircleAreAnsweredWhole)
{
    struct Case {
        double tilt, g;
        int points;
    };
    const Case cases[] = {{1e-3, -2e-7, 0},     {1e-3, -1.5e-7, 0}, {1e-3, -1e-7, 0},    {1e-3, -5e-8, 0},
                          {1e-3, -3.33e-10, 0}, {1e-3, -3e-10, 0},  {1e-3, -2.4e-10, 0}, {1e-3, -1.33e-10, 0},
                          {1e-3, 5e-8, 1},      {1e-3, 1e-7, 1},    {1e-3, 3e-7, 1},     {1e-3, 5.5e-7, 1},
                          {1e-3, 8e-7, 1},      {1e-3, 1.3e-6, 0},  {1e-3, 1.8e-6, 0},   {1e-4, -1e-9, 0},
                          {1e-4, 1e-9, 1},      {1e-4, 1e-7, 1},    {1e-4, 5e-7, 1},     {1e-4, 9e-7, 1},
                          {1e-4, 1.5e-6, 0}};
    for (const Case& c : cases) {
        const double k = std::tan(c.tilt);
        expect_tilted_section(c.tilt, c.g + k + 0.4 * k * k / 2, c.points);
    }
}

// Just below g = 0 the loop round the near miss is thin (at tilt 1e-4
// and g = -2e-9: 8e-5 across and 1.3e-2 long, at g = -1e-12 1.8e-6 across)
// and the surfaces lie within |g| of each other inside it: it is answered
// in closed form, one closed curve, whole as above. Its width across is
// 2 sqrt(|g| (2 r - |g|)), under the point tolerance 1e-6 once |g| is under
// 3.1e-13 for the tube of radius 0.4: such a loop cannot be told from its
// touching point, the loop's middle (on the meridian y = 0), which is the
// answer, within the dip of both surfaces. A fatter tube (R = 2, r = 1.5)
// keeps its loop wider than the point tolerance down to |g| = 8.3e-14. At
// tilt 1e-3 the plane lies r tan(tilt)^4 / 8 = 5e-14 deeper than g says.
TEST_F(XssDriverTest, PlanesJustIntoTheTorusAtTheTopCircleAreTheirLoopOrTheirPoint)
{
    enum Outcome { LOOP, POINT };
    struct Case {
        double tilt, g;
        Outcome outcome;
        double R = 1.0, r = 0.4;
    };
    const Case cases[] = {{1e-4, -2e-9, LOOP},         {1e-4, -1e-10, LOOP},        {1e-4, -1e-12, LOOP},
                          {1e-4, -3.3e-13, LOOP},      {1e-4, -3e-13, POINT},       {1e-4, -2e-13, POINT},
                          {1e-4, -1.2e-13, POINT},     {1e-4, -5e-14, POINT},       {1e-3, -1.2e-10, LOOP},
                          {1e-3, -3.3e-11, LOOP},      {1e-3, -1e-12, LOOP},        {1e-3, -3e-13, POINT},
                          {1e-3, -2e-13, POINT},       {1e-3, -5e-14, POINT},       {1e-2, -1e-8, LOOP},
                          {1e-4, -1e-12, LOOP, 2, 1.5}, {1e-4, -3e-13, LOOP, 2, 1.5}, {1e-4, -1.5e-13, LOOP, 2, 1.5},
                          {1e-4, -6e-14, POINT, 2, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tilt " << c.tilt << " g " << c.g << " R " << c.R << " r " << c.r);
        const double k = std::tan(c.tilt), above = c.g + c.R * k + c.r * k * k / 2;
        // The plane over a square of side 4 R about the axis, as
        // xss_cases::tilted_plane for the ring.
        auto torus_and_plane = [&] {
            const double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, side = 4 * c.R, h = c.r + above;
            const double x[3] = {side * std::cos(c.tilt), 0, -side * std::sin(c.tilt)}, y[3] = {0, side, 0};
            const double o[3] = {-x[0] / 2, -side / 2, h - x[2] / 2}, rect[4] = {0, 0, 1, 1};
            int code = 0;
            A = own(ag_srf_torus(centre, axis, c.R, c.r, &code));
            B = own(ag_srf_plane_rect(o, x, y, rect));
        };
        if (c.outcome == LOOP) {
            // Loops under 1e-5 across turn at their tips more tightly than
            // the marcher can follow: they are held to their length in
            // closed form instead, two sides of 2 w (R + r k) to first
            // order, w the meridian angle at the tips, where the line
            // z = h - c rho, c = k cos(w), touches the tube circle:
            // h - c R = r sqrt(1 + c^2). The turns at the tips, across the
            // loop's width b, add a share of some (b / w)^2 ln(w / b) to
            // it: 2e-3 at tilt 1e-3 and g = -1e-12.
            const bool thin = c.g > -1e-11;
            if (thin) {
                torus_and_plane();
            } else {
                expect_tilted_section(c.tilt, above, 0);
            }
            for (int swap = 0; swap < 2; ++swap) {
                run(swap ? B : A, swap ? A : B);
                ASSERT_EQ(count(x3d.x_crvs), 1);
                AG_CURVE* crv = x3d.x_crvs->crvs0->crv;
                double d[2], P0[3], P1[3];
                ASSERT_EQ(ag_crv_get_domain(crv, d), 0);
                ag_crv_pt_at(crv, d[0], P0);
                ag_crv_pt_at(crv, d[1], P1);
                EXPECT_LT(ag_v_dist(P0, P1, 3), 1e-12) << "the loop closes";
                if (!thin)
                    continue;
                ASSERT_EQ(err, 0);
                EXPECT_EQ(points(x3d), 0);
                double off = 0;
                visit_points(x3d.x_crvs, [&](const double* P) {
                    off = std::fmax(off, std::fabs(std::hypot(std::hypot(P[0], P[1]) - c.R, P[2]) - c.r));
                    off = std::fmax(off, std::fabs(P[2] + k * P[0] - c.r - above) / std::hypot(1.0, k));
                });
                EXPECT_LT(off, x3d.ftol) << "off a surface";
                double lo = 0, hi = k;
                for (int it = 0; it < 200; ++it) {
                    const double mid = 0.5 * (lo + hi);
                    (c.r + above - mid * c.R > c.r * std::sqrt(1 + mid * mid) ? lo : hi) = mid;
                }
                const double w = std::acos(lo / k), want = 4 * w * (c.R + c.r * k);
                int unsettled = 0;
                EXPECT_NEAR(ag_crv_length(crv, 1e-12, &unsettled), want, 5e-3 * want);
            }
            continue;
        }
        torus_and_plane();
        for (int swap = 0; swap < 2; ++swap) {
            SCOPED_TRACE(testing::Message() << "swap " << swap);
            run(swap ? B : A, swap ? A : B);
            EXPECT_EQ(count(x3d.x_crvs), 0);
            ASSERT_EQ(err, 0);
            ASSERT_EQ(points(x3d), 1);
            const double* P = x3d.x_pts->cp1->P;
            EXPECT_LT(off_surface(P, A), 1e-9);
            EXPECT_LT(off_surface(P, B), 1e-9);
            EXPECT_NEAR(P[1], 0.0, 1e-9) << "the loop's middle";
        }
    }
}

// Multi-span surfaces: the crossing runs through several span pairs; its
// pieces are joined into one curve on both surfaces.
TEST_F(XssDriverTest, CrossingMultiSpanSurfacesGiveOneJoinedCurve)
{
    A = own(xss_cases::multi_span_sheet());
    B = own(xss_cases::multi_span_wall());
    run(A, B);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(count(x3d.x_crvs), 1);
    AG_CURVE* crv = x3d.x_crvs->crvs0->crv;
    EXPECT_LT(off_surface(crv, A), 2e-5);
    EXPECT_LT(off_surface(crv, B), 2e-5);
}

// A closed loop inside one patch pair has no boundary crossing to start
// from: the pair is cut until each piece can be connected, and the pieces
// make one closed curve on both surfaces, the same with the surfaces
// swapped.
TEST_F(XssDriverTest, AClosedLoopInsideOnePatchPairIsFoundByCutting)
{
    A = own(xss_cases::bump());
    B = own(xss_cases::flat_at(0.3));
    for (int swap = 0; swap < 2; ++swap) {
        SCOPED_TRACE(swap);
        run(swap ? B : A, swap ? A : B);
        ASSERT_EQ(err, 0);
        ASSERT_EQ(count(x3d.x_crvs), 1);
        AG_CURVE* crv = x3d.x_crvs->crvs0->crv;
        EXPECT_LT(off_surface(crv, A), 2e-5);
        EXPECT_LT(off_surface(crv, B), 2e-5);
        double dom[2], P0[3], P1[3];
        ag_crv_get_domain(crv, dom);
        ag_crv_pt_at(crv, dom[0], P0);
        ag_crv_pt_at(crv, dom[1], P1);
        EXPECT_LT(ag_v_dist(P0, P1, 3), 1e-9) << "the loop should close";
        // It goes once round the bump's top.
        double turn = 0, prev = 0;
        for (int k = 0; k <= 400; ++k) {
            double P[3];
            ag_crv_pt_at(crv, dom[0] + (dom[1] - dom[0]) * k / 400, P);
            double a = std::atan2(P[1] - 0.5, P[0] - 0.5);
            if (k)
                turn += std::remainder(a - prev, 2 * M_PI);
            prev = a;
        }
        EXPECT_NEAR(std::fabs(turn), 2 * M_PI, 1e-6);
    }
}

void* stop_now() { return reinterpret_cast<void*>(1); }
int stop_progress(int, int) { return 1; }

TEST_F(XssDriverTest, AStopRequestEndsTheGeneralRouteWithNothingKept)
{
    crossing_patches();
    ag_set_user_hook(stop_now);
    run(A, B);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(x3d.x_crvs, nullptr);
    ag_set_user_hook(nullptr);
    ag_set_progress_fn(stop_progress);
    ASSERT_EQ(ag_progress_begin(3, 10), 0);
    run(A, B);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(x3d.x_crvs, nullptr);
    // The fixture finds every work record freed.
}

}  // namespace

// The plain cone of half-angle `half` from its apex at `apex` along `dir`
// (a unit vector), `length` long along its axis.
AG_SURFACE* plain_cone(const double* apex, const double* dir, double half, double length)
{
    int code = 0;
    double foot[3];
    for (int i = 0; i < 3; ++i)
        foot[i] = apex[i] + length * dir[i];
    return xff_seam_cases::plain(ag_srf_cone(apex, foot, 0.0, length * std::tan(half), &code));
}

// A plain cone whose apex sits on the plain unit sphere (on a pole, where
// the sphere's edges collapse too, or on its equator) meets it there in
// an isolated point, and where its rulings run into the sphere they cross
// it again, 2 cos(half) from the apex, in a circle of radius sin(2 half):
// reached within the cone's length, the circle and the apex; pointing
// away, or too short, the apex alone. Either way round, on both surfaces.
TEST_F(XssDriverTest, AConeWithItsApexOnTheSphereGivesTheApexAndItsRulingsCrossings)
{
    const double pole[3] = {1, 0, 0}, in[3] = {-1, 0, 0}, out[3] = {1, 0, 0};
    const double equator[3] = {0, 1, 0}, down[3] = {0, -1, 0}, up[3] = {0, 1, 0};
    const double d30 = M_PI / 6;
    struct Case {
        const char* name;
        const double *apex, *dir;
        double half, length;
        bool circle;
    };
    const Case cases[] = {{"on the pole, inward", pole, in, d30, 2, true},
                          {"on the pole, wide", pole, in, 2 * d30, 1, true},
                          {"on the pole, outward", pole, out, d30, 2, false},
                          {"on the pole, too short", pole, in, d30, 0.5, false},
                          {"on the equator, inward", equator, down, d30, 2, true},
                          {"on the equator, outward", equator, up, d30, 2, false}};
    for (const Case& c : cases) {
        AG_SURFACE* sphere = own(xff_seam_cases::plain(xff_seam_cases::unit_sphere()));
        AG_SURFACE* cone = own(plain_cone(c.apex, c.dir, c.half, c.length));
        for (int swap = 0; swap < 2; ++swap) {
            SCOPED_TRACE(testing::Message() << c.name << " swap " << swap);
            A = swap ? cone : sphere;
            B = swap ? sphere : cone;
            run(A, B);
            ASSERT_EQ(err, 0);
            if (c.circle) {
                ASSERT_EQ(count(x3d.x_crvs), 1);
                expect_curves_on_both(2 * M_PI * std::sin(2 * c.half), 1e-5);
            } else {
                EXPECT_EQ(x3d.x_crvs, nullptr);
            }
            ASSERT_EQ(points(x3d), 1);
            EXPECT_LT(ag_v_dist(x3d.x_pts->cp1->P, c.apex, 3), 1e-9);
        }
    }
}

// The apex kept as a point: a record refused anywhere ends the run with an
// error or the whole answer, the circle and the apex; every point record
// refused, with the memory error.
TEST_F(XssDriverTest, RefusedAllocationsAtAnApexOnAPoleLeaveNothingBehind)
{
    const double pole[3] = {1, 0, 0}, in[3] = {-1, 0, 0};
    AG_SURFACE* sphere = own(xff_seam_cases::plain(xff_seam_cases::unit_sphere()));
    AG_SURFACE* cone = own(plain_cone(pole, in, M_PI / 6, 2));
    for (int swap = 0; swap < 2; ++swap) {
        SCOPED_TRACE(swap);
        A = swap ? cone : sphere;
        B = swap ? sphere : cone;
        refusal_sweep(200);
        const long live = kernel_test::live_allocations();
        kernel_test::refused_size() = sizeof(AG_XSS_REFPT);
        ag_set_mem_fns(kernel_test::size_refusing_alloc, kernel_test::counting_free);
        run(A, B);
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        kernel_test::refused_size() = 0;
        EXPECT_EQ(err, AG_XSS_ERR_MEMORY);
        EXPECT_EQ(x3d.x_crvs, nullptr);
        EXPECT_EQ(x3d.x_pts, nullptr);
        clear(x3d);
        if (!kernel_test::pools_on()) {
            EXPECT_EQ(kernel_test::live_allocations(), live);
        }
    }
}

// More meetings at collapsed edges. A cone's apex on a plane: upright or
// tilted beyond its half-angle, the apex alone; tilted less, two rulings.
TEST_F(XssDriverTest, ApexesOnPlanesAreTraced)
{
    const double apex[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    struct Case {
        const char* name;
        std::function<AG_SURFACE*()> second;
        int points;
        double length;
    };
    const Case cases[] = {
        {"upright plane", [] { return xff_seam_cases::plane_z(0.0); }, 1, 0.0},
        {"plane tilted 30 degrees", [] { return xff_seam_cases::plane_tilted(M_PI / 6); }, 1, 0.0},
        {"plane tilted 60 degrees", [] { return xff_seam_cases::plane_tilted(M_PI / 3); }, 0, 2 * std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        AG_SURFACE* cone = own(plain_cone(apex, up, M_PI / 4, 1));
        AG_SURFACE* plane = own(xff_seam_cases::plain(c.second()));
        for (int swap = 0; swap < 2; ++swap) {
            SCOPED_TRACE(testing::Message() << c.name << " swap " << swap);
            A = swap ? plane : cone;
            B = swap ? cone : plane;
            run(A, B);
            ASSERT_EQ(err, 0);
            EXPECT_EQ(points(x3d), c.points);
            if (c.length > 0) {
                expect_curves_on_both(c.length, 1e-6);
            } else {
                EXPECT_EQ(x3d.x_crvs, nullptr);
                EXPECT_LT(ag_v_len(x3d.x_pts->cp1->P, 3), 1e-9);
            }
        }
    }
}

// The sphere of radius r about (x, 0, 0).
static AG_SURFACE* sphere_at(double x, double r)
{
    int code = 0;
    const double c[3] = {x, 0, 0};
    return ag_srf_sphere(c, r, &code);
}

// The cylinder of radius r along y whose side passes through (1, 0, 0),
// its axis at x.
static AG_SURFACE* cylinder_along_y(double x, double r)
{
    int code = 0;
    const double p[3] = {x, -2, 0}, q[3] = {x, 2, 0};
    return ag_srf_cylinder(p, q, r, &code);
}

// Plain surfaces touching at the pole (1, 0, 0) of the plain unit sphere,
// which the sphere's parametrisation collapses to, and part all round
// there: the touching point alone.

TEST_F(XssDriverTest, SurfacesTouchingAtAPoleMeetInThatPoint)
{
    const double pole[3] = {1, 0, 0}, o[3] = {1, 0, 0}, a[3] = {0, 1, 0}, b[3] = {0, 0, 1}, rect[4] = {-4, -4, 4, 4};
    struct Case {
        const char* name;
        std::function<AG_SURFACE*()> other;
    };
    const Case cases[] = {
        {"an equal sphere from outside", [] { return sphere_at(2.0, 1.0); }},
        {"a smaller sphere from outside", [] { return sphere_at(1.5, 0.5); }},
        {"a larger sphere from outside", [] { return sphere_at(3.0, 2.0); }},
        {"a half-size sphere inside", [] { return sphere_at(0.5, 0.5); }},
        {"a larger sphere around it", [] { return sphere_at(-1.0, 2.0); }},
        {"the tangent plane", [&] { return ag_srf_plane_rect(o, a, b, rect); }},
        {"a cylinder's side from outside", [] { return cylinder_along_y(1.5, 0.5); }},
        {"a wide cylinder around it", [] { return cylinder_along_y(-1.0, 2.0); }},
    };
    for (const Case& c : cases) {
        AG_SURFACE* sphere = own(xff_seam_cases::plain(xff_seam_cases::unit_sphere()));
        AG_SURFACE* other = own(xff_seam_cases::plain(c.other()));
        for (int swap = 0; swap < 2; ++swap) {
            SCOPED_TRACE(testing::Message() << c.name << " swap " << swap);
            A = swap ? other : sphere;
            B = swap ? sphere : other;
            heard_errors::Recording heard;
            run(A, B);
            EXPECT_EQ(x3d.x_crvs, nullptr);
            ASSERT_EQ(err, 0);
            EXPECT_TRUE(heard_errors::list().empty());
            ASSERT_EQ(points(x3d), 1);
            EXPECT_LT(ag_v_dist(x3d.x_pts->cp1->P, pole, 3), 1e-9);
        }
    }
}

// The cylinder of radius 1/2 whose side runs through the sphere's centre
// and its pole (1, 0, 0), its axis along y turned by r about x: it curves
// more than the sphere across its axis and less along it, so the two
// touch at the pole in a saddle, and meet in Viviani's curve, which
// crosses itself there. Its four half-branches leave the pole in four
// spans of the sphere, or along its knot meridians: traced, with the
// touching point.
TEST_F(XssDriverTest, ASaddleContactAtAPoleIsTracedThroughIt)
{
    const double pole[3] = {1, 0, 0}, viviani = 7.640395578045964;
    for (double r : {0.0, 0.2, M_PI / 4, 1.0, M_PI / 2}) {
        int code = 0;
        const double p[3] = {0.5, -2 * std::cos(r), -2 * std::sin(r)}, q[3] = {0.5, 2 * std::cos(r), 2 * std::sin(r)};
        AG_SURFACE* sphere = own(xff_seam_cases::plain(xff_seam_cases::unit_sphere()));
        AG_SURFACE* cylinder = own(xff_seam_cases::plain(ag_srf_cylinder(p, q, 0.5, &code)));
        for (int swap = 0; swap < 2; ++swap) {
            SCOPED_TRACE(testing::Message() << "turn " << r << " swap " << swap);
            A = swap ? cylinder : sphere;
            B = swap ? sphere : cylinder;
            run(A, B);
            ASSERT_EQ(err, 0);
            ASSERT_EQ(count(x3d.x_crvs), 1);
            EXPECT_NEAR(list_length(x3d.x_crvs), viviani, 1e-4);
            EXPECT_LT(off_surface(x3d.x_crvs->crvs0->crv, A), 1e-5);
            EXPECT_LT(off_surface(x3d.x_crvs->crvs0->crv, B), 1e-5);
            ASSERT_EQ(points(x3d), 1);
            EXPECT_LT(ag_v_dist(x3d.x_pts->cp1->P, pole, 3), 1e-9);
        }
    }
}

// A saddle contact at a pole traced: a record refused anywhere ends the
// run with an error or the whole answer, nothing left behind.
TEST_F(XssDriverTest, RefusedAllocationsAtASaddleOnAPoleLeaveNothingBehind)
{
    AG_SURFACE* sphere = own(xff_seam_cases::plain(xff_seam_cases::unit_sphere()));
    AG_SURFACE* cylinder = own(xff_seam_cases::plain(cylinder_along_y(0.5, 0.5)));
    for (int swap = 0; swap < 2; ++swap) {
        SCOPED_TRACE(swap);
        A = swap ? cylinder : sphere;
        B = swap ? sphere : cylinder;
        refusal_sweep(200);
    }
}

// The plane through the pole (1, 0, 0) tilted by t about z, then turned
// by r about x.
static AG_SURFACE* plane_through_pole(double t, double r = 0.0)
{
    const double pole[3] = {1, 0, 0}, a[3] = {-std::sin(t), std::cos(t) * std::cos(r), std::cos(t) * std::sin(r)},
                 b[3] = {0, -std::sin(r), std::cos(r)}, rect[4] = {-4, -4, 4, 4};
    return ag_srf_plane_rect(pole, a, b, rect);
}

// The plane through the pole tilted by t about z, then turned by r about
// the sphere's axis, cuts the sphere in the circle of radius sin t through
// the pole; tilted by less than the tolerance's reach (the cap it cuts off
// shallower than the tolerance) it touches there. The sphere's knot
// meridians cross a small circle at a grazing angle of about t, beside the
// pole: those crossings must all be found.
TEST_F(XssDriverTest, APlaneThroughAPoleAtAnAngleCutsTheCircleThroughIt)
{
    const double eps = 1e-6;
    struct Case {
        double t, r;
    };
    const Case cases[] = {{0.3, 0},    {0.05, 0},   {0.01, 0},   {3e-3, 0},        {2e-3, 0},
                          {1.6e-3, 0}, {1e-3, 0},   {3e-4, 0},   {1e-4, 0},        {3e-5, 0},
                          {1e-5, 0},   {3e-3, 0.5}, {5e-3, 0.5}, {3e-3, M_PI / 4}, {5e-3, M_PI / 4},
                          {0.01, 0.3}, {2e-3, 0.3}, {4e-3, 0.3}, {2.6e-3, 0.5},    {2e-3, M_PI / 4}};
    for (const Case& c : cases) {
        const double t = c.t;
        AG_SURFACE* sphere = own(xff_seam_cases::plain(xff_seam_cases::unit_sphere()));
        AG_SURFACE* plane = own(xff_seam_cases::plain(plane_through_pole(t, c.r)));
        // Inside the circle the sphere lies within 1 - cos t of the plane:
        // a cap shallower than the tolerance is one contact with it.
        const bool cap_within_tolerance = 1 - std::cos(t) < eps;
        for (int swap = 0; swap < 2; ++swap) {
            SCOPED_TRACE(testing::Message() << "tilt " << t << " turn " << c.r << " swap " << swap);
            A = swap ? plane : sphere;
            B = swap ? sphere : plane;
            run(A, B, eps);
            ASSERT_EQ(err, 0);
            if (!cap_within_tolerance || count(x3d.x_crvs) > 0) {
                EXPECT_EQ(points(x3d), 0);
                ASSERT_EQ(count(x3d.x_crvs), 1);
                expect_curves_on_both(2 * M_PI * std::sin(t), 1e-5 * t);
            } else {
                ASSERT_EQ(points(x3d), 1);
                EXPECT_LT(off_surface(x3d.x_pts->cp1->P, A), eps);
                EXPECT_LT(off_surface(x3d.x_pts->cp1->P, B), eps);
            }
        }
    }
}

// The numbers of the answer in order: the error, each curve's knots and
// control points, each point.
static std::vector<double> answer_numbers(const AG_XSS_3D_HEADER& h, int err)
{
    std::vector<double> out = {double(err)};
    for (AG_CRVS* l = h.x_crvs ? h.x_crvs->crvs0 : nullptr; l; l = l->next) {
        AG_SPLINE* bs = l->crv->bs0;
        for (int k = 0; k < l->crv->nbs && bs; ++k, bs = bs->next)
            for (AG_CNODE* n = bs->node0; n; n = n == bs->noden ? nullptr : n->next) {
                out.push_back(*n->t);
                out.insert(out.end(), n->Pw, n->Pw + bs->dim + (bs->rat ? 1 : 0));
            }
    }
    for (AG_CPOINT* c = h.x_pts ? h.x_pts->cp1 : nullptr; c; c = c == h.x_pts->cpn ? nullptr : c->next)
        out.insert(out.end(), c->P, c->P + 3);
    return out;
}

// Nothing of one intersection stays behind for the next, neither in the
// kernel (its pools, its records) nor in the surfaces: a pair answers the
// same, number for number, first in the process, on the same surfaces
// again, and on new ones after other pairs (circles both ways round, a
// touching point, a curve crossing itself at a pole, a refusal).
TEST_F(XssDriverTest, APairAnswersTheSameAloneAndAfterOthers)
{
    auto sphere = [&] { return own(xff_seam_cases::plain(xff_seam_cases::unit_sphere())); };
    auto plane = [&](double t) { return own(xff_seam_cases::plain(plane_through_pole(t))); };
    AG_SURFACE* first = plane(3e-3);
    AG_SURFACE* second = sphere();
    run(first, second);
    const std::vector<double> alone = answer_numbers(x3d, err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(count(x3d.x_crvs), 1);
    run(first, second);
    EXPECT_EQ(answer_numbers(x3d, err), alone) << "the same surfaces again";
    for (double t : {0.01, 2e-3, 3e-4}) {
        run(sphere(), plane(t));
        run(plane(t), sphere());
    }
    run(own(xff_seam_cases::plain(sphere_at(1.5, 0.5))), sphere());
    run(sphere(), own(xff_seam_cases::plain(cylinder_along_y(0.5, 0.5))));
    EXPECT_EQ(count(x3d.x_crvs), 1);
    // A plane 2e-13 into a torus near its top circle, the torus taken as
    // a plain spline surface: the general route refuses the section, a
    // loop 8e-7 across, narrower than the point tolerance.
    const double k = std::tan(1e-3);
    run(own(xff_seam_cases::plain(xss_cases::ring_torus())),
        own(xss_cases::tilted_plane(1e-3, 0.4 + k + 0.4 * k * k / 2 - 2e-13)));
    EXPECT_EQ(err, AG_XSS_ERR_UNTRACED);
    run(plane(3e-3), sphere());
    EXPECT_EQ(answer_numbers(x3d, err), alone) << "after other pairs";
}

// A touching point at a pole kept: a record refused anywhere ends the run
// with an error or the point, nothing left behind.
TEST_F(XssDriverTest, RefusedAllocationsAtATouchingPoleLeaveNothingBehind)
{
    AG_SURFACE* sphere = own(xff_seam_cases::plain(xff_seam_cases::unit_sphere()));
    AG_SURFACE* other = own(xff_seam_cases::plain(sphere_at(1.5, 0.5)));
    for (int swap = 0; swap < 2; ++swap) {
        SCOPED_TRACE(swap);
        A = swap ? other : sphere;
        B = swap ? sphere : other;
        refusal_sweep(200);
    }
}
