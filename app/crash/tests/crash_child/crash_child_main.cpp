// A program that starts the crash-report client and then ends as its one
// argument says: "clean" (a clean close), "segv" (a bad write), "abort",
// "fault-in-callback" (an abort whose application callback faults again), or
// "killed" (SIGKILL, which no handler sees).
#include "app/crash/drx_client.h"
#include "app/crash/zn_drx_info.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool g_faultInCallback = false;

// The null stores below must reach the crash handler as a real fault; the
// undefined-behaviour sanitizer would otherwise end the child first.
#define QM_REAL_FAULT __attribute__((no_sanitize("undefined")))

QM_REAL_FAULT void applicationCallback()
{
    std::printf("callback ran\n");
    std::fflush(stdout);
    if (g_faultInCallback) {
        volatile int* volatile nowhere = nullptr;  // a known-null store may be dropped
        *nowhere = 2;
    }
}

QM_REAL_FAULT __attribute__((noinline)) void crashHere()
{
    volatile int* volatile nowhere = nullptr;  // a known-null store may be dropped
    *nowhere = 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "clean";
    static ZnWinDRXInfo info;
    kyDRX::DRXClientOSWin::instance().initialize(&info, &applicationCallback);
    if (std::strcmp(mode, "segv") == 0)
        crashHere();
    if (std::strcmp(mode, "abort") == 0)
        std::abort();
    if (std::strcmp(mode, "killed") == 0)
        ::raise(SIGKILL);
    if (std::strcmp(mode, "fault-in-callback") == 0) {
        g_faultInCallback = true;
        std::abort();
    }
    kyDRX::DRXClientOSWin::instance().shutdown();
    return 0;
}
