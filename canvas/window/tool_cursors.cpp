#include "canvas/window/tool_cursors.h"

namespace {

// Slots 15 and 16 show the move and rotate pictures again, for a second
// use of each by the tools.
constexpr const char16_t* kSlotResources[kToolCursorSlots] = {
    u"brush.cur",
    u"select.cur",
    u"lasso.cur",
    u"pan.cur",
    u"move.cur",
    u"rotate.cur",
    u"scale.cur",
    u"zoom.cur",
    u"resize.cur",
    nullptr,
    u"crop.cur",
    u"eyedropper.cur",
    u"eyedropper_unavailable.cur",
    u"dont.cur",
    u"floodfill.cur",
    u"move.cur",
    u"rotate.cur",
};

}  // namespace

const char16_t* toolCursorResource(int id, int showBrushCursor, bool inkInput)
{
    if (id < 0 || id >= kToolCursorSlots)
        return nullptr;
    if (id == 0 && (showBrushCursor == 0 || (showBrushCursor == 2 && inkInput)))
        return u"empty.cur";
    return kSlotResources[id];
}
