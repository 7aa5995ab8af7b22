// The events' block pool: a released small event's block serves the next
// event of its size; events of another size, and large ones, are not mixed
// in; an event deleted through the base class returns its block; each
// thread keeps its own blocks, from the first it releases on.
#include "actions/core/event_pool.h"
#include "actions/core/stroke_events.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

TEST(EventPool, ReleasedBlocksServeTheNextEventOfTheirSize)
{
    if (!kPooled)
        GTEST_SKIP() << "a sanitizer build gives every event its own block";
    void* a = allocateEventBlock(24);
    releaseEventBlock(a, 24);
    EXPECT_EQ(allocateEventBlock(20), a) << "same size class";
    void* b = allocateEventBlock(24);
    EXPECT_NE(b, a);
    releaseEventBlock(b, 24);
    EXPECT_NE(allocateEventBlock(100), b) << "another size class";

    void* large = allocateEventBlock(4096);
    releaseEventBlock(large, 4096);
    releaseEventBlock(nullptr, 24);

    kyActionEvent* delta = new ZnStrokeDeltaEvent(1, 2, 0.5f, 3);
    void* where = delta;
    delete delta;  // through the base: the block goes back
    std::unique_ptr<kyActionEvent> again(new ZnStrokeDeltaEvent(4, 5, 0.25f, 6));
    EXPECT_EQ(static_cast<void*>(again.get()), where);
    EXPECT_EQ(static_cast<ZnStrokeDeltaEvent*>(again.get())->dx, 4);
}

TEST(EventPool, EachThreadKeepsItsOwnBlocksFromTheFirst)
{
    if (!kPooled)
        GTEST_SKIP() << "a sanitizer build gives every event its own block";
    void* mine = allocateEventBlock(40);
    releaseEventBlock(mine, 40);
    void* reusedThere = nullptr;
    void* firstThere = nullptr;
    void* takenThere = nullptr;
    std::thread([&] {
        firstThere = allocateEventBlock(40);
        releaseEventBlock(firstThere, 40);  // the first this thread keeps
        reusedThere = allocateEventBlock(40);
        takenThere = allocateEventBlock(40);
        releaseEventBlock(reusedThere, 40);
        releaseEventBlock(takenThere, 40);
    }).join();
    EXPECT_NE(firstThere, mine) << "another thread's kept block";
    EXPECT_EQ(reusedThere, firstThere);
    EXPECT_NE(takenThere, firstThere);
    EXPECT_EQ(allocateEventBlock(40), mine) << "this thread's list is untouched";
    releaseEventBlock(mine, 40);
}

}  // namespace
