#pragma once
// The canvas's one painting tool until the brush tool exists: it listens to
// the tool manager's pen signals and paints each press-drag-release on the
// canvas's stack with the pads' plain pen, so a left drag on the main
// frame's canvas leaves a thin dark line.

#include "foundation/core/callback_signal.h"
#include "foundation/maths/color_rgba.h"
#include "windows/paint_windows/pad_pen_stroke.h"

class ZnSketchToolManager;
class ZnSketchViewController;

class ZnCanvasPadPen {
public:
    // Connects to the manager's pen signals; they let go when it goes.
    ZnCanvasPadPen(ZnSketchViewController& controller, ZnSketchToolManager& tools);
    ZnCanvasPadPen(const ZnCanvasPadPen&) = delete;
    ZnCanvasPadPen& operator=(const ZnCanvasPadPen&) = delete;

    // The colour of the following strokes (black at first): the colour the
    // user last picked, until the brush tool takes the colour itself.
    void setColor(const kyColorRGBA& color) { m_color = color; }

private:
    void press(const ZnPenEvent& event);
    void drag(const ZnPenEvent& event) { m_stroke.moveTo(event); }
    void release(const ZnPenEvent& event) { m_stroke.end(event); }

    ZnSketchViewController& m_controller;
    ZnPadPenStroke m_stroke;
    kyRTB::Signal m_connections;  // tracking partner of the three connections
    kyColorRGBA m_color{0.0f, 0.0f, 0.0f, 1.0f};
};
