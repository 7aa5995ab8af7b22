#pragma once
// The canvas's one tool until the brush tool exists: it listens to the tool
// manager's pen signals of the view controller and paints each press-drag-
// release on the canvas's stack with the pads' plain pen, so a left drag on
// the main frame's canvas leaves a thin dark line.

#include "foundation/maths/color_rgba.h"
#include "windows/paint_windows/pad_pen_stroke.h"

class ZnSketchViewController;

class ZnCanvasPadPen {
public:
    // Connects to the controller's pen signals, and leaves them again.
    explicit ZnCanvasPadPen(ZnSketchViewController& controller);
    ~ZnCanvasPadPen();
    ZnCanvasPadPen(const ZnCanvasPadPen&) = delete;
    ZnCanvasPadPen& operator=(const ZnCanvasPadPen&) = delete;

    // The colour of the following strokes (black at first): the colour the
    // user last picked, until the brush tool takes the colour itself.
    void setColor(const kyColorRGBA& color) { m_color = color; }

private:
    void press(const ZnPenEvent& event);

    ZnSketchViewController& m_controller;
    ZnPadPenStroke m_stroke;
    kyColorRGBA m_color{0.0f, 0.0f, 0.0f, 1.0f};
};
