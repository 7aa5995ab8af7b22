/*
 * Tests a doubly linked list whose nodes form a ring through the list object itself, so that
 * object serves as the end position and both ends link back to it. Most tests change a small list,
 * compare its values with a literal sequence and then walk the ring in both directions to check
 * links and count. Node addresses are compared where an operation must reuse or move nodes instead
 * of copying values. A value type that counts its live instances exposes leaks and double
 * destruction, and its tag shows whether equal keys kept their order.
 */
#include "foundation/containers/container_list.h"
#include "foundation/containers/container_list_of.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

using kyContainer::ListNode;
using kyContainer::ListOf;

namespace {

// A value with a sort key and a tag that tells equal keys apart; it counts
// its live instances so leaks and double destruction show up.
struct Tagged {
    // Shared by all instances, so tests that rely on it use the fixture below, which resets it
    // before each test and checks it afterwards.
    inline static int live = 0;
    int key;
    int tag;

    Tagged(int k = 0, int t = 0) : key(k), tag(t) { ++live; }
    Tagged(const Tagged& other) : key(other.key), tag(other.tag) { ++live; }
    // Assignment neither creates nor ends an object, so the default one leaves the live count
    // right.
    Tagged& operator=(const Tagged&) = default;
    ~Tagged()
    {
        --live;
        key = -1;
    }
    // Both comparisons look at the key alone. Values with equal keys are therefore ties to the
    // list, while a test can still tell them apart by tag.
    bool operator<(const Tagged& other) const { return key < other.key; }
    bool operator==(const Tagged& other) const { return key == other.key; }
};

std::vector<int> keysOf(const ListOf<Tagged>& list)
{
    std::vector<int> keys;
    for (const Tagged& value : list)
        keys.push_back(value.key);
    return keys;
}

std::vector<int> keysOf(const ListOf<int>& list) { return std::vector<int>(list.begin(), list.end()); }

// The ring must be consistent both ways and agree with the count.
template <typename T>
void expectWellFormed(ListOf<T>& list)
{
    // The header ends both walks: a walk starts at its neighbour and stops on coming back to it.
    // In an empty list the header points at itself, so neither loop body runs and both counts are
    // 0.
    const kyContainer::List& raw = list.raw();
    int forward = 0;
    for (const ListNode* node = raw.next; node != &raw; node = node->next) {
        // For the last node this also checks that the header's prev leads back to it. ASSERT_EQ
        // leaves only this helper on failure; the calling test goes on.
        ASSERT_EQ(node->next->prev, node);
        ++forward;
    }
    int backward = 0;
    for (const ListNode* node = raw.prev; node != &raw; node = node->prev)
        ++backward;
    EXPECT_EQ(forward, list.size());
    EXPECT_EQ(backward, list.size());
}

// Gives 0, 1, ... count - 1, so each value equals its starting position and a later sequence reads
// as a record of what moved where. A count of 0 gives an empty list.
ListOf<int> countingUp(int count)
{
    ListOf<int> list;
    for (int i = 0; i < count; ++i)
        list.pushBack(i);
    return list;
}

// TearDown runs after the locals of the test body are gone, so each list and temporary must have
// destroyed its values by then. Resetting in SetUp keeps a wrong count in one test from failing
// the next.
class ContainerListLifetime : public ::testing::Test {
protected:
    void SetUp() override { Tagged::live = 0; }
    void TearDown() override { EXPECT_EQ(Tagged::live, 0); }
};

}  // namespace

// --- Building and removing ---------------------------------------------------------

TEST(ContainerList, InsertsAtBothEndsAndBeforeAPosition)
{
    ListOf<int> list;
    expectWellFormed(list);
    list.pushBack(2);
    list.pushFront(1);
    list.pushBack(4);
    // Insertion goes before the given position: in {1, 2, 4} two steps from the start is the 4, so
    // 3 lands between 2 and 4. Inserting before end() therefore appends.
    auto three = list.insert(std::next(list.begin(), 2), 3);
    list.insert(list.end(), 5);
    EXPECT_EQ(*three, 3);
    EXPECT_EQ(keysOf(list), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(list.front(), 1);
    EXPECT_EQ(list.back(), 5);
    expectWellFormed(list);
}

TEST(ContainerList, PointerListsStoreThePointerItself)
{
    int a = 1, b = 2;
    ListOf<int*> list;
    list.pushBack(&b);
    list.pushFront(&a);
    // Addresses are compared, not the pointed-to numbers, so a list that stored a copy of the
    // pointee would fail.
    EXPECT_EQ(list.front(), &a);
    EXPECT_EQ(list.back(), &b);
}

TEST(ContainerList, NodeFormLeavesTheValueToTheCaller)
{
    ListOf<double> list;
    list.pushBack(2.0);
    // The returned address is the value storage of a node that is already linked and counted. The
    // caller has to fill it before anything reads the front; for a double a plain store is enough.
    void* value = kyContainer::listPushFrontNode(list.raw());
    *static_cast<double*>(value) = 1.5;
    EXPECT_EQ(list.front(), 1.5);
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(value) % alignof(double), 0u);
}

