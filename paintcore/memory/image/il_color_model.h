#pragma once

// The colour models an il image may carry; the numbers are stored in image
// attributes and tile configurations.

enum ilColorModel : int {
    ilNoColorModel = 0,  // unspecified (a tile configuration leaves it open)
    ilMinWhite = 1,      // grey, minimum value white
    ilMinBlack = 2,      // grey, minimum value black
    ilRGB = 3,
    ilRGBPalette = 4,
    ilRGBA = 5,
    ilHSV = 6,
    ilCMY = 7,
    ilCMYK = 8,
    ilBGR = 9,
    ilABGR = 10,
    ilMultiSpectral = 11,
    ilYCC = 12,
};
