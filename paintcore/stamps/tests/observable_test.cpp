/*
 * Runs a gap-buffer list and an observer subject through edits and compares the results with plain
 * standard containers. The list tests apply the same edits to a std::vector and read the list back
 * through Contents. The subject tests register Recorders that share one log, so the order of its
 * strings is the order of the calls.
 */
#include "paintcore/stamps/observable.h"
#include "paintcore/stamps/gap_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace paintcore;

namespace {

TEST(GapList, CapacitiesFillTheAllocatorsSizeClasses)
{
    struct Case {
        int32_t n, size, expected;
    };
    // The first three results stop 16 bytes short of a power of two: 12 * 4 + 16 = 64 and 682 * 24
    // + 16 = 16384. Asking for 12 ints already moves on to 28, yet 16777212 ints come back
    // unchanged.
    const Case cases[] = {
        {5, 4, 12},
        {12, 4, 28},
        {500, 24, 682},
        {0, 4, 12},
        {11, 4, 12},
        {16777211, 4, 16777212},
        {16777212, 4, 16777212},
        {20000000, 4, 20000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundUpAllocSize(c.n, c.size), c.expected) << c.n << " x " << c.size;
}

std::vector<int> Contents(const GapList<int>& list)
{
    std::vector<int> out;
    for (int32_t i = 0; i < list.Count(); ++i)
        out.push_back(list.Get(i));
    return out;
}

TEST(GapList, KeepsOrderAcrossEditsAtMovingPlacesAndGrowth)
{
    GapList<int> list(5);
    EXPECT_EQ(list.Capacity(), 12);
    std::vector<int> expected;
    // Alternate the edit point so that the gap moves both ways and the list
    // grows while the gap sits inside it.
    for (int i = 0; i < 40; ++i) {
        // The list holds i elements here, so the place runs from 0 to i, where i means the end: 0,
        // 1, 2, 1, 3 and so on.
        const int32_t at = (i * 7) % (static_cast<int32_t>(expected.size()) + 1);
        list.Insert(at, i);
        expected.insert(expected.begin() + at, i);
    }
    EXPECT_EQ(Contents(list), expected);
    for (int32_t at : {0, 38, 17, 5, 5, 20}) {
        list.Remove(at);
        expected.erase(expected.begin() + at);
    }
    list.Append(99);
    expected.push_back(99);
    EXPECT_EQ(Contents(list), expected);
    EXPECT_EQ(list.Capacity(), RoundUpAllocSize(40, sizeof(int)));
}

TEST(GapList, IndicesOutsideTheListAreIgnoredOnEdit)
{
    GapList<int> list;
    EXPECT_EQ(list.Capacity(), 0);
    list.Insert(1, 5);
    list.Insert(-1, 5);
    EXPECT_EQ(list.Count(), 0);
    list.Append(1);
    // Index 1 equals the count, which is a valid place to insert but holds nothing to remove.
    list.Remove(1);
    list.Remove(-1);
    EXPECT_EQ(Contents(list), std::vector<int>{1});
}

TEST(GapListDeathTest, ReadingOutsideTheListEndsTheProcess)
{
    GapList<int> list(1);
    list.Append(3);
    EXPECT_DEATH(list.Get(1), "internal error: list index 1 out of range\n");
}

TEST(GapList, CursorRemovesWhereItStands)
{
    GapList<int> list;
    for (int i = 0; i < 6; ++i)
        list.Append(i);
    for (GapListCursor<int> cursor(list); cursor.HasNext();) {
        // Removing leaves the cursor on the following element, so advancing as well would skip it.
        if (cursor.Current() % 2)
            cursor.RemoveCurrent();
        else
            cursor.Advance();
    }
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 2, 4}));
}

struct Recorder : Observer {
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onUpdate;
    Recorder(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void Update(Observable*) override
    {
        log->push_back(name);
        // Calling an empty std::function would throw.
        if (onUpdate)
            onUpdate();
    }
    void Detach(Observable*) override { log->push_back("detach " + name); }
};

TEST(Observable, ObserversChangingTheListDuringARound)
{
    std::vector<std::string> log;
    Observable subject;
    Recorder a("a", &log), b("b", &log), c("c", &log), late("late", &log);
    subject.AddObserver(&a);
    subject.AddObserver(&b);
    subject.AddObserver(&c);
    a.onUpdate = [&] {
        subject.RemoveObserver(&a);
        subject.RemoveObserver(&c);
        subject.AddObserver(&late);
    };
    subject.NotifyObservers();
    // Removing a does not make the round skip b, c is gone before its turn, and late waits for the
    // next round.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    log.clear();
    subject.NotifyObservers();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "late"}));
    // The recorders are declared after the subject and die before it, so its destructor must not
    // find them still registered.
    subject.RemoveObserver(&b);
    subject.RemoveObserver(&late);
}

TEST(Observable, DuplicatesAreCalledTwiceAndRemovedOneAtATime)
{
    std::vector<std::string> log;
    Observable subject;
    subject.NotifyObservers();
    subject.RemoveObserver(nullptr);
    Recorder a("a", &log);
    subject.AddObserver(&a);
    subject.AddObserver(&a);
    subject.NotifyObservers();
    EXPECT_EQ(log.size(), 2u);
    subject.RemoveObserver(&a);
    EXPECT_EQ(subject.ObserverCount(), 1);
    subject.RemoveObserver(&a);
}

TEST(Observable, DestructionDetachesObserversInOrder)
{
    std::vector<std::string> log;
    // Declared outside the block so that they outlive the subject, which calls Detach on them as
    // it is destroyed.
    Recorder a("a", &log), b("b", &log);
    {
        Observable subject;
        subject.AddObserver(&b);
        subject.AddObserver(&a);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"detach b", "detach a"}));
}

}  // namespace
