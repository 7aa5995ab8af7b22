#pragma once
// Joins the active snap guide to those who ask it: the brush, which takes
// its strokes' interpolation from it and moves every sample onto it, and
// the view controller's pen routing, which offers it presses and drags
// before the tools.
#include "canvas/controller/pen_routing_clients.h"

// Fills the brush's guide hooks; calling it again changes nothing.
void connectBrushToSnapGuides();

// The routing's client for whichever guide is active (none takes nothing).
class ZnSnapGuideClient : public ZnPenClient {
public:
    bool onPenDown(const ZnPenEvent& event) override;
    bool onPenDrag(const ZnPenEvent& event) override;
};
