#include "actions/core/point_events.h"

#include "actions/core/action_properties.h"
#include "foundation/log/debug_output.h"

kyDictionary* ZnSimpleFloatEvent::properties() const
{
    kyDictionary* p = newPropertyDictionary();
    writeNumber(*p, u"type", type);
    writeNumber(*p, u"x", x);
    writeNumber(*p, u"y", y);
    return p;
}

void ZnSimpleFloatEvent::setProperties(const kyDictionary& p)
{
    readChar(p, u"type", type);
    readFloat(p, u"x", x);
    readFloat(p, u"y", y);
}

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
