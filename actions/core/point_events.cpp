/*
 * Saves, loads and prints point events. One field list drives both writeFields and readFields, so
 * keys and members stay paired in both directions, and ZnSelectEvent inherits that storage, adding
 * here just its own trace line.
 */
#include "actions/core/point_events.h"

#include "actions/core/action_properties.h"
#include "foundation/log/debug_output.h"

// The event is a deduced parameter because writing passes it const and reading passes it mutable.
constexpr auto kSimpleFloatFields = [](auto& a, auto visit) {
    visit(u"type", a.type);
    visit(u"x", a.x);
    visit(u"y", a.y);
};

kyDictionary* ZnSimpleFloatEvent::properties() const { return writeFields(*this, kSimpleFloatFields); }

void ZnSimpleFloatEvent::setProperties(const kyDictionary& p) { readFields(p, *this, kSimpleFloatFields); }

void ZnSimpleFloatEvent::trace(kyDebugTools::kyDebugOutput& output) const
{
    if (output.isEnabled())
        output.print("\tZnSimpleFloatEvent{char type = %d, float x = %f, float y = %f}\n", int(type), double(x),
                     double(y));
}

void ZnSelectEvent::trace(kyDebugTools::kyDebugOutput& output) const
{
    if (output.isEnabled())
        output.print(
            "\tZnSelectEvent(ZnSimpleFloatEvent) {char ZnSimpleFloatEvent::type = %d, float "
            "ZnSimpleFloatEvent::x = %f, float ZnSimpleFloatEvent::y = %f}\n",
            int(type), double(x), double(y));
}
