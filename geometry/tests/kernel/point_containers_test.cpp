// Control-point lists, lists of them and point grids: the chain and grid
// operations, checks, copies, streams (with damaged counts) and printing.
#include <cstdio>
#include <string>
#include <vector>

#include "geometry/tests/kernel_fixture.h"

namespace {

using Containers = KernelTest;

// Builds a list by appending to an empty one. pts must not be empty, as the first point sets the
// dimension, and every other point needs as many coordinates.
AG_CP_LIST* cp_list_of(const std::vector<std::vector<double>>& pts)
{
    int dim = (int)pts[0].size();
    AG_CP_LIST* list = ag_cpl_new(nullptr, nullptr, 0, dim);
    for (const auto& p : pts)
        ag_cp_append_pt(list, p.data(), dim);
    return list;
}

// Writes an object to memory and reads it back. The block is freed before returning, so the result
// must stand on its own storage, and the caller frees it. Null means that the write or the read
// failed.
void* round_trip(void* ob)
{
    AG_MEM_BLOCK* block = ag_write_mem(ob);
    if (!block)
        return nullptr;
    void* back = ag_read_mem(block);
    ag_mem_block_free(&block);
    return back;
}

std::string printed;
void capture(const char* text) { printed += text; }

TEST_F(Containers, RemoveDupsKeepsOneOfEachRun)
{
    AG_CP_LIST* list = cp_list_of({{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}});
    // The runs have lengths 2 and 3, so 1 + 2 = 3 points go and one of each run stays.
    EXPECT_EQ(ag_cp_remove_dups(list), 3);
    EXPECT_EQ(list->n, 2);
    EXPECT_EQ(list->cpn->P[0], 1);
    EXPECT_EQ(list->cp1->next, list->cpn);
    EXPECT_EQ(ag_check(list), 0);
    ag_free(&list);
}

TEST_F(Containers, FarPairAndRecount)
{
    AG_CP_LIST* odd = cp_list_of({{0}, {1}, {2}});
    double *a = nullptr, *b = nullptr;
    // An odd number of points does not divide into pairs; the call returns 0 and leaves a and b
    // alone.
    EXPECT_EQ(ag_cp_far_pair(odd, &a, &b, 0), 0);
    EXPECT_EQ(a, nullptr);
    AG_CP_LIST* even = cp_list_of({{0}, {5}, {0}, {1}});
    // The pairs are (0, 5) and (0, 1), with distances 5 and 1. The limit 1.0 is met by the last
    // pair's distance 1, yet the points returned are those of the wider first pair. With the limit
    // 2.0 the answer is 0.
    EXPECT_EQ(ag_cp_far_pair(even, &a, &b, 1.0), 1);  // the last pair's distance decides
    EXPECT_EQ(b[0], 5);
    EXPECT_EQ(ag_cp_far_pair(even, &a, &b, 2.0), 0);
    // A wrong count is planted; the recount walks the chain, finds 4 and makes the list fit for
    // freeing.
    even->n = 9;
    EXPECT_EQ(ag_cp_recount(even), 4);
    ag_free(&odd);
    ag_free(&even);
}

TEST_F(Containers, AppendingARingToAnEmptyListOpensIt)
{
    AG_CPOINT* first = ag_cpoint_chain_new(nullptr, nullptr, 3, 2);
    AG_CPOINT* last = first->next->next;
    // The chain is closed into a ring by hand. The append has to cut it, as a list needs null
    // links at both ends.
    last->next = first;
    first->prev = last;
    AG_CP_LIST* list = ag_cpl_new(nullptr, nullptr, 0, 2);
    ag_cp_append_chain(list, first);
    EXPECT_EQ(list->n, 3);
    EXPECT_EQ(list->cp1->prev, nullptr);
    EXPECT_EQ(list->cpn->next, nullptr);
    // Points created without coordinates are filled with 999.
    EXPECT_EQ(list->cp1->P[0], 999);
    EXPECT_EQ(ag_check(list), 0);
    ag_free(&list);
}

TEST_F(Containers, CopyDimPadsWithZeros)
{
    AG_CP_LIST* src = cp_list_of({{1, 2}, {3, 4}});
    AG_CP_LIST* wide = ag_cp_copy_dim(src, nullptr, 3);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->dim, 3);
    EXPECT_EQ(wide->cpn->P[1], 4);
    EXPECT_EQ(wide->cpn->P[2], 0);
    ag_free(&wide);
    ag_free(&src);
}

