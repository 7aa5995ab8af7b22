#pragma once
// ZnWinCollapseButton: a thin owner-drawn bar with an arrow that shows or
// hides a section of a dialog. It takes over a static item of the dialog;
// its state (which arrow, and whether the pointer is over it) lives in an
// int preference so that the section's state survives restarts. A click is
// told to the dialog with WM_APP + 10 (wParam the item id, lParam a code);
// in mode 3 a press beside the arrow asks the dialog to resize by dragging.

#include "foundation/strings/istring.h"
#include "platform/w32/w32.h"
#include "windows/window/win32_window.h"

class ZnWinCollapseButton : public ZnWin32Window {
public:
    // States: 0 up arrow, 1 up arrow with the pointer over the bar, 2 down
    // arrow, 3 down arrow with the pointer over it.
    static constexpr int kToggle = 2;
    static constexpr int kToggleAndGrip = 3;
    // The codes sent to the dialog.
    static constexpr w32::UINT kNotify = w32::WM_APP + 10;
    static constexpr int kGripPressed = 10;
    static constexpr int kToggled = 11;
    static constexpr int kUpArrowPressed = 12;
    static constexpr int kDownArrowPressed = 13;

    // The state is the int preference `key` (the label when the key is
    // empty), registered with the default state; a stored state above 3
    // becomes 0. Alignment: 0 left, 1 centred, else right.
    ZnWinCollapseButton(const kyString::IString& label, int mode, int defaultState, int alignment, bool hideLabel,
                        const kyString::IString& key);
    ~ZnWinCollapseButton() override = default;

    // The size the dialogs give the bar.
    static w32::SIZE preferredSize() { return w32::SIZE{146, 15}; }
    int state() const { return *m_state; }
    void setState(int state);
    bool isArrowUp() const { return *m_state == 0 || *m_state == 1; }
    // The band 33 pixels wide around the arrow of a centred picture.
    static bool isInArrowZone(int x, int y);
    // The state's picture becomes the current one, painted at once.
    void updateImage();
    // The picture now shown, null when its resource is missing.
    w32::HBITMAP currentImage() const { return m_image; }

    void onPenDown(const ZnPenEvent& event) override;
    void onPenEnter() override;
    void onPenLeave() override;
    void onHover(const ZnPenEvent& event) override;
    void onPaint() override;

private:
    void notify(int code);

    int* m_state;
    int m_mode;
    int m_alignment;
    bool m_hideLabel;
    w32::HBITMAP m_image = nullptr;
    kyString::IString m_label;
};
