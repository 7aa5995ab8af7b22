/*
 * Implements a growable array that knows its elements only through the size and function pointers
 * in a traits record. Single appends go through arrayAppendSlot and inserts through openGap; both
 * may move the buffer, which makes earlier element addresses stale. For that reason positions are
 * turned into indexes, and values that may lie inside the array into byte offsets, before anything
 * grows. Both helpers count new slots in size before they are filled, so the caller must construct
 * them before the array is used or freed.
 */
#include "foundation/containers/container_array.h"
#include "foundation/containers/container_checked_blocks.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kyContainer {

namespace {

// Single appends to an empty array give capacities 8, 16, 24, 32, 64, 128: 24 is still below the
// limit and gains 8, while 32 is not and doubles.
constexpr int smallCapacityLimit = 32;
constexpr int smallCapacityStep = 8;

// Small arrays grow in steps of 8 so they stay small; from 32 on the capacity
// doubles, giving large arrays a logarithmic number of reallocations.
int nextCapacity(int capacity) { return capacity < smallCapacityLimit ? capacity + smallCapacityStep : capacity * 2; }

std::size_t elementSize(const Array& array) { return static_cast<std::size_t>(array.traits->elementSize); }

std::size_t bytesOf(const Array& array, int count) { return static_cast<std::size_t>(count) * elementSize(array); }

char* elementAt(const Array& array, int index) { return static_cast<char*>(array.data) + bytesOf(array, index); }

// In an array of 16-byte elements, an address 48 bytes past data gives index 3. pos must point at
// an element of this buffer or at its end, since the division drops any remainder.
int indexOf(const Array& array, const void* pos)
{
    std::ptrdiff_t offset = static_cast<const char*>(pos) - static_cast<const char*>(array.data);
    return static_cast<int>(offset / array.traits->elementSize);
}

// An insert position must be an element of the array or its end.
int positionIndex(const Array& array, const void* pos)
{
    int index = indexOf(array, pos);
    assert(index >= 0 && index <= array.size);
    return index;
}

void moveBytes(void* dst, const void* src, std::size_t count)
{
    // An empty array has a null buffer, and memmove must not be given null pointers even for zero
    // bytes.
    if (count > 0)
        std::memmove(dst, src, count);
}

// The buffer always has exactly `capacity` slots; none at all means no buffer.
void reallocateTo(Array& array, int capacity)
{
    if (capacity == 0) {
        std::free(array.data);
        array.data = nullptr;
    } else {
        // checkedRealloc throws before data or capacity is assigned, so a refused request leaves
        // the array with its old buffer and a matching capacity.
        array.data = checkedRealloc(array.data, bytesOf(array, capacity));
    }
    array.capacity = capacity;
}

void destroyElements(const Array& array, void* first, int count)
{
    // A null destroyN means that the elements need no destruction.
    if (count > 0 && array.traits->destroyN)
        array.traits->destroyN(first, count);
}

// A value handed in by address may be an element of the array being changed
// (`push back a copy of the first element`); growing would leave it dangling.
// These record where it lives as a byte offset so it can be found again.
std::ptrdiff_t offsetInBuffer(const Array& array, const void* value)
{
    auto begin = reinterpret_cast<std::uintptr_t>(array.data);
    auto address = reinterpret_cast<std::uintptr_t>(value);
    // The addresses are compared as integers because value may belong to an unrelated object, and
    // ordering unrelated pointers is unspecified. Only the size elements in use count, not the
    // spare capacity; -1 means the value lives elsewhere and will not move.
    if (array.data == nullptr || address < begin || address >= begin + bytesOf(array, array.size))
        return -1;
    return static_cast<std::ptrdiff_t>(address - begin);
}

// Where a value found by offsetInBuffer lives after `count` elements were
// opened up at `index`.
const void* relocatedValue(const Array& array, const void* value, std::ptrdiff_t offset, int index, int count)
{
    if (offset < 0)
        return value;
    // Elements at or after index were shifted up by count. With 8-byte elements and 2 slots opened
    // at index 1, a value at offset 24 (element 3) is now at 24 + 16 = 40 (element 5), while one
    // at offset 0 stays.
    if (offset >= static_cast<std::ptrdiff_t>(bytesOf(array, index)))
        offset += static_cast<std::ptrdiff_t>(bytesOf(array, count));
    return static_cast<const char*>(array.data) + offset;
}

// Copying a range out of the buffer that is being reallocated or cleared
// would read freed or destroyed memory.
[[maybe_unused]] bool overlapsBuffer(const Array& array, const void* first, const void* last)
{
    auto begin = reinterpret_cast<std::uintptr_t>(array.data);
    auto end = begin + bytesOf(array, array.size);
    auto rangeBegin = reinterpret_cast<std::uintptr_t>(first);
    auto rangeEnd = reinterpret_cast<std::uintptr_t>(last);
    // Both comparisons are strict, so a range that merely touches either end of the buffer does
    // not overlap it. The function is called only from asserts, which vanish when NDEBUG is
    // defined.
    return array.data != nullptr && rangeBegin < end && rangeEnd > begin;
}

// rule follows nextCapacity and serves the single-element inserts; exact allocates just the new
// size and serves fills and ranges.
enum class Growth { rule, exact };

// Makes room for `count` elements at `index` by shifting the tail up;
// returns the first of the opened slots.
char* openGap(Array& array, int index, int count, Growth growth)
{
    int newSize = array.size + count;
    // Growth by rule adds at least 8 slots, enough because it is only used with a count of 1.
    if (newSize > array.capacity)
        reallocateTo(array, growth == Growth::exact ? newSize : nextCapacity(array.capacity));
    char* gap = elementAt(array, index);
    // Must run while size still holds the old count, which gives the tail's length. With 5
    // elements, opening 3 slots at index 2 moves elements 2 to 4 up to 5 to 7.
    moveBytes(gap + bytesOf(array, count), gap, bytesOf(array, array.size - index));
    array.size = newSize;
    return gap;
}

}  // namespace

