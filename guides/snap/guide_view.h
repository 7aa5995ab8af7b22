#pragma once
// Where the guides draw: the canvas view's overlay list and the size of the
// view in view pixels, both through the current view controller.
#include "foundation/core/callback_signal.h"

class ZnLSVBase;
class ZnSketchToolManager;

// The view of the stack the canvas shows; null without a canvas.
ZnLSVBase* guideOverlayView();
// The view's width and height in view pixels; 0 x 0 without a canvas.
void guideViewSize(int& width, int& height);
// The canvas shows the guides' pictures as they now are: the current stack
// leaves proxy mode first when it is in it.
void refreshGuideView();

// A guide's three connections to the tool manager while it is on: pen
// released, pen hovered and view resized.
class ZnGuideSignals {
public:
    bool connected() const { return m_connections[0] || m_connections[1] || m_connections[2]; }
    // The handlers, for the tracker of the connections.
    void connect(ZnSketchToolManager& tools, kyRTB::FunctionBase* released, kyRTB::FunctionBase* hovered,
                 kyRTB::FunctionBase* resized, kyRTB::Signal& tracker);
    void disconnect(ZnSketchToolManager& tools);

private:
    kyRTB::Connection* m_connections[3] = {};
};
