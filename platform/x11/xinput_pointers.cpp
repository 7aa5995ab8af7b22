/*
 * Sorts input devices into mouse, pen, eraser and touch by their valuators and touch class, and
 * turns their XInput events into Windows pointer frames. describeDevice records the valuator
 * ranges that frameOf later uses to find and scale pressure and tilt. frameOf also depends on
 * earlier events: it remembers the touches that are down and each pen's contact and side switch,
 * so a device's events must reach the same PointerFrames object in order. Events that make no
 * frame give nullopt.
 */
#include "platform/x11/xinput_pointers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace w32::x11 {

namespace {

// Windows' pressure runs from 0 to 1024, its tilt from -90 to 90 degrees.
constexpr double penPressureTop = 1024;
constexpr double tiltTop = 90;
// Pointer ids: pens by device, touches by touch number.
constexpr UINT32 penIdBase = 0x100;
constexpr UINT32 touchIdBase = 0x1000;

bool contains(std::string text, const char* word)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.find(word) != std::string::npos;
}

int scaled(double value, const ValuatorRange& range, double top)
{
    // An empty range gives 0 instead of a division by zero. With a range of 0 to 4096 and a top of
    // 1024, a value of 1000 gives 250.
    if (range.max <= range.min)
        return 0;
    return static_cast<int>(std::lround((value - range.min) * top / (range.max - range.min)));
}

// Degrees when the range already is, else the range's ends are ±90.
int tiltDegrees(double value, const ValuatorRange& range)
{
    const double extent = std::max(std::fabs(range.min), std::fabs(range.max));
    if (extent <= 0)
        return 0;
    // A range of -64 to 64 is taken as degrees, so 30 stays 30; one of -9000 to 9000 is scaled, so
    // 4500 becomes 45.
    const double degrees = extent <= tiltTop ? value : value * tiltTop / extent;
    return static_cast<int>(std::lround(std::clamp(degrees, -tiltTop, tiltTop)));
}

}  // namespace

PointerDevice describeDevice(const std::string& name, const std::vector<ValuatorLabel>& valuators, bool directTouch)
{
    PointerDevice d;
    for (const ValuatorLabel& v : valuators) {
        ValuatorRange* slot = v.label == "Abs Pressure" ? &d.pressure
                              : v.label == "Abs Tilt X" ? &d.tiltX
                              : v.label == "Abs Tilt Y" ? &d.tiltY
                                                        : nullptr;
        if (slot)
            *slot = ValuatorRange{v.number, v.min, v.max};
    }
    // Direct touch is tested first, so a touch screen that also reports pressure is still Touch
    // and not a pen.
    if (directTouch)
        d.kind = PointerDevice::Kind::Touch;
    else if (d.pressure.number >= 0)
        d.kind = contains(name, "eraser") ? PointerDevice::Kind::Eraser : PointerDevice::Kind::Pen;
    return d;
}

std::optional<double> valuatorValue(const XIValuatorState& state, int number)
{
    if (number < 0 || number >= state.mask_len * 8 || !XIMaskIsSet(state.mask, number))
        return std::nullopt;
    // Values are packed: one for each set bit below this one.
    int index = 0;
    // With bits 0, 1 and 3 set, valuator 3 has two set bits below it and is found in values[2].
    for (int i = 0; i < number; ++i)
        if (XIMaskIsSet(state.mask, i))
            ++index;
    return state.values[index];
}

