/*
 * Joins the layer pane to the paint core, the layers editor model and the tools. Layer queries
 * read the stack held in m_model.stackIndex, not the live one, so commands that depend on it call
 * followCurrentStack first. Locks, visibility and colour labels leave as submitted actions
 * carrying an operation number and a position; performLayerOperation carries such numbers out,
 * handling colour labels here, passing the rest to the model, then redrawing the view. The marking
 * menus are adjusted to a layer just before they pop up. During a row refresh a RowsRefreshHold
 * replaces repeated walks of the stack with remembered answers.
 */
#include "panes/layer_pane/layer_pane_controller.h"

#include "actions/undo/undo_document_port.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/document/edit_actions.h"
#include "canvas/document/view_actions.h"
#include "dialogs/layers/layers_editor_actions.h"
#include "dialogs/layers/layers_intro.h"
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "marking_menus/menus/marking_menu.h"
#include "paintcore/manager/paint_manager.h"
#include "panes/framework/pane_manager.h"
#include "panes/layer_pane/layer_pane.h"
#include "services/actions/action_manager.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool.h"
#include "tools/selection/select_tool.h"
#include "ui/factory.h"
#include "windows/modeless/modeless_dialog_manager.h"

using paintcore::PaintManager;

namespace {

constexpr int kCurrent = -2;
// The id under which performMarkingMenuCommand looks up the tool it expects to be a ZnMM.
constexpr int kMarkingMenuToolId = 1;

PaintManager& paint() { return PaintManager::Instance(); }

// Gives null rather than creating the manager, so every caller tests the result and does nothing,
// or falls back, when there are no tools.
ZnSketchToolManager* toolManager() { return ZnSketchToolManager::exists() ? ZnSketchToolManager::instance() : nullptr; }

// Where each colour tag (0 none, 1 red ... 7 grey) sits in the colour menu.
constexpr int kColorTagPositions[8] = {4, 2, 0, 14, 12, 10, 8, 6};

}  // namespace

ZnLayerPaneController& ZnLayerPaneController::instance()
{
    static ZnLayerPaneController controller;
    return controller;
}

// By the time the body runs m_model is already constructed, so its layer UI port can be handed out
// here. The destructor takes each of these registrations back.
ZnLayerPaneController::ZnLayerPaneController()
{
    // Called for its side effect of attaching this controller to the pane. In a constructor the
    // call reaches this class's layerPane, even when a derived class overrides it.
    layerPane();
    kyPreferenceResetEventHandler* owner = ZnSketchViewController::current();
    // Arguments in reading order: positions 6, 4, 2, 8, 0, 10, 12, 14.
    m_colorLabelMenu = std::make_unique<ZnMarkingMenu>(owner, 654, 639, 648, 653, 649, 652, 651, 650);
    // The argument order is the same as above, which puts 592 at position 2, 597 at 8, 595 at 10,
    // 621 at 12 and 603 at 14. Those are the positions prepareTextLayerMenu changes, so the two
    // must be kept in step.
    m_textLayerMenu = std::make_unique<ZnMarkingMenu>(owner, 599, 590, 592, 597, 591, 595, 621, 603);
    install(this);
    setLayerUI(&m_model.layerUIPort());
}

ZnLayerPaneController::~ZnLayerPaneController()
{
    // The port lies inside m_model, so it must be withdrawn before the members are destroyed.
    setLayerUI(nullptr);
    // Another controller may have installed itself since; its registration is left alone.
    if (ZnLayerPaneLink::instance() == this)
        install(nullptr);
    m_tracking.disconnectAll();
    releaseMenus();
    // Looks the pane up with at() because layerPane() would attach this dying controller again.
    // The slot may be empty, or its pane may already belong to another controller.
    if (ZnPane* held = ZnPaneMgr::instance().at(ZnPaneMgr::LayerPaneSlot))
        if (held->controller() == this)
            held->setController(nullptr);
}

ZnPane* ZnLayerPaneController::pane() { return layerPane(); }

