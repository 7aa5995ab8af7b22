#pragma once
// The pan/zoom tool, the eyedropper and the two flood-fill tools join every
// tool manager made afterwards, "PanZoom" the action registry, and the
// brush tool reads the D key from the hotkeys. Safe to call more than once.
void registerViewTools();
