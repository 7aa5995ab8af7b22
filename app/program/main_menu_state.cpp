/*
 * Works out what the main menu should show as a plain value, then puts that value on the menu.
 * editFieldState describes a focused text field, mainMenuState merges that with the answers of the
 * command object, and applyMainMenuState writes the result to the items. Nothing is kept between
 * calls, so the caller has to say whether an update is the first one. A new menu item needs a
 * field in the state, a line that fills it and a row in one of the tables.
 */
#include "app/program/main_menu_state.h"

#include "app/commands/application_commands.h"
#include "app/commands/command_ids.h"
#include "platform/w32/w32.h"
#include "windows/modeless/modeless_dialog_manager.h"

#include <string>

using namespace w32;

namespace {

// Folds only the letters a to z and leaves other characters as they are, so the result does not
// depend on the locale.
std::u16string upperCase(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    return text;
}

// The sub-menu whose own items hold the id: its parent and its place there.
bool findSubMenuHolding(HMENU menu, UINT id, HMENU* parent, int* position)
{
    // Searches depth first, testing a sub-menu's own items before going deeper. If Image stands at
    // place 2 of the bar and its sub-menu at place 5 holds the id, the answer is Image as parent
    // and 5 as position. An id directly on the starting menu is not found, and the outputs are
    // written only on success.
    for (int place = 0; place < GetMenuItemCount(menu); ++place) {
        const HMENU sub = GetSubMenu(menu, place);
        if (!sub)
            continue;
        // An item that opens a sub-menu has no command id of its own, so it is left to the
        // recursive call.
        for (int item = 0; item < GetMenuItemCount(sub); ++item)
            if (!GetSubMenu(sub, item) && GetMenuItemID(sub, item) == id) {
                *parent = menu;
                *position = place;
                return true;
            }
        if (findSubMenuHolding(sub, id, parent, position))
            return true;
    }
    return false;
}

}  // namespace

bool isEditControl(HWND window)
{
    if (!window)
        return false;
    char16_t name[64] = {};
    const int length = GetClassNameW(window, name, 64);
    // When the class name cannot be read the length is 0, the text is empty and the answer is
    // false.
    const std::u16string folded = upperCase(std::u16string(name, std::size_t(length > 0 ? length : 0)));
    // "Panel.Edit" folds to ten characters whose last five are ".EDIT" and matches; "RichEdit20W"
    // does not, and neither does ".Edit" with nothing before the dot.
    return folded == u"EDIT" || (folded.size() > 5 && folded.compare(folded.size() - 5, 5, u".EDIT") == 0);
}

bool editFieldState(HWND window, ZnEditFieldState* state)
{
    // On false the caller's state is left untouched, so it may be used only after true.
    if (!isEditControl(window))
        return false;
    DWORD start = 0, end = 0;
    // The positions come back through the two pointers, because the message's return value has
    // just 16 bits for each and fails in long texts.
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // A bare caret gives equal positions: 3 and 3 is no selection, 3 and 7 is one.
    state->hasSelection = end > start;
    // This asks without opening the clipboard. Windows converts between its text formats, so text
    // stored in another of them counts too.
    state->clipboardHasText = IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
    return true;
}

