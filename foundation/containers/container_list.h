#pragma once

// Doubly linked list over raw node blocks, driven by a ListTraits record.
//
// Each node is one malloc block: the two links, then the value at the
// traits' valueOffset. The List record itself is the sentinel of a circular
// ring: an empty list links to itself, and the list's address (listEnd) is
// the end position. A List therefore must not be moved in memory while
// initialised.
//
// The functions below are the list's constructors, destructor and methods:
// each list is set up by listInit or listInitCopy and torn down by
// listDestroy. A "position" is the node before which something is inserted.

#include "foundation/containers/container_traits.h"

namespace kyContainer {

struct ListNode {
    ListNode* next;
    ListNode* prev;
};

struct List : ListNode {
    int count = 0;
    const ListTraits* traits = nullptr;

    List() : ListNode{this, this} {}
    // The ring points at the record itself, so it cannot be copied bytewise.
    List(const List&) = delete;
    List& operator=(const List&) = delete;
};

// Callbacks that need state get it through `context`.
// FindNodeFn returns the first node from `first` up to `last` that matches,
// or `last`.
using FindNodeFn = ListNode* (*)(ListNode* first, ListNode* last, void* context);
using EqualValuesFn = bool (*)(const void* earlier, const void* later, void* context);
using LessValuesFn = bool (*)(const void* left, const void* right, void* context);
// Merges the sorted `from` into the sorted `into`, leaving `from` empty.
using MergeListsFn = void (*)(List& into, List& from, LessValuesFn less, void* context);

// Construction and destruction.
void listInit(List& list, const ListTraits* traits);
void listInitCopy(List& list, const List& other);
void listDestroy(List& list);
void listClear(List& list);

// Adding at the back, the front, or before a position. The value, "With",
// "Constructed" and "Pointer" forms return the new node; the "Node" form
// leaves the value unconstructed and returns its address.
ListNode* listPushBack(List& list, const void* value);
ListNode* listPushBackWith(List& list, const void* value, CopyFn copy);
ListNode* listPushBackConstructed(List& list, ConstructFn construct);
ListNode* listPushBackPointer(List& list, void* pointer);
void* listPushBackNode(List& list);

ListNode* listPushFront(List& list, const void* value);
ListNode* listPushFrontWith(List& list, const void* value, CopyFn copy);
ListNode* listPushFrontConstructed(List& list, ConstructFn construct);
ListNode* listPushFrontPointer(List& list, void* pointer);
void* listPushFrontNode(List& list);

ListNode* listInsert(List& list, ListNode* position, const void* value);
ListNode* listInsertWith(List& list, ListNode* position, const void* value, CopyFn copy);
ListNode* listInsertConstructed(List& list, ListNode* position, ConstructFn construct);
ListNode* listInsertPointer(List& list, ListNode* position, void* pointer);
void* listInsertNode(List& list, ListNode* position);

// Inserts copies of the values of the nodes from first up to last (of any
// list, this one included).
void listInsertRange(List& list, ListNode* position, const ListNode* first, const ListNode* last);
// Inserts copies of the array elements from first up to last, stride bytes apart.
void listInsertArrayRange(List& list, ListNode* position, const void* first, const void* last, int stride, CopyFn copy);

// Assignment, reusing the receiver's nodes in order.
void listAssign(List& list, const List& other);
void listAssignArrayRange(List& list, const void* first, const void* last, int stride, CopyFn copy);

// Removal; the erase calls return the node after the erased ones.
ListNode* listErase(List& list, ListNode* node);
ListNode* listEraseRange(List& list, ListNode* first, ListNode* last);
void listPopFront(List& list);
void listPopBack(List& list);
// Takes the node out of the ring without destroying or freeing it.
void listUnlink(List& list, ListNode* node);

// Moving nodes between lists (no copies, no allocation).
void listSpliceAll(List& list, ListNode* position, List& other);
void listSpliceOne(List& list, ListNode* position, List& other, ListNode* node);
void listSpliceRange(List& list, ListNode* position, List& other, ListNode* first, ListNode* last);

// Whole-list algorithms.
void listRemoveIf(List& list, FindNodeFn find, void* context);
// Of each run of neighbours that compare equal, only the last node survives.
void listUnique(List& list, EqualValuesFn equal, void* context);
void listReverse(List& list);
void listSwap(List& list, List& other);
// Stable merge of two sorted lists; the merge routine listSort is given.
void listMerge(List& into, List& from, LessValuesFn less, void* context);
// The same merge with the ordering of two nodes inlined, for typed lists.
template <typename NodeLess>
void listMergeWith(List& into, List& from, NodeLess nodeLess);
// Stable bottom-up merge sort.
void listSort(List& list, MergeListsFn merge, LessValuesFn less, void* context);

// Queries.
inline int listCount(const List& list) { return list.count; }
inline bool listEmpty(const List& list) { return list.count == 0; }
inline ListNode* listFirst(const List& list) { return list.next; }
inline ListNode* listLast(const List& list) { return list.prev; }
inline ListNode* listEnd(List& list) { return &list; }
inline const ListNode* listEnd(const List& list) { return &list; }
inline void* listValue(const List& list, ListNode* node)
{
    return reinterpret_cast<char*>(node) + list.traits->valueOffset;
}
inline const void* listValue(const List& list, const ListNode* node)
{
    return reinterpret_cast<const char*>(node) + list.traits->valueOffset;
}

// Moves the nodes [first, last) before position; position may be last.
inline void listTransfer(ListNode* position, ListNode* first, ListNode* last)
{
    if (first == last)
        return;
    ListNode* lastMoved = last->prev;
    first->prev->next = last;
    last->prev = first->prev;
    // Read position->prev only now: position may be `last`, changed above.
    first->prev = position->prev;
    lastMoved->next = position;
    position->prev->next = first;
    position->prev = lastMoved;
}

template <typename NodeLess>
void listMergeWith(List& into, List& from, NodeLess nodeLess)
{
    if (&into == &from)
        return;
    ListNode* kept = into.next;
    ListNode* taken = from.next;
    while (kept != &into && taken != &from) {
        // Only a strictly smaller value overtakes, so equal values of `into`
        // stay first: that keeps the sort stable.
        if (nodeLess(taken, kept)) {
            ListNode* next = taken->next;
            listTransfer(kept, taken, next);
            taken = next;
        } else {
            kept = kept->next;
        }
    }
    listTransfer(&into, taken, &from);
    into.count += from.count;
    from.count = 0;
}

}  // namespace kyContainer
