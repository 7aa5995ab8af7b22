#pragma once
// The canvas the colour-pad tests draw on (the view tests' canvas with the
// colour pad's pictures) and a fresh process-wide pad per test.
#include "canvas/views/tests/view_test_support.h"
#include "colour/pad/color_pad.h"
#include "paintcore/memory/image/il_image.h"

#include <cstdint>

class ColourPadCanvas : public ViewCanvas {
public:
    // Pen events reach the pads at once unless a test installs the tools'
    // compressor.
    ColourPadCanvas() : ViewCanvas(800, 600) {}
    ~ColourPadCanvas() { ZnColorPad::destroyInstance(); }
};

// One pixel word of a picture, rows from the bottom.
inline uint32_t pixelAt(ilImage* image, int x, int y)
{
    uint32_t word = 0;
    image->readTileBox(x, y, 0, 1, 1, 1, &word);
    return word;
}
inline int redOf(uint32_t w) { return int(w & 0xFF); }
inline int greenOf(uint32_t w) { return int((w >> 8) & 0xFF); }
inline int blueOf(uint32_t w) { return int((w >> 16) & 0xFF); }
