/*
 * Tests the ordered maps and sets, the red-black tree beneath them and the pool that hands out
 * fixed-size nodes. Tree contents are compared with a std::multimap given the same changes, and
 * the balance rules are checked through raw(), where a negative result means a broken tree. Plain
 * insertion places a key after its equals and can be compared in order; a hinted one may not, so
 * those tests sort the pairs first. Instance counts verify that nodes release their keys and
 * values.
 */
#include "foundation/containers/container_node_pool.h"
#include "foundation/containers/container_tree_of.h"
#include "foundation/strings/cstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using kyContainer::MapOf;
using kyContainer::MultiMapOf;
using kyContainer::MultiSetOf;
using kyContainer::NodePool;
using kyContainer::SetOf;
using kyString::CString;

namespace {

// Lists the pairs in iteration order, so comparing two results also compares the order of equal
// keys unless the caller sorts them.
template <typename Tree>
std::vector<std::pair<int, int>> contents(const Tree& tree)
{
    std::vector<std::pair<int, int>> out;
    for (auto it = tree.begin(); it != tree.end(); ++it)
        out.emplace_back(it.key(), it.value());
    return out;
}

std::vector<std::pair<int, int>> contents(const std::multimap<int, int>& model) { return {model.begin(), model.end()}; }

}  // namespace

TEST(NodePool, BlocksFreeListAndMinimumSize)
{
    // A request for 2 bytes is raised to the size of a pointer.
    NodePool small(2, 10);
    EXPECT_EQ(small.nodeSize(), static_cast<int>(sizeof(void*)));

    NodePool pool(24, 10);
    std::vector<void*> nodes;
    // With ten slots to a block, the eleventh allocation opens a second one.
    for (int i = 0; i < 11; ++i)
        nodes.push_back(pool.allocate());
    EXPECT_EQ(pool.blockCount(), 2);
    EXPECT_EQ(pool.liveCount(), 11);
    pool.setBlockSize(100);               // ignored: nodes are out
    for (std::size_t i = 1; i < 10; ++i)  // one block holds ten slots side by side
        EXPECT_EQ(static_cast<char*>(nodes[i]) - static_cast<char*>(nodes[i - 1]), 24);
    for (std::size_t first : {0, 10})  // each block's first slot is aligned for any node
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(nodes[first]) % alignof(std::max_align_t), 0u);

    // Releasing null is ignored, so only one slot becomes free and the live count drops by 1, not
    // 2. The next allocation takes that slot again before touching new space.
    pool.release(nodes[3]);
    pool.release(nullptr);
    EXPECT_EQ(pool.liveCount(), 10);
    EXPECT_EQ(pool.freeCount(), 1);
    EXPECT_EQ(pool.allocate(), nodes[3]);
    EXPECT_EQ(pool.freeCount(), 0);
    EXPECT_EQ(pool.blockCount(), 2);

    // Eleven nodes are still out at this point. destroy() gives back the blocks regardless, so the
    // pointers in nodes must not be used afterwards.
    pool.destroy();
    EXPECT_EQ(pool.liveCount(), 0);
    EXPECT_EQ(pool.blockCount(), 0);
}

