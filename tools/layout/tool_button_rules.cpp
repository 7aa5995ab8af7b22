/*
 * Answers which button stands for a tool from a fixed switch, and how the "Free" button reacts to
 * another button from the flag bits in ZnToolLayout; it keeps no state of its own.
 */
#include "tools/layout/tool_button_rules.h"

#include "tools/layout/tool_layout.h"

namespace {

constexpr int kFreeButton = 12;

}  // namespace

int toolButtonForTool(int toolId)
{
    switch (toolId) {
    case 0:  // brush
    case 6:  // flood fill
    case 7:  // flood fill, all layers
        return kFreeButton;
    case 2:
        return 2;
    case 4:
        return 7;
    case 5:
        return 5;
    case 8:
        return 3;
    case 13:
        return 8;
    case 14:
        return 9;
    case 16:
        return 4;
    case 17:
        return 13;
    case 18:
        return 14;
    case 19:
        return 16;
    case 20:
        return 15;
    case 22:
        return 21;
    case 24:
        return 23;
    default:
        return -1;
    }
}

int freeButtonAfter(int buttonId, bool on)
{
    // An id without a row has flags 0 and so ends at -1 in both directions.
    const int flags = ZnToolLayout::instance().flagsFor(buttonId);
    if (on) {
        // "Free" is a stroke shape too, so it is excluded by id; otherwise switching it on would
        // release it.
        if ((flags & kExclusiveTool) || ((flags & kStrokeShape) && buttonId != kFreeButton))
            return 0;
        return (flags & kGuide) ? 1 : -1;
    }
    if (!(flags & kStrokeShape) && (flags & (kExclusiveTool | kGuide)))
        return 1;
    return -1;
}
