#pragma once
// The brush library's part of the application's start-up and shutdown,
// called by the shell's preference loading, run and shutdown steps.
#include "foundation/strings/istring.h"

class ZnBrushLibrary;

// Reads the preset file from the application folder; builds the built-in
// sets when there is no file or it left the quick group empty, else
// completes the loaded state. A file that exists but cannot be read is kept
// beside it under a new name, since shutdown will write over it.
void loadBrushLibrary(ZnBrushLibrary& library, const kyString::IString& applicationFolder);

// Registers the marking-menu items; before the main window is made.
void registerBrushMarkingMenuItems(ZnBrushLibrary& library);

// At the end of start-up: tells the preference-reset handlers (kind 16)
// when loading had to change the library.
void announceBrushLibraryChanges(const ZnBrushLibrary& library);

// Writes the library back to its preset file; false when that failed.
bool saveBrushLibrary(const ZnBrushLibrary& library, const kyString::IString& applicationFolder);
