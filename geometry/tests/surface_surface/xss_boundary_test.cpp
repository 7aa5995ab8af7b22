// Boundary crossing points of overlapping span patches: every owned edge
// of a leaf is intersected once with each partner patch it reaches, the
// rings land in the partner entries, and the user hook stops the passes.
#include <algorithm>
#include <vector>

#include "geometry/ag_xss_boundary.h"
#include "geometry/tests/surface_surface/xss_work_helpers.h"

namespace {

class XssBoundaryTest : public KernelTest {
protected:
    // A: z = 0 over [0, 1]^2 (x = u, y = v); B: the plane x = 0.3 with
    // y = 1.2 u - 0.15, z = v - 0.4; both of 2 x 2 degree-1 spans, B's knot
    // lines at y = 0.45 and z = 0.1, away from A's.
    void SetUp() override
    {
        KernelTest::SetUp();
        A = grid([](double u, double v) { return std::vector<double>{u, v, 0}; });
        B = grid([](double u, double v) { return std::vector<double>{0.3, 1.2 * u - 0.15, v - 0.4}; });
        bispan.srfA = A;
        bispan.srfB = B;
        bispan.eps = 1e-6;
        int err = 0;
        ag_srf_box_trees(A, B, 0, 1e-6, &bispan.treeA, &bispan.treeB, &err);
        ASSERT_EQ(err, 0);
    }
    void TearDown() override
    {
        ag_set_user_hook(nullptr);
        ag_xss_bispan_free(&bispan);
        for (AG_SURFACE* s : {A, B}) {
            void* p = s;
            ag_free(&p);
        }
        KernelTest::TearDown();
    }
    template <class F>
    static AG_SURFACE* grid(F at)
    {
        AG_SURFACE* s = xss_test::grid_2x2(at);
        EXPECT_NE(s, nullptr);
        return s;
    }
    // The y of every edge point stored in the tree's partner entries; each
    // point lies on its edge's surface and on the partner surface.
    std::vector<double> edge_point_ys(AG_XSS_BOX_NODE* tree, AG_SURFACE* other)
    {
        std::vector<double> ys;
        for (AG_XSS_BOX_NODE* l = ag_box_tree_first_leaf(tree); l; l = ag_box_tree_next_leaf(l))
            for (AG_LEAF_PAIR* lp = l->pairs; lp; lp = lp->next == l->pairs ? nullptr : lp->next)
                for (AG_CSXD* head : lp->edge_pts)
                    for (AG_CSXD* p = head; p; p = p->next == head ? nullptr : p->next) {
                        double S[3];
                        EXPECT_TRUE(ag_srf_eval_pt(p->uv[0], p->uv[1], other, S));
                        EXPECT_LT(ag_v_dist(S, p->S, 3), 1e-9);
                        EXPECT_LT(p->dist, 1e-6);
                        EXPECT_NEAR(p->dist, ag_v_dist(p->C, p->S, 3), 1e-15);
                        ys.push_back(p->C[1]);
                    }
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

void* stop_now() { return reinterpret_cast<void*>(1); }

TEST_F(XssBoundaryTest, TheUserHookStopsThePasses)
{
    ag_set_user_hook(stop_now);
    int err = 0;
    ag_ssx_bnd_points(&bispan, 0.0, &err);
    EXPECT_EQ(err, -1);
    EXPECT_TRUE(edge_point_ys(bispan.treeA, B).empty());
    EXPECT_TRUE(edge_point_ys(bispan.treeB, A).empty());
}

}  // namespace
