// Common-normal points: touching points classified by how the two
// surfaces part to second order (isolated, branches, every direction),
// candidates already known dropped, reference and branch points made,
// each point filed under every span pair that holds it, and the global
// set of a special pair found through the whole leaf-pair pass.
#include <cmath>
#include <vector>

#include "geometry/ag_surface_local.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_cnorm.h"
#include "geometry/ag_xss_driver.h"
#include "geometry/ag_xss_spanpair.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/surface_surface/failing_surface.h"
#include "geometry/tests/surface_surface/xss_work_helpers.h"

namespace {

#define RING_EACH(T, p, head) for (T* p = (head); p; p = p->next == (head) ? nullptr : p->next)

class XssCnormTest : public OwningKernelTest {
protected:
    void TearDown() override
    {
        ag_xss_bispan_free(&bispan);
        ag_xss_header_free(&hdr);
        ag_cnorm_loop_free(&cands);
        OwningKernelTest::TearDown();
    }
    // The quadratic patch z = al x^2 + be y^2 + ga x y over [-1, 1]^2
    // with (u, v) = (x, y).
    AG_SURFACE* quadric(double al, double be, double ga)
    {
        const double s[3] = {1, -1, 1}, x[3] = {-1, 0, 1};
        std::vector<double> pts;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                pts.insert(pts.end(), {x[i], x[j], al * s[i] + be * s[j] + ga * x[i] * x[j]});
        int err = 0;
        AG_SURFACE* srf = own(ag_srf_build(2, 1, nullptr, 2, 1, nullptr, 0, 0, pts.data(), 3, 0, &err));
        ag_srf_reparam_u(srf, -1, 1);
        ag_srf_reparam_v(srf, -1, 1);
        return srf;
    }
    // z = 0 over [0, 1]^2 in n x n spans.
    AG_SURFACE* flat(int n)
    {
        std::vector<double> pts;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                pts.insert(pts.end(), {double(i) / n, double(j) / n, 0.0});
        int err = 0;
        AG_SURFACE* srf = own(ag_srf_build(1, n, nullptr, 1, n, nullptr, 0, 0, pts.data(), 3, 0, &err));
        ag_srf_reparam_u(srf, 0, 1);
        ag_srf_reparam_v(srf, 0, 1);
        return srf;
    }
    void pair_up(AG_SURFACE* A, AG_SURFACE* B, bool trees)
    {
        bispan.srfA = A;
        bispan.srfB = B;
        bispan.eps = 1e-6;
        hdr = ag_xss_header_new(A, B, 1e-6, 1e-6, nullptr, nullptr, nullptr);
        if (trees) {
            int err = 0;
            ag_srf_box_trees(A, B, 0, 1e-6, &bispan.treeA, &bispan.treeB, &err);
            ASSERT_EQ(err, 0);
        }
    }
    // A candidate on both surfaces at (uvA, uvB).
    AG_CNORM* candidate(std::vector<double> uvA, std::vector<double> uvB, double dist = 0, int V_id = 1)
    {
        AG_CNORM* cn = ag_cnorm_add(&cands);
        cn->V_id = V_id;
        ag_v_copy(uvA.data(), cn->pVa, 2);
        ag_v_copy(uvB.data(), cn->pVb, 2);
        ag_srf_eval_pt(uvA[0], uvA[1], bispan.srfA, cn->Va);
        ag_srf_eval_pt(uvB[0], uvB[1], bispan.srfB, cn->Vb);
        cn->dist = dist;
        cn->samedir = 1;
        return cn;
    }
    std::vector<AG_SPANPAIR*> pairs() const
    {
        std::vector<AG_SPANPAIR*> out;
        RING_EACH(AG_SPANA, a, bispan.nodeA)
        RING_EACH(AG_SPANPAIR, p, a->pairs)
        out.push_back(p);
        return out;
    }
    template <class T>
    static int ring_size(T* ring)
    {
        int n = 0;
        RING_EACH(T, p, ring)
        ++n;
        return n;
    }
    AG_XSS_BISPAN bispan = {};
    AG_XSS_HEADER* hdr = nullptr;
    AG_CNORM* cands = nullptr;
};

TEST_F(XssCnormTest, TouchingPointsAreClassifiedByHowTheSurfacesPart)
{
    // Each quadric touches the plane z = 0 at the origin.
    struct Case {
        double al, be, ga, dist;
        int tangency;
        std::vector<std::vector<double>> dirs;  // the four branch directions
    } cases[] = {
        {1, 1, 0, 0, 1, {}},                                                  // a bowl: isolated
        {0, 0, 0, 0, 0, {}},                                                  // the plane itself
        {1, -1, 0, 0, 2, {{1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}}},   // a saddle
        {0, 0, 1, 0, 2, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}}},      // z = xy
        {1, 0, 0, 0, 2, {{0, 1, 0}, {0, -1, 0}, {0, 1, 0}, {0, -1, 0}}},      // one double direction
        {1, -1e-6, 0, 0, 2, {{0, 1, 0}, {0, -1, 0}, {0, 1, 0}, {0, -1, 0}}},  // merged directions
        {1, -1, 0, 5e-7, 1, {}},                                              // too far apart to start branches
        {1, -1, 0, 2e-6, 0, {}},                                              // not touching
    };
    for (const Case& c : cases) {
        AG_SURFACE* A = quadric(c.al, c.be, c.ga);
        AG_SURFACE* B = quadric(0, 0, 0);
        bispan.srfA = A;
        bispan.srfB = B;
        AG_CNORM* cn = candidate({0, 0}, {0, 0}, c.dist);
        AG_SSXD* br = nullptr;
        int err = 0;
        EXPECT_EQ(ag_cnorm_tangency(&bispan, cn, &br, &err), c.tangency) << c.al << " " << c.be << " " << c.ga;
        EXPECT_EQ(err, 0);
        std::vector<AG_SSXD*> got;
        RING_EACH(AG_SSXD, p, br)
        got.push_back(p);
        ASSERT_EQ(got.size(), c.dirs.size());
        // The two directions come in either order; each point's sense
        // follows its partner's.
        for (size_t k = 0; k < got.size(); ++k) {
            AG_SSXD* p = got[k];
            std::vector<double> want = c.dirs[k];
            ag_v_unit(want.data(), 3);
            double dot = ag_v_dot(want.data(), p->dV, 3);
            bool swapped = std::fabs(dot) < 0.99;
            if (swapped) {
                want = c.dirs[k ^ 2];
                ag_v_unit(want.data(), 3);
                dot = ag_v_dot(want.data(), p->dV, 3);
            }
            EXPECT_GT(std::fabs(dot), 1 - 1e-9) << k;
            EXPECT_EQ(p->ss_tan, 1);
            EXPECT_EQ(p->s_e_i, k < 2 ? 2 : -2);
            EXPECT_EQ(p->V_id, 1);
            // (u, v) = (x, y) on both, so the parameter directions are
            // the 3D ones.
            EXPECT_NEAR(p->A.dpV[0], p->dV[0], 1e-9);
            EXPECT_NEAR(p->B.dpV[1], p->dV[1], 1e-9);
        }
        if (got.size() == 4) {
            for (int k : {0, 2})
                EXPECT_NEAR(ag_v_dot(got[k]->dV, got[k + 1]->dV, 3), -1, 1e-12);
        }
        ag_ssxd_loop_free(&br);
        ag_cnorm_loop_free(&cands);
    }
}