TEST_F(Containers, CpListCheckCountsTheChain)
{
    AG_CP_LIST* list = cp_list_of({{0}, {1}, {2}, {3}});
    list->n = 3;  // the third point is not cpn
    // The 4 is the number of the check's message and not a count of points.
    EXPECT_EQ(ag_check(list), 4);
    list->n = 4;
    EXPECT_EQ(ag_check(list), 0);
    AG_CP_LIST* one = cp_list_of({{7}});
    EXPECT_EQ(one->cp1, one->cpn);
    EXPECT_EQ(ag_check(one), 0);
    ag_free(&one);
    ag_free(&list);
}

TEST_F(Containers, CpListStreamCopyAndCompare)
{
    AG_CP_LIST* list = cp_list_of({{0, 1, 2}, {3, 4, 5}});
    // The box is made before writing so that it travels in the stream; the copy read back must
    // have one too.
    ag_box(list);
    AG_CP_LIST* back = (AG_CP_LIST*)round_trip(list);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(list, back), 0);
    ASSERT_NE(back->box, nullptr);
    EXPECT_EQ(back->box->max[2], 5);
    AG_CP_LIST* copy = (AG_CP_LIST*)ag_copy(list);
    EXPECT_EQ(ag_compare(list, copy), 0);
    copy->cpn->P[0] = 9;
    // The class's own comparison yields 3 for a differing coordinate.
    EXPECT_EQ(ag_compare(list, copy), 503);  // the generic call adds 500
    ag_free(&copy);
    ag_free(&back);
    ag_free(&list);
}

TEST_F(Containers, CpListEditsPointsAndBox)
{
    AG_CP_LIST* list = cp_list_of({{0, 0}, {1, 2}});
    ag_box(list);
    const double v[2] = {1, 1};
    ASSERT_EQ(ag_translate(list, v), 0);
    EXPECT_EQ(list->cpn->P[1], 3);
    // The stored box moves along with the points, so its upper y goes from 2 to 3.
    EXPECT_EQ(list->box->max[1], 3);
    ag_free(&list);
}

TEST_F(Containers, CplListChainOperations)
{
    AG_CPL_LIST* lists = ag_cpl_list_new(0, nullptr, nullptr);
    AG_CP_LIST* a = cp_list_of({{0, 0, 0}});
    AG_CP_LIST* b = cp_list_of({{1, 1, 1}, {2, 2, 2}});
    // This list never joins the others, so it needs a free of its own, while a and b belong to
    // lists once appended.
    AG_CP_LIST* stray = cp_list_of({{5, 5, 5}});
    ag_cpl_list_append(lists, a);
    ag_cpl_list_append(lists, b);
    EXPECT_EQ(ag_check(lists), 0);
    EXPECT_EQ(ag_child(lists, -1), b);
    // Removing something that is not a member returns 2 and leaves the count alone.
    EXPECT_EQ(ag_cpl_list_remove(lists, stray), 2);
    EXPECT_EQ(lists->n, 2);
    lists->n = 3;
    EXPECT_EQ(ag_check(lists), 5);
    // The true count is put back before the streams, the copy and the free use the list.
    lists->n = 2;

    AG_CPL_LIST* back = (AG_CPL_LIST*)round_trip(lists);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(lists, back), 0);
    AG_CPL_LIST* copy = (AG_CPL_LIST*)ag_copy(lists);
    EXPECT_EQ(ag_compare(lists, copy), 0);
    double lo[3], hi[3];
    ASSERT_EQ(ag_get_box(lists, lo, hi), 0);
    EXPECT_EQ(hi[2], 2);

    // Removal also disposes of the member, so a must not be used or freed afterwards. b moves up
    // to be the first.
    EXPECT_EQ(ag_cpl_list_remove(lists, a), 0);
    EXPECT_EQ(lists->cpl1, b);
    EXPECT_EQ(ag_check(lists), 0);
    ag_free(&copy);
    ag_free(&back);
    ag_free(&stray);
    ag_free(&lists);
}

// Numbers the points from 0, along each row and then up to the next, starting at sp1. Coordinate c
// of point k is 10 * c + k, so point 4 is (4, 14, 24) and any swapped point or coordinate shows up
// in a comparison.
AG_SP_ARRAY* grid3x2()
{
    AG_SP_ARRAY* spa = ag_spa_new(3, 2, 3);
    int k = 0;
    for (AG_SPOINT* row = spa->sp1; row; row = row->vnext)
        for (AG_SPOINT* q = row; q; q = q->unext, ++k)
            for (int c = 0; c < 3; ++c)
                q->P[c] = 10 * c + k;
    return spa;
}

