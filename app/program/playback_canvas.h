#pragma once
// The canvas a test recording plays on: the main frame's canvas with a new
// blank document of the requested size, fitted to the window, and saved
// through the document in the format the path's extension names.
#include "app/application/test_settings.h"

class ZnSketchViewController;

class ZnDocumentPlaybackCanvas : public ZnPlaybackCanvas {
public:
    explicit ZnDocumentPlaybackCanvas(ZnSketchViewController& canvas) : m_canvas(canvas) {}

    void setCanvasSize(int width, int height) override;
    // A copy: the document keeps its own (empty) path.
    bool saveDocumentAs(const kyString::IString& path) override;

private:
    ZnSketchViewController& m_canvas;
};
