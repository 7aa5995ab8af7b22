#pragma once

// Intrusive reference count for shared objects. An object starts unshared
// (count 0); holders retain when they take a reference and release when they
// drop it, and the last release deletes the object through its virtual
// destructor, so the most derived class is destroyed.
//
// The count is a plain int: retain and release happen on one thread only.
//
// RefPtr holds one reference to such an object while it points to it, and
// is used on the same one thread.

#include <cassert>
#include <utility>

namespace ky {

class ReferenceCount {
public:
    ReferenceCount() = default;
    // A copy is a new, unshared object: the source's holders are not its own.
    ReferenceCount(const ReferenceCount&) {}
    // Assigning contents does not change who holds the receiver.
    ReferenceCount& operator=(const ReferenceCount&) { return *this; }
    virtual ~ReferenceCount() = default;

    void retain() { ++refCount; }

    void release()
    {
        assert(refCount > 0 && "release without a matching retain");
        if (--refCount == 0)
            delete this;
    }

    // Holders right now; copy-on-write users ask whether they hold the only one.
    int referenceCount() const { return refCount; }

private:
    int refCount = 0;
};

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : m_object(object)  // NOLINT: converts on purpose
    {
        if (m_object)
            m_object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other)
    {
        RefPtr(other).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        RefPtr(std::move(other)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* object)
    {
        RefPtr(object).swap(*this);
        return *this;
    }

    // Releases the object; it may be deleted here.
    void reset()
    {
        T* object = m_object;
        m_object = nullptr;
        if (object)
            object->release();
    }
    void swap(RefPtr& other) noexcept { std::swap(m_object, other.m_object); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

}  // namespace ky
