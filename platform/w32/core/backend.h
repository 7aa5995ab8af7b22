#pragma once
// What the layer needs from the system beneath it: the monitors, a place to
// show top-level windows' images, native events, the cursor, a screen grab,
// the clipboard and OpenGL surfaces. Calls that pass a window are made with
// the layer's lock held: a back end must not call back into the layer there.

#include "platform/w32/core/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace w32 {

struct MonitorDescription {
    RECT monitor;
    RECT work;
    bool primary;
    std::u16string device;
};

// 32-bit pixels, rows top-down.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Rows of 32-bit pixels held elsewhere, top-down: row y starts `stride`
// words after row 0 (negative for memory kept bottom-up). While `keep`
// (when given) is held, the rows stay as they are.
struct PixelRows {
    const std::uint32_t* first = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    std::shared_ptr<const void> keep;
    const std::uint32_t* row(int y) const { return first + static_cast<std::ptrdiff_t>(y) * stride; }
};
inline PixelRows rowsOf(const PixelImage& image)
{
    return PixelRows{image.pixels.data(), image.width, image.height, image.width, nullptr};
}

// What a native window needs to follow a top-level window.
struct TopLevelState {
    RECT window{};  // screen coordinates
    RECT client{};  // screen coordinates, with the menu bar above the client area
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND owner = nullptr;
    std::u16string title;
    // The window's answer to WM_GETMINMAXINFO, when it was asked: its
    // smallest and largest window sizes.
    bool sizeLimited = false;
    SIZE minTrackSize{};
    SIZE maxTrackSize{};
};

// How a layered top-level is shown: a colour key, a constant alpha, and
// whether the presented pixels carry their own (premultiplied) alpha.
struct LayeredLook {
    bool keyed = false;
    std::uint32_t key = 0;  // 0x00RRGGBB, as in the pixels
    std::uint8_t alpha = 255;
    bool perPixelAlpha = false;
};

// Where a window's OpenGL surface goes: the top-level window it lies in,
// its client area in screen coordinates, and whether it shows (the window
// and every ancestor visible, the top-level not minimised).
struct GLSurfacePlace {
    HWND topLevel = nullptr;
    RECT client{};
    bool visible = false;
};

// A back end's surface for OpenGL in a window, as code drawing with EGL
// needs it: the EGL display (desktop OpenGL), the config the surface was
// made with, and the EGL window surface.
struct GLSurface {
    void* eglDisplay = nullptr;
    void* eglConfig = nullptr;
    void* eglSurface = nullptr;
};

class Backend {
public:
    virtual ~Backend();
    // At least one monitor; the primary one first.
    virtual std::vector<MonitorDescription> monitors() = 0;
    // The rectangle around every monitor, built from monitors() unless the
    // back end keeps it: the pen asks for it on every message.
    virtual RECT virtualScreen();
    virtual void topLevelCreated(HWND hwnd) = 0;
    virtual void topLevelDestroyed(HWND hwnd) = 0;
    // After the program moved, sized, showed, hid or retitled a top-level.
    virtual void topLevelChanged(HWND, const TopLevelState&) {}
    // A layered top-level was given its look (SetLayeredWindowAttributes or
    // UpdateLayeredWindow); until then it shows nothing.
    virtual void topLevelLayered(HWND, const LayeredLook&) {}
    // The program brought a top-level window to the front (not under the lock).
    virtual void topLevelBroughtForward(HWND) {}
    // The stacking order of the top-level windows changed (topmost first),
    // so that the screen stacks them the same way: owned windows above their
    // owner, topmost ones above the rest.
    virtual void topLevelsStacked(const std::vector<HWND>&) {}
    // Dots an inch of the screen, for LOGPIXELSX and LOGPIXELSY.
    virtual int screenDpi() { return 96; }
    // Shows a top-level window's image at its screen rectangle; the rows are
    // read before it returns, or later while the back end holds their keep.
    virtual void present(HWND hwnd, const RECT& onScreen, const PixelRows& image) = 0;
    // Turns pending native events into input; never blocks.
    virtual void pumpNativeEvents() = 0;
    virtual void setCursor(HCURSOR cursor) = 0;
    // MessageBeep (not under the lock); silent unless the back end has a bell.
    virtual void beep(UINT) {}
    // The composited screen inside a screen rectangle.
    virtual PixelImage grabScreen(const RECT& area) = 0;
    virtual void setClipboard(UINT format, std::vector<unsigned char> data) = 0;
    virtual bool clipboard(UINT format, std::vector<unsigned char>* data) = 0;
    virtual void clearClipboard() = 0;
    // A native surface for OpenGL in a window's client area; null when the
    // back end has none. It follows the window through placeGLSurface.
    virtual GLSurface* createGLSurface(HWND hwnd, const GLSurfacePlace& place) = 0;
    // Whether createGLSurface can give surfaces at all: where it cannot,
    // OpenGL prepares for drawing into framebuffers of its own.
    virtual bool offersGLSurfaces() const { return false; }
    virtual void placeGLSurface(GLSurface*, const GLSurfacePlace&) {}
    virtual void destroyGLSurface(GLSurface* surface) = 0;
};

// The smallest rectangle holding every monitor of a non-empty list.
RECT boundsOfMonitors(const std::vector<MonitorDescription>& monitors);

// The back end in use: the headless one unless another was installed.
Backend& activeBackend();
// Installs a back end (null: the headless default) and returns the previous
// one. Install before any window exists; the caller keeps it alive.
Backend* installBackend(Backend* backend);

}  // namespace w32
