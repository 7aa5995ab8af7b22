#pragma once
// The touch device of the pen-tablet maker's multi-touch library: each
// attached device gets a gesture set and a confidence filter, and every
// finger sample the library reports becomes a contact for the gesture
// tracker. The library calls attach, detach and finger reports on threads
// of its own while start and stop run on the user-interface thread: the
// device's maps are guarded by one lock.
#include "canvas/touch/touch_confidence_filter.h"
#include "canvas/touch/touch_device.h"
#include "foundation/core/stopwatch.h"
#include "platform/tablet/wacom_mt.h"

#include <map>
#include <mutex>

class ZnWacomTouchDevice : public ZnTouchDevice {
public:
    ZnWacomTouchDevice();
    ~ZnWacomTouchDevice() override;

    // Loads the library and asks for attach and detach reports.
    bool start() override;
    void stop() override;
    // A part of the device that finger reports are limited to; false for
    // the whole device.
    virtual bool touchArea(wacommt::WacomMTHitRect* area);

    bool isStarted() const { return m_started; }
    // Attached devices with their gesture sets, for tests.
    std::size_t attachedCount();
    int gestureSetOf(int deviceId);

    static void onAttach(wacommt::WacomMTCapability capability, void* userData);
    static void onDetach(int deviceId, void* userData);
    static int onFingers(wacommt::WacomMTFingerCollection* fingers, void* userData);

private:
    struct Library;
    bool load();
    void unload();
    void attach(const wacommt::WacomMTCapability& capability);
    void detachDevice(int deviceId);
    void fingers(const wacommt::WacomMTFingerCollection& fingers);
    ZnTouchContact contactOf(int deviceId, const wacommt::WacomMTFinger& finger, double time);

    std::mutex m_lock;
    std::map<int, wacommt::WacomMTCapability> m_capabilities;
    std::map<int, int> m_gestureSets;
    std::map<int, ZnTouchConfidenceFilter> m_filters;
    bool m_started = false;
    kyOS::Stopwatch m_stopwatch;
    Library* m_library;
};

class ZnWinWacomTouchDevice : public ZnWacomTouchDevice {
public:
    bool touchArea(wacommt::WacomMTHitRect* area) override;
};

// A finger report as a contact at that time: to the view of the current
// controller and to millimetres through the device's capability record
// (null: the values stay as reported). The confidence is the library's.
ZnTouchContact tabletContact(const wacommt::WacomMTCapability* capability, const wacommt::WacomMTFinger& finger,
                             double time);

// Null when it cannot be made.
ZnTouchDevice* makeWinWacomTouchDevice();