// Each call makes this controller the pane's controller again, so even a plain lookup takes the
// pane over. The pane is used without a null test: the slot must be able to supply one.
ZnLayerPane* ZnLayerPaneController::layerPane()
{
    ZnLayerPane* pane = ZnPaneMgr::instance().paneIn<ZnLayerPane>(ZnPaneMgr::LayerPaneSlot);
    pane->setController(this);
    return pane;
}

// ---- showing and placing ----

void ZnLayerPaneController::showPane()
{
    ZnLayersIntroController& intro = ZnLayersIntroController::instance();
    if (intro.needsCheck()) {
        // Cleared before the question is asked, so the introduction is considered once and not at
        // each showing, whatever shouldShow answers.
        intro.setNeedsCheck(false);
        if (intro.shouldShow())
            intro.show();
    }
    // Must come before the pane is shown, so that queries made while it appears read the current
    // stack.
    followCurrentStack();
    ZnPaneController::showPane();
    // This stored flag is what resetPlacement reads to decide whether the pane should be shown.
    ZnModelessDialogManager::instance().setLayersEditorVisible(true);
}

void ZnLayerPaneController::hidePane()
{
    ZnPaneController::hidePane();
    ZnModelessDialogManager::instance().setLayersEditorVisible(false);
}

// Does not hide the pane directly: the request goes through the same kind of recorded action as
// other commands.
void ZnLayerPaneController::closeRequested()
{
    kyActionManager::instance().submitAction(new ZnDisplayEditorsAction(ZnDisplayEditorsAction::kLayers), true);
}

void ZnLayerPaneController::paneMoved()
{
    ZnLayerPane* pane = layerPane();
    // Moves made while the pane is being placed, or without a live window, are not the user's and
    // must not overwrite the stored position.
    if (!pane->hasLiveWindow() || pane->isPlacing())
        return;
    // The top-left corner (y grows upward).
    const kyUI::Rectangle f = pane->frame();
    // With an origin y of 100 and a height of 300, the stored y is 400. Fractions are dropped.
    ZnModelessDialogManager::instance().setLayersEditorPosition(int(f.x()), int(f.y() + f.height()));
}

void ZnLayerPaneController::resetPlacement()
{
    setPaneShown(this, layerPane(), ZnModelessDialogManager::instance().isLayersEditorVisible());
}

// Gives 0, 0 when the pane has no row for the position; otherwise the row's origin is converted in
// place to native coordinates and cut to whole numbers.
void ZnLayerPaneController::rowScreenPosition(int position, int& x, int& y)
{
    int px = 0, py = 0;
    if (!rowOrigin(position, px, py)) {
        x = y = 0;
        return;
    }
    kyUI::Point p(px, py);
    layerPane()->flipToNative(p);
    x = int(p.x);
    y = int(p.y);
}

bool ZnLayerPaneController::rowOrigin(int position, int& x, int& y) { return layerPane()->rowOrigin(position, x, y); }

void ZnLayerPaneController::setCurrentRow(int position) { layerPane()->setCurrentRow(position); }

// The model takes a whole-number scale, so any fraction of the pane's factor is dropped.
void ZnLayerPaneController::updateScale() { m_model.setUIScale(int(layerPane()->scaleFactor())); }

// Afterwards showColorLabelMenu returns -1, as does showLayerMenu on a text layer. The prepare
// methods use the menus without a null test and must not be called any more.
void ZnLayerPaneController::releaseMenus()
{
    m_model.deleteMarkingMenus();
    m_colorLabelMenu.reset();
    m_textLayerMenu.reset();
}

// ---- queries ----

void ZnLayerPaneController::followCurrentStack() { m_model.stackIndex = paint().GetCurrentStackIndex(); }

// Counts every layer of the stack, including a floating selection's layer; callers that want the
// user's layers subtract that one themselves.
int ZnLayerPaneController::layerCount() const { return paint().GetLayerCount(m_model.stackIndex); }

int ZnLayerPaneController::currentLayerPosition() const { return paint().GetCurrentLayerPosition(m_model.stackIndex); }

