/*
 * Brings a new colour to the brush tool, then the paint core, then lets the brush react, and last
 * tells the listeners. The listener list is shared by the whole process and is called in the order
 * of adding.
 */
#include "tools/actions/color_action.h"

#include "actions/core/action_properties.h"
#include "paintcore/manager/paint_manager.h"
#include "services/values/array_value.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"

const void* ZnChangeColorAction::previewOwner()
{
    // Only the address counts: it is never null and no other object has it.
    static const char tag = 0;
    return &tag;
}

std::vector<ZnChangeColorAction::Listener>& ZnChangeColorAction::listeners()
{
    static std::vector<Listener> all;
    return all;
}

bool ZnChangeColorAction::perform()
{
    ZnBrush* brush = ZnSketchToolManager::exists()
                         ? dynamic_cast<ZnBrush*>(ZnSketchToolManager::instance()->toolById(kBrushToolId))
                         : nullptr;
    // The brush tool is optional; without it the paint core and the listeners still get the
    // colour.
    if (brush)
        brush->color = color;
    // Forced: the stamp takes the colour even when it equals the last one.
    paintcore::PaintManager::Instance().SetPaintColor(color, true);
    // Waits until the brush and the paint core both hold the new colour.
    if (brush)
        brush->onColorChanged();
    for (const Listener& show : listeners())
        show(color, owner);
    return true;
}

kyDictionary* ZnChangeColorAction::properties() const
{
    kyDictionary* p = newPropertyDictionary();
    writeColour(*p, u"color", color);
    return p;
}

void ZnChangeColorAction::setProperties(const kyDictionary& p)
{
    // Without the key the action ends up opaque black and does not keep its former colour. An item
    // that is no number leaves its channel's default.
    kyColorRGBA read(0.0f, 0.0f, 0.0f, 1.0f);
    float* channels[4] = {&read.r, &read.g, &read.b, &read.a};
    if (const kyArray* items = p.arrayFor(u"color"))
        for (int i = 0; i < 4 && i < items->size(); ++i)
            if (const kyNumberValue* number = items->numberAt(i))
                *channels[i] = number->asFloat();
    read.snap();
    color = read;
}
