#pragma once
// The OpenGL pixel format the canvas and the paint-core windows ask for:
// RGBA, double-buffered, drawn to a window, 8 colour and 24 depth bits.

#include "platform/w32/gdi/gdi_types.h"

// Reports the failed step on standard output and answers false.
bool setCanvasPixelFormat(w32::HDC dc);
