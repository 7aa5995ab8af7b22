#pragma once
// ZnBrushResizeAction ("BrushResize"): the persistent action of the
// brush-resize tool. The tool records its activation, pen-down, moves,
// pen-up and deactivation; each is applied at once through the hooks, which
// call the brush-resize tool of the manager, and a replay applies the same
// resize drags at their recorded pace. The drag flag is up from the
// pen-down to the pen-up, so a replay does not stop in between.
#include "actions/core/persistent_layer_stack_action.h"

class ZnBrushResizeAction : public ZnPersistentLayerStackAction {
public:
    ZnBrushResizeAction() : ZnPersistentLayerStackAction(true) {}
    explicit ZnBrushResizeAction(bool registerInProgress) : ZnPersistentLayerStackAction(registerInProgress) {}

    void onActivate(const ZnSimpleFloatEvent& event) override;
    void onPenDown(const ZnSimpleFloatEvent& event) override;
    void onMove(const ZnSimpleFloatEvent& event) override;
    void onPenUp(const ZnSimpleFloatEvent& event) override;

    kyPersistentAction* createEmpty() override { return new ZnBrushResizeAction(false); }
    kyString::CString typeName() const override { return "BrushResize"; }
};
