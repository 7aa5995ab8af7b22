#pragma once
// The pixels of a text layer: its runs split into lines, measured, drawn
// with the drawing image, trimmed to the drawn pixels, then scaled and
// rotated about their centre as the text object asks.
#include "paintcore/layers/layer_text_obj.h"
#include "windows/drawing/draw_image.h"

#include <vector>

// Both images, the rendered text and the transformed one, stay within this
// many pixels a side.
constexpr int kTextImageLimit = 4096;

// One text object per line (one reference each): a line feed ends a line and
// is dropped; an empty line holds one empty run in the style it began in.
std::vector<paintcore::LayerTextObj*> splitTextLines(const paintcore::LayerTextObj& textObj);
void releaseTextLines(std::vector<paintcore::LayerTextObj*>& lines);

struct RasterizedText {
    int width = 0, height = 0;  // of the drawn pixels
    ilImageRef image;           // when asked for: a ZnDrawImage of that size,
                                // null when the memory refused the drawing
    float fitScale = 1;         // the factor the sizes were drawn at
    bool refused = false;       // the memory refused the drawing: no size
                                // was measured and there is no image
};
RasterizedText rasterizeLayerText(const paintcore::LayerTextObj& textObj, bool wantImage);

// A scaled and rotated copy (angle in radians) about the pivot, with its
// origin; null when it would exceed the limit.
ilMBMemoryImg* transformTextImage(ilMBMemoryImg* source, float sx, float sy, float angle, float pivotX, float pivotY,
                                  int* outX, int* outY);

// The finished picture of a text object, scaled and rotated, or null when
// the memory refused it. When the transformed picture would exceed the
// limit the scale is reduced until it fits.
ilImageRef makeTextLayerImage(const paintcore::LayerTextObj& textObj);

// Renders the text layer of the handle into its image in the paint core; a
// layer without text gets an undrawn image of the canvas size. A copy the
// memory refuses leaves the layer its old picture and tells the user.
void updateTextLayerImage(int layerHandle);

// Bounds of a rectangle scaled and rotated (radians) about a pivot.
void transformedRectBounds(float x, float y, float w, float h, float sx, float sy, float angle, float pivotX,
                           float pivotY, float* outX, float* outY, float* outW, float* outH);
