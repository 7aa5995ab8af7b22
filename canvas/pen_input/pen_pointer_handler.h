#pragma once
// ZnPenPointerHandler: pen input from the pointer messages (Windows 8 on;
// here also what XInput 2 pens become). Positions come from the
// digitiser's himetric coordinates, calibrated per device against the pixel
// positions, so they keep their sub-pixel part (and held within
// kMaxPenCoordinate of the screen's origin); each update delivers the
// frames coalesced into it, thinned out when there are many; the pressure
// goes through the pointer path's curve. Pen pointers only; the rest goes on
// to the default window procedure. User-interface thread only.
#include "canvas/pen_input/input_receiver.h"
#include "platform/w32/input/pointer.h"
#include "windows/window/input_handlers.h"

#include <map>

class ZnPenPointerHandler : public ZnPenPointerInputHandler, public ZnInputReceiver {
public:
    // Calibrations of one digitiser: a running mean of himetric units per
    // pixel, fixed after this many contributions.
    static constexpr int kCalibrationSamples = 25;
    // Records a frame history reads without allocating.
    static constexpr unsigned kSharedRecords = 128;
    // A history of more records than any system keeps is not read.
    static constexpr unsigned kMaxHistoryRecords = 4096;

    struct HimetricRatio {
        float ratioX = 0.0f;
        float ratioY = 0.0f;
        int samples = 0;
    };

    explicit ZnPenPointerHandler(ZnWin32Window& window);

    // On Windows 8 or later: the curve is built and the handler serves.
    bool enablePointerPen();
    bool isEnabled() const override { return m_enabled; }
    // A curve over 0 .. 1024 / "Pen Pressure Multiplier".
    void updatePressureCurve() override;
    bool handleMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) override;
    ZnPenEvent makeEvent(const w32::POINTER_PEN_INFO& record);

    const std::map<w32::HANDLE, HimetricRatio>& ratios() const { return m_ratiosByDevice; }
    // Whether the last history read needed a buffer of its own.
    bool lastHistoryAllocated() const { return m_lastHistoryAllocated; }

    // The frames a history of that many entries delivers, oldest first
    // (index 0 is the newest frame).
    static unsigned historyStep(unsigned entries);

private:
    // What every record of one message shares, read once a message rather
    // than for every record: where the virtual screen and the client area
    // lie, and the keyboard modifiers.
    struct Frame {
        w32::LONG screenLeft = 0, screenTop = 0;
        w32::LONG clientLeft = 0, clientTop = 0;
        int modifiers = 0;
    };
    Frame currentFrame() const;
    ZnPenEvent makeEvent(const w32::POINTER_PEN_INFO& record, const Frame& frame);
    HimetricRatio& ratioOf(w32::HANDLE device);
    // One contribution of the record to its device's running mean, until
    // the mean is fixed.
    static void addCalibrationSample(const w32::POINTER_PEN_INFO& record, const Frame& frame, HimetricRatio& ratio);
    void screenPosition(const w32::POINTER_PEN_INFO& record, const Frame& frame, float* x, float* y);
    void deliverHistory(w32::UINT32 pointerId, const Frame& frame);

    std::map<w32::HANDLE, HimetricRatio> m_ratiosByDevice;
    float m_currentRatioX = 0.0f;
    float m_currentRatioY = 0.0f;
    w32::HANDLE m_lastDevice = nullptr;
    HimetricRatio* m_lastRatio = nullptr;
    bool m_lastHistoryAllocated = false;
};