// Overwrites the fields without releasing anything, so it is for an array that owns no buffer yet.
void arrayInit(Array& array, const ElementTraits* traits)
{
    array.data = nullptr;
    array.size = 0;
    array.capacity = 0;
    array.traits = traits;
}

void arrayInitN(Array& array, int n, ConstructNFn constructN, const ElementTraits* traits)
{
    arrayInit(array, traits);
    if (n <= 0)
        return;
    array.data = checkedMalloc(bytesOf(array, n));
    array.size = n;
    array.capacity = n;
    // Without constructN the n slots are counted but hold raw memory, which the caller must fill,
    // as arrayInitFill does.
    if (constructN)
        constructN(array.data, n);
}

void arrayInitFill(Array& array, int n, const void* value, const ElementTraits* traits)
{
    arrayInitN(array, n, nullptr, traits);
    // Loops to array.size rather than n, so a negative n simply gives an empty array.
    for (int i = 0; i < array.size; ++i)
        traits->copy(elementAt(array, i), value);
}

void arrayInitCopy(Array& array, const Array& other)
{
    arrayInit(array, other.traits);
    arrayAppendArray(array, other);
}

void arrayFree(Array& array)
{
    destroyElements(array, array.data, array.size);
    // The fields keep their old values, so the array needs an arrayInit call before it can be used
    // again.
    std::free(array.data);
}

void arrayClear(Array& array)
{
    destroyElements(array, array.data, array.size);
    // The buffer and its capacity are kept for reuse.
    array.size = 0;
}

void arrayAssign(Array& array, const Array& other)
{
    // Clearing first would destroy the very elements that are to be copied.
    if (&array == &other)
        return;
    arrayClear(array);
    arrayAppendArray(array, other);
}

void arrayAssignRange(Array& array, const void* first, const void* last, DistanceFn distance, CopyNFn copyN)
{
    assert(!overlapsBuffer(array, first, last));
    arrayClear(array);
    // The traits' distance functions take the end of the range first, then its start.
    int count = distance(last, first);
    if (count <= 0)
        return;
    arrayReserve(array, count);
    copyN(array.data, first, count);
    array.size = count;
}

