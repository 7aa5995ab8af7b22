#pragma once
// What the tools hold that the canvas draws over the picture: the crop
// tool's box, the selection tools' outline and the shape tool's outline.
// The tools sit above the canvas, so the program installs the source; with
// none the canvas draws none of them.

#include "paintcore/memory/image/il_tile.h"

#include <vector>

class ZnCanvasOutlineSource {
public:
    virtual ~ZnCanvasOutlineSource() = default;
    // The crop box in canvas coordinates while the crop tool is cropping.
    virtual bool cropBox(ilTile* box) = 0;
    // The outline of the rectangle-selection, lasso or crop tool (the first
    // holding at least two points), as x, y pairs of canvas pixels with y
    // counted down from the canvas's top; it is closed.
    virtual bool selectionOutline(std::vector<float>* xy) = 0;
    // The shape tool's outline while a stroke shape is being drawn (not
    // over the Rondel, on a text layer or with the brush-resize tool held),
    // in view pixels as the pen gives them; closed or open as the tool says.
    virtual bool shapeOutline(std::vector<float>* xy, bool* closed) = 0;
};

void setCanvasOutlineSource(ZnCanvasOutlineSource* source);
ZnCanvasOutlineSource* canvasOutlineSource();
