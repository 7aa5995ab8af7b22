// The readers and copies under hostile input and failing allocations:
// counts are trusted only as far as records arrive, twin lists must name
// pairs both ways, and every failure gives back what it took.
#include <cstring>
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using Readers = KernelTest;

std::vector<unsigned char> bytes_of(void* ob)
{
    AG_MEM_BLOCK* blk = ag_write_mem(ob);
    std::vector<unsigned char> out(blk->data, blk->data + blk->count);
    ag_mem_block_free(&blk);
    return out;
}

void put_int(std::vector<unsigned char>& b, size_t at, unsigned v)
{
    b[at] = (unsigned char)(v >> 24);
    b[at + 1] = (unsigned char)(v >> 16);
    b[at + 2] = (unsigned char)(v >> 8);
    b[at + 3] = (unsigned char)v;
}

void* read_bytes(std::vector<unsigned char>& b)
{
    AG_MEM_BLOCK blk = {(int)b.size(), b.data()};
    return ag_read_mem(&blk);
}

TEST_F(Readers, HugeCountsFailWithoutAllocatingForThem)
{
    // A loop announcing two billion edges.
    std::vector<unsigned char> loop = {'A', 'G', '_', 'B', 'O',  'U',  'N',  'D',
                                       'A', 'R', 'Y', 0,   0x7f, 0xff, 0xff, 0xff};
    long before = kernel_test::total_allocations();
    EXPECT_EQ(read_bytes(loop), nullptr);
    EXPECT_LT(kernel_test::total_allocations() - before, 10);

    // A face whose twin count does not match its edges. Its tail is the
    // count, flipnorm, ftype and an empty box.
    AG_SHELL* shell = topo_test::cube_shell();
    std::vector<unsigned char> face = bytes_of(shell->face0);
    size_t n_at = face.size() - 16;
    put_int(face, n_at, 0x7fffffff);
    EXPECT_EQ(read_bytes(face), nullptr);
    put_int(face, n_at, 3);
    EXPECT_EQ(read_bytes(face), nullptr);
    put_int(face, n_at, 0);
    void* ok = read_bytes(face);
    EXPECT_NE(ok, nullptr);
    ag_free(&ok);
    ag_free(&shell);
}

TEST_F(Readers, TwinListMustNamePairsBothWays)
{
    AG_SHELL* shell = topo_test::cube_shell();
    std::vector<unsigned char> b = bytes_of(shell);
    int n = (int)topo_test::shell_tedges(shell).size();
    // Tail: count, n positions, outer, an empty box.
    size_t first = b.size() - 8 - 4 * (size_t)n;
    struct Case {
        unsigned value;
        bool reads;
    } cases[] = {{0, false}, {1, false}, {(unsigned)n + 1, false}, {0xffffffffu, false}};
    unsigned kept =
        (unsigned)b[first] << 24 | (unsigned)b[first + 1] << 16 | (unsigned)b[first + 2] << 8 | b[first + 3];
    for (const Case& c : cases) {
        std::vector<unsigned char> bad = b;
        put_int(bad, first, c.value == 0 ? (kept % n) + 1 : c.value);
        void* ob = read_bytes(bad);
        EXPECT_EQ(ob != nullptr, c.reads) << c.value;
        ag_free(&ob);
    }
    void* ob = read_bytes(b);
    EXPECT_NE(ob, nullptr);
    ag_free(&ob);
    ag_free(&shell);
}

// Allocation hooks that refuse the k-th request of a face's size. Only
// requests no record of the curve and surface layers shares are refused:
// those layers' own failure paths are not this module's.
long fail_at = -1;
long requests = 0;
void* failing_alloc(size_t size)
{
    static_assert(sizeof(AG_FACE) != sizeof(AG_SPLINE) && sizeof(AG_FACE) != sizeof(AG_SURFACE) &&
                      sizeof(AG_FACE) != sizeof(AG_SNODE) && sizeof(AG_FACE) != sizeof(AG_CURVE),
                  "the refused size must be the face's alone");
    bool record = size == sizeof(AG_FACE);
    if (record && fail_at >= 0 && requests++ == fail_at)
        return nullptr;
    return kernel_test::counting_alloc(size);
}

TEST_F(Readers, FailingAllocationsGiveEverythingBack)
{
    AG_SHELL* shell = topo_test::cube_shell();
    AG_FACE* hole = topo_test::cylinder_face_with_hole();
    std::vector<unsigned char> stream = bytes_of(shell);
    void* objects[] = {shell, hole};
    // A first copy fills the boxes the sources cache, so that the counts
    // below compare like with like.
    for (void* ob : objects) {
        void* warm = ag_copy(ob);
        EXPECT_EQ(ag_compare(ob, warm), 0);
        ag_free(&warm);
    }
    ag_set_mem_fns(failing_alloc, kernel_test::counting_free);
    for (void* ob : objects) {
        bool done = false;
        for (long k = 0; !done && k < 100000; ++k) {
            long live = kernel_test::live_allocations();
            requests = 0;
            fail_at = k;
            void* copy = ag_copy(ob);
            fail_at = -1;
            done = copy != nullptr;
            ag_free(&copy);
            EXPECT_EQ(kernel_test::live_allocations(), live) << "copy failing at " << k;
        }
        EXPECT_TRUE(done);
    }
    bool done = false;
    for (long k = 0; !done && k < 100000; ++k) {
        long live = kernel_test::live_allocations();
        requests = 0;
        fail_at = k;
        void* back = read_bytes(stream);
        fail_at = -1;
        done = back != nullptr;
        ag_free(&back);
        EXPECT_EQ(kernel_test::live_allocations(), live) << "read failing at " << k;
    }
    EXPECT_TRUE(done);
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
    ag_free(&hole);
    ag_free(&shell);
}

}  // namespace
