#pragma once
// The colour wheel's picture: a hue ring around a disc of six pure-hue
// sectors, drawn with sixteen samples a pixel.
#include "platform/w32/gdi/gdi_types.h"

// Fills width x height colours (COLORREF, red in the low byte), row by row
// from the bottom row. The ring's outer radius is half the width, the disc's
// a quarter of it; outside the ring, on a thin line just inside the disc's
// edge and on the spokes between the sectors the colour is `face`.
void renderHueWheelPixels(w32::COLORREF* buffer, int width, int height, w32::COLORREF face);
// With the button-face system colour as the face.
void renderHueWheelPixels(w32::COLORREF* buffer, int width, int height);
