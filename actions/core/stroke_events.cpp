/*
 * Packs brush stroke input into small integer fields and moves stroke events to and from
 * dictionaries. The constructors of points and deltas convert floats once, through
 * pressureFraction and fixedPoint; their dictionaries carry the packed integers, and trace scales
 * them back for reading. A stroke's start captures the brush and colour in use when it is
 * constructed. On loading it takes the brush from the library first and then lays the stored
 * values over it.
 */
#include "actions/core/stroke_events.h"

#include "actions/core/action_properties.h"
#include "actions/core/brush_dictionary.h"
#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "foundation/log/debug_output.h"
#include "paintcore/manager/paint_manager.h"

#include <cmath>

namespace {

// p x 65535 truncated; outside 0..1 the pressure is held at the ends.
std::uint16_t pressureFraction(float pressure)
{
    // Written as a negated comparison so that NaN also lands here and gives 0; converting NaN to
    // an integer is undefined.
    if (!(pressure > 0.0f))
        return 0;
    if (pressure >= 1.0f)
        return 65535;
    // 0.5 gives 32767.5, kept as 32767.
    return static_cast<std::uint16_t>(pressure * 65535.0f);
}

// Truncated toward zero, held inside 32 bits.
std::int32_t fixedPoint(float value)
{
    // A double holds the scaled float exactly, so -0.9 becomes about -230.4 and then -230, not
    // -231.
    const double scaled = std::trunc(double(value) * 256.0);
    // True for NaN as well as for values at or below the lower limit, so the two are told apart
    // inside.
    if (!(scaled > -2147483648.0))
        return std::isnan(scaled) ? 0 : INT32_MIN;
    if (scaled > 2147483647.0)
        return INT32_MAX;
    return static_cast<std::int32_t>(scaled);
}

}  // namespace

ZnStrokeDeltaEvent::ZnStrokeDeltaEvent(std::int16_t dx, std::int16_t dy, float pressure, std::uint16_t dt)
    : dx(dx), dy(dy), pressure(pressureFraction(pressure)), dt(dt)
{}

constexpr auto kStrokeDeltaFields = [](auto& a, auto visit) {
    visit(u"dx", a.dx);
    visit(u"dy", a.dy);
    visit(u"pressure", a.pressure);
    visit(u"dt", a.dt);
};

kyDictionary* ZnStrokeDeltaEvent::properties() const { return writeFields(*this, kStrokeDeltaFields); }

void ZnStrokeDeltaEvent::setProperties(const kyDictionary& p) { readFields(p, *this, kStrokeDeltaFields); }

void ZnStrokeDeltaEvent::trace(kyDebugTools::kyDebugOutput& output) const
{
    if (output.isEnabled())
        output.print("\tZnStrokeDeltaEvent{ dx=%d, dy=%d, pressure=%f dt=%d}\n", int(dx), int(dy), pressure / 65535.0,
                     int(dt));
}

ZnStrokePointEvent::ZnStrokePointEvent(float x, float y, float pressure)
    : x(fixedPoint(x)), y(fixedPoint(y)), pressure(pressureFraction(pressure))
{}

void ZnStrokePointEvent::setTime(double seconds)
{
    // 1.2345 s gives 1234. The finite and size tests below come before the cast because a double
    // outside the 64-bit range has no defined conversion; the step to 32 bits then wraps, so
    // 4294967297 ms is kept as 1.
    const double ms = std::trunc(seconds * 1000.0);
    // The low 32 bits of the whole milliseconds; nothing sensible beyond.
    milliseconds =
        std::isfinite(ms) && std::fabs(ms) < 9.0e18 ? static_cast<std::uint32_t>(static_cast<std::int64_t>(ms)) : 0u;
}

// The float 0.001 lies slightly above the decimal one, so 1234 ms reads back as about 1.2340001 s.
double ZnStrokePointEvent::time() const { return milliseconds * double(0.001f); }

constexpr auto kStrokePointFields = [](auto& a, auto visit) {
    visit(u"x", a.x);
    visit(u"y", a.y);
    visit(u"pressure", a.pressure);
    visit(u"timeStamp", timeStampField(a));
};

// Also serves ZnPreviewPointEvent, whose dictionary therefore has a pressure key too.
kyDictionary* ZnStrokePointEvent::properties() const { return writeFields(*this, kStrokePointFields); }

void ZnStrokePointEvent::setProperties(const kyDictionary& p) { readFields(p, *this, kStrokePointFields); }

