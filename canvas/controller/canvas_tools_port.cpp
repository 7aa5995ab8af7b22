/*
 * Keeps one borrowed pointer for the whole program; installing null removes it.
 */
#include "canvas/controller/canvas_tools_port.h"

namespace {
ZnCanvasToolsPort* g_port = nullptr;
}

ZnCanvasToolsPort* canvasToolsPort() { return g_port; }

void setCanvasToolsPort(ZnCanvasToolsPort* port) { g_port = port; }
