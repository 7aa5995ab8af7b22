#pragma once
// ZnWarpAction ("ZnWarpAction"): the persistent action through which the
// warp tool does its pen work. The tool records its activation, presses,
// moves, releases and deactivation; each event is applied at once through
// the hooks, which call the warp tool of the manager, and a recording
// replays the same warp through the same hooks.
#include "actions/core/persistent_layer_stack_action.h"

class ZnWarpAction : public ZnPersistentLayerStackAction {
public:
    // As the tool and the factory make it: registered as in progress.
    ZnWarpAction() : ZnPersistentLayerStackAction(true) {}
    explicit ZnWarpAction(bool registerInProgress) : ZnPersistentLayerStackAction(registerInProgress) {}

    void onActivate(const ZnSimpleFloatEvent& event) override;
    void onDeactivate(const ZnSimpleFloatEvent& event) override;
    void onPenDown(const ZnSimpleFloatEvent& event) override;
    void onMove(const ZnSimpleFloatEvent& event) override;
    void onPenUp(const ZnSimpleFloatEvent& event) override;

    // Whether the last activation began a warp.
    bool began() const { return m_began; }

    // Not registered.
    kyPersistentAction* createEmpty() override { return new ZnWarpAction(false); }
    kyString::CString typeName() const override { return "ZnWarpAction"; }

private:
    bool m_began = false;
};
