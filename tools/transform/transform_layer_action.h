#pragma once
// ZnTransformLayerAction ("TransformLayer"): the persistent action through
// which the transform-layer tool does its pen work. The tool records its
// activation, presses, moves, releases and deactivation; each is applied at
// once through the hooks, which call the transform-layer tool of the
// manager, and a replay applies the same events. It also carries where the
// tool's puck sat.
#include "actions/core/persistent_layer_stack_action.h"

class ZnTransformLayerAction : public ZnPersistentLayerStackAction {
public:
    // As the tool and the factory make it: registered as in progress.
    ZnTransformLayerAction() : ZnPersistentLayerStackAction(true) {}
    explicit ZnTransformLayerAction(bool registerInProgress) : ZnPersistentLayerStackAction(registerInProgress) {}

    void onActivate(const ZnSimpleFloatEvent& event) override;
    void onDeactivate(const ZnSimpleFloatEvent& event) override;
    void onPenDown(const ZnSimpleFloatEvent& event) override;
    void onMove(const ZnSimpleFloatEvent& event) override;
    void onPenUp(const ZnSimpleFloatEvent& event) override;

    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    // Not registered; an extracted part keeps the puck offsets.
    kyPersistentAction* createEmpty() override;
    kyString::CString typeName() const override { return "TransformLayer"; }

    int puckOffsetX = 0;
    int puckOffsetY = 0;
};