TEST_F(Containers, GridShapeAndCheck)
{
    AG_SP_ARRAY* one = ag_spa_new(1, 1, 2);
    EXPECT_EQ(one->sp1, one->spn);
    EXPECT_EQ(ag_check(one), 0);
    ag_free(&one);

    AG_SP_ARRAY* sq = ag_spa_new(2, 2, 2);
    EXPECT_EQ(ag_check(sq), 0);
    AG_SPOINT* top_left = sq->sp1->vnext;
    top_left->vnext = sq->sp1;  // the top row may not point up
    EXPECT_EQ(ag_check(sq), 12);
    // The damage is undone before the next one is made, so each check sees a single fault, and the
    // free below walks a sound grid.
    top_left->vnext = nullptr;
    sq->nv = 3;
    EXPECT_EQ(ag_check(sq), 13);
    sq->nv = 2;
    ag_free(&sq);
}

TEST_F(Containers, GridPrintsTopRowFirst)
{
    AG_SP_ARRAY* spa = grid3x2();
    printed.clear();
    ag_print_fn previous = ag_set_print_fn(capture);
    ag_print(spa, 2);
    ag_set_print_fn(previous);
    // Everything after the nv line is the grid itself. Cutting there lets the checks compare the
    // layout without depending on the header lines above it.
    size_t grid = printed.find("->nv           2\n") + std::string("->nv           2\n").size();
    std::string body = printed.substr(grid);
    // Top row (points 3..5), its three coordinate lines, a blank line, the
    // bottom row, then the marker under it.
    EXPECT_EQ(body.substr(0, 33), "         3          4          5 ");
    EXPECT_NE(body.find("\n\n         0          1          2 \n"), std::string::npos);
    // The marker line is 5 blanks, 7 characters and a newline, 13 in all, and it must be the very
    // end of the output.
    EXPECT_EQ(body.substr(body.size() - 13), "     (->sp1)\n");
    ag_free(&spa);
}

TEST_F(Containers, GridStreamRoundTripsByteForByte)
{
    AG_SP_ARRAY* spa = grid3x2();
    ag_box(spa);
    AG_MEM_BLOCK* first = ag_write_mem(spa);
    AG_SP_ARRAY* back = (AG_SP_ARRAY*)ag_read_mem(first);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(spa, back), 0);
    EXPECT_EQ(ag_check(back), 0);
    AG_MEM_BLOCK* again = ag_write_mem(back);
    // The lengths are compared first, and a mismatch ends the test before the bytes are looked at.
    ASSERT_EQ(first->count, again->count);
    EXPECT_EQ(std::vector<unsigned char>(first->data, first->data + first->count),
              std::vector<unsigned char>(again->data, again->data + again->count));
    AG_SP_ARRAY* copy = (AG_SP_ARRAY*)ag_copy(spa);
    EXPECT_EQ(ag_compare(spa, copy), 0);
    ag_free(&copy);
    ag_mem_block_free(&again);
    ag_mem_block_free(&first);
    ag_free(&back);
    ag_free(&spa);
}

// A write hook that takes every call until the refused one (counted from
// 1, 0 for none) and counts the calls it saw.
struct RefusingSink {
    int refused = 0;
    int calls = 0;
};

// Stands in for fwrite: returning count means that all was taken, and 0 means failure. The stream
// pointer given to ag_write arrives here unchanged, which is how the sink is found. The counter is
// raised before the comparison, so it starts at 1 and a refused value of 0 never matches.
size_t refusing_write(void*, size_t, size_t count, void* stream)
{
    RefusingSink* sink = static_cast<RefusingSink*>(stream);
    return ++sink->calls == sink->refused ? 0 : count;
}

// Every write the hook refuses, the box's last, fails the object's write.
void expect_each_refused_write_fails(void* ob)
{
    ag_stream_fn previous = ag_set_write_fn(refusing_write);
    // The first pass refuses nothing and only counts the writes, so the loop below can refuse each
    // of them in turn.
    RefusingSink whole;
    EXPECT_EQ(ag_write(ob, &whole), 0);
    for (int k = 1; k <= whole.calls; ++k) {
        // A fresh sink for each round restarts the count at zero.
        RefusingSink sink;
        sink.refused = k;
        EXPECT_EQ(ag_write(ob, &sink), -1) << "write " << k << " of " << whole.calls << " refused";
    }
    ag_set_write_fn(previous);
}

