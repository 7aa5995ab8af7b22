#pragma once
// The canvas's outlines from the program's tools: the rectangle and lasso
// selections' outline, and the shape being drawn with a shape tool, each
// in view coordinates for the layer-stack view to draw as marching ants.

#include "canvas/view/canvas_outlines.h"

class ZnSketchRondel;
class ZnSketchToolManager;

class ZnCanvasOutlineWiring : public ZnCanvasOutlineSource {
public:
    // Installs itself as the canvas's source; the Rondel may be null.
    ZnCanvasOutlineWiring(ZnSketchToolManager& tools, ZnSketchRondel* rondel);
    ~ZnCanvasOutlineWiring() override;
    ZnCanvasOutlineWiring(const ZnCanvasOutlineWiring&) = delete;
    ZnCanvasOutlineWiring& operator=(const ZnCanvasOutlineWiring&) = delete;

    // The crop tool's rectangle while it holds one.
    bool cropBox(ilTile* box) override;
    bool selectionOutline(std::vector<float>* xy) override;
    bool shapeOutline(std::vector<float>* xy, bool* closed) override;

private:
    ZnSketchToolManager& m_tools;
    ZnSketchRondel* m_rondel;
};
