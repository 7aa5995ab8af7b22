/*
 * Manages values in separately allocated nodes that form a ring through the List record itself, so
 * no insertion or removal has a special case for the ends. Insertions obtain their node from
 * newNodeBefore and then fill in the value; erasing goes through listErase, and bulk clearing
 * through freeNodes. Splicing, merging and sorting just rewire links. Links and count are separate
 * state: the low-level link helpers leave the count alone, and their callers have to adjust it.
 * List has no destructor, so local lists must be empty before they go out of scope.
 */
#include "foundation/containers/container_list.h"
#include "foundation/containers/container_checked_blocks.h"

#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace kyContainer {

namespace {

// The position may be the sentinel, which appends. Its prev is read twice before being
// overwritten, so that assignment has to come last.
void linkBefore(ListNode* position, ListNode* node)
{
    node->next = position;
    node->prev = position->prev;
    position->prev->next = node;
    position->prev = node;
}

// The node keeps its own stale links. Its neighbours exist even at the ends, where the sentinel
// takes their place.
void unlinkNode(ListNode* node)
{
    node->prev->next = node->next;
    node->next->prev = node->prev;
}

// Moves the nodes from first up to last (of any ring) before position.
// Counts are the caller's business.
void makeEmpty(List& list)
{
    // Nothing is freed here: the old nodes must already be released or belong to another ring.
    list.next = &list;
    list.prev = &list;
    list.count = 0;
}

// The node is linked and counted while its value is still raw memory, so callers have to construct
// the value before anything reads or destroys it.
ListNode* newNodeBefore(List& list, ListNode* position)
{
    auto* node = static_cast<ListNode*>(checkedMalloc(static_cast<std::size_t>(list.traits->nodeSize)));
    linkBefore(position, node);
    ++list.count;
    return node;
}

void destroyValue(const List& list, ListNode* node)
{
    if (list.traits->destroy)
        list.traits->destroy(listValue(list, node));
}

// Stores the pointer itself, not what it points to, and bypasses the traits' copy function. With
// 8-byte pointers and a value offset of 16, nodes need at least 24 bytes.
void storePointer(const List& list, ListNode* node, void* pointer)
{
    assert(list.traits->nodeSize >= list.traits->valueOffset + static_cast<int>(sizeof pointer));
    std::memcpy(listValue(list, node), &pointer, sizeof pointer);
}

// Leaves the sentinel pointing at freed nodes, so a list that stays in use needs makeEmpty
// afterwards.
void freeNodes(List& list)
{
    ListNode* node = list.next;
    while (node != &list) {
        ListNode* next = node->next;
        destroyValue(list, node);
        std::free(node);
        node = next;
    }
}

// The end is one past the last element: 36 bytes at a stride of 12 give 3 elements, and equal
// pointers give 0.
int arrayRangeCount(const void* first, const void* last, int stride)
{
    assert(stride > 0);
    std::ptrdiff_t bytes = static_cast<const char*>(last) - static_cast<const char*>(first);
    assert(bytes >= 0 && bytes % stride == 0);
    return static_cast<int>(bytes / stride);
}

// After the links of two sentinels were exchanged, the end nodes still point
// at their old sentinel, and an empty list still points at the other record.
void relinkSentinel(List& list)
{
    // The count must already be the exchanged one, since it decides which case applies.
    if (list.count == 0) {
        makeEmpty(list);
    } else {
        list.next->prev = &list;
        list.prev->next = &list;
    }
}

// Used only inside an assert, which disappears when NDEBUG is defined; hence the attribute.
[[maybe_unused]] bool sameNodeLayout(const List& list, const List& other)
{
    return list.traits->nodeSize == other.traits->nodeSize && list.traits->valueOffset == other.traits->valueOffset;
}

}  // namespace

void listInit(List& list, const ListTraits* traits)
{
    makeEmpty(list);
    list.traits = traits;
}

void listInitCopy(List& list, const List& other)
{
    listInit(list, other.traits);
    listInsertRange(list, &list, other.next, &other);
}

void listDestroy(List& list)
{
    // The links and the count keep their old values, so the record needs listInit before it is
    // used again.
    if (list.count != 0)
        freeNodes(list);
}

void listClear(List& list)
{
    freeNodes(list);
    makeEmpty(list);
}

// Inserting before the sentinel is appending, and inserting before list.next is prepending. In an
// empty list both positions are the sentinel.
ListNode* listPushBack(List& list, const void* value) { return listInsert(list, &list, value); }

ListNode* listPushBackWith(List& list, const void* value, CopyFn copy)
{
    return listInsertWith(list, &list, value, copy);
}

ListNode* listPushBackConstructed(List& list, ConstructFn construct)
{
    return listInsertConstructed(list, &list, construct);
}

ListNode* listPushBackPointer(List& list, void* pointer) { return listInsertPointer(list, &list, pointer); }

void* listPushBackNode(List& list) { return listInsertNode(list, &list); }

ListNode* listPushFront(List& list, const void* value) { return listInsert(list, list.next, value); }

