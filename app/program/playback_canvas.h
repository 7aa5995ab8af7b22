#pragma once
// The canvas a test recording plays on: the main frame's canvas view, given
// a new stack of the requested size with one white layer, fitted to its
// window, so recorded strokes replay through the tools on the view the user
// sees. The layer is saved through the image file manager.
#include "app/application/test_settings.h"

class ZnSketchViewController;

class ZnMainCanvasPlayback : public ZnPlaybackCanvas {
public:
    explicit ZnMainCanvasPlayback(ZnSketchViewController& canvas) : m_canvas(canvas) {}

    // The canvas shows the new stack, which becomes the current stack.
    void setCanvasSize(int width, int height) override;
    // In the format the path's extension names.
    bool saveDocumentAs(const kyString::IString& path) override;

private:
    ZnSketchViewController& m_canvas;
};