void arrayAssignRange(Array& array, const void* first, const void* last)
{
    arrayAssignRange(array, first, last, array.traits->distance, array.traits->copyN);
}

void arraySwap(Array& array, Array& other)
{
    // The traits stay with their arrays, so both must hold the same element type; the assert
    // compares only the sizes.
    assert(array.traits->elementSize == other.traits->elementSize);
    void* data = array.data;
    int size = array.size;
    int capacity = array.capacity;
    array.data = other.data;
    array.size = other.size;
    array.capacity = other.capacity;
    other.data = data;
    other.size = size;
    other.capacity = capacity;
}

void arraySetCapacity(Array& array, int n)
{
    // Zero is the one value allowed below the current size: it destroys the elements and frees the
    // buffer. Any other n must leave room for all elements, because reallocateTo destroys none.
    if (n == 0) {
        arrayClear(array);
        reallocateTo(array, 0);
        return;
    }
    assert(n >= array.size);
    reallocateTo(array, n);
}

void arrayReserve(Array& array, int n)
{
    if (array.capacity < n)
        reallocateTo(array, n);
}

void arrayGrow(Array& array) { reallocateTo(array, nextCapacity(array.capacity)); }

void arrayResize(Array& array, int n, ConstructNFn constructN)
{
    assert(n >= 0);
    if (n == array.size)
        return;
    if (n > array.size) {
        // Allocates exactly n slots when the capacity is too small, not the next step of the
        // growth rule.
        arrayReserve(array, n);
        if (constructN)
            constructN(elementAt(array, array.size), n - array.size);
    } else {
        // Shrinking destroys the elements from n on but keeps the capacity.
        destroyElements(array, elementAt(array, n), array.size - n);
    }
    array.size = n;
}

void arrayResizeFill(Array& array, int n, const void* value)
{
    assert(n >= 0);
    if (n <= array.size) {
        arrayResize(array, n, nullptr);
        return;
    }
    // The fill value may be an element of this array, so its offset is taken before arrayReserve
    // can move the buffer. Nothing is shifted, hence the count of 0 below.
    std::ptrdiff_t offset = offsetInBuffer(array, value);
    arrayReserve(array, n);
    value = relocatedValue(array, value, offset, array.size, 0);
    for (int i = array.size; i < n; ++i)
        array.traits->copy(elementAt(array, i), value);
    array.size = n;
}

void* arrayAppendSlot(Array& array)
{
    if (array.size == array.capacity)
        arrayGrow(array);
    return elementAt(array, array.size++);
}

void* arrayAppendConstructed(Array& array, ConstructFn construct)
{
    void* slot = arrayAppendSlot(array);
    if (construct)
        construct(slot);
    return slot;
}

void* arrayPushBack(Array& array, const void* value) { return arrayPushBackWith(array, value, array.traits->copy); }

void* arrayPushBackWith(Array& array, const void* value, CopyFn copy)
{
    // Pushing a copy of element 0 onto a full array records offset 0 here, and the copy then reads
    // from the start of the new buffer instead of the freed one.
    std::ptrdiff_t offset = offsetInBuffer(array, value);
    void* slot = arrayAppendSlot(array);
    copy(slot, relocatedValue(array, value, offset, array.size, 0));
    return slot;
}

void* arrayPushPointer(Array& array, void* pointer)
{
    // The pointer's own bytes are stored with no traits call, so the elements must be exactly
    // pointer-sized.
    assert(elementSize(array) == sizeof(void*));
    void* slot = arrayAppendSlot(array);
    std::memcpy(slot, &pointer, sizeof pointer);
    return slot;
}

void arrayAppendArray(Array& array, const Array& other)
{
    assert(array.traits->elementSize == other.traits->elementSize);
    // Read before reallocating: `other` may be this very array.
    int oldSize = array.size;
    int otherSize = other.size;
    // Sets the capacity to exactly the combined size, dropping spare room: 3 elements in 16 slots
    // plus 2 more leave a capacity of 5. When an array is appended to itself, other.data below
    // already names the new buffer.
    reallocateTo(array, oldSize + otherSize);
    if (otherSize > 0)
        array.traits->copyN(elementAt(array, oldSize), other.data, otherSize);
    array.size = oldSize + otherSize;
}

