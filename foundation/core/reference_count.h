#pragma once

// Intrusive reference count for shared objects. An object starts unshared
// (count 0); holders retain when they take a reference and release when they
// drop it, and the last release deletes the object through its virtual
// destructor, so the most derived class is destroyed.
//
// The count is a plain int: retain and release happen on one thread only.

#include <cassert>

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

}  // namespace ky