// A touching candidate whose kind cannot be told: the other surface cannot
// be evaluated at its point, stands across the plane's tangent plane there
// (no height over it), or the first surface has no normal there (its edge
// collapsed to the point). The pair is refused, heard once, never taken as
// no touch.
TEST_F(XssCnormTest, ATouchingPointWhoseKindCannotBeToldIsRefused)
{
    AG_SURFACE* plane = quadric(0, 0, 0);
    // z = 0 over the triangle (0, 0), (1, 0), (0, 1) with its v = 0 edge
    // drawn into the corner (0, 0): no normal at (u, v) = (0.5, 0).
    const double tri[12] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0};
    int built = 0;
    AG_SURFACE* pole = own(ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, tri, 3, 0, &built));
    ASSERT_NE(pole, nullptr);
    ag_srf_reparam_u(pole, 0, 1);
    ag_srf_reparam_v(pole, 0, 1);
    AG_SURFACE* unreadable = quadric(1, 1, 0);
    failing_surface::Budget budget;
    failing_surface::attach(unreadable, &budget);
    own(budget.plain);
    const double o[3] = {0, -0.5, -0.5}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, rect[4] = {0, 0, 1, 1};
    AG_SURFACE* upright = own(ag_srf_plane_rect(o, y, z, rect));
    struct Case {
        const char* name;
        AG_SURFACE* A;
        std::vector<double> uvA;
        AG_SURFACE* B;
        std::vector<double> uvB;
        std::pair<int, int> heard;
    } cases[] = {
        {"cannot be evaluated", plane, {0, 0}, unreadable, {0, 0}, {AG_XSS_ERR_UNTRACED, AG_XSS_UNTRACED_TOUCH_EVAL}},
        {"no height over the plane", plane, {0, 0}, upright, {0.5, 0.5}, {AG_LOCAL_HESSIAN_ERR, 1}},
        {"no normal on the first", pole, {0.5, 0}, plane, {0, 0}, {AG_XSS_ERR_UNTRACED, AG_XSS_UNTRACED_NO_NORMAL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bispan.srfA = c.A;
        bispan.srfB = c.B;
        budget.left = -1;
        AG_CNORM* cn = candidate(c.uvA, c.uvB);
        budget.left = 0;
        AG_SSXD* br = nullptr;
        int err = 0;
        heard_errors::Recording heard;
        EXPECT_EQ(ag_cnorm_tangency(&bispan, cn, &br, &err), 0);
        EXPECT_EQ(err, AG_XSS_ERR_UNTRACED);
        EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{c.heard}));
        EXPECT_EQ(br, nullptr);
        ag_cnorm_loop_free(&cands);
    }
    budget.left = -1;
}

