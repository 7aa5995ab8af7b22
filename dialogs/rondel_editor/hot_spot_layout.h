#pragma once
// The Rondel page's layout of its buttons as text: entries
// "Hotspot[NAME]=(x, y, r)" or "Hotspot[NAME]=(x, y)" (radius 25), in
// pixels of the widget picture with y upward from its bottom-left corner.
// Names match regardless of case and the first entry of a name wins.
#include "foundation/strings/istring.h"

struct ZnHotSpot {
    int x = 0;
    int y = 0;
    int radius = 0;
};

// The layout the page places its six buttons by.
extern const char16_t* const kRondelPageHotSpots;

// The entry of the name; false when there is none or it holds fewer than
// two numbers. Blanks may stand before each number only.
bool findHotSpot(const kyString::IString& layout, const kyString::IString& name, ZnHotSpot& spot);
