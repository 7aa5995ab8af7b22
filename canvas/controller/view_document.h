#pragma once
// The document as the canvas view controller sees it. The document sits
// above the controller in the layering (it reaches the view to redraw), so
// it answers the controller through this port when it is shown.

#include "paintcore/memory/image/il_image.h"

class ZnViewDocument {
public:
    virtual ~ZnViewDocument() = default;
    // The document's canvas picture loaded into the stack, or null when it
    // gives none (a new, empty document).
    virtual ilImageRef loadCanvas(int stack) = 0;
    // Makes the picture's size the stack's canvas, without an undo step.
    virtual void showCanvas(ilImage& canvas, int stack) = 0;
    // The size the view shows the document at.
    virtual void canvasSizeShown(int width, int height) = 0;
    // Forgets the undo history: the shown document starts from here.
    virtual void clearUndoHistory() = 0;
};
