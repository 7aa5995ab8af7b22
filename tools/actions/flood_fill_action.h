#pragma once
// "FloodFill": fills the current layer of the current stack from a point
// with a colour, within a tolerance, the region bounded by that layer alone
// or by all visible layers together. The point is kept in canvas pixels, so
// a replay fills the same place of the picture however the view lies then;
// all five values travel in the recording.
#include "foundation/maths/color_rgba.h"
#include "services/actions/action.h"

class ZnFloodFillAction : public kyAction {
public:
    ZnFloodFillAction() = default;
    ZnFloodFillAction(int x, int y, float fillParameter, const kyColorRGBA& color, bool fillOption)
        : x(x), y(y), fillParameter(fillParameter), color(color), fillOption(fillOption)
    {}

    // The paint core's fill at the point's view position; its undo record
    // becomes an undo step. Always true.
    bool perform() override;
    kyDictionary* properties() const override;
    // Missing keys keep their fields.
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "FloodFill"; }

    int x = 0;
    int y = 0;
    float fillParameter = 0.0f;  // the tolerance, 0..1
    kyColorRGBA color;
    bool fillOption = false;  // bounded by all visible layers
};
