#pragma once
// The native side of a toolkit edit box: a one-line "Edit" control, made a
// class of its own ("kyUI.EDIT") so the toolkit sees keys, focus and text
// changes first. It lies in the panel's controls container and looks
// transparent: its background is the panel's own drawing under it, tinted
// and outlined in the edit box's colours.

#include "platform/w32/gdi/gdi_types.h"
#include "ui/native_control.h"
#include "ui/win32/win_toolkit_impl.h"

#include <cstdint>
#include <vector>

namespace kyUI {

class WinEditBox : public ToolkitEditBoxImpl, public WinToolkitImpl {
public:
    explicit WinEditBox(EditBox* editBox);
    // A control still alive is destroyed with this object.
    ~WinEditBox() override;

    void create() override;
    void show() override;
    void hide() override;
    void setFrame(const Rectangle& frame) override;
    void refresh() override;
    void redraw() override;
    int focus() override;
    void* unfocus() override;
    virtual int setSelection(int start, int end);

    w32::HWND windowHandle() override { return m_hwnd; }

    static const char16_t* className();

private:
    static w32::LRESULT procedure(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    w32::LRESULT processWindowMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    w32::LRESULT callEdit(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    bool isLive() const;
    w32::HWND panelHandle() const;
    void readText();
    void onFocusChanged(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam, bool focused);
    w32::HBRUSH onCtlColorEdit(w32::HDC dc);
    void captureBackground(int width, int height);
    // Drops the font, the background brush and the captured background, so
    // the next paint makes them again.
    void releaseDrawing();

    EditBox* m_editBox;
    w32::HWND m_hwnd = nullptr;
    w32::HFONT m_font = nullptr;
    w32::HBRUSH m_backgroundBrush = nullptr;
    w32::HBITMAP m_brushBitmap = nullptr;
    // The panel's pixels under the control, rows top-down, blue low.
    std::vector<std::uint32_t> m_background;
    int m_backgroundWidth = 0;
    int m_backgroundHeight = 0;
    bool m_deleteOnFinalMessage = true;
};

}  // namespace kyUI