ZnMainMenuState mainMenuState(const ZnApplicationCommands& commands, const ZnEditFieldState* field, bool firstUpdate)
{
    ZnMainMenuState state;
    state.save = commands.canSave();
    state.addImage = commands.canAddImage();
    state.sendMail = commands.canSendMail();
    state.undo = commands.canUndo();
    state.redo = commands.canRedo();
    state.copyMerged = commands.canCopyMerged();
    state.deselect = commands.hasActiveSelection();
    state.cropToSelection = commands.hasActiveSelection();
    state.adjust = commands.canAdjustImage();
    // The field takes over just these five items; Undo, Redo, Copy Merged and Deselect still
    // follow the commands while it has the focus.
    if (field) {
        state.cut = state.copy = state.clear = field->hasSelection;
        state.paste = field->clipboardHasText;
        state.selectAll = true;
    } else {
        state.cut = state.copy = commands.hasActiveSelection();
        state.paste = commands.canPaste();
        state.clear = commands.canClear();
        state.selectAll = commands.canSelectAll();
    }
    state.symmetryX = commands.isSymmetryXOn();
    state.symmetryY = commands.isSymmetryYOn();
    state.startRecording = commands.canStartRecording();
    state.stopRecordingOrPlayback = commands.canStopRecordingOrPlayback();
    state.startPlayback = commands.canPlayRecording();
    state.saveRecordingAs = commands.canSaveRecording();
    state.loadRecording = commands.canLoadRecording();
    state.rondel = commands.isRondelShown();
    state.colorPuck = commands.isColorPuckShown();
    state.brushPuck = commands.isBrushPuckShown();
    // Only these five panels have a stored visibility to read; the Rondel and the two pucks above
    // are asked of the commands on every update.
    if (firstUpdate) {
        const ZnModelessDialogManager& stored = ZnModelessDialogManager::instance();
        state.toolbar = stored.isToolPaletteVisible();
        state.layerEditor = stored.isLayersEditorVisible();
        state.colorEditor = stored.isColorEditorVisible();
        state.marloLibrary = stored.isMarloLibraryVisible();
        state.brushPalette = stored.isBrushPaletteVisible();
    } else {
        state.toolbar = commands.isToolbarShown();
        state.layerEditor = commands.isLayerEditorShown();
        state.colorEditor = commands.isColorEditorShown();
        state.marloLibrary = commands.isMarloLibraryShown();
        state.brushPalette = commands.isBrushPaletteShown();
    }
    return state;
}

void applyMainMenuState(HMENU bar, const ZnMainMenuState& state)
{
    const struct {
        int id;
        bool on;
    } enabled[] = {
        {kCmdFileSave, state.save},
        {kCmdAddImage, state.addImage},
        {kCmdSendMail, state.sendMail},
        {kCmdUndo, state.undo},
        {kCmdRedo, state.redo},
        {kCmdCut, state.cut},
        {kCmdCopy, state.copy},
        {kCmdCopyMerged, state.copyMerged},
        {kCmdPaste, state.paste},
        {kCmdClear, state.clear},
        {kCmdSelectAll, state.selectAll},
        {kCmdDeselect, state.deselect},
        {kCmdCropToSelection, state.cropToSelection},
        {kCmdMirrorLayer, state.clear},
        {kCmdFlipLayerVertical, state.clear},
        {kCmdStartRecording, state.startRecording},
        {kCmdStopRecordingOrPlayback, state.stopRecordingOrPlayback},
        {kCmdStartPlayback, state.startPlayback},
        {kCmdSaveRecordingAs, state.saveRecordingAs},
        {kCmdLoadRecording, state.loadRecording},
    };
    // Searching by command reaches into the sub-menus, so the bar's handle is enough. An id that
    // is not in the menu changes nothing, which lets the recording rows stay when buildMainMenuBar
    // has deleted their popup.
    for (const auto& item : enabled)
        EnableMenuItem(bar, UINT(item.id), MF_BYCOMMAND | (item.on ? MF_ENABLED : MF_GRAYED));
    const struct {
        int id;
        bool on;
    } checked[] = {
        {kCmdToggleSymmetryX, state.symmetryX},       {kCmdToggleSymmetryY, state.symmetryY},
        {kCmdToggleToolbar, state.toolbar},           {kCmdToggleRondel, state.rondel},
        {kCmdToggleColorPuck, state.colorPuck},       {kCmdToggleBrushPuck, state.brushPuck},
        {kCmdToggleLayerEditor, state.layerEditor},   {kCmdToggleColorEditor, state.colorEditor},
        {kCmdToggleMarloLibrary, state.marloLibrary}, {kCmdToggleBrushPalette, state.brushPalette},
    };
    // This call changes just the check mark, as the one above changes just the enabled state, so
    // the order of the two loops does not matter.
    for (const auto& item : checked)
        CheckMenuItem(bar, UINT(item.id), MF_BYCOMMAND | (item.on ? MF_CHECKED : MF_UNCHECKED));
    HMENU parent = nullptr;
    int place = 0;
    // The sub-menu itself has no command id, so it is reached by its place in its parent. If no
    // sub-menu holds the item, nothing is changed.
    if (findSubMenuHolding(bar, UINT(kCmdBrightnessContrast), &parent, &place))
        EnableMenuItem(parent, UINT(place), MF_BYPOSITION | (state.adjust ? MF_ENABLED : MF_GRAYED));
}
