// The Window menu: the toolbar, the rondel, the pucks, the editors, panes
// and palettes, and the default layout.
#include "app/commands/application_commands.h"

#include "app/commands/command_domains.h"
#include "app/commands/command_ids.h"
#include "app/commands/command_support.h"
#include "services/preferences/preference_reset_handler.h"
#include "windows/modeless/editor_controllers.h"
#include "windows/modeless/modeless_dialog_manager.h"

#include <iterator>

using command_support::submit;
using command_support::targets;

namespace {

// Preference reset kind of the default window layout.
const int kResetWindowLayout = 16;

// Asks the editor itself whether it is shown, and ignores one that is not installed, so callers
// can pass a slot without testing it.
void toggleEditor(ZnEditorController* editor)
{
    if (!editor)
        return;
    if (editor->isShown())
        editor->hide();
    else
        editor->show();
}

// A panel lives as a pane and, when the palettes are forced, also as a
// floating palette; both follow the command.
void togglePanel(ZnEditorController* pane, ZnEditorController* palette)
{
    // The two tests are independent, so the command may reach both forms, one or neither. Each
    // form turns from its own state: a shown pane and a hidden palette swap places.
    if (isPaneUIEnabled())
        toggleEditor(pane);
    if (isPaletteUIForced())
        toggleEditor(palette);
}

// While panes are in use only the pane counts, even if a forced palette is open, and a pane that
// is not installed reads as hidden. The stored palette state is used only without panes. Callers
// work it out in either case, as it is passed by value.
bool isPanelShown(ZnEditorController* pane, bool storedPaletteVisible)
{
    if (isPaneUIEnabled())
        return pane && pane->isShown();
    return storedPaletteVisible;
}

enum class WindowQuery { Toolbar, Rondel, ColorPuck, BrushPuck, LayerEditor, ColorEditor, BrushPalette, MarloLibrary };

// The check state of the Window menu's items.
bool windowCommandState(WindowQuery query)
{
    // May be null. It is tested in the cases that use it and not up here, because the editors'
    // items have an answer without a window.
    ZnCommandWindow* window = targets().window;
    switch (query) {
    case WindowQuery::Toolbar:
        return isPanelShown(ZnEditorControllers::installed().toolPane,
                            ZnModelessDialogManager::instance().isToolPaletteVisible());
    case WindowQuery::Rondel:
        // The rondel and the nub exclude each other, so one is the negation of the other. The
        // window test comes first: without a window the item is unchecked, not checked.
        return window && !window->isNub();
    case WindowQuery::ColorPuck:
        return window && window->isColorPuckShown();
    case WindowQuery::BrushPuck:
        return window && window->isBrushPuckShown();
    case WindowQuery::LayerEditor:
        return isPanelShown(ZnEditorControllers::installed().layerPane,
                            ZnModelessDialogManager::instance().isLayersEditorVisible());
    case WindowQuery::ColorEditor:
        // This editor has no pane to consider, so the dialog manager's answer is taken directly;
        // the library below works the same way.
        return ZnModelessDialogManager::instance().isColorEditorVisible();
    case WindowQuery::BrushPalette:
        return isPanelShown(ZnEditorControllers::installed().brushPane,
                            ZnModelessDialogManager::instance().isBrushPaletteVisible());
    case WindowQuery::MarloLibrary:
        return ZnModelessDialogManager::instance().isMarloLibraryVisible();
    }
    return false;
}

}  // namespace

// The returned entries point into the static table, which therefore has to outlast the call. The
// toggles and the default layout are all listed here, so a new Window command needs its own row.
ZnCommandEntries windowCommandEntries()
{
    using C = ZnApplicationCommands;
    static const ZnCommandEntry entries[] = {
        {kCmdToggleToolbar, runCommand<&C::toggleToolbar>},
        {kCmdToggleRondel, runCommand<&C::toggleRondel>},
        {kCmdToggleColorPuck, runCommand<&C::toggleColorPuck>},
        {kCmdToggleBrushPuck, runCommand<&C::toggleBrushPuck>},
        {kCmdToggleLayerEditor, runCommand<&C::toggleLayerEditor>},
        {kCmdToggleColorEditor, runCommand<&C::toggleColorEditor>},
        {kCmdToggleBrushPalette, runCommand<&C::toggleBrushPalette>},
        {kCmdToggleMarloLibrary, runCommand<&C::toggleMarloLibrary>},
        {kCmdDefaultLayout, runCommand<&C::defaultLayout>},
    };
    return {entries, std::size(entries)};
}

