// Boundary crossing points of overlapping span patches: every owned edge
// of a leaf is intersected once with each partner patch it reaches, the
// rings land in the partner entries, corners and edges shared by
// neighbouring leaves are answered once through the entity-pair cache, and
// an error or the user hook ends the passes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/ag_xss_boundary.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/surface_surface/xss_work_helpers.h"

namespace {

using Map = std::function<std::vector<double>(double, double)>;

// A: z = 0 over [0, 1]^2 (x = u, y = v), of 2 x 2 degree-1 spans.
std::vector<double> flat(double u, double v) { return {u, v, 0}; }
// The plane x = 0.3 with y = 1.2 u - 0.15, z = v - 0.4: B's knot lines lie
// at y = 0.45 and z = 0.1, away from A's.
std::vector<double> apart(double u, double v) { return {0.3, 1.2 * u - 0.15, v - 0.4}; }
// The plane x = 0.3 with y = u, z = v - 0.4: B's knot line y = 0.5 (the
// edge its leaves (0, 0) and (1, 0) share) crosses A's knot line y = 0.5.
std::vector<double> edges_meet(double u, double v) { return {0.3, u, v - 0.4}; }
// The plane x = y through A's corners (0, 0), (0.5, 0.5) and (1, 1), all
// inside B's patches (B's v = 0.4 there).
std::vector<double> diagonal(double u, double v) { return {1.2 * u - 0.15, 1.2 * u - 0.15, v - 0.4}; }

class XssBoundaryTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        A = grid(flat);
    }
    void TearDown() override
    {
        ag_set_user_hook(nullptr);
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        ag_xss_bispan_free(&bispan);
        for (AG_SURFACE* s : {A, B}) {
            void* p = s;
            ag_free(&p);
        }
        KernelTest::TearDown();
    }
    static AG_SURFACE* grid(const Map& at)
    {
        AG_SURFACE* s = xss_test::grid_2x2(at);
        EXPECT_NE(s, nullptr);
        return s;
    }
    // B from the map, and fresh trees of A and B.
    void use(const Map& at)
    {
        if (!B)
            B = grid(at);
        ag_xss_bispan_free(&bispan);
        bispan = {};
        bispan.srfA = A;
        bispan.srfB = B;
        bispan.eps = 1e-6;
        int err = 0;
        ag_srf_box_trees(A, B, 0, 1e-6, &bispan.treeA, &bispan.treeB, &err);
        ASSERT_EQ(err, 0);
    }
    // The leaf of the tree whose span starts at (u, v).
    static AG_XSS_BOX_NODE* leaf(AG_XSS_BOX_NODE* tree, double u, double v)
    {
        for (AG_XSS_BOX_NODE* l = ag_box_tree_first_leaf(tree); l; l = ag_box_tree_next_leaf(l))
            if (*l->node->u == u && *l->node->v == v)
                return l;
        ADD_FAILURE() << "no leaf at " << u << ", " << v;
        return nullptr;
    }
    AG_SSX_ASK ask(AG_XSS_BOX_NODE* a, AG_XSS_BOX_NODE* b) { return {bispan.cache, A, B, a, b, 0.0}; }
    // The cache's leaf for entity (modeA, ia) of a against (modeB, ib) of b.
    AG_SSX_CACHE_LEAF* cached(AG_XSS_BOX_NODE* a, int modeA, int ia, AG_XSS_BOX_NODE* b, int modeB, int ib)
    {
        AG_SSX_CACHE_REQ req = {bispan.cache, B, a, b, ib, modeB};
        return ag_ssx_cache_find(&req, modeA, ia, A);
    }
    static bool known(const AG_SSX_CACHE_LEAF* lf, int shift) { return ((lf->done >> shift) & 3u) == 1u; }
    // Every edge point stored in the tree's partner entries; each lies on
    // its edge's surface and on the partner surface.
    std::vector<const AG_CSXD*> edge_points(AG_XSS_BOX_NODE* tree, AG_SURFACE* other)
    {
        std::vector<const AG_CSXD*> out;
        for (AG_XSS_BOX_NODE* l = ag_box_tree_first_leaf(tree); l; l = ag_box_tree_next_leaf(l))
            for (AG_LEAF_PAIR* lp = l->pairs; lp; lp = lp->next == l->pairs ? nullptr : lp->next)
                for (AG_CSXD* head : lp->edge_pts)
                    for (AG_CSXD* p = head; p; p = p->next == head ? nullptr : p->next) {
                        double S[3];
                        EXPECT_TRUE(ag_srf_eval_pt(p->uv[0], p->uv[1], other, S) >= 0);
                        EXPECT_LT(ag_v_dist(S, p->S, 3), 1e-9);
                        EXPECT_LT(p->dist, 1e-6);
                        EXPECT_NEAR(p->dist, ag_v_dist(p->C, p->S, 3), 1e-15);
                        out.push_back(p);
                    }
        return out;
    }
    std::vector<double> edge_point_ys(AG_XSS_BOX_NODE* tree, AG_SURFACE* other)
    {
        std::vector<double> ys;
        for (const AG_CSXD* p : edge_points(tree, other))
            ys.push_back(p->C[1]);
        std::sort(ys.begin(), ys.end());
        return ys;
    }
    AG_SURFACE* A = nullptr;
    AG_SURFACE* B = nullptr;
    AG_XSS_BISPAN bispan = {};
};

