// The containment tree of a cut face's loops and the faces rebuilt from it.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/tests/face_build/face_rebuild_fixtures.h"
#include "geometry/tests/kernel_fixture.h"

using rebuild_test::rect;

namespace {

// The list lives in a function-local static, so it outlasts each test and codes pile up until it
// is cleared. SetUp clears it, and a test that provokes several errors clears it again between
// them.
std::vector<int>& reported()
{
    static std::vector<int> codes;
    return codes;
}

// Packs code and sub into one integer: code 6125 with sub 2 would be stored as 61252. That keeps
// the pairs distinct while sub stays below 10. The status pointer may be null and is then skipped.
void record_error(int code, int sub, int, int, int* status)
{
    reported().push_back(code * 10 + sub);
    if (status)
        *status = code;
}

class LoopTree : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        reported().clear();
        // Installed after the base set-up and taken out before the base tear-down, so the recorder
        // is in place just for the body of a test.
        ag_set_error_fn(record_error);
    }
    void TearDown() override
    {
        ag_set_error_fn(nullptr);
        KernelTest::TearDown();
    }
    // A face on the plane in 4 by 4 spans whose outer loop is [0, 1]^2.
    AG_FACE* cut_face() { return rebuild_test::face(rebuild_test::plane(4)); }
    // A single tree node that refers to b without copying it; its outer flag follows from btype, 0
    // being an outer loop. Freeing nodes leaves the loops alone, so each loop needs an owner of
    // its own.
    AG_LOOP_NODE* node(AG_BOUNDARY* b) { return ag_loop_node_new(nullptr, nullptr, b->btype == 0, b, nullptr); }
    // k picks the parameter direction: 0 for u, 1 for v.
    static double box_lo(AG_BOUNDARY* b, int k) { return ag_box(b)->min[k]; }
    static double box_hi(AG_BOUNDARY* b, int k) { return ag_box(b)->max[k]; }
};

}  // namespace

TEST_F(LoopTree, ContainmentOfLoops)
{
    AG_BOUNDARY* big = rect(0, 0, 1, 1, 0);
    AG_BOUNDARY* hole = rect(0.2, 0.2, 0.8, 0.8, 1);
    AG_BOUNDARY* apart = rect(0.9, 0.1, 0.95, 0.9, 0);
    // Its side u = 1 lies on big's side, so containment has to accept loops that touch.
    AG_BOUNDARY* notch = rect(0.5, 0.5, 1.0, 0.7, 1);  // shares a side with big
    int err = 0;
    EXPECT_EQ(ag_bnd_in_bnd(hole, big, &err), 1);
    EXPECT_EQ(ag_bnd_in_bnd(big, hole, &err), 0);
    // Disjoint in u: hole ends at 0.8 and apart starts at 0.9, although their v ranges overlap.
    EXPECT_EQ(ag_bnd_in_bnd(apart, hole, &err), 0);
    EXPECT_EQ(ag_bnd_in_bnd(notch, big, &err), 1);
    EXPECT_EQ(err, 0);
    for (AG_BOUNDARY* b : {big, hole, apart, notch})
        ag_free(&b);
}

