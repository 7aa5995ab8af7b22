#pragma once
// ZnScrollEvent: one scroll-bar step of the canvas window (bar, action code,
// position along the bar), stamped in seconds, so that a replayed drag of
// the thumb keeps its pace.
#include "actions/core/action_event_types.h"

class ZnScrollEvent : public ZnActionEvent {
public:
    ZnScrollEvent() = default;
    ZnScrollEvent(int orientation, int hitPart, float position)
        : orientation(orientation), hitPart(hitPart), position(position)
    {}

    std::uint16_t typeId() const override { return kScrollEventId; }
    kyString::CString typeName() const override { return "Scroll"; }
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    void trace(kyDebugTools::kyDebugOutput& output) const override;
    void setTime(double seconds) override { timeStamp = seconds; }
    double time() const override { return timeStamp; }

    int orientation = 0;  // 0 horizontal, 1 vertical
    int hitPart = 0;      // 1 line up ... 6 thumb track
    float position = 0.0f;
    double timeStamp = 0.0;
};
