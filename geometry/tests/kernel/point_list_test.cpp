// The point and object-list classes: the point's box ownership, streams,
// the list's cursor edits, child indexing, copy-on-edit of referred items,
// checks and the point-draw hook.
#include <string>
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using PointList = KernelTest;

// With null coordinates the point allocates its own array, which is then filled. The caller owns
// the point unless a list takes it over.
AG_POINT* make_point(std::vector<double> xs)
{
    AG_POINT* pt = ag_point_from_coords((int)xs.size(), nullptr);
    for (size_t i = 0; i < xs.size(); ++i)
        pt->array[i] = xs[i];
    return pt;
}

// The point or list returned is the caller's to free. It cannot refer to the memory block, which
// is gone by then; a failed write gives null without trying a read.
void* round_trip(void* ob)
{
    AG_MEM_BLOCK* block = ag_write_mem(ob);
    if (!block)
        return nullptr;
    void* back = ag_read_mem(block);
    ag_mem_block_free(&block);
    return back;
}

std::vector<double> drawn;
// Keeps the four doubles the hook receives, since the pointer may not be valid later. The 7 is an
// arbitrary mark that shows ag_draw passing the hook's result back.
int record_point(double* P)
{
    drawn.assign(P, P + 4);
    return 7;
}

TEST_F(PointList, CopiedPointOwnsItsBoxCornersAndFreesThem)
{
    AG_POINT* pt = make_point({1, 2, 3});
    ASSERT_NE(ag_box(pt), nullptr);
    EXPECT_EQ(pt->box->min, pt->array);  // the box borrows the coordinates
    AG_POINT* copy = (AG_POINT*)ag_copy(pt);
    ASSERT_NE(copy->box, nullptr);
    // The copy's corners are blocks of its own, unlike those of the original, so freeing a point
    // must tell the two cases apart.
    EXPECT_NE(copy->box->min, copy->array);
    EXPECT_EQ(ag_compare(pt, copy), 0);
    ag_free(&copy);
    ag_free(&pt);
    // The fixture's count of live blocks fails the test when corners leak.
}

TEST_F(PointList, PointBoxAndTheRefusedSetBox)
{
    AG_POINT* pt = make_point({4, -1});
    double lo[2], hi[2];
    ASSERT_EQ(ag_get_box(pt, lo, hi), 0);
    // A point's box has no extent: both corners equal the point itself.
    EXPECT_EQ(lo[0], 4);
    EXPECT_EQ(hi[1], -1);
    // Setting the box of a point is refused, and the point still passes its check.
    EXPECT_EQ(ag_set_box(pt, lo, hi), -1);
    EXPECT_EQ(ag_check(pt), 0);
    ag_free(&pt);
}

TEST_F(PointList, PointStreamsKeepDimensionCoordinatesAndBox)
{
    // A point without coordinates is valid, and its stream must bring back null pointers and not
    // an empty array.
    AG_POINT* empty = ag_point_from_coords(0, nullptr);
    AG_POINT* back = (AG_POINT*)round_trip(empty);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->dim, 0);
    EXPECT_EQ(back->array, nullptr);
    EXPECT_EQ(back->box, nullptr);
    ag_free(&back);
    ag_free(&empty);

    AG_POINT* pt = make_point({1.5, -2, 1e300});
    ag_box(pt);
    back = (AG_POINT*)round_trip(pt);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(pt, back), 0);
    ASSERT_NE(back->box, nullptr);
    // After reading, the box borrows the coordinates again, as it does in a point whose box was
    // just computed.
    EXPECT_EQ(back->box->min, back->array);
    ag_free(&back);
    ag_free(&pt);
}

