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
    if (paintcore::LayerStack* stack = paint.GetCurrentLayerStack())
        stack->ImageToView(&vx, &vy);
    // A recorded point far off the canvas still makes a whole number.
    const auto nearest = [](float v) { return int(std::floor(std::clamp(v, -1.0e9f, 1.0e9f) + 0.5f)); };
    paint.FloodFill(nearest(vx), nearest(vy), fillParameter, color, fillOption ? 1 : 0, kCurrent, kCurrent);
    return true;
}

kyDictionary* ZnFloodFillAction::properties() const
{
    kyDictionary* d = newPropertyDictionary();
    writeNumber(*d, u"x", x);
    writeNumber(*d, u"y", y);
    writeNumber(*d, u"fillParameter", fillParameter);
    writeColour(*d, u"color", color);
    writeNumber(*d, u"fillOption", fillOption);
    return d;
}

void ZnFloodFillAction::setProperties(const kyDictionary& d)
{
    readInt(d, u"x", x);
    readInt(d, u"y", y);
    readFloat(d, u"fillParameter", fillParameter);
    readColour(d, u"color", color);
    readBool(d, u"fillOption", fillOption);
}
