#include "penfiles/epos_critical_section.h"

namespace Epos {

CriticalSection::CriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CriticalSection::~CriticalSection() { pthread_mutex_destroy(&m_mutex); }

bool CriticalSection::enter()
{
    pthread_mutex_lock(&m_mutex);
    return true;
}

void CriticalSection::leave() { pthread_mutex_unlock(&m_mutex); }

}  // namespace Epos
