#pragma once
// The Rondel's indicators: the current tool (a picture centred on a
// highlight background that shows while rolled over or pressed; also the
// notification button) and the current colour (the colour seen through a
// mask under a frame, or a transparency picture for the colour 0).
#include "marking_menus/rondel/rondel_overlay.h"

class ZnToolIndicatorRondelOverlay : public ZnRondelOverlay {
public:
    ZnToolIndicatorRondelOverlay(int x, int y) : ZnRondelOverlay(x, y) {}

    // Composed into one picture of the highlight's size, made once and
    // reused. Without a highlight the main picture alone is shown.
    ilImageRef currentImage() override;

    ilImageRef composedImage;
};

class ZnColorIndicatorRondelOverlay : public ZnRondelOverlay {
public:
    // Pictures by name: frame, highlighted frame, the colour's mask, and the
    // transparency picture in both looks.
    ZnColorIndicatorRondelOverlay(int x, int y, const kyString::IString& frame, const kyString::IString& frameHighlight,
                                  const kyString::IString& mask, const kyString::IString& transparency,
                                  const kyString::IString& transparencyHighlight);

    // The mask's size (24 x 24 without a mask), kept while that size stays.
    ilImageRef currentImage() override;

    ilImageRef transparencyImage;
    ilImageRef transparencyHighlightImage;
};
