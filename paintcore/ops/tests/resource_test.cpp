/*
 * Exercises reference-counted resources, the holder that counts for its owner, and the list that
 * stores resource pointers. Deletion is observed from outside: a probe sets a flag owned by the
 * test when its destructor runs, so each check can tell exactly which call freed it. The list
 * tests use made-up pointers instead of objects and look only at order, count and capacity. The
 * deferral switch and the id counter outlive a single test, so the order of tests and the final
 * state of the switch matter.
 */
#include "paintcore/ops/resource.h"

#include <gtest/gtest.h>

using namespace paintcore;

namespace {

// Counts its deletions through a flag the test owns.
class Probe : public Resource {
public:
    explicit Probe(bool* deleted = nullptr) : deleted(deleted) {}
    ~Probe() override
    {
        if (deleted)
            *deleted = true;
    }

private:
    bool* deleted;
};

// The result points at no object. The list tests only compare these values, so they rely on the
// list neither dereferencing nor counting its entries.
Resource* Tag(intptr_t n) { return reinterpret_cast<Resource*>(n); }

}  // namespace

TEST(Resource, IdsStartAtOneAndOnlyGrow)
{
    bool deleted = false;
    Probe* first = new Probe(&deleted);
    // Expecting exactly 1 requires that nothing in the process created a resource earlier, so this
    // test has to run before the others.
    EXPECT_EQ(first->GetId(), 1);
    first->Unref();
    EXPECT_TRUE(deleted);
    // These two live on the stack and must not be given a lone Unref, which would delete them.
    Probe second;
    Probe third;
    EXPECT_EQ(second.GetId(), 2);
    EXPECT_GT(third.GetId(), second.GetId());
}

TEST(Resource, LastUnrefOrALoneUnrefDeletes)
{
    bool a = false, b = false;
    Probe* withRef = new Probe(&a);
    withRef->Ref();
    withRef->Ref();
    withRef->Unref();
    EXPECT_FALSE(a);
    withRef->Release();
    EXPECT_TRUE(a);
    Probe* lone = new Probe(&b);
    // With no Ref before it, a single Unref is already enough to delete.
    lone->Unref();
    EXPECT_TRUE(b);
}

TEST(Resource, DeferredReleaseWaitsForTheSwitchToChange)
{
    bool deferred = false, immediate = false;
    EXPECT_EQ(SetResourceDeferral(1), 0);
    Probe* p = new Probe(&deferred);
    p->Ref();
    UnrefResourceDeferred(p);
    EXPECT_FALSE(deferred);
    EXPECT_EQ(PendingResourceCount(), 1);
    Probe* q = new Probe(&immediate);
    // The switch holds back only the deferred call; a plain Unref still deletes at once.
    q->Unref();
    EXPECT_TRUE(immediate);
    // Setting the value it already has returns 1 and drains nothing. Only the change to 0 below
    // frees the waiting probe, and it leaves the switch off for later tests.
    EXPECT_EQ(SetResourceDeferral(1), 1);
    EXPECT_FALSE(deferred);
    EXPECT_EQ(SetResourceDeferral(0), 1);
    EXPECT_TRUE(deferred);
    EXPECT_EQ(PendingResourceCount(), 0);
}

TEST(Resource, DeferredReleaseWithTheSwitchOffDeletesAtOnce)
{
    bool deleted = false;
    (new Probe(&deleted))->UnrefDeferred();
    EXPECT_TRUE(deleted);
}

TEST(Resource, NullSafeHelpersDoNothing)
{
    RefResource(nullptr);
    UnrefResource(nullptr);
    UnrefResourceDeferred(nullptr);
}

TEST(Resource, RefHolderAddsBeforeItReleases)
{
    bool deleted = false;
    Probe* p = new Probe(&deleted);
    {
        ResourceRef<Probe> holder(p);
        // The holder has the only reference, so releasing before adding would take the count from
        // 1 to 0 and delete p.
        holder = p;  // self-assignment must not delete
        EXPECT_EQ(p->GetRefCount(), 1);
        ResourceRef<Probe> copy(holder);
        EXPECT_EQ(p->GetRefCount(), 2);
    }
    EXPECT_TRUE(deleted);
}

TEST(ResourceListCapacity, FollowsTheAllocatorBlockSizes)
{
    // A full list of 12 must get more than 12, hence 28. Twelve entries of 4 bytes and six of 8
    // both fill 48 bytes. The very large count comes back unchanged.
    const struct {
        int n, size, expected;
    } cases[] = {{1, 4, 12}, {12, 4, 28}, {28, 4, 60}, {13, 4, 28}, {0, 4, 12}, {1, 8, 6}, {20000000, 4, 20000000}};
    for (const auto& c : cases)
        EXPECT_EQ(GrowListCapacity(c.n, c.size), c.expected) << c.n << " x " << c.size;
}

TEST(ResourceList, ThirteenAppendsGrowTo12Then28)
{
    ResourceList list(0);
    EXPECT_EQ(list.GetCapacity(), 0);
    for (int i = 1; i <= 13; ++i) {
        list.Append(Tag(i));
        EXPECT_EQ(list.GetCapacity(), i <= 12 ? 12 : 28);
    }
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(list.Get(i), Tag(i + 1));
}

TEST(ResourceList, InsertMovesTheGapAndIgnoresBadIndexes)
{
    ResourceList list(5);
    for (int i = 1; i <= 5; ++i)
        list.Append(Tag(i));
    list.Insert(0, Tag(100));
    // With six entries, 7 lies beyond the end and -1 before the start; both calls leave the list
    // as it was.
    list.Insert(7, Tag(200));
    list.Insert(-1, Tag(300));
    ASSERT_EQ(list.GetCount(), 6);
    EXPECT_EQ(list.Get(0), Tag(100));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(list.Get(i), Tag(i));
    // Inserting behind the gap after one at the front pulls elements forward.
    list.Insert(4, Tag(400));
    list.Insert(5, Tag(500));
    const intptr_t expected[] = {100, 1, 2, 3, 400, 500, 4, 5};
    ResourceListIterator it;
    it.Init(&list);
    int n = 0;
    for (; it.HasMore(); it.Next())
        EXPECT_EQ(it.Current(), Tag(expected[n++]));
    // Catches an iterator that stops early, which the loop alone would let pass.
    EXPECT_EQ(n, 8);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 12);
}

TEST(ResourceListDeathTest, BadIndexAbortsWithTheReport)
{
    ResourceList list(1);
    list.Append(Tag(1));
    // One entry makes 0 the only valid index, so 1 is the nearest bad one.
    EXPECT_DEATH(list.Get(1), "internal error: list index 1 out of range");
}
