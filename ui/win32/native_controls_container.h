#pragma once
// The popup over a panel that holds the panel's native child controls. Its
// background is one key colour that a layered panel makes transparent, so
// only the controls show over the panel's own drawing; the mouse outside the
// controls reaches the panel as if the popup were not there. The panel moves,
// sizes, enables, shows, hides and destroys it along with itself.

#include "platform/w32/gdi/gdi_types.h"
#include "ui/win32/win_window.h"

namespace kyUI {

class WinNativeControlsContainerWindow : public WinWindow {
public:
    // Made over the panel window and owned by it; deletes itself when its
    // handle goes.
    WinNativeControlsContainerWindow(Window* panel, WinWindow* host);
    ~WinNativeControlsContainerWindow() override;

    bool create(w32::HWND panelHandle);
    // Opacity and key colour for a layered panel.
    void applyAlpha();
    void redrawChildren();
    w32::COLORREF keyColour() const { return m_keyColour; }
    // The host no longer needs to hear of this window's end.
    void forgetHost() { m_host = nullptr; }

    w32::LRESULT processWindowMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) override;

private:
    // Mouse input outside the controls goes to the panel beneath.
    w32::LRESULT forwardToPanel(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);

    Window* m_panel;
    WinWindow* m_host;
    w32::COLORREF m_keyColour;
    w32::HBRUSH m_brush;
};

}  // namespace kyUI
