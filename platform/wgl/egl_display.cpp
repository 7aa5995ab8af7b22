#include "platform/wgl/egl_display.h"

#include <EGL/egl.h>

#include <EGL/eglext.h>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

namespace w32::wgl {

namespace {

struct Display {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;

    Display()
    {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay)
            return;
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor))
            return;
        if (!eglBindAPI(EGL_OPENGL_API)) {
            eglTerminate(d);
            return;
        }
        const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(d, wanted, &config, 1, &count) || count < 1)
            config = nullptr;
        display = d;
    }
};

Display& madeDisplay()
{
    // Kept for the life of the process: contexts may outlive any owner.
    static Display* instance = new Display;
    return *instance;
}

// Opening the display loads the driver, which takes long enough to be worth
// doing beside the rest of a program's start. The thread is joined by the
// first use, or at exit by a process that never used the display, so no
// library is unloaded under it.
struct Opener {
    std::thread thread;
    ~Opener()
    {
        if (thread.joinable())
            thread.join();
    }
};
std::mutex g_openerLock;
Opener g_opener;
std::atomic<bool> g_openerRunning{false};

Display& display()
{
    if (g_openerRunning.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(g_openerLock);
        if (g_opener.thread.joinable())
            g_opener.thread.join();
        g_openerRunning.store(false, std::memory_order_release);
    }
    return madeDisplay();
}

std::atomic<bool> g_formatsInstalled{false};

}  // namespace

void openDisplayInBackground()
{
    std::lock_guard<std::mutex> lock(g_openerLock);
    if (g_opener.thread.joinable())
        return;
    try {
        g_opener.thread = std::thread([] { madeDisplay(); });
        g_openerRunning.store(true, std::memory_order_release);
    } catch (const std::system_error&) {
        // No thread to be had: the first use opens the display itself.
    }
}

EGLDisplay glDisplay() { return display().display; }
EGLConfig glConfig() { return display().config; }
void markFormatsInstalled() { g_formatsInstalled = true; }
bool formatsInstalled() { return g_formatsInstalled; }

}  // namespace w32::wgl