// Random inserts (plain and hinted) and erases (by node, key and range)
// against a std::multimap; the red-black rules are checked after each step.
TEST(Tree, RandomisedOperationsMatchAMultimapModel)
{
    std::mt19937 random(12345);
    MultiMapOf<int, int> tree;
    std::multimap<int, int> model;
    for (int step = 0; step < 4000; ++step) {
        // 200 possible keys over 4000 steps make equal keys common, which the erases and counts
        // below depend on.
        const int key = static_cast<int>(random() % 200);
        const int value = step;
        // Seven equally likely actions: two are plain inserts, one a hinted insert, three are
        // erases and one only counts.
        switch (random() % 7) {
        case 0:
        case 1:
            tree.insert(key, value);
            model.emplace(key, value);
            break;
        case 2: {
            // A hint at the right place and one anywhere.
            auto hint = random() % 2 ? tree.upperBound(key) : tree.begin();
            EXPECT_EQ(tree.insert(hint, key, value).key(), key);
            // A hint may place a key before its equals: the final comparison
            // sorts the pairs.
            model.emplace(key, value);
            break;
        }
        case 3: {
            auto it = tree.find(key);
            if (it != tree.end()) {
                // Several pairs may share the key, and hinted inserts can order them differently
                // in the tree. Values are step numbers and hence unique, so walking until they
                // agree removes the same pair from the model as from the tree.
                auto m = model.find(key);
                while (m->second != it.value())
                    ++m;
                model.erase(m);
                tree.erase(it);
            }
            break;
        }
        case 4:
            EXPECT_EQ(tree.erase(key), static_cast<int>(model.erase(key)));
            break;
        case 5: {
            // The range is half open and spans 0 to 19 keys. With a width of 0 both bounds are the
            // same position and nothing is erased; above the largest key both are the end.
            const int high = key + static_cast<int>(random() % 20);
            tree.erase(tree.lowerBound(key), tree.lowerBound(high));
            model.erase(model.lower_bound(key), model.lower_bound(high));
            break;
        }
        case 6:
            EXPECT_EQ(tree.count(key), static_cast<int>(model.count(key)));
            break;
        }
        // Checked after each step, so a failure names the operation that broke the tree and not a
        // later one that stumbled over it.
        ASSERT_GE(kyContainer::treeCheckInvariants(tree.raw()), 0) << "step " << step;
        ASSERT_EQ(tree.size(), static_cast<int>(model.size()));
    }
    // Equal keys may sit in another order after hinted inserts; compare the
    // sorted pairs.
    auto got = contents(tree);
    std::sort(got.begin(), got.end());
    auto expected = contents(model);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

TEST(Tree, PlainMultiInsertKeepsInsertionOrderAndMatchesTheModelExactly)
{
    std::mt19937 random(99);
    MultiMapOf<int, int> tree;
    std::multimap<int, int> model;
    for (int step = 0; step < 2000; ++step) {
        const int key = static_cast<int>(random() % 50);
        if (random() % 3) {
            tree.insert(key, step);
            model.emplace(key, step);
        } else {
            // Takes the first entry whose key is not below the drawn one, which can be a larger
            // key: with 3 and 7 stored, drawing 5 erases 7. Among equals it is the oldest, and the
            // model loses the same entry because its order is identical.
            auto it = tree.lowerBound(key);
            if (it != tree.end()) {
                model.erase(model.lower_bound(key));
                tree.erase(it);
            }
        }
        ASSERT_GE(kyContainer::treeCheckInvariants(tree.raw()), 0);
    }
    // Compared without sorting. std::multimap places a new pair after its equals, so this fails if
    // the tree does anything else.
    EXPECT_EQ(contents(tree), contents(model));
}

TEST(Tree, UniqueInsertKeepsTheFirstValue)
{
    MapOf<CString, int> map;
    auto first = map.insert(CString("k"), 1);
    auto again = map.insert(CString("k"), 2);
    // The second insert returns the position of the existing entry and drops its own value, so the
    // caller cannot tell from the iterator whether anything was added.
    EXPECT_EQ(first, again);
    EXPECT_EQ(map.size(), 1);
    EXPECT_EQ(again.value(), 1);

    // The subscript inserts a default value once.
    MapOf<CString, bool> channels;
    // Merely reading through the subscript adds the key with false, hence the size of 1. The later
    // assignment finds that entry and adds nothing.
    EXPECT_FALSE(channels[CString("trace")]);
    EXPECT_EQ(channels.size(), 1);
    channels[CString("trace")] = true;
    EXPECT_TRUE(channels.find(CString("trace")).value());
    EXPECT_EQ(channels.size(), 1);
}

TEST(Tree, EndsDuplicatesAndCopies)
{
    MultiSetOf<int> set;
    EXPECT_EQ(set.begin(), set.end());
    for (int k : {5, 1, 5, 9, 5})
        set.insert(k);
    // The end position can be stepped back to the largest key and forward again, as the sorted
    // order is 1, 5, 5, 5, 9.
    auto last = set.end();
    --last;
    EXPECT_EQ(*last, 9);
    ++last;
    EXPECT_EQ(last, set.end());
    EXPECT_EQ(set.count(5), 3);

    MultiSetOf<int> copy(set);
    copy = copy;  // self-assignment changes nothing
    EXPECT_EQ(copy.size(), 5);
    // Erasing by key removes all three 5s and leaves 1 and 9. The original keeps its five entries,
    // so the copy shares no nodes with it.
    EXPECT_EQ(copy.erase(5), 3);
    EXPECT_EQ(copy.size(), 2);
    EXPECT_EQ(set.size(), 5);

    SetOf<int> unique;
    for (int k : {3, 3, 1})
        unique.insert(k);
    EXPECT_EQ(unique.size(), 2);

    // Swapping re-points each header, empty ones included.
    SetOf<int> empty;
    unique.swap(empty);
    EXPECT_TRUE(unique.empty());
    EXPECT_EQ(unique.begin(), unique.end());
    // The names no longer describe the contents after the swap: the set called empty now holds 1
    // and 3.
    EXPECT_EQ(*empty.begin(), 1);
    EXPECT_GE(kyContainer::treeCheckInvariants(empty.raw()), 0);
    EXPECT_GE(kyContainer::treeCheckInvariants(unique.raw()), 0);
}

TEST(Tree, HintedInsertsInOrderAreAppendsAndKeepValues)
{
    MapOf<int, CString> map;
    for (int i = 0; i < 100; ++i)
        map.insert(map.end(), i, CString("v"));
    auto hint = map.find(50);
    // The key equals the one at the hint, so nothing is inserted: the hint itself comes back and
    // its value stays "v".
    EXPECT_EQ(map.insert(hint, 50, CString("other")), hint);  // equal to the hint
    EXPECT_STREQ(hint.value().asChar(), "v");
    // Between a hint and its neighbour.
    MapOf<int, int> gaps;
    for (int i = 0; i < 20; i += 2)
        gaps.insert(i, i);
    // Each odd key is hinted with its predecessor: 5 gets the position of 4 and must end up
    // between 4 and 6, while 19 goes behind 18, the last key.
    for (int i = 1; i < 20; i += 2)
        gaps.insert(gaps.find(i - 1), i, i);
    gaps.insert(gaps.begin(), -1, -1);
    // Ten even keys, ten odd ones and -1 make 21. The walk then expects -1 to 19 without a gap.
    EXPECT_EQ(gaps.size(), 21);
    int expected = -1;
    for (auto it = gaps.begin(); it != gaps.end(); ++it)
        EXPECT_EQ(it.key(), expected++);
    EXPECT_GE(kyContainer::treeCheckInvariants(gaps.raw()), 0);
}

namespace {

// Counts the instances alive, to see that a tree destroys each key and value
// it holds exactly once.
struct Tracked {
    static int alive;
    int value = 0;
    Tracked() { ++alive; }
    Tracked(int v) : value(v) { ++alive; }
    Tracked(const Tracked& other) : value(other.value) { ++alive; }
    // Assigning changes no number of instances, so the default operator keeps the count correct.
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --alive; }
    // The set orders Tracked keys with this operator, so two keys are equal when neither is less
    // than the other.
    bool operator<(const Tracked& other) const { return value < other.value; }
};
int Tracked::alive = 0;

}  // namespace

