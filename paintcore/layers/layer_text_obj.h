#pragma once

// The text payload of a text layer: runs of text with their styles and the
// placement of the text block. The paint core only stores it; dialogs, tools,
// the rasteriser and the document format read and write it.

#include "foundation/maths/color_rgba.h"
#include "paintcore/ops/resource.h"

#include <cstdint>

namespace paintcore {

struct LayerTextStyle {
    static constexpr int kFontNameSize = 100;

    LayerTextStyle();
    char fontName[kFontNameSize];
    float fontSize = 36.0f;
    kyColorRGBA color;
    uint8_t styleFlags[4] = {0, 0, 0, 0};
    int32_t styleValue = 0;

    // Keeps at most 99 characters.
    void SetFontName(const char* name);
};

class LayerTextObj : public Resource {
public:
    LayerTextObj();
    LayerTextObj(const char* const* texts, const LayerTextStyle* styles, int count, float scaleX, float scaleY,
                 float angle, const float* position);
    explicit LayerTextObj(const LayerTextObj& source);
    ~LayerTextObj() override;

    int GetRunCount() const { return runCount; }
    // Null outside 0 .. run count - 1: text objects are read from files.
    const char* GetRunText(int index) const;
    const LayerTextStyle* GetRunStyle(int index) const;

    void SetPosition(const float* xy)
    {
        positionX = xy[0];
        positionY = xy[1];
    }
    void GetPosition(float* x, float* y) const
    {
        *x = positionX;
        *y = positionY;
    }
    void SetScale(float x, float y)
    {
        scaleX = x;
        scaleY = y;
    }
    void GetScale(float* x, float* y) const
    {
        *x = scaleX;
        *y = scaleY;
    }
    void SetAngle(float radians) { angle = radians; }
    float GetAngle() const { return angle; }
    void SetExtent(float width, float height)
    {
        extentWidth = width;
        extentHeight = height;
    }
    void GetExtent(float* width, float* height) const
    {
        *width = extentWidth;
        *height = extentHeight;
    }

private:
    void CopyRuns(const char* const* texts, const LayerTextStyle* styles, int count);

    int32_t runCount = 0;
    char** runTexts = nullptr;
    LayerTextStyle* runStyles = nullptr;
    float positionX = 0.0f, positionY = 0.0f;
    float angle = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float extentWidth = 0.0f, extentHeight = 0.0f;
};

}  // namespace paintcore
