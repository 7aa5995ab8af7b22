#pragma once
// ZnPersistentLayerStackAction: the base of the actions that follow pen
// positions on the canvas (pan and zoom, layer transforms, warps, brush
// resizing, selections). Each position is stored in image coordinates of the
// current layer stack, so a replay acts on the same place of the picture
// however the view is zoomed, panned or turned then, and is turned back into
// view coordinates before it reaches the hooks. Live work and replay take
// the same road: record, store, handle.
#include "actions/core/point_events.h"
#include "services/actions/persistent_action.h"

// The kinds of point the record operations store.
enum PointEventType : char {
    kPointPenDown = 0,
    kPointPenUp = 1,
    kPointMove = 2,
    kPointActivate = 3,
    kPointDeactivate = 4,
};

class ZnPersistentLayerStackAction : public kyPersistentAction {
public:
    explicit ZnPersistentLayerStackAction(bool registerInProgress) : kyPersistentAction(registerInProgress) {}

    // Dispatches a point event of kinds 0..4 to its hook with the position
    // in view coordinates; every other kind reaches no hook.
    void handleEvent(kyActionEvent* event) override;

    // The hooks; each receives view coordinates. The base does nothing.
    virtual void onActivate(const ZnSimpleFloatEvent&) {}
    virtual void onDeactivate(const ZnSimpleFloatEvent&) {}
    virtual void onPenDown(const ZnSimpleFloatEvent&) {}
    virtual void onMove(const ZnSimpleFloatEvent&) {}
    virtual void onPenUp(const ZnSimpleFloatEvent&) {}

    // Record one point given in view coordinates (a pen event's x and y
    // times its scale): stored in image coordinates and handled at once.
    void recordActivate(float x, float y) { record(kPointActivate, x, y); }
    void recordDeactivate(float x, float y) { record(kPointDeactivate, x, y); }
    void recordPenDown(float x, float y) { record(kPointPenDown, x, y); }
    void recordMove(float x, float y) { record(kPointMove, x, y); }
    void recordPenUp(float x, float y) { record(kPointPenUp, x, y); }

private:
    void record(PointEventType type, float x, float y);
};
