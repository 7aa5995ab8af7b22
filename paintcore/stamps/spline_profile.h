#pragma once

// A Bernstein polynomial of degree count whose control values are the
// points' y values followed by an implicit 0: the profile starts at the first
// y and always reaches 0 at x = 1. The points' x values are not used.

#include "paintcore/stamps/generic_function.h"
#include "paintcore/stamps/profile_point.h"

namespace paintcore {

class SplineProfile : public GenericFunction {
public:
    // count is limited to 0..kMaxProfilePoints.
    SplineProfile(int count, const ProfilePoint* points);

    float Evaluate(float x) override;
    GenericFunction* Clone() const override;
    bool Equals(const GenericFunction& other) const override;

private:
    ProfilePoint points[kMaxProfilePoints];
    // The binomial coefficients C(count, i).
    float weights[kMaxProfilePoints] = {};
    int count = 0;
};

}  // namespace paintcore
