#pragma once
// ZnTouchDeviceList: the touch input devices of the canvas and their
// gesture tracker. At start-up each kind of device is made in turn and the
// first that starts is the one in use; the others stay unstarted.
#include "canvas/touch/touch_device.h"

#include <vector>

class ZnGestureTracker;

class ZnTouchDeviceList {
public:
    // Makes a device, or null when this kind cannot be made here.
    using Maker = ZnTouchDevice* (*)();

    static ZnTouchDeviceList& instance();
    ~ZnTouchDeviceList();

    // The kinds in the order start-up tries them: the pointer touch
    // device, then the tablet's.
    void setDeviceMakers(const std::vector<Maker>& makers) { m_makers = makers; }
    // Makes every kind that can be made, then starts them in order until
    // one starts.
    void startDevices();
    // Stops and deletes every device.
    void stopDevices();
    std::size_t deviceCount() const { return m_devices.size(); }
    // The tracker the devices post to; the canvas's presses suspend it.
    static ZnGestureTracker& gestureTracker();

private:
    std::vector<Maker> m_makers;
    std::vector<ZnTouchDevice*> m_devices;
};
