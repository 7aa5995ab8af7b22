#pragma once
// Pen and touch input from XInput 2.2 device events, as pointer frames.
// A device is a pen when it has an "Abs Pressure" valuator (an eraser when
// its name says so) and a touch screen when it has a direct touch class;
// everything else is a mouse and stays mouse input.

#include "platform/w32/input/pointer.h"

#include <X11/extensions/XInput2.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace w32::x11 {

struct ValuatorRange {
    int number = -1;  // -1: the device has none
    double min = 0;
    double max = 0;
};

struct PointerDevice {
    enum class Kind { Mouse, Pen, Eraser, Touch } kind = Kind::Mouse;
    ValuatorRange pressure;
    ValuatorRange tiltX;
    ValuatorRange tiltY;
};

// One valuator of a device as the server describes it.
struct ValuatorLabel {
    std::string label;
    int number;
    double min;
    double max;
};

PointerDevice describeDevice(const std::string& name, const std::vector<ValuatorLabel>& valuators, bool directTouch);

// A value from an event's valuator set; nullopt when the event lacks it.
std::optional<double> valuatorValue(const XIValuatorState& state, int number);

struct PointerFrame {
    bool touch = false;
    POINTER_PEN_INFO pen{};
    POINTER_TOUCH_INFO contact{};
};

// Keeps which pens are in contact and which touches are down.
class PointerFrames {
public:
    // Himetric units (0.01 mm) per screen pixel: 2540 / the screen's dots
    // per inch. Frames carry their position in them too, with the event's
    // sub-pixel part.
    void setHimetricPerPixel(double units) { m_himetricPerPixel = units; }

    // evtype is XI_ButtonPress, XI_ButtonRelease, XI_Motion or a touch
    // event; nullopt for events that are not a frame.
    std::optional<PointerFrame> frameOf(int evtype, const XIDeviceEvent& event, const PointerDevice& device);

private:
    double m_himetricPerPixel = 2540.0 / 96.0;
    std::map<int, bool> m_penContact;  // by source device
    std::map<int, bool> m_penBarrel;   // by source device
    std::vector<unsigned> m_touches;   // down, oldest first
};

}  // namespace w32::x11
