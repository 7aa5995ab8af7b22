/*
 * Carries out the commands of the brush palette: choosing, moving, creating, copying and deleting
 * brushes, and managing the sets that hold them. The selection in m_currentBrush and
 * m_currentBrushSet is separate from the applied brush, because selectBrush() can select without
 * applying. Brushes and sets are edited directly in the shared library, while a change of the
 * applied brush is submitted as an action. The delete commands do not repeat the checks of
 * canDeleteBrush() and canDeleteBrushSet(), so those have to be asked beforehand.
 */
#include "brush_editor/palette/brush_palette_controller.h"

#include "brush_editor/palette/brush_set_name_editor.h"
#include "brush_editor/palette/new_custom_brush_dialog.h"
#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "brushes/library/localized_text.h"
#include "canvas/document/view_actions.h"
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "marking_menus/menus/item_catalogue.h"
#include "services/actions/action_manager.h"
#include "services/preferences/user_preference.h"
#include "services/shell/message_box.h"
#include "tools/actions/brush_actions.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/pads/brush_resize_pad.h"
#include "windows/modeless/modeless_dialog_manager.h"

using kyString::IString;

namespace {

const IString kPaletteWidthKey(u"Brush Palette Width");
constexpr int kPaletteWidthDefault = 3;
constexpr int kPaletteEditor = 2;  // the brush palette among the editors

const char16_t kImportFailure[] = u"Custom brush imports failure.";
const char16_t kImportFailureDetail[] =
    u"Either the brush already exists in the palette or the file is not a valid brush file.";

ZnBrushLibrary& library() { return ZnBrushLibrary::instance(); }

void submitChangeBrush(int brushId)
{
    kyActionManager::instance().submitAction(new ZnChangeBrushAction(brushId), true);
}

// Returns a reference to the one shared pointer, so setInstance() and the destructor can write it.
// It is null until a controller is set.
ZnBrushPaletteController*& windowController()
{
    static ZnBrushPaletteController* controller = nullptr;
    return controller;
}

// The first show of a run brings the resize pad up with the palette.
bool& firstShowPending()
{
    static bool pending = true;
    return pending;
}

// The brush's place in the marking menus, when the marking-menu tool exists.
bool isPlacedInMarkingMenu(int brushId)
{
    ZnMM* menus = ZnMM::instance();
    if (!menus)
        return false;
    // Starts as the brush id, which is what the menus are searched for unless findMarkingMenuItem
    // writes another command.
    int command = brushId;
    findMarkingMenuItem(brushId, &command);
    return menus->menusContainCommand(command);
}

bool isBuiltInBrush(int brushId)
{
    // As unsigned, a negative id becomes a huge number, so this one comparison also rules out ids
    // below 0: -1 turns into 4294967295 and is not built in.
    return static_cast<unsigned>(brushId) < static_cast<unsigned>(ZnBrushPaletteController::kBuiltInBrushLimit);
}

}  // namespace

// The set is looked up from m_currentBrush, so that member has to stay declared before
// m_currentBrushSet; members are initialised in the order of their declaration, not of this list.
ZnBrushPaletteController::ZnBrushPaletteController()
    : m_currentBrush(appliedBrushCommand()),
      m_currentBrushSet(library().groupIndexOfCommand(m_currentBrush)),
      m_presetSetName(u"PresetBrushes"),
      m_paletteWidth(kyUserPreferenceInt::registerOrGet(kPaletteWidthKey, kPaletteWidthDefault))
{
    kyPreferenceResetEventHandler::registerHandler(this);
}

ZnBrushPaletteController::~ZnBrushPaletteController()
{
    // Cleared only when it still points here, so destroying one controller does not unregister
    // another that has taken its place.
    if (windowController() == this)
        windowController() = nullptr;
    kyPreferenceResetEventHandler::unregisterHandler(this);
}

ZnBrushPaletteController* ZnBrushPaletteController::instance() { return windowController(); }

void ZnBrushPaletteController::setInstance(ZnBrushPaletteController* controller) { windowController() = controller; }

