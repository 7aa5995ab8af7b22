// Boxes, property lists and node helpers.
#include <string>

#include "geometry/tests/kernel_fixture.h"

namespace {

using Boxes = KernelTest;

struct BoxFixture : KernelTest {
    // Builds a 2D box from its two corners without ordering them. The caller owns it and frees it
    // with the same dimension, 2.
    AG_BOX* make(double x0, double y0, double x1, double y1)
    {
        AG_BOX* b = ag_box_new(2);
        b->min[0] = x0;
        b->min[1] = y0;
        b->max[0] = x1;
        b->max[1] = y1;
        return b;
    }
};

TEST_F(BoxFixture, NewBoxIsEmptyUntilAPointIsAdded)
{
    AG_BOX* b = ag_box_new(2);
    EXPECT_FALSE(ag_box_is_set(b));
    const double p[2] = {5, -3};
    // The box is both source and result, so it grows in place. The first point has nothing to be
    // merged with and becomes both corners.
    ag_box_add_pt(b, p, b, 2);
    EXPECT_TRUE(ag_box_is_set(b));
    EXPECT_EQ(b->min[0], 5.0);
    EXPECT_EQ(b->max[0], 5.0);
    EXPECT_EQ(b->min[1], -3.0);
    EXPECT_EQ(b->max[1], -3.0);
    // One corner moves on each axis: 6 raises the x maximum from 5, and -4 lowers the y minimum
    // from -3.
    const double q[2] = {6, -4};
    ag_box_add_pt(b, q, b, 2);
    EXPECT_EQ(b->max[0], 6.0);
    EXPECT_EQ(b->min[1], -4.0);
    EXPECT_EQ(ag_box_new(0), nullptr);
    ag_box_free(&b, 2);
    EXPECT_EQ(b, nullptr);
}

TEST_F(BoxFixture, OverlapIntersectAndInside)
{
    // Box b shares only the edge x = 1 with a, and c lies strictly inside a.
    AG_BOX *a = make(0, 0, 1, 1), *b = make(1, 0, 2, 1), *c = make(0.25, 0.25, 0.5, 0.5);
    AG_BOX* out = ag_box_new(2);
    EXPECT_EQ(ag_box_overlap(a, b, 0.0, 2), 1) << "touching boxes overlap";
    // The common part of touching boxes is a box of zero width, with x running from 1 to 1, and
    // still counts as an intersection.
    EXPECT_EQ(ag_box_intersect(a, b, out, 2), 1);
    EXPECT_EQ(out->min[0], 1.0);
    EXPECT_EQ(out->max[0], 1.0);
    EXPECT_EQ(ag_box_inside(c, a, 2), 1);
    EXPECT_EQ(ag_box_inside(a, c, 2), 0);
    // This opens a gap of 0.5 in x. A tolerance equal to the gap still counts as overlap, and the
    // squared distance is 0.5 * 0.5 = 0.25.
    b->min[0] = 1.5;
    EXPECT_EQ(ag_box_overlap(a, b, 0.0, 2), 0);
    EXPECT_EQ(ag_box_overlap(a, b, 0.5, 2), 1);
    EXPECT_EQ(ag_box_intersect(a, b, nullptr, 2), 0);
    EXPECT_EQ(ag_box_intersect(nullptr, b, nullptr, 2), 0);
    EXPECT_EQ(ag_box_dist2(a, b, 2), 0.25);
    const double p[2] = {3, 2};
    // The point is 2 beyond the box in x and 1 in y, which gives 4 + 1 = 5.
    EXPECT_EQ(ag_box_pt_dist2(a, p, 2), 5.0);
    // The limit is a squared distance: the point is about 2.24 away, yet 4.9 is too small and 5.0
    // is just enough.
    EXPECT_EQ(ag_box_pt_near(a, p, 5.0, 2), 1);
    EXPECT_EQ(ag_box_pt_near(a, p, 4.9, 2), 0);
    EXPECT_EQ(ag_box_pt_in(p, a, 2), 0);
    ag_box_union(a, b, out, 2);
    EXPECT_EQ(out->max[0], 2.0);
    // The first segment crosses the box with both ends outside it. The second runs at y = 3, which
    // is 2 above the top.
    const double s0[2] = {-1, 0.5}, s1[2] = {3, 0.5}, s2[2] = {-1, 3}, s3[2] = {3, 3};
    EXPECT_EQ(ag_box_seg_hit(a, s0, s1, 2, 0.0), 1);
    EXPECT_EQ(ag_box_seg_hit(a, s2, s3, 2, 0.0), 0);
    // The tolerance here is a plain distance, not a squared one: 2.5 reaches across the gap of 2,
    // whose square would be 4.
    EXPECT_EQ(ag_box_seg_hit(a, s2, s3, 2, 2.5), 1);
    for (AG_BOX** box : {&a, &b, &c, &out})
        ag_box_free(box, 2);
}

TEST_F(BoxFixture, CheckCompareAndTransforms)
{
    AG_BOX *a = make(0, 0, 1, 1), *b = make(0, 0, 1, 1.5);
    EXPECT_EQ(ag_box_check(a, 2), 0);
    EXPECT_EQ(ag_box_check(nullptr, 2), 0);
    // A negative dimension and a zero dimension have separate codes, while a null box above passes
    // as valid.
    EXPECT_EQ(ag_box_check(a, -1), 1);
    EXPECT_EQ(ag_box_check(a, 0), 2);
    EXPECT_EQ(ag_box_compare(a, a, 2), 0);
    // The boxes differ only in the y maximum, 1 against 1.5. That difference of 0.5 is also why
    // the tolerance 0.5 below accepts them and 0.4 does not: the limit is inclusive.
    EXPECT_EQ(ag_box_compare(a, b, 2), 5);
    EXPECT_EQ(ag_box_compare(a, b, -1), 3);
    EXPECT_EQ(ag_box_equal(a, b, 0.5, 2), 1);
    EXPECT_EQ(ag_box_equal(a, b, 0.4, 2), 0);
    // Now the x range runs from 1 down to 0, and a minimum above its maximum is reported as 6.
    std::swap(b->min[0], b->max[0]);
    EXPECT_EQ(ag_box_check(b, 2), 6);
    const double v[2] = {1, 2};
    EXPECT_EQ(ag_box_translate(a, v, 2), 0);
    EXPECT_EQ(a->min[1], 2.0);
    EXPECT_EQ(ag_box_translate(nullptr, v, 2), -1);
    // The centre is the minimum corner that the translation left at (1, 2), so that corner stays
    // put and the x maximum goes from 2 to 1 + 2 * (2 - 1) = 3.
    const double c[2] = {1, 2};
    EXPECT_EQ(ag_box_scale(a, c, 2.0, 2), 0);
    EXPECT_EQ(a->max[0], 3.0);
    EXPECT_EQ(a->min[0], 1.0);
    EXPECT_EQ(ag_box_mem_size(a, 2), 40);
    EXPECT_EQ(ag_box_mem_size(nullptr, 2), 0);
    ag_box_free(&a, 2);
    ag_box_free(&b, 2);
}

// The print hook is a plain function that gets nothing but the text, so the output has to be
// gathered in a static string.
std::string& printed()
{
    static std::string text;
    return text;
}
void capture(const char* text) { printed() += text; }

TEST_F(BoxFixture, PrintShowsMissingCorners)
{
    ag_print_fn previous = ag_set_print_fn(capture);
    AG_BOX* a = make(0, 1, 2, 3);
    ag_box_print(a, 2);
    // The corner's pointer is kept aside and put back after the print, so that its memory is not
    // lost and the box is whole again when it is freed.
    double* max = a->max;
    a->max = nullptr;
    ag_box_print(a, 2);
    a->max = max;
    ag_box_print(nullptr, 2);
    ag_set_print_fn(previous);
    EXPECT_EQ(printed(),
              "bounding box min          0          1\n"
              "             max          2          3\n"
              "bounding box min          0          1\n"
              "             max is NULL\n"
              "bounding box is NULL\n");
    ag_box_free(&a, 2);
}

using Attributes = KernelTest;

// Makes a value for an attribute list: one double from the kernel's allocator, which is the 8
// bytes passed as the size below. Once an entry is stored the list owns the block.
double* block(double v)
{
    double* d = ag_alloc_dbl(1);
    *d = v;
    return d;
}

TEST_F(Attributes, KeepAndReplaceModes)
{
    AG_ATTR* head = nullptr;
    EXPECT_EQ(ag_attr_set(&head, block(1), 30, 8, 1), 1);
    double* second = block(2);
    EXPECT_EQ(ag_attr_set(&head, second, 30, 8, 1), 0) << "keep mode leaves the old entry";
    EXPECT_EQ(*static_cast<double*>(ag_attr_get(&head, 30)), 1.0);
    // A return of 0 means that the list did not take the block, so it still belongs to the test.
    ag_free_dbl(&second, 1);
    // Mode 0 puts the new entry in front of the old one, so a lookup of 30 meets the new value
    // first.
    EXPECT_EQ(ag_attr_set(&head, block(3), 30, 8, 0), 1);
    EXPECT_EQ(*static_cast<double*>(ag_attr_get(&head, 30)), 3.0);
    EXPECT_EQ(head->next->data, nullptr) << "the replaced entry stays, emptied";
    EXPECT_EQ(ag_attr_set(&head, block(4), 21, 8, 3), 1);
    // Taking hands the data over to the caller, who must free it; the second take then finds
    // nothing under 21.
    void* taken = ag_attr_take(&head, 21);
    EXPECT_EQ(*static_cast<double*>(taken), 4.0);
    ag_dealloc(&taken, 8);
    EXPECT_EQ(ag_attr_take(&head, 21), nullptr);
    EXPECT_EQ(ag_attr_get(&head, 99), nullptr);
    ag_attr_clear(&head);
    EXPECT_EQ(head, nullptr);
}

using Nodes = KernelTest;

TEST_F(Nodes, SharedKnotSurvivesItsNeighbour)
{
    const double cv[2] = {1, 2};
    AG_CNODE* a = ag_cnode_new_cv(nullptr, nullptr, 2, cv);
    AG_CNODE* b = ag_cnode_new_cv(nullptr, a, 2, cv);
    AG_CNODE* c = ag_cnode_new_cv(nullptr, b, 2, cv);
    ag_cnode_set_knot(a, 0.0);
    ag_cnode_set_knot(b, 1.0);
    // From here on c and b point to the same knot double, so freeing b must unlink the node
    // without freeing its knot.
    ag_cnode_copy_knot_ptr(c, b);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(c->prev, b);
    EXPECT_EQ(b->Pw[1], 2.0);
    ag_cnode_free(&b, 2);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(*c->t, 1.0) << "the knot double shared with the successor is kept";
    ag_cnode_free_chain(&a, 2);
    EXPECT_EQ(a, nullptr);
}

TEST_F(Nodes, LinkHelpersUseCallerStorage)
{
    AG_CNODE nodes[6];
    double buffer[12];
    AG_CNODE* cursor = nodes;
    double* doubles = buffer;
    // Three nodes with two doubles each are linked, so the last one's coordinates start at buffer
    // + 4. Both cursors move past what was used, by 3 nodes and 6 doubles, ready for the next
    // call.
    AG_CNODE* first = ag_cnode_link_pool(&cursor, &doubles, 2, 2);
    EXPECT_EQ(first, nodes);
    EXPECT_EQ(first->prev, nullptr);
    EXPECT_EQ(nodes[2].next, nullptr);
    EXPECT_EQ(nodes[2].Pw, buffer + 4);
    EXPECT_EQ(cursor, nodes + 3);
    EXPECT_EQ(doubles, buffer + 6);
    double p[3][2];
    // The remaining three nodes are linked over coordinates that already exist, so no doubles are
    // taken from the buffer.
    AG_CNODE* three = ag_cnode_link3(cursor, p[0], p[1], p[2]);
    EXPECT_EQ(three[1].Pw, p[1]);
    EXPECT_EQ(three[2].next, nullptr);
    EXPECT_EQ(kernel_test::total_allocations(), 0);
}

TEST_F(Nodes, ListElementsFreeTheirObjects)
{
    AG_LIST_ELEM* first = ag_list_elem_new(nullptr, nullptr, ag_create(AG_POB1_ID));
    AG_LIST_ELEM* second = ag_list_elem_new(nullptr, first, ag_create(AG_POB2_ID));
    second->next = first;  // a ring
    first->prev = second;
    // In a ring no next is null, so the walk has to stop after one round instead of following a
    // link back to a freed element. The objects held by the elements are freed as well.
    ag_list_elem_free_all(&first);
    EXPECT_EQ(first, nullptr);
}

}  // namespace
