/*
 * Saves, loads and prints scroll steps through a single field list shared by properties and
 * setProperties, so a key added there takes effect in both directions.
 */
#include "actions/core/scroll_event.h"

#include "actions/core/action_properties.h"
#include "foundation/log/debug_output.h"

constexpr auto kScrollFields = [](auto& a, auto visit) {
    visit(u"orientation", a.orientation);
    visit(u"hitPart", a.hitPart);
    visit(u"position", a.position);
    visit(u"timeStamp", timeStampField(a));
};

kyDictionary* ZnScrollEvent::properties() const { return writeFields(*this, kScrollFields); }

void ZnScrollEvent::setProperties(const kyDictionary& p) { readFields(p, *this, kScrollFields); }

void ZnScrollEvent::trace(kyDebugTools::kyDebugOutput& output) const
{
    // The line leaves out timeStamp, so a trace shows no pace.
    if (output.isEnabled())
        output.print("\tZnScrollEvent{int orientation = %d, int hitPart = %d, float position = %f}\n", orientation,
                     hitPart, double(position));
}
