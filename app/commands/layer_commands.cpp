// The current layer: flipping and mirroring it, whether it takes paint, and
// the layer marking-menu commands that the layer pane enables.
#include "app/commands/application_commands.h"

#include "app/commands/command_domains.h"
#include "app/commands/command_ids.h"
#include "app/commands/command_support.h"

#include <iterator>

using command_support::currentLayer;
using command_support::submitFlip;
using command_support::targets;

namespace {

// Selects which enable rule layerCommandState applies; the marking command number matters only to
// the second one.
enum class LayerQuery { CurrentLayerPaintable, MarkingCommandEnabled };

// The enable state of the layer commands; a marking-menu query names its
// command.
bool layerCommandState(LayerQuery query, int markingCommand = 0)
{
    switch (query) {
    case LayerQuery::CurrentLayerPaintable:
        return currentLayer().isPaintable();
    case LayerQuery::MarkingCommandEnabled: {
        // With no window installed the command counts as disabled, so the pointer is tested before
        // the call.
        ZnCommandWindow* window = targets().window;
        return window && window->layerMarkingCommandEnabled(markingCommand);
    }
    }
    // Reached only if the value matches neither enumerator; the answer is then "disabled".
    return false;
}

}  // namespace

ZnCommandEntries layerCommandEntries()
{
    using C = ZnApplicationCommands;
    // The table is static so that its address stays valid after the function returns.
    static const ZnCommandEntry entries[] = {
        {kCmdFlipLayerVertical, runCommand<&C::flipLayerVertical>},
        {kCmdMirrorLayer, runCommand<&C::mirrorLayer>},
    };
    return {entries, std::size(entries)};
}

// The first argument chooses vertical over horizontal and the second chooses the layer over the
// whole canvas, so mirrorLayer differs from this only in its first argument.
void ZnApplicationCommands::flipLayerVertical() { submitFlip(true, true); }

void ZnApplicationCommands::mirrorLayer() { submitFlip(false, true); }

// Queries

bool ZnApplicationCommands::isCurrentLayerPaintable() const
{
    return layerCommandState(LayerQuery::CurrentLayerPaintable);
}

// The number in the method's name is the marking command it asks about, and it must match the
// number passed on; the same holds for 593, 594 and 603 below.
bool ZnApplicationCommands::layerMarkingCommandEnabled592() const
{
    return layerCommandState(LayerQuery::MarkingCommandEnabled, 592);
}

bool ZnApplicationCommands::layerMarkingCommandEnabled593() const
{
    return layerCommandState(LayerQuery::MarkingCommandEnabled, 593);
}

bool ZnApplicationCommands::layerMarkingCommandEnabled594() const
{
    return layerCommandState(LayerQuery::MarkingCommandEnabled, 594);
}

bool ZnApplicationCommands::layerMarkingCommandEnabled603() const
{
    return layerCommandState(LayerQuery::MarkingCommandEnabled, 603);
}
