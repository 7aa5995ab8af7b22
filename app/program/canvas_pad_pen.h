#pragma once
// The canvas's one tool until the brush tool exists: it listens to the tool
// manager's pen signals of the view controller and paints each press-drag-
// release on the canvas's stack with the pads' plain pen, so a left drag on
// the main frame's canvas leaves a thin dark line.

#include "windows/paint_windows/pad_pen_stroke.h"

class ZnSketchViewController;

class ZnCanvasPadPen {
public:
    // Connects to the controller's pen signals, and leaves them again.
    explicit ZnCanvasPadPen(ZnSketchViewController& controller);
    ~ZnCanvasPadPen();
    ZnCanvasPadPen(const ZnCanvasPadPen&) = delete;
    ZnCanvasPadPen& operator=(const ZnCanvasPadPen&) = delete;

private:
    void press(const ZnPenEvent& event);

    ZnSketchViewController& m_controller;
    ZnPadPenStroke m_stroke;
};
