/*
 * Keeps one process-wide layered switch, decides for a given window whether it counts as layered,
 * and writes the style and attributes to a native handle. applyLayeredAlpha() does not ask the
 * switch, so that decision stays with its caller.
 */
#include "ui/win32/layered_windows.h"

#include "platform/w32/w32.h"
#include "ui/window.h"

namespace kyUI {

namespace {
bool& layeredSwitch()
{
    static bool enabled = true;
    return enabled;
}
}  // namespace

void setLayeredWindowsEnabled(bool enabled) { layeredSwitch() = enabled; }
bool layeredWindowsEnabled() { return layeredSwitch(); }

bool isLayeredWindow(Window* window)
{
    // A null window or one that is no panel fails the cast and gets the switch's answer.
    auto* panel = dynamic_cast<PanelWindow*>(window);
    if (panel && panel->forceLayered())
        return true;
    return layeredSwitch();
}

void applyLayeredAlpha(w32::HWND hwnd, int alpha)
{
    const w32::LONG exStyle = w32::GetWindowLongW(hwnd, w32::GWL_EXSTYLE);
    if (alpha == 255) {
        w32::SetWindowLongW(hwnd, w32::GWL_EXSTYLE, exStyle & ~static_cast<w32::LONG>(w32::WS_EX_LAYERED));
        w32::RedrawWindow(hwnd, nullptr, nullptr,
                          w32::RDW_FRAME | w32::RDW_ALLCHILDREN | w32::RDW_ERASE | w32::RDW_INVALIDATE);
        return;
    }
    // The style has to be on before the attributes are set, because SetLayeredWindowAttributes
    // fails on a window without it.
    w32::SetWindowLongW(hwnd, w32::GWL_EXSTYLE, exStyle | static_cast<w32::LONG>(w32::WS_EX_LAYERED));
    if (alpha < 0)
        w32::SetLayeredWindowAttributes(hwnd, colorKey, 0, w32::LWA_COLORKEY);
    else
        w32::SetLayeredWindowAttributes(hwnd, colorKey, static_cast<w32::BYTE>(alpha),
                                        w32::LWA_ALPHA | w32::LWA_COLORKEY);
}

}  // namespace kyUI