TEST(ContainerList, EraseReturnsTheNextNode)
{
    ListOf<int> list = countingUp(6);
    // On 0 to 5 this removes 1 and returns the node of 2. The range erase then takes 2 and 3,
    // since its end is excluded, and returns 4, leaving 0, 4, 5 for the two pops.
    auto next = list.erase(std::next(list.begin()));
    EXPECT_EQ(*next, 2);
    next = list.erase(next, std::next(next, 2));
    EXPECT_EQ(*next, 4);
    list.popFront();
    list.popBack();
    EXPECT_EQ(keysOf(list), (std::vector<int>{4}));
    EXPECT_EQ(list.erase(list.begin(), list.end()), list.end());
    EXPECT_TRUE(list.empty());
    expectWellFormed(list);
}

TEST(ContainerList, InsertingARangeOfItselfCopiesItOnce)
{
    ListOf<int> list = countingUp(3);
    // The insert position is also the end of the source range. Copying straight into place would
    // put each new node ahead of that end, where the walk would meet it again and never finish.
    list.insert(list.end(), list.begin(), list.end());
    EXPECT_EQ(keysOf(list), (std::vector<int>{0, 1, 2, 0, 1, 2}));
    expectWellFormed(list);
}

// --- Assignment ---------------------------------------------------------------------

TEST_F(ContainerListLifetime, AssignmentReusesTheReceiversNodes)
{
    struct Case {
        int receiverSize;
        int sourceSize;
    };
    // The cases cover a receiver that is longer, shorter, equally long, empty, and one that must
    // become empty. For 5 <- 3, three nodes are reused and two go; for 3 <- 5, three are reused
    // and two are added.
    for (Case c : {Case{5, 3}, Case{3, 5}, Case{4, 4}, Case{0, 2}, Case{2, 0}}) {
        ListOf<Tagged> receiver;
        for (int i = 0; i < c.receiverSize; ++i)
            receiver.pushBack(Tagged(100 + i));
        ListOf<Tagged> source;
        std::vector<int> expected;
        for (int i = 0; i < c.sourceSize; ++i) {
            source.pushBack(Tagged(i));
            expected.push_back(i);
        }
        // Remembers where the receiver's values live before the assignment. Only the first
        // min(receiver, source) addresses are compared later, as the nodes beyond them may have
        // been freed.
        std::vector<const Tagged*> nodesBefore;
        for (const Tagged& value : receiver)
            nodesBefore.push_back(&value);

        receiver = source;

        EXPECT_EQ(keysOf(receiver), expected) << c.receiverSize << " <- " << c.sourceSize;
        int reused = std::min(c.receiverSize, c.sourceSize);
        auto it = receiver.begin();
        for (int i = 0; i < reused; ++i, ++it)
            EXPECT_EQ(&*it, nodesBefore[i]);
        // The temporaries are gone, so only the two lists hold values, each as many as the source:
        // 6 for the case 5 <- 3.
        EXPECT_EQ(Tagged::live, 2 * c.sourceSize);
        expectWellFormed(receiver);
    }
}

