/*
 * Connects the brush pane with the brush library, the palette commands, the brush-set menu and the
 * brush editor. Requests from the pane go down to the palette and the library; changes of the
 * current brush come back up through the pane link, which is null until a pane exists and is
 * therefore tested before use. The palette proxy supplies dialogs and window owners, and the menu
 * asks what is allowed before it offers a command. Menu commands that may alter the sets are
 * followed by a delayed reload, run by a timer. Visibility and placement are recorded in the
 * modeless dialog manager.
 */
#include "panes/brush_pane/brush_pane_controller.h"

#include "panes/brush_pane/brush_pane.h"
#include "panes/framework/pane_manager.h"

#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/win_mark_menu.h"
#include "panes/brush_pane/brush_pane_link.h"
#include "panes/framework/pane.h"
#include "platform/w32/w32.h"
#include "tools/brush/brush_selection.h"
#include "tools/core/sketch_tool_manager.h"
#include "ui/factory.h"
#include "ui/timer.h"
#include "windows/modeless/editor_controllers.h"
#include "windows/modeless/modeless_dialog_manager.h"

#include <cmath>

using kyString::IString;

namespace {

ZnBrushLibrary& library() { return ZnBrushLibrary::instance(); }

// Two separate commands count as filling, and both are treated alike wherever stroke shapes are
// concerned.
bool isFillBrush(int id) { return library().isFloodFillCommand(id) || library().isFloodFillAllCommand(id); }

void suspendStrokeShapes()
{
    if (ZnSketchToolManager::exists())
        ZnSketchToolManager::instance()->suspendStrokeShapeMode();
}

// Whether any brush of the set is one of the quick-access brushes.
bool setHoldsQuickBrush(int set)
{
    // Stops at the first hit; an empty set holds none.
    for (int i = 0; i < library().groupSize(set); ++i)
        if (library().isQuickCommand(library().commandAt(set, i)))
            return true;
    return false;
}

}  // namespace

// --- the palette proxy ---

ZnBrushPaletteControllerProxy::ZnBrushPaletteControllerProxy(ZnBrushPaneController& pane)
    : m_pane(pane),
      m_ownHandler(new ZnWin32BrushPersistenceHandler([]() -> w32::HWND {
          // The link is looked up at each call, not when the handler is made. At that time the
          // controller is still being constructed, and calling instance() would re-enter its own
          // initialisation. It also lets the handler follow a pane that is created or destroyed
          // later.
          ZnBrushPaneLink* link = ZnBrushPaneController::instance().paneLink();
          return link ? link->nativeWindow() : nullptr;
      })),
      m_handler(m_ownHandler.get())
{}

void ZnBrushPaletteControllerProxy::setPersistenceHandler(ZnBrushPersistenceHandler* handler)
{
    // Null brings back the built-in handler, so m_handler is never left empty and the file
    // choosers can use it without a test.
    m_handler = handler ? handler : m_ownHandler.get();
}

bool ZnBrushPaletteControllerProxy::chooseImportFile(IString& path, int kind)
{
    return m_handler->chooseImportFile(path, kind);
}

bool ZnBrushPaletteControllerProxy::chooseExportFile(IString& path, int kind)
{
    return m_handler->chooseExportFile(path, kind);
}

void ZnBrushPaletteControllerProxy::nameEditorOrigin(int& x, int& y)
{
    const kyUI::Rectangle frame = m_pane.windowRect();
    // Ten pixels in from the pane's corner: a pane at (100, 200) puts the editor at (110, 210).
    x = int(frame.x()) + 10;
    y = int(frame.y()) + 10;
}

w32::HWND ZnBrushPaletteControllerProxy::dialogOwner()
{
    ZnBrushPaneLink* link = m_pane.paneLink();
    w32::HWND owner = link ? link->nativeWindow() : nullptr;
    // Before the pane has a native window, dialogs are owned by the thread's active window, which
    // can be null as well.
    return owner ? owner : w32::GetActiveWindow();
}

// kind is a set of bits, tested independently. Bit 1 rebuilds the pane and bit 16 only lays it out
// again; both bring its visibility in line with the stored flag. With 17 both branches run, the
// rebuild first.
void ZnBrushPaletteControllerProxy::afterReset(int kind)
{
    if (kind & 1) {
        m_pane.rebuildPane();
        m_pane.syncVisibility();
    }
    if (kind & 16) {
        m_pane.syncVisibility();
        if (ZnBrushPaneLink* link = m_pane.paneLink())
            link->relayout();
    }
}

