/*
 * Turns finger reports of the tablet's multi-touch library into contacts for the gesture tracker.
 * start loads the library and registers for attach and detach reports; attach then gives a device
 * its gesture set and asks for its fingers, and each finger packet runs through fingers, contactOf
 * and tabletContact before it is posted. The maps keyed by device id are shared between these
 * paths and are touched under m_lock. stop goes the other way: reports off, devices detached one
 * by one, library unloaded last.
 */
#include "canvas/touch/wacom_touch_device.h"

#include "canvas/touch/gesture_tracker.h"
#include "canvas/window/win_sketch_view_controller.h"

#include <new>

using namespace wacommt;

namespace {

int stubZero() { return 0; }

}  // namespace

// The twelve entry points; a stub that does nothing and answers 0 stands
// in for each while the library is not loaded.
struct ZnWacomTouchDevice::Library {
    w32::HMODULE module = nullptr;
    // In the order of kNames: load fills entry i from name i, and the wrappers below pick their
    // function by fixed index (0, 1, 4, 5 and 6), so a name moved in the list would send a call to
    // the wrong function.
    void* entries[12] = {};
    bool loaded = false;

    static constexpr const char* kNames[12] = {"WacomMTInitialize",
                                               "WacomMTQuit",
                                               "WacomMTGetAttachedDeviceIDs",
                                               "WacomMTGetDeviceCapabilities",
                                               "WacomMTRegisterAttachCallback",
                                               "WacomMTRegisterDetachCallback",
                                               "WacomMTRegisterFingerReadCallback",
                                               "WacomMTRegisterBlobReadCallback",
                                               "WacomMTRegisterRawReadCallback",
                                               "WacomMTRegisterFingerReadHWND",
                                               "WacomMTRegisterBlobReadHWND",
                                               "WacomMTRegisterRawReadHWND"};

    Library() { stub(); }
    void stub()
    {
        for (void*& entry : entries)
            entry = reinterpret_cast<void*>(stubZero);
    }
    // Like the register calls below, this answers 0 while nothing is loaded, which start and
    // attach read as success; start therefore checks load before it comes here.
    int initialize(int version)
    {
        return loaded ? reinterpret_cast<WacomMTInitializeFunction>(entries[0])(version) : 0;
    }
    void quit()
    {
        if (loaded)
            reinterpret_cast<WacomMTQuitFunction>(entries[1])();
    }
    int registerAttach(WMT_ATTACH_CALLBACK callback, void* data)
    {
        return loaded ? reinterpret_cast<WacomMTRegisterAttachCallbackFunction>(entries[4])(callback, data) : 0;
    }
    int registerDetach(WMT_DETACH_CALLBACK callback, void* data)
    {
        return loaded ? reinterpret_cast<WacomMTRegisterDetachCallbackFunction>(entries[5])(callback, data) : 0;
    }
    int registerFingers(int device, WacomMTHitRect* rect, WMT_FINGER_CALLBACK callback, void* data)
    {
        // The rectangle limits the reports to a part of the device; null leaves them unlimited. A
        // null callback ends the reports, which is how detachDevice uses this.
        return loaded ? reinterpret_cast<WacomMTRegisterFingerReadCallbackFunction>(entries[6])(device, rect, 0,
                                                                                                callback, data)
                      : 0;
    }
};

ZnWacomTouchDevice::ZnWacomTouchDevice() : m_library(new Library) {}

ZnWacomTouchDevice::~ZnWacomTouchDevice()
{
    // stop still calls through m_library, so it has to run before the delete. When the device was
    // not started it does nothing.
    stop();
    delete m_library;
}

bool ZnWacomTouchDevice::load()
{
    m_library->module = wacommt::loadLibrary("wacommt.dll");
    bool all = m_library->module != nullptr;
    // All or nothing: the loop ends at the first name that is not found, and the library then
    // counts as not loaded.
    for (int i = 0; all && i < 12; ++i)
        all = (m_library->entries[i] = wacommt::procAddress(m_library->module, Library::kNames[i])) != nullptr;
    if (!all) {
        if (m_library->module)
            wacommt::freeLibrary(m_library->module);
        m_library->module = nullptr;
        // Entries found before the missing one point into the module just freed, so the whole
        // table goes back to stubs.
        m_library->stub();
        return false;
    }
    m_library->loaded = true;
    return true;
}