void ZnBrushPaletteController::show()
{
    if (firstShowPending()) {
        firstShowPending() = false;
        ZnBrushResizePad& pad = ZnBrushResizePad::instance();
        // toggleVisible() would hide a pad that is already up, hence the check.
        if (!pad.isShown())
            pad.toggleVisible();
    }
    ZnModelessDialogManager::instance().setBrushPaletteVisible(true);
}

void ZnBrushPaletteController::hide() { ZnModelessDialogManager::instance().setBrushPaletteVisible(false); }

bool ZnBrushPaletteController::canChangeBrush() { return !isBrushCaptureMode(); }

// Picks the tool that fits the brush: one of the two fill tools for a fill brush, the brush tool
// for all others. The selection members are left alone, and canChangeBrush() is not asked here.
void ZnBrushPaletteController::changeBrush(int brushId)
{
    int tool = kBrushToolId;
    if (library().isFloodFillCommand(brushId))
        tool = kFloodFillToolId;
    else if (library().isFloodFillAllCommand(brushId))
        tool = kFloodFillAllToolId;
    ZnSketchToolManager* tools = ZnSketchToolManager::exists() ? ZnSketchToolManager::instance() : nullptr;
    // Pending work is finished before the new brush is submitted, so it ends under the old one.
    // The tool is switched last.
    if (tools)
        tools->finishPendingOperations(0);
    submitChangeBrush(brushId);
    if (tools)
        tools->setCurrentTool(tool);
}

void ZnBrushPaletteController::leaveFillBrush()
{
    const int current = currentBrushCommand();
    if (library().isFloodFillCommand(current) || library().isFloodFillAllCommand(current))
        changeBrush(0);
}

void ZnBrushPaletteController::selectBrush(int brushId, int setIndex, bool apply)
{
    if (apply && library().hasBrushForCommand(brushId))
        changeBrush(brushId);
    // The selection moves even when the brush was not applied or the library does not know it.
    m_currentBrush = brushId;
    m_currentBrushSet = setIndex;
}

// Moves the selected brush to the place of targetId in the given set. Dropping it on itself, a
// brush that may not move and a move the library refuses all leave everything as it was.
void ZnBrushPaletteController::dropBrush(int targetId, int setIndex)
{
    if (setIndex == m_currentBrushSet && targetId == m_currentBrush)
        return;
    // -1 stands for a move within the brush's own set: with set 2 selected, a drop in set 2 passes
    // -1 and a drop in set 4 passes 4.
    const int destination = setIndex == m_currentBrushSet ? -1 : setIndex;
    if (!isCurrentBrushMovable() || !library().moveBrush(m_currentBrush, destination, targetId))
        return;
    // Worked out after the move but before m_currentBrush is overwritten. If the library no longer
    // has the dragged id, the applied brush is submitted again.
    const int reselect = library().hasBrushForCommand(m_currentBrush) ? m_currentBrush : appliedBrushCommand();
    m_currentBrush = targetId;
    m_currentBrushSet = setIndex;
    refresh(true);
    submitChangeBrush(reselect);
}

bool ZnBrushPaletteController::isBrushMovable(int brushId) { return library().allowsDragOutForCommand(brushId); }

// Makes index name a set with room. A valid set that is not full is kept; otherwise a new one is
// inserted after the current set and index moves to it, so with set 2 current the result is 3. On
// false index may have changed, so callers must not go on using it.
bool ZnBrushPaletteController::ensureWritableSet(int& index)
{
    if (library().isValidGroupIndex(index) && !library().isGroupFull(index))
        return true;
    index = clampSetIndex(m_currentBrushSet);
    if (!library().insertGroupAfter(IString(), index))
        return false;
    ++index;
    return true;
}

bool ZnBrushPaletteController::collapseOtherSets(int index)
{
    if (!*kyUserPreferenceBool::registerOrGet(IString(u"AutoCollapse"), false))
        return false;
    bool marked = false;
    for (int g = 0; g < library().groupCount(); ++g)
        if (g != index)
            marked = library().setGroupCollapsed(g, true) || marked;
    return marked;
}

void ZnBrushPaletteController::requestClose()
{
    kyActionManager::instance().submitAction(new ZnDisplayEditorsAction(kPaletteEditor), true);
}

