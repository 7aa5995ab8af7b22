#pragma once
// ZnWinSketchViewController: the view controller of the main window's canvas
// on this platform. It owns the canvas window and answers the controller's
// window questions from it: sizes, the stack, scroll bars, redraws and
// coordinates on the screen.

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/window/sketch_view.h"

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

    // View coordinates (y up, sub-pixel) to the screen and back, rounded to
    // whole pixels.
    void clientToScreen(float* x, float* y) const;
    void screenToClient(float* x, float* y) const;

private:
    ZnWin32SketchView m_view;
    bool m_settingScrollBars = false;
};