ListNode* listPushFrontWith(List& list, const void* value, CopyFn copy)
{
    return listInsertWith(list, list.next, value, copy);
}

ListNode* listPushFrontConstructed(List& list, ConstructFn construct)
{
    return listInsertConstructed(list, list.next, construct);
}

ListNode* listPushFrontPointer(List& list, void* pointer) { return listInsertPointer(list, list.next, pointer); }

void* listPushFrontNode(List& list) { return listInsertNode(list, list.next); }

ListNode* listInsert(List& list, ListNode* position, const void* value)
{
    return listInsertWith(list, position, value, list.traits->copy);
}

// The copy function receives raw memory as its target. The source value may lie in this same list,
// because adding a node moves no other.
ListNode* listInsertWith(List& list, ListNode* position, const void* value, CopyFn copy)
{
    ListNode* node = newNodeBefore(list, position);
    copy(listValue(list, node), value);
    return node;
}

ListNode* listInsertConstructed(List& list, ListNode* position, ConstructFn construct)
{
    ListNode* node = newNodeBefore(list, position);
    // Without a constructor the value bytes stay uninitialised.
    if (construct)
        construct(listValue(list, node));
    return node;
}

ListNode* listInsertPointer(List& list, ListNode* position, void* pointer)
{
    ListNode* node = newNodeBefore(list, position);
    storePointer(list, node, pointer);
    return node;
}

// Returns the address of the value, not of the node. The caller has to construct it, since erasing
// the node later runs the destroy function on it.
void* listInsertNode(List& list, ListNode* position) { return listValue(list, newNodeBefore(list, position)); }

void listInsertRange(List& list, ListNode* position, const ListNode* first, const ListNode* last)
{
    // Copies are collected aside first, so a range of this very list that
    // reaches the position does not keep growing while it is walked.
    List copies;
    listInit(copies, list.traits);
    // Source values are read at this list's value offset, so the source nodes must share its
    // layout.
    for (const ListNode* node = first; node != last; node = node->next)
        listPushBack(copies, listValue(list, node));
    // Takes over all the nodes, which leaves the local list empty with nothing to free.
    listSpliceAll(list, position, copies);
}

void listInsertArrayRange(List& list, ListNode* position, const void* first, const void* last, int stride, CopyFn copy)
{
    int count = arrayRangeCount(first, last, stride);
    const char* element = static_cast<const char*>(first);
    // The position stays fixed and each element goes directly before it, so the array order is
    // kept.
    for (int i = 0; i < count; ++i, element += stride)
        listInsertWith(list, position, element, copy);
}

void listAssign(List& list, const List& other)
{
    // Without this test a value would be destroyed and then copied from itself.
    if (&list == &other)
        return;
    ListNode* mine = list.next;
    const ListNode* theirs = other.next;
    // Nodes are reused while both lists last. Assigning 5 values to 3 nodes overwrites 3 and
    // appends 2; assigning 3 to 5 overwrites 3 and erases 2.
    for (; mine != &list && theirs != &other; mine = mine->next, theirs = theirs->next) {
        destroyValue(list, mine);
        list.traits->copy(listValue(list, mine), listValue(other, theirs));
    }
    if (theirs != &other)
        listInsertRange(list, &list, theirs, &other);
    else
        listEraseRange(list, mine, &list);
}

void listAssignArrayRange(List& list, const void* first, const void* last, int stride, CopyFn copy)
{
    int count = arrayRangeCount(first, last, stride);
    const char* element = static_cast<const char*>(first);
    ListNode* mine = list.next;
    int i = 0;
    for (; mine != &list && i < count; mine = mine->next, ++i, element += stride) {
        destroyValue(list, mine);
        copy(listValue(list, mine), element);
    }
    // The element pointer has advanced with the loop and now stands at the first value not yet
    // copied: with 2 nodes and 5 elements, at the third.
    if (i < count)
        listInsertArrayRange(list, &list, element, static_cast<const char*>(first) + count * stride, stride, copy);
    else
        listEraseRange(list, mine, &list);
}

ListNode* listErase(List& list, ListNode* node)
{
    assert(node != &list && list.count > 0);
    ListNode* next = node->next;
    // The node leaves the ring and the count before its value is destroyed, so the destroy
    // function meets a consistent list.
    unlinkNode(node);
    --list.count;
    destroyValue(list, node);
    std::free(node);
    return next;
}

ListNode* listEraseRange(List& list, ListNode* first, ListNode* last)
{
    // The whole list can be freed without unlinking each node. The returned sentinel equals last
    // here.
    if (first == list.next && last == &list) {
        listClear(list);
        return &list;
    }
    while (first != last)
        first = listErase(list, first);
    return last;
}

// The list must not be empty, as list.next would then be the sentinel, which listErase rejects by
// assertion.
void listPopFront(List& list) { listErase(list, list.next); }

void listPopBack(List& list) { listErase(list, list.prev); }