TEST_F(Containers, ARefusedWriteFailsTheWholeWriteUpToTheBox)
{
    AG_CP_LIST* list = cp_list_of({{0, 1, 2}, {3, 4, 5}});
    ASSERT_NE(ag_box(list), nullptr);
    expect_each_refused_write_fails(list);

    AG_CPL_LIST* lists = ag_cpl_list_new(0, nullptr, nullptr);
    // The points now belong to lists, so freeing lists frees them too.
    ag_cpl_list_append(lists, list);
    ASSERT_NE(ag_box(lists), nullptr);
    expect_each_refused_write_fails(lists);
    ag_free(&lists);

    AG_SP_ARRAY* spa = grid3x2();
    ASSERT_NE(ag_box(spa), nullptr);
    expect_each_refused_write_fails(spa);
    ag_free(&spa);
}

TEST_F(Containers, DamagedCountsAllocateOnlyWhatArrives)
{
    AG_SP_ARRAY* spa = grid3x2();
    AG_MEM_BLOCK* block = ag_write_mem(spa);
    std::vector<unsigned char> bytes(block->data, block->data + block->count);
    ag_mem_block_free(&block);
    ag_free(&spa);
    // nu and nv become 65535 each: far more points than the stream holds.
    size_t at = std::string("AG_SP_ARRAY").size() + 1 + 4;
    // The two counts are four bytes each with the high byte first. at is 11 + 1 + 4 = 16, so bytes
    // 18, 19, 22 and 23 are the low halves of nu and nv, and filling them gives 0x0000ffff =
    // 65535.
    for (size_t i : {at + 2, at + 3, at + 6, at + 7})
        bytes[i] = 0xff;
    // This block borrows the vector's bytes, so it is not handed to ag_mem_block_free, and the
    // vector has to outlive the read.
    AG_MEM_BLOCK damaged = {(int)bytes.size(), bytes.data()};
    long before = kernel_test::total_allocations();
    EXPECT_EQ(ag_read_mem(&damaged), nullptr);
    // The counts promise over four billion points. Fewer than 20 allocations show that memory is
    // taken as points arrive and not in advance from the counts.
    EXPECT_LT(kernel_test::total_allocations() - before, 20);

    AG_CP_LIST* list = cp_list_of({{1, 2}});
    block = ag_write_mem(list);
    bytes.assign(block->data, block->data + block->count);
    ag_mem_block_free(&block);
    ag_free(&list);
    at = std::string("AG_CP_LIST").size() + 1;
    // The count is the first field after the name and one byte, high byte first, so 1 becomes
    // 0x7f000001.
    bytes[at] = 0x7f;  // n beyond the data
    // The block is set up again because assigning to the vector can change both its size and its
    // address.
    damaged = {(int)bytes.size(), bytes.data()};
    EXPECT_EQ(ag_read_mem(&damaged), nullptr);
}

}  // namespace

namespace {

// The fuzz target's seeds are meant to be valid streams of each reader; a
// seed the reader refuses would only exercise its error paths.
TEST_F(Containers, FuzzSeedsReadBackAsValidObjects)
{
    const std::string dir = std::string(QM_GEOMETRY_TEST_DIR) + "/../../kernel/fuzz/seeds/";
    for (const char* seed :
         {"point", "point_empty", "list", "list_nested", "cp_list", "cpl_list", "sp_array", "crvs_list", "srfs_list"}) {
        // Binary mode keeps the bytes as stored, which the comparison with the rewritten stream
        // needs.
        FILE* f = std::fopen((dir + seed).c_str(), "rb");
        ASSERT_NE(f, nullptr) << seed;
        std::vector<unsigned char> bytes;
        // An int, so that a byte of 0xff is not mistaken for EOF.
        int c;
        while ((c = std::fgetc(f)) != EOF)
            bytes.push_back((unsigned char)c);
        std::fclose(f);
        AG_MEM_BLOCK block = {(int)bytes.size(), bytes.data()};
        void* ob = ag_read_mem(&block);
        ASSERT_NE(ob, nullptr) << seed;
        AG_MEM_BLOCK* again = ag_write_mem(ob);
        ASSERT_NE(again, nullptr) << seed;
        // A seed must also be in the exact form the writer produces, byte for byte, and not merely
        // be readable.
        EXPECT_EQ(std::vector<unsigned char>(again->data, again->data + again->count), bytes) << seed;
        ag_mem_block_free(&again);
        // Checked last: a control-point list's check makes its box.
        EXPECT_EQ(ag_check(ob), 0) << seed;
        ag_free(&ob);
    }
}

}  // namespace