void ZnBrushPaletteController::showMessage(const IString& text, const IString& detail)
{
    // An empty detail is passed on as it is and not looked up as a text to translate.
    showMessageBox(localizedText(text), detail.isEmpty() ? detail : localizedText(detail), 0, 0, kyAnswerOK, IString());
}

bool ZnBrushPaletteController::confirm(const IString& text)
{
    return showMessageBox(localizedText(text), IString(), 0, 1, kyAnswerOK, IString()) == kyAnswerOK;
}

// False means that a library step failed. A cancelled dialog and a failed import, which has shown
// its message, both return true.
bool ZnBrushPaletteController::newCustomBrush()
{
    bool copyCurrent = true;
    int kind = 0;
    IString path;
    if (!runNewCustomBrushDialog(dialogOwner(), copyCurrent, kind, path))
        return true;
    int set = -1;
    // No path means a brush is made here, by copying or from the chosen kind; with a path, the
    // file is imported into the current set.
    if (path.isEmpty()) {
        set = m_currentBrushSet;
        if (!ensureWritableSet(set))
            return false;
        int id = 0;
        bool made = false;
        if (copyCurrent) {
            // The selection may name a brush the library does not have; the applied one is then
            // copied instead.
            const int source = library().hasBrushForCommand(m_currentBrush) ? m_currentBrush : appliedBrushCommand();
            made = library().duplicateBrush(source, id, set, -1, false, true);
        } else {
            made = library().newCustomBrushOfType(set, kind, id);
        }
        if (!made)
            return false;
        m_currentBrush = id;
        submitChangeBrush(id);
    } else {
        set = clampSetIndex(m_currentBrushSet);
        if (!library().importSetInto(path, set)) {
            showMessage(IString(kImportFailure), IString(kImportFailureDetail));
            return true;
        }
    }
    if (set != -1)
        m_currentBrushSet = set;
    library().setGroupCollapsed(m_currentBrushSet, false);
    collapseOtherSets(m_currentBrushSet);
    refresh(true);
    return true;
}

void ZnBrushPaletteController::selectAfterRemoval(int next)
{
    // Looked up after the removal, because deleting a set can shift the index of those behind it.
    m_currentBrushSet = library().groupIndexOfCommand(next);
    m_currentBrush = next;
    submitChangeBrush(next);
    refresh(true);
}

bool ZnBrushPaletteController::deleteBrush()
{
    if (!confirm(IString(u"Are you sure you want to delete this brush?")))
        return false;
    // The neighbour is found while the brush still has its place in the set; after the removal
    // there would be nothing to start from.
    const int next = library().neighbourCommand(m_currentBrush, -1);
    // If the library refuses, the selection stays and the result is still true; false is kept for
    // a user who declined.
    if (!library().removeBrush(m_currentBrush))
        return true;
    selectAfterRemoval(next);
    return true;
}

bool ZnBrushPaletteController::copyBrush()
{
    // A local copy, since ensureWritableSet() may point it at a newly added set.
    int set = m_currentBrushSet;
    if (!ensureWritableSet(set))
        return false;
    int id = 0;
    if (!library().duplicateBrush(m_currentBrush, id, set, -1, true, false))
        return true;
    submitChangeBrush(id);
    refresh(true);
    return true;
}

bool ZnBrushPaletteController::newBrushSet()
{
    if (library().insertGroupAfter(IString(), clampSetIndex(m_currentBrushSet)))
        refresh(true);
    return true;
}

bool ZnBrushPaletteController::deleteBrushSet()
{
    if (!confirm(IString(u"Are you sure you want to delete this brush set?")))
        return false;
    if (!library().isValidGroupIndex(m_currentBrushSet))
        return false;
    // Found before the set is deleted, as both the brush and the set index are needed to look for
    // it.
    const int next = library().neighbourCommand(m_currentBrush, m_currentBrushSet);
    if (!library().deleteGroup(m_currentBrushSet))
        return false;
    selectAfterRemoval(next);
    return true;
}