void ZnStrokePointEvent::trace(kyDebugTools::kyDebugOutput& output) const
{
    if (output.isEnabled())
        output.print("\tZnStrokePointEvent{ x=%f, y=%f, pressure=%f time=%d}\n", x / 256.0, y / 256.0,
                     pressure / 65535.0, int(milliseconds));
}

constexpr auto kPreviewDeltaFields = [](auto& a, auto visit) {
    visit(u"dx", a.dx);
    visit(u"dy", a.dy);
    visit(u"dt", a.dt);
};

kyDictionary* ZnPreviewDeltaEvent::properties() const { return writeFields(*this, kPreviewDeltaFields); }

void ZnPreviewDeltaEvent::setProperties(const kyDictionary& p) { readFields(p, *this, kPreviewDeltaFields); }

void ZnPreviewDeltaEvent::trace(kyDebugTools::kyDebugOutput& output) const
{
    if (output.isEnabled())
        output.print("\tZnPreviewDeltaEvent{ dx=%d, dy=%d, dt=%f}\n", int(dx), int(dy), dt / 1000.0);
}

void ZnPreviewPointEvent::trace(kyDebugTools::kyDebugOutput& output) const
{
    if (output.isEnabled())
        output.print("\tZnPreviewPointEvent{ x=%f, y=%f, time=%d}\n", x / 256.0, y / 256.0, int(milliseconds));
}

// Even a default-constructed event reads global state, so the paint core must have paint
// parameters before one is made. The colour is copied, and later colour changes do not reach the
// event.
ZnStrokeDownEvent::ZnStrokeDownEvent() : parameters(currentBrushParameters())
{
    const kyColorRGBA& colour = paintcore::PaintManager::Instance().GetPaintParms()->color;
    color[0] = colour.r;
    color[1] = colour.g;
    color[2] = colour.b;
    color[3] = colour.a;
}

ZnStrokeDownEvent::ZnStrokeDownEvent(float x, float y, std::uint32_t flags) : ZnStrokeDownEvent()
{
    this->x = x;
    this->y = y;
    this->flags = flags;
}

constexpr auto kStrokeDownFields = [](auto& a, auto visit) {
    visit(u"x", a.x);
    visit(u"y", a.y);
    visit(u"flags", a.flags);
    visit(u"timeStamp", timeStampField(a));
};

// The brush dictionary is nested under p and not released here; the caller gets p and has to
// release it.
kyDictionary* ZnStrokeDownEvent::properties() const
{
    kyDictionary* p = writeFields(*this, kStrokeDownFields);
    auto* brush = new kyDictionary;
    writeBrushDictionary(*brush, parameters, color);
    p->setValue(u"parameters", brush);
    return p;
}

void ZnStrokeDownEvent::setProperties(const kyDictionary& p)
{
    readFields(p, *this, kStrokeDownFields);
    // Without the entry, the brush and colour taken at construction stay.
    const kyDictionary* brush = p.dictionaryFor(u"parameters");
    if (!brush)
        return;
    // What the file does not carry comes from the brush it names, not from
    // whatever brush happens to be in use while it is read.
    int command = 0;
    // This replaces the whole brush, so it has to come before readBrushDictionary; the other way
    // round the stored values would be lost. With no command, the stored values go over the brush
    // already held.
    if (readBrushCommand(*brush, command))
        parameters = ZnBrushLibrary::instance().brushForCommand(command);
    readBrushDictionary(*brush, parameters, color);
}

void ZnStrokeDownEvent::trace(kyDebugTools::kyDebugOutput& output) const
{
    if (output.isEnabled())
        output.print("\tStroke Down{ x=%f, y=%f, time=%f }\n", double(x), double(y), time());
}

constexpr auto kStrokeUpFields = [](auto& a, auto visit) {
    visit(u"x", a.x);
    visit(u"y", a.y);
    visit(u"timeStamp", timeStampField(a));
};

kyDictionary* ZnStrokeUpEvent::properties() const { return writeFields(*this, kStrokeUpFields); }

void ZnStrokeUpEvent::setProperties(const kyDictionary& p) { readFields(p, *this, kStrokeUpFields); }

void ZnStrokeUpEvent::trace(kyDebugTools::kyDebugOutput& output) const
{
    if (output.isEnabled())
        output.print("\tStroke Up{ x=%f, y=%f, time=%f }\n", double(x), double(y), time());
}
