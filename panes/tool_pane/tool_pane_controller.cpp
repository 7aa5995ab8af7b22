#include "panes/tool_pane/tool_pane_controller.h"

#include "canvas/document/sketch_document.h"
#include "canvas/document/view_actions.h"
#include "foundation/undo/undo.h"
#include "guides/snap/symmetry_tool.h"
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "panes/framework/pane_manager.h"
#include "panes/tool_pane/tool_pane.h"
#include "services/actions/action_manager.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/layout/tool_button_rules.h"
#include "tools/layout/tool_layout.h"
#include "ui/factory.h"
#include "windows/modeless/modeless_dialog_manager.h"

namespace {

constexpr int kSymmetryToolId = 15;
constexpr int kMarkingMenuToolId = 1;

// The button of each tool id; -1 for a tool without one. The pane also
// shows the warp tool and the text layer's command.
int itemForTool(int toolId)
{
    if (toolId == 23)
        return 22;
    if (toolId == 602)  // the add-text-layer command
        return 6;
    return toolButtonForTool(toolId);
}

// "Free" as a button's switch leaves it.
void followWithFree(ZnToolPane* pane, int item, bool on)
{
    const int free = freeButtonAfter(item, on);
    if (free >= 0)
        pane->setItemHighlighted(ZnToolPane::kFreeItem, free == 1);
}

kyUndo::Manager* documentUndoManager()
{
    ZnSketchDocument* document = ZnSketchDocumentHolder::document();
    return document ? document->undoManager() : nullptr;
}

}  // namespace

ZnToolPaneController& ZnToolPaneController::instance()
{
    static ZnToolPaneController controller;
    return controller;
}

ZnToolPaneController::ZnToolPaneController()
{
    toolPane();
    performCommand = [](int command) {
        ZnSketchToolManager* tools = ZnSketchToolManager::exists() ? ZnSketchToolManager::instance() : nullptr;
        if (auto* mm = tools ? dynamic_cast<ZnMM*>(tools->toolById(kMarkingMenuToolId)) : nullptr)
            mm->performCommand(command);
    };
}

ZnToolPaneController::~ZnToolPaneController()
{
    m_tracking.disconnectAll();
    m_undoConnection = nullptr;
}

ZnPane* ZnToolPaneController::pane() { return toolPane(); }

ZnToolPane* ZnToolPaneController::toolPane()
{
    ZnToolPane* pane = ZnPaneMgr::instance().paneIn<ZnToolPane>(ZnPaneMgr::ToolPaneSlot);
    pane->setController(this);
    return pane;
}

// ---- showing and placing ----

void ZnToolPaneController::afterReset(int kind)
{
    if (!(kind & (ZnModelessDialogManager::kTools | ZnModelessDialogManager::kEverything)))
        return;
    if (ZnModelessDialogManager::instance().isToolPaletteVisible()) {
        resetPlacement();
        showPane();
    } else {
        hidePane();
        resetPlacement();
    }
}

void ZnToolPaneController::showPane()
{
    ZnPaneController::showPane();
    if (m_undoConnection) {
        m_undoConnection->disconnect();
        m_undoConnection = nullptr;
    }
    connectUndoManager();
    ZnModelessDialogManager::instance().setToolPaletteVisible(true);
}

void ZnToolPaneController::hidePane()
{
    ZnPaneController::hidePane();
    ZnModelessDialogManager::instance().setToolPaletteVisible(false);
}

void ZnToolPaneController::closeRequested()
{
    kyActionManager::instance().submitAction(new ZnDisplayEditorsAction(ZnDisplayEditorsAction::kTools), true);
}

void ZnToolPaneController::paneMoved()
{
    ZnToolPane* pane = toolPane();
    if (!pane->hasLiveWindow() || pane->isPlacing())
        return;
    const kyUI::Rectangle f = pane->frame();
    ZnModelessDialogManager& preferences = ZnModelessDialogManager::instance();
    preferences.setToolPalettePosition(int(f.x()), int(f.y()));
    kyUI::Factory* factory = kyUI::Factory::instance();
    preferences.setToolPaletteDockPosition(pane->dockCodeFor(factory ? factory->mainWindow() : nullptr));
}

void ZnToolPaneController::resetPlacement()
{
    setPaneShown(this, toolPane(), ZnModelessDialogManager::instance().isToolPaletteVisible());
}

// ---- buttons ----

void ZnToolPaneController::perform(int command)
{
    if (performCommand)
        performCommand(command);
}

void ZnToolPaneController::onToolButtonPressed(int itemId, bool selected)
{
    m_busy = true;
    const ZnToolLayout& table = ZnToolLayout::instance();
    const int command = table.commandFor(itemId);
    const int flags = table.flagsFor(itemId);
    ZnToolPane* pane = toolPane();
    if (flags & kRunsCommand) {
        perform(command);
    } else if (selected) {
        perform(command);
        followWithFree(pane, itemId, true);
    } else if (!(flags & kStrokeShape)) {
        // The press let go of a tool: back to free drawing.
        perform(kFreeCommand);
        followWithFree(pane, itemId, false);
    }
    m_busy = false;
}

void ZnToolPaneController::highlightTool(int toolId, bool on)
{
    ZnToolPane* pane = toolPane();
    if (toolId == kSymmetryToolId) {
        pane->setItemHighlighted(kSymmetryXItem, ZnSymmetryTool::symmetryX());
        pane->setItemHighlighted(kSymmetryYItem, ZnSymmetryTool::symmetryY());
        return;
    }
    const int item = itemForTool(toolId);
    // A button's own command switches tools itself.
    if (item == ZnToolPane::kFreeItem && m_busy)
        return;
    if (item < 0)
        return;
    pane->setItemHighlighted(item, on);
    followWithFree(pane, item, on);
}

bool ZnToolPaneController::openToolOptions(int itemId)
{
    if (itemId != ZnToolPane::kSteadyStrokeItem)
        return false;
    if (openSteadyStroke)
        openSteadyStroke();
    return true;
}

// ---- undo and redo ----

void ZnToolPaneController::connectUndoManager()
{
    if (m_undoConnection)
        return;
    kyUndo::Manager* manager = documentUndoManager();
    if (!manager)
        return;
    m_undoConnection = manager->changed.connect(kyRTB::bind(this, &ZnToolPaneController::onUndoChanged), m_tracking);
    onUndoChanged(true);
}

void ZnToolPaneController::onUndoChanged(bool alive)
{
    if (!alive) {
        // The manager is going; its signal takes the connection with it.
        m_undoConnection = nullptr;
        return;
    }
    if (kyUndo::Manager* manager = documentUndoManager())
        updateUndoRedo(manager->canUndo(), manager->canRedo());
}

void ZnToolPaneController::updateUndoRedo(bool canUndo, bool canRedo)
{
    ZnToolPane* pane = toolPane();
    if (!pane->hasLiveWindow())
        return;
    pane->setItemEnabled(kUndoItem, canUndo);
    pane->setItemEnabled(kRedoItem, canRedo);
}
