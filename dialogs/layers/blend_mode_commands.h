#pragma once
// The layer commands that choose a blend mode: one row for each mode the
// user is offered, keyed by the paint core's modes (whose table says which
// are offered), so that the commands, the blend marking menu and the layer
// pane's chooser all follow one list.
#include "dialogs/layers/layers_editor_controller.h"
#include "paintcore/ops/layer_blend_modes.h"

#include <iterator>

struct ZnBlendModeCommand {
    paintcore::LayerBlendMode mode;
    // The layer operation that sets the mode; the blend menu shows it for
    // the layer's own mode.
    int command;
    // The same choice drawn plain, as the blend menu shows it for the other
    // modes.
    int plainCommand;
    // The command's place in the blend marking menu.
    int menuPosition;
};

inline constexpr ZnBlendModeCommand kBlendModeCommands[] = {
    {paintcore::LayerBlendMode::Normal, kNormalBlend, 617, 12},
    {paintcore::LayerBlendMode::Add, kAddBlend, 618, 10},
    {paintcore::LayerBlendMode::Multiply, kMultiplyBlend, 619, 8},
    {paintcore::LayerBlendMode::Screen, kScreenBlend, 620, 6},
};

// The row of a layer operation; null for one that sets no blend mode.
constexpr const ZnBlendModeCommand* blendModeCommand(int operation)
{
    for (const ZnBlendModeCommand& row : kBlendModeCommands)
        if (row.command == operation)
            return &row;
    return nullptr;
}

// The row of a blend-mode value; null for a value the user is not offered.
constexpr const ZnBlendModeCommand* blendModeCommandOfMode(int mode)
{
    for (const ZnBlendModeCommand& row : kBlendModeCommands)
        if (int(row.mode) == mode)
            return &row;
    return nullptr;
}

namespace blend_mode_command_checks {

// Every mode the user is offered has one row, and no other mode has any.
// Rows are compared by value, not by address: under the undefined-behaviour
// sanitizer GCC cannot evaluate a comparison of their addresses here.
constexpr bool OneRowForEachOfferedMode()
{
    int rows = 0;
    for (const paintcore::LayerBlendModeInfo& info : paintcore::kLayerBlendModes) {
        int matches = 0;
        for (const ZnBlendModeCommand& row : kBlendModeCommands) {
            if (row.mode != info.mode)
                continue;
            ++matches;
            int sameCommand = 0;
            for (const ZnBlendModeCommand& other : kBlendModeCommands)
                sameCommand += other.command == row.command;
            if (sameCommand != 1)
                return false;
        }
        if (matches != (info.offeredToUser ? 1 : 0))
            return false;
        rows += matches;
    }
    return rows == int(std::size(kBlendModeCommands));
}
static_assert(OneRowForEachOfferedMode(), "a blend mode the user is offered lacks its command, or has two");

}  // namespace blend_mode_command_checks
