#pragma once

// Turning profile definitions into profile functions. Each maker returns a
// new, unreferenced function, or null for a definition it refuses.

#include "paintcore/ops/profile_selector.h"
#include "paintcore/stamps/generic_function.h"

namespace paintcore {

constexpr int kBuiltinProfiles = 8;

// size is the brush's mean radius; it widens the soft rim of solid profiles.
GenericFunction* MakeProfile(const ProfileDefinition& definition, float size);
GenericFunction* MakePoly1D(const ProfileDefinition& definition);
GenericFunction* MakeSolidProfile(const ProfileDefinition& definition, float size);
GenericFunction* MakeSplineProfile(const ProfileDefinition& definition);
GenericFunction* MakeLinearProfile(const ProfileDefinition& definition);

// index must be 0..kBuiltinProfiles - 1.
const ProfileDefinition& GetBuiltinProfileDefinition(int index);
// Null for an index outside 0..kBuiltinProfiles - 1.
GenericFunction* MakeBuiltinProfile(int index, float size);
GenericFunction* MakeProfileFromSelector(const ProfileSelector& selector, float size);

}  // namespace paintcore