// The blend mode is looked up by layer handle, unlike the lock, colour and visibility queries, so
// the position is turned into a handle first.
int ZnLayerPaneController::currentLayerBlendMode() const
{
    return paint().GetLayerBlendMode(paint().GetLayerHandle(currentLayerPosition(), m_model.stackIndex),
                                     m_model.stackIndex);
}

int ZnLayerPaneController::layerColorTag(int position) const
{
    return paint().GetLayerColorTag(position, m_model.stackIndex);
}

bool ZnLayerPaneController::isLayerLocked(int position) const
{
    return paint().IsLayerLocked(position, m_model.stackIndex);
}

// A position outside 1 to layerCount() counts as not hidden, and the range test keeps it from
// reaching the paint core.
bool ZnLayerPaneController::isLayerHidden(int position) const
{
    return position >= 1 && position <= layerCount() && !paint().IsLayerVisible(position, m_model.stackIndex);
}

bool ZnLayerPaneController::isTransparencyLocked(int position) const
{
    return paint().GetPreserveTransparency(position, m_model.stackIndex) != 0;
}

// Outside a hold, and for negative positions such as -2, the model is asked each time. Within a
// hold the first answer for a position is kept as 0 or 1.
bool ZnLayerPaneController::isTextLayer(int position) const
{
    if (!m_held || position < 0)
        return m_model.isTextLayerAt(position);
    // A refresh asks of every row more than once.
    if (std::size_t(position) >= m_heldTextLayers.size())
        m_heldTextLayers.resize(std::size_t(position) + 1, -1);
    // Asking about position 5 with an empty list grows it to six entries of -1; only entry 5 is
    // then filled in.
    int8_t& known = m_heldTextLayers[std::size_t(position)];
    if (known < 0)
        known = m_model.isTextLayerAt(position) ? 1 : 0;
    return known == 1;
}

// With the current layer at 4 and a floating selection present, row 3 is the one shown as current.
int ZnLayerPaneController::currentRowPosition() const
{
    const int current = currentLayerPosition();
    return tempSelectionLayerPosition() >= 1 ? current - 1 : current;
}

bool ZnLayerPaneController::isCurrentLayer(int position) const { return position == currentRowPosition(); }

ilImageRef ZnLayerPaneController::layerThumbnail(int position, bool highlight, bool flag, bool dropAfter,
                                                 bool dropBefore, bool forDrag)
{
    return m_model.buildRowImage(position, highlight, flag, dropAfter, dropBefore, forDrag);
}

// Whether this hold is the outermost is settled from m_held before the body sets it. A nested hold
// leaves the remembered values as they are.
ZnLayerPaneController::RowsRefreshHold::RowsRefreshHold(ZnLayerPaneController& c)
    : m_controller(c), m_outermost(!c.m_held)
{
    if (!m_outermost)
        return;
    c.m_heldDisplayedCount = c.m_model.listedLayerCount();
    c.m_heldTempSelection = c.m_model.tempSelectionLayerPosition();
    // Answers from an earlier refresh may be out of date, because layers can change type or place
    // between holds.
    c.m_heldTextLayers.clear();
    // From here the queries use the remembered values, so those must be filled in first. Layers
    // must not be added, removed or reordered until the hold ends.
    c.m_held = true;
}

// A nested hold ends without effect, so the outer refresh goes on using its remembered values.
ZnLayerPaneController::RowsRefreshHold::~RowsRefreshHold()
{
    if (m_outermost)
        m_controller.m_held = false;
}

std::optional<ZnLayerRowPictureKey> ZnLayerPaneController::rowPictureKey(int position, bool highlight, bool flag,
                                                                         bool dropAfter, bool dropBefore) const
{
    ZnLayerRowPictureRequest request;
    request.position = position;
    request.stackIndex = m_model.stackIndex;
    request.scale = m_model.uiScale();
    // Compared with the shown row, not the paint core's current layer, so the row below a floating
    // selection gets the current look.
    request.current = position == currentRowPosition();
    request.dragged = highlight;
    request.dragMoved = flag;
    request.dropAfter = dropAfter;
    request.dropBefore = dropBefore;
    return layerRowPictureKey(request);
}