TEST_F(PointList, PointFromCoordsTable)
{
    double xs[2] = {1, 2};
    AG_POINT* a = ag_point_from_coords(0, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->dim, 0);
    EXPECT_EQ(a->array, nullptr);
    // Dimension 0 together with coordinates is refused, whereas a negative dimension without
    // coordinates, as for b, counts as 0.
    EXPECT_EQ(ag_point_from_coords(0, xs), nullptr);
    AG_POINT* b = ag_point_from_coords(-3, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->dim, 0);
    AG_POINT* c = ag_point_from_coords(2, xs);
    // The point takes the caller's array as it is and makes no copy.
    EXPECT_EQ(c->array, xs);
    c->array = nullptr;  // detach the caller's coordinates before freeing
    c->dim = 0;
    ag_free(&a);
    ag_free(&b);
    ag_free(&c);
}

TEST_F(PointList, PointsAreDrawnHomogeneousThroughTheHook)
{
    AG_POINT* pt = make_point({5, 6});
    EXPECT_EQ(ag_draw(pt), -1);  // no hook installed
    ag_point_draw_fn previous = ag_set_point_draw_fn(record_point);
    EXPECT_EQ(ag_draw(pt), 7);
    // The two coordinates are padded with z = 0, and the weight 1 comes last.
    EXPECT_EQ(drawn, (std::vector<double>{5, 6, 0, 1}));
    EXPECT_EQ(ag_set_point_draw_fn(previous), record_point);
    ag_free(&pt);
}

TEST_F(PointList, PointEdits)
{
    AG_POINT* pt = make_point({1, 1});
    // The steps build on each other: mirroring at x = 0 turns (1, 1) into (-1, 1), doubling gives
    // (-2, 2), and adding (2, 3) gives (0, 5).
    const double p[2] = {0, 0}, n[2] = {1, 0}, v[2] = {2, 3};
    ASSERT_EQ(ag_mirror(pt, p, n), 0);
    EXPECT_DOUBLE_EQ(pt->array[0], -1);
    ASSERT_EQ(ag_scale(pt, p, 2), 0);
    EXPECT_DOUBLE_EQ(pt->array[1], 2);
    ASSERT_EQ(ag_translate(pt, v), 0);
    EXPECT_DOUBLE_EQ(pt->array[0], 0);
    EXPECT_DOUBLE_EQ(pt->array[1], 5);
    ag_free(&pt);
}

// A list of the points (0, 0), (1, 0) and (2, 0). The last argument 1 hands each point to the
// list, so items only refers to them and is invalid once the list is freed. There is no
// destructor, so each test frees the list itself.
struct ListOf3 {
    AG_LIST* list;
    AG_POINT* items[3];
    ListOf3()
    {
        list = (AG_LIST*)ag_create(AG_LIST_ID);
        for (int i = 0; i < 3; ++i) {
            items[i] = make_point({(double)i, 0});
            ag_list_add(list, items[i], 1);
        }
    }
};

