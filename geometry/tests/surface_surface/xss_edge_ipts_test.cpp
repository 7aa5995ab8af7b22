// Inactive points along a span edge: the per-edge tallies (a lone corner
// point does not count), and connecting the outermost inactive points of
// the one edge that holds them when the intersection runs along it.
#include <algorithm>
#include <vector>

#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_spanpair.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

#define RING_EACH(T, p, head) for (T* p = (head); p; p = p->next == (head) ? nullptr : p->next)

class XssEdgeIptsTest : public KernelTest {
protected:
    // A: z = 0 over [0, 1]^2 in 2 x 2 spans (x = u, y = v); B: the plane
    // x = 0.5 (u = y, v = z + 0.5). They meet along A's knot line u = 0.5,
    // the high u edge of A's first span, travelling towards -y.
    void SetUp() override
    {
        KernelTest::SetUp();
        std::vector<double> pts;
        for (int j = 0; j <= 2; ++j)
            for (int i = 0; i <= 2; ++i)
                pts.insert(pts.end(), {0.5 * i, 0.5 * j, 0.0});
        int err = 0;
        A = ag_srf_build(1, 2, nullptr, 1, 2, nullptr, 0, 0, pts.data(), 3, 0, &err);
        ag_srf_reparam_u(A, 0, 1);
        ag_srf_reparam_v(A, 0, 1);
        double p[3] = {0.5, 0, -0.5}, a[3] = {0, 1, 0}, b[3] = {0, 0, 1}, rect[4] = {0, 0, 1, 1};
        B = ag_srf_plane_rect(p, a, b, rect);
        bispan.srfA = A;
        bispan.srfB = B;
        pair = ag_xss_spanpair_get(&bispan, A->node0, B->node0);
        ag_srf_find_span(0.2, 0.2, A);
        patchA = ag_srf_forms_span_patch(A, &formsA, &err);
        ag_srf_find_span(0.5, 0.5, B);
        patchB = ag_srf_forms_span_patch(B, &formsB, &err);
    }
    void TearDown() override
    {
        ag_pseg_loop_free(&psegs);
        ag_xss_bispan_free(&bispan);
        ag_srf_forms_free(&formsA);
        ag_srf_forms_free(&formsB);
        for (AG_SURFACE* s : {A, B}) {
            void* q = s;
            ag_free(&q);
        }
        KernelTest::TearDown();
    }
    // An inactive point on the line at y, on A's edge `edgeA` (corner -1)
    // or A's corner `cornerA`.
    AG_IPT* ipt(int V_id, double y, int edgeA, int cornerA = -1)
    {
        double V[3] = {0.5, y, 0}, uvA[2] = {0.5, y}, uvB[2] = {y, 0.5};
        return ag_ipt_new(V, V, &bispan, V_id, uvA, uvB, cornerA, edgeA, -1, -1, 3, pair);
    }
    // An entering and a leaving point at the vertex, undistributed.
    void vertex_points(int V_id, double y)
    {
        for (int sei : {-1, 1}) {
            AG_SSXD* q = ag_ssxd_add(&bispan.undistributed);
            q->V_id = V_id;
            q->s_e_i = sei;
            q->V[0] = 0.5, q->V[1] = y;
            q->A.pV[0] = 0.5, q->A.pV[1] = y;
            q->B.pV[0] = y, q->B.pV[1] = 0.5;
            q->dV[1] = -1;
        }
    }
    std::vector<int> undistributed_ids() const
    {
        std::vector<int> out;
        RING_EACH(AG_SSXD, q, bispan.undistributed)
        out.push_back(q->V_id);
        return out;
    }
    AG_SURFACE *A = nullptr, *B = nullptr, *patchA = nullptr, *patchB = nullptr;
    AG_SRF_FORMS *formsA = nullptr, *formsB = nullptr;
    AG_XSS_BISPAN bispan = {};
    AG_SPANPAIR* pair = nullptr;
    AG_PSEG* psegs = nullptr;
};