bool ZnBrushPaletteController::renameBrushSet()
{
    if (!library().isValidGroupIndex(m_currentBrushSet))
        return true;
    int x = 0, y = 0;
    nameEditorOrigin(x, y);
    IString name = library().groupDisplayName(m_currentBrushSet);
    // Asks again until a name is left after trimming or the user cancels. A name of spaces alone
    // counts as empty, and the trimmed text is what the next round starts with.
    for (;;) {
        if (!runBrushSetNameEditor(dialogOwner(), name, x, y))
            return false;
        name.stripLeading(u' ').stripTrailing(u' ');
        if (!name.isEmpty())
            break;
        showMessage(IString(u"The brush set name is already used or empty. Please rename it."), IString());
    }
    if (!library().setGroupDisplayName(m_currentBrushSet, name))
        return false;
    refresh(true);
    return true;
}

bool ZnBrushPaletteController::importBrushSet()
{
    IString path;
    if (!chooseImportFile(path, kSetFileKind))
        return false;
    const int set = clampSetIndex(m_currentBrushSet);
    if (!library().importSetAfter(path, set)) {
        showMessage(IString(kImportFailure), IString(kImportFailureDetail));
        return false;
    }
    // The imported set sits right behind the one it was inserted after, so with set 2 current, set
    // 3 becomes the selected one.
    m_currentBrushSet = set + 1;
    return true;
}

bool ZnBrushPaletteController::exportBrushSet()
{
    // Checked before the file dialog, so the user is not asked for a file that would hold nothing.
    if (library().groupSize(m_currentBrushSet) == 0) {
        showMessage(IString(u"This brush set is empty. No brushes are exported."), IString());
        return false;
    }
    IString path;
    if (!chooseExportFile(path, kSetFileKind))
        return false;
    return library().exportGroup(m_currentBrushSet, path);
}

bool ZnBrushPaletteController::canCreateCustomBrush() { return !library().isLibraryFull() && canAddBrush(); }

bool ZnBrushPaletteController::canAddBrushSet() { return library().groupCount() < kMaxSets; }

bool ZnBrushPaletteController::canExportBrushSet() { return library().isValidGroupIndex(m_currentBrushSet); }

bool ZnBrushPaletteController::canDeleteBrushSet()
{
    if (!library().isValidGroupIndex(m_currentBrushSet))
        return false;
    if (!ZnMM::instance())
        return true;
    for (int i = 0; i < library().groupSize(m_currentBrushSet); ++i) {
        // A single built-in brush or one placed in the marking menus is enough to keep the whole
        // set.
        const int id = library().commandAt(m_currentBrushSet, i);
        if (isBuiltInBrush(id) || isPlacedInMarkingMenu(id))
            return false;
    }
    return true;
}

bool ZnBrushPaletteController::canDeleteBrush()
{
    return library().hasBrushForCommand(m_currentBrush) && !isBuiltInBrush(m_currentBrush) &&
           !isPlacedInMarkingMenu(m_currentBrush);
}

// The fill, blur and sharpen brushes cannot serve as the start of a new one. A full current set
// does not rule it out by itself, since ensureWritableSet() can add another.
bool ZnBrushPaletteController::canAddBrush()
{
    const int id = m_currentBrush;
    if (library().isFloodFillCommand(id) || library().isFloodFillAllCommand(id) || library().isBlurCommand(id) ||
        library().isSharpenCommand(id))
        return false;
    return !library().isGroupFull(m_currentBrushSet) || !library().isGroupFull(-1);
}

void ZnBrushPaletteController::beforeReset(int kind)
{
    // Only the lowest bit matters: kinds 1 and 3 reset the brushes, kind 2 does nothing here.
    if (!(kind & 1))
        return;
    kyUserPreference::resetByName(kPaletteWidthKey);
    library().resetToDefaults();
    // Done after the library is reset, so the menu items are replaced from the restored brushes.
    if (ZnMM* menus = ZnMM::instance())
        menus->replaceCustomBrushItems();
    const int brush = appliedBrushCommand();
    // The reset may have removed the applied brush; brush 0 is then taken instead.
    submitChangeBrush(library().hasBrushForCommand(brush) ? brush : 0);
}