TEST_F(PointList, ChildIndexWrapsBothWays)
{
    ListOf3 l;
    const struct {
        // Indices wrap modulo the length 3 in both directions: 4 gives 1, -1 gives the last item,
        // and -4 goes round once more to the last again.
        int i, expected;
    } cases[] = {{0, 0}, {2, 2}, {3, 0}, {4, 1}, {-1, 2}, {-3, 0}, {-4, 2}, {-5, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ag_child(l.list, c.i), l.items[c.expected]) << "i = " << c.i;
    EXPECT_EQ(ag_count(l.list), 3);
    ag_free(&l.list);
}

TEST_F(PointList, AddInsertsAfterTheCursorAndRemoveEmptiesCleanly)
{
    AG_LIST* list = (AG_LIST*)ag_create(AG_LIST_ID);
    AG_POINT* a = make_point({1});
    AG_POINT* b = make_point({2, 2});
    AG_POINT* c = make_point({3});
    ag_list_add(list, a, 1);
    ag_list_add(list, b, 1);
    list->link = list->link0;  // cursor back at a: c goes between a and b
    ag_list_add(list, c, 1);
    EXPECT_EQ(ag_child(list, 1), c);
    EXPECT_EQ(ag_child(list, 2), b);
    // The list takes the largest dimension among its items, here 2 from b, while a and c have 1.
    EXPECT_EQ(list->dim, 2);
    EXPECT_EQ(ag_check(list), 0);
    list->link = list->link0;
    // The item at the cursor is returned first and the cursor moves on afterwards, so starting at
    // link0 yields a and then c.
    EXPECT_EQ(ag_list_next_item(list), a);
    EXPECT_EQ(ag_list_next_item(list), c);
    // The assertion leaves the test on a refused removal, so the loop cannot run on forever with
    // the length unchanged.
    while (list->length > 0)
        ASSERT_EQ(ag_list_remove(list), 0);
    EXPECT_EQ(list->link0, nullptr);
    EXPECT_EQ(list->link, nullptr);
    // Removing from an empty list does nothing and still counts as success.
    EXPECT_EQ(ag_list_remove(list), 0);
    ag_free(&list);
}

TEST_F(PointList, ReverseTurnsTheRing)
{
    ListOf3 l;
    // The start of the list moves too: the former last item becomes child 0.
    ag_list_reverse(l.list);
    EXPECT_EQ(ag_child(l.list, 0), l.items[2]);
    EXPECT_EQ(ag_child(l.list, 1), l.items[1]);
    EXPECT_EQ(ag_child(l.list, 2), l.items[0]);
    EXPECT_EQ(ag_check(l.list), 0);
    ag_free(&l.list);
}

TEST_F(PointList, EditingAListNeverMovesACallersObject)
{
    AG_POINT* mine = make_point({1, 1});
    AG_LIST* list = (AG_LIST*)ag_create(AG_LIST_ID);
    // The 0 means that the list only refers to the point and does not own it.
    ag_list_add(list, mine, 0);
    const double v[2] = {10, 0};
    ASSERT_EQ(ag_translate(list, v), 0);
    EXPECT_EQ(mine->array[0], 1);
    AG_POINT* held = (AG_POINT*)ag_child(list, 0);
    // Before the edit the list replaced the borrowed point with its own copy. Only that copy
    // moved, from 1 to 11, and its link is now marked as owned. Both objects therefore need
    // freeing, one through the list and one directly.
    ASSERT_NE(held, mine);
    EXPECT_EQ(held->array[0], 11);
    EXPECT_EQ(list->link0->own, 1);
    ag_free(&list);
    ag_free(&mine);
}

TEST_F(PointList, ListBoxCoversItsItems)
{
    ListOf3 l;
    double lo[2], hi[2];
    ASSERT_EQ(ag_get_box(l.list, lo, hi), 0);
    EXPECT_EQ(lo[0], 0);
    EXPECT_EQ(hi[0], 2);
    const double v[2] = {1, 1};
    ag_translate(l.list, v);  // invalidates the cached box
    ASSERT_EQ(ag_get_box(l.list, lo, hi), 0);
    // The items had y = 0, so an upper y of 1 can only come from a box computed again after the
    // move.
    EXPECT_EQ(lo[0], 1);
    EXPECT_EQ(hi[1], 1);
    ag_free(&l.list);
}

TEST_F(PointList, ListStreamsCopiesAndComparisons)
{
    ListOf3 l;
    AG_LIST* back = (AG_LIST*)round_trip(l.list);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(l.list, back), 0);
    AG_LIST* copy = (AG_LIST*)ag_copy(l.list);
    EXPECT_EQ(ag_compare(l.list, copy), 0);
    l.items[1]->array[1] = 5;
    // An item that differs gives 2 from the class.
    EXPECT_EQ(ag_compare(l.list, copy), 502);  // the generic call adds 500
    ag_list_remove(copy);
    // The changed item is still there, but the answer is now 1, so the lengths are compared before
    // the items.
    EXPECT_EQ(ag_compare(l.list, copy), 501);
    ag_free(&copy);
    ag_free(&back);
    ag_free(&l.list);
}

