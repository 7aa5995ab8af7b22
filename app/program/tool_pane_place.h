#pragma once
// Where the docked tool pane and the main window lie, for the badges the
// canvas shows while a value is dragged: a pane across the top of the
// window would cover a badge there, so the badges move to the bottom.
// Rectangles are in the toolkit's screen coordinates (y up).
#include "platform/w32/core/types.h"

struct ZnToolPanePlace {
    float paneX = 0, paneWidth = 0;
    float paneY = 0, paneHeight = 0;
    float mainY = 0, mainHeight = 0;
};

// False while the panes are off or the tool pane is hidden, or without a
// main window.
bool toolPanePlace(w32::HWND mainWindow, ZnToolPanePlace* place);

// The brush pad as the program starts: one that would lie under the shown
// tool pane moves down on the canvas to just below it, and keeps that
// place; a pad clear of it, or a canvas too low for it, stays.
void keepBrushPadClearOfToolPane(w32::HWND mainWindow, w32::HWND canvasWindow);
