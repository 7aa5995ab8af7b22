// The interior loop search: a loop inside one patch pair is found by cuts
// and connected into one closed branch; the depth limit; cutting patches
// and sharing their points (a point on the cut goes to both halves); the
// rules that place a cut.
#include <cmath>
#include <vector>

#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_boundary.h"
#include "geometry/ag_xss_cnorm.h"
#include "geometry/ag_xss_loop_search.h"
#include "geometry/ag_xss_resolve.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/surface_surface/size_refusing_alloc.h"
#include "geometry/tests/surface_surface/xss_patch_cases.h"
#include "geometry/tests/surface_surface/xss_work_helpers.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

class XssLoopSearch : public OwningKernelTest {
protected:
    void TearDown() override
    {
        ag_ssxd_loop_free(&ctx.pts);
        ag_pseg_loop_free(&psegs);
        ag_xss_bispan_free(&work);
        OwningKernelTest::TearDown();
    }
    AG_SURFACE* bump() { return own(xss_cases::bump()); }
    AG_SURFACE* flat(double z) { return own(xss_cases::flat_at(z)); }
    // The general route up to the search: trees, boundary points, seeds.
    void prepare(AG_SURFACE* A, AG_SURFACE* B)
    {
        work = {};
        work.srfA = A;
        work.srfB = B;
        work.eps = 1e-6;
        work.ftol = 1e-5;
        int err = 0;
        ag_srf_box_trees(A, B, 0, 1e-6, &work.treeA, &work.treeB, &err);
        ASSERT_EQ(err, 0);
        ag_ssx_bnd_points(&work, 0.0, &err);
        ASSERT_EQ(err, 0);
        ag_xss_seed(&work, &id, &err);
        ASSERT_EQ(err, 0);
        ctx = {&work, &psegs, nullptr, 1e-6, &id, 0};
    }
    // The bump under a plane `gap` above its top, prepared: their span
    // pair, the whole patches and the bump's halves cut at u = 0.3.
    void cut_bump_under_plane(double gap, AG_SPANPAIR** pair, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSX_PATCH* h1,
                              AG_SSX_PATCH* h2)
    {
        AG_SURFACE* A = bump();
        const double o[3] = {-0.2, -0.2, 0.5625 + gap}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, rect[4] = {0, 0, 1.4, 1.4};
        AG_SURFACE* B = own(ag_srf_plane_rect(o, x, y, rect));
        prepare(A, B);
        *pair = ag_xss_spanpair_get(&work, A->node0, B->node0);
        ASSERT_NE(*pair, nullptr);
        ag_ssx_patch_init(pA, A, A->node0, A);
        ag_ssx_patch_init(pB, B, B->node0, B);
        int err = 0;
        ag_ssx_patch_split(0, 0, 0.3, pA, &err, h1, h2);
        ASSERT_EQ(err, 0);
    }
    static double on_surface(AG_SURFACE* srf, const double* uv, const double* V)
    {
        double S[3];
        ag_srf_eval_pt(uv[0], uv[1], srf, S);
        return ag_v_dist(S, V, 3);
    }
    AG_XSS_BISPAN work = {};
    AG_PSEG* psegs = nullptr;
    AG_SSX_LOOP ctx = {};
    int id = 0;
};

}  // namespace

// ---- The search --------------------------------------------------------------------------

