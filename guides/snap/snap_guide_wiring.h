#pragma once
// Joins the guides to those who ask them: the tool manager, which makes the
// ruler and the symmetry tool; the brush, which takes its strokes'
// interpolation from the active snap guide and moves every sample onto it;
// and the view controller's pen routing, which offers the active snap guide
// and then the symmetry tool presses and drags before the tools.
#include "canvas/controller/pen_routing_clients.h"

class ZnSketchViewController;
class ZnSymmetryTool;

// The ruler and the symmetry tool join every tool manager made from now on,
// and the brush's guide hooks are filled; calling it again changes nothing.
void registerGuideTools();
void connectBrushToSnapGuides();

// The routing's client for whichever snap guide is active (none takes
// nothing).
class ZnSnapGuideClient : public ZnPenClient {
public:
    bool onPenDown(const ZnPenEvent& event) override;
    bool onPenDrag(const ZnPenEvent& event) override;
};

// The routing's client for the tool manager's symmetry tool, active while
// the tool is engaged.
class ZnSymmetryGuideClient : public ZnShapeToolClient {
public:
    bool isActive() const override;
    bool onPenDown(const ZnPenEvent& event) override;
    bool onPenDrag(const ZnPenEvent& event) override;

private:
    static ZnSymmetryTool* tool();
};

// Fills the routing's guide clients with clients that live for the program.
void installGuideClients(ZnPenRoutingClients& clients);
// While a view gesture runs the symmetry axes and the ruler's readout are
// hidden (the close button stays); at its end they are drawn for the new
// view and shown again.
void hideGuidesDuringGesture(bool hidden);
// The guide clients, and the guides told of the view's changes: after a
// change of the view transform the ruler's readout and the symmetry axes
// follow, during a pan/zoom gesture they step aside, and a new display
// scale loads their pictures again.
void connectGuidesToView(ZnSketchViewController& view);
