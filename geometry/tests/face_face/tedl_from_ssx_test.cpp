// Traced branches as trimming-edge pairs: a branch crossing several span
// pairs becomes one twin pair whose three curves lie on both surfaces and
// agree with each other, ids and flags from the branch's ends; branches
// too short to trace give nothing; the surfaces' periodic forms come back.
#include <cmath>

#include "geometry/ag_tedl_from_ssx.h"
#include "geometry/ag_topology.h"
#include "geometry/tests/surface_surface/traced_chain_fixture.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

class TedlFromSsx : public TracedChainTest {
protected:
    void TearDown() override
    {
        ag_tedl_ring_free(&ringA);
        ag_tedl_ring_free(&ringB);
        if (hdr) {
            ag_xss_rings_free(hdr);
            ag_xss_header_free(&hdr);
        }
        TracedChainTest::TearDown();
    }
    // The ellipse where a plane tilted by phi about x cuts the unit
    // cylinder about z, A the cylinder (closed around its axis, made
    // periodic there) and B the plane.
    PtTan ellipse(double phi)
    {
        AG_SURFACE* cyl = cylinder_z(1.0);
        double p[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, std::cos(phi), std::sin(phi)}, rect[4] = {-5, -5, 5, 5};
        surfaces(cyl, own(ag_srf_plane_rect(p, a, b, rect)));
        (cyl->formu == 1 ? cyl->formu : cyl->formv) = 2;
        fA.srf = work.srfA;
        fB.srf = work.srfB;
        hdr = ag_xss_header_new(work.srfA, work.srfB, 1e-10, tol, nullptr, nullptr, nullptr);
        double k = std::tan(phi);
        return [k](double t, double* P, double* T) {
            P[0] = std::cos(t), P[1] = std::sin(t), P[2] = k * std::sin(t);
            T[0] = -std::sin(t), T[1] = std::cos(t), T[2] = k * std::cos(t);
        };
    }
    static int ring_size(const AG_TEDL* r)
    {
        int n = 0;
        for (const AG_TEDL* e = r; e; e = e->next == r ? nullptr : e->next)
            ++n;
        return n;
    }
    // Largest distance between the (u, v) curve's image on srf and the 3D
    // curve at the same parameters.
    static double pcurve_gap(AG_SURFACE* srf, AG_CURVE* pc, AG_CURVE* crv, int n)
    {
        double dom[2], worst = 0;
        ag_crv_get_domain(crv, dom);
        for (int i = 0; i <= n; ++i) {
            double t = dom[0] + (dom[1] - dom[0]) * i / n, uv[3], S[3], X[3];
            ag_crv_pt_at(pc, t, uv);
            ag_crv_pt_at(crv, t, X);
            ag_srf_eval_pt(uv[0], uv[1], srf, S);
            worst = std::max(worst, dist(S, X));
        }
        return worst;
    }

    AG_FACE fA = {}, fB = {};
    AG_XSS_HEADER* hdr = nullptr;
    AG_TEDL *ringA = nullptr, *ringB = nullptr;
};

}  // namespace

TEST_F(TedlFromSsx, BranchesAcrossSpanPairsBecomeOneJoinedTwinPairEach)
{
    PtTan f = ellipse(0.4);
    AG_SURFACE* cyl = work.srfA;
    int formu = cyl->formu, formv = cyl->formv;
    double s = seam_of(cyl);
    segs = chain(f, s + 0.2, s + 2.9, 8, 10, 11);
    ASSERT_GT(runs, 1) << "the branch should cross knot lines";
    segs->ssxd0->ss_tan = 1;
    chain(f, s + 3.2, s + 6.0, 8, 12, 13);
    // A curve segment from before is replaced by the edges.
    hdr->cseg0 = ag_xss_cseg_new(nullptr, 0, 0, nullptr, nullptr, nullptr, AG_XSS_CSEG_CODES{});
    int err = 0;
    EXPECT_EQ(ag_tedl_pairs_from_ssx(&fA, &fB, &work, hdr, segs, &ringA, &ringB, &err), 2);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(hdr->cseg0, nullptr);
    EXPECT_EQ(cyl->formu, formu);
    EXPECT_EQ(cyl->formv, formv);
    ASSERT_EQ(ring_size(ringA), 2);
    ASSERT_EQ(ring_size(ringB), 2);
    const int ids[2][2] = {{10, 11}, {12, 13}};
    AG_TEDL *a = ringA, *b = ringB;
    for (int i = 0; i < 2; ++i, a = a->next, b = b->next) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a->V_id0, ids[i][0]);
        EXPECT_EQ(a->V_id1, ids[i][1]);
        EXPECT_EQ(b->V_id0, ids[i][0]);
        EXPECT_EQ(b->V_id1, ids[i][1]);
        EXPECT_EQ(a->ff_tan0, i == 0);
        EXPECT_EQ(b->ff_tan0, i == 0);
        EXPECT_EQ(a->lhs, 1);
        EXPECT_EQ(a->rhs, -1);
        EXPECT_EQ(b->lhs, -1);
        EXPECT_EQ(b->rhs, 1);
        ASSERT_NE(a->te, nullptr);
        ASSERT_NE(b->te, nullptr);
        EXPECT_EQ(a->te->twin, b->te);
        EXPECT_EQ(b->te->twin, a->te);
        EXPECT_EQ(b->te->edge, nullptr);
        AG_CURVE* crv = static_cast<AG_CURVE*>(a->te->edge);
        ASSERT_NE(crv, nullptr);
        // The pieces of the span pairs are joined into one spline.
        EXPECT_EQ(crv->nbs, 1);
        EXPECT_LT(off_surfaces(crv, 400), tol);
        EXPECT_LT(pcurve_gap(work.srfA, a->te->pedge, crv, 400), 4 * tol);
        EXPECT_LT(pcurve_gap(work.srfB, b->te->pedge, crv, 400), 4 * tol);
        // From the branch's first point to its last.
        double dom[2], P[3];
        ag_crv_get_domain(crv, dom);
        ag_crv_pt_at(crv, dom[0], P);
        AG_PSEG* g = i == 0 ? segs : segs->next;
        EXPECT_LT(dist(P, g->ssxd0->V), tol);
        ag_crv_pt_at(crv, dom[1], P);
        EXPECT_LT(dist(P, g->ssxd0->prev->V), tol);
    }
}

