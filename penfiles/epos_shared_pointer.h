#pragma once
// A shared pointer whose copies share one counter, one object slot and one
// lock, so copies may be made and released on different threads. The
// object leaves only through take(), which empties the slot for every copy
// at once; the last release destroys whatever the slot still holds.
#include "penfiles/epos_critical_section.h"

namespace Epos {

template <class T>
class SharedPointer {
public:
    explicit SharedPointer(T* object = nullptr) : m_shared(new Shared) { m_shared->object = object; }

    SharedPointer(const SharedPointer& other) : m_shared(other.m_shared)
    {
        CriticalSection::Scope scope(m_shared->lock);
        ++m_shared->count;
    }

    SharedPointer& operator=(const SharedPointer&) = delete;

    ~SharedPointer() { release(); }

    T* get() const { return m_shared->object; }
    T* operator->() const { return m_shared->object; }

    // Hands the object over to the caller; every copy holds null afterwards.
    T* take()
    {
        CriticalSection::Scope scope(m_shared->lock);
        T* object = m_shared->object;
        m_shared->object = nullptr;
        return object;
    }

private:
    struct Shared {
        CriticalSection lock;
        int count = 1;
        T* object = nullptr;
    };

    void release()
    {
        m_shared->lock.enter();
        if (--m_shared->count > 0) {
            m_shared->lock.leave();
            return;
        }
        delete m_shared->object;
        m_shared->object = nullptr;
        m_shared->lock.leave();
        delete m_shared;
        m_shared = nullptr;
    }

    Shared* m_shared;
};

}  // namespace Epos