void ZnApplicationCommands::toggleToolbar()
{
    // Fetched anew on each command, so editors installed or removed later are taken into account.
    ZnEditorControllers& editors = ZnEditorControllers::installed();
    togglePanel(editors.toolPane, editors.toolPalette);
}

// Goes through an action request instead of calling the window, unlike the pucks. The window is
// needed only to read the present state, and without it no request is made.
void ZnApplicationCommands::toggleRondel()
{
    ZnCommandWindow* window = targets().window;
    if (!window)
        return;
    ZnActionRequest request(ZnActionKind::Nub);
    // Asks for the opposite of the present state. If the nub is showing, isNub becomes false and
    // the request is for the rondel.
    request.isNub = !window->isNub();
    // Full screen and handedness are passed along as they are, so that the request describes the
    // whole state and not just the part that changes.
    request.isFullScreen = window->isFullScreen();
    request.isLeftHanded = window->isLeftHanded();
    submit(request);
}

void ZnApplicationCommands::toggleColorPuck()
{
    // The window keeps the puck's state and turns it, so nothing is read here; isColorPuckShown
    // asks the same window.
    if (ZnCommandWindow* window = targets().window)
        window->toggleColorPuck();
}

void ZnApplicationCommands::toggleBrushPuck()
{
    if (ZnCommandWindow* window = targets().window)
        window->toggleBrushPuck();
}

void ZnApplicationCommands::toggleLayerEditor()
{
    ZnEditorControllers& editors = ZnEditorControllers::installed();
    // The pane and the floating editor are separate controllers, and togglePanel decides which of
    // them takes part.
    togglePanel(editors.layerPane, editors.layersEditor);
}

// Turned directly, without the pane and palette choice. The toggle goes by the editor's isShown,
// while the check mark comes from the dialog manager, so the two have to agree for the menu to be
// right.
void ZnApplicationCommands::toggleColorEditor() { toggleEditor(ZnEditorControllers::installed().colorEditor); }

void ZnApplicationCommands::toggleBrushPalette()
{
    ZnEditorControllers& editors = ZnEditorControllers::installed();
    // Either controller may be null; toggleEditor passes over it and the other one still follows
    // the command.
    togglePanel(editors.brushPane, editors.brushPalette);
}

void ZnApplicationCommands::toggleMarloLibrary() { toggleEditor(ZnEditorControllers::installed().marloLibrary); }

// Moves no window itself. It announces the layout's reset kind, and the registered handlers do the
// work.
void ZnApplicationCommands::defaultLayout() { kyPreferenceResetEventHandler::notifyAll(kResetWindowLayout); }

// Queries

bool ZnApplicationCommands::isToolbarShown() const { return windowCommandState(WindowQuery::Toolbar); }

// True when the window shows no nub, so it changes once the action submitted by toggleRondel has
// altered the window, not when the command is issued.
bool ZnApplicationCommands::isRondelShown() const { return windowCommandState(WindowQuery::Rondel); }

bool ZnApplicationCommands::isColorPuckShown() const { return windowCommandState(WindowQuery::ColorPuck); }

bool ZnApplicationCommands::isBrushPuckShown() const { return windowCommandState(WindowQuery::BrushPuck); }

bool ZnApplicationCommands::isLayerEditorShown() const { return windowCommandState(WindowQuery::LayerEditor); }

bool ZnApplicationCommands::isColorEditorShown() const { return windowCommandState(WindowQuery::ColorEditor); }

// Reads the pane or the stored palette state, depending on whether panes are in use, just as for
// the toolbar and the layer editor.
bool ZnApplicationCommands::isBrushPaletteShown() const { return windowCommandState(WindowQuery::BrushPalette); }

bool ZnApplicationCommands::isMarloLibraryShown() const { return windowCommandState(WindowQuery::MarloLibrary); }
