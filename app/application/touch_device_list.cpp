/*
 * Owns the touch devices from their making until stopDevices or the destructor deletes them.
 */
#include "app/application/touch_device_list.h"

#include "canvas/touch/gesture_tracker.h"

ZnTouchDeviceList& ZnTouchDeviceList::instance()
{
    static ZnTouchDeviceList list;
    return list;
}

ZnTouchDeviceList::~ZnTouchDeviceList()
{
    for (ZnTouchDevice* device : m_devices)
        delete device;
}

void ZnTouchDeviceList::startDevices()
{
    // All devices are made before the first is started; null makers and null results are skipped.
    for (Maker make : m_makers)
        if (ZnTouchDevice* device = make ? make() : nullptr)
            m_devices.push_back(device);
    for (ZnTouchDevice* device : m_devices)
        if (device->start())
            break;
}

void ZnTouchDeviceList::stopDevices()
{
    // Devices that never started are stopped too, so stop must allow for that.
    for (ZnTouchDevice* device : m_devices) {
        device->stop();
        delete device;
    }
    m_devices.clear();
}

ZnGestureTracker& ZnTouchDeviceList::gestureTracker() { return ZnGestureTracker::instance(); }
