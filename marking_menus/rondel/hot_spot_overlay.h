#pragma once
// The debugging display of the Rondel's hot spots: a red circle outline of
// the hot spot's radius, drawn anew on every request.
#include "marking_menus/rondel/rondel_overlay.h"

class kyHotSpotOverlay : public ZnRondelOverlay {
public:
    kyHotSpotOverlay(int x, int y, int radius) : ZnRondelOverlay(x, y), radius(radius) {}

    int radius;
};

class kyWinHotSpotOverlay : public kyHotSpotOverlay {
public:
    using kyHotSpotOverlay::kyHotSpotOverlay;

    // (2 r + 2) pixels square, transparent (as a new bitmap is), with the
    // circle drawn through
    // the imaging library.
    ilImageRef currentImage() override;
};

// A new overlay the caller owns.
kyHotSpotOverlay* createHotSpotOverlay(int x, int y, int radius);
