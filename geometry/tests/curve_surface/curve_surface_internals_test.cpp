// The pieces of the curve/surface intersection by behaviour: the point
// rings' merge rules, side codes of both routes, the span/patch decisions
// and their limits, the surface box tree, the Newton solves, the
// parameter optimiser, the foot point and the parameter lists.
#include "geometry/tests/curve_surface/curve_surface_helpers.h"

#include <functional>

#include "geometry/ag_surface_closest.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/refusing_alloc.h"

using namespace xcs_test;

namespace {

AG_CSXD* pt(double t, double u, double v, double dist)
{
    double uv[2] = {u, v}, C[3] = {t, 0, 0};
    AG_CSXD* p = ag_csxd_new(nullptr, t, uv, C, C);
    p->dist = dist;
    return p;
}

double wave_z(int i, int j) { return 0.3 * std::sin(1.3 * i) * std::cos(0.7 * j); }

AG_SURFACE* wave(int nu = 3, int nv = 3, const double* uknots = nullptr)
{
    std::vector<double> pts;
    for (int j = 0; j < nv + 3; ++j)
        for (int i = 0; i < nu + 3; ++i)
            pts.insert(pts.end(), {double(i), double(j), wave_z(i, j)});
    int err = 0;
    return ag_srf_build(3, nu, uknots, 3, nv, nullptr, 0, 0, pts.data(), 3, 0, &err);
}

void* stop_hook() { return (void*)1; }

}  // namespace

// ---- The header's merge-insert ------------------------------------------------------

class XcsRingTest : public CurveSurfaceTest {
protected:
    void SetUp() override
    {
        CurveSurfaceTest::SetUp();
        double o[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 10, 10};
        plane = own(ag_srf_plane_rect(o, a, b, rect));
        hdr = ag_xcs_header_new(line({0, 0, 0}, {10, 0, 0}), plane, 1e-6, nullptr);
    }
    int insert(AG_CSXD* p)
    {
        int r = ag_xcs_insert_point(p, hdr);
        if (!r)
            ag_dealloc((void**)&p, sizeof *p);
        return r;
    }
    AG_SURFACE* plane = nullptr;
};

TEST_F(XcsRingTest, NearPointsMergeByTheirDistancesOnAUnitSpeedCurve)
{
    struct Case {
        double d1, d2;
        size_t points;
    } cases[] = {{1e-10, 1e-7, 1}, {1e-7, 1e-10, 1}, {1e-9, 5e-9, 2}};
    for (const Case& c : cases) {
        ag_csxd_ring_free(&hdr->csxd0);
        EXPECT_EQ(insert(pt(5.0, 5.0, 0.0, c.d1)), 1);
        insert(pt(5.0 + 1e-8, 5.0 + 1e-8, 0.0, c.d2));
        auto pts = points(hdr);
        ASSERT_EQ(pts.size(), c.points) << c.d1 << " " << c.d2;
        if (c.points == 1)
            EXPECT_EQ(pts[0]->dist, 1e-10);
        else
            EXPECT_LT(pts[0]->t, pts[1]->t);
    }
}

TEST_F(XcsRingTest, OneCrossingFromTwoPatchesKeepsTheBetterPointWithBothFlags)
{
    AG_CSXD* a = pt(3.0, 3.0, 1e-12, 1e-8);
    a->at_u_knot = a->md_C_to_su = 1;
    AG_CSXD* b = pt(3.0, 3.0, 0.0, 1e-9);
    b->at_v_knot = b->parallel = 1;
    // Coincident codes: the new point takes the one already there.
    a->from = 1;
    b->from = -1;
    insert(a);
    EXPECT_EQ(insert(b), 0);
    auto pts = points(hdr);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_EQ(pts[0]->dist, 1e-9);
    EXPECT_EQ(pts[0]->uv[1], 0.0);
    EXPECT_EQ(pts[0]->at_u_knot + pts[0]->at_v_knot + pts[0]->md_C_to_su + pts[0]->parallel, 4);
    EXPECT_EQ(pts[0]->from, 1);
    // Order: a later point after, an earlier one becomes the head.
    insert(pt(7.0, 7.0, 0.0, 0.0));
    insert(pt(1.0, 1.0, 0.0, 0.0));
    pts = points(hdr);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[0]->t, 1.0);
    EXPECT_EQ(pts[2]->t, 7.0);
}

TEST_F(XcsRingTest, ClosedCurveEndsReconcileCodesButStayTwoPoints)
{
    int status = 0;
    double c[3] = {5, 5, 0}, n[3] = {0, 0, 1};
    AG_CURVE* circle = own(ag_crv_from_bs(ag_bs_circle(c, 1.0, n, 3, &status)));
    ASSERT_GT(ag_crv_form(circle), 0);
    hdr->crv = circle;
    double t0, t1;
    double d[2];
    ag_domain(circle, d);
    t0 = d[0], t1 = d[1];
    AG_CSXD* w = pt(t0, 6.0, 5.0, 0.0);
    w->from = 4, w->to = 3;
    AG_CSXD* m = pt(t1, 6.0, 5.0, 0.0);
    m->from = -1, m->to = 4;
    insert(w);
    EXPECT_EQ(insert(m), 1);
    auto pts = points(hdr);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0]->from, -1);
    EXPECT_EQ(pts[0]->to, 3);
    EXPECT_EQ(pts[1]->to, 3);
}

TEST_F(XcsRingTest, PolePointsTakeTheMiddleParameterAndMerge)
{
    AG_SURFACE* s = sphere({0, 0, 0}, 1);
    ASSERT_TRUE(s->poleu || s->polev);
    double u[2], v[2];
    ag_srf_domain(s, u, v);
    // A point on the first collapsed edge found, from two sides.
    bool pole_u = s->poleu != 0;
    double edge = pole_u ? (s->poleu == 2 ? u[1] : u[0]) : (s->polev == 2 ? v[1] : v[0]);
    hdr->srf = s;
    for (double x : {0.2, 0.7}) {
        double along = pole_u ? v[0] + x * (v[1] - v[0]) : u[0] + x * (u[1] - u[0]);
        insert(pole_u ? pt(1.0, edge, along, 0.0) : pt(1.0, along, edge, 0.0));
    }
    auto pts = points(hdr);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_EQ(pole_u ? pts[0]->uv[1] : pts[0]->uv[0], pole_u ? 0.5 * (v[0] + v[1]) : 0.5 * (u[0] + u[1]));
    hdr->srf = plane;
}