std::optional<PointerFrame> PointerFrames::frameOf(int evtype, const XIDeviceEvent& event, const PointerDevice& device)
{
    PointerFrame frame;
    const POINT where{static_cast<LONG>(std::lround(event.root_x)), static_cast<LONG>(std::lround(event.root_y))};
    // Scaled from the unrounded position: at 96 dots per inch x = 100.5 becomes pixel 101 but
    // himetric 2659, where 101 whole pixels would give 2672.
    const POINT himetric{static_cast<LONG>(std::lround(event.root_x * m_himetricPerPixel)),
                         static_cast<LONG>(std::lround(event.root_y * m_himetricPerPixel))};
    const HANDLE sourceDevice = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(event.sourceid));
    if (device.kind == PointerDevice::Kind::Touch) {
        if (evtype != XI_TouchBegin && evtype != XI_TouchUpdate && evtype != XI_TouchEnd)
            return std::nullopt;
        const unsigned touch = static_cast<unsigned>(event.detail);
        auto known = std::find(m_touches.begin(), m_touches.end(), touch);
        // The iterator is taken from insert because growth of the vector invalidates the old one.
        // A repeated begin reuses its entry, so no touch number is stored twice.
        if (evtype == XI_TouchBegin && known == m_touches.end())
            known = m_touches.insert(m_touches.end(), touch);
        if (known == m_touches.end())
            return std::nullopt;  // an update of a touch that never began here
        POINTER_INFO& info = frame.contact.pointerInfo;
        info.pointerType = PT_TOUCH;
        // The masks keep the id ranges apart: touches get 0x1000 to 0x1FFF, pens 0x100 to 0x1FF.
        info.pointerId = touchIdBase + (touch & 0xFFF);
        info.ptPixelLocation = where;
        info.ptPixelLocationRaw = where;
        info.ptHimetricLocation = info.ptHimetricLocationRaw = himetric;
        info.sourceDevice = sourceDevice;
        info.pointerFlags = POINTER_FLAG_INRANGE | POINTER_FLAG_CONFIDENCE;
        if (known == m_touches.begin())
            info.pointerFlags |= POINTER_FLAG_PRIMARY;
        if (evtype == XI_TouchBegin)
            info.pointerFlags |=
                POINTER_FLAG_NEW | POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON | POINTER_FLAG_DOWN;
        else if (evtype == XI_TouchUpdate)
            info.pointerFlags |= POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON | POINTER_FLAG_UPDATE;
        else
            info.pointerFlags = (info.pointerFlags & ~POINTER_FLAG_INRANGE) | POINTER_FLAG_UP;
        frame.contact.rcContact = RECT{where.x, where.y, where.x + 1, where.y + 1};
        frame.contact.rcContactRaw = frame.contact.rcContact;
        // The touch is erased last, because the primary test above still needs its place in the
        // list.
        if (evtype == XI_TouchEnd)
            m_touches.erase(known);
        frame.touch = true;
        return frame;
    }
    if (device.kind == PointerDevice::Kind::Mouse)
        return std::nullopt;
    if (evtype != XI_ButtonPress && evtype != XI_ButtonRelease && evtype != XI_Motion)
        return std::nullopt;
    const int source = event.sourceid;
    // A device seen for the first time starts with both states false. The references write
    // straight into the maps, so later motion events of the device carry what its button events
    // set here.
    bool& contact = m_penContact[source];
    bool& barrel = m_penBarrel[source];
    UINT32 change = POINTER_FLAG_UPDATE;
    if (evtype == XI_ButtonPress || evtype == XI_ButtonRelease) {
        const bool down = evtype == XI_ButtonPress;
        if (event.detail == 1) {
            // A press while already down, or a release while already up, makes no frame, so downs
            // and ups alternate for each device.
            if (contact == down)
                return std::nullopt;
            contact = down;
            change = down ? POINTER_FLAG_DOWN : POINTER_FLAG_UP;
        } else if (event.detail == 2 || event.detail == 3) {
            barrel = down;  // the side switch
        } else {
            return std::nullopt;
        }
    }
    POINTER_INFO& info = frame.pen.pointerInfo;
    info.pointerType = PT_PEN;
    info.pointerId = penIdBase + static_cast<UINT32>(source & 0xFF);
    info.ptPixelLocation = where;
    info.ptPixelLocationRaw = where;
    info.ptHimetricLocation = info.ptHimetricLocationRaw = himetric;
    info.sourceDevice = sourceDevice;
    info.pointerFlags = POINTER_FLAG_INRANGE | POINTER_FLAG_PRIMARY | POINTER_FLAG_CONFIDENCE | change;
    if (change == POINTER_FLAG_DOWN)
        info.pointerFlags |= POINTER_FLAG_NEW;
    // On a release contact is already false, so the up frame lacks INCONTACT but keeps INRANGE:
    // the pen is still hovering.
    if (contact)
        info.pointerFlags |= POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON;
    if (barrel)
        info.pointerFlags |= POINTER_FLAG_SECONDBUTTON;
    POINTER_PEN_INFO& pen = frame.pen;
    if (barrel)
        pen.penFlags |= PEN_FLAG_BARREL;
    if (device.kind == PointerDevice::Kind::Eraser) {
        pen.penFlags |= PEN_FLAG_INVERTED;
        if (contact)
            pen.penFlags |= PEN_FLAG_ERASER;
    }
    // A valuator missing from the event leaves its mask bit clear, which tells an absent pressure
    // from a pressure of 0.
    if (const auto p = valuatorValue(event.valuators, device.pressure.number)) {
        pen.penMask |= PEN_MASK_PRESSURE;
        pen.pressure = static_cast<UINT32>(std::clamp(scaled(*p, device.pressure, penPressureTop), 0, 1024));
    }
    if (const auto t = valuatorValue(event.valuators, device.tiltX.number)) {
        pen.penMask |= PEN_MASK_TILT_X;
        pen.tiltX = tiltDegrees(*t, device.tiltX);
    }
    if (const auto t = valuatorValue(event.valuators, device.tiltY.number)) {
        pen.penMask |= PEN_MASK_TILT_Y;
        pen.tiltY = tiltDegrees(*t, device.tiltY);
    }
    return frame;
}

}  // namespace w32::x11
