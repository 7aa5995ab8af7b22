#include "fileformats/bridge_images/gdiplus_session.h"

#include "platform/gdiplus/gdiplus.h"

#include <atomic>

namespace {

std::atomic<int> g_users{0};
Gdiplus::ULONG_PTR g_token = 0;

}  // namespace

bool gdiplusAcquire()
{
    // The start itself is not locked: acquisitions and releases come from
    // the user-interface thread.
    if (g_users.load() == 0) {
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&g_token, &input, nullptr) != Gdiplus::Ok)
            return false;
    }
    ++g_users;
    return true;
}

int gdiplusRelease()
{
    int users = g_users.load();
    while (users > 0 && !g_users.compare_exchange_weak(users, users - 1)) {
    }
    if (users <= 0)
        return 0;
    if (users == 1) {
        Gdiplus::GdiplusShutdown(g_token);
        g_token = 0;
    }
    return users - 1;
}
