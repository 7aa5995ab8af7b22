#pragma once

// A piecewise-linear profile through its points; outside every segment it
// holds the last point's value.

#include "paintcore/stamps/generic_function.h"
#include "paintcore/stamps/profile_point.h"

namespace paintcore {

class LinearProfile : public GenericFunction {
public:
    // count is limited to 0..kMaxProfilePoints.
    LinearProfile(int count, const ProfilePoint* points);

    float Evaluate(float x) override;
    GenericFunction* Clone() const override;
    bool Equals(const GenericFunction& other) const override;

private:
    int count = 0;
    ProfilePoint points[kMaxProfilePoints];
};

}  // namespace paintcore
