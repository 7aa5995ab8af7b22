/*
 * Checks the typed ArrayOf and the untyped Array core beneath it: the capacity each operation
 * leaves, the contents after edits, and how often elements are copied and destroyed. Tracked keeps
 * a global count of live instances, which the lifetime fixture resets before a test and expects to
 * be zero after it. The core tests instead use a hand-written traits record that adds to a global
 * set of counters, so they clear it just before the calls they measure. Many expected capacities
 * are exact numbers, so a change to the growth rule shows up here first.
 */
#include "foundation/containers/container_array.h"
#include "foundation/containers/container_array_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <new>
#include <vector>

using kyContainer::Array;
using kyContainer::ArrayOf;

namespace {

// An element that counts its live instances, so leaks and double
// destruction show up as a non-zero count.
struct Tracked {
    // Both constructors add one and the destructor takes one away, while assignment leaves the
    // count alone because it creates no object.
    inline static int live = 0;
    int value;

    // The default argument also makes this the default constructor, which resize without a value
    // and sized construction need.
    Tracked(int v = 0) : value(v) { ++live; }
    Tracked(const Tracked& other) : value(other.value) { ++live; }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked()
    {
        --live;
        value = -1;
    }
};

template <typename T>
std::vector<int> valuesOf(const ArrayOf<T>& array)
{
    std::vector<int> values;
    for (const T& element : array)
        values.push_back(static_cast<int>(element));
    return values;
}

// Chosen over the template for Tracked, which has no conversion to int for the template's cast to
// use.
std::vector<int> valuesOf(const ArrayOf<Tracked>& array)
{
    std::vector<int> values;
    for (const Tracked& element : array)
        values.push_back(element.value);
    return values;
}

// Yields 0, 1, 2 and so on with a chosen spare room: filled(5, 12) holds 0 to 4 at capacity 12.
// Keep count within capacity, or the appends grow the buffer past the requested figure.
ArrayOf<int> filled(int count, int capacity)
{
    ArrayOf<int> array;
    array.reserve(capacity);
    for (int i = 0; i < count; ++i)
        array.pushBack(i);
    return array;
}

}  // namespace

// --- Growth ----------------------------------------------------------------

TEST(ContainerArrayGrowth, PointerAppendsReallocateAtEightStepsThenDouble)
{
    ArrayOf<void*> array;
    std::vector<int> sizesWhenGrown;
    int values[33];
    for (int i = 0; i < 33; ++i) {
        int capacityBefore = array.capacity();
        array.pushBack(&values[i]);
        if (array.capacity() != capacityBefore)
            sizesWhenGrown.push_back(i);
    }
    // Each entry is the size at which an append found the array full. The capacity goes 8, 16, 24,
    // 32 and then doubles to 64 on the thirty-third append.
    EXPECT_EQ(sizesWhenGrown, (std::vector<int>{0, 8, 16, 24, 32}));
    EXPECT_EQ(array.capacity(), 64);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(array[i], &values[i]);
}

