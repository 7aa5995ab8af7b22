#pragma once
// ZnBrushPreviewRenderer: draws what the current brush does into a small
// paint-core layer stack of its own: sample strokes on a background chosen
// to show the brush's effect, or one stamp of its texture. The canvas's
// current stack, paint and stroke settings and undo state are borrowed for
// the drawing and handed back unchanged. Main thread only.
#include "brushes/brush_preset_parameters.h"
#include "foundation/maths/color_rgba.h"
#include "paintcore/manager/stroke_parms.h"
#include "paintcore/ops/paint_parms.h"

#include <vector>

class ZnBrushPreviewRenderer {
public:
    // A path point: position along the path, sideways offset, pressure.
    struct PathPoint {
        float position;
        float offset;
        float pressure;
    };

    // The stack may be -1 (nothing is drawn).
    ZnBrushPreviewRenderer(int width, int height, int stack);
    virtual ~ZnBrushPreviewRenderer() = default;

    // Sample strokes of the current brush; nothing while any stack strokes.
    void drawPreview();
    // One stamp of the current brush of radius 24 x sizeIndex.
    void drawTexture(int sizeIndex);
    // While off, the canvas's blur and sharpen modes skip rebuilding their
    // working copy (the editor's sliders turn it off during a thumb drag).
    void setTracking(bool on);

    int stack() const { return m_stack; }
    const std::vector<PathPoint>& rowPath() const { return m_rowPath; }
    const std::vector<PathPoint>& columnPath() const { return m_columnPath; }

    // The reference brushes of the backgrounds and the flood-fill picture.
    static const kyBrushPresetParameters& previewPencil();
    static const kyBrushPresetParameters& previewAirbrush();
    static const kyBrushPresetParameters& previewFeltPen();

protected:
    // One sample of a stroke on the preview's stack.
    virtual void strokeSample(float x, float y, float radius, float opacity, float squish, float angle);
    // Wipes the preview's layer to clear before a background is laid.
    virtual void clearLayer();
    // Whether the view waits for the whole preview of a brush of the type.
    virtual bool composesOnce(int mediaType) const;

private:
    void draw(bool textureView, int sizeIndex);
    void prepareBackground(const kyBrushPresetParameters& brush, bool textureView);
    void setColour(const kyBrushPresetParameters& brush, paintcore::PaintParms& paint, paintcore::StrokeParms& stroke);
    void drawStrokes(const kyBrushPresetParameters& brush);
    void drawTextureStamp(const kyBrushPresetParameters& brush, int sizeIndex);
    void drawSharpenPattern();
    void drawFloodFillPicture(const kyBrushPresetParameters& brush);
    void beginStroke();
    void endStroke();

    int m_stack;
    int m_width;
    int m_height;
    std::vector<PathPoint> m_rowPath;
    std::vector<PathPoint> m_columnPath;
    std::vector<PathPoint> m_circle;
    kyColorRGBA m_colour;
};

// The brush colour the painting tools use (the brush tool's), black without
// a brush tool.
kyColorRGBA currentPaintColour();