// A list copy that memory refuses part way is no copy at all: before, a
// refused item or link left the copy short, answered as a whole one.
TEST_F(PointList, AListCopyIsWholeOrNone)
{
    ListOf3 l;
    kernel_test::expect_error_or_whole(
        [] {},
        [&](int* err) -> std::vector<double> {
            // A null copy is reported as error 1, the one code the last lambda accepts. Otherwise
            // the copy is reduced to its length and its comparison with the source, which are 3
            // and 0 for a whole one, so a shortened copy cannot pass for it. It is freed before
            // returning, so that no attempt leaves blocks behind.
            AG_LIST* copy = (AG_LIST*)ag_copy(l.list);
            if (!copy) {
                *err = 1;
                return {};
            }
            std::vector<double> got = {double(copy->length), double(ag_compare(l.list, copy))};
            ag_free(&copy);
            return got;
        },
        [] {}, [](int err) { return err == 1; });
    ag_free(&l.list);
}

TEST_F(PointList, ListCheckFindsBrokenRings)
{
    ListOf3 l;
    AG_LIST* list = l.list;
    AG_LIST_LINK* second = list->link0->next;
    // Each case plants one fault and knows how to undo it: a negative length, a length of 4 over
    // three links, a back link that skips its neighbour, and a cursor that points to no link of
    // the ring. The lambdas capture nothing, so they convert to plain function pointers.
    const struct {
        int message;
        void (*damage)(AG_LIST*, AG_LIST_LINK*);
        void (*repair)(AG_LIST*, AG_LIST_LINK*);
    } cases[] = {
        {2, [](AG_LIST* s, AG_LIST_LINK*) { s->length = -1; }, [](AG_LIST* s, AG_LIST_LINK*) { s->length = 3; }},
        {11, [](AG_LIST* s, AG_LIST_LINK*) { s->length = 4; }, [](AG_LIST* s, AG_LIST_LINK*) { s->length = 3; }},
        {9, [](AG_LIST*, AG_LIST_LINK* k) { k->next->prev = k->prev; },
         [](AG_LIST*, AG_LIST_LINK* k) { k->next->prev = k; }},
        {12, [](AG_LIST* s, AG_LIST_LINK*) { s->link = (AG_LIST_LINK*)s; },
         [](AG_LIST* s, AG_LIST_LINK*) { s->link = s->link0; }},
    };
    for (const auto& c : cases) {
        c.damage(list, second);
        EXPECT_EQ(ag_check(list), c.message);
        c.repair(list, second);
        // A clean check after the repair shows that the next case starts from a sound ring and
        // that the list can be freed at the end.
        EXPECT_EQ(ag_check(list), 0);
    }
    ag_free(&l.list);
}

TEST_F(PointList, ReadingRefusesDamagedPointsAndTooDeepNesting)
{
    // A point of an absurd dimension is refused before anything is sized.
    AG_POINT* pt = make_point({1});
    AG_MEM_BLOCK* block = ag_write_mem(pt);
    ASSERT_NE(block, nullptr);
    std::vector<unsigned char> bytes(block->data, block->data + block->count);
    ag_mem_block_free(&block);
    size_t at = std::string("AG_POINT").size() + 1;
    // The dimension follows the 8 letters of the name and one byte, high byte first, so byte 9
    // turns 1 into 0x7f000001.
    bytes[at] = 0x7f;
    AG_MEM_BLOCK damaged = {(int)bytes.size(), bytes.data()};
    EXPECT_EQ(ag_read_mem(&damaged), nullptr);
    ag_free(&pt);

    // Lists nested far deeper than any real stream are refused, not
    // followed until the stack runs out.
    std::vector<unsigned char> deep;
    // Each round adds a 12-byte list header: 7 letters, one zero byte and the four-byte length 1.
    // Every list thus announces one item, and that item is the next list, 100000 levels deep.
    for (int i = 0; i < 100000; ++i) {
        for (char ch : std::string("AG_LIST"))
            deep.push_back((unsigned char)ch);
        deep.insert(deep.end(), {0, 0, 0, 0, 1});
    }
    AG_MEM_BLOCK nested = {(int)deep.size(), deep.data()};
    EXPECT_EQ(ag_read_mem(&nested), nullptr);
}

}  // namespace