void* arrayInsertSlot(Array& array, void* pos) { return openGap(array, positionIndex(array, pos), 1, Growth::rule); }

void* arrayInsertConstructed(Array& array, void* pos, ConstructFn construct)
{
    void* slot = arrayInsertSlot(array, pos);
    if (construct)
        construct(slot);
    return slot;
}

void* arrayInsertCopy(Array& array, void* pos, const void* value, CopyFn copy)
{
    // Both the index and the offset must be taken before openGap, which may move the buffer and
    // shift the value itself.
    int index = positionIndex(array, pos);
    std::ptrdiff_t offset = offsetInBuffer(array, value);
    void* slot = openGap(array, index, 1, Growth::rule);
    copy(slot, relocatedValue(array, value, offset, index, 1));
    return slot;
}

void* arrayInsert(Array& array, void* pos, const void* value)
{
    return arrayInsertCopy(array, pos, value, array.traits->copy);
}

void* arrayInsertPointer(Array& array, void* pos, void* pointer)
{
    assert(elementSize(array) == sizeof(void*));
    void* slot = arrayInsertSlot(array, pos);
    std::memcpy(slot, &pointer, sizeof pointer);
    return slot;
}

void* arrayInsertFill(Array& array, void* pos, int n, const void* value)
{
    int index = positionIndex(array, pos);
    // pos is still valid here because nothing has been reallocated.
    if (n <= 0)
        return pos;
    std::ptrdiff_t offset = offsetInBuffer(array, value);
    char* gap = openGap(array, index, n, Growth::exact);
    value = relocatedValue(array, value, offset, index, n);
    for (int i = 0; i < n; ++i)
        array.traits->copy(gap + bytesOf(array, i), value);
    return gap;
}

void* arrayInsertRange(Array& array, void* pos, const void* first, const void* last, DistanceFn distance, CopyNFn copyN)
{
    // Unlike a single value, a source range is not relocated after growth, so it must lie outside
    // this array.
    assert(!overlapsBuffer(array, first, last));
    int index = positionIndex(array, pos);
    int count = distance(last, first);
    if (count <= 0)
        return pos;
    char* gap = openGap(array, index, count, Growth::exact);
    copyN(gap, first, count);
    return gap;
}

void* arrayInsertRange(Array& array, void* pos, const void* first, const void* last)
{
    return arrayInsertRange(array, pos, first, last, array.traits->distance, array.traits->copyN);
}

void arrayPopBack(Array& array)
{
    assert(array.size > 0);
    // After the decrement, size is the index of the element being removed.
    --array.size;
    if (array.traits->destroy)
        array.traits->destroy(elementAt(array, array.size));
}

void* arrayErase(Array& array, void* pos)
{
    int index = indexOf(array, pos);
    assert(index >= 0 && index < array.size);
    // Once size is reduced, size - index is the number of elements behind the erased one: erasing
    // index 1 of 5 moves 4 - 1 = 3 elements down.
    --array.size;
    char* element = elementAt(array, index);
    if (array.traits->destroy)
        array.traits->destroy(element);
    moveBytes(element, element + elementSize(array), bytesOf(array, array.size - index));
    return element;
}

void* arrayEraseRange(Array& array, void* first, void* last)
{
    int index = indexOf(array, first);
    int count = array.traits->distance(last, first);
    assert(index >= 0 && count >= 0 && index + count <= array.size);
    if (count <= 0)
        return first;
    array.size -= count;
    char* gap = elementAt(array, index);
    // The range is destroyed before the tail's bytes overwrite it. The tail's old slots then lie
    // beyond size, so no element is destroyed twice.
    destroyElements(array, gap, count);
    moveBytes(gap, gap + bytesOf(array, count), bytesOf(array, array.size - index));
    return gap;
}

void* arrayAt(const Array& array, int index)
{
    // The end position is not a valid index here, unlike for the insert calls.
    assert(index >= 0 && index < array.size);
    return elementAt(array, index);
}

}  // namespace kyContainer
