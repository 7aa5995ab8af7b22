/*
 * Evaluates a flat-topped radial profile with a parabolic fall-off, and compares and copies it by
 * its edge.
 */
#include "paintcore/stamps/solid_profile.h"

namespace paintcore {

SolidProfile::SolidProfile(float edge)
    : GenericFunction(GetGenericFunctionKinds().solidProfile),
      edge(edge),
      falloff(edge != 1 ? 1 / ((1 - edge) * (1 - edge)) : 0)
{}

float SolidProfile::Evaluate(float x)
{
    if (x <= edge)
        return 1;
    const float beyond = x - edge;
    // With an edge of 0.5 the factor is 4, so x = 0.75 gives 1 - 4 * 0.0625 = 0.75.
    return 1 - falloff * (beyond * beyond);
}

GenericFunction* SolidProfile::Clone() const { return new SolidProfile(edge); }

bool SolidProfile::Equals(const GenericFunction& other) const
{
    return SameKind(other) && static_cast<const SolidProfile&>(other).edge == edge;
}

}  // namespace paintcore
