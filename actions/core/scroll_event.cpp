#include "actions/core/scroll_event.h"

#include "actions/core/action_properties.h"
#include "foundation/log/debug_output.h"

kyDictionary* ZnScrollEvent::properties() const
{
    kyDictionary* p = newPropertyDictionary();
    writeNumber(*p, u"orientation", orientation);
    writeNumber(*p, u"hitPart", hitPart);
    writeNumber(*p, u"position", position);
    writeNumber(*p, u"timeStamp", time());
    return p;
}

void ZnScrollEvent::setProperties(const kyDictionary& p)
{
    readInt(p, u"orientation", orientation);
    readInt(p, u"hitPart", hitPart);
    readFloat(p, u"position", position);
    double seconds = 0.0;
    if (readDouble(p, u"timeStamp", seconds))
        setTime(seconds);
}

void ZnScrollEvent::trace(kyDebugTools::kyDebugOutput& output) const
{
    if (output.isEnabled())
        output.print("\tZnScrollEvent{int orientation = %d, int hitPart = %d, float position = %f}\n", orientation,
                     hitPart, double(position));
}