TEST_F(XcsRingTest, WorkRingMergesEqualPointsWithTheFlagsOfBoth)
{
    AG_XCS_WORK work = {1e-6, nullptr, nullptr, nullptr, 0};
    AG_CSXD* edge = pt(0.5, 1.0, 0.25, 1e-9);
    edge->at_u_knot = 1;
    AG_CSXD* inner = pt(0.5 + 5e-11, 1.0, 0.25 - 5e-11, 1e-9);
    inner->at_t_knot = 1;
    inner->from = 3;
    EXPECT_EQ(ag_xcs_work_insert(edge, &work), 1);
    EXPECT_EQ(ag_xcs_work_insert(inner, &work), 0);
    ag_dealloc((void**)&inner, sizeof *inner);
    EXPECT_EQ(work.points->at_t_knot + work.points->at_u_knot, 2);
    EXPECT_EQ(work.points->from, 3);
    AG_CSXD* before = pt(0.1, 0, 0, 0);
    ag_xcs_work_insert(before, &work);
    EXPECT_EQ(work.points, before);
    ag_csxd_ring_free(&work.points);
}

// ---- Side codes and duplicates of finished rings ----------------------------------------

TEST_F(XcsRingTest, DuplicatesKeepEndsAndDropOverlapInteriors)
{
    struct Case {
        int p_from, p_to;
        double p_dist;
        int q_from, q_to;
        double q_dist;
        int kept_from, kept_to;
        double kept_dist;
    } cases[] = {
        // The curve's end is kept and takes the other's entry side.
        {1, -1, 1e-12, -1, -2, 1e-9, 1, -2, 1e-9},
        // A boundary code does not save a point that is far worse.
        {2, 0, 1e-8, 1, 0, 1e-12, 1, 0, 1e-12},
        // Neither preferred: the nearer survives.
        {1, -1, 1e-9, 1, -1, 1e-10, 1, -1, 1e-10},
    };
    for (const Case& c : cases) {
        ag_csxd_ring_free(&hdr->csxd0);
        AG_CSXD* p = pt(4.0, 4.0, 0.0, c.p_dist);
        p->from = c.p_from, p->to = c.p_to;
        AG_CSXD* q = pt(4.0 + 1e-3, 4.0, 0.0, c.q_dist);
        q->C[0] = p->C[0];
        q->from = c.q_from, q->to = c.q_to;
        insert(p);
        insert(q);
        ASSERT_EQ(points(hdr).size(), 2u);
        ag_xcs_tidy(hdr);
        auto pts = points(hdr);
        ASSERT_EQ(pts.size(), 1u);
        EXPECT_EQ(pts[0]->from, c.kept_from);
        EXPECT_EQ(pts[0]->to, c.kept_to);
        EXPECT_EQ(pts[0]->dist, c.kept_dist);
    }
    // Three points in the surface: the middle one goes.
    ag_csxd_ring_free(&hdr->csxd0);
    for (double t : {1.0, 2.0, 3.0}) {
        AG_CSXD* p = pt(t, t, 0.0, 0.0);
        p->from = t == 1.0 ? -2 : 0;
        p->to = t == 3.0 ? -2 : 0;
        insert(p);
    }
    ag_xcs_tidy(hdr);
    auto pts = points(hdr);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1]->t, 3.0);
}

TEST_F(XcsRingTest, BoundarySidesMapProvisionalCodesAndEdgeExits)
{
    struct Case {
        int from, to;
        double u;
        int parallel;
        int want_from, want_to;
    } cases[] = {
        {3, -3, 5.0, 0, 1, -1},
        {4, -4, 5.0, 0, 0, -2},
        // Along the curve (decreasing u) out through the u = umin edge.
        {0, 0, 0.0, 1, 0, 2},
        // Entering through u = umax the same way.
        {0, 1, 10.0, 1, 2, 1},
    };
    hdr->crv = line({10, 5, 0}, {0, 5, 0});
    for (const Case& c : cases) {
        ag_csxd_ring_free(&hdr->csxd0);
        AG_CSXD* p = pt(10.0 - c.u, c.u, 5.0, 0.0);
        p->from = c.from, p->to = c.to, p->parallel = c.parallel;
        insert(p);
        ag_xcs_boundary_sides(hdr);
        EXPECT_EQ(hdr->csxd0->from, c.want_from) << "u " << c.u;
        EXPECT_EQ(hdr->csxd0->to, c.want_to) << "u " << c.u;
    }
}

TEST_F(XcsRingTest, ParameterListsAndHeaders)
{
    AG_CP_LIST* list = nullptr;
    for (double x : {0.5, 0.2, 0.7, 0.2})
        ag_param_list_add(x, &list);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->dim, 1);
    EXPECT_EQ(list->n, 4);
    std::vector<double> got;
    for (AG_CPOINT* c = list->cp1; c; c = c->next)
        got.push_back(c->P[0]);
    EXPECT_EQ(got, (std::vector<double>{0.2, 0.2, 0.5, 0.7}));
    EXPECT_EQ(list->cpn->P[0], 0.7);
    free_ob(list);
    AG_XSS_3D_HEADER* x = ag_xss3d_header_new(plane, nullptr, nullptr, nullptr, nullptr, 0.01);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->x_pts->dim, 3);
    EXPECT_EQ(x->x_crvs->n, 0);
    ag_xss3d_header_free(&x);
    EXPECT_EQ(x, nullptr);
    AG_CSXD* one = pt(1, 1, 1, 0);
    ag_csxd_unlink_free(&one);
    EXPECT_EQ(one, nullptr);
}

// ---- Span/patch pairs -----------------------------------------------------------------

class SpanPatchTest : public CurveSurfaceTest {
protected:
    void SetUp() override
    {
        CurveSurfaceTest::SetUp();
        srf = own(wave());
        srf->node = srf->node0->unext;
        int e = 0;
        ag_srf_forms_span_patch(srf, &work.patch, &e);
        ASSERT_EQ(e, 0);
    }
    void TearDown() override
    {
        ag_csxd_ring_free(&work.points);
        ag_bs_forms_free(&work.span);
        ag_srf_forms_free(&work.patch);
        CurveSurfaceTest::TearDown();
    }
    // The span from a to b (a line, or a cubic bent by bend along y).
    void span(const V3& a, const V3& b, double bend = 0.0)
    {
        ag_bs_forms_free(&work.span);
        ag_csxd_ring_free(&work.points);
        AG_SPLINE* bs;
        if (bend == 0.0) {
            bs = spline_test::make(1, {0, 1}, {a, b});
        } else {
            V3 p1 = {a[0] + (b[0] - a[0]) / 3, a[1] + bend, a[2] + (b[2] - a[2]) / 3};
            V3 p2 = {a[0] + 2 * (b[0] - a[0]) / 3, a[1] - bend, a[2] + 2 * (b[2] - a[2]) / 3};
            bs = spline_test::make(3, {0, 0, 0, 1, 1, 1}, {a, p1, p2, b});
        }
        bs->ctype = AG_BEZIER;
        work.span = ag_bs_forms_new(3);
        work.span->nonhom = bs;
    }
    V3 patch_pt(double fu, double fv)
    {
        AG_SURFACE* p = ag_srf_forms_nonhom(work.patch);
        double u[2], v[2];
        ag_srf_domain(p, u, v);
        return srf_point(p, u[0] + fu * (u[1] - u[0]), v[0] + fv * (v[1] - v[0]));
    }
    std::vector<AG_CSXD*> ring() const
    {
        std::vector<AG_CSXD*> out;
        for (AG_CSXD* p = work.points; p; p = p->next == work.points ? nullptr : p->next)
            out.push_back(p);
        return out;
    }
    AG_SURFACE* srf = nullptr;
    AG_XCS_WORK work = {2e-6, nullptr, nullptr, nullptr, 0};
};

