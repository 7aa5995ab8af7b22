// The canvas view's aids: the symmetry axes, the coordinate systems, the
// rondel's hotspots and the presentation mode.
#include "app/commands/application_commands.h"

#include "app/commands/command_domains.h"
#include "app/commands/command_ids.h"
#include "app/commands/command_support.h"

#include <iterator>

using command_support::commit;
using command_support::targets;

namespace {

// The axis flag belongs to the window and the drawing aid to a tool, so both are told. Pending
// work is committed before the flag changes, and the tool comes last so that it is refreshed with
// the new flag already set.
void toggleSymmetry(bool vertical)
{
    commit();
    if (ZnCommandWindow* window = targets().window)
        window->toggleSymmetryFlag(vertical);
    ZnCommandTools* tools = targets().tools;
    // Without the tool the command still counts, as the flag has been turned by now.
    if (!tools || !tools->toolExists(kToolSymmetry))
        return;
    // Only the tool's own state decides here, not which way the flag went: an inactive tool is
    // activated after either change.
    if (tools->isToolActive(kToolSymmetry))
        tools->refreshTool(kToolSymmetry);
    else
        tools->activateTool(kToolSymmetry);
}

enum class ViewQuery { SymmetryX, SymmetryY, CoordinateSystems, RondelHotspots, PresentationMode };

// The check state of the view's items.
bool viewCommandState(ViewQuery query)
{
    // Without a window each of the items reads as unchecked.
    ZnCommandWindow* window = targets().window;
    if (!window)
        return false;
    // For the symmetry flag false means the X axis and true the Y axis, the same as in
    // toggleSymmetry.
    switch (query) {
    case ViewQuery::SymmetryX:
        return window->symmetryFlag(false);
    case ViewQuery::SymmetryY:
        return window->symmetryFlag(true);
    case ViewQuery::CoordinateSystems:
        return window->areCoordinateSystemsShown();
    case ViewQuery::RondelHotspots:
        return window->areRondelHotspotsShown();
    case ViewQuery::PresentationMode:
        return window->isPresentationMode();
    }
    return false;
}

}  // namespace

// Pairs each command id with the member function that runs it. The table is static because the
// result only points into it; a new view command needs a row here as well as its method.
ZnCommandEntries viewCommandEntries()
{
    using C = ZnApplicationCommands;
    static const ZnCommandEntry entries[] = {
        {kCmdToggleSymmetryX, runCommand<&C::toggleSymmetryX>},
        {kCmdToggleSymmetryY, runCommand<&C::toggleSymmetryY>},
        {kCmdToggleCoordinateSystems, runCommand<&C::toggleCoordinateSystems>},
        {kCmdToggleRondelHotspots, runCommand<&C::toggleRondelHotspots>},
        {kCmdTogglePresentationMode, runCommand<&C::togglePresentationMode>},
    };
    return {entries, std::size(entries)};
}

void ZnApplicationCommands::toggleSymmetryX() { toggleSymmetry(false); }

void ZnApplicationCommands::toggleSymmetryY() { toggleSymmetry(true); }

void ZnApplicationCommands::toggleCoordinateSystems()
{
    // The window holds the state, so the command reads it and sets the opposite. Unlike the
    // symmetry toggles, this commits nothing.
    if (ZnCommandWindow* window = targets().window)
        window->setShowCoordinateSystems(!window->areCoordinateSystemsShown());
}

void ZnApplicationCommands::toggleRondelHotspots()
{
    // The window turns the flag itself, so the present state need not be read first.
    if (ZnCommandWindow* window = targets().window)
        window->toggleRondelHotspots();
}

void ZnApplicationCommands::togglePresentationMode()
{
    // With no window there is no mode to change and the command does nothing.
    if (ZnCommandWindow* window = targets().window)
        window->setPresentationMode(!window->isPresentationMode());
}

// Queries

bool ZnApplicationCommands::isSymmetryXOn() const { return viewCommandState(ViewQuery::SymmetryX); }

// The counterpart of toggleSymmetryY: both use the window's vertical flag, so the check mark
// follows the command.
bool ZnApplicationCommands::isSymmetryYOn() const { return viewCommandState(ViewQuery::SymmetryY); }

bool ZnApplicationCommands::areCoordinateSystemsShown() const { return viewCommandState(ViewQuery::CoordinateSystems); }

bool ZnApplicationCommands::areRondelHotspotsShown() const { return viewCommandState(ViewQuery::RondelHotspots); }

bool ZnApplicationCommands::isPresentationMode() const { return viewCommandState(ViewQuery::PresentationMode); }
