#pragma once

// Puts a stack's view where a test wants it: zoomed, panned and turned as
// a user would leave it, so that conversions are checked away from the
// plain placement.

#include "paintcore/manager/paint_manager.h"

inline void placeStackView(paintcore::PaintManager& paint, int stack, float scale, float panX, float panY,
                           float rotation)
{
    paintcore::ViewTransform t = *paint.GetViewTransform(stack);
    t.scaleX = t.scaleY = scale;
    t.panX = panX;
    t.panY = panY;
    t.rotation = rotation;
    t.Update();
    paint.SetViewTransform(&t, stack);
}