// The node passes to the caller, who has to destroy its value and free it or link it elsewhere.
void listUnlink(List& list, ListNode* node)
{
    assert(node != &list && list.count > 0);
    unlinkNode(node);
    --list.count;
}

void listSpliceAll(List& list, ListNode* position, List& other)
{
    assert(&list != &other);
    // Moving the full ring also links the other sentinel back to itself, so resetting its count is
    // enough to make it empty. An already empty list is a no-op.
    listTransfer(position, other.next, &other);
    list.count += other.count;
    other.count = 0;
}

void listSpliceOne(List& list, ListNode* position, List& other, ListNode* node)
{
    assert(node != &other);
    // Moving a node before itself or its successor leaves it where it is.
    if (position == node || position == node->next)
        return;
    // Nodes carry no traits, so from now on the receiving list's traits read and destroy the
    // value.
    listTransfer(position, node, node->next);
    if (&list != &other) {
        --other.count;
        ++list.count;
    }
}

void listSpliceRange(List& list, ListNode* position, List& other, ListNode* first, ListNode* last)
{
    // The nodes have to be counted because the links don't tell how many lie in the range; this
    // makes the call linear in its length.
    int moved = 0;
    for (ListNode* node = first; node != last; node = node->next) {
        // Within one list the position must lie outside the moved range.
        assert(node != position && node != &other);
        ++moved;
    }
    listTransfer(position, first, last);
    if (&list != &other) {
        other.count -= moved;
        list.count += moved;
    }
}

void listRemoveIf(List& list, FindNodeFn find, void* context)
{
    ListNode* node = list.next;
    // The search resumes at the node after the erased one, so nodes already passed are not tested
    // again.
    while ((node = find(node, &list, context)) != &list)
        node = listErase(list, node);
}

void listUnique(List& list, EqualValuesFn equal, void* context)
{
    if (list.count < 2)
        return;
    ListNode* node = list.next;
    while (node->next != &list) {
        ListNode* later = node->next;
        // Erasing the earlier node of a pair keeps the last of each run: of three equal values,
        // the first falls to the second and the second to the third.
        if (equal(listValue(list, node), listValue(list, later), context))
            listErase(list, node);
        node = later;
    }
}

void listReverse(List& list)
{
    // The sentinel's links are exchanged too, which swaps first and last. Starting there is why
    // the loop tests at its end; an empty list takes one harmless pass.
    ListNode* node = &list;
    do {
        ListNode* next = node->next;
        node->next = node->prev;
        node->prev = next;
        node = next;
    } while (node != &list);
}

// Nodes keep their addresses but each record keeps its own traits, so the two layouts have to
// match.
void listSwap(List& list, List& other)
{
    if (&list == &other)
        return;
    assert(sameNodeLayout(list, other));
    ListNode* next = list.next;
    ListNode* prev = list.prev;
    int count = list.count;
    list.next = other.next;
    list.prev = other.prev;
    list.count = other.count;
    other.next = next;
    other.prev = prev;
    other.count = count;
    relinkSentinel(list);
    relinkSentinel(other);
}

void listMerge(List& into, List& from, LessValuesFn less, void* context)
{
    // The node from the second list is passed as the left operand, so it moves ahead only when
    // strictly smaller. Both values are read with the traits of the receiving list.
    listMergeWith(into, from, [&into, less, context](ListNode* taken, ListNode* kept) {
        return less(listValue(into, taken), listValue(into, kept), context);
    });
}

void listSort(List& list, MergeListsFn merge, LessValuesFn less, void* context)
{
    if (list.count < 2)
        return;

    // Bin i holds a sorted run of up to 2^i nodes; a higher bin always holds
    // earlier nodes than a lower one, so every merge below passes the earlier
    // run first.
    constexpr int binCount = 32;
    List carry;
    listInit(carry, list.traits);
    List bins[binCount];
    for (List& bin : bins)
        listInit(bin, list.traits);
    int binsUsed = 0;

    // Works like a binary counter: each node enters as a run of one, and full bins merge into it
    // until an empty bin takes the result. After 5 nodes, bin 2 holds 4 and bin 0 holds 1. The
    // merge must leave its second list empty, so each swap leaves the bin empty and the carry
    // holding the run.
    while (list.count != 0) {
        listSpliceOne(carry, &carry, list, list.next);
        int i = 0;
        for (; i < binsUsed && bins[i].count != 0; ++i) {
            merge(bins[i], carry, less, context);
            listSwap(bins[i], carry);
        }
        if (i == binCount) {
            merge(bins[binCount - 1], carry, less, context);
        } else {
            listSwap(bins[i], carry);
            if (i == binsUsed)
                ++binsUsed;
        }
    }

    // Going upwards gathers the shorter, later runs into each higher bin, so the top bin ends with
    // every node and the others empty.
    for (int i = 1; i < binsUsed; ++i)
        merge(bins[i], bins[i - 1], less, context);
    listSpliceAll(list, &list, bins[binsUsed - 1]);
}

}  // namespace kyContainer
