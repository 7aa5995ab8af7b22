#pragma once
// The point events of the actions that follow pen positions: a kind of
// point and its image position. They keep no time: such an action is placed
// in time as a whole.
#include "actions/core/action_event_types.h"

class ZnSimpleFloatEvent : public ZnActionEvent {
public:
    ZnSimpleFloatEvent() = default;
    ZnSimpleFloatEvent(char type, float x, float y) : type(type), x(x), y(y) {}

    std::uint16_t typeId() const override { return kSimpleFloatEventId; }
    kyString::CString typeName() const override { return "SimpleFloat"; }
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    void trace(kyDebugTools::kyDebugOutput& output) const override;
    void setTime(double) override {}
    double time() const override { return 0.0; }
    bool keepsTime() const override { return false; }

    char type = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// The selection tools' points: the same fields under their own id.
class ZnSelectEvent : public ZnSimpleFloatEvent {
public:
    ZnSelectEvent() = default;
    ZnSelectEvent(char type, float x, float y) : ZnSimpleFloatEvent(type, x, y) {}

    std::uint16_t typeId() const override { return kSelectEventId; }
    kyString::CString typeName() const override { return "Select"; }
    void trace(kyDebugTools::kyDebugOutput& output) const override;
};
