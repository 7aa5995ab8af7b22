#pragma once
// ZnTouchDeviceList: the touch input devices of the canvas. At start-up
// each kind of device is made in turn and the first that starts is the one
// in use; the others stay unstarted.
#include <vector>

class ZnTouchDevice {
public:
    virtual ~ZnTouchDevice() = default;
    virtual bool start() = 0;
    virtual void stop() = 0;
};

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

private:
    std::vector<Maker> m_makers;
    std::vector<ZnTouchDevice*> m_devices;
};
