#pragma once
// Keeps a rectangle's size and moves it onto the work area of the nearest
// monitor; one larger than the work area aligns with its left or top edge.

#include "platform/w32/core/types.h"

void fitRectToWorkArea(w32::RECT& rect);
