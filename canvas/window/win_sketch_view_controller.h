#pragma once
// ZnWinSketchViewController: the view controller of the main window's canvas
// on this platform. It owns the canvas window and answers the controller's
// window questions from it: sizes, the stack, scroll bars, redraws and
// coordinates on the screen.

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/window/sketch_view.h"
#include "canvas/window/tool_cursors.h"

class ZnWinSketchViewController : public ZnSketchViewController {
public:
    ZnWinSketchViewController();
    ~ZnWinSketchViewController() override;

    // Makes the canvas window as a child of the main window.
    bool attachToWindow(w32::HWND parent);
    ZnWin32SketchView& window() { return m_view; }

    int clientWidth() const override;
    int clientHeight() const override;
    void viewSize(int* width, int* height) const override;
    void viewImageSize(int* width, int* height) const override;
    int stackId() const override { return m_view.stack(); }
    void redraw() override { m_view.redraw(); }
    bool setDrawingBlocked(bool blocked) override { return m_view.setDrawingBlocked(blocked); }
    bool isDrawingBlocked() const override { return m_view.isDrawingBlocked(); }
    void setScrollBars(float hPosition, float hSize, float vPosition, float vSize) override;
    void scrollBarThickness(int* width, int* height) const override;
    bool hasScrollBars() const override { return m_view.hasScrollBars(); }
    bool canRotate() const override { return m_view.usesOpenGL(); }
    void setToolTip(const kyString::IString& text) override { m_view.setToolTip(text); }
    void hideToolTip(bool immediately) override { m_view.hideToolTip(immediately); }
    int createStack(int width, int height) override { return m_view.createStack(width, height); }
    void switchToStack(int stack) override { m_view.switchToStack(stack); }
    // On the bitmap canvas the picture stands still while disabled.
    bool setDisabled(bool disabled) override;

    // Shows the cursor of the routing's cursor slot; ids outside the slots
    // leave the cursor as it is.
    void refreshCursor() override;
    void updatePressureCurves() override { m_view.updatePressureCurves(); }

    // View coordinates (y up, sub-pixel) to the screen and back, rounded to
    // whole pixels.
    void clientToScreen(float* x, float* y) const;
    void screenToClient(float* x, float* y) const;

private:
    // The cursor of a slot, loaded on first use and kept; slot 0's empty
    // picture has a handle of its own after the 17 slots.
    w32::HCURSOR slotCursor(int id);

    w32::HCURSOR m_cursors[kToolCursorSlots + 1] = {};
    ZnWin32SketchView m_view;
    bool m_settingScrollBars = false;
};
