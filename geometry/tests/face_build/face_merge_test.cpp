// Merging two faces of one surface back into one: a square cut in two by a
// line merges into one loop with the cut's end points as vertices, its
// area kept; faces whose shared edge runs along a domain side, whose
// surfaces differ or whose pair is a crease stay apart; the loop surgery
// (gaps, splices, swaps); and the face ring's merge pass through it.
#include <cmath>
#include <vector>

#include "geometry/ag_face_merge.h"
#include "geometry/ag_face_rebuild.h"
#include "geometry/splitting/ag_x_crv_face.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/splitting/imprint_fixtures.h"

namespace {

using FaceMerge = KernelTest;
using trim_test::ring_members;

std::vector<AG_TEDGE*> tedges(AG_BOUNDARY* b) { return ring_members(b->te0); }

using imprint_test::uv_area;

// The unit square cut at v by a line across it: two faces in one ring, the
// cut pair marked smooth (as an imprint marks the edges it made).
AG_FACE* cut_square(double v)
{
    AG_FACE* f = trim_test::unit_square();
    trim_test::Segment across(-0.5, v, 1.5, v);
    int made = -1, seams = -1, err = -1;
    EXPECT_EQ(ag_face_split_by_crv(f, across.xyz, across.uv, 0, 1e-6, 0, &made, &seams, &err), 1);
    for (AG_FACE* g : ring_members(f))
        for (AG_TEDGE* te : tedges(g->ob))
            if (te->twin)
                te->gcon = 1;
    return f;
}

void free_ring(AG_FACE* f)
{
    for (AG_FACE* g : ring_members(f))
        ag_free((void**)&g);
}

TEST_F(FaceMerge, ACutSquareMergesBackIntoOneLoop)
{
    AG_FACE* f = cut_square(0.3);
    ASSERT_EQ(ring_members(f).size(), 2u);
    AG_FACE* g = f->next;
    ASSERT_EQ(ag_face_merge(f, &g), 1);
    EXPECT_EQ(g, nullptr);
    ASSERT_EQ(ring_members(f).size(), 1u);
    ASSERT_EQ(ring_members(f->ob).size(), 1u);
    // Four sides, two of them cut where the line ended.
    std::vector<AG_TEDGE*> e = tedges(f->ob);
    EXPECT_EQ(e.size(), 6u);
    for (AG_TEDGE* te : e) {
        EXPECT_EQ(te->owner, f->ob);
        EXPECT_EQ(te->twin, nullptr);
        EXPECT_TRUE(ag_te_meets(te, te->next));
    }
    EXPECT_EQ(f->ob->btype, 0);
    EXPECT_NEAR(uv_area(f), 1.0, 1e-12);
    EXPECT_EQ(ag_check(f), 0);
    free_ring(f);
}

TEST_F(FaceMerge, FacesStayApartUnlessSmoothAndOnOneSurface)
{
    // Paired along x = 1, which is a side of both domains (and they are
    // two different planes).
    AG_FACE* two = trim_test::two_squares(true);
    AG_FACE* other = two->next;
    EXPECT_EQ(ag_face_merge(two, &other), 0);
    EXPECT_EQ(other, two->next);
    free_ring(two);

    // A crease, or no pair at all.
    AG_FACE* f = cut_square(0.5);
    AG_FACE* g = f->next;
    for (AG_TEDGE* te : tedges(f->ob))
        if (te->twin)
            te->gcon = te->twin->gcon = 0;
    EXPECT_EQ(ag_face_merge(f, &g), 0);
    EXPECT_EQ(ag_face_merge(f, &f), 0);
    EXPECT_EQ(ag_face_merge(f, nullptr), 0);
    EXPECT_EQ(ring_members(f).size(), 2u);
    EXPECT_EQ(tedges(f->ob).size(), 4u);
    free_ring(f);
}

TEST_F(FaceMerge, DomainSidesGapsAndSwaps)
{
    AG_FACE* sq = trim_test::unit_square();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(ag_te_domain_side(trim_test::side(sq, k), sq->srf), k);
    AG_FACE* f = cut_square(0.4);
    for (AG_TEDGE* te : tedges(f->ob)) {
        if (te->twin) {
            EXPECT_EQ(ag_te_domain_side(te, f->srf), -1);
        }
    }

    // A loop with two of its edges taken out falls into two runs.
    AG_BOUNDARY* b = sq->ob;
    AG_TEDGE* bottom = trim_test::side(sq, 0);
    AG_TEDGE* top = trim_test::side(sq, 2);
    AG_TEDGE* right = bottom->next;
    AG_TEDGE* left = top->next;
    ag_te_pair_remove(&bottom);
    ag_te_pair_remove(&top);
    EXPECT_EQ(bottom, nullptr);
    EXPECT_EQ(ag_bnd_find_gap(b), 0);
    ag_bnd_split_at_gaps(b);
    ASSERT_EQ(ring_members(b).size(), 2u);
    EXPECT_EQ(tedges(b).size(), 1u);
    EXPECT_EQ(tedges(b->next).size(), 1u);
    EXPECT_EQ(b->next->te0->owner, b->next);
    EXPECT_EQ(b->next->owner, sq);
    AG_BOUNDARY* nb = b->next;
    AG_TEDGE *mine = b->te0, *theirs = nb->te0;
    ag_bnd_swap_loops(b, nb);
    EXPECT_EQ(b->te0, theirs);
    EXPECT_EQ(nb->te0, mine);
    EXPECT_EQ(mine->owner, nb);
    EXPECT_EQ(theirs->owner, b);
    // Splicing the two runs makes one ring whose pedges join.
    ag_te_splice(right, left, left, right);
    EXPECT_EQ(right->next, left);
    EXPECT_EQ(left->next, right);
    free_ring(f);
    nb->te0 = nullptr;
    ag_free((void**)&sq);
}

// A loop that falls into two runs whose new loop's record is refused is
// answered null, its edges left in the one loop they were in.
TEST_F(FaceMerge, ARefusedLoopLeavesTheSplitUnmade)
{
    AG_FACE* sq = trim_test::unit_square();
    AG_BOUNDARY* b = sq->ob;
    AG_TEDGE* bottom = trim_test::side(sq, 0);
    AG_TEDGE* top = trim_test::side(sq, 2);
    ag_te_pair_remove(&bottom);
    ag_te_pair_remove(&top);
    ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
    kernel_test::refuse_at() = 0;
    AG_BOUNDARY* got = ag_bnd_split_at_gaps(b);
    const bool refused = kernel_test::refuse_at() == -1;
    kernel_test::refuse_at() = -1;
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
    ASSERT_TRUE(refused);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(ring_members(b).size(), 1u);
    EXPECT_EQ(tedges(b).size(), 2u);
    for (AG_TEDGE* te : tedges(b)) {
        EXPECT_EQ(te->owner, b);
    }
    ag_free((void**)&sq);
}

TEST_F(FaceMerge, TheRingMergePassJoinsFacesAcrossSmoothPairs)
{
    AG_FACE* f = cut_square(0.3);
    EXPECT_EQ(ag_faces_merge_internal(f), 0);
    ASSERT_EQ(ring_members(f).size(), 1u);
    EXPECT_EQ(tedges(f->ob).size(), 6u);
    EXPECT_NEAR(uv_area(f), 1.0, 1e-12);
    EXPECT_EQ(ag_check(f), 0);
    free_ring(f);

    // The cut pair as the splitter leaves it (marked -2, faces apart): no
    // seam, no merge.
    AG_FACE* g = trim_test::unit_square();
    trim_test::Segment across(-0.5, 0.5, 1.5, 0.5);
    int made = -1, seams = -1, err = -1;
    ASSERT_EQ(ag_face_split_by_crv(g, across.xyz, across.uv, 0, 1e-6, 0, &made, &seams, &err), 1);
    EXPECT_EQ(ag_faces_merge_internal(g), 0);
    EXPECT_EQ(ring_members(g).size(), 2u);
    free_ring(g);
}

}  // namespace
