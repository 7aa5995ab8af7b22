#pragma once
// Drawing one widget part's representation into a render target: its
// current colour as a blended fill, then its current image, stretched or at
// its own size.

#include "ui/geometry.h"

namespace kyUI {

class Image;
class WindowLayoutItemRep;

struct PartPaintArea {
    Rectangle fill;     // where the colour goes
    Rectangle stretch;  // where a stretched image goes
    int x = 0, y = 0;   // where an image at its own size goes
};

void paintPartRep(Image* target, WindowLayoutItemRep* rep, const PartPaintArea& area);

// Composites source over target, scaled to the area by nearest samples.
bool drawImageStretched(Image* target, Image* source, const Rectangle& area);

}  // namespace kyUI
