/*
 * Keeps a bare, non-owning pointer to the active shape, null until a tool sets it.
 */
#include "tools/shapes/shape_tool.h"

namespace {
ZnShapeTool* g_activeShape = nullptr;
}

void ZnShapeTool::makeActiveShape(ZnShapeTool* tool) { g_activeShape = tool; }
void ZnShapeTool::clearActiveShape() { g_activeShape = nullptr; }
ZnShapeTool* ZnShapeTool::activeShape() { return g_activeShape; }
