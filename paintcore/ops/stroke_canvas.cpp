/*
 * Keeps the process-wide canvas and renderer pointers a stroke draws through, beside the symmetry
 * and stamp flags. GetStrokeCanvas falls back on a static empty canvas, so it never answers null,
 * while GetStampRenderers hands back exactly what was set, null included.
 */
#include "paintcore/ops/stroke_canvas.h"
#include "paintcore/ops/stamp_services.h"

namespace paintcore {

unsigned char mirrorX = 0;
unsigned char mirrorY = 0;
unsigned char stampsDrawn = 0;
int stampFlatColour = 1;

namespace {

class NoCanvas : public StrokeCanvas {
public:
    void GetCanvasSize(int& x, int& y, int& width, int& height) override { x = y = width = height = 0; }
    void GetCanvasOrigin(int&, int&) override {}
    void GetLayerOffset(int& x, int& y) override { x = y = 0; }
    bool ClipToSymmetryRangeX(float, float) override { return true; }
    bool ClipToSymmetryRangeY(float, float) override { return true; }
};

NoCanvas noCanvas;
StrokeCanvas* installedCanvas = nullptr;
StampRenderers* installedRenderers = nullptr;

}  // namespace

// Stores the pointer and never deletes it; passing null brings the empty canvas back.
void SetStrokeCanvas(StrokeCanvas* canvas) { installedCanvas = canvas; }
StrokeCanvas* GetStrokeCanvas() { return installedCanvas ? installedCanvas : &noCanvas; }

void SetStampRenderers(StampRenderers* renderers) { installedRenderers = renderers; }
StampRenderers* GetStampRenderers() { return installedRenderers; }

}  // namespace paintcore
