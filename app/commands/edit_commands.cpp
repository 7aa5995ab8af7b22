// The Edit menu: undo and redo, the clipboard, the selection, and the
// pen and preference dialogs.
#include "app/commands/application_commands.h"

#include "app/commands/command_domains.h"
#include "app/commands/command_ids.h"
#include "app/commands/command_support.h"
#include "app/shell/shell_text.h"
#include "services/shell/message_box.h"

#include <iterator>

using command_support::commit;
using command_support::currentLayer;
using command_support::currentSelectionTool;
using command_support::submit;
using command_support::targets;

namespace {

// Preferences sheet page shown first.
const int kPreferencesFirstPage = 0;

// Paste and Select All: end any open stroke shape, then work with the
// second selection tool when it is current, else with the rectangle
// selection, which becomes current.
int prepareSelectionTool(ZnCommandTools& tools)
{
    // toolExists is asked first, so isToolActive and finishShape are reached only for tools the
    // manager has. This loop runs before the current tool is read, so the choice below sees the
    // state left after the shapes have ended.
    for (int shape : {kToolLine, kToolOval, kToolRectangle, kToolPolyline})
        if (tools.toolExists(shape) && tools.isToolActive(shape))
            tools.finishShape(shape);
    // With tool 8 current nothing is switched and 8 is returned. With the line tool (17) current,
    // tool 2 is made current and 2 is returned.
    if (tools.currentToolId() == kToolSecondSelection)
        return kToolSecondSelection;
    tools.setCurrentTool(kToolRectangleSelection);
    return kToolRectangleSelection;
}

// One value for each query method at the end of the file. A new value needs its own case in
// editCommandState, or it falls through to false and its item stays disabled.
enum class EditQuery { CanUndo, CanRedo, HasActiveSelection, CanCopyMerged, CanPaste, CanClear, CanSelectAll };

// The enable and check state of the Edit menu's items.
bool editCommandState(EditQuery query)
{
    ZnCommandDocument* document = targets().document;
    switch (query) {
    case EditQuery::CanUndo:
        // The slot may be empty and an installed document may not exist yet, so both are tested
        // before the undo state is asked for.
        return document && document->exists() && document->canUndo();
    case EditQuery::CanRedo:
        return document && document->exists() && document->canRedo();
    case EditQuery::HasActiveSelection: {
        int id = currentSelectionTool();
        // tools needs no null test here: currentSelectionTool gives something other than kToolNone
        // only when the slot is filled.
        return id != kToolNone && targets().tools->hasSelection(id);
    }
    case EditQuery::CanCopyMerged: {
        // Must come first: a true answer means that tools is filled and that a selection tool is
        // current, and the comparison below relies on both.
        if (!editCommandState(EditQuery::HasActiveSelection))
            return false;
        const ZnAffine identity = {1, 0, 0, 1, 0, 0};
        // The six values are compared exactly. An untouched selection passes, while one moved by 5
        // in x, (1, 0, 0, 1, 5, 0), or scaled in the least is refused.
        return targets().tools->selectionTransform(currentSelectionTool()) == identity;
    }
    case EditQuery::CanPaste: {
        ZnCommandServices* services = targets().services;
        // The layer test also covers the missing document, because currentLayer then returns a
        // state that is not visible.
        return services && services->clipboardHasImage() && currentLayer().isPaintable();
    }
    case EditQuery::CanClear:
        return currentLayer().isPaintable();
    case EditQuery::CanSelectAll:
        return document && document->exists();
    }
    return false;
}

}  // namespace

ZnCommandEntries editCommandEntries()
{
    using C = ZnApplicationCommands;
    // Static, because the caller receives a pointer into this array and keeps using it after the
    // return. The count is taken from the array, so a new row needs no other change here.
    static const ZnCommandEntry entries[] = {
        {kCmdUndo, runCommand<&C::undo>},
        {kCmdRedo, runCommand<&C::redo>},
        {kCmdCut, runCommand<&C::cut>},
        {kCmdCopy, runCommand<&C::copy>},
        {kCmdCopyMerged, runCommand<&C::copyMerged>},
        {kCmdPaste, runCommand<&C::paste>},
        {kCmdClear, runCommand<&C::clear>},
        {kCmdSelectAll, runCommand<&C::selectAll>},
        {kCmdDeselect, runCommand<&C::deselect>},
        {kCmdStylusResponsiveness, runCommand<&C::stylusResponsiveness>},
        {kCmdSteadyStroke, runCommand<&C::steadyStroke>},
        {kCmdPreferences, runCommand<&C::preferences>},
    };
    return {entries, std::size(entries)};
}