TEST_F(XssCnormTest, ClassifyingMakesReferenceAndBranchPointsOnceAndFilesThePoint)
{
    pair_up(quadric(1, -1, 0), quadric(0, 0, 0), false);
    AG_SPANPAIR* pair = ag_xss_spanpair_get(&bispan, bispan.srfA->node0, bispan.srfB->node0);
    candidate({0, 0}, {0, 0});
    int err = 0;
    ag_cnorm_classify(cands, pair, &bispan, hdr, 1e-6, &err);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(ring_size(hdr->refpt0), 1);
    EXPECT_EQ(hdr->refpt0->ptype, 1);
    EXPECT_EQ(hdr->refpt0->V_id, 1);
    EXPECT_EQ(ring_size(bispan.undistributed), 4);
    EXPECT_EQ(ring_size(pair->cnorm), 1);
    // Known again, and known by its parameters even with other 3D points.
    ag_cnorm_loop_free(&cands);
    candidate({0, 0}, {0, 0}, 0, 2);
    AG_CNORM* moved = candidate({1e-11, 0}, {0, 0}, 0, 3);
    moved->Va[2] = 0.5;
    ag_cnorm_classify(cands, pair, &bispan, hdr, 1e-6, &err);
    EXPECT_EQ(ring_size(hdr->refpt0), 1);
    EXPECT_EQ(ring_size(bispan.undistributed), 4);
    EXPECT_EQ(ring_size(pair->cnorm), 1);
}

TEST_F(XssCnormTest, APointOnASharedBorderIsFiledUnderEverySpanPairHoldingIt)
{
    struct Case {
        double u, v;
        int copies;
    } cases[] = {{0.5, 0.3, 2}, {0.5, 0.5, 4}, {0.2, 0.3, 1}, {0.5 + 1e-6, 0.3, 2}};
    for (const Case& c : cases) {
        pair_up(flat(2), flat(1), true);
        AG_CNORM* cn = candidate({c.u, c.v}, {0.4, 0.3}, 0.5);
        ASSERT_EQ(ag_cnorm_distribute(cn, &bispan), 0);
        int copies = 0;
        for (AG_SPANPAIR* sp : pairs())
            RING_EACH(AG_CNORM, k, sp->cnorm)
            {
                ++copies;
                // Each copy has its own span's parameters, inside that span.
                EXPECT_GE(ag_cnorm_span_class(k, sp->owner->node, sp->node), 3);
                EXPECT_TRUE(ag_snode_uv_in_span(k->pVa[0], k->pVa[1], 0.0, sp->owner->node));
                EXPECT_EQ(k->uvboxa->min[0], k->pVa[0]);
            }
        EXPECT_EQ(copies, c.copies) << c.u << " " << c.v;
        ag_cnorm_loop_free(&cands);
        ag_xss_bispan_free(&bispan);
        ag_xss_header_free(&hdr);
        bispan = {};
    }
}