// Not a pure query: it moves the model to the current stack first, so that suppression is judged
// against that stack.
bool ZnLayerPaneController::mayRowsSkipRefresh()
{
    followCurrentStack();
    return m_model.isRefreshSuppressed();
}

bool ZnLayerPaneController::hasManyStaleLayers() const { return paint().CountStaleLayers(m_model.stackIndex) > 1; }

bool ZnLayerPaneController::isStrokeActive() const
{
    ZnSketchViewController* view = ZnSketchViewController::current();
    return view && view->strokeInProgress();
}

// The current layer as the list counts it: below a temporary selection layer.
bool ZnLayerPaneController::canDeleteLayer() const
{
    const int temp = tempSelectionLayerPosition() >= 1 ? 1 : 0;
    // One layer must remain besides a floating selection's: two layers of which one is the
    // floating selection give 2 <= 2, and deletion is refused.
    if (layerCount() <= 1 + temp)
        return false;
    return !isLayerLocked(currentLayerPosition() - temp);
}

bool ZnLayerPaneController::canMergeDown() const
{
    if (!canDeleteLayer())
        return false;
    const int p = currentLayerPosition() - (tempSelectionLayerPosition() >= 1 ? 1 : 0);
    // The bottom layer has nothing to merge into, and testing p >= 2 first keeps p - 1 at 1 or
    // above. The layer that receives the merge may be neither locked nor text.
    return p >= 2 && !isLayerLocked(p - 1) && !isTextLayer(p - 1);
}

bool ZnLayerPaneController::canMergeAll() const
{
    return layerCount() > 1 + (tempSelectionLayerPosition() >= 1 ? 1 : 0);
}

// Stricter than canRasterizeTextLayer, which also accepts a hidden layer or one with locked
// transparency.
bool ZnLayerPaneController::canEditTextLayer() const
{
    const int p = currentLayerPosition();
    return isTextLayer(p) && !isLayerLocked(p) && !isLayerHidden(p) && !isTransparencyLocked(p);
}

bool ZnLayerPaneController::canRasterizeTextLayer() const
{
    const int p = currentLayerPosition();
    return isTextLayer(p) && !isLayerLocked(p);
}

// ---- commands ----

void ZnLayerPaneController::refreshLayers(bool force)
{
    followCurrentStack();
    layerPane()->refreshRows(force, true);
}

void ZnLayerPaneController::finishPendingOperations()
{
    if (ZnSketchToolManager* tools = toolManager())
        tools->finishPendingOperations(true);
}

// Has an effect only while the selection tool is the current tool; force drops the selection
// whatever the layer's state.
void ZnLayerPaneController::updateSelectionTool(int position, bool force)
{
    ZnSketchToolManager* tools = toolManager();
    auto* select = tools ? dynamic_cast<ZnSelect*>(tools->currentTool()) : nullptr;
    if (!select)
        return;
    // A selection cannot follow onto a layer that takes no paint.
    if (force || isLayerLocked(position) || isLayerHidden(position))
        select->reset();
}

void ZnLayerPaneController::rememberSelection()
{
    if (ZnSketchToolManager* tools = toolManager())
        tools->rememberSelection();
}

void ZnLayerPaneController::restoreRememberedSelection(int position)
{
    ZnSketchToolManager* tools = toolManager();
    if (!tools)
        return;
    if (isLayerLocked(position) || isLayerHidden(position))
        tools->discardRememberedSelection();
    else
        tools->restoreRememberedSelection();
}

void ZnLayerPaneController::discardRememberedSelection()
{
    if (ZnSketchToolManager* tools = toolManager())
        tools->discardRememberedSelection();
}

void ZnLayerPaneController::selectLayer(int position)
{
    followCurrentStack();
    m_model.selectLayer(position);
}

void ZnLayerPaneController::performMarkingMenuCommand(int command)
{
    ZnSketchToolManager* tools = toolManager();
    // A missing manager, a missing tool and a tool of another type all end in the fallback below,
    // where adding an image does nothing.
    if (auto* mm = tools ? dynamic_cast<ZnMM*>(tools->toolById(kMarkingMenuToolId)) : nullptr) {
        mm->performCommand(command);
        return;
    }
    // Without the marking-menu tool the layer commands go to the model.
    if (command != kAddImageCommand)
        m_model.performCommand(unsigned(command));
}