void ZnWacomTouchDevice::unload()
{
    if (!m_library->loaded)
        return;
    // The library is told to quit while its code is still mapped; after freeLibrary the entries
    // would point at nothing, hence the stubs at the end.
    m_library->quit();
    wacommt::freeLibrary(m_library->module);
    m_library->module = nullptr;
    m_library->loaded = false;
    m_library->stub();
}

bool ZnWacomTouchDevice::start()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A second start changes nothing and reports success.
    if (m_started)
        return true;
    if (!load())
        return false;
    // Here 0 means success. On a refusal the library is unloaded again, so a later start begins
    // from the same state as the first.
    if (m_library->initialize(WMT_INTERFACE_VERSION) != 0) {
        unload();
        return false;
    }
    // Set before the registrations, because attach and onDetach ignore reports while the flag is
    // false.
    m_started = true;
    m_library->registerAttach(onAttach, this);
    m_library->registerDetach(onDetach, this);
    return true;
}

void ZnWacomTouchDevice::stop()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_started)
        return;
    // No further attach or detach report comes once these return.
    m_library->registerAttach(nullptr, nullptr);
    m_library->registerDetach(nullptr, nullptr);
    // detachDevice reads the id but leaves the capability entry in place, so the entry is erased
    // here after it; without that the loop would not end.
    while (!m_capabilities.empty()) {
        detachDevice(m_capabilities.begin()->first);
        m_capabilities.erase(m_capabilities.begin());
    }
    unload();
    m_started = false;
}

bool ZnWacomTouchDevice::touchArea(WacomMTHitRect*) { return false; }

std::size_t ZnWacomTouchDevice::attachedCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_capabilities.size();
}

// Answers -1 for a device that is not attached, or whose finger registration was refused.
int ZnWacomTouchDevice::gestureSetOf(int deviceId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_gestureSets.find(deviceId);
    return it == m_gestureSets.end() ? -1 : it->second;
}

void ZnWacomTouchDevice::onAttach(WacomMTCapability capability, void* userData)
{
    static_cast<ZnWacomTouchDevice*>(userData)->attach(capability);
}

void ZnWacomTouchDevice::onDetach(int deviceId, void* userData)
{
    auto* device = static_cast<ZnWacomTouchDevice*>(userData);
    std::lock_guard<std::mutex> lock(device->m_lock);
    // A device that attach ignored or never saw has no capability entry, and its detach report is
    // dropped.
    if (!device->m_started || !device->m_capabilities.count(deviceId))
        return;
    device->detachDevice(deviceId);
    device->m_capabilities.erase(deviceId);
}

int ZnWacomTouchDevice::onFingers(WacomMTFingerCollection* fingers, void* userData)
{
    if (fingers)
        static_cast<ZnWacomTouchDevice*>(userData)->fingers(*fingers);
    return 0;
}

void ZnWacomTouchDevice::attach(const WacomMTCapability& capability)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A repeated attach report for a known device is dropped, so its gesture set is not registered
    // twice and the first one leaked.
    if (!m_started || m_capabilities.count(capability.DeviceID))
        return;
    // The gesture set exists before the first finger report can come.
    const int set = ZnGestureTracker::instance().registerDevice(0);
    // The capability record is stored before finger reports are asked for, since contactOf needs
    // it to convert the very first sample.
    m_capabilities[capability.DeviceID] = capability;
    m_gestureSets[capability.DeviceID] = set;
    WacomMTHitRect area{};
    const bool limited = touchArea(&area);
    if (m_library->registerFingers(capability.DeviceID, limited ? &area : nullptr, onFingers, this) != 0) {
        // The device is ignored.
        m_capabilities.erase(capability.DeviceID);
        // Both map entries and the gesture set are taken back, leaving no trace of the device; a
        // later attach report may try again.
        m_gestureSets.erase(capability.DeviceID);
        ZnGestureTracker::instance().unregisterDevice(set);
    }
}

// Ends the finger reports of one device and drops its gesture set and filter. The caller holds
// m_lock, which is not recursive, and erases the entry in m_capabilities itself.
void ZnWacomTouchDevice::detachDevice(int deviceId)
{
    m_library->registerFingers(deviceId, nullptr, nullptr, nullptr);
    auto set = m_gestureSets.find(deviceId);
    if (set != m_gestureSets.end()) {
        ZnGestureTracker::instance().unregisterDevice(set->second);
        m_gestureSets.erase(set);
    }
    m_filters.erase(deviceId);
}

