#pragma once
// Test support: a submitted action as a line of a test's log, its type name
// and the arguments that tell its commands apart.
#include "canvas/document/view_actions.h"
#include "tools/actions/brush_actions.h"
#include "tools/actions/color_action.h"

#include <cstdio>
#include <string>

inline std::string describeAction(kyAction* action)
{
    std::string text = action->typeName().c_str();
    if (auto* a = dynamic_cast<ZnChangeBrushAction*>(action))
        text += " " + std::to_string(a->brushType);
    else if (auto* a = dynamic_cast<ZnDisplayEditorsAction*>(action))
        text += " " + std::to_string(a->whichEditor);
    else if (auto* a = dynamic_cast<ZnLastBrushAction*>(action))
        text += a->toggleBrush ? " toggle" : " refresh";
    else if (auto* a = dynamic_cast<ZnNubAction*>(action))
        text += std::string(" ") + (a->isNub ? "nub" : "full") + (a->isFullScreen ? " fullscreen" : "") +
                (a->isLeftHanded ? " left" : "");
    else if (auto* a = dynamic_cast<ZnChangeColorAction*>(action)) {
        uint32_t packed = 0;
        a->color.toPackedRGBA(&packed);
        char hex[16];
        std::snprintf(hex, sizeof hex, " %08x", packed);
        text += hex;
    }
    return text;
}
