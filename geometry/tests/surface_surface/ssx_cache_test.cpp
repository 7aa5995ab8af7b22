// The entity-pair cache: sorted rings, the cursor path, and keys that are
// the same for one corner or edge whichever patch reaches it, across
// closed seams and collapsed edges.
#include <algorithm>
#include <random>

#include "geometry/ag_ssx_cache.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"

namespace {

class SsxCacheTest : public OwningKernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        cache = ag_ssx_cache_new();
    }
    void TearDown() override
    {
        ag_ssx_cache_free(&cache);
        OwningKernelTest::TearDown();
    }
    // A bilinear surface with n x m spans over the unit square.
    AG_SURFACE* grid(int n, int m)
    {
        std::vector<double> pts;
        for (int j = 0; j <= m; ++j)
            for (int i = 0; i <= n; ++i)
                pts.insert(pts.end(), {double(i) / n, double(j) / m, 0.0});
        int err = 0;
        return own(ag_srf_build(1, n, nullptr, 1, m, nullptr, 0, 0, pts.data(), 3, 0, &err));
    }
    // The leaf whose span starts at node nd (only node matters here).
    static AG_XSS_BOX_NODE leaf_at(AG_SNODE* nd)
    {
        AG_XSS_BOX_NODE lf = {};
        lf.node = nd;
        return lf;
    }
    static AG_SNODE* span(AG_SURFACE* s, int i, int j)
    {
        AG_SNODE* nd = s->node0;
        for (int k = 0; k < i; ++k)
            nd = nd->unext;
        for (int k = 0; k < j; ++k)
            nd = nd->vnext;
        return nd;
    }
    AG_SSX_CACHE_LEAF* path(AG_SURFACE* A, AG_XSS_BOX_NODE* la, int modeA, int ia, AG_SURFACE* B, AG_XSS_BOX_NODE* lb,
                            int modeB, int ib, int find_only = 0)
    {
        AG_SSX_CACHE_REQ req = {cache, B, la, lb, ib, modeB};
        ag_ssx_cache_path(&req, modeA, ia, A, find_only);
        return cache->cursor;
    }
    AG_SSX_CACHE* cache = nullptr;
};

TEST_F(SsxCacheTest, RingsStaySortedAndFindWhatTheyHold)
{
    std::vector<AG_SSX_KEY> keys = {50, 10, 30, 70, 20, 60, 40, 5};
    std::vector<AG_SSX_CACHE_LEVEL*> made;
    for (AG_SSX_KEY k : keys)
        made.push_back(ag_ssx_cache_level1(cache, k, 0));
    std::vector<AG_SSX_KEY> order;
    AG_SSX_CACHE_LEVEL* h = cache->first;
    for (AG_SSX_CACHE_LEVEL* r = h; r; r = r->next == h ? nullptr : r->next) {
        order.push_back(r->key);
        EXPECT_EQ(r->next->prev, r);
        EXPECT_EQ(r->up, cache);
    }
    std::vector<AG_SSX_KEY> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(order, sorted);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(ag_ssx_cache_level1(cache, keys[i], 1), made[i]);
    EXPECT_EQ(ag_ssx_cache_level1(cache, 45, 1), nullptr);
    EXPECT_EQ(ag_ssx_cache_level1(cache, 1, 1), nullptr);
    EXPECT_EQ(ag_ssx_cache_level1(cache, 99, 1), nullptr);
}

TEST_F(SsxCacheTest, ASharedEdgeReachesOneLeafFromEitherPatch)
{
    AG_SURFACE* A = grid(2, 1);
    AG_SURFACE* B = grid(1, 1);
    AG_XSS_BOX_NODE a0 = leaf_at(span(A, 0, 0)), a1 = leaf_at(span(A, 1, 0)), b = leaf_at(B->node0);
    AG_SSX_CACHE_LEAF* via0 = path(A, &a0, 1, 1, B, &b, 2, 0);
    ASSERT_NE(via0, nullptr);
    via0->done = 1;
    AG_SSX_CACHE_LEAF* via1 = path(A, &a1, 1, 3, B, &b, 2, 0);
    EXPECT_EQ(via1, via0);
    // The shared corners too; a different corner gives another leaf.
    EXPECT_EQ(path(A, &a0, 0, 1, B, &b, 0, 2), path(A, &a1, 0, 0, B, &b, 0, 2));
    EXPECT_NE(path(A, &a0, 0, 0, B, &b, 0, 2), path(A, &a1, 0, 0, B, &b, 0, 2));
    // A new leaf starts with every answer unknown.
    EXPECT_EQ(path(A, &a0, 2, 0, B, &b, 2, 0)->done, 0u);
}