TEST_F(LoopTree, InsertionSortsByContainmentWhateverTheOrder)
{
    // root [0,1]^2 > hole [0.1,0.9]^2 > island [0.3,0.7]^2, and a second hole
    // beside the first; inserted smallest first the larger loops must take
    // the smaller ones under them.
    AG_BOUNDARY* rootb = rect(0, 0, 1, 1, 0);
    // Spans u 0.1 to 0.6, which holds the island (u 0.2 to 0.5, v 0.3 to 0.7) but stays clear of
    // the other hole, which starts at u = 0.7.
    AG_BOUNDARY* hole = rect(0.1, 0.1, 0.6, 0.9, 1);
    AG_BOUNDARY* island = rect(0.2, 0.3, 0.5, 0.7, 0);
    AG_BOUNDARY* other = rect(0.7, 0.1, 0.9, 0.9, 1);
    AG_LOOP_NODE* root = node(rootb);
    int err = 0;
    AG_LOOP_NODE* ni = node(island);
    AG_LOOP_NODE* nh = node(hole);
    AG_LOOP_NODE* no = node(other);
    ag_loop_tree_insert(ni, root, &err);
    ag_loop_tree_insert(no, root, &err);
    // At this point root has the island and the other hole as children. Inserting nh must move the
    // island under it and leave the other hole where it is, so root ends with two children again.
    ag_loop_tree_insert(nh, root, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(ag_ring_count(root->children), 2);  // the ring links come first, as in every kernel ring
    // Either hole may head the ring of children; the order among siblings is not fixed here.
    EXPECT_TRUE(root->children == nh || root->children == no);
    EXPECT_EQ(nh->children, ni);
    EXPECT_EQ(no->children, nullptr);
    // The deepest loop holding a loop, never the loop itself.
    AG_BOUNDARY* in_island = rect(0.3, 0.4, 0.4, 0.6, 1);
    AG_BOUNDARY* far = rect(5, 5, 6, 6, 0);
    EXPECT_EQ(ag_loop_tree_find(in_island, root, &err), ni);
    EXPECT_EQ(ag_loop_tree_find(island, root, &err), nh);
    EXPECT_EQ(ag_loop_tree_find(far, root, &err), nullptr);
    // Frees the nodes only; the loops are still valid and are freed one by one below.
    ag_loop_tree_free(&root);
    for (AG_BOUNDARY* b : {rootb, hole, island, other, in_island, far})
        ag_free(&b);
}

TEST_F(LoopTree, ACutLoopOrientedAsOuterReplacesTheOuterBoundary)
{
    AG_FACE* F = cut_face();
    AG_BOUNDARY* old_outer = F->ob;
    AG_LOOP_NODE* root = node(F->ob);
    int err = 0;
    // An outer loop straight under the outer root, with no hole between them: the arrangement in
    // which lifting drops the root and brings the cut loop to the top.
    ag_loop_tree_insert(node(rect(0.25, 0.25, 0.5, 0.75, 0)), root, &err);
    AG_BOUNDARY* removed = nullptr;
    AG_PTR_RING* removed_rings = nullptr;
    // The dropped loop comes back in two parts: its record in removed, with te0 cleared, and its
    // tedges in removed_rings. The caller has to free both, since F no longer reaches them.
    AG_LOOP_NODE* top = ag_loop_node_lift(root, 0, &removed, &removed_rings);
    ASSERT_NE(top, root);
    EXPECT_EQ(removed, old_outer);
    EXPECT_EQ(old_outer->te0, nullptr);
    ASSERT_NE(removed_rings, nullptr);
    // Uses up the tree: the nodes are freed by this call, so neither root nor top may be touched
    // afterwards.
    ag_faces_from_loop_tree(F, ag_loop_ring_largest(top, F->srf), 0, 0, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ag_ring_count(F), 1);
    EXPECT_EQ(ag_ring_count(F->ob), 1);
    EXPECT_EQ(F->ob->owner, F);
    EXPECT_DOUBLE_EQ(box_lo(F->ob, 0), 0.25);
    EXPECT_DOUBLE_EQ(box_hi(F->ob, 1), 0.75);
    ag_te_rings_free(&removed_rings);
    ag_ring_free(&removed);
    ag_free(&F);
}

TEST_F(LoopTree, ACutLoopOrientedAsInnerBecomesAHole)
{
    AG_FACE* F = cut_face();
    AG_LOOP_NODE* root = node(F->ob);
    int err = 0;
    AG_BOUNDARY* hole = rect(0.25, 0.25, 0.5, 0.75, 1);
    ag_loop_tree_insert(node(hole), root, &err);
    AG_BOUNDARY* removed = nullptr;
    AG_PTR_RING* removed_rings = nullptr;
    // The root's child is a hole, which is a proper nesting, so the root itself is returned and
    // stays the outer loop.
    EXPECT_EQ(ag_loop_node_lift(root, 0, &removed, &removed_rings), root);
    ag_faces_from_loop_tree(F, root, 0, 0, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ag_ring_count(F), 1);
    ASSERT_EQ(ag_ring_count(F->ob), 2);
    EXPECT_EQ(F->ob->next, hole);
    EXPECT_EQ(hole->owner, F);
    ag_free(&F);
}

TEST_F(LoopTree, TwoOuterLoopsKeepTheFaceForTheOneOverMoreControlPoints)
{
    AG_FACE* F = cut_face();
    AG_SURFACE* srf = F->srf;
    AG_LOOP_NODE* root = node(F->ob);
    int err = 0;
    // The surface's knots lie at multiples of 0.25, so [0.05, 0.2] stays inside the first span
    // each way: 2 by 2 linear control points. The large loop, 0.3 to 0.95, reaches the spans from
    // 0.25 to 1: 4 by 4 points.
    AG_BOUNDARY* small = rect(0.05, 0.05, 0.2, 0.2, 0);  // one span: 4 points
    AG_BOUNDARY* large = rect(0.3, 0.3, 0.95, 0.95, 0);  // three by three spans
    ag_loop_tree_insert(node(large), root, &err);
    ag_loop_tree_insert(node(small), root, &err);
    AG_BOUNDARY* removed = nullptr;
    AG_PTR_RING* removed_rings = nullptr;
    AG_LOOP_NODE* top = ag_loop_node_lift(root, 0, &removed, &removed_rings);
    ag_faces_from_loop_tree(F, ag_loop_ring_largest(top, F->srf), 1, 0, &err);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(ag_ring_count(F), 2);
    EXPECT_EQ(F->ob, large);
    // Clipping changes the face's surface in place, so the pointer stays the same even with clip
    // on.
    EXPECT_EQ(F->srf, srf);
    AG_FACE* made = F->next;
    EXPECT_EQ(made->ob, small);
    EXPECT_EQ(small->owner, made);
    EXPECT_EQ(made->flipnorm, F->flipnorm);
    // With clip both surfaces cover the loops' spans and no more.
    double d[4];
    // ag_domain fills u0, v0, u1, v1. The small loop's u range 0.05 to 0.2 widens to the span 0 to
    // 0.25, and the large one's 0.3 to 0.95 to 0.25 to 1.
    ASSERT_EQ(ag_domain(made->srf, d), 0);
    EXPECT_DOUBLE_EQ(d[0], 0.0);
    EXPECT_DOUBLE_EQ(d[2], 0.25);
    ASSERT_EQ(ag_domain(F->srf, d), 0);
    EXPECT_DOUBLE_EQ(d[0], 0.25);
    EXPECT_DOUBLE_EQ(d[3], 1.0);
    ag_te_rings_free(&removed_rings);
    ag_ring_free(&removed);
    ag_free(&made);
    ag_free(&F);
}

TEST_F(LoopTree, AnIslandInAHoleBecomesAFaceFirst)
{
    AG_FACE* F = cut_face();
    AG_LOOP_NODE* root = node(F->ob);
    int err = 0;
    AG_BOUNDARY* hole = rect(0.1, 0.1, 0.9, 0.9, 1);
    AG_BOUNDARY* island = rect(0.3, 0.3, 0.7, 0.7, 0);
    ag_loop_tree_insert(node(hole), root, &err);
    ag_loop_tree_insert(node(island), root, &err);
    // Nesting alternates outer, hole, island. The island starts a new face beside F, while F keeps
    // its outer loop and the hole.
    ag_faces_from_loop_tree(F, root, 0, 0, &err);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(ag_ring_count(F), 2);
    ASSERT_EQ(ag_ring_count(F->ob), 2);
    EXPECT_EQ(F->ob->next, hole);
    AG_FACE* made = F->next;
    EXPECT_EQ(made->ob, island);
    EXPECT_EQ(ag_ring_count(made->ob), 1);
    // The two faces are freed separately below, each with its surface, so a shared pointer would
    // be freed twice.
    EXPECT_NE(made->srf, F->srf);  // a copy of its own
    ag_free(&made);
    ag_free(&F);
}

TEST_F(LoopTree, HolesInNoOuterLoopAreSetAside)
{
    AG_FACE* F = cut_face();
    AG_BOUNDARY* inside = rect(0.2, 0.2, 0.4, 0.4, 1, F->ob);
    AG_BOUNDARY* outside = rect(2, 2, 3, 3, 1, inside);
    // rect links the holes into the face's ring but sets no owner, so it is set by hand.
    inside->owner = outside->owner = F;
    AG_LOOP_NODE* root = node(F->ob);
    AG_BOUNDARY* removed = nullptr;
    AG_PTR_RING* removed_rings = nullptr;
    int err = 0;
    // The tree starts with the outer loop alone. Holes of the ring that fit under a node are added
    // there; the others leave the ring, here the one at [2, 3], and are handed back like a lifted
    // loop.
    ag_loop_tree_add_holes(F->ob, root, &removed, &removed_rings, &err);
    EXPECT_EQ(err, 0);
    ASSERT_NE(root->children, nullptr);
    EXPECT_EQ(root->children->bnd, inside);
    EXPECT_EQ(removed, outside);
    EXPECT_EQ(outside->te0, nullptr);
    ASSERT_NE(removed_rings, nullptr);
    EXPECT_EQ(ag_ring_count(F->ob), 2);
    ag_faces_from_loop_tree(F, root, 0, 0, &err);
    // The inside hole was already in F's ring, and rebuilding must not link it a second time.
    EXPECT_EQ(ag_ring_count(F->ob), 2);
    ag_te_rings_free(&removed_rings);
    ag_ring_free(&removed);
    ag_free(&F);
}

// A tree that cannot be made into faces is freed all the same, and the
// face takes the boundaries of its loops: none is left to no owner.
TEST_F(LoopTree, MalformedTreesReportTheirSubCode)
{
    AG_FACE* F = cut_face();
    AG_BOUNDARY* outer = F->ob;
    int err = 0;
    // A hole at the top level.
    AG_BOUNDARY* hole = rect(0.2, 0.2, 0.4, 0.4, 1);
    ag_faces_from_loop_tree(F, node(hole), 0, 0, &err);
    EXPECT_EQ(err, AG_LOOP_TREE_ERR);
    EXPECT_EQ(reported(), std::vector<int>{AG_LOOP_TREE_ERR * 10 + 1});
    // The face keeps its outer loop, which was not in this tree, and takes the rejected hole as
    // well. Loops gather in F over the three cases: 2 here, then 3.
    EXPECT_EQ(ag_ring_count(F->ob), 2);
    EXPECT_EQ(hole->owner, F);

    // An outer loop directly under an outer loop.
    err = 0;
    reported().clear();
    AG_BOUNDARY* inner_outer = rect(0.2, 0.2, 0.4, 0.4, 0);
    AG_LOOP_NODE* root = node(outer);
    // Linked by hand to give the rebuild exactly this bad nesting, without going through insertion
    // or lifting.
    root->children = node(inner_outer);
    ag_faces_from_loop_tree(F, root, 0, 0, &err);
    EXPECT_EQ(reported(), std::vector<int>{AG_LOOP_TREE_ERR * 10 + 2});
    EXPECT_EQ(ag_ring_count(F->ob), 3);
    EXPECT_EQ(inner_outer->owner, F);

    // A node that is its own child.
    err = 0;
    reported().clear();
    root = node(outer);
    // A cycle: both the rebuild and the freeing of the nodes have to stop in spite of it. No new
    // loop comes in, so the count stays at 3.
    root->children = root;
    ag_faces_from_loop_tree(F, root, 0, 0, &err);
    EXPECT_EQ(reported(), std::vector<int>{AG_LOOP_TREE_ERR * 10 + 3});
    EXPECT_EQ(ag_ring_count(F->ob), 3);
    ag_free(&F);
}
