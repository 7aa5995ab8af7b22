#pragma once

// Growable array over raw bytes, driven by an ElementTraits record.
//
// Elements are relocated byte-wise (realloc and memmove, never a copy or move
// constructor), so an element type must tolerate being moved in memory.
// The array owns its buffer and its elements. Appends grow by 8 slots below
// a capacity of 32 and double from 32 on; operations that know their final
// size allocate exactly that size.
//
// The functions below are the array's constructors, destructor and methods:
// each array is set up by one of the arrayInit… calls and torn down by
// arrayFree. "Slot" means raw element memory that the caller constructs.

#include "foundation/containers/container_traits.h"

namespace kyContainer {

struct Array {
    void* data = nullptr;  // from malloc/realloc, null while capacity is 0
    int size = 0;
    int capacity = 0;
    const ElementTraits* traits = nullptr;  // kept for the array's lifetime

    Array() = default;
    // The raw record has no ownership semantics of its own: copies go
    // through arrayInitCopy / arrayAssign.
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
};

// Construction and destruction.
void arrayInit(Array& array, const ElementTraits* traits);
void arrayInitN(Array& array, int n, ConstructNFn constructN, const ElementTraits* traits);
void arrayInitFill(Array& array, int n, const void* value, const ElementTraits* traits);
void arrayInitCopy(Array& array, const Array& other);
void arrayFree(Array& array);

// Whole-array changes.
void arrayClear(Array& array);
void arrayAssign(Array& array, const Array& other);
void arrayAssignRange(Array& array, const void* first, const void* last, DistanceFn distance, CopyNFn copyN);
void arrayAssignRange(Array& array, const void* first, const void* last);
void arraySwap(Array& array, Array& other);

// Capacity and size.
void arraySetCapacity(Array& array, int n);
void arrayReserve(Array& array, int n);
void arrayGrow(Array& array);
void arrayResize(Array& array, int n, ConstructNFn constructN);
void arrayResizeFill(Array& array, int n, const void* value);

// Appending; each returns the new last element.
void* arrayAppendSlot(Array& array);
void* arrayAppendConstructed(Array& array, ConstructFn construct);
void* arrayPushBack(Array& array, const void* value);
void* arrayPushBackWith(Array& array, const void* value, CopyFn copy);
void* arrayPushPointer(Array& array, void* pointer);
void arrayAppendArray(Array& array, const Array& other);

// Inserting before pos (an element address or the end); each returns the
// first inserted element.
void* arrayInsertSlot(Array& array, void* pos);
void* arrayInsertConstructed(Array& array, void* pos, ConstructFn construct);
void* arrayInsertCopy(Array& array, void* pos, const void* value, CopyFn copy);
void* arrayInsert(Array& array, void* pos, const void* value);
void* arrayInsertPointer(Array& array, void* pos, void* pointer);
void* arrayInsertFill(Array& array, void* pos, int n, const void* value);
void* arrayInsertRange(Array& array, void* pos, const void* first, const void* last, DistanceFn distance,
                       CopyNFn copyN);
void* arrayInsertRange(Array& array, void* pos, const void* first, const void* last);

// Removing; the erase calls return the element now at the erased position.
void arrayPopBack(Array& array);
void* arrayErase(Array& array, void* pos);
void* arrayEraseRange(Array& array, void* first, void* last);

// Element access.
inline int arraySize(const Array& array) { return array.size; }
inline void* arrayBegin(const Array& array) { return array.data; }
inline void* arrayEnd(const Array& array)
{
    return static_cast<char*>(array.data) + array.size * array.traits->elementSize;
}
void* arrayAt(const Array& array, int index);

}  // namespace kyContainer