// A's knot lines y = 0, 0.5, 1 cross B once each (the shared inner edge
// is intersected by the one leaf that owns it); of B's edges only the knot
// line y = 0.45 reaches A.
TEST_F(XssBoundaryTest, EachOwnedEdgeCrossingIsFoundOnce)
{
    use(apart);
    int err = 0;
    ag_ssx_bnd_points(&bispan, 0.0, &err);
    ASSERT_EQ(err, 0);
    std::vector<double> a = edge_point_ys(bispan.treeA, B), b = edge_point_ys(bispan.treeB, A);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_NEAR(a[0], 0.0, 1e-9);
    EXPECT_NEAR(a[1], 0.5, 1e-9);
    EXPECT_NEAR(a[2], 1.0, 1e-9);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NEAR(b[0], 0.45, 1e-9);
}

// A's corner (0.5, 0.5) is shared by its four leaves and lies inside B's
// leaf at (0.5, 0): the edges of two A leaves end there, and both ask the
// cache for the one report, which their points at the corner carry.
TEST_F(XssBoundaryTest, ASharedCornerOnTheOtherSurfaceIsAnsweredOnce)
{
    use(diagonal);
    int err = 0;
    ag_ssx_bnd_points(&bispan, 0.0, &err);
    ASSERT_EQ(err, 0);
    AG_XSS_BOX_NODE *low = leaf(bispan.treeA, 0, 0), *high = leaf(bispan.treeA, 0.5, 0.5);
    AG_XSS_BOX_NODE* PB = leaf(bispan.treeB, 0.5, 0);
    AG_SSX_CACHE_LEAF* lf = cached(low, 0, 2, PB, 2, 0);
    ASSERT_NE(lf, nullptr);
    EXPECT_EQ(cached(high, 0, 0, PB, 2, 0), lf);
    EXPECT_TRUE(known(lf, AG_SSX_DONE_CP));
    ASSERT_NE(lf->cp_report, nullptr);
    EXPECT_TRUE(lf->cp_report->on_srf);
    EXPECT_NEAR(lf->cp_report->uv[0], 0.65 / 1.2, 1e-9);
    EXPECT_NEAR(lf->cp_report->uv[1], 0.4, 1e-9);
    // Asked again through either leaf, the stored report comes back, also
    // after a lookup that found nothing (B's leaf above lies off A).
    EXPECT_EQ(cached(low, 0, 2, leaf(bispan.treeB, 0, 0.5), 2, 0), nullptr);
    AG_SSX_ASK q = ask(high, PB);
    EXPECT_EQ(ag_ssx_corner_patch(&q, 0, &err), lf->cp_report);
    ASSERT_EQ(err, 0);
    int at_corner = 0;
    for (const AG_CSXD* p : edge_points(bispan.treeA, B))
        if (std::fabs(p->C[0] - 0.5) < 1e-9 && std::fabs(p->C[1] - 0.5) < 1e-9) {
            ++at_corner;
            EXPECT_EQ(p->uv[0], lf->cp_report->uv[0]);
            EXPECT_EQ(p->uv[1], lf->cp_report->uv[1]);
        }
    EXPECT_GE(at_corner, 2);
}

