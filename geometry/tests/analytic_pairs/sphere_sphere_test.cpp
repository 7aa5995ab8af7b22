// The closed-form sphere/sphere intersection into a surface/surface
// header: the circle on both surfaces, a touching point, a circle trimmed
// to a sphere patch, and the circle splitting it relies on.
#include <cmath>
#include <vector>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"

namespace {

class SphereSphereTest : public OwningKernelTest {
protected:
    void TearDown() override
    {
        ag_xss3d_header_free(&hdr);  // with its lists
        OwningKernelTest::TearDown();
    }
    AG_SURFACE* sphere(double x, double r)
    {
        int code = 0;
        double c[3] = {x, 0, 0};
        return own(ag_srf_sphere(c, r, &code));
    }
    int run(AG_SURFACE* A, AG_SURFACE* B, int* err)
    {
        hdr = ag_xss3d_header_new(A, B, nullptr, nullptr, nullptr, 1e-6);
        return ag_x_sph_sph(hdr, err);
    }
    std::vector<AG_CURVE*> curves() const
    {
        std::vector<AG_CURVE*> out;
        if (hdr && hdr->x_crvs)
            for (AG_CRVS* l = hdr->x_crvs->crvs0; l; l = l->next)
                out.push_back(l->crv);
        return out;
    }
    int n_pts() const { return hdr && hdr->x_pts ? hdr->x_pts->n : 0; }
    // Largest distance of curve samples from the circle x = a, y^2 + z^2 = r^2.
    static double off_circle(AG_CURVE* c, double a, double r, double* ymin)
    {
        double dom[2], worst = 0;
        *ymin = 1e9;
        ag_crv_domain(c, dom);
        double t0 = dom[0], t1 = dom[1];
        for (int i = 0; i <= 200; ++i) {
            double P[3];
            ag_eval_pt(t0 + (t1 - t0) * i / 200, c, P);
            worst = std::max(worst, std::hypot(P[0] - a, std::hypot(P[1], P[2]) - r));
            *ymin = std::min(*ymin, P[1]);
        }
        return worst;
    }
    AG_XSS_3D_HEADER* hdr = nullptr;
};

}  // namespace

TEST_F(SphereSphereTest, UnitSpheresOneAndAHalfApartMeetInOneCircle)
{
    int err = -1;
    ASSERT_EQ(run(sphere(0, 1), sphere(1.5, 1), &err), 1);
    EXPECT_EQ(err, 0);
    auto c = curves();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(n_pts(), 0);
    double ymin, r = std::sqrt(1 - 0.75 * 0.75);
    EXPECT_LT(off_circle(c[0], 0.75, r, &ymin), 1e-12);
    // The whole circle: it closes on itself.
    double dom[2], S[3], E[3];
    ag_crv_domain(c[0], dom);
    double t0 = dom[0], t1 = dom[1];
    ag_eval_pt(t0, c[0], S);
    ag_eval_pt(t1, c[0], E);
    EXPECT_LT(std::sqrt(ag_v_dist2(S, E, 3)), 1e-12);
}

TEST_F(SphereSphereTest, TouchingSpheresGiveOnePoint)
{
    for (double d : {2.0, 0.5}) {  // from outside, then from inside (radii 1 and 1.5)
        int err = -1;
        ASSERT_EQ(run(sphere(0, 1), sphere(d, d == 2.0 ? 1.0 : 1.5), &err), 1);
        EXPECT_EQ(err, 0);
        EXPECT_TRUE(curves().empty());
        ASSERT_EQ(n_pts(), 1);
        const double* P = hdr->x_pts->cp1->P;
        EXPECT_NEAR(std::fabs(P[0]), 1.0, 1e-12) << d;
        ag_xss3d_header_free(&hdr);
    }
}

TEST_F(SphereSphereTest, CircleIsTrimmedToASpherePatch)
{
    // Sphere A over half its longitudes about z; sphere B above it: the
    // circle z = 0.75 about the axis keeps the half on A, its ends on A's
    // meridian edges.
    int code = 0;
    double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, ref[3] = {1, 0, 0}, cb[3] = {0, 0, 1.5};
    AG_SURFACE* half = ag_srf_sphere_patch(c, 1.0, axis, ref, 0.0, M_PI, 0, M_PI, &code);
    ASSERT_NE(half, nullptr) << code;
    own(half);
    AG_SURFACE* B = ag_srf_sphere(cb, 1.0, &code);
    own(B);
    int err = -1;
    ASSERT_EQ(run(half, B, &err), 1);
    EXPECT_EQ(err, 0);
    auto cs = curves();
    ASSERT_EQ(cs.size(), 1u);
    double r = std::sqrt(1 - 0.75 * 0.75), dom[2];
    ag_crv_domain(cs[0], dom);
    double swept = 0, prev = 0;
    for (int i = 0; i <= 400; ++i) {
        double P[3], u, v, d;
        ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / 400, cs[0], P);
        EXPECT_NEAR(P[2], 0.75, 1e-12);
        EXPECT_NEAR(std::hypot(P[0], P[1]), r, 1e-12);
        EXPECT_TRUE(ag_srf_special_project(half, P, &u, &v, 1e-6, &d, &err)) << i;
        double a = std::atan2(P[1], P[0]);
        if (i) {
            double step = a - prev;
            swept += std::fabs(std::remainder(step, 2 * M_PI));
        }
        prev = a;
    }
    EXPECT_NEAR(swept, M_PI, 1e-9);  // the half of the circle on A
    EXPECT_EQ(n_pts(), 0);
}

