#pragma once

// What a stroke needs of the paint-core facade: the canvas geometry of the
// current stack and the symmetry range tests, and the process-wide symmetry
// and stamps-drawn flags.

namespace paintcore {

class StrokeCanvas {
public:
    virtual ~StrokeCanvas() = default;
    virtual void GetCanvasSize(int& x, int& y, int& width, int& height) = 0;
    virtual void GetCanvasOrigin(int& x, int& y) = 0;
    virtual void GetLayerOffset(int& x, int& y) = 0;
    virtual bool ClipToSymmetryRangeX(float x, float y) = 0;
    virtual bool ClipToSymmetryRangeY(float x, float y) = 0;
};

// Without an installed canvas the geometry is all zeros and every point is
// accepted.
void SetStrokeCanvas(StrokeCanvas* canvas);
StrokeCanvas* GetStrokeCanvas();

extern unsigned char mirrorX;
extern unsigned char mirrorY;
extern unsigned char stampsDrawn;

}  // namespace paintcore
