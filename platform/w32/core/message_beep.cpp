/*
 * Notes each beep's type in one process-wide list under a mutex, then passes it to the active back
 * end.
 */
#include "platform/w32/core/message_beep.h"

#include "platform/w32/core/backend.h"

#include <mutex>

namespace w32 {
namespace {

struct Beeps {
    std::mutex mutex;
    std::vector<UINT> heard;
};

Beeps& beeps()
{
    static Beeps* instance = new Beeps;
    return *instance;
}

}  // namespace

BOOL MessageBeep(UINT type)
{
    {
        Beeps& b = beeps();
        std::lock_guard<std::mutex> lock(b.mutex);
        b.heard.push_back(type);
    }
    // The inner scope has released the mutex, so a back end that calls MessageBeep or beepsSoFar
    // again does not deadlock.
    activeBackend().beep(type);
    return TRUE;
}

namespace detail {

std::vector<UINT> beepsSoFar()
{
    Beeps& b = beeps();
    std::lock_guard<std::mutex> lock(b.mutex);
    return b.heard;
}

void forgetBeeps()
{
    Beeps& b = beeps();
    std::lock_guard<std::mutex> lock(b.mutex);
    b.heard.clear();
}

}  // namespace detail
}  // namespace w32
