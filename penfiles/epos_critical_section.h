#pragma once
// A lock that the same thread may enter again: a recursive pthread mutex.
#include <pthread.h>

namespace Epos {

class CriticalSection {
public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    bool enter();
    void leave();

    class Scope {
    public:
        explicit Scope(CriticalSection& section) : m_section(section) { m_section.enter(); }
        ~Scope() { m_section.leave(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CriticalSection& m_section;
    };

private:
    pthread_mutex_t m_mutex;
};

}  // namespace Epos
