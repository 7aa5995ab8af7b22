#pragma once
// The in-memory back end: monitors from QM_W32_SCREENS, a composited screen
// image, a clipboard of its own, and input injected by the caller. A window
// image presented with a keep is held rather than copied until a grab (or
// too many held images) needs the screen image itself.
//
// QM_W32_SCREENS lists monitors separated by ';', each "WxH" or "WxH+X+Y",
// the first one primary; every work area leaves 40 pixels at the bottom for
// a task bar. Unset or unreadable: one 1920x1080 monitor at 0,0 with a
// 1920x1040 work area.

#include "platform/w32/core/backend.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace w32 {

// Reads a monitor list in the QM_W32_SCREENS form; empty when malformed.
std::vector<MonitorDescription> parseScreens(const char* text);

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();

    std::vector<MonitorDescription> monitors() override;
    RECT virtualScreen() override { return m_virtual; }
    void topLevelCreated(HWND) override {}
    void topLevelDestroyed(HWND) override {}
    void present(HWND hwnd, const RECT& onScreen, const PixelRows& image) override;
    void pumpNativeEvents() override {}
    void setCursor(HCURSOR cursor) override;
    PixelImage grabScreen(const RECT& area) override;
    void setClipboard(UINT format, std::vector<unsigned char> data) override;
    bool clipboard(UINT format, std::vector<unsigned char>* data) override;
    void clearClipboard() override;
    GLSurface* createGLSurface(HWND, const GLSurfacePlace&) override { return nullptr; }
    void destroyGLSurface(GLSurface*) override {}

    HCURSOR currentCursor();

    // Input as the user would give it; screen coordinates. Defined by the
    // input library (input/headless_input.cpp), which turns it into messages.
    void injectMouseMove(POINT screen);
    void injectMouseButton(int button, bool down, POINT screen);  // 0 left, 1 right, 2 middle
    void injectMouseWheel(int delta, POINT screen);
    // text: the characters the key types (for WM_CHAR), or null.
    void injectKey(int virtualKey, bool down, const char16_t* text = nullptr);

private:
    // An image presented and not yet written into the screen image: its
    // rows held by their keep, or a copy of them. Where its pixels land:
    // from (x, y) on the screen image, inside `visible`.
    struct Shown {
        int x = 0, y = 0;
        RECT visible{};
        PixelRows rows;
        PixelImage copy;
    };
    void makeScreenLocked();
    void writeShownLocked();

    // The monitors and the rectangle around them are fixed when the back
    // end is made, so they are read without the lock.
    const std::vector<MonitorDescription> m_monitors;
    const RECT m_virtual;
    std::mutex m_mutex;
    PixelImage m_screen;
    // Shown in the order presented, each over those before it; then the
    // keeps of those written since, let go at the next present (under the
    // layer's lock, as the owner of the rows needs it).
    std::vector<Shown> m_shown;
    std::vector<std::shared_ptr<const void>> m_written;
    std::map<UINT, std::vector<unsigned char>> m_clipboard;
    HCURSOR m_cursor = nullptr;
};

// The headless back end in use, or null when another is installed.
HeadlessBackend* headlessBackend();

}  // namespace w32