TEST(Tree, DestructionDestroysEveryKeyAndValueOnce)
{
    Tracked::alive = 0;
    {
        MapOf<int, Tracked> values;
        SetOf<Tracked> keys;
        for (int i = 0; i < 35; ++i) {  // several pool blocks
            values.insert(i, Tracked(i));
            keys.insert(Tracked(i));
        }
        // 35 values in the map and 35 keys in the set; the temporaries passed to insert() have
        // already been destroyed.
        EXPECT_EQ(Tracked::alive, 70);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

namespace {

enum class Order { ascending, descending, random };
// Where a hint lies relative to the key's proper place. hintFor() turns each one into a position
// in the tree as it stands before the insert.
enum class Hint { none, end, begin, atPlace, beforePlace, farAbove, farBelow };

std::vector<int> keysIn(Order order)
{
    // Ascending and descending use each of 0 to 299 once. The random order draws 300 keys from
    // only 150 values, so at least half of them are repeats.
    std::vector<int> keys(300);
    for (int i = 0; i < 300; ++i)
        keys[static_cast<std::size_t>(i)] = i;
    if (order == Order::descending)
        std::reverse(keys.begin(), keys.end());
    if (order == Order::random) {
        std::mt19937 random(7);
        for (int& key : keys)
            key = static_cast<int>(random() % 150);  // repeats included
    }
    return keys;
}

template <typename Tree>
typename Tree::iterator hintFor(Tree& tree, Hint hint, int key)
{
    switch (hint) {
    // With none the caller inserts without a hint and does not call this function.
    case Hint::none:
    case Hint::end:
        return tree.end();
    case Hint::begin:
        return tree.begin();
    case Hint::atPlace:  // key belongs just before the hint
        return tree.lowerBound(key);
    case Hint::beforePlace: {  // key belongs just after the hint
        // The lower bound is the first key not less than the new one, so the position before it
        // holds a smaller key. At the beginning there is nothing to step back to, and begin() is
        // returned.
        auto it = tree.lowerBound(key);
        return it == tree.begin() ? it : --it;
    }
    case Hint::farAbove:
        // A misleading hint: the insert has to notice that the key does not belong there and find
        // the place itself. Where no key is that large, the result is the end position.
        return tree.lowerBound(key + 40);
    case Hint::farBelow:
        return tree.lowerBound(key - 40);
    }
    return tree.end();
}

// Every insert order with every kind of hint, for unique and equal keys:
// the red-black rules after each insert, then the in-order sequence.
template <bool Multi>
void checkInsertOrders()
{
    using Tree = std::conditional_t<Multi, MultiMapOf<int, int>, MapOf<int, int>>;
    // Three orders times seven hints give 21 trees, each built from empty.
    for (Order order : {Order::ascending, Order::descending, Order::random}) {
        for (Hint hint :
             {Hint::none, Hint::end, Hint::begin, Hint::atPlace, Hint::beforePlace, Hint::farAbove, Hint::farBelow}) {
            // Adds the combination to the message of a failure inside this scope, as the
            // assertions themselves show only keys and sizes.
            SCOPED_TRACE(testing::Message() << "multi " << Multi << " order " << static_cast<int>(order) << " hint "
                                            << static_cast<int>(hint));
            Tree tree;
            std::multimap<int, int> model;
            int step = 0;
            for (int key : keysIn(order)) {
                ++step;
                auto it =
                    hint == Hint::none ? tree.insert(key, step) : tree.insert(hintFor(tree, hint, key), key, step);
                // Holds for a rejected duplicate too, since the insert then returns the entry that
                // was already there.
                ASSERT_EQ(it.key(), key);
                // The model is a multimap and would accept repeats. For the unique map it may take
                // only the first value of each key, as the tree does.
                if (Multi || model.count(key) == 0)
                    model.emplace(key, step);
                ASSERT_GE(kyContainer::treeCheckInvariants(tree.raw()), 0) << "key " << key;
                ASSERT_EQ(tree.size(), static_cast<int>(model.size()));
            }
            auto got = contents(tree);
            auto expected = contents(model);
            // A hint may place a key before its equals: order the equal keys.
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(got, expected);
        }
    }
}

}  // namespace

TEST(Tree, EveryInsertOrderAndHintKeepsTheBalanceAndTheOrder)
{
    // False stands for unique keys, true for equal keys side by side. A failed ASSERT returns from
    // only one of the two calls, so the other still runs.
    checkInsertOrders<false>();
    checkInsertOrders<true>();
}
