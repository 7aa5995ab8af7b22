#pragma once
// The pictures the guides show over the canvas (the ruler's line, the
// symmetry axes) are drawn with the paint core: each guide keeps a
// view-sized picture and a layer stack of its own that composes into it.
// GuidePictureScope brackets one drawing: it makes the guide's stack
// current and puts every piece of paint-core state it touches back when it
// ends, so drawing a guide never changes the user's brush, colour, blur or
// sharpen mode, symmetry, undo state or current stack, and records no undo.
//
// Only what changed is redrawn: the scope erases and composes the cells
// the last drawing painted and those this one paints, and leaves the rest
// of the picture (clear) as it is.
//
// When the paint core has no free stack slot the scope is not ready and
// draws nothing: the document's own current layer is never drawn on.
#include "guides/snap/guide_cells.h"
#include "paintcore/manager/stroke_parms.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/ops/paint_parms.h"
#include "windows/records/viewer_parms.h"

#include <cstdint>
#include <vector>

class ZnGuidePicture {
public:
    ZnGuidePicture() = default;
    ~ZnGuidePicture() { drop(); }
    ZnGuidePicture(const ZnGuidePicture&) = delete;
    ZnGuidePicture& operator=(const ZnGuidePicture&) = delete;

    // Deletes the stack and releases the picture (before a view resize).
    void drop();
    ilImage* image() const { return m_image.get(); }
    int stack() const { return m_stack; }
    // Paint laid into the picture itself, past the scope (view pixels): the
    // next drawing clears it.
    void markPainted(const ilTile& box) { m_painted.mark(box); }
    // Where the picture may hold paint.
    const ZnGuideCells& painted() const { return m_painted; }

private:
    friend class GuidePictureScope;
    ViewerParms m_parms;
    ilImageRef m_image;
    int m_stack = -1;
    ZnGuideCells m_painted;
    // Where the stack's layer holds the last drawing's strokes (the picture
    // may hold more paint, laid past the scope).
    ZnGuideCells m_stroked;
};

// One pass of a guide line: colour, stamp spacing and the sample values.
struct GuideStrokeStyle {
    kyColorRGBA colour;
    float spacing = 1.5f;
    float radius = 1.0f, opacity = 1.0f, squish = 1.0f, angle = 0.0f;
};

class GuidePictureScope {
public:
    // A picture of width x height; an existing one is reused (and cleared).
    GuidePictureScope(ZnGuidePicture& picture, int width, int height);
    ~GuidePictureScope();
    GuidePictureScope(const GuidePictureScope&) = delete;
    GuidePictureScope& operator=(const GuidePictureScope&) = delete;

    // False when no stack could be had: nothing is drawn.
    bool ready() const { return m_ready; }

    // The guide pen's samples (its maximum radius times radiusFactor, its
    // maximum opacity, squish and angle).
    static GuideStrokeStyle penStyle(float radiusFactor);
    // How the strokes join their points (StrokeParms::Interpolation);
    // straight segments unless set.
    void setInterpolation(int32_t mode) { m_penStroke.interpolator = mode; }
    // One stroke through the points (view pixels) in the style.
    void stroke(const float* xy, int count, const GuideStrokeStyle& style);
    // A guide line from (x0, y0) to (x1, y1): white at spacing 1.5, then
    // black at 6.5 over it.
    void guideLine(const float* xy, GuideStrokeStyle style);
    // Composes what was stroked into the picture.
    void finish();

private:
    // Composes the boxes (picture pixels) of the stack into the picture.
    void composeBoxes(const std::vector<ilTile>& boxes);

    ZnGuidePicture& m_picture;
    int m_width, m_height;
    // The cells this drawing paints.
    ZnGuideCells m_drawn;
    bool m_ready = false;
    bool m_locked = false;
    paintcore::PaintParms m_pen;
    paintcore::StrokeParms m_penStroke;

    int m_savedStack;
    bool m_savedUndoSuspended;
    paintcore::PaintParms m_savedPaint;
    paintcore::StrokeParms m_savedStroke;
    bool m_savedBlur, m_savedSharpen;
    unsigned char m_savedMirrorX, m_savedMirrorY;
};
