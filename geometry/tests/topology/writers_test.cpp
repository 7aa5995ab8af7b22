// The writers under a failing stream: a loop, face or shell whose stream
// refuses any one of its writes, the box at the end included, fails the
// write instead of answering a stream short of its end.
#include <cstddef>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using Writers = KernelTest;

// Accepts `left` writes, then refuses every one.
struct LimitedStream {
    long left;
};

size_t limited_write(void*, size_t, size_t count, void* stream)
{
    auto* s = static_cast<LimitedStream*>(stream);
    if (s->left <= 0)
        return 0;
    --s->left;
    return count;
}

// The number of writes ob takes when none is refused; -1 when the write
// fails then.
long writes_of(void* ob)
{
    LimitedStream s = {1L << 40};
    if (ag_write(ob, &s) != 0)
        return -1;
    return (1L << 40) - s.left;
}

TEST_F(Writers, AnyRefusedWriteFailsTheObject)
{
    AG_SHELL* shell = topo_test::cube_shell();
    ASSERT_NE(ag_box(shell), nullptr);
    ASSERT_NE(ag_box(shell->face0), nullptr);
    ASSERT_NE(ag_box(shell->face0->ob), nullptr);
    ag_stream_fn saved = ag_set_write_fn(limited_write);
    void* objects[] = {shell->face0->ob, shell->face0, shell};
    for (void* ob : objects) {
        const long n = writes_of(ob);
        ASSERT_GT(n, 0) << ag_type(ob);
        for (long k = 0; k < n; ++k) {
            LimitedStream s = {k};
            EXPECT_EQ(ag_write(ob, &s), -1) << "type " << ag_type(ob) << ", refused write " << k << " of " << n;
        }
    }
    (void)ag_set_write_fn(saved);
    ag_free((void**)&shell);
}

}  // namespace
