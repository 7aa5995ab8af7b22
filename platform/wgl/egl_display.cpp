#include "platform/wgl/egl_display.h"

#include "platform/wgl/wgl.h"

#include <EGL/egl.h>

#include <EGL/eglext.h>
#include <atomic>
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

Display& display()
{
    // Kept for the life of the process: contexts may outlive any owner.
    static Display* instance = new Display;
    return *instance;
}

std::atomic<bool> g_formatsInstalled{false};

}  // namespace

EGLDisplay glDisplay() { return display().display; }
EGLConfig glConfig() { return display().config; }
void markFormatsInstalled() { g_formatsInstalled = true; }
bool formatsInstalled() { return g_formatsInstalled; }

}  // namespace w32::wgl

namespace w32 {

void beginOpeningOpenGL()
{
    // The thread only constructs the display; a caller that needs it first
    // waits on the same construction, so nothing else is shared.
    try {
        std::thread([] { wgl::display(); }).detach();
    } catch (const std::system_error&) {
        // Without a thread the display opens on first use, as it would anyway.
    }
}

}  // namespace w32