// --- the brush-set marking menu ---

ZnBrushMM::ZnBrushMM(ZnBrushPaneController& controller)
    : m_controller(controller),
      m_menu(new ZnMarkingMenu(nullptr, kNewBrush, kNewSet, kDeleteSet, kCopyBrush, kRenameSet, kDeleteBrush,
                               kImportSet, kExportSet))
{}

ZnBrushMM::~ZnBrushMM() = default;

// After this the object stays usable, but choose() and show() find no menu and return -1.
void ZnBrushMM::releaseMenu() { m_menu.reset(); }

// The two delete commands ask the controller, which also protects quick-access brushes; the others
// ask the palette directly. An unknown command is disabled.
bool ZnBrushMM::isEnabled(int command)
{
    ZnBrushPaletteController& palette = m_controller.palette();
    switch (command) {
    case kNewBrush:
        return palette.canCreateCustomBrush();
    case kNewSet:
        return palette.canAddBrushSet();
    case kDeleteSet:
        return m_controller.canDeleteBrushSet();
    case kCopyBrush:
        return palette.canAddBrush();
    case kRenameSet:
        return palette.canRenameBrushSet();
    case kDeleteBrush:
        return m_controller.canDeleteBrush();
    case kImportSet:
        return palette.canImportBrushSet();
    case kExportSet:
        return palette.canExportBrushSet();
    default:
        return false;
    }
}

int ZnBrushMM::choose(int x, int y)
{
    return m_menu && m_menu->markMenu() ? m_menu->markMenu()->popup(float(x), float(y), true) : -1;
}

int ZnBrushMM::show(int x, int y)
{
    if (!m_menu || !m_menu->markMenu())
        return -1;
    // The map goes from menu position to command, and items are enabled by position. A position
    // with command 0 is left alone. The states are worked out before every popup, since they
    // depend on the current brush and set.
    std::map<int, int> commands;
    m_menu->commandsByPosition(commands);
    for (const auto& entry : commands)
        if (entry.second != 0)
            m_menu->setItemEnabled(entry.first, isEnabled(entry.second));
    // Only a positive result is a command; -1 and 0 are returned without running anything.
    const int chosen = choose(x, y);
    if (chosen > 0)
        perform(chosen);
    return chosen;
}

// Does not ask isEnabled() again, so a caller other than show() has to check first. Unknown
// commands are ignored.
void ZnBrushMM::perform(int command)
{
    ZnBrushPaletteController& palette = m_controller.palette();
    switch (command) {
    case kNewBrush:
        palette.newCustomBrush();
        break;
    case kNewSet:
        palette.newBrushSet();
        break;
    case kDeleteSet:
        palette.deleteBrushSet();
        break;
    case kCopyBrush:
        palette.copyBrush();
        break;
    case kRenameSet:
        palette.renameBrushSet();
        break;
    case kDeleteBrush:
        palette.deleteBrush();
        break;
    case kImportSet:
        palette.importBrushSet();
        break;
    case kExportSet:
        palette.exportBrushSet();
        break;
    default:
        break;
    }
}

// --- the pane controller ---

ZnBrushPaneController& ZnBrushPaneController::instance()
{
    static ZnBrushPaneController controller;
    return controller;
}

// The proxy and the menu receive a controller that is not finished yet, so their constructors may
// only store the reference and must not call through it.
ZnBrushPaneController::ZnBrushPaneController()
    : m_palette(new ZnBrushPaletteControllerProxy(*this)),
      m_brushMenu(new ZnBrushMM(*this)),
      m_refreshTimer(new kyUI::Timer(kRefreshDelay))
{
    m_refreshTimer->timeoutSignal.connect(kyRTB::bind(this, &ZnBrushPaneController::onRefreshTimer));
}

// Stopped and disconnected before the members go, so that no timeout arrives at a destroyed
// controller.
ZnBrushPaneController::~ZnBrushPaneController()
{
    m_refreshTimer->stop();
    m_refreshTimer->timeoutSignal.disconnectAll();
}

ZnPane* ZnBrushPaneController::pane() { return m_link ? m_link->pane() : nullptr; }