void ZnApplicationCommands::undo()
{
    // The action goes first and the tools are told afterwards. submit reports nothing back, so
    // afterUndo also runs when no action was made.
    submit(ZnActionKind::Undo);
    if (ZnCommandTools* tools = targets().tools)
        tools->afterUndo();
}

void ZnApplicationCommands::redo()
{
    // Same order as undo: afterRedo follows the submitted action whether or not one was made.
    submit(ZnActionKind::Redo);
    if (ZnCommandTools* tools = targets().tools)
        tools->afterRedo();
}

void ZnApplicationCommands::cut() { submit(ZnActionKind::Cut); }

void ZnApplicationCommands::copy()
{
    // Shares the Copy action with copyMerged; copyShallow is the only field in which the two
    // requests differ.
    ZnActionRequest request(ZnActionKind::Copy);
    request.copyShallow = true;
    submit(request);
}

void ZnApplicationCommands::copyMerged()
{
    ZnActionRequest request(ZnActionKind::Copy);
    request.copyShallow = false;
    submit(request);
}

void ZnApplicationCommands::paste()
{
    // Tested before prepareSelectionTool, so a refused paste leaves an open shape and the current
    // tool as they were. Without a document the default state is not visible, and nothing is
    // pasted.
    ZnLayerState layer = currentLayer();
    if (!layer.visible || layer.locked)
        return;
    // prepareSelectionTool runs as the argument, so shapes are ended and the tool is chosen before
    // paste is called with that tool's number.
    if (ZnCommandTools* tools = targets().tools)
        tools->paste(prepareSelectionTool(*tools));
}

void ZnApplicationCommands::clear() { submit(ZnActionKind::Clear); }

void ZnApplicationCommands::selectAll()
{
    // Prepares the tool as paste does, but without looking at the layer's visibility or lock.
    if (ZnCommandTools* tools = targets().tools)
        tools->selectAll(prepareSelectionTool(*tools));
}

// Committing the selection tool's pending selection ends it.
void ZnApplicationCommands::deselect() { commit(); }

void ZnApplicationCommands::stylusResponsiveness()
{
    if (ZnCommandServices* services = targets().services)
        services->showPenPressureDialog();
}

void ZnApplicationCommands::steadyStroke()
{
    if (ZnCommandServices* services = targets().services)
        services->showSteadyStrokeDialog();
}

void ZnApplicationCommands::preferences()
{
    ZnCommandServices* services = targets().services;
    if (!services)
        return;
    ZnCommandTools* tools = targets().tools;
    // While a stamp is being captured the message takes the place of the preferences. Without
    // tools there can be no capture to ask about, and the sheet opens.
    if (tools && tools->isBrushCaptureMode()) {
        services->showMessageBox(shellText(u"Please quit the capture mode."), 0, 0, kyAnswerOK);
        return;
    }
    services->showPreferences(kPreferencesFirstPage);
}

// Queries

bool ZnApplicationCommands::canUndo() const { return editCommandState(EditQuery::CanUndo); }

bool ZnApplicationCommands::canRedo() const { return editCommandState(EditQuery::CanRedo); }

// canAdjustImage in the Image menu relies on this answer too, so a change here also affects those
// items.
bool ZnApplicationCommands::hasActiveSelection() const { return editCommandState(EditQuery::HasActiveSelection); }

bool ZnApplicationCommands::canCopyMerged() const { return editCommandState(EditQuery::CanCopyMerged); }

bool ZnApplicationCommands::canPaste() const { return editCommandState(EditQuery::CanPaste); }

bool ZnApplicationCommands::canClear() const { return editCommandState(EditQuery::CanClear); }

bool ZnApplicationCommands::canSelectAll() const { return editCommandState(EditQuery::CanSelectAll); }
