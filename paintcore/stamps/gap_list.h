#pragma once

// An ordered list kept in one buffer with a gap at the last edit point, so
// that runs of inserts or removals at one place move nothing. Elements are
// plain values (pointers, small records) that are copied bytewise.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace paintcore {

// The capacity, in elements, of the smallest allocator size class that holds
// n elements of elementSize bytes; n itself beyond the largest class.
int32_t RoundUpAllocSize(int32_t n, int32_t elementSize);

// Ends the process: a list was read outside its elements.
[[noreturn]] void ListIndexOutOfRange(int32_t index);

template <typename E>
class GapList {
    static_assert(std::is_trivially_copyable<E>::value, "elements are moved bytewise");

public:
    explicit GapList(int32_t capacityRequest = 0)
    {
        if (capacityRequest > 0) {
            capacity = RoundUpAllocSize(capacityRequest, sizeof(E));
            buffer = static_cast<E*>(std::malloc(sizeof(E) * capacity));
        }
    }
    GapList(const GapList&) = delete;
    GapList& operator=(const GapList&) = delete;
    ~GapList() { std::free(buffer); }

    int32_t Count() const { return count; }
    int32_t Capacity() const { return capacity; }

    // An index outside 0..Count() is ignored.
    void Insert(int32_t index, const E& value)
    {
        if (index < 0 || index > count)
            return;
        if (count == capacity)
            grow();
        moveGap(index);
        buffer[index] = value;
        ++count;
        gap = index + 1;
    }
    void Append(const E& value) { Insert(count, value); }

    // An index outside 0..Count()-1 is ignored.
    void Remove(int32_t index)
    {
        if (index < 0 || index >= count)
            return;
        moveGap(index);
        --count;
        gap = index;
    }

    const E& Get(int32_t index) const
    {
        if (index < 0 || index >= count)
            ListIndexOutOfRange(index);
        return buffer[index < gap ? index : capacity - count + index];
    }

private:
    // Moves the gap to `index`, carrying the elements between across it.
    void moveGap(int32_t index)
    {
        const int32_t back = capacity - count;  // slot of element `gap` behind the gap
        if (index < gap)
            std::memmove(buffer + back + index, buffer + index, sizeof(E) * (gap - index));
        else if (index > gap)
            std::memmove(buffer + gap, buffer + back + gap, sizeof(E) * (index - gap));
        gap = index;
    }

    void grow()
    {
        const int32_t newCapacity = RoundUpAllocSize(count + 1, sizeof(E));
        E* newBuffer = static_cast<E*>(std::malloc(sizeof(E) * newCapacity));
        const int32_t tail = count - gap;
        if (buffer) {
            std::memcpy(newBuffer, buffer, sizeof(E) * gap);
            std::memcpy(newBuffer + newCapacity - tail, buffer + capacity - tail, sizeof(E) * tail);
        }
        std::free(buffer);
        buffer = newBuffer;
        capacity = newCapacity;
    }

    E* buffer = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t gap = 0;
};

// A forward cursor over a list that may remove the element it stands on.
template <typename E>
class GapListCursor {
public:
    explicit GapListCursor(GapList<E>& list) : list(list) {}
    bool HasNext() const { return index < list.Count(); }
    const E& Current() const { return list.Get(index); }
    void Advance() { ++index; }
    void RemoveCurrent() { list.Remove(index); }

private:
    GapList<E>& list;
    int32_t index = 0;
};

}  // namespace paintcore
