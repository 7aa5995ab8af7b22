/*
 * Maps the stored canvas point to the view, rounds it and hands it to the paint core's fill, so
 * the view that counts is the one at the time of perform.
 */
#include "tools/actions/flood_fill_action.h"

#include "actions/core/action_properties.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kCurrent = -2;
}

bool ZnFloodFillAction::perform()
{
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    // The paint core's fill takes a view point.
    float vx = float(x), vy = float(y);
    // With no current stack the point goes on unconverted.
    if (paintcore::LayerStack* stack = paint.GetCurrentLayerStack())
        stack->ImageToView(&vx, &vy);
    // A recorded point far off the canvas still makes a whole number.
    const auto nearest = [](float v) { return int(std::floor(std::clamp(v, -1.0e9f, 1.0e9f) + 0.5f)); };
    // Halves round up: 10.5 gives 11 and -0.5 gives 0. The clamp keeps the value within int, as
    // casting a larger float would be undefined.
    paint.FloodFill(nearest(vx), nearest(vy), fillParameter, color, fillOption ? 1 : 0, kCurrent, kCurrent);
    return true;
}

// Shared by writing and reading, so a field added here is both recorded and replayed.
constexpr auto kFloodFillFields = [](auto& a, auto visit) {
    visit(u"x", a.x);
    visit(u"y", a.y);
    visit(u"fillParameter", a.fillParameter);
    visit(u"color", a.color);
    visit(u"fillOption", a.fillOption);
};

kyDictionary* ZnFloodFillAction::properties() const { return writeFields(*this, kFloodFillFields); }

void ZnFloodFillAction::setProperties(const kyDictionary& p) { readFields(p, *this, kFloodFillFields); }
