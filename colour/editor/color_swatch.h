#pragma once
// kyColorSwatch: the colour editor's two-half swatch, the current colour on
// the left and the candidate on the right. Pulling the pen out of a press
// starts a colour drag: the swatch tells its dialog once (WM_APP + 10,
// lParam 9), keeps the capture the press took and hands the drag and the
// release on to the window the dialog names, wherever the pen goes; a lost
// capture cancels the drag there.
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/gdi_types.h"
#include "windows/window/win32_window.h"

class kyColorSwatch : public ZnWin32Window {
public:
    static constexpr w32::UINT kNotify = w32::WM_APP + 10;
    static constexpr int kDragStarted = 9;

    // What takes a colour drag over: points in its own client coordinates
    // (y up), and the end of the drag when the capture is lost.
    class DragTarget {
    public:
        virtual ~DragTarget() = default;
        virtual w32::HWND dragWindow() const = 0;
        virtual void colorDragMoved(const ZnPenEvent& event) = 0;
        virtual void colorDragReleased(const ZnPenEvent& event) = 0;
        virtual void colorDragCancelled() = 0;
    };

    kyColorSwatch() = default;
    ~kyColorSwatch() override = default;

    // Both halves, painted at once.
    void setColor(w32::COLORREF color);
    // The right half only.
    void setNewColor(w32::COLORREF color);
    w32::COLORREF leftColor() const { return m_left; }
    w32::COLORREF rightColor() const { return m_right; }
    // Named by the dialog when it starts the drag; none ends forwarding.
    void forwardDragTo(DragTarget* target) { m_target = target; }
    bool isForwarding() const { return m_target != nullptr; }

    void initialize() override;
    void onPenDown(const ZnPenEvent& event) override;
    void onPenDrag(const ZnPenEvent& event) override;
    void onPenUp(const ZnPenEvent& event) override;
    void onPaint() override;

private:
    static w32::LRESULT swatchProc(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    void repaint();
    // The point in the target's client coordinates, y up.
    ZnPenEvent inTarget(DragTarget& target, const ZnPenEvent& event) const;

    bool m_armed = false;
    w32::COLORREF m_left = 0;
    w32::COLORREF m_right = 0;
    DragTarget* m_target = nullptr;
};
