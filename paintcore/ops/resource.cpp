/*
 * Counts references to shared objects and deletes an object when its last reference goes, at once
 * or, while deferral is on, at the next flush. Waiting objects sit in pendingList, an array with a
 * movable gap that makes neighbouring inserts cheap. The shared state is plain statics without
 * locking, so callers must keep to one thread at a time.
 */
#include "paintcore/ops/resource.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace paintcore {

namespace {
int lastResourceId = 0;
int deferralOn = 0;
ResourceList* pendingList = nullptr;
}  // namespace

Resource::Resource() : id(++lastResourceId) {}

Resource::~Resource() = default;

void Resource::Ref() { ++refCount; }

bool Resource::DropCount()
{
    // A count of 0 stays 0 and still reports true, so a release without a matching reference ends
    // the object too.
    if (refCount > 0)
        --refCount;
    return refCount == 0;
}

void Resource::Unref()
{
    if (DropCount()) {
        OnFinalUnref();
        delete this;
    }
}

int Resource::GetRefCount() const { return refCount; }

// The hook runs now even when the delete waits. A new reference does not rescue a waiting object,
// because the flush deletes it without looking at its count.
void Resource::UnrefDeferred()
{
    if (!DropCount())
        return;
    OnFinalUnref();
    if (!deferralOn) {
        delete this;
        return;
    }
    if (!pendingList)
        pendingList = new ResourceList(0);
    pendingList->Append(this);
}

void Resource::OnFinalUnref() {}

void Resource::Acquire() { Ref(); }

void Resource::Release() { Unref(); }

int Resource::GetId() const { return id; }

void RefResource(Resource* resource)
{
    if (resource)
        resource->Ref();
}

void UnrefResource(Resource* resource)
{
    if (resource)
        resource->Unref();
}

void UnrefResourceDeferred(Resource* resource)
{
    if (resource)
        resource->UnrefDeferred();
}

int SetResourceDeferral(int on)
{
    const int previous = deferralOn;
    if (on != previous)
        FlushDeferredResources();
    deferralOn = on;
    return previous;
}

void FlushDeferredResources()
{
    if (!pendingList)
        return;
    const int kept = deferralOn;
    deferralOn = 0;
    // A destructor may release further objects; with deferral off they die
    // at once instead of joining the list being emptied.
    for (int i = 0; i < pendingList->GetCount(); ++i)
        delete pendingList->Get(i);
    pendingList->Clear();
    deferralOn = kept;
}

int PendingResourceCount() { return pendingList ? pendingList->GetCount() : 0; }

// Takes the first of 48, 112, 240 and so on that is strictly above the need: 13 elements of 4
// bytes need 52, take 112 and give 28. Past the last step n comes back unchanged.
int GrowListCapacity(int n, int elementSize)
{
    const long long needed = (long long)n * elementSize;
    for (int k = 0; k <= 20; ++k) {
        const long long bytes = (1LL << (k + 6)) - 16;
        if (bytes > needed)
            return int(bytes / elementSize);
    }
    return n;
}

void ReportListIndexError(int index)
{
    std::fprintf(stderr, "internal error: list index %d out of range\n", index);
    std::abort();
}

ResourceList::ResourceList(int reserve)
{
    if (reserve <= 0)
        return;
    capacity = GrowListCapacity(reserve, 4);
    data = new Resource*[size_t(capacity)];
}

ResourceList::~ResourceList() { delete[] data; }

// Elements behind the gap move to the far end: a full list of 12 with gap 5 grows to 28, and
// elements 5 to 11 land in slots 21 to 27.
void ResourceList::Grow()
{
    const int newCapacity = GrowListCapacity(capacity + 1, 4);
    Resource** grown = new Resource*[size_t(newCapacity)];
    const int behind = count - gap;
    if (gap > 0)
        std::memcpy(grown, data, size_t(gap) * sizeof(Resource*));
    if (behind > 0)
        std::memcpy(grown + (newCapacity - behind), data + (capacity - behind), size_t(behind) * sizeof(Resource*));
    delete[] data;
    data = grown;
    capacity = newCapacity;
}

void ResourceList::MoveGapTo(int index)
{
    // Equals the number of free slots, so element i behind the gap sits at backStart + i. With
    // capacity 12, count 5 and gap 3, moving the gap to 1 shifts elements 1 and 2 to slots 8 and
    // 9.
    const int backStart = capacity - count;  // array index of element `gap`
    if (index < gap) {
        const int moved = gap - index;
        std::memmove(data + backStart + index, data + index, size_t(moved) * sizeof(Resource*));
    } else if (index > gap) {
        const int moved = index - gap;
        std::memmove(data + gap, data + backStart + gap, size_t(moved) * sizeof(Resource*));
    }
    gap = index;
}

void ResourceList::Insert(int index, Resource* value)
{
    if (count == capacity)
        Grow();
    if (index < 0 || index > count)
        return;
    MoveGapTo(index);
    data[index] = value;
    ++count;
    // The gap stays right behind the new element, so an insert that follows it moves nothing.
    gap = index + 1;
}

Resource* ResourceList::Get(int index) const
{
    if (index < 0 || index >= count)
        ReportListIndexError(index);
    return index < gap ? data[index] : data[capacity - count + index];
}

}  // namespace paintcore
