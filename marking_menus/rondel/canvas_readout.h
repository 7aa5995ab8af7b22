#pragma once
// ZnCanvasReadout: the one badge of the program that shows a short line of
// text on the canvas while a drag changes a value (zoom and angle, brush
// size, opacity, a colour's value). The badge is an overlay of the current
// layer-stack view, centred near the top edge of the canvas, or near the
// bottom edge while the tool pane sits in the upper half of the window.
// Main thread only.
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"

class ZnDrawImage;
class ZnLSVBase;

// What the readout asks of the program: the current view's layer-stack
// view, its bounds (view pixels, y up) and display scale, and where the
// tool pane and the main window lie (window rectangles, y up).
class ZnCanvasReadoutHost {
public:
    virtual ~ZnCanvasReadoutHost() = default;
    // Null: nothing is shown.
    virtual ZnLSVBase* layerStackView() = 0;
    virtual ilTile viewBounds() = 0;
    virtual float displayScale() = 0;
    // False while the tool pane is hidden.
    virtual bool toolPaneRects(float* paneY, float* mainY, float* mainHeight) = 0;
};

class ZnCanvasReadout {
public:
    static ZnCanvasReadout* instance();
    // Not owned; null removes it (the readout then shows nothing).
    static void setHost(ZnCanvasReadoutHost* host);

    // Shows or updates the badge. Its picture is kept while the text's size
    // stays within need <= size <= 1.5 x need in both directions.
    void show(const kyString::IString& text);
    void hide();
    void measure(const kyString::IString& text, float* width, float* height);
    void paddedSize(const kyString::IString& text, float* width, float* height);

    ilImage* badge() const { return image.get(); }

private:
    ilImageRef image;
    ilImageRef measureImage;
};