void ZnBrushPaneController::showPane()
{
    // The pane is made on its first show; it links itself to this controller.
    if (!m_link)
        ZnPaneMgr::instance().paneIn<ZnBrushPane>(ZnPaneMgr::BrushPaneSlot);
    ZnPaneController::showPane();
    // The flag is what syncVisibility() reads later to show or hide the pane again, so showing and
    // hiding both have to record it.
    ZnModelessDialogManager::instance().setBrushPaletteVisible(true);
}

void ZnBrushPaneController::hidePane()
{
    ZnPaneController::hidePane();
    ZnModelessDialogManager::instance().setBrushPaletteVisible(false);
}

// Moves made while the pane is being placed are ignored; otherwise placing it would overwrite the
// stored position with intermediate ones. What is stored is the palette's frame, not that of the
// whole window.
void ZnBrushPaneController::paneMoved()
{
    ZnPane* shown = pane();
    if (!shown || shown->isPlacing())
        return;
    const kyUI::Rectangle frame = m_link->paletteFrame();
    ZnModelessDialogManager& manager = ZnModelessDialogManager::instance();
    manager.setBrushPalettePosition(int(frame.x()), int(frame.y()));
    manager.setBrushPaletteSize(int(frame.width()), int(frame.height()));
    kyUI::Window* main = kyUI::Factory::instance() ? kyUI::Factory::instance()->mainWindow() : nullptr;
    manager.setBrushPaletteDockPosition(shown->dockCodeFor(main));
}

// Replaces the contents of out and keeps the order of the quick commands, which decides the cell
// each brush gets in the pane.
void ZnBrushPaneController::getQuickAccessBrushes(std::vector<ZnBrushInfo>& out, bool reload)
{
    ZnQuickAccessBrushesData& data = ZnQuickAccessBrushesData::instance().refresh(reload);
    out.clear();
    out.reserve(data.quickCommands.size());
    for (std::uint32_t id : data.quickCommands) {
        ZnBrushInfo info;
        data.fillItem(id, info);
        out.push_back(info);
    }
}

bool ZnBrushPaneController::getBrushGroups(std::vector<ZnBrushSetInfo>& out)
{
    return ZnQuickAccessBrushesData::instance().collectGroups(out);
}

// An edit changes only how the brush's cell looks, so that cell alone is refreshed. Otherwise the
// editor is brought up to date, unless the change came from the editor itself or the palette UI is
// forced. The general refresh follows in both cases.
void ZnBrushPaneController::onCurrentBrushChanged(bool brushEdited, bool fromEditor)
{
    if (brushEdited) {
        if (m_link)
            m_link->refreshBrush(currentBrushCommand());
    } else if (!isPaletteUIForced() && !fromEditor) {
        brushUI().refreshBrushEditor();
    }
    refresh();
}

void ZnBrushPaneController::refresh()
{
    if (isFillBrush(currentBrushCommand()))
        suspendStrokeShapes();
    // Not forced, so a pane already showing this brush skips the work of marking it again.
    showCurrentBrush(false);
    refreshPreview();
}

void ZnBrushPaneController::selectBrush(int brushId)
{
    // The palette learns the brush and the set that holds it before the brush change is made.
    m_palette->selectBrush(brushId, library().groupIndexOfCommand(brushId), false);
    ZnBrushPaletteController::changeBrush(brushId);
}

void ZnBrushPaneController::showCurrentBrush(bool force)
{
    if (m_link)
        m_link->selectBrush(currentBrushCommand(), force);
}

void ZnBrushPaneController::refreshPreview()
{
    if (m_link)
        m_link->refreshPreview();
}

// Stroke shapes do not go with a fill brush, so choosing one while filling switches back to the
// default brush. With any other brush nothing happens.
void ZnBrushPaneController::onStrokeShapeChosen()
{
    if (!isFillBrush(currentBrushCommand()))
        return;
    selectBrush(defaultBrush());
    suspendStrokeShapes();
    if (m_link)
        m_link->selectBrush(defaultBrush(), false);
}

void ZnBrushPaneController::onPenDown()
{
    if (m_link)
        m_link->hideLibrary();
}

void ZnBrushPaneController::rebuildPane()
{
    if (m_link)
        m_link->refresh();
    // A built pane already ends its refresh on the default brush; selecting it here covers the
    // case where there is no pane.
    selectBrush(defaultBrush());
}

