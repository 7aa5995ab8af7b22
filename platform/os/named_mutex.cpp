#include "platform/os/named_mutex.h"

#include "foundation/core/program_clock.h"
#include "platform/os/os_text.h"
#include "platform/os/runtime_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace w32 {

namespace {

// How often a blocked wait looks at the lock again, in program time.
constexpr kyOS::ClockNanoseconds pollInterval = 10 * kyOS::nanosecondsPerMillisecond;
constexpr unsigned mutexMagic = 0x4D757478u;

struct NamedMutex {
    unsigned magic = mutexMagic;
    int fd = -1;
    std::mutex guard;  // the owner and count, between threads of this process
    std::thread::id owner;
    unsigned count = 0;
};

// The mutexes open in this process: a handle is checked against them before
// it is read, so a closed or foreign handle is refused without touching it.
std::mutex g_liveMutex;
std::set<NamedMutex*> g_live;

NamedMutex* fromHandle(HANDLE handle)
{
    auto* mutex = static_cast<NamedMutex*>(handle);
    std::lock_guard<std::mutex> lock(g_liveMutex);
    return g_live.count(mutex) && mutex->magic == mutexMagic ? mutex : nullptr;
}

// The lock file name keeps the name readable but never leaves the folder.
std::string lockFileName(const std::string& name)
{
    std::string file = name;
    std::replace(file.begin(), file.end(), '/', '_');
    std::replace(file.begin(), file.end(), '\\', '_');
    return "mutex-" + file + ".lock";
}

int openLockFile(const std::string& folder, const WCHAR* name)
{
    if (!name) {
        std::string pattern = folder + "/mutex.XXXXXX";
        int fd = ::mkostemp(&pattern[0], O_CLOEXEC);
        if (fd >= 0)
            ::unlink(pattern.c_str());
        return fd;
    }
    std::string path = folder + "/" + lockFileName(ostext::utf8(name));
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// One attempt to take the mutex for the calling thread.
bool tryTake(NamedMutex& mutex)
{
    std::lock_guard<std::mutex> lock(mutex.guard);
    std::thread::id self = std::this_thread::get_id();
    if (mutex.count > 0) {
        if (mutex.owner != self)
            return false;
        ++mutex.count;
        return true;
    }
    if (::flock(mutex.fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    mutex.owner = self;
    mutex.count = 1;
    return true;
}

}  // namespace

HANDLE CreateMutexW(void*, BOOL initialOwner, const WCHAR* name)
{
    std::string folder = runtime::runtimeFolder();
    if (folder.empty())
        return nullptr;
    int fd = openLockFile(folder, name);
    if (fd < 0)
        return nullptr;
    auto* mutex = new NamedMutex;
    mutex->fd = fd;
    {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        g_live.insert(mutex);
    }
    if (initialOwner)
        tryTake(*mutex);
    return mutex;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    NamedMutex* mutex = fromHandle(handle);
    if (!mutex)
        return WAIT_FAILED;
    bool forever = milliseconds == INFINITE;
    kyOS::ClockNanoseconds deadline = forever ? 0 : kyOS::clockDeadlineAfter(milliseconds);
    for (;;) {
        if (tryTake(*mutex))
            return WAIT_OBJECT_0;
        kyOS::ClockNanoseconds now = kyOS::clockNow();
        if (!forever && now >= deadline)
            return WAIT_TIMEOUT;
        kyOS::clockSleepUntil(forever ? now + pollInterval : std::min(now + pollInterval, deadline));
    }
}

BOOL ReleaseMutex(HANDLE handle)
{
    NamedMutex* mutex = fromHandle(handle);
    if (!mutex)
        return FALSE;
    std::lock_guard<std::mutex> lock(mutex->guard);
    if (mutex->count == 0 || mutex->owner != std::this_thread::get_id())
        return FALSE;
    if (--mutex->count == 0) {
        ::flock(mutex->fd, LOCK_UN);
        mutex->owner = std::thread::id();
    }
    return TRUE;
}

BOOL CloseHandle(HANDLE handle)
{
    auto* mutex = static_cast<NamedMutex*>(handle);
    {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        if (!g_live.erase(mutex))
            return FALSE;
    }
    ::close(mutex->fd);
    mutex->magic = 0;
    delete mutex;
    return TRUE;
}

}  // namespace w32