TEST_F(SpanPatchTest, SideCodesOfCrossingsStartsAndRuns)
{
    V3 P = patch_pt(0.4, 0.6);
    // From above through the patch to below.
    span({P[0], P[1], P[2] + 1}, {P[0] + 0.1, P[1], P[2] - 1});
    int err = 0;
    ag_x_span_patch(&work, &err);
    EXPECT_EQ(err, 0);
    auto r = ring();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->from, 3);
    EXPECT_EQ(r[0]->to, -3);
    // Starting on the patch and leaving upwards.
    span(P, {P[0], P[1], P[2] + 1});
    ag_x_span_patch(&work, &err);
    r = ring();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->at_t_knot, 1);
    EXPECT_EQ(r[0]->from, -4);
    EXPECT_EQ(r[0]->to, 3);
    // A touch on a knot line of the patch: undetermined on both sides.
    ag_csxd_ring_free(&work.points);
    AG_CSXD* p = ag_xcs_work_point_new(&work, 0.5, *work.patch->nonhom->node0->u, 0.3);
    p->parallel = 1;
    ag_xcs_work_insert(p, &work);
    ASSERT_EQ(ag_xcs_work_sides(&work), 0);
    EXPECT_EQ(work.points->from, 4);
    EXPECT_EQ(work.points->to, 4);
}

// A span that cannot be evaluated gives no point and no side codes: a
// failure, not a point or a side read from values never written.
TEST_F(SpanPatchTest, AnUnreadableSpanGivesNeitherPointsNorSides)
{
    V3 P = patch_pt(0.5, 0.5);
    span({P[0], P[1], P[2] + 1}, {P[0], P[1], P[2] - 1});
    double u[2], v[2];
    ASSERT_EQ(ag_srf_domain(ag_srf_forms_nonhom(work.patch), u, v), 0);
    const double um = 0.5 * (u[0] + u[1]), vm = 0.5 * (v[0] + v[1]);
    AG_CSXD* p = ag_xcs_work_point_new(&work, 0.5, um, vm);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(ag_xcs_work_insert(p, &work), 1);
    unreadable_spline::make_unreadable(work.span->nonhom);
    EXPECT_EQ(ag_xcs_work_point_new(&work, 0.25, um, vm), nullptr);
    EXPECT_EQ(ag_xcs_work_sides(&work), -1);
}

TEST_F(SpanPatchTest, ACrossingOnTheCommonEdgeIsFoundOnceInEachPatch)
{
    // The edge u = umax of this patch is the edge u = umin of the next.
    V3 P = patch_pt(1.0, 0.35);
    span({P[0] - 0.05, P[1] - 0.02, P[2] + 1}, {P[0] + 0.05, P[1] + 0.02, P[2] - 1});
    int err = 0;
    ag_x_span_patch(&work, &err);
    auto r = ring();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->at_u_knot, 1);
    double u = r[0]->uv[0], v = r[0]->uv[1];
    ag_csxd_ring_free(&work.points);
    ag_srf_forms_free(&work.patch);
    srf->node = srf->node0->unext->unext;
    int e = 0;
    ag_srf_forms_span_patch(srf, &work.patch, &e);
    ag_x_span_patch(&work, &err);
    r = ring();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->at_u_knot, 1);
    EXPECT_NEAR(r[0]->uv[0], u, 1e-12);
    EXPECT_NEAR(r[0]->uv[1], v, 1e-9);
}

TEST_F(SpanPatchTest, ThinningDropsTheMiddleOfThreeAndTheWorseOfTwo)
{
    V3 P = patch_pt(0.5, 0.5);
    span({P[0], P[1], P[2] + 1}, {P[0], P[1], P[2] - 1});
    AG_SPLINE* bs = ag_bs_forms_nonhom(work.span);
    AG_SURFACE* patch = ag_srf_forms_nonhom(work.patch);
    struct Case {
        int middle_u_knot;
        size_t left;
    } cases[] = {{0, 2}, {1, 3}};
    for (const Case& c : cases) {
        ag_csxd_ring_free(&work.points);
        double ds[3] = {1e-9, 2e-9, 3e-9};
        for (int i = 0; i < 3; ++i) {
            AG_CSXD* q = pt(0.1 + 0.4 * i, 0.0, 0.0, ds[i]);
            q->to = 0;
            q->at_u_knot = i == 1 && c.middle_u_knot;
            ag_xcs_work_insert(q, &work);
        }
        ag_xcs_thin_span(bs, patch, &work.points, work.tol);
        EXPECT_EQ(ring().size(), c.left);
    }
    // Two points of one crossing 1e-8 apart: the worse goes, its outer side
    // stays.
    ag_csxd_ring_free(&work.points);
    int err = 0;
    ag_x_span_patch(&work, &err);
    ASSERT_EQ(ring().size(), 1u);
    double t = work.points->t, u = work.points->uv[0], v = work.points->uv[1];
    ag_csxd_ring_free(&work.points);
    AG_CSXD* a = ag_xcs_work_point_new(&work, t, u, v);
    AG_CSXD* b = ag_xcs_work_point_new(&work, t + 1e-8, u, v);
    a->from = 3, a->to = 0, b->from = 0, b->to = -3;
    ag_xcs_work_insert(a, &work);
    ag_xcs_work_insert(b, &work);
    ag_xcs_thin_span(bs, patch, &work.points, work.tol);
    auto r = ring();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], a);
    EXPECT_EQ(r[0]->from, 3);
    EXPECT_EQ(r[0]->to, -3);
}

