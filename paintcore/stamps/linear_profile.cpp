#include "paintcore/stamps/linear_profile.h"

#include <algorithm>

namespace paintcore {

LinearProfile::LinearProfile(int count, const ProfilePoint* source)
    : GenericFunction(GetGenericFunctionKinds().linearProfile), count(std::clamp(count, 0, kMaxProfilePoints))
{
    std::copy(source, source + this->count, points);
}

float LinearProfile::Evaluate(float x)
{
    for (int i = 0; i + 1 < count; ++i) {
        const ProfilePoint& a = points[i];
        const ProfilePoint& b = points[i + 1];
        if (a.x <= x && x <= b.x)
            return a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
    }
    // Without points there is no last value to hold.
    return count > 0 ? points[count - 1].y : 0;
}

GenericFunction* LinearProfile::Clone() const { return new LinearProfile(count, points); }

bool LinearProfile::Equals(const GenericFunction& other) const
{
    if (!SameKind(other))
        return false;
    const LinearProfile& linear = static_cast<const LinearProfile&>(other);
    return count == linear.count && SameProfilePoints(points, linear.points, count);
}

}  // namespace paintcore