// The contacts are built under the lock but posted after it is released, so the tracker's work
// does not hold up the other users of the maps. The vector and the copied set number carry what is
// needed across.
void ZnWacomTouchDevice::fingers(const WacomMTFingerCollection& collection)
{
    std::vector<ZnTouchContact> contacts;
    int set = -1;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_stopwatch.isRunning())
            m_stopwatch.start();
        // One reading serves the whole packet, so fingers reported together carry the same time.
        const double now = m_stopwatch.elapsed();
        auto it = m_gestureSets.find(collection.DeviceID);
        if (it == m_gestureSets.end())
            return;
        set = it->second;
        for (int i = 0; i < collection.FingerCount; ++i)
            contacts.push_back(contactOf(collection.DeviceID, collection.Fingers[i], now));
    }
    for (const ZnTouchContact& c : contacts)
        ZnGestureTracker::instance().postContact(set, c);
}

ZnTouchContact ZnWacomTouchDevice::contactOf(int deviceId, const WacomMTFinger& f, double time)
{
    auto capability = m_capabilities.find(deviceId);
    ZnTouchContact c = tabletContact(capability == m_capabilities.end() ? nullptr : &capability->second, f, time);
    // The filter replaces the library's own verdict, which tabletContact put in c.confident. It
    // runs after the conversion because its distances are in millimetres. The index creates a
    // filter on the device's first sample.
    c.confident = m_filters[deviceId].filter(c, time);
    return c;
}

ZnTouchContact tabletContact(const WacomMTCapability* capability, const WacomMTFinger& f, double time)
{
    ZnTouchContact c;
    c.id = f.FingerID;
    // Down, Hold and Up (1 to 3) are the library's states; any other value,
    // None (0) included, is no phase the gestures know, without the
    // subtraction overflowing for a value from a faulty packet.
    c.phase =
        f.TouchState >= WMTFingerStateDown && f.TouchState <= WMTFingerStateUp ? f.TouchState - WMTFingerStateDown : -1;
    c.x = f.X;
    c.y = f.Y;
    c.physicalX = f.X;
    c.physicalY = f.Y;
    c.width = f.Width;
    c.height = f.Height;
    c.time = time;
    c.confident = f.Confidence;
    if (!capability)
        return c;
    const WacomMTCapability& cap = *capability;
    ZnSketchViewController* controller = ZnSketchViewController::current();
    // An opaque tablet reports fractions of its surface. In a view of 800 by 600, (0.25, 0.25)
    // becomes x 200 and y 450, with y turned to count up from the bottom; on a surface 200 mm wide
    // the physical x is 50.
    if (cap.Type == WMTDeviceTypeOpaque) {
        if (controller) {
            c.x = f.X * float(controller->viewWidth());
            c.y = (1.0f - f.Y) * float(controller->viewHeight());
        }
        c.physicalX = cap.PhysicalSizeX * f.X;
        c.physicalY = cap.PhysicalSizeY * f.Y;
        c.width = cap.PhysicalSizeX * f.Width;
        c.height = cap.PhysicalSizeY * f.Height;
    } else {
        // Here the position arrives in screen coordinates and is converted in place; without a
        // window controller it stays as reported.
        if (auto* win = dynamic_cast<ZnWinSketchViewController*>(controller))
            win->screenToClient(&c.x, &c.y);
        // Millimetres per logical unit: 300 mm over 1500 units gives 0.2, so f.X of 500 lies at
        // 100 mm. A logical size of 0 gives a scale of 0 instead of a division by zero.
        const float sx = cap.LogicalWidth > 0 ? cap.PhysicalSizeX / cap.LogicalWidth : 0.0f;
        const float sy = cap.LogicalHeight > 0 ? cap.PhysicalSizeY / cap.LogicalHeight : 0.0f;
        c.physicalX = sx * f.X;
        c.physicalY = sy * f.Y;
        c.width = sx * f.Width;
        c.height = sy * f.Height;
    }
    return c;
}

bool ZnWinWacomTouchDevice::touchArea(WacomMTHitRect*) { return false; }

ZnTouchDevice* makeWinWacomTouchDevice() { return new (std::nothrow) ZnWinWacomTouchDevice; }