// Pending tool work is finished first so that it lands on the layer it was begun on, before the
// new layer can become current.
void ZnLayerPaneController::addLayer()
{
    finishPendingOperations();
    followCurrentStack();
    m_model.runNewLayerOperation();
    // The position is read again here because the operation may have changed which layer is
    // current.
    updateSelectionTool(currentLayerPosition(), false);
}

void ZnLayerPaneController::addImage() { performMarkingMenuCommand(kAddImageCommand); }

void ZnLayerPaneController::addTextLayer() { performMarkingMenuCommand(kAddTextLayer); }

void ZnLayerPaneController::clearLayer() { kyActionManager::instance().submitAction(new ZnClearAction, true); }

// Follows the same order as the merges and rasterizing: finish pending work, run the command, then
// check the selection against whichever layer is current afterwards.
void ZnLayerPaneController::deleteLayer()
{
    finishPendingOperations();
    performMarkingMenuCommand(kDeleteLayer);
    updateSelectionTool(currentLayerPosition(), false);
}

void ZnLayerPaneController::mergeDown()
{
    finishPendingOperations();
    performMarkingMenuCommand(kMergeDown);
    updateSelectionTool(currentLayerPosition(), false);
}

void ZnLayerPaneController::mergeAll()
{
    finishPendingOperations();
    performMarkingMenuCommand(kMergeAll);
    updateSelectionTool(currentLayerPosition(), false);
}

void ZnLayerPaneController::rasterizeTextLayer()
{
    finishPendingOperations();
    performMarkingMenuCommand(kRasterizeTextLayer);
    updateSelectionTool(currentLayerPosition(), false);
}

// Nothing changes here directly; the action carries the number and position, with an empty text,
// and performLayerOperation is where such numbers are carried out.
void ZnLayerPaneController::submitOperation(int operation, int position)
{
    kyActionManager::instance().submitAction(new ZnLayersEditorOperationAction(operation, position, {}), true);
}

void ZnLayerPaneController::updateToolCursor()
{
    if (ZnSketchToolManager* tools = toolManager())
        if (kyTool* tool = tools->currentTool())
            tool->updateCursor(0, 0);
}

void ZnLayerPaneController::setLayerLocked(bool lock, int position)
{
    submitOperation(lock ? kLockLayer : kUnlockLayer, position);
}

void ZnLayerPaneController::setLayerHidden(bool hide, int position)
{
    submitOperation(hide ? kHideLayer : kShowLayer, position);
}

void ZnLayerPaneController::lockTransparency(int position)
{
    submitOperation(kLockTransparency, position);
    updateToolCursor();
}

void ZnLayerPaneController::unlockTransparency(int position)
{
    submitOperation(kUnlockTransparency, position);
    updateToolCursor();
}

void ZnLayerPaneController::setColorLabel(int command, int position)
{
    submitOperation(command, position);
    updateToolCursor();
}

// The number goes to the model's blend-mode request, so it must be a blend-mode operation such as
// blendOperationForIndex gives.
void ZnLayerPaneController::runLayerOperation(int operation)
{
    followCurrentStack();
    m_model.requestBlendMode(operation);
    layerPane()->refreshRows(false, true);
}

// The model's method names run crosswise: this one submits an action through submitReorderLayers,
// while moveLayer below calls the model's reorderLayers.
void ZnLayerPaneController::reorderLayers(int source, int destination)
{
    followCurrentStack();
    m_model.submitReorderLayers(source, destination);
}

void ZnLayerPaneController::moveLayer(int source, int destination)
{
    followCurrentStack();
    m_model.reorderLayers(source, destination);
}

void ZnLayerPaneController::blockRefresh(bool block, bool refreshWhenFree)
{
    m_model.blockRefresh(block, refreshWhenFree);
}

void ZnLayerPaneController::setLayerColorTag(int position, int tag)
{
    // Choosing the colour a layer already has must not mark the document as modified.
    if (layerColorTag(position) == tag)
        return;
    paint().SetLayerColorTag(tag, position, m_model.stackIndex);
    markDocumentModified();
}