TEST_F(XssLoopSearch, ALoopInsideOnePatchPairBecomesOneClosedBranch)
{
    AG_SURFACE* A = bump();
    AG_SURFACE* B = flat(0.3);
    prepare(A, B);
    int err = 0;
    ag_ssx_loop_search(&ctx, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(ctx.pts, nullptr);
    ASSERT_NE(psegs, nullptr);
    ASSERT_EQ(psegs->next, psegs) << "one branch";
    EXPECT_TRUE(ag_pseg_finished(psegs));
    const AG_SSXD* first = psegs->ssxd0;
    EXPECT_EQ(first->V_id, first->prev->V_id) << "closed";
    int n = 0;
    for (const AG_SSXD* p = first; p; p = p->next == first ? nullptr : p->next, ++n) {
        EXPECT_LT(on_surface(A, p->A.pV, p->V), 1e-6);
        EXPECT_LT(on_surface(B, p->B.pV, p->V), 1e-6);
        EXPECT_NE(p->spAspB, nullptr);
        // Every point lies on the loop, strictly inside both patches.
        EXPECT_NEAR(p->V[2], 0.3, 1e-6);
        EXPECT_GT(p->A.pV[0], 0.0);
        EXPECT_LT(p->A.pV[0], 1.0);
    }
    EXPECT_GE(n, 6) << "the loop crosses at least two cuts twice";
}

TEST_F(XssLoopSearch, APairWithNothingBetweenItsPatchesGivesNothing)
{
    // The flat patch above the bump: the cuts find no crossing.
    prepare(bump(), flat(0.7));
    int err = 0;
    ag_ssx_loop_search(&ctx, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(psegs, nullptr);
    EXPECT_EQ(ctx.pts, nullptr);
}

// Every allocation of the search refused in turn: each level frees its
// halves and their points on every way out.
TEST_F(XssLoopSearch, RefusedAllocationsLeaveNothingBehind)
{
    AG_SURFACE* A = bump();
    const double o[3] = {-0.2, -0.2, 0.3}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, rect[4] = {0, 0, 1.4, 1.4};
    AG_SURFACE* B = own(ag_srf_plane_rect(o, x, y, rect));
    auto clean = [&] {
        ag_ssxd_loop_free(&ctx.pts);
        ag_pseg_loop_free(&psegs);
        ag_xss_bispan_free(&work);
    };
    prepare(A, B);
    const long before = kernel_test::total_allocations();
    int err = 0;
    ag_ssx_loop_search(&ctx, &err);
    ASSERT_EQ(err, 0);
    const long needed = kernel_test::total_allocations() - before;
    clean();
    ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
    for (long n = 0; n < needed; ++n) {
        const long live = kernel_test::live_allocations();
        prepare(A, B);
        kernel_test::refuse_at() = n;
        err = 0;
        ag_ssx_loop_search(&ctx, &err);
        kernel_test::refuse_at() = -1;
        clean();
        if (!kernel_test::pools_on()) {
            EXPECT_EQ(kernel_test::live_allocations(), live) << "refusal " << n << " err " << err;
        }
    }
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
}

// A cut through a critical point allows the halves one more level: with a
// limit of 1 the halves of the bump's pair, cut through its top, are
// still resolved at depth 2; cut elsewhere they would stop at the limit.
TEST_F(XssLoopSearch, ACutThroughACriticalPointAllowsOneMoreLevel)
{
    AG_SURFACE* A = bump();
    AG_SURFACE* B = flat(0.3);
    prepare(A, B);
    AG_SPANPAIR* pair = ag_xss_spanpair_get(&work, A->node0, B->node0);
    ASSERT_NE(pair, nullptr);
    AG_SSX_PATCH pA, pB;
    ag_ssx_patch_init(&pA, A, A->node0, A);
    ag_ssx_patch_init(&pB, B, B->node0, B);
    int status = -1, err = 0;
    ag_ssx_loop_subdivide(0, 1, &ctx, &pA, &pB, &pair->ssxd, pair, &status, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(status, 1) << "cut by the near point, the halves meet the limit";
    EXPECT_EQ(psegs, nullptr);
    EXPECT_NE(ctx.pts, nullptr);
    ag_ssxd_loop_free(&ctx.pts);
    // The top as a critical point of the pair: the cut goes through it.
    AG_CNORM* c = ag_cnorm_add(&pair->cnorm);
    c->pVa[0] = c->pVa[1] = c->pVb[0] = c->pVb[1] = 0.5;
    c->dist = 0.3 - 0.5625;
    ag_ssx_loop_subdivide(0, 1, &ctx, &pA, &pB, &pair->ssxd, pair, &status, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ctx.pts, nullptr);
    EXPECT_EQ(xss_test::seg_ids(psegs).size(), 1u) << "the two halves of the loop, joined";
}

void* stop_now() { return reinterpret_cast<void*>(1); }

TEST_F(XssLoopSearch, TheUserHookStopsTheSearch)
{
    prepare(bump(), flat(0.3));
    ag_set_user_hook(stop_now);
    int err = 0;
    ag_ssx_loop_search(&ctx, &err);
    ag_set_user_hook(nullptr);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(psegs, nullptr);
}

TEST_F(XssLoopSearch, DepthLimitFollowsDegreesAndRationalFlags)
{
    AG_SURFACE* A = bump();
    AG_SURFACE* B = flat(0.3);
    EXPECT_EQ(ag_ssx_loop_depth_limit(A, B), 6);
    B->ratu = 1;
    EXPECT_EQ(ag_ssx_loop_depth_limit(A, B), 7);
    B->ratu = 0;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, rect[4] = {0, 0, 1, 1};
    AG_SURFACE* P = own(ag_srf_plane_rect(o, x, y, rect));
    EXPECT_EQ(ag_ssx_loop_depth_limit(P, B), 6);
}

// ---- Cutting and sharing points -----------------------------------------------------------

namespace {

// A point of the pair at (u, v) on both patches with the (u, v)
// direction d on both, entering (-1) or leaving (+1).
AG_SSXD* end_at(AG_SSXD** ring, double u, double v, int code, double du = 1, double dv = 0, int V_id = 1)
{
    AG_SSXD* p = xss_test::point(ring, V_id, code);
    p->A.pV[0] = p->B.pV[0] = u;
    p->A.pV[1] = p->B.pV[1] = v;
    p->A.dpV[0] = p->B.dpV[0] = du;
    p->A.dpV[1] = p->B.dpV[1] = dv;
    return p;
}

std::vector<double> us(const AG_SSXD* ring)
{
    std::vector<double> out;
    for (const AG_SSXD* p = ring; p; p = p->next == ring ? nullptr : p->next)
        out.push_back(p->A.pV[0]);
    return out;
}

}  // namespace

TEST_F(XssLoopSearch, ACutMakesTwoHalvesAndAPointOnItGoesToBoth)
{
    AG_SURFACE* A = bump();
    AG_SSX_PATCH p, h1, h2;
    ag_ssx_patch_init(&p, A, A->node0, A);
    int err = 0;
    ag_ssx_patch_split(0, 0, 0.3, &p, &err, &h1, &h2);
    ASSERT_EQ(err, 0);
    double u[2], v[2];
    ag_srf_domain(h1.patch, u, v);
    EXPECT_EQ(u[0], 0.0);
    EXPECT_EQ(u[1], 0.3);
    ag_srf_domain(h2.patch, u, v);
    EXPECT_EQ(u[0], 0.3);
    EXPECT_EQ(u[1], 1.0);
    EXPECT_EQ(h1.splits, 1);
    EXPECT_EQ(h1.dir, 0);
    EXPECT_EQ(h2.splits, 0);
    EXPECT_EQ(h2.dir, -1);
    // The halves are the patch: the same point at the same parameters.
    double S[3], T[3];
    ag_srf_eval_pt(0.2, 0.6, h1.patch, S);
    ag_srf_eval_pt(0.2, 0.6, A, T);
    EXPECT_LT(ag_v_dist(S, T, 3), 1e-14);
    ag_ssx_patch_release(&h1);
    ag_ssx_patch_release(&h2);
    // A cut on or beyond the patch's side is refused.
    for (double bad : {0.0, 1.0, 1.5}) {
        err = 0;
        ag_ssx_patch_split(0, 1, bad, &p, &err, &h1, &h2);
        EXPECT_EQ(err, AG_SSX_ERR_CUT_OUTSIDE) << bad;
    }

    AG_SSXD *ring = nullptr, *r1 = nullptr, *r2 = nullptr;
    end_at(&ring, 0.2, 0.5, -1);
    end_at(&ring, 0.3 + 5e-11, 0.5, 1);
    end_at(&ring, 0.8, 0.5, 1);
    err = 0;
    ag_ssx_ends_split(0, 0, 0.3, &r1, &r2, &err, &ring);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ring, nullptr);
    EXPECT_EQ(us(r1), (std::vector<double>{0.2, 0.3 + 5e-11}));
    EXPECT_EQ(us(r2), (std::vector<double>{0.3 + 5e-11, 0.8}));
    ag_ssx_ends_split(2, 0, 0.3, &r1, &r2, &err, &ring);
    EXPECT_EQ(err, AG_SSX_ERR_BAD_CUT);
    ag_ssxd_loop_free(&r1);
    ag_ssxd_loop_free(&r2);
}

// A plane at or above the bump's top, cut at u = 0.3: the cut passes
// below the top and meets nothing, yet the second half holds the top,
// which the halves' touching candidates find and hand to the pair (once,
// with the plane's height above it as its gap).
TEST_F(XssLoopSearch, TheHalvesOfACutGiveTheTouchingPointTheCutMisses)
{
    for (double gap : {0.0, 5e-4, 0.1375}) {
        AG_SPANPAIR* pair = nullptr;
        AG_SSX_PATCH pA, pB, h1, h2;
        cut_bump_under_plane(gap, &pair, &pA, &pB, &h1, &h2);
        ASSERT_FALSE(HasFatalFailure());
        int err = 0;
        AG_SSXD *r1 = nullptr, *r2 = nullptr;
        ag_ssx_cut_ends(&ctx, 0, 0, 0.3, &pA, &pB, &h1, &h2, &r1, &r2, pair, &err);
        EXPECT_EQ(err, 0) << gap;
        EXPECT_EQ(r1, nullptr) << "the cut meets nothing";
        EXPECT_EQ(r2, nullptr);
        ASSERT_NE(pair->cnorm, nullptr) << gap;
        EXPECT_EQ(pair->cnorm->next, pair->cnorm) << "one point, not one per candidate";
        EXPECT_NEAR(pair->cnorm->pVa[0], 0.5, 1e-6);
        EXPECT_NEAR(pair->cnorm->pVa[1], 0.5, 1e-6);
        EXPECT_NEAR(std::fabs(pair->cnorm->dist), gap, 1e-9);
        ag_ssx_patch_release(&h1);
        ag_ssx_patch_release(&h2);
        ag_xss_bispan_free(&work);
    }
}

// The plane on the bump's top, cut below it, with every common-normal
// record refused: the halves' candidates find the top but cannot keep
// it, and the cut ends with the memory error, never as if the top were
// not there.
TEST_F(XssLoopSearch, ATouchingPointTheCutCannotKeepEndsItWithTheMemoryError)
{
    AG_SPANPAIR* pair = nullptr;
    AG_SSX_PATCH pA, pB, h1, h2;
    cut_bump_under_plane(0.0, &pair, &pA, &pB, &h1, &h2);
    ASSERT_FALSE(HasFatalFailure());
    int err = 0;
    AG_SSXD *r1 = nullptr, *r2 = nullptr;
    kernel_test::refused_size() = sizeof(AG_CNORM);
    ag_set_mem_fns(kernel_test::size_refusing_alloc, kernel_test::counting_free);
    ag_ssx_cut_ends(&ctx, 0, 0, 0.3, &pA, &pB, &h1, &h2, &r1, &r2, pair, &err);
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
    kernel_test::refused_size() = 0;
    EXPECT_EQ(err, AG_XSS_ERR_MEMORY);
    EXPECT_EQ(pair->cnorm, nullptr);
    ag_ssxd_loop_free(&r1);
    ag_ssxd_loop_free(&r2);
    ag_ssx_patch_release(&h1);
    ag_ssx_patch_release(&h2);
}

// ---- The choice of the cut ---------------------------------------------------------------

TEST_F(XssLoopSearch, TheRulePerSidePlacesTheCutBetweenThePoints)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    struct Case {
        const char* name;
        double umax;
        std::vector<std::vector<double>> ends;  // u, v, code, du, dv
        int dir;
        double par, weight;
    };
    const double k = 0.1745942669596414;
    const std::vector<Case> cases = {
        {"nothing, ru = 2 rv", 2, {}, 0, 1.0, 2.0},
        {"nothing, square", 1, {}, 1, 0.5, 1.0},
        {"one entering end", 1, {{0.25, 0.5, -1, -1, 0}}, 0, 0.125, 1.25},
        {"one leaving end", 1, {{0.25, 0.5, 1, -1, 0}}, 0, 0.625, 1.75},
        {"one end along v", 1, {{0.5, 0.4, -1, 0.1, 1}}, 1, 0.7, 1.6},
        {"two ends", 1, {{0.5, 0.2, -1, 0.6, 0.8}, {0.5, 0.8, 1, 0.6, -0.8}}, 1, 0.5 + 0.96 * k, 0.5},
        {"two ends, leaving first", 1, {{0.5, 0.8, 1, 0.6, -0.8}, {0.5, 0.2, -1, 0.6, 0.8}}, 1, 0.5 + 0.96 * k, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double rect[4] = {0, 0, c.umax, 1};
        AG_SURFACE* P = own(ag_srf_plane_rect(o, x, y, rect));
        double u[2], v[2];
        ag_srf_domain(P, u, v);
        ASSERT_EQ(u[1], c.umax);
        ASSERT_EQ(v[1], 1.0);
        AG_SSX_PATCH pA, pB;
        ag_ssx_patch_init(&pA, P, P->node0, P);
        ag_ssx_patch_init(&pB, P, P->node0, P);
        AG_SSXD* ring = nullptr;
        for (auto& e : c.ends)
            end_at(&ring, e[0], e[1], (int)e[2], e[3], e[4]);
        AG_SPANPAIR pair = {};
        int dir = -1;
        double w = -1, par = -1;
        ag_ssx_side_split((int)xss_test::ids(ring).size(), 0, &pA, &pB, &ring, &pair, 0, &dir, &w, &par);
        EXPECT_EQ(dir, c.dir);
        EXPECT_NEAR(par, c.par, 1e-12);
        EXPECT_NEAR(w, c.weight, 1e-12);
        ag_ssxd_loop_free(&ring);
    }
}

TEST_F(XssLoopSearch, ACutGoesThroughACriticalPointWhereALoopIsPredicted)
{
    // The bump's top 0.2625 below the flat patch: the bump bulges towards
    // it, so a small loop is predicted around the point.
    AG_SURFACE* A = bump();
    AG_SURFACE* B = flat(0.3);
    AG_SSX_PATCH pA, pB;
    ag_ssx_patch_init(&pA, A, A->node0, A);
    ag_ssx_patch_init(&pB, B, B->node0, B);
    AG_SPANPAIR pair = {};
    auto critical = [&](double ua, double va, double ub, double vb) {
        ag_cnorm_loop_free(&pair.cnorm);
        AG_CNORM* c = ag_cnorm_add(&pair.cnorm);
        c->pVa[0] = ua, c->pVa[1] = va, c->pVb[0] = ub, c->pVb[1] = vb;
        double PA[3], PB[3];
        ag_srf_eval_pt(ua, va, A, PA);
        ag_srf_eval_pt(ub, vb, B, PB);
        c->dist = PB[2] - PA[2];
        return c;
    };
    AG_SSXD* ring = nullptr;
    int side = -1, dir = -1, err = 0;
    double par = -1;
    // In the middle of both: A at constant u (the first of equal weights).
    critical(0.5, 0.5, 0.5, 0.5);
    EXPECT_EQ(ag_ssx_choose_split(&pair, &pA, &pB, &ring, &side, &dir, &par, &err), 2);
    EXPECT_EQ(side, 0);
    EXPECT_EQ(dir, 0);
    EXPECT_EQ(par, 0.5);
    // On A's edge u = umax it is cut across that edge, at constant v.
    AG_CNORM* c = critical(1.0, 0.5, 0.5, 0.5);
    double w = 0;
    ASSERT_EQ(ag_ssx_cpt_split_weights(c, &pair, &ring, &pA, &pB, &side, &dir, &w), 1);
    EXPECT_EQ(side, 0);
    EXPECT_EQ(dir, 1);
    EXPECT_DOUBLE_EQ(w, 1.0);
    // At a corner of A: no cut from it; at a corner of B, A's weights count.
    c = critical(0.0, 1.0, 0.5, 0.5);
    EXPECT_EQ(ag_ssx_cpt_split_weights(c, &pair, &ring, &pA, &pB, &side, &dir, &w), 0);
    c = critical(0.25, 0.5, 0.0, 0.0);
    ASSERT_EQ(ag_ssx_cpt_split_weights(c, &pair, &ring, &pA, &pB, &side, &dir, &w), 1);
    EXPECT_EQ(side, 0);
    EXPECT_EQ(dir, 1);
    // A parameter next to a point of the pair is not clear.
    c = critical(0.5, 0.5, 0.5, 0.5);
    end_at(&ring, 0.5 + 5e-5, 0.2, -1);
    EXPECT_EQ(ag_ssx_split_clear(0, 0, 0.5, &pair, &ring, A, B), 0);
    EXPECT_EQ(ag_ssx_split_clear(0, 0, 0.5 + 2e-4, &pair, &ring, A, B), 1);
    ASSERT_EQ(ag_ssx_cpt_split_weights(c, &pair, &ring, &pA, &pB, &side, &dir, &w), 1);
    EXPECT_EQ(side, 0);
    EXPECT_EQ(dir, 1) << "A at constant u is refused beside the point";
    ag_ssxd_loop_free(&ring);
    // The loop test: the bump under the flat patch closes the gap; a flat
    // patch above a flat patch, or the bump below a patch above its top
    // by more than the loop could reach, does not.
    EXPECT_EQ(ag_ssx_cpt_loop_test(c, A, B), 1);
    AG_SURFACE* far = flat(1e4);
    EXPECT_EQ(ag_ssx_cpt_loop_test(c, A, far), 0);
    AG_SURFACE* low = flat(0.0);
    EXPECT_EQ(ag_ssx_cpt_loop_test(c, low, B), 0);
    ag_cnorm_loop_free(&pair.cnorm);
}
