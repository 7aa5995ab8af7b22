#include "app/startup/startup_mutex.h"

#include "app/startup/single_instance_names.h"
#include "platform/os/named_mutex.h"

namespace {

constexpr w32::DWORD kWaitAbandoned = 0x80;

}  // namespace

bool ZnStartupMutex::acquire(w32::DWORD milliseconds)
{
    release();
    w32::HANDLE mutex = w32::CreateMutexW(nullptr, 0, kStartupMutexName);
    if (!mutex)
        return false;
    const w32::DWORD waited = w32::WaitForSingleObject(mutex, milliseconds);
    if (waited != w32::WAIT_OBJECT_0 && waited != kWaitAbandoned) {
        w32::CloseHandle(mutex);
        return false;
    }
    m_mutex = mutex;
    return true;
}

void ZnStartupMutex::release()
{
    if (!m_mutex)
        return;
    w32::ReleaseMutex(m_mutex);
    w32::CloseHandle(m_mutex);
    m_mutex = nullptr;
}