// ---- the dispatcher ----

int ZnLayerPaneController::performLayerOperation(int operation, int position, const kyString::IString& text)
{
    followCurrentStack();
    int result = 0;
    if (operation >= kFirstColorLabel && operation <= kLastColorLabel) {
        // Operation 639 clears the tag and 641 sets tag 2. Colour labels leave the result at 0.
        setLayerColorTag(position, operation - kFirstColorLabel);
        refreshLayers(false);
    } else {
        // The model refreshes the rows itself (through its proxy).
        result = m_model.performOperation(operation, position, text);
    }
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->redraw();
    return result;
}

// ---- menus ----

int ZnLayerPaneController::popupMenu(kyMarkingMenu& menu, float x, float y, bool flag)
{
    return m_model.popupMenu(menu, x, y, flag);
}

void ZnLayerPaneController::prepareColorLabelMenu(int position)
{
    const int tag = layerColorTag(position);
    // Exactly one item gets a marked command. For tag 2, position 0 gets 641, while tag 1 at
    // position 2 gets the unmarked 648.
    for (int k = 0; k < 8; ++k)
        m_colorLabelMenu->setItemCommand(kColorTagPositions[k],
                                         k == tag ? kFirstColorLabel + k : kFirstUnmarkedColorLabel + k);
}

// The text test looks at the current layer; the lock, visibility and transparency tests look at
// the given position.
void ZnLayerPaneController::prepareTextLayerMenu(int position)
{
    const int current = currentLayerPosition();
    const bool locked = isLayerLocked(position), hidden = isLayerHidden(position);
    const bool text = isTextLayer(current);
    m_textLayerMenu->setItemEnabled(14, !locked && !hidden && !isTransparencyLocked(position) && text);
    // When the current layer is not text, item 12 keeps its earlier state, whereas item 14 is
    // disabled.
    if (text)
        m_textLayerMenu->setItemEnabled(12, !locked);
    m_textLayerMenu->setItemEnabled(2, layerCount() > 1 && !locked);
    // Items 10 and 8 are toggles: each is given the operation that reverses the layer's present
    // state.
    m_textLayerMenu->setItemCommand(10, locked ? kUnlockLayer : kLockLayer);
    m_textLayerMenu->setItemCommand(8, hidden ? kShowLayer : kHideLayer);
}

int ZnLayerPaneController::showColorLabelMenu(int position, float x, float y, bool flag)
{
    if (!m_colorLabelMenu || !m_colorLabelMenu->markMenu())
        return -1;
    prepareColorLabelMenu(position);
    const int result = popupMenu(*m_colorLabelMenu, x, y, flag);
    // The unmarked labels stand for the same colours.
    int command = result;
    // The two ranges lie 8 apart, so 650 becomes 642, which is tag 3. A result of -1 matches
    // neither range and submits nothing.
    if (command >= kFirstUnmarkedColorLabel && command < kFirstUnmarkedColorLabel + 8)
        command -= kFirstUnmarkedColorLabel - kFirstColorLabel;
    if (command >= kFirstColorLabel && command <= kLastColorLabel)
        setColorLabel(command, position);
    // Returns the menu's own number, so an unmarked choice comes back as 650 and not as 642.
    return result;
}

int ZnLayerPaneController::showLayerMenu(int position, float x, float y, bool flag)
{
    followCurrentStack();
    kyMarkingMenu* menu = m_textLayerMenu.get();
    // The current layer's type, not that of the layer at position, decides which menu appears.
    if (!isTextLayer(currentLayerPosition())) {
        // The model's menu is brought up to date before its pointer is fetched.
        m_model.updateLayerMenu();
        menu = m_model.layerMenu();
    } else if (menu) {
        prepareTextLayerMenu(position);
    }
    if (!menu)
        return -1;
    const int result = popupMenu(*menu, x, y, flag);
    // The test above must come first: as an unsigned number, -1 would turn into a huge command.
    if (result != -1)
        m_model.performCommand(unsigned(result));
    return result;
}