TEST(ContainerList, AssignmentFromAnArrayRangeAndFromItself)
{
    ListOf<int> list = countingUp(4);
    int values[] = {7, 8};
    list.assign(values, values + 2);
    EXPECT_EQ(keysOf(list), (std::vector<int>{7, 8}));
    // An empty range is a valid source and clears the list.
    list.assign(values, values);
    EXPECT_TRUE(list.empty());

    ListOf<int> same = countingUp(3);
    const int* first = &same.front();
    ListOf<int>& alias = same;
    // The alias makes this an assignment of the list to itself. The unchanged front address shows
    // that the node stayed in place and was not freed and rebuilt.
    same = alias;
    EXPECT_EQ(keysOf(same), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(&same.front(), first);
}

// --- Moving nodes ---------------------------------------------------------------------

TEST(ContainerList, SplicingMovesNodesAndCounts)
{
    ListOf<int> target = {1, 2};
    ListOf<int> source = {10, 11, 12, 13};
    const int* movedNode = &*std::next(source.begin());

    // Moves just the node of 11 and puts it before 2. The same address afterwards shows that the
    // node was relinked and its value not copied.
    target.splice(std::next(target.begin()), source, std::next(source.begin()));
    EXPECT_EQ(keysOf(target), (std::vector<int>{1, 11, 2}));
    EXPECT_EQ(&*std::next(target.begin()), movedNode);
    EXPECT_EQ(source.size(), 3);

    // The source is now {10, 12, 13}, so the range from its second node takes 12 and 13. Both
    // counts have to change by the length of the range.
    target.splice(target.end(), source, std::next(source.begin()), source.end());
    EXPECT_EQ(keysOf(target), (std::vector<int>{1, 11, 2, 12, 13}));
    EXPECT_EQ(keysOf(source), (std::vector<int>{10}));

    target.splice(target.begin(), source);
    EXPECT_EQ(keysOf(target), (std::vector<int>{10, 1, 11, 2, 12, 13}));
    EXPECT_TRUE(source.empty());
    expectWellFormed(target);
    expectWellFormed(source);
}

TEST(ContainerList, SplicingWithinOneListKeepsTheCount)
{
    ListOf<int> list = countingUp(5);
    // Source and target are the same list here, so whatever is taken off the count must be added
    // back.
    list.splice(list.begin(), list, std::prev(list.end()));
    EXPECT_EQ(keysOf(list), (std::vector<int>{4, 0, 1, 2, 3}));
    // Before itself or before its successor: nothing moves.
    list.splice(list.begin(), list, list.begin());
    list.splice(std::next(list.begin()), list, list.begin());
    EXPECT_EQ(keysOf(list), (std::vector<int>{4, 0, 1, 2, 3}));
    // Moves the first two nodes, 4 and 0, behind the rest as a block that keeps its inner order.
    list.splice(list.end(), list, list.begin(), std::next(list.begin(), 2));
    EXPECT_EQ(keysOf(list), (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(list.size(), 5);
    expectWellFormed(list);
}

TEST(ContainerList, SwapHandlesEmptyLists)
{
    struct Case {
        int leftSize;
        int rightSize;
    };
    for (Case c : {Case{0, 0}, Case{0, 3}, Case{2, 0}, Case{2, 3}}) {
        ListOf<int> left = countingUp(c.leftSize);
        ListOf<int> right = countingUp(c.rightSize);
        // The outer nodes of each ring point at their list object, so a swap must redirect them to
        // the other one, and a list that becomes empty must point at itself. The pushes afterwards
        // go through those links, which would reveal a header left pointing into the wrong ring.
        left.swap(right);
        EXPECT_EQ(left.size(), c.rightSize);
        EXPECT_EQ(right.size(), c.leftSize);
        expectWellFormed(left);
        expectWellFormed(right);
        left.pushBack(99);
        right.pushBack(99);
        EXPECT_EQ(left.back(), 99);
        expectWellFormed(left);
        expectWellFormed(right);
    }
}

TEST(ContainerList, ReverseFlipsBothDirections)
{
    ListOf<int> list = countingUp(4);
    list.reverse();
    EXPECT_EQ(keysOf(list), (std::vector<int>{3, 2, 1, 0}));
    expectWellFormed(list);
    ListOf<int> empty;
    empty.reverse();
    expectWellFormed(empty);
}

// --- Filtering ---------------------------------------------------------------------------

TEST_F(ContainerListLifetime, RemoveIfErasesEveryMatch)
{
    ListOf<Tagged> list;
    // The matches stand alone, side by side and at the tail, so the walk has to go on correctly
    // after removing a node in each of these places.
    for (int key : {1, 2, 2, 3, 2, 4, 2})
        list.pushBack(Tagged(key));
    list.removeIf([](const Tagged& value) { return value.key == 2; });
    EXPECT_EQ(keysOf(list), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(Tagged::live, 3);
}

TEST_F(ContainerListLifetime, UniqueKeepsTheLastNodeOfEachRun)
{
    ListOf<Tagged> list;
    const int keys[] = {1, 1, 2, 2, 2, 3};
    for (int i = 0; i < 6; ++i)
        list.pushBack(Tagged(keys[i], i));
    // The runs have tags 0-1, 2-4 and 5, so the survivors are 1, 4 and 5. std::list::unique keeps
    // the first of each run instead, which would give 0, 2 and 5.
    list.unique();

    ASSERT_EQ(list.size(), 3);
    std::vector<int> tags;
    for (const Tagged& value : list)
        tags.push_back(value.tag);
    EXPECT_EQ(tags, (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(Tagged::live, 3);
    expectWellFormed(list);
}

TEST(ContainerList, UniqueLeavesShortListsAlone)
{
    int calls = 0;
    // Calls every pair equal and counts how often it is asked. A single value has no neighbour to
    // be compared with, so the count must stay 0.
    auto countingEqual = [&calls](int, int) {
        ++calls;
        return true;
    };
    ListOf<int> one = {7};
    one.unique(countingEqual);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(one.size(), 1);
}

// --- Sorting ----------------------------------------------------------------------------------

TEST_F(ContainerListLifetime, SortIsStableOnALargeRandomInput)
{
    constexpr int count = 100000;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> keyOf(0, 999);
    std::vector<Tagged> expected;
    expected.reserve(count);
    ListOf<Tagged> list;
    for (int i = 0; i < count; ++i) {
        // About a hundred values share each key, and the tag is the insertion index, so a lost tie
        // order shows up as a wrong tag. Both containers get the same value, so the result does
        // not depend on how the library's distribution draws its numbers.
        Tagged value(keyOf(random), i);
        list.pushBack(value);
        expected.push_back(value);
    }
    std::stable_sort(expected.begin(), expected.end());

    list.sort();

    // Has to stop the test on failure, because the loop below indexes expected by list position.
    ASSERT_EQ(list.size(), count);
    int i = 0;
    for (const Tagged& value : list) {
        ASSERT_EQ(value.key, expected[i].key) << "position " << i;
        ASSERT_EQ(value.tag, expected[i].tag) << "position " << i;
        ++i;
    }
    expectWellFormed(list);
}

TEST(ContainerList, SortMatchesAStableSortAtEverySize)
{
    // Sizes around the bin boundaries, and already ordered inputs.
    for (int size : {0, 1, 2, 3, 7, 8, 9, 31, 32, 33, 1000, 1025}) {
        for (int pattern = 0; pattern < 3; ++pattern) {
            std::vector<int> values;
            // Pattern 0 gives repeating values in 0 to 12 (0, 2, 4, ... as 7919 leaves 2 by 13),
            // pattern 1 is already ascending, and pattern 2 descends from size to 1.
            for (int i = 0; i < size; ++i)
                values.push_back(pattern == 0 ? (i * 7919) % 13 : pattern == 1 ? i : size - i);
            ListOf<int> list;
            for (int value : values)
                list.pushBack(value);
            std::stable_sort(values.begin(), values.end());
            list.sort();
            EXPECT_EQ(keysOf(list), values) << "size " << size << " pattern " << pattern;
            expectWellFormed(list);
        }
    }
}

TEST_F(ContainerListLifetime, TypedAndGenericMergesSortAlike)
{
    // Typed lists merge with their ordering inlined; the generic merge over
    // raw values must give the same stable order, ties and all.
    std::mt19937 random(77);
    ListOf<Tagged> typed;
    for (int i = 0; i < 3000; ++i)
        typed.pushBack(Tagged(static_cast<int>(random() % 50), i));
    // Copied before the first sort, so both lists start from the same keys and tags in the same
    // order.
    ListOf<Tagged> generic = typed;
    typed.sort();
    // The comparison receives pointers to the values, not to the nodes. Its last parameter is the
    // context given to listSort, which is null and unused here.
    auto lessKeys = [](const void* left, const void* right, void*) {
        return static_cast<const Tagged*>(left)->key < static_cast<const Tagged*>(right)->key;
    };
    kyContainer::listSort(generic.raw(), &kyContainer::listMerge, lessKeys, nullptr);
    std::vector<std::pair<int, int>> typedOrder, genericOrder;
    for (const Tagged& value : typed)
        typedOrder.emplace_back(value.key, value.tag);
    for (const Tagged& value : generic)
        genericOrder.emplace_back(value.key, value.tag);
    EXPECT_EQ(typedOrder, genericOrder);
    EXPECT_TRUE(std::is_sorted(typedOrder.begin(), typedOrder.end()));  // keys, then tags: stable
    expectWellFormed(typed);
    expectWellFormed(generic);
}

TEST(ContainerList, SortTakesAnOrdering)
{
    ListOf<int> list = {3, 1, 4, 1, 5, 9, 2, 6};
    // Passing "greater" sorts in descending order. The ordering must stay strict: with >= the two
    // 1s would each come before the other.
    list.sort([](int left, int right) { return left > right; });
    EXPECT_EQ(keysOf(list), (std::vector<int>{9, 6, 5, 4, 3, 2, 1, 1}));
}

TEST(ContainerList, TraitsPlaceTheValueAfterTheLinks)
{
    // A char needs no padding, so it sits directly behind the links and adds a single byte to the
    // node. Having no destructor to run, it gets a null destroy function, whereas Tagged must have
    // one.
    const kyContainer::ListTraits* charTraits = kyContainer::listTraitsFor<char>();
    EXPECT_EQ(charTraits->valueOffset, static_cast<int>(sizeof(ListNode)));
    EXPECT_EQ(charTraits->nodeSize, static_cast<int>(sizeof(ListNode)) + 1);
    EXPECT_EQ(charTraits->destroy, nullptr);

    const kyContainer::ListTraits* wideTraits = kyContainer::listTraitsFor<long double>();
    EXPECT_EQ(wideTraits->valueOffset % static_cast<int>(alignof(long double)), 0);
    EXPECT_NE(kyContainer::listTraitsFor<Tagged>()->destroy, nullptr);
}