// A point on the corner shared by four span pairs, with every allocation of
// its filing refused in turn: either all four copies are filed, or the
// filing says it ran out of memory; never success with a pair missing its
// copy, and nothing is left once the pairs are freed.
TEST_F(XssCnormTest, AFilingThatCannotBeCompletedSaysSo)
{
    AG_SURFACE* A = flat(2);
    AG_SURFACE* B = flat(1);
    pair_up(A, B, true);  // what the surfaces keep of their trees, made once
    ag_xss_bispan_free(&bispan);
    ag_xss_header_free(&hdr);
    bispan = {};
    ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
    bool completed = false;
    for (long n = 0; !completed; ++n) {
        SCOPED_TRACE(n);
        const long live = kernel_test::live_allocations();
        pair_up(A, B, true);
        AG_CNORM* cn = candidate({0.5, 0.5}, {0.4, 0.3}, 0.5);
        ag_cnorm_uvboxes(cn);
        ASSERT_TRUE(cn->uvboxa && cn->uvboxb);
        kernel_test::refuse_at() = n;
        const int filed = ag_cnorm_distribute(cn, &bispan);
        completed = kernel_test::refuse_at() >= 0;  // nothing was refused
        kernel_test::refuse_at() = -1;
        int copies = 0;
        for (AG_SPANPAIR* sp : pairs())
            copies += ring_size(sp->cnorm);
        if (filed == 0) {
            EXPECT_EQ(copies, 4);
        } else {
            EXPECT_EQ(filed, AG_XSS_ERR_MEMORY);
            EXPECT_FALSE(completed);
        }
        ag_cnorm_loop_free(&cands);
        ag_xss_bispan_free(&bispan);
        ag_xss_header_free(&hdr);
        bispan = {};
        if (!kernel_test::pools_on()) {
            EXPECT_EQ(kernel_test::live_allocations(), live);
        }
    }
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
}

// Every span along the pole takes a copy, however many the edge has.
TEST_F(XssCnormTest, APointAtAPoleIsFiledAlongTheWholeCollapsedEdge)
{
    for (int extra : {0, 70}) {
        SCOPED_TRACE(testing::Message() << extra << " spans added along the pole");
        double c[3] = {0, 0, 0};
        int code = 0;
        AG_SURFACE* S = own(ag_srf_sphere(c, 1.0, &code));
        // A collapsed edge other than edge 0, so that a walk stopping at the
        // first unset flag would miss it.
        int pole = -1;
        for (int e = 1; e < 4 && pole < 0; ++e)
            if (ag_srf_edge_singular(S, e))
                pole = e;
        ASSERT_GE(pole, 1);
        ASSERT_EQ(xss_test::add_spans_along(S, pole, extra), extra);
        pair_up(S, flat(1), true);
        double u[2], v[2];
        ag_srf_domain(S, u, v);
        double uv[2] = {pole == 1   ? u[1]
                        : pole == 3 ? u[0]
                                    : 0.37 * u[0] + 0.63 * u[1],
                        pole == 2 ? v[1] : 0.37 * v[0] + 0.63 * v[1]};
        AG_CNORM* cn = candidate({uv[0], uv[1]}, {0.4, 0.3}, 0.5);
        ASSERT_EQ(ag_cnorm_distribute(cn, &bispan), 0);
        int spans = 0;
        for (AG_SNODE* sp = ag_srf_edge_first_span(S, pole); sp; sp = ag_snode_next_span(S, sp, pole))
            ++spans;
        ASSERT_GE(spans, extra ? 64 + 2 : 2);
        int copies = 0;
        for (AG_SPANPAIR* sp : pairs())
            RING_EACH(AG_CNORM, k, sp->cnorm)
            {
                ++copies;
                int corner, edge;
                ag_snode_uv_where(sp->owner->node, k->pVa[0], k->pVa[1], &corner, &edge);
                EXPECT_EQ(edge, pole);  // the middle of the span's pole edge
            }
        EXPECT_EQ(copies, spans);
        ag_cnorm_loop_free(&cands);
        ag_xss_bispan_free(&bispan);
        ag_xss_header_free(&hdr);
        bispan = {};
    }
}

