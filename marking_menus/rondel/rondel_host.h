#pragma once
// What the Rondel asks of the canvas view controller that owns it: the
// view's width, the layer-stack view's corner picture, tool tips, the
// cursor, the screen, the current colour, the current document's undo
// manager and the touch gestures. The program implements it over the main
// window's canvas; tests record it.
#include "foundation/maths/color_rgba.h"
#include "foundation/strings/istring.h"

class ilImage;

namespace kyUndo {
class Manager;
}

class ZnRondelHost {
public:
    virtual ~ZnRondelHost() = default;
    virtual int viewWidth() const = 0;
    // The one picture drawn over the canvas with its lower-left corner at
    // (x, y) in view pixels; false when there is no layer-stack view.
    virtual bool setCornerImage(ilImage* image, int x, int y) = 0;
    // The text near the cursor after the view's show delay.
    virtual void showTooltip(const kyString::IString& text) = 0;
    virtual void hideTooltip(bool immediately) = 0;
    // View pixels to the screen (y down).
    virtual void viewToScreen(float* x, float* y) const = 0;
    virtual kyColorRGBA currentColor() const = 0;
    virtual void setCurrentColor(const kyColorRGBA& colour) = 0;
    virtual void setCursor(int id) = 0;
    // Null without a document.
    virtual kyUndo::Manager* undoManager() const = 0;
    // The marking menu consumed the pen's release.
    virtual void resumeGestures() {}
    // Double-resolution pictures and layout.
    virtual bool isHiDpi() const = 0;
};