TEST_F(SsxCacheTest, FindOnlyMakesNothing)
{
    AG_SURFACE* A = grid(2, 2);
    AG_XSS_BOX_NODE a = leaf_at(A->node0), c = leaf_at(span(A, 1, 1));
    EXPECT_EQ(path(A, &a, 0, 0, A, &c, 0, 0, 1), nullptr);
    EXPECT_EQ(cache->first, nullptr);
    AG_SSX_CACHE_LEAF* made = path(A, &a, 0, 0, A, &c, 0, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(path(A, &a, 0, 0, A, &c, 0, 0, 1), made);
    // Only the leaf differs (corner 3 shares corner 0's u): not stored, and
    // the cursor is cleared; without a cursor a find-only request finds
    // nothing, a making one finds the stored leaf again.
    EXPECT_EQ(path(A, &a, 0, 0, A, &c, 0, 3, 1), nullptr);
    EXPECT_EQ(path(A, &a, 0, 0, A, &c, 0, 0, 1), nullptr);
    EXPECT_EQ(path(A, &a, 0, 0, A, &c, 0, 0), made);
    AG_SSX_CACHE_LEAF* other = path(A, &a, 0, 0, A, &c, 0, 3);
    EXPECT_NE(other, made);
    EXPECT_EQ(other->up, made->up);
}

TEST_F(SsxCacheTest, KeysAcrossASeamAndAPole)
{
    int code = 0;
    double c[3] = {0, 0, 0}, p[3] = {0, 0, -1}, q[3] = {0, 0, 1};
    AG_SURFACE* cyl = own(ag_srf_cylinder(p, q, 1.0, &code));
    AG_SURFACE* sph = own(ag_srf_sphere(c, 1.0, &code));
    ASSERT_TRUE(cyl->formu > 0 || cyl->formv > 0);
    ASSERT_TRUE(sph->poleu || sph->polev);
    // The seam: the last span's high corner is keyed as the first span's
    // low one.
    bool u_closed = cyl->formu > 0;
    AG_SNODE* first = cyl->node0;
    AG_SNODE* last = first;
    while ((u_closed ? last->unext->u : last->vnext->v) != (u_closed ? cyl->noden->u : cyl->noden->v))
        last = u_closed ? last->unext : last->vnext;
    AG_SSX_KEY k1, k2, m1, m2;
    ag_ssx_corner_key(last, cyl, u_closed ? 1 : 3, &k1, &k2);
    ag_ssx_corner_key(first, cyl, 0, &m1, &m2);
    EXPECT_EQ(k1, m1);
    EXPECT_EQ(k2, m2);
    // The pole: every corner on the collapsed edge gets one key.
    bool u_pole = sph->poleu & 1;
    std::vector<std::pair<AG_SSX_KEY, AG_SSX_KEY>> seen;
    for (AG_SNODE* nd = sph->node0; nd && (u_pole ? nd->v != sph->noden->v : nd->u != sph->noden->u);
         nd = u_pole ? nd->vnext : nd->unext) {
        ag_ssx_corner_key(nd, sph, 0, &k1, &k2);
        seen.push_back({k1, k2});
        ag_ssx_corner_key(nd, sph, u_pole ? 3 : 1, &k1, &k2);
        seen.push_back({k1, k2});
    }
    ASSERT_GT(seen.size(), 2u);
    for (auto& s : seen)
        EXPECT_EQ(s, seen.front());
    // An edge along the collapsed side is keyed alike from every span.
    int d;
    AG_SSX_KEY a1, a2;
    ag_ssx_edge_key(sph->node0, sph, u_pole ? 3 : 0, &k1, &k2, &d);
    AG_SNODE* next = u_pole ? sph->node0->vnext : sph->node0->unext;
    ag_ssx_edge_key(next, sph, u_pole ? 3 : 0, &a1, &a2, &d);
    EXPECT_EQ(k1, a1);
    EXPECT_EQ(k2, a2);
}

TEST_F(SsxCacheTest, SlotsAreFreedWithTheCache)
{
    AG_SURFACE* A = grid(1, 1);
    AG_XSS_BOX_NODE a = leaf_at(A->node0);
    AG_SSX_CACHE_LEAF* lf = path(A, &a, 0, 0, A, &a, 1, 0);
    lf->cp_report = static_cast<AG_SRF_PT_REPORT*>(ag_alloc(sizeof(AG_SRF_PT_REPORT)));
    lf->ec_near[1] = static_cast<AG_PONCRV*>(ag_alloc(sizeof(AG_PONCRV)));
    double P[3] = {1, 2, 3}, Q[3] = {4, 5, 6};
    lf->ee[2] = ag_ccxd_new(nullptr, nullptr, 0.25, 0.75, P, Q, 0, 0, 3);
    lf->ee[2]->at_s_knot = 1;
    ag_ccxd_ring_swap(lf->ee[2]);
    EXPECT_EQ(lf->ee[2]->s, 0.75);
    EXPECT_EQ(lf->ee[2]->A[0], 4);
    EXPECT_EQ(lf->ee[2]->at_t_knot, 1);
    EXPECT_EQ(lf->ee[2]->at_s_knot, 0);
}

TEST(SrfPtReportCopy, IsoPartsOnlyWhenFlagged)
{
    AG_SRF_PT_REPORT from = {}, to = {};
    from.on_u_iso = 0;
    from.u_iso_near.s = 5;
    from.on_v_iso = 1;
    from.v_iso_near.t = 7;
    from.uv[1] = 0.5;
    to.u_iso_near.s = -1;
    ag_srf_pt_report_copy(&from, &to);
    EXPECT_EQ(to.u_iso_near.s, -1);
    EXPECT_EQ(to.v_iso_near.t, 7);
    EXPECT_EQ(to.uv[1], 0.5);
}

}  // namespace