TEST_F(XssCnormTest, SpanClassOfThePointsBoxes)
{
    AG_SURFACE* A = flat(2);
    AG_SNODE* low = A->node0;  // [0, 0.5]^2
    struct Case {
        double ua, va, ub, vb;
        int cls;
    } cases[] = {
        {0.2, 0.2, 0.2, 0.2, 4}, {0.5, 0.2, 0.2, 0.2, 3}, {0.5 + 1e-11, 0.2, 0.2, 0.2, 3},
        {0.7, 0.2, 0.2, 0.2, 2}, {0.2, 0.2, 0.7, 0.2, 1}, {0.7, 0.7, 0.7, 0.7, 0},
    };
    // With its boxes and without them, where no memory can be had for
    // them: a point without boxes is not outside, nor apart from itself.
    for (bool boxed : {true, false}) {
        SCOPED_TRACE(boxed ? "boxed" : "no memory");
        for (const Case& c : cases) {
            AG_CNORM cn = {};
            cn.pVa[0] = c.ua, cn.pVa[1] = c.va, cn.pVb[0] = c.ub, cn.pVb[1] = c.vb;
            if (boxed) {
                ag_cnorm_uvboxes(&cn);
                ASSERT_TRUE(cn.uvboxa && cn.uvboxb);
            } else {
                ag_set_mem_fns([](size_t) -> void* { return nullptr; }, kernel_test::counting_free);
            }
            EXPECT_EQ(ag_cnorm_span_class(&cn, low, low), c.cls) << c.ua << " " << c.ub;
            EXPECT_EQ(ag_cnorm_uvboxes_overlap(&cn, &cn), 1);
            ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
            ag_box_free(&cn.uvboxa, 2);
            ag_box_free(&cn.uvboxb, 2);
        }
    }
}

TEST_F(XssCnormTest, ASphereOnAPlaneTouchesThroughTheGlobalSet)
{
    double c[3] = {0.2, 0.3, 1.0}, p[3] = {-2, -2, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 4, 4};
    int code = 0;
    AG_SURFACE* S = own(ag_srf_sphere(c, 1.0, &code));
    AG_SURFACE* P = own(ag_srf_plane_rect(p, a, b, rect));
    pair_up(S, P, true);
    int count = 0, err = 0;
    ag_xss_cnorms(&bispan, hdr, 1e-6, nullptr, &count, &err);
    EXPECT_EQ(err, 0);
    ASSERT_NE(bispan.gcnorm, nullptr);
    EXPECT_EQ(bispan.gcnorm->state, 1);
    // One touching point at (0.2, 0.3, 0), isolated: a reference point and
    // no branches; filed under the span pairs holding it.
    ASSERT_EQ(ring_size(hdr->refpt0), 1);
    EXPECT_NEAR(hdr->refpt0->Va[0], 0.2, 1e-9);
    EXPECT_NEAR(hdr->refpt0->Va[1], 0.3, 1e-9);
    EXPECT_NEAR(hdr->refpt0->Va[2], 0.0, 1e-9);
    EXPECT_EQ(bispan.undistributed, nullptr);
    int filed = 0;
    for (AG_SPANPAIR* sp : pairs())
        filed += ring_size(sp->cnorm);
    EXPECT_GE(filed, 1);
    EXPECT_GE(count, 1);
}

TEST_F(XssCnormTest, TheUserHookStopsThePass)
{
    pair_up(flat(1), quadric(1, 1, 0), true);
    ag_user_hook_fn previous = ag_set_user_hook([]() -> void* { return (void*)1; });
    int count = 0, err = 0;
    ag_xss_cnorms(&bispan, hdr, 1e-6, nullptr, &count, &err);
    ag_set_user_hook(previous);
    EXPECT_EQ(err, -1);
}

}  // namespace