TEST_F(TedlFromSsx, BranchesTooShortToTraceGiveNothing)
{
    PtTan f = ellipse(0.3);
    double s = seam_of(work.srfA);
    int err = 0;
    // No branches at all, then one of a single point.
    EXPECT_EQ(ag_tedl_pairs_from_ssx(&fA, &fB, &work, hdr, nullptr, &ringA, &ringB, &err), 0);
    segs = chain(f, s + 0.2, s + 2.0, 4, 1, 2);
    AG_SSXD* lone = nullptr;
    Sample p = sample(f, s + 4.0);
    add(&lone, p, p.spanA, p.spanB, -1);
    AG_PSEG* single = ag_pseg_new(segs, lone, lone, 0, 0, 0, 0);
    EXPECT_EQ(ag_tedl_pairs_from_branch(&work, &fA, &fB, single, tol, &ringA, &ringB, &err), 0);
    EXPECT_EQ(ringA, nullptr);
    EXPECT_EQ(ringB, nullptr);
    // A branch whose first run is one point (the span pair changes right
    // after it) gives nothing either; the good branch still gives its edge.
    AG_SSXD* loop = nullptr;
    Sample q0 = sample(f, s + 4.6), q1 = sample(f, s + 4.8), far = sample(f, s + 1.0);
    ASSERT_NE(far.spanA, q1.spanA);
    add(&loop, q0, far.spanA, q0.spanB, -1);
    add(&loop, q1, q1.spanA, q1.spanB, 1);
    ag_pseg_new(segs, loop, loop->prev, 0, 0, 0, 0);
    EXPECT_EQ(ag_tedl_pairs_from_ssx(&fA, &fB, &work, hdr, segs, &ringA, &ringB, &err), 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ring_size(ringA), 1);
    EXPECT_EQ(ring_size(ringB), 1);
    EXPECT_EQ(ringA->V_id0, 1);
    EXPECT_EQ(ringA->V_id1, 2);
}

TEST_F(TedlFromSsx, RefusedAllocationsLeaveNothingBehind)
{
    PtTan f = ellipse(0.5);
    double s = seam_of(work.srfA);
    // One branch across two span pairs: traced, joined, tidied.
    segs = chain(f, s + 1.2, s + 2.0, 2, 1, 2);
    ASSERT_EQ(runs, 2);
    int err = 0;
    const long before = kernel_test::total_allocations();
    ASSERT_EQ(ag_tedl_pairs_from_ssx(&fA, &fB, &work, hdr, segs, &ringA, &ringB, &err), 1);
    const long needed = kernel_test::total_allocations() - before;
    ag_tedl_ring_free(&ringA);
    ag_tedl_ring_free(&ringB);
    int formu = work.srfA->formu, formv = work.srfA->formv;
    ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
    for (long n = 0; n < needed; ++n) {
        const long live = kernel_test::live_allocations();
        kernel_test::refuse_at() = n;
        err = 0;
        ag_tedl_pairs_from_ssx(&fA, &fB, &work, hdr, segs, &ringA, &ringB, &err);
        kernel_test::refuse_at() = -1;
        EXPECT_EQ(work.srfA->formu, formu);
        EXPECT_EQ(work.srfA->formv, formv);
        ag_tedl_ring_free(&ringA);
        ag_tedl_ring_free(&ringB);
        if (!kernel_test::pools_on()) {
            EXPECT_EQ(kernel_test::live_allocations(), live) << "refusal " << n;
        }
    }
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
}
