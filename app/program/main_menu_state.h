#pragma once
// What the main menu shows each time it opens: which items are enabled and
// which carry a check mark. The state is read from the command object (the
// Edit items from a focused text field instead), then put on the bar's
// items by their ids, wherever the popups stand.

#include "platform/w32/core/types.h"

class ZnApplicationCommands;

struct ZnMainMenuState {
    // File, Edit and Image items enabled by their commands.
    bool save = false, addImage = false, sendMail = false;
    bool undo = false, redo = false, copyMerged = false, deselect = false;
    bool cropToSelection = false, adjust = false;
    // Cut, Copy, Paste, Clear and Select All; Mirror Layer and Flip Layer
    // Vertically follow Clear.
    bool cut = false, copy = false, paste = false, clear = false, selectAll = false;
    // Checked items of the Image menu.
    bool symmetryX = false, symmetryY = false;
    // The recording items of the Action popup.
    bool startRecording = false, stopRecordingOrPlayback = false, startPlayback = false;
    bool saveRecordingAs = false, loadRecording = false;
    // Check marks of the Window popup.
    bool toolbar = false, rondel = false, colorPuck = false, brushPuck = false;
    bool layerEditor = false, colorEditor = false, marloLibrary = false, brushPalette = false;
};

// A focused text field's side of the Edit items.
struct ZnEditFieldState {
    bool hasSelection = false;
    bool clipboardHasText = false;
};

// True for an edit control: class "Edit" or one ending in ".EDIT", any case.
bool isEditControl(w32::HWND window);
// The field's state when the window is an edit control; false otherwise.
bool editFieldState(w32::HWND window, ZnEditFieldState* state);

// The state the commands give. With a text field Cut, Copy and Clear need
// its selection, Paste text on the clipboard and Select All is always on.
// On the first update of the process the panels' check marks (toolbar,
// layer editor, colour editor, Marlo library, brush palette) come from the
// stored visibilities, which the panels have not applied yet.
ZnMainMenuState mainMenuState(const ZnApplicationCommands& commands, const ZnEditFieldState* field, bool firstUpdate);

// Enables, grays and checks the items of the bar; the Adjust sub-menu is
// found by the item it holds.
void applyMainMenuState(w32::HMENU bar, const ZnMainMenuState& state);