// B's edge y = 0.5 is shared by its leaves at (0, 0) and (0.5, 0); A's
// edge y = 0.5 crosses it at (0.3, 0.5, 0). The crossing is computed once,
// for the first of the two partners, and the B pass takes it turned round.
TEST_F(XssBoundaryTest, AnEdgeCrossingOnASharedEdgeIsComputedOnceAndReused)
{
    use(edges_meet);
    int err = 0;
    bispan.cache = ag_ssx_cache_new();
    ASSERT_NE(bispan.cache, nullptr);
    ag_ssx_bnd_points_a(&bispan, 0.0, 0, nullptr, nullptr, nullptr, &err);
    ASSERT_EQ(err, 0);
    // A's leaf at (0, 0) owns its edge 2 (y = 0.5).
    AG_XSS_BOX_NODE* PA = leaf(bispan.treeA, 0, 0);
    ASSERT_TRUE(PA->edge_own[2]);
    AG_XSS_BOX_NODE *left = leaf(bispan.treeB, 0, 0), *right = leaf(bispan.treeB, 0.5, 0);
    AG_SSX_CACHE_LEAF* lf = cached(PA, 1, 2, left, 1, 1);
    ASSERT_NE(lf, nullptr);
    EXPECT_EQ(cached(PA, 1, 2, right, 1, 3), lf);
    const int slot = 2 * 0 + 1;  // A's edge along u, B's along v
    EXPECT_TRUE(known(lf, AG_SSX_DONE_EE + 2 * slot));
    ASSERT_NE(lf->ee[slot], nullptr);
    EXPECT_EQ(lf->ee[slot]->next, lf->ee[slot]);
    EXPECT_NEAR(lf->ee[slot]->s, 0.3, 1e-9);
    EXPECT_NEAR(lf->ee[slot]->t, 0.4, 1e-9);
    // Both partners' rings of A's edge hold the crossing.
    int found = 0;
    for (AG_LEAF_PAIR* lp = PA->pairs; lp; lp = lp->next == PA->pairs ? nullptr : lp->next)
        for (AG_CSXD* p = lp->edge_pts[2]; p; p = p->next == lp->edge_pts[2] ? nullptr : p->next)
            found += std::fabs(p->C[0] - 0.3) < 1e-9;
    EXPECT_EQ(found, 2);
    AG_CCXD* ring = lf->ee[slot];
    ag_ssx_bnd_points_b(&bispan, 0.0, 0, nullptr, nullptr, nullptr, &err);
    ASSERT_EQ(err, 0);
    const int swapped = 0 + 2 * 1;
    EXPECT_EQ(lf->ee[slot], nullptr);
    ASSERT_EQ(lf->ee_swapped[swapped], ring);
    EXPECT_NEAR(ring->s, 0.4, 1e-9);
    EXPECT_NEAR(ring->t, 0.3, 1e-9);
    // B's shared edge is intersected by its owner only; the crossing lies
    // on both A leaves that share A's edge, so each of them gets it.
    EXPECT_NE(left->edge_own[1], right->edge_own[3]);
    AG_XSS_BOX_NODE* owner = left->edge_own[1] ? left : right;
    const int e = left->edge_own[1] ? 1 : 3;
    auto crossings = [](AG_XSS_BOX_NODE* l, int edge) {
        int n = 0;
        for (AG_LEAF_PAIR* lp = l->pairs; lp; lp = lp->next == l->pairs ? nullptr : lp->next)
            for (AG_CSXD* p = lp->edge_pts[edge]; p; p = p->next == lp->edge_pts[edge] ? nullptr : p->next)
                n += std::fabs(p->C[1] - 0.5) < 1e-9 && std::fabs(p->C[2]) < 1e-9;
        return n;
    };
    EXPECT_EQ(crossings(owner, e), 2);
    EXPECT_EQ(crossings(owner == left ? right : left, 4 - e), 0);
}