TEST_F(XssEdgeIptsTest, TalliesCountEdgesAndKeepTheirExtremes)
{
    AG_IPT* lo = ipt(1, 0.1, 1);
    ipt(2, 0.25, 1);
    AG_IPT* hi = ipt(3, 0.4, 1);
    AG_IPT_TALLY ta, tb;
    ag_ipt_edge_tallies(pair->ipt, &ta, &tb);
    EXPECT_EQ(ta.count[1], 3);
    EXPECT_EQ(ta.ext[1][0], lo);
    EXPECT_EQ(ta.ext[1][1], hi);
    EXPECT_EQ(ta.count[0] + ta.count[2] + ta.count[3], 0);
    EXPECT_EQ(tb.count[0] + tb.count[1] + tb.count[2] + tb.count[3], 0);
    // A corner point counts for both its edges, at its end of each; alone
    // on an edge it does not make that edge count.
    AG_IPT* c2 = ipt(4, 0.5, -1, 2);
    ag_ipt_edge_tallies(pair->ipt, &ta, &tb);
    EXPECT_EQ(ta.count[1], 4);
    EXPECT_EQ(ta.ext[1][1], c2);
    EXPECT_EQ(ta.count[2], 0);
}

TEST_F(XssEdgeIptsTest, TheOutermostPointsOfTheEdgeAreConnectedAndThoseBetweenDropped)
{
    ipt(1, 0.1, 1);
    ipt(2, 0.25, 1);
    ipt(3, 0.4, 1);
    vertex_points(1, 0.1);
    vertex_points(2, 0.25);
    vertex_points(3, 0.4);
    int err = 0;
    EXPECT_EQ(ag_spanpair_resolve_edge_ipts(&bispan, patchA, patchB, pair, &psegs, &err), 1);
    EXPECT_EQ(err, 0);
    // Travelling -y: entering at y = 0.4, leaving at y = 0.1.
    ASSERT_NE(psegs, nullptr);
    EXPECT_EQ(psegs->next, psegs);
    AG_SSXD* in = psegs->ssxd0;
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->V_id, 3);
    EXPECT_LT(in->s_e_i, 0);
    EXPECT_EQ(in->next->V_id, 1);
    EXPECT_GT(in->next->s_e_i, 0);
    EXPECT_NE(in->A.pc_on_s, 0);
    EXPECT_NE(in->spAspB, nullptr);
    EXPECT_EQ(in->spAspB, in->next->spAspB);
    // The middle vertex's points are gone; one point of each end is left.
    std::vector<int> left = undistributed_ids();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<int>{1, 3}));
    // Asked again, the two are connected already.
    EXPECT_EQ(ag_spanpair_resolve_edge_ipts(&bispan, patchA, patchB, pair, &psegs, &err), -1);
    left = undistributed_ids();
    EXPECT_EQ(left.size(), 2u);
}

TEST_F(XssEdgeIptsTest, PointsOnTwoEdgesOrAloneGiveNoEdge)
{
    struct Case {
        std::vector<std::vector<double>> pts;  // (V_id, y, edgeA, cornerA)
    } cases[] = {
        {{{1, 0.1, 1, -1}, {2, 0.3, 3, -1}}},  // two edges of A
        {{{1, 0.1, 1, -1}}},                   // one point only
        {{{1, 0.5, -1, 2}, {2, 0.5, -1, 2}}},  // a corner, on two edges
    };
    for (const Case& c : cases) {
        ag_ipt_loop_free(&pair->ipt);
        for (const auto& p : c.pts) {
            ipt(int(p[0]), p[1], int(p[2]), int(p[3]));
            vertex_points(int(p[0]), p[1]);
        }
        int err = 0;
        EXPECT_EQ(ag_spanpair_resolve_edge_ipts(&bispan, patchA, patchB, pair, &psegs, &err), 0);
        EXPECT_EQ(psegs, nullptr);
        EXPECT_EQ(undistributed_ids().size(), 2 * c.pts.size());
        ag_ssxd_loop_free(&bispan.undistributed);
    }
}

}  // namespace