TEST(ContainerArrayGrowth, ObjectPointerAppendsKeepTheRuleAndTheirValues)
{
    // Object pointers are appended without the byte-wise core while there is
    // room; growth, the returned element and a copy of an element of the
    // array itself must come out as for every other type.
    ArrayOf<int*> array;
    std::vector<int> sizesWhenGrown;
    int values[40];
    for (int i = 0; i < 40; ++i) {
        int capacityBefore = array.capacity();
        // Every fifth append passes a reference into the array's own buffer. At i = 24 this meets
        // a growth step: the array is full at 24 and the argument is array[20], so the value has
        // to survive the change of buffer.
        int*& added = i % 5 == 4 ? array.pushBack(array[i - 4]) : array.pushBack(&values[i]);
        // The returned reference must name the new last slot, also after the buffer has been
        // replaced.
        EXPECT_EQ(&added, array.end() - 1);
        if (array.capacity() != capacityBefore)
            sizesWhenGrown.push_back(i);
    }
    EXPECT_EQ(sizesWhenGrown, (std::vector<int>{0, 8, 16, 24, 32}));
    EXPECT_EQ(array.size(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(array[i], i % 5 == 4 ? &values[i - 4] : &values[i]) << i;
}

TEST(ContainerArrayGrowth, CapacityAfterEachOperation)
{
    // Each case runs on a fresh, empty array, so the expected capacity follows from its own steps
    // alone.
    struct Case {
        const char* name;
        std::function<void(ArrayOf<int>&)> run;
        int expectedCapacity;
    };
    const Case cases[] = {
        {"growth rule continues doubling",
         [](ArrayOf<int>& a) {
             // The capacity passes through 8, 16, 24, 32 and 64, and the sixty-fifth element takes
             // it to 128.
             for (int i = 0; i < 65; ++i)
                 a.pushBack(i);
         },
         128},
        {"resize is exact", [](ArrayOf<int>& a) { a.resize(10); }, 10},
        {"growth after exact resize adds 8",
         [](ArrayOf<int>& a) {
             // The exact capacity of 10 is full, so the append adds 8; capacities need not be
             // multiples of 8.
             a.resize(10);
             a.pushBack(1);
         },
         18},
        {"growth from an exact 40 doubles",
         [](ArrayOf<int>& a) {
             // From 40, which is past the point where doubling starts, one more element leads to
             // 80 and not 48.
             a.resize(40);
             a.pushBack(1);
         },
         80},
        {"insert at full capacity uses the growth rule",
         [](ArrayOf<int>& a) {
             a.resize(8);
             a.insert(a.begin(), 7);
         },
         16},
        {"append array reallocates to the exact sum, shrinking",
         [](ArrayOf<int>& a) {
             // The room for 100 is given up: 10 elements plus 5 make a new buffer of 15.
             a.reserve(100);
             a.resize(10);
             a.append(filled(5, 5));
         },
         15},
        {"reserve never shrinks",
         [](ArrayOf<int>& a) {
             a.reserve(20);
             a.reserve(5);
         },
         20},
        {"insert fill is exact",
         [](ArrayOf<int>& a) {
             a.resize(3);
             a.insert(a.begin() + 1, 6, 9);
         },
         9},
        {"insert range is exact",
         [](ArrayOf<int>& a) {
             int source[] = {1, 2, 3, 4, 5};
             a.resize(2);
             a.insert(a.end(), source, source + 5);
         },
         7},
        {"assign range is exact",
         [](ArrayOf<int>& a) {
             int source[] = {1, 2, 3};
             a.assign(source, source + 3);
         },
         3},
        {"assigning an array copies it exactly",
         [](ArrayOf<int>& a) {
             // Neither the 30 of the source nor the 50 of the target survives; the 3 elements
             // decide.
             ArrayOf<int> source = filled(3, 30);
             a.reserve(50);
             a = source;
         },
         3},
        {"set capacity is exact both ways",
         [](ArrayOf<int>& a) {
             // The final 4 still holds the 3 elements, so shrinking here cuts spare room and no
             // contents.
             a.resize(3);
             a.setCapacity(40);
             a.setCapacity(4);
         },
         4},
    };
    for (const Case& c : cases) {
        ArrayOf<int> array;
        c.run(array);
        EXPECT_EQ(array.capacity(), c.expectedCapacity) << c.name;
    }
}

TEST(ContainerArrayGrowth, ZeroCapacityHasNoBuffer)
{
    ArrayOf<int> array = filled(5, 5);
    // Dropping the capacity below the size removes the elements too, and zero also gives up the
    // buffer.
    array.setCapacity(0);
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(array.size(), 0);
    EXPECT_EQ(array.capacity(), 0);

    ArrayOf<int> empty;
    // The exact sum is 0 + 0, so appending nothing to nothing must not allocate.
    empty.append(ArrayOf<int>());
    EXPECT_EQ(empty.data(), nullptr);
    EXPECT_EQ(empty.capacity(), 0);
}

// --- Editing -----------------------------------------------------------------

TEST(ContainerArrayEdit, InsertAndEraseShiftTheTail)
{
    ArrayOf<int> array = {0, 1, 2, 3};
    // The result points to the new element. Later inserts may move the buffer, so the code takes
    // begin() and end() afresh each time.
    int* inserted = array.insert(array.begin() + 2, 9);
    EXPECT_EQ(inserted, array.begin() + 2);
    array.insert(array.end(), 4);
    array.insert(array.begin(), -1);
    EXPECT_EQ(valuesOf(array), (std::vector<int>{-1, 0, 1, 9, 2, 3, 4}));

    // Index 3 holds the 9. Erasing returns the position of the element that moved into the gap,
    // here 2.
    int* next = array.erase(array.begin() + 3);
    EXPECT_EQ(*next, 2);
    next = array.erase(array.begin(), array.begin() + 2);
    EXPECT_EQ(*next, 1);
    array.popBack();
    EXPECT_EQ(valuesOf(array), (std::vector<int>{1, 2, 3}));

    int source[] = {7, 8};
    array.insert(array.begin() + 1, source, source + 2);
    // Two integers select the fill form, count then value, whereas the two pointers above select
    // the range form.
    array.insert(array.begin(), 2, 5);
    EXPECT_EQ(valuesOf(array), (std::vector<int>{5, 5, 1, 7, 8, 2, 3}));
}

TEST(ContainerArrayEdit, ValueTakenFromTheSameArray)
{
    // Without growth: the source element moves up with the tail.
    ArrayOf<int> shifted = filled(3, 8);
    // The value is 1 at index 1. Once the tail has moved up, that slot holds 0, so reading the
    // reference too late would insert 0.
    shifted.insert(shifted.begin(), shifted[1]);
    EXPECT_EQ(valuesOf(shifted), (std::vector<int>{1, 0, 1, 2}));

    ArrayOf<int> filledFromSelf = filled(3, 3);
    // Three elements at capacity 3 leave no room for two more, so the buffer is replaced while the
    // value still refers to an element of it.
    filledFromSelf.insert(filledFromSelf.begin(), 2, filledFromSelf[2]);
    EXPECT_EQ(valuesOf(filledFromSelf), (std::vector<int>{2, 2, 0, 1, 2}));

    // With growth: the buffer may move under the value.
    ArrayOf<Tracked> full;
    for (int i = 0; i < 8; ++i)
        full.pushBack(Tracked(i + 10));
    // Eight elements fill the first growth step, so this append replaces the buffer that full[3],
    // value 13, lives in. The resize to 20 exceeds the following capacity of 16 and does the same
    // to full[1], value 11.
    full.pushBack(full[3]);
    full.resize(20, full[1]);
    EXPECT_EQ(full[8].value, 13);
    EXPECT_EQ(full[19].value, 11);
}

TEST(ContainerArrayEdit, AssigningAnArrayToItselfChangesNothing)
{
    ArrayOf<int> array = filled(5, 12);
    const int* data = array.data();
    ArrayOf<int>& alias = array;
    array = alias;
    EXPECT_EQ(array.data(), data);
    // An ordinary array assignment would leave a capacity of 5, so 12 shows that the
    // self-assignment was left alone.
    EXPECT_EQ(array.capacity(), 12);
    EXPECT_EQ(valuesOf(array), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ContainerArrayEdit, AppendingAnArrayToItselfDoublesIt)
{
    ArrayOf<int> array = {1, 2, 3};
    // The number of elements to append has to be the three present at the start; following the
    // size as it grows would not end at six.
    array.append(array);
    EXPECT_EQ(valuesOf(array), (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST(ContainerArrayEdit, SwapExchangesContentsButKeepsTraits)
{
    ArrayOf<int> small = {1};
    ArrayOf<int> large = filled(20, 40);
    const kyContainer::ElementTraits* smallTraits = small.raw().traits;
    small.swap(large);
    EXPECT_EQ(small.size(), 20);
    // The spare room travels with the contents: 40, not the 20 an exact copy would have.
    EXPECT_EQ(small.capacity(), 40);
    EXPECT_EQ(valuesOf(large), (std::vector<int>{1}));
    EXPECT_EQ(small.raw().traits, smallTraits);
}

TEST(ContainerArrayEdit, SizedConstructionFillsEverySlot)
{
    // Parentheses give a size, whereas the braces in the swap test list the elements.
    ArrayOf<int> zeroed(4);
    EXPECT_EQ(valuesOf(zeroed), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(zeroed.capacity(), 4);

    ArrayOf<int> sevens(3, 7);
    EXPECT_EQ(valuesOf(sevens), (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(sevens.capacity(), 3);

    ArrayOf<int> none(0);
    EXPECT_EQ(none.data(), nullptr);
}

// --- Element lifetime ------------------------------------------------------------

// Every test ends with all elements destroyed exactly once.
class ContainerArrayLifetime : public ::testing::Test {
protected:
    // Resets the count so that a leak in one test does not make the next one fail.
    void SetUp() override { Tracked::live = 0; }
    // Runs after the test body has ended, when its local arrays have already been destroyed.
    void TearDown() override { EXPECT_EQ(Tracked::live, 0); }
};

TEST_F(ContainerArrayLifetime, MixedEditsDestroyEveryElementOnce)
{
    {
        ArrayOf<Tracked> array;
        for (int i = 0; i < 40; ++i)
            array.pushBack(Tracked(i));
        // The list becomes 0 to 4, three times 100, then 5 to 39, which is 43 elements. The two
        // erasures remove 1, 2, 3 and then 0, and popBack removes 39, leaving 38.
        array.insert(array.begin() + 5, 3, Tracked(100));
        array.erase(array.begin() + 1, array.begin() + 4);
        array.erase(array.begin());
        array.popBack();
        // Growing to 50 builds 12 default elements; cutting back to 10 destroys 40, those 12 among
        // them.
        array.resize(50);
        array.resize(10);
        array.resize(12, Tracked(7));
        EXPECT_EQ(Tracked::live, 12);
        EXPECT_EQ(valuesOf(array), (std::vector<int>{4, 100, 100, 100, 5, 6, 7, 8, 9, 10, 7, 7}));

        ArrayOf<Tracked> copy(array);
        ArrayOf<Tracked> assigned = {Tracked(1), Tracked(2)};
        assigned = array;
        ArrayOf<Tracked> moved(std::move(copy));
        // array, assigned and moved hold 12 each. The source of the move counts for nothing,
        // because its elements were handed over and not duplicated.
        EXPECT_EQ(Tracked::live, 36);
        EXPECT_TRUE(copy.empty());
        assigned.setCapacity(0);
        EXPECT_EQ(Tracked::live, 24);
    }
}

TEST_F(ContainerArrayLifetime, ClearKeepsTheBuffer)
{
    // Builds ten real elements, so clear has to run ten destructors while leaving the memory in
    // place.
    ArrayOf<Tracked> array(10);
    const Tracked* data = array.data();
    array.clear();
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(array.size(), 0);
    EXPECT_EQ(array.capacity(), 10);
    EXPECT_EQ(array.data(), data);
}

// The core, driven by a hand-made traits record that counts its calls.
namespace {

// The bulk fields differ in meaning: copyN counts calls, while destroyN adds up the elements
// destroyed.
struct CallCounts {
    int copy = 0;
    int copyN = 0;
    int destroy = 0;
    int destroyN = 0;
};
// Global because the record holds plain function pointers, and a lambda with captures can't
// convert to one.
CallCounts counts;

// The entries are positional, so their order must match the fields of ElementTraits.
const kyContainer::ElementTraits countingIntTraits = {
    [](void* dst, const void* src) {
        ++counts.copy;
        *static_cast<int*>(dst) = *static_cast<const int*>(src);
    },
    [](void* dst, const void* src, int n) {
        ++counts.copyN;
        for (int i = 0; i < n; ++i)
            static_cast<int*>(dst)[i] = static_cast<const int*>(src)[i];
    },
    [](void*) { ++counts.destroy; },
    [](void*, int n) { counts.destroyN += n; },
    [](const void* last, const void* first) {
        // Subtracting as int pointers gives a distance in elements, not bytes.
        return static_cast<int>(static_cast<const int*>(last) - static_cast<const int*>(first));
    },
    sizeof(int),
};

}  // namespace

TEST(ContainerArrayCore, EraseOfTheOnlyElementDestroysItOnce)
{
    Array array;
    kyContainer::arrayInit(array, &countingIntTraits);
    int value = 42;
    kyContainer::arrayPushBack(array, &value);
    // Cleared after the append, so just the erasure is measured.
    counts = {};
    kyContainer::arrayErase(array, kyContainer::arrayBegin(array));
    EXPECT_EQ(array.size, 0);
    EXPECT_EQ(counts.destroy, 1);
    EXPECT_EQ(counts.destroyN, 0);
    kyContainer::arrayFree(array);
    // The element is already gone, so freeing the array must not destroy it a second time.
    EXPECT_EQ(counts.destroyN, 0);
}

TEST(ContainerArrayCore, CopiesInBulkWhereTheSizeIsKnown)
{
    counts = {};
    Array source;
    int values[] = {1, 2, 3, 4};
    kyContainer::arrayInit(source, &countingIntTraits);
    kyContainer::arrayAssignRange(source, values, values + 4);

    Array copy;
    kyContainer::arrayInitCopy(copy, source);
    EXPECT_EQ(copy.traits, &countingIntTraits);
    kyContainer::arrayAppendArray(copy, source);
    // One bulk copy each for the range assignment, the copy construction and the append. That
    // leaves none for the four elements already in copy, which are carried over without a copy
    // call.
    EXPECT_EQ(counts.copyN, 3);
    EXPECT_EQ(counts.copy, 0);
    EXPECT_EQ(copy.size, 8);
    EXPECT_EQ(*static_cast<int*>(kyContainer::arrayAt(copy, 7)), 4);

    counts = {};
    // Removes indices 1 to 3 of 1, 2, 3, 4, 1, 2, 3, 4, so the second 1 moves down to index 1.
    kyContainer::arrayEraseRange(copy, kyContainer::arrayAt(copy, 1), kyContainer::arrayAt(copy, 4));
    EXPECT_EQ(counts.destroyN, 3);
    EXPECT_EQ(*static_cast<int*>(kyContainer::arrayAt(copy, 1)), 1);

    kyContainer::arrayFree(copy);
    kyContainer::arrayFree(source);
    // Three erased elements, the five left in copy and the four in source.
    EXPECT_EQ(counts.destroyN, 3 + 5 + 4);
}

TEST(ContainerArrayCore, TraitsOfTrivialTypesNeedNoDestruction)
{
    const kyContainer::ElementTraits* pointerTraits = kyContainer::traitsFor<void*>();
    // A null entry means there is nothing to destroy, so code using the record must test for it
    // before calling.
    EXPECT_EQ(pointerTraits->destroy, nullptr);
    EXPECT_EQ(pointerTraits->destroyN, nullptr);
    EXPECT_EQ(pointerTraits->elementSize, static_cast<int>(sizeof(void*)));
    EXPECT_NE(kyContainer::traitsFor<Tracked>()->destroy, nullptr);
    // Repeated requests for a type give the same record, so records can be compared by address.
    EXPECT_EQ(kyContainer::traitsFor<int>(), kyContainer::traitsFor<int>());
}

// A block the heap refuses throws before the array changes: its elements
// and buffer stay as they were (a failed reallocation lost the buffer and
// the next write went through null). The request, 2^31 - 1 elements of
// 64 KiB, is far beyond any machine's memory; a sanitizer's allocator
// reports such a request itself instead of refusing it.
TEST(ContainerArrayGrowth, ARefusedGrowthThrowsWithTheArrayAsItWas)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator reports the request itself";
#else
    // Padded to exactly 64 KiB, the int included.
    struct Wide {
        int first;
        char rest[(1 << 16) - sizeof(int)];
    };
    ArrayOf<Wide> values;
    for (int i = 0; i < 20; ++i) {
        Wide w;
        w.first = i;
        values.pushBack(w);
    }
    // Address and capacity are noted before the failing call, to show afterwards that the buffer
    // was not replaced.
    const Wide* before = &values[0];
    const int capacity = values.capacity();
    EXPECT_THROW(values.setCapacity(std::numeric_limits<int>::max()), std::bad_alloc);
    EXPECT_EQ(values.capacity(), capacity);
    // Stops the test here on a mismatch, because the loop below would read past the end of a
    // shorter array.
    ASSERT_EQ(values.size(), 20);
    EXPECT_EQ(&values[0], before);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(values[i].first, i);
#endif
}