TEST_F(SpanPatchTest, DecisionsOfPieceBounds)
{
    AG_SLAB slab = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, 1, 0, 0};
    struct Case {
        AG_CAPSULE cap;
        double flat;
        int decision;
    } cases[] = {
        {{{0.5, 0.5, -1}, {0, 0, 1}, 2, 0, 0}, 0.0, 2},     // across at a right angle
        {{{0, 0.5, 0}, {1, 0, 0}, 1, 0, 0}, 0.0, 3},        // lying along the plane
        {{{0.5, 0.5, 1}, {0, 0, 1}, 2, 0, 0}, 0.0, 0},      // above it
        {{{0.5, 0.5, -1}, {0, 0, 1}, 2, 0, 0.3}, 0.0, 1},   // a bent span
        {{{0.5, 0.5, -1}, {0, 0, 1}, 2, 0, 0}, 1.0, 1},     // a folded patch
        {{{0.5, 0.5, -1}, {0, 0, 1}, 1e-7, 0, 0}, 0.0, 0},  // a span too short
    };
    for (const Case& c : cases) {
        slab.flat = c.flat;
        EXPECT_EQ(ag_span_patch_decide(&slab, &c.cap, 1e-6), c.decision) << c.decision;
    }
}

TEST_F(SpanPatchTest, SubdivisionStopsAtTheHookAndAtDepthSixteen)
{
    V3 P = patch_pt(0.5, 0.5);
    span({P[0] - 0.5, P[1], P[2] + 0.5}, {P[0] + 0.5, P[1], P[2] - 0.5}, 1.5);
    int e = 0;
    AG_CCI_INTERVAL* sroot = ag_bs_forms_segments(work.span, &e);
    AG_SRF_SEG* proot = ag_srf_forms_segments(work.patch, &e);
    ASSERT_NE(sroot, nullptr);
    ASSERT_NE(proot, nullptr);
    ASSERT_EQ(ag_span_patch_decide(proot->bound, sroot->capsule, work.tol), 1);
    // The 500th call asks the hook.
    ag_user_hook_fn old = ag_set_user_hook(stop_hook);
    work.calls = 499;
    int err = 0;
    EXPECT_EQ(ag_x_span_patch_subdiv(&work, sroot, proot, 0, &err), 0);
    EXPECT_EQ(err, 5836);
    ag_set_user_hook(old);
    // Beyond depth 16 nothing is done; at 16 both solves run and 1 goes up.
    err = 0;
    EXPECT_EQ(ag_x_span_patch_subdiv(&work, sroot, proot, 17, &err), 1);
    EXPECT_EQ(work.points, nullptr);
    EXPECT_EQ(ag_x_span_patch_subdiv(&work, sroot, proot, 16, &err), 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(sroot->left, nullptr);
    EXPECT_NE(work.points, nullptr);
}

TEST_F(CurveSurfaceTest, AStoppedGeneralRouteReleasesItsTreesCounts)
{
    // A long curve zigzagging through a wide wave, crossing it again and
    // again.
    const int n = 16;
    AG_SURFACE* s = own(wave(n, n));
    std::vector<std::vector<double>> P;
    for (int i = 0; i <= 2 * n; ++i)
        P.push_back({0.2 + 0.5 * i, i % 4 < 2 ? 0.3 : n + 2.5, i % 2 ? -1.0 : 1.0});
    const int spans = (int)P.size() - 3;
    std::vector<double> knots = {0, 0, 0};
    for (int k = 1; k < spans; ++k)
        knots.push_back(k);
    knots.insert(knots.end(), 3, spans);
    AG_CURVE* c = own(ag_crv_from_bs(spline_test::make(3, knots, P)));
    // The hook is asked on every 500th span/patch subdivision of a run: one
    // that only counts shows that this run reaches the 500th, and one that
    // says stop ends the run there.
    static int asked;
    asked = 0;
    ag_user_hook_fn old = ag_set_user_hook([]() -> void* {
        ++asked;
        return nullptr;
    });
    hdr = ag_xcs_header_new(c, s, 1e-6, nullptr);
    int err = 0;
    ag_x_crv_srf(hdr, &err);
    ASSERT_EQ(err, 0);
    ASSERT_GT(asked, 0) << xcs_test::points(hdr).size();
    ag_xcs_header_free(&hdr);
    AG_BOX_TREE* croot = nullptr;
    AG_SRF_BOX_NODE* sroot = nullptr;
    ag_set_user_hook(stop_hook);
    hdr = ag_xcs_header_new(c, s, 1e-6, nullptr);
    ag_x_crv_srf_full(hdr, &err, &croot, &sroot);
    ag_set_user_hook(old);
    EXPECT_EQ(err, 2);
    ASSERT_NE(croot, nullptr);
    ASSERT_NE(sroot, nullptr);
    // No count is left raised anywhere in either tree.
    std::vector<AG_BOX_TREE*> cs = {croot};
    while (!cs.empty()) {
        AG_BOX_TREE* n = cs.back();
        cs.pop_back();
        EXPECT_EQ(n->refs, 0);
        for (AG_BOX_TREE* k : n->child)
            if (k)
                cs.push_back(k);
    }
    std::vector<AG_SRF_BOX_NODE*> ss = {sroot};
    while (!ss.empty()) {
        AG_SRF_BOX_NODE* n = ss.back();
        ss.pop_back();
        EXPECT_EQ(n->keep, 0);
        for (AG_SRF_BOX_NODE* k : n->child)
            if (k)
                ss.push_back(k);
    }
    ag_box_tree_free(&croot, 3);
    ag_srf_box_tree_free(&sroot);
    EXPECT_EQ(croot, nullptr);
    EXPECT_EQ(sroot, nullptr);
}

// ---- The surface's span box tree ----------------------------------------------------------

TEST_F(CurveSurfaceTest, SpanBoxTreeSplitsAlongTheLongerDirection)
{
    AG_SURFACE* one = own(wave(1, 1));
    AG_SRF_BOX_NODE* root = ag_srf_box_tree_new(one);
    AG_SRF_BOX_NODE* kids[2];
    int n = 0;
    EXPECT_EQ(ag_srf_box_tree_children(one, root, &n, kids), 1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(kids[0], root);
    ag_srf_box_tree_free(&root);

    AG_SURFACE* s = own(wave(5, 2));
    root = ag_srf_box_tree_new(s);
    ASSERT_EQ(ag_srf_box_tree_children(s, root, &n, kids), 0);
    EXPECT_EQ(kids[0]->block->nu, 3);
    EXPECT_EQ(kids[1]->block->nu, 2);
    EXPECT_EQ(kids[1]->block->nv, 2);
    EXPECT_EQ(*kids[1]->block->node->u, 3.0);
    // A child has a parent: freeing it does nothing.
    AG_SRF_BOX_NODE* child = kids[0];
    ag_srf_box_tree_free(&child);
    EXPECT_NE(child, nullptr);
    // The child's box holds its patches' points; a leaf's becomes exact.
    AG_SRF_BOX_NODE* leaf = root;
    while (ag_srf_box_tree_children(s, leaf, &n, kids) == 0)
        leaf = kids[0];
    AG_SRF_FORMS* forms = nullptr;
    int err = 0;
    EXPECT_EQ(ag_srf_box_tree_leaf_patch(leaf, s, &forms, &err), 1);
    EXPECT_EQ(ag_srf_box_tree_leaf_patch(leaf, s, &forms, &err), 0);
    EXPECT_EQ(leaf->block->nu, 0);
    ag_srf_box_tree_free(&root);
    EXPECT_EQ(root, nullptr);

    // Repeated knots: the halves still hold 3 and 2 spans of length.
    std::vector<double> k = {0, 0, 0, 1, 2, 2, 3, 4, 4, 4};
    AG_SURFACE* rep = own(wave(5, 1, k.data()));
    ASSERT_EQ(ag_srf_n_spans_u(rep), 4);
    root = ag_srf_box_tree_new(rep);
    ASSERT_EQ(ag_srf_box_tree_children(rep, root, &n, kids), 0);
    EXPECT_EQ(kids[0]->block->nu, 2);
    EXPECT_EQ(*kids[1]->block->node->u, 2.0);
    EXPECT_NE(*kids[1]->block->node->unext->u, 2.0);
    ag_srf_box_tree_free(&root);
}

// ---- Newton solves and the foot point --------------------------------------------------------

TEST_F(CurveSurfaceTest, NewtonMeetsTouchesAndStopsAtBounds)
{
    double o[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 4, 4};
    AG_SURFACE* pl = own(ag_srf_plane_rect(o, a, b, rect));
    const double tb[2] = {0, 1}, ub[2] = {0, 4}, vb[2] = {0, 4};
    struct Case {
        V3 p, q;
        int result;
    } cases[] = {
        {{1, 1, 1}, {2, 3, -1}, 1},       // across the plane
        {{1, 1, 2e-6}, {3, 3, 2e-6}, 0},  // parallel at twice the tolerance
        {{1, 1, 1}, {1, 1, 0.5}, -1},     // the meeting lies beyond the span's end
    };
    for (const Case& c : cases) {
        AG_SPLINE* bs = spline_test::make(1, {0, 1}, {c.p, c.q});
        double t = 0.5, u = 2, v = 2, S[3];
        EXPECT_EQ(ag_crv_srf_newton(bs, pl, 1e-6, 10, tb, ub, vb, &t, &u, &v, S), c.result);
        if (c.result == 1) {
            EXPECT_NEAR(t, 0.5, 1e-12);
            EXPECT_NEAR(u, 1.5, 1e-12);
            EXPECT_NEAR(v, 2.0, 1e-12);
        }
        ag_bs_release(&bs);
    }
    // A line tangent to a sphere: the touching point.
    AG_SURFACE* s = sphere({0, 0, 0}, 1);
    AG_SPLINE* tangent = spline_test::make(1, {0, 1}, {{-1, 1, 0}, {1, 1, 0}});
    double d[4];
    ag_srf_domain_m(s, d);
    const double tb2[2] = {0, 1}, ub2[2] = {d[0], d[2]}, vb2[2] = {d[1], d[3]};
    double P[3] = {0.1, 1, 0}, uv[2];
    int status = 0;
    ag_srf_closest_param(s, P, uv, &status);
    double t = 0.45, S[3];
    EXPECT_EQ(ag_x_bs_srf_touch(tangent, s, 1e-6, 10, tb2, ub2, vb2, &t, &uv[0], &uv[1], S), 1);
    EXPECT_NEAR(t, 0.5, 1e-6);
    EXPECT_NEAR(S[1], 1.0, 1e-9);
    ag_bs_release(&tangent);
}

TEST_F(CurveSurfaceTest, FootPointsByNewtonAndByTheOptimiser)
{
    AG_SURFACE* s = own(wave());
    double u0 = 1.3, v0 = 1.7, S[3], Su[3], Sv[3], N[3];
    ag_srf_eval_d1(u0, v0, s, S, Su, Sv);
    ag_v_cross(Su, Sv, N);
    ag_v_unit(N, 3);
    double P[3];
    ag_v_add_scaled(S, 0.05, N, P, 3);
    double start[2] = {1.1, 1.9}, uv[2], F[3], n[3], r = -1;
    EXPECT_EQ(ag_srf_foot_newton(s, P, start, nullptr, nullptr, uv, F, n, &r), 0);
    EXPECT_NEAR(uv[0], u0, 1e-9);
    EXPECT_NEAR(uv[1], v0, 1e-9);
    EXPECT_LT(r, 1e-9);
    // Outside the bounds the first clamped step pulls it in.
    double lo[2] = {1.0, 1.0}, hi[2] = {2.0, 2.0}, out[2] = {0.2, 2.9};
    ag_srf_foot_newton(s, P, out, lo, hi, uv, F, n, &r);
    EXPECT_GE(uv[0], 1.0);
    EXPECT_LE(uv[1], 2.0);
    double u = 1.5, v = 1.5;
    EXPECT_EQ(ag_srf_foot_opt(s, P, &u, &v, F), 0);
    EXPECT_NEAR(u, u0, 1e-7);
    EXPECT_NEAR(v, v0, 1e-7);
    // From another span the optimiser walks across the knot lines.
    u = 0.9, v = 2.1;
    EXPECT_EQ(ag_srf_foot_opt(s, P, &u, &v, F), 0);
    EXPECT_NEAR(u, u0, 1e-7);
    EXPECT_NEAR(v, v0, 1e-7);
}

// ---- The optimiser's span walk --------------------------------------------------------------

namespace {

struct OneSpline {
    AG_PARAM_OPT opt;
    double t = 0, target = 0;
    int wrap = 0;
    AG_SPLINE* bs = nullptr;
    double start = 0;
    OneSpline(AG_SPLINE* s, double t0) : opt(), t(t0), bs(s), start(t0)
    {
        opt.n_bs = 1;
        opt.bs = &bs;
        opt.bs_t = &t;
        opt.bs_target = &target;
        opt.bs_wrap = &wrap;
    }
};

int worse_eval(AG_PARAM_OPT* o)
{
    OneSpline* s = (OneSpline*)o;
    o->value = 5.0 + std::fabs(s->t - s->start);
    return 0;
}

int step_right(AG_PARAM_OPT* o)
{
    o->bs_target[0] = o->bs_t[0] + 0.5;
    return 0;
}

}  // namespace

TEST_F(CurveSurfaceTest, OptimiserClassifiesMovesAndWraps)
{
    AG_SPLINE* bs = spline_test::make(3, {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}});
    int state = 9;
    double t = 1.0 + 1e-10;
    ag_bs_param_classify(bs, &state, &t);
    EXPECT_EQ(state, 0);
    t = 1.0 + 5e-11;
    ag_bs_param_classify(bs, &state, &t);
    EXPECT_EQ(state, -1);
    t = 7.0;
    ag_bs_param_classify(bs, &state, &t);
    EXPECT_EQ(t, 3.0);
    EXPECT_EQ(state, 1);

    OneSpline o(bs, 1.5);
    int st[1];
    ag_bs_param_classify(bs, st, &o.t);
    o.target = 9.0;
    ag_bs_param_move(1.0, st, &o.opt, 0);
    EXPECT_EQ(o.t, 2.0);
    EXPECT_EQ(st[0], 1);
    ag_bs_param_move(1.0, st, &o.opt, 0);
    EXPECT_EQ(o.t, 2.0);
    EXPECT_EQ(st[0], -1);
    EXPECT_EQ(*bs->node->t, 2.0);
    ag_bs_param_move(1.0, st, &o.opt, 0);
    ag_bs_param_move(1.0, st, &o.opt, 0);
    EXPECT_EQ(o.t, 3.0);
    EXPECT_EQ(st[0], 1);
    // Pressed against the end: stays without wrapping, jumps with it.
    o.target = 4.0;
    ag_bs_param_move(1.0, st, &o.opt, 0);
    EXPECT_EQ(o.t, 3.0);
    o.wrap = 1;
    ag_bs_param_move(1.0, st, &o.opt, 0);
    EXPECT_EQ(o.t, 0.0);
    EXPECT_EQ(st[0], -1);

    // Every trial worse: the step still goes through at a sixteenth.
    OneSpline w(bs, 0.25);
    w.opt.evaluate = worse_eval;
    w.opt.step = step_right;
    w.opt.max_iter = 1;
    w.opt.converged_evals = 5;
    EXPECT_EQ(ag_param_opt_solve(&w.opt), 1);
    EXPECT_NEAR(w.t, 0.25 + 0.0625 * 0.5, 1e-12);
    // No iterations: one evaluation and 0.
    OneSpline z(bs, 0.5);
    z.opt.evaluate = worse_eval;
    z.opt.step = step_right;
    EXPECT_EQ(ag_param_opt_solve(&z.opt), 0);
    ag_bs_release(&bs);
}

// ---- Special-surface polynomials -----------------------------------------------------------

TEST_F(CurveSurfaceTest, HomogeneousSpansGiveTheSameRootsAsRationalOnes)
{
    const double w = std::sqrt(0.5);
    // A quarter circle of radius 2 about (0.5, 0, 0.3), lifted along z.
    AG_SPLINE* rat = spline_test::make(2, {0, 0, 1, 1}, {{2.5, 0, 0.3, 1}, {2.5, 2, 0.8, w}, {0.5, 2, 0.3, 1}}, true);
    AG_SPLINE* hom = ag_bs_copy(rat, nullptr, nullptr);
    ag_bs_to_homogeneous(hom);
    ASSERT_EQ(hom->rat, -1);
    double p[3] = {0, 0, 0}, a[3] = {0, 0, 1}, n[3] = {0.3, 0.2, 1};
    double r1[AG_XCS_MAX_PARAMS], s1[AG_XCS_MAX_PARAMS], r2[AG_XCS_MAX_PARAMS], s2[AG_XCS_MAX_PARAMS];
    int nr1, ns1, nr2, ns2;
    auto same = [&]() {
        ASSERT_EQ(nr1, nr2);
        ASSERT_EQ(ns1, ns2);
        for (int i = 0; i < nr1; ++i)
            EXPECT_NEAR(r1[i], r2[i], 1e-12);
    };
    ag_bez_cyl_params(rat, p, a, 2.2, r1, &nr1, s1, &ns1);
    ag_bez_cyl_params(hom, p, a, 2.2, r2, &nr2, s2, &ns2);
    EXPECT_GE(nr1, 1);
    same();
    double q[3] = {0, 0, 0.6};
    ag_bez_plane_params(rat, q, n, r1, &nr1, s1, &ns1);
    ag_bez_plane_params(hom, q, n, r2, &nr2, s2, &ns2);
    same();
    ag_bez_torus_params(rat, p, a, 2.0, 0.6, r1, &nr1, s1, &ns1);
    ag_bez_torus_params(hom, p, a, 2.0, 0.6, r2, &nr2, s2, &ns2);
    same();
    // A line in a plane: both polynomials vanish.
    AG_SPLINE* in = spline_test::make(1, {0, 1}, {{0, 0, 0.6}, {1, 1, 0.6}});
    double flat[3] = {0, 0, 1};
    ag_bez_plane_params(in, q, flat, r1, &nr1, s1, &ns1);
    EXPECT_EQ(nr1, -1);
    EXPECT_EQ(ns1, -1);
    // Across a cylinder's axis at a right angle: two roots, one closest
    // approach.
    AG_SPLINE* across = spline_test::make(1, {0, 1}, {{-3, 0, 1}, {3, 0, 1}});
    ag_bez_cyl_params(across, p, a, 1.0, r1, &nr1, s1, &ns1);
    EXPECT_EQ(nr1, 2);
    ASSERT_EQ(ns1, 1);
    EXPECT_NEAR(s1[0], 0.5, 1e-12);
    for (AG_SPLINE* bs : {rat, hom, in, across})
        ag_bs_release(&bs);
}

TEST_F(CurveSurfaceTest, ASpanBeyondThePolynomialDegreeIsAFailureNotAMiss)
{
    // Degree 33 is one past what the polynomials hold; the span crosses
    // both surfaces, so an empty answer without an error would be wrong.
    const int degree = 33;
    std::vector<double> knots(degree, 0.0);
    knots.insert(knots.end(), degree, 1.0);
    spline_test::Points cps;
    for (int i = 0; i <= degree; ++i)
        cps.push_back({-3.0 + 6.0 * i / degree, 0.1, 2.0 - 4.0 * i / degree});
    AG_SPLINE* span = spline_test::make(degree, knots, cps);
    double o[3] = {-5, -5, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 10, 10};
    double bottom[3] = {0, 0, -3}, top[3] = {0, 0, 3};
    int code = 0;
    AG_SURFACE* pl = own(ag_srf_plane_rect(o, a, b, rect));
    AG_SURFACE* cyl = own(ag_srf_cylinder(bottom, top, 1.0, &code));
    using Solve = void (*)(AG_SPLINE*, AG_XCS_HEADER*, double*, int*, double*, int*, int*);
    struct Case {
        AG_SURFACE* srf;
        Solve solve;
    } cases[] = {{pl, ag_x_bez_plane}, {cyl, ag_x_bez_cyl}};
    for (const Case& c : cases) {
        ASSERT_NE(c.srf, nullptr);
        AG_XCS_HEADER hdr = {AG_XCS_HEADER_ID, 1e-6, nullptr, c.srf, nullptr};
        double roots[AG_XCS_MAX_PARAMS], stat[AG_XCS_MAX_PARAMS];
        int nroots = 0, nstat = 0, err = 0;
        c.solve(span, &hdr, roots, &nroots, stat, &nstat, &err);
        EXPECT_EQ(err, 3);
        EXPECT_EQ(hdr.csxd0, nullptr);
    }
    ag_bs_release(&span);
}

// ---- Points on special surfaces ---------------------------------------------------------

TEST_F(CurveSurfaceTest, PointsOnSpecialSurfacesBySignedDistanceAndFoot)
{
    double o[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 4, 4};
    AG_SURFACE* pl = own(ag_srf_plane_rect(o, a, b, rect));
    struct Case {
        double z;
        int on;
    } cases[] = {{1e-7, 1}, {-2e-6, 0}};
    for (const Case& c : cases) {
        double P[3] = {1.5, 2.5, c.z}, F[3], u = -1, v = -1, d = 0;
        int err = 0;
        EXPECT_EQ(ag_pln_pt_project(pl, P, &u, &v, 1e-6, &d, F, &err) != 0, c.on != 0);
        EXPECT_DOUBLE_EQ(d, c.z);
        EXPECT_EQ(F[2], 0.0);
        if (c.on) {
            EXPECT_NEAR(u, 1.5, 1e-12);
            EXPECT_NEAR(v, 2.5, 1e-12);
        }
        EXPECT_DOUBLE_EQ(ag_srf_special_signed_dist(P, pl, &err), c.z);
    }
    int code = 0, err = 0;
    double bottom[3] = {0, 0, 0}, top[3] = {0, 0, 4}, axis[3] = {0, 0, 1};
    // A cone's axis point is its own foot; a torus's axis point is refused.
    AG_SURFACE* cone = own(ag_srf_cone(bottom, top, 2.0, 0.0, &code));
    double apex[3] = {0, 0, 4}, F[3], u, v, d;
    if (cone && ag_srf_special(cone) == AG_SRF_CONE) {
        ag_cone_pt_project(cone, apex, &u, &v, 1e-6, &d, F, &err);
        EXPECT_EQ(d, 0.0);
        EXPECT_EQ(F[2], 4.0);
    }
    AG_SURFACE* tor = own(ag_srf_torus(bottom, axis, 2.0, 0.5, &code));
    double centre[3] = {0, 0, 0.1};
    EXPECT_EQ(ag_tor_pt_project(tor, centre, &u, &v, 10.0, &d, F, &err), 0);
    // Beyond the cylinder's end but within the tolerance of its rim circle:
    // not on the surface, on an iso-curve at a knot.
    AG_SURFACE* cyl = own(ag_srf_cylinder(bottom, top, 1.0, &code));
    double beyond[3] = {std::sqrt(0.5), std::sqrt(0.5), 4.0005};
    AG_SRF_PT_REPORT rep;
    double uv[2] = {0, 0};
    EXPECT_EQ(ag_srf_pt_report(beyond, cyl, 1e-3, uv, &rep, &err), 1);
    EXPECT_EQ(rep.on_srf, 0);
    EXPECT_EQ(rep.on_u_iso + rep.on_v_iso, 1);
    double on[3] = {0, 1.0, 2.0};
    EXPECT_EQ(ag_srf_pt_report(on, cyl, 1e-6, uv, &rep, &err), 1);
    EXPECT_EQ(rep.on_srf, 1);
    EXPECT_NEAR(rep.dist, 0.0, 1e-12);
    // Signed distances of the quadrics, outward positive.
    double out[3] = {0, 3, 2};
    EXPECT_NEAR(ag_srf_special_signed_dist(out, cyl, &err), 2.0, 1e-12);
    AG_SURFACE* s = sphere({0, 0, 0}, 2);
    EXPECT_NEAR(ag_srf_special_signed_dist(out, s, &err), std::sqrt(13.0) - 2.0, 1e-12);
    double tube[3] = {2.0, 0, 0.25};
    EXPECT_NEAR(ag_srf_special_signed_dist(tube, tor, &err), -0.25, 1e-12);
    // A general surface has no signed distance.
    AG_SURFACE* g = own((AG_SURFACE*)ag_srf_copy(s));
    g->stype = 0;
    err = 0;
    EXPECT_EQ(ag_srf_special_signed_dist(out, g, &err), 0.0);
    EXPECT_EQ(err, 1);
}

namespace {

// op on a copy of srf that holds no special record yet, with each request
// refused in turn until a run meets no refusal: every run ends with err 1
// (any error with any_error) or with the whole answer (the fixture sees
// that nothing is kept).
void refusals_end_in_error_or_whole(AG_SURFACE* srf, const std::function<std::vector<double>(AG_SURFACE*, int*)>& op,
                                    bool any_error = false)
{
    AG_SURFACE* copy = nullptr;
    kernel_test::expect_error_or_whole([&] { copy = static_cast<AG_SURFACE*>(ag_srf_copy(srf)); },
                                       [&](int* err) { return op(copy, err); },
                                       [&] { ag_srf_free(reinterpret_cast<void**>(&copy)); },
                                       [any_error](int err) { return any_error || err == 1; });
}

// Points against special surfaces whose records are still to be made,
// every request refused in turn: a record that cannot be had is an error,
// never "not on the surface" or a report without its knot iso-curves.
TEST_F(CurveSurfaceTest, RefusedSpecialRecordsEndPointQuestionsWithAnErrorOrTheWholeAnswer)
{
    int code = 0;
    const double bottom[3] = {0, 0, 0}, top[3] = {0, 0, 4}, o[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0},
                 rect[4] = {0, 0, 4, 4};
    AG_SURFACE* cyl = own(ag_srf_cylinder(bottom, top, 1.0, &code));
    AG_SURFACE* pl = own(ag_srf_plane_rect(o, a, b, rect));
    ASSERT_NE(cyl, nullptr);
    ASSERT_NE(pl, nullptr);
    // On the surface and on the rim circle: the report names both.
    const double rim[3] = {0, 1.0, 4.0}, side[3] = {0, -1.0, 2.0}, flat[3] = {1.5, 2.5, 0};
    auto report = [&](const double* P) {
        return [P](AG_SURFACE* s, int* err) {
            AG_SRF_PT_REPORT rep;
            double uv[2] = {0, 0};
            int r = ag_srf_pt_report(P, s, 1e-6, uv, &rep, err);
            return std::vector<double>{double(r), double(rep.on_srf), double(rep.on_u_iso), double(rep.on_v_iso)};
        };
    };
    refusals_end_in_error_or_whole(cyl, report(rim));
    refusals_end_in_error_or_whole(cyl, report(side));
    refusals_end_in_error_or_whole(cyl, [&](AG_SURFACE* s, int* err) {
        double u = 0, v = 0, d = 0, F[3];
        int r = ag_cyl_pt_project(s, side, &u, &v, 1e-6, &d, F, err);
        return std::vector<double>{double(r), u, v};
    });
    refusals_end_in_error_or_whole(pl, [&](AG_SURFACE* s, int* err) {
        double u = 0, v = 0;
        int r = ag_pln_pt_params(s, flat, &u, &v, 1e-6, err);
        return std::vector<double>{double(r), u, v};
    });
    // A crossing point of a line with the cylinder.
    AG_CURVE* crv = line({0, -3, 2}, {0, 3, 2});
    double dom[2], u = 0, v = 0, d = 0;
    ASSERT_EQ(ag_crv_domain(crv, dom), 0);
    int err = 0;
    ASSERT_NE(ag_srf_special_project(cyl, side, &u, &v, 1e-9, &d, &err), 0);
    const double t = dom[0] + (dom[1] - dom[0]) / 3;
    refusals_end_in_error_or_whole(cyl, [&](AG_SURFACE* s, int* e) {
        AG_CSXD* p = ag_xcs_point_new(t, u, v, crv->bs0, s, e);
        std::vector<double> got = {double(p != nullptr)};
        if (p) {
            got.push_back(p->dist);
            got.push_back(p->md_C_to_su);
            ag_dealloc(reinterpret_cast<void**>(&p), sizeof *p);
        }
        return got;
    });
}

// Curves against special surfaces whose records are still to be made, every
// request refused in turn: a record that cannot be had ends the
// intersection with an error, never with the points of another route (nor
// none). The table reaches the closed form of a segment through a cylinder,
// the span closed forms of each kind, and the general route's patches of a
// surface of revolution (their edges' forms and closed-form flags).
TEST_F(CurveSurfaceTest, RefusedSpecialRecordsEndIntersectionsWithAnErrorOrTheWholeAnswer)
{
    int code = 0;
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, bottom[3] = {0, 0, -2}, top[3] = {0, 0, 2}, x[3] = {1, 0, 0},
                 y[3] = {0, 1, 0}, rect[4] = {-3, -3, 3, 3};
    const double knots[7] = {0, 0, 0, 0.4, 1, 1, 1},
                 cps[5][3] = {{3, 0, -1}, {2, 0, 0}, {4, 0, 1}, {3, 0, 2}, {5, 0, 3}};
    int err = 0;
    AG_SPLINE* profile = ag_bs_build(3, 2, knots, 0, &cps[0][0], 3, 0, &err);
    ASSERT_NE(profile, nullptr);
    AG_SURFACE* rev = own(ag_srf_revolve(profile, o, z, 0, 0, &code));
    ag_bs_release(&profile);
    // A cubic bending through the middle of every surface.
    AG_CURVE* bend = own(ag_crv_from_bs(spline_test::make(
        3, {0, 0, 0, 1, 1, 1}, {{-4, 0.3, -0.5}, {-1, 0.4, 1.5}, {1, 0.2, -1.5}, {4, 0.3, 0.5}})));
    struct Case {
        const char* name;
        AG_SURFACE* srf;
        AG_CURVE* crv;
    } cases[] = {
        {"segment through a cylinder", own(ag_srf_cylinder(bottom, top, 1.0, &code)), line({-3, 0.2, 0.5}, {3, 0.3, 0.4})},
        {"cubic and cylinder", own(ag_srf_cylinder(bottom, top, 1.0, &code)), bend},
        {"cubic and plane", own(ag_srf_plane_rect(o, x, y, rect)), bend},
        {"cubic and cone", own(ag_srf_cone(bottom, top, 1.5, 0.5, &code)), bend},
        {"cubic and sphere", sphere({0, 0, 0}, 1.2), bend},
        {"cubic and torus", own(ag_srf_torus(o, z, 2.0, 0.6, &code)), bend},
        {"segment and revolution", rev, line({-5, 0.1, 0.5}, {5, 0.2, 0.6})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_NE(k.srf, nullptr);
        ASSERT_NE(k.crv, nullptr);
        const AG_CURVE* crv = k.crv;
        const auto crossings = [crv](AG_SURFACE* s, int* e) {
            AG_XCS_HEADER* h = ag_xcs_header_new(const_cast<AG_CURVE*>(crv), s, 1e-6, nullptr);
            if (!h) {
                *e = 1;
                return std::vector<double>{};
            }
            ag_x_crv_srf(h, e);
            std::vector<double> got;
            for (AG_CSXD* p : xcs_test::points(h))
                got.insert(got.end(), {p->t, p->uv[0], p->uv[1]});
            ag_xcs_header_free(&h);
            return got;
        };
        int e = 0;
        auto* first = static_cast<AG_SURFACE*>(ag_srf_copy(k.srf));
        EXPECT_FALSE(crossings(first, &e).empty());
        EXPECT_EQ(e, 0);
        ag_srf_free(reinterpret_cast<void**>(&first));
        refusals_end_in_error_or_whole(k.srf, crossings, true);
    }
}

// The parameters of points on special surfaces (the closed forms where the
// kind has one): every point of a grid over the domain comes back with
// parameters that evaluate to it, and points off the surface are refused.
TEST_F(CurveSurfaceTest, SpecialPointParamsGiveBackTheGridPoints)
{
    int code = 0;
    const double c[3] = {0.1, -0.2, 0.3}, p[3] = {0, 0, -1}, q[3] = {0.2, 0.1, 1.5}, axis[3] = {0, 0.6, 0.8};
    AG_SURFACE* srfs[] = {ag_srf_cylinder(p, q, 0.7, &code), ag_srf_cone(p, q, 0.3, 0.9, &code),
                          ag_srf_sphere(c, 1.3, &code), ag_srf_torus(c, axis, 2.0, 0.5, &code)};
    for (AG_SURFACE* srf : srfs) {
        SCOPED_TRACE(ag_srf_special(srf));
        double ur[2], vr[2];
        ag_srf_domain(srf, ur, vr);
        double worst = 0;
        for (int i = 0; i <= 12; ++i)
            for (int j = 1; j < 12; ++j) {
                double P[3], S[3], N[3], u = 0, v = 0;
                const double x = ur[0] + (ur[1] - ur[0]) * i / 12, y = vr[0] + (vr[1] - vr[0]) * j / 12;
                ag_srf_pt_normal(x, y, srf, P, N);
                int err = 0;
                ASSERT_EQ(ag_special_pt_params(srf, P, &u, &v, 1e-7, &err), 1) << i << " " << j;
                EXPECT_EQ(err, 0);
                ag_srf_eval_pt(u, v, srf, S);
                worst = std::fmax(worst, ag_v_dist(P, S, 3));
                double off[3];
                ag_v_add_scaled(P, 1e-4, N, off, 3);
                EXPECT_EQ(ag_special_pt_params(srf, off, &u, &v, 1e-7, &err), 0);
            }
        EXPECT_LT(worst, 1e-12);
        void* s = srf;
        ag_free(&s);
    }
}

}  // namespace