// The B pass asks for a crossing the A pass never stored: none, and the
// answer is known from then on; without the cache's leaf nothing is made.
TEST_F(XssBoundaryTest, ASwappedCrossingNeverStoredIsNone)
{
    use(apart);
    bispan.cache = ag_ssx_cache_new();
    ASSERT_NE(bispan.cache, nullptr);
    AG_XSS_BOX_NODE *a = leaf(bispan.treeA, 0, 0), *b = leaf(bispan.treeB, 0, 0);
    AG_SSX_ASK q = ask(a, b);
    EXPECT_EQ(ag_ssx_ee_swapped(&q, 0, 1), nullptr);
    EXPECT_EQ(bispan.cache->first, nullptr);
    AG_SSX_CACHE_REQ req = {bispan.cache, B, a, b, 1, 1};
    ag_ssx_cache_path(&req, 1, 0, A, 0);
    AG_SSX_CACHE_LEAF* lf = bispan.cache->cursor;
    ASSERT_NE(lf, nullptr);
    EXPECT_EQ(ag_ssx_ee_swapped(&q, 0, 1), nullptr);
    EXPECT_TRUE(known(lf, AG_SSX_DONE_EE_SWAPPED + 2 * 2));
}

// Every allocation of a whole run refused in turn: each run ends with an
// error, or with every point of the full run; nothing is left behind.
TEST_F(XssBoundaryTest, AFailureOfACalledRoutineEndsThePasses)
{
    use(diagonal);
    int err = 0;
    const long before = kernel_test::total_allocations();
    ag_ssx_bnd_points(&bispan, 0.0, &err);
    ASSERT_EQ(err, 0);
    const long needed = kernel_test::total_allocations() - before;
    const size_t na = edge_points(bispan.treeA, B).size(), nb = edge_points(bispan.treeB, A).size();
    ASSERT_GT(na + nb, 0u);
    int failed = 0;
    for (long n = 0; n < needed; ++n) {
        use(diagonal);
        const long live = kernel_test::live_allocations();
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = n;
        err = 0;
        ag_ssx_bnd_points(&bispan, 0.0, &err);
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        if (err) {
            ++failed;
        } else {
            EXPECT_EQ(edge_points(bispan.treeA, B).size(), na) << "refusal " << n;
            EXPECT_EQ(edge_points(bispan.treeB, A).size(), nb) << "refusal " << n;
        }
        ag_xss_bispan_free(&bispan);
        bispan = {};
        if (!kernel_test::pools_on()) {
            EXPECT_LE(kernel_test::live_allocations(), live) << "refusal " << n;
        }
    }
    EXPECT_GT(failed, 0);
}

int hook_calls = 0;
void* stop_now() { return reinterpret_cast<void*>(1); }
void* stop_at_second() { return ++hook_calls >= 2 ? reinterpret_cast<void*>(1) : nullptr; }

TEST_F(XssBoundaryTest, TheUserHookStopsThePasses)
{
    use(apart);
    ag_set_user_hook(stop_now);
    int err = 0;
    ag_ssx_bnd_points(&bispan, 0.0, &err);
    EXPECT_EQ(err, -1);
    EXPECT_TRUE(edge_point_ys(bispan.treeA, B).empty());
    EXPECT_TRUE(edge_point_ys(bispan.treeB, A).empty());
    ASSERT_NE(bispan.cache, nullptr);
    EXPECT_EQ(bispan.cache->first, nullptr);
}

// Stopped at the second leaf, the first leaf's points and the cache's
// answers for them stay.
TEST_F(XssBoundaryTest, AStopLeavesWhatWasStored)
{
    use(diagonal);
    hook_calls = 0;
    ag_set_user_hook(stop_at_second);
    int err = 0;
    ag_ssx_bnd_points(&bispan, 0.0, &err);
    EXPECT_EQ(err, -1);
    EXPECT_FALSE(edge_points(bispan.treeA, B).empty());
    EXPECT_TRUE(edge_points(bispan.treeB, A).empty());
    ASSERT_NE(bispan.cache, nullptr);
    EXPECT_NE(bispan.cache->first, nullptr);
}

}  // namespace
