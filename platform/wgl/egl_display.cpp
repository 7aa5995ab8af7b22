#include "platform/wgl/egl_display.h"

#include "platform/w32/core/backend.h"
#include "platform/wgl/wgl.h"

#include <EGL/egl.h>

#include <EGL/eglext.h>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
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

Display& display()
{
    // Kept for the life of the process: contexts may outlive any owner.
    static Display* instance = new Display;
    return *instance;
}

std::atomic<bool> g_formatsInstalled{false};

// The context made in advance, and whether it is still being made.
struct PreparedContext {
    std::mutex mutex;
    std::condition_variable made;
    bool pending = false;
    EGLContext context = EGL_NO_CONTEXT;
};

PreparedContext& prepared()
{
    static PreparedContext* instance = new PreparedContext;
    return *instance;
}

void finishPreparing(EGLContext context)
{
    PreparedContext& p = prepared();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.context = context;
        p.pending = false;
    }
    p.made.notify_all();
}

void waitUntilPrepared()
{
    PreparedContext& p = prepared();
    std::unique_lock<std::mutex> lock(p.mutex);
    p.made.wait(lock, [&p] { return !p.pending; });
}

}  // namespace

EGLDisplay glDisplay() { return display().display; }
EGLConfig glConfig() { return display().config; }
void markFormatsInstalled() { g_formatsInstalled = true; }
bool formatsInstalled() { return g_formatsInstalled; }

EGLContext makeFramebufferContext()
{
    // The API is bound per thread, and this one may not have opened the display.
    const Display& d = display();
    if (d.display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API))
        return EGL_NO_CONTEXT;
    return eglCreateContext(d.display, d.config, EGL_NO_CONTEXT, nullptr);
}

EGLContext takePreparedContext()
{
    waitUntilPrepared();
    PreparedContext& p = prepared();
    std::lock_guard<std::mutex> lock(p.mutex);
    const EGLContext context = p.context;
    p.context = EGL_NO_CONTEXT;
    return context;
}

}  // namespace w32::wgl

namespace w32 {

void beginOpeningOpenGL()
{
    static std::atomic<bool> begun{false};
    if (begun.exchange(true))
        return;
    // Making a context starts the driver's drawing threads, the slowest part
    // of a canvas's OpenGL set-up; it is made here only for windows that draw
    // into framebuffers of their own, since a native surface needs a context
    // of its display.
    const bool prepareContext = !activeBackend().offersGLSurfaces();
    wgl::PreparedContext& p = wgl::prepared();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.pending = prepareContext;
    }
    // The display is one-time construction that a caller needing it first
    // waits on; the context is handed over under the lock.
    try {
        std::thread([prepareContext] {
            wgl::display();
            if (!prepareContext)
                return;
            // The driver's exit handlers, registered as the display opened,
            // run after this one: an exit meanwhile waits for the context
            // rather than tearing the display down under it. Without the
            // handler the first window makes its own.
            if (std::atexit(wgl::waitUntilPrepared) != 0)
                wgl::finishPreparing(EGL_NO_CONTEXT);
            else
                wgl::finishPreparing(wgl::makeFramebufferContext());
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the display opens on first use, as it would anyway.
        if (prepareContext)
            wgl::finishPreparing(EGL_NO_CONTEXT);
    }
}

}  // namespace w32