void ZnBrushPaneController::syncVisibility()
{
    ZnPaneController::setPaneShown(this, pane(), ZnModelessDialogManager::instance().isBrushPaletteVisible());
}

int ZnBrushPaneController::showBrushMenu(int x, int y) { return m_brushMenu ? m_brushMenu->show(x, y) : -1; }

int ZnBrushPaneController::runBrushSetMenu(int x, int y)
{
    const int chosen = showBrushMenu(x, y);
    // The reload is left to the timer instead of being done straight after the menu. A dismissed
    // menu starts nothing.
    if (chosen > 0)
        startRefreshTimer();
    return chosen;
}

void ZnBrushPaneController::startRefreshTimer() { m_refreshTimer->start(); }

void ZnBrushPaneController::releaseBrushMenu()
{
    if (m_brushMenu)
        m_brushMenu->releaseMenu();
}

void ZnBrushPaneController::onRefreshTimer(kyUI::Timer*)
{
    // Stopping the timer first makes this a single run per start.
    m_refreshTimer->stop();
    // The open set is noted before the reload, because showing the current brush opens that
    // brush's own set. If the user worked in set 3 and the current brush lives in set 1, the pane
    // turns to set 1 and is then put back on 3, in the palette and in the pane.
    const int group = m_palette->currentBrushSet();
    if (m_link)
        m_link->reloadLibrary();
    // Forced, since the brush id is usually unchanged and the pane would otherwise skip it,
    // leaving the reloaded cells unmarked.
    showCurrentBrush(true);
    m_palette->setCurrentBrushSet(group);
    if (m_link)
        m_link->selectGroupAt(group);
}

void ZnBrushPaneController::showBrushEditor()
{
    ZnEditorController* editor = ZnEditorControllers::installed().brushEditor;
    if (editor && !editor->isShown())
        editor->show();
}

void ZnBrushPaneController::toggleBrushEditor()
{
    ZnEditorController* editor = ZnEditorControllers::installed().brushEditor;
    if (!editor)
        return;
    // Without an installed editor the call has already returned, so just the two visible states
    // remain.
    if (editor->isShown())
        editor->hide();
    else
        editor->show();
}

bool ZnBrushPaneController::canDeleteBrushSet()
{
    // One quick-access brush in the set is enough to refuse, as deleting the set would take away a
    // brush the palette shows.
    return m_palette->canDeleteBrushSet() && !setHoldsQuickBrush(m_palette->currentBrushSet());
}

bool ZnBrushPaneController::canDeleteBrush()
{
    // The same protection for a single brush: it has to leave the quick-access list before it can
    // be deleted.
    return m_palette->canDeleteBrush() && !library().isQuickCommand(m_palette->currentBrush());
}

bool ZnBrushPaneController::isGroupFull(int group) { return library().isGroupFull(group); }

bool ZnBrushPaneController::groupAcceptsBrushes(int group) { return library().groupAcceptsDrops(group); }

bool ZnBrushPaneController::groupReleasesBrushes(int group) { return library().groupAllowsDragOut(group); }

void ZnBrushPaneController::groupDisplayName(IString& out, int group) { out = library().groupDisplayName(group); }

bool ZnBrushPaneController::renameGroup(int group, const IString& name)
{
    return library().setGroupDisplayName(group, name);
}

void ZnBrushPaneController::brushKindText(IString& out, int brushId) { out = library().kindNameForCommand(brushId); }

void ZnBrushPaneController::renameBrush(int brushId, const IString& name) { library().renameBrush(brushId, name); }

bool ZnBrushPaneController::placeQuickBrush(int brushId, int targetBrushId)
{
    // The dragged brush must exist and the target must occupy a quick-access slot; if either
    // fails, the list stays unchanged and the result is false.
    if (!library().hasBrushForCommand(brushId) || !library().isQuickCommand(targetBrushId))
        return false;
    return library().replaceQuickCommand(brushId, targetBrushId);
}

bool ZnBrushPaneController::moveBrush(int brushId, int group, int beforeBrushId)
{
    return library().moveBrush(brushId, group, beforeBrushId);
}

bool ZnBrushPaneController::currentBrushExists() { return library().hasBrushForCommand(currentBrushCommand()); }
