#pragma once
// ZnImageColorPreviewRenderer: the picture in the Image Color dialog's
// preview. It takes the current layer, scales it so the whole canvas fits
// the preview, applies the dialog's current adjustment with the paint core
// and, with "Show All", puts the layers below and above around it as the
// layer stack composites them; the result goes to the preview window's own
// layer stack. The layers around the current one are composited once and
// resampled once per preview size; a value change works on preview-size
// images only.
#include "paintcore/memory/image/il_image.h"

#include <vector>

class ilMBMemoryImg;
class ZnImageColorController;

namespace paintcore {
class ColorAnalysisCache;
class Layer;
}  // namespace paintcore

class ZnImageColorPreviewRenderer {
public:
    // Builds the source and the composites around it from the current
    // layer stack.
    ZnImageColorPreviewRenderer(int previewWidth, int previewHeight, int previewStack,
                                const ZnImageColorController* controller);
    ~ZnImageColorPreviewRenderer();
    ZnImageColorPreviewRenderer(const ZnImageColorPreviewRenderer&) = delete;
    ZnImageColorPreviewRenderer& operator=(const ZnImageColorPreviewRenderer&) = delete;

    // Takes the current layer again (after Apply).
    void buildSource();
    // A new preview size: a new work image and a new fit.
    void resize(int width, int height);
    // Renders and hands the picture to the preview stack's current layer.
    void update();

    int canvasWidth() const { return m_canvasWidth; }
    int canvasHeight() const { return m_canvasHeight; }
    float scale() const { return m_scaleX; }
    int panX() const { return m_panX; }
    int panY() const { return m_panY; }
    // Where a canvas position lands in the preview.
    void canvasToPreview(float u, float v, float& x, float& y) const;
    // The adjusted current layer at preview size, and the composite (null
    // without "Show All").
    ilImage* workImage() const { return m_workImage.get(); }
    ilImage* outputImage() const { return m_outputImage.get(); }
    // Every layer above the current one blends normally, so one composite
    // of them serves.
    bool allAboveNormal() const { return m_allAboveNormal; }

    // A canvas-sized picture resampled into a preview-sized one through the
    // fit (the resampler every preview picture goes through).
    ilImageRef scaledToPreview(ilMBMemoryImg* canvasPicture) const;

private:
    void buildLayersAbove();
    void buildLayersBelow();
    void fitToPreview();
    void dropScaledLayers();
    void compositePreview();
    uint32_t backgroundValue() const;
    ilMBMemoryImg* newCanvasPicture() const;
    // Draws the layer into a canvas-sized picture with the blend mode;
    // false when it could not be drawn whole.
    bool place(paintcore::Layer* layer, ilImage* target, int blendMode) const;

    int m_previewWidth;
    int m_previewHeight;
    int m_panX = 0;
    int m_panY = 0;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    bool m_allAboveNormal = false;
    ilImageRef m_workImage;
    ilImageRef m_outputImage;
    ilImageRef m_sourceImage;
    ilImageRef m_aboveImage;
    ilImageRef m_aboveScaled;
    ilImageRef m_belowImage;
    ilImageRef m_belowScaled;
    // Without allAboveNormal: each layer above at preview size with its
    // blend mode, made from the stack once per preview size (the stack does
    // not change while the dialog is open, except the current layer).
    struct ScaledLayer {
        ilImageRef image;
        int blendMode;
    };
    std::vector<ScaledLayer> m_aboveLayersScaled;
    bool m_aboveLayersBuilt = false;
    // Whether the source and the composites around it were drawn whole.
    bool m_sourceWhole = true;
    bool m_aboveWhole = true;
    bool m_belowWhole = true;
    paintcore::ColorAnalysisCache* m_adjustCache = nullptr;
    int m_previewStack;
    const ZnImageColorController* m_controller;
    int m_canvasX = 0;
    int m_canvasY = 0;
    int m_canvasWidth = 0;
    int m_canvasHeight = 0;
    int m_currentBlendMode = 0;
    uint32_t m_background = 0;
};
