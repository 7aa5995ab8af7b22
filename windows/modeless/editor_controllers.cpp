/*
 * Keeps one shared set of controller slots and reads two environment switches by presence,
 * whatever their value.
 */
#include "windows/modeless/editor_controllers.h"

#include <cstdlib>

ZnEditorControllers& ZnEditorControllers::installed()
{
    static ZnEditorControllers controllers;
    return controllers;
}

bool isPaletteUIForced() { return std::getenv("QMP_SHOW_PALETTE_UI") != nullptr; }
bool isPaneUIEnabled() { return std::getenv("QMP_HIDE_PANE_UI") == nullptr; }