TEST_F(SphereSphereTest, CircleArcsBreakAtListedPointsOnly)
{
    double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, start[3] = {2, 0, 0};
    AG_CURVE* plain = ag_circle_arcs(c, axis, 2.0, start, 2 * M_PI, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->nbs, 1);
    EXPECT_EQ(plain->bs0->ctype, AG_CIRCLE);
    int plain_spans = plain->bs0->spans;
    // A point at the start (angle 0) makes no zero-length arc; one at 90
    // degrees adds a break.
    AG_CP_LIST* list = ag_cpl_new(nullptr, nullptr, 0, 4);
    double p0[4] = {2, 0, 0, 0};
    ag_cp_append_pt(list, p0, 4);
    AG_CURVE* same = ag_circle_arcs(c, axis, 2.0, start, 2 * M_PI, list);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->bs0->spans, plain_spans);
    double p1[4] = {0, 2, 0, 0}, p2[4] = {-2, 0.0, 0, 0};
    ag_cp_append_pt(list, p2, 4);
    ag_cp_append_pt(list, p1, 4);
    AG_CURVE* split = ag_circle_arcs(c, axis, 2.0, start, 2 * M_PI, list);
    ASSERT_NE(split, nullptr);
    // Sorted by angle: 0, pi/2, pi.
    EXPECT_NEAR(list->cp1->next->P[3], M_PI / 2, 1e-15);
    EXPECT_NEAR(list->cpn->P[3], M_PI, 1e-15);
    // The breaks are knots of the spline, at the points.
    int at_points = 0;
    for (AG_CNODE* q = split->bs0->node0; q; q = q->next) {
        double P[3];
        ag_eval_pt(*q->t, split->bs0, P);
        at_points += ag_v_dist2(P, p1, 3) < 1e-24 || ag_v_dist2(P, p2, 3) < 1e-24;
        if (q == split->bs0->noden)
            break;
    }
    EXPECT_GE(at_points, 2);
    for (AG_CURVE* crv : {plain, same, split}) {
        void* p = crv;
        ag_free(&p);
    }
    void* p = list;
    ag_free(&p);
}

TEST_F(SphereSphereTest, CircleArcsStartAtTheirStartWhereverTheCentreLies)
{
    // The arc runs from start through the sweep about the axis, for a
    // centre off the origin and off the axis through it too; a listed
    // point a quarter turn on is a break.
    struct Case {
        double c[3];
        double sweep;
    };
    const double axis[3] = {0, 0, 1}, r = 0.75;
    for (const Case& k : {Case{{0, 0, 0}, 2.0}, Case{{1, 2, 3}, 2.0}, Case{{0, 0.5, 0}, 5.5}}) {
        const double a = 0.3;  // the start's angle about the centre
        double start[3] = {k.c[0] + r * std::cos(a), k.c[1] + r * std::sin(a), k.c[2]};
        double q4[4] = {k.c[0] + r * std::cos(a + M_PI / 2), k.c[1] + r * std::sin(a + M_PI / 2), k.c[2], 0};
        AG_CP_LIST* list = ag_cpl_new(nullptr, nullptr, 0, 4);
        ag_cp_append_pt(list, q4, 4);
        AG_CURVE* arc = ag_circle_arcs(k.c, axis, r, start, k.sweep, list);
        ASSERT_NE(arc, nullptr);
        double dom[2], P[3], end[3] = {k.c[0] + r * std::cos(a + k.sweep), k.c[1] + r * std::sin(a + k.sweep), k.c[2]};
        ag_crv_get_domain(arc, dom);
        ag_eval_pt(dom[0], arc, P);
        EXPECT_LT(ag_v_dist(P, start, 3), 1e-12) << k.c[0];
        ag_eval_pt(dom[1], arc, P);
        EXPECT_LT(ag_v_dist(P, end, 3), 1e-12) << k.c[0];
        bool at_break = false;
        for (AG_CNODE* q = arc->bs0->node0; q; q = q == arc->bs0->noden ? nullptr : q->next) {
            ag_eval_pt(*q->t, arc, P);
            at_break = at_break || ag_v_dist(P, q4, 3) < 1e-12;
        }
        EXPECT_TRUE(at_break) << k.c[0];
        void* p = arc;
        ag_free(&p);
        p = list;
        ag_free(&p);
    }
}

// A circle whose points cannot be evaluated (its weights are 0) refuses the
// pair instead of being trimmed by points never written.
TEST_F(SphereSphereTest, ACircleThatCannotBeEvaluatedRefusesThePair)
{
    hdr = ag_xss3d_header_new(sphere(0, 1), sphere(1.5, 1), nullptr, nullptr, nullptr, 1e-6);
    ASSERT_NE(hdr, nullptr);
    const double cps[8] = {0.75, 0, 0, 0, 0.75, 1, 0, 0};
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(1, 1, nullptr, 0, cps, 3, 1, &err);
    ASSERT_NE(bs, nullptr);
    ag_circle_trim_to_srfs_tol(hdr, bs, 1e-6, &err);
    EXPECT_EQ(err, AG_XSS_ERR_UNTRACED);
    EXPECT_TRUE(curves().empty());
    ag_bs_free((void**)&bs);
}
