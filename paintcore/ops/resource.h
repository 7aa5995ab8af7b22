#pragma once

// The reference-counted base of the paint core's long-lived objects: a plain
// count that starts at 0 and a process-unique id (the first object gets 1).
// The last Unref (or an Unref at 0) deletes the object. While deferral is
// switched on, objects released through UnrefDeferred wait in a pending list
// and die when the switch changes or the list is flushed.

namespace paintcore {

class Resource {
public:
    Resource();
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    virtual ~Resource();

    virtual void Ref();
    virtual void Unref();
    virtual int GetRefCount() const;
    virtual void UnrefDeferred();
    virtual void OnFinalUnref();
    virtual void Acquire();
    virtual void Release();
    virtual int GetId() const;

private:
    // Drops one count; true when the object has reached its end.
    bool DropCount();

    int refCount = 0;
    int id = 0;
};

// Null-safe forms.
void RefResource(Resource* resource);
void UnrefResource(Resource* resource);
void UnrefResourceDeferred(Resource* resource);

// Returns the previous value; a change first deletes every pending object.
int SetResourceDeferral(int on);
// Deletes every pending object (with deferral off while it runs).
void FlushDeferredResources();
// Number of objects waiting for deletion.
int PendingResourceCount();

// The capacity a growing list takes for n elements of `elementSize` bytes:
// the block sizes of the paint core's allocator (2^(k+6) - 16 bytes, up to
// 64 MiB) divided by the element size, or n itself beyond those.
int GrowListCapacity(int n, int elementSize);
// Reports a list index outside the list, then aborts.
[[noreturn]] void ReportListIndexError(int index);

// A gap buffer of Resource pointers; it holds no references. Runs of appends
// or of inserts at successive positions move no elements.
class ResourceList {
public:
    explicit ResourceList(int reserve = 0);
    ResourceList(const ResourceList&) = delete;
    ResourceList& operator=(const ResourceList&) = delete;
    ~ResourceList();

    // An index outside 0 .. count inserts nothing (after any growth).
    void Insert(int index, Resource* value);
    void Append(Resource* value) { Insert(count, value); }
    Resource* Get(int index) const;
    int GetCount() const { return count; }
    int GetCapacity() const { return capacity; }
    void Clear() { count = gap = 0; }

private:
    void Grow();
    void MoveGapTo(int index);

    Resource** data = nullptr;
    int capacity = 0;
    int count = 0;
    int gap = 0;
};

class ResourceListIterator {
public:
    explicit ResourceListIterator(const ResourceList* list = nullptr) : list(list) {}
    void Init(const ResourceList* newList)
    {
        list = newList;
        index = 0;
    }
    bool HasMore() const { return list && index < list->GetCount(); }
    Resource* Current() const { return list->Get(index); }
    void Next() { ++index; }

private:
    const ResourceList* list;
    int index = 0;
};

// Holds one reference to a Resource (or nothing). Assignment adds the
// reference to the new object before it releases the old one.
template <typename T>
class ResourceRef {
public:
    ResourceRef() = default;
    ResourceRef(T* object) : ptr(object) { RefResource(ptr); }
    ResourceRef(const ResourceRef& other) : ResourceRef(other.ptr) {}
    ResourceRef& operator=(const ResourceRef& other) { return *this = other.ptr; }
    ResourceRef& operator=(T* object)
    {
        RefResource(object);
        T* old = ptr;
        ptr = object;
        UnrefResource(old);
        return *this;
    }
    ~ResourceRef() { Reset(); }
    void Reset()
    {
        if (ptr) {
            T* old = ptr;
            ptr = nullptr;
            old->Unref();
        }
    }
    T* get() const { return ptr; }
    T* operator->() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }

private:
    T* ptr = nullptr;
};

}  // namespace paintcore
