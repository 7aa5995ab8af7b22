#pragma once
// The brush-resize tool joins every tool manager made afterwards, its action
// "BrushResize" the action registry, and the brush tool asks the
// brush-resize pad before it paints. Safe to call more than once.
void registerPadTools();
