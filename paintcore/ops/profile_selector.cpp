/*
 * Builds, clears and compares brush profiles, limiting what is copied to the size of the fixed
 * value array.
 */
#include "paintcore/ops/profile_selector.h"

#include <algorithm>
#include <cstring>

namespace paintcore {

namespace {

int UsedValues(int32_t count, int32_t type)
{
    // Doubling in 64 bits cannot overflow before the clamp: 40 spline points ask for 80 values and
    // get 62, a negative count gets 0.
    int64_t used = 0;
    if (type == kProfilePolynomial)
        used = count;
    else if (type == kProfileSolid)
        used = 1;
    else if (type == kProfileSpline || type == kProfileLinear)
        used = int64_t{2} * count;
    return static_cast<int>(std::clamp<int64_t>(used, 0, ProfileDefinition::kValues));
}

}  // namespace

ProfileDefinition::ProfileDefinition(int32_t count, int32_t type, const float* source) : count(count), type(type)
{
    std::copy(source, source + UsedValues(count, type), values);
}

void ProfileDefinition::Zero() { *this = ProfileDefinition(); }

bool ProfileDefinition::operator==(const ProfileDefinition& other) const
{
    return std::equal(values, values + kValues, other.values);
}

void ProfileSelector::Zero() { *this = ProfileSelector(); }

bool ProfileSelector::Equals(const ProfileSelector& other) const
{
    // Bytes are compared, so 0.0f and -0.0f differ while identical NaN words match.
    return std::memcmp(this, &other, sizeof *this) == 0;
}

}  // namespace paintcore
