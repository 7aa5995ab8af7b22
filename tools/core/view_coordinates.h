#pragma once
// Conversions between view coordinates (pixels of the canvas window, y up,
// a pen event's position times its scale) and image coordinates (pixels of
// the current layer stack), read afresh from the current stack's transform
// on every call, and the rotation of a point about a centre.
#include "paintcore/memory/image/il_tile.h"

void imageToView(float& x, float& y);
void viewToImage(float& x, float& y);
// Converted as floats, then truncated.
void imageToViewInt(int& x, int& y);
// A point measured from the canvas origin, into the view.
void canvasOffsetToView(float& x, float& y);
// The box's bounding box in the view (z 0, depth 1): its two corners when
// the view is not turned, all four when it is.
void imageBoxToViewBox(ilTile& box);
// Turns the point about the centre by minus the angle (degrees); nothing
// for an angle of exactly 0.
void rotatePointAround(float& x, float& y, float angle, float cx, float cy);
