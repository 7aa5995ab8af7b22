#pragma once
// The events of a recorded brush stroke, in the compact forms a recording
// keeps: positions in 1/256 image pixel, pressure as a fraction of 65535,
// times in whole milliseconds (points) or as a step since the point before
// (deltas), and the stroke's start with the brush and colour in use.
#include "actions/core/action_event_types.h"
#include "brushes/brush_preset_parameters.h"

#include <cstdint>

class ZnStrokeDeltaEvent : public ZnActionEvent {
public:
    ZnStrokeDeltaEvent() = default;
    // The pressure 0..1 is kept as p x 65535, truncated.
    ZnStrokeDeltaEvent(std::int16_t dx, std::int16_t dy, float pressure, std::uint16_t dt);

    std::uint16_t typeId() const override { return kStrokeDeltaEventId; }
    kyString::CString typeName() const override { return "StrokeDelta"; }
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    void trace(kyDebugTools::kyDebugOutput& output) const override;
    void setTime(double) override {}
    double time() const override { return 0.0; }
    bool keepsTime() const override { return false; }

    std::int16_t dx = 0;
    std::int16_t dy = 0;
    std::uint16_t pressure = 0;
    std::uint16_t dt = 0;
};

class ZnStrokePointEvent : public ZnActionEvent {
public:
    ZnStrokePointEvent() = default;
    // x and y kept as x * 256 truncated toward zero, the pressure as p x 65535.
    ZnStrokePointEvent(float x, float y, float pressure);

    std::uint16_t typeId() const override { return kStrokePointEventId; }
    kyString::CString typeName() const override { return "StrokePoint"; }
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    void trace(kyDebugTools::kyDebugOutput& output) const override;
    // Whole milliseconds (the low 32 bits); read back in seconds through the
    // single-precision 0.001.
    void setTime(double seconds) override;
    double time() const override;

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint16_t pressure = 0;
    std::uint32_t milliseconds = 0;
};

class ZnPreviewDeltaEvent : public ZnActionEvent {
public:
    ZnPreviewDeltaEvent() = default;
    ZnPreviewDeltaEvent(std::int16_t dx, std::int16_t dy, std::uint16_t dt) : dx(dx), dy(dy), dt(dt) {}

    std::uint16_t typeId() const override { return kPreviewDeltaEventId; }
    kyString::CString typeName() const override { return "PreviewDelta"; }
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    void trace(kyDebugTools::kyDebugOutput& output) const override;
    void setTime(double) override {}
    double time() const override { return 0.0; }
    bool keepsTime() const override { return false; }
    bool isPreview() const override { return true; }

    std::int16_t dx = 0;
    std::int16_t dy = 0;
    std::uint16_t dt = 0;
};

class ZnPreviewPointEvent : public ZnStrokePointEvent {
public:
    ZnPreviewPointEvent() = default;
    ZnPreviewPointEvent(float x, float y) : ZnStrokePointEvent(x, y, 0.0f) {}

    std::uint16_t typeId() const override { return kPreviewPointEventId; }
    kyString::CString typeName() const override { return "PreviewPoint"; }
    void trace(kyDebugTools::kyDebugOutput& output) const override;
    bool isPreview() const override { return true; }
};

class ZnStrokeDownEvent : public ZnActionEvent {
public:
    // The brush and colour in use: the brush last applied, the colour of
    // the paint core's current paint parameters.
    ZnStrokeDownEvent();
    ZnStrokeDownEvent(float x, float y, std::uint32_t flags);

    std::uint16_t typeId() const override { return kStrokeDownEventId; }
    kyString::CString typeName() const override { return "StrokeDown"; }
    // The position, flags and time, and under "parameters" the brush and
    // colour (read over the brush of the command it names).
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    void trace(kyDebugTools::kyDebugOutput& output) const override;
    void setTime(double seconds) override { time_ = float(seconds); }
    double time() const override { return time_; }

    float x = 0.0f;
    float y = 0.0f;
    float time_ = 0.0f;
    std::uint32_t flags = 0;  // bit 0 Shift, bit 1 Ctrl
    kyBrushPresetParameters parameters;
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class ZnStrokeUpEvent : public ZnActionEvent {
public:
    ZnStrokeUpEvent() = default;
    ZnStrokeUpEvent(float x, float y) : x(x), y(y) {}

    std::uint16_t typeId() const override { return kStrokeUpEventId; }
    kyString::CString typeName() const override { return "StrokeUp"; }
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    void trace(kyDebugTools::kyDebugOutput& output) const override;
    void setTime(double seconds) override { time_ = float(seconds); }
    double time() const override { return time_; }

    float x = 0.0f;
    float y = 0.0f;
    float time_ = 0.0f;
};
