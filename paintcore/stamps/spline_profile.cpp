/*
 * Evaluates a profile as a Bernstein sum over the points' y values, with the binomials worked out
 * once on construction.
 */
#include "paintcore/stamps/spline_profile.h"

#include <algorithm>

namespace paintcore {

SplineProfile::SplineProfile(int count, const ProfilePoint* source)
    : GenericFunction(GetGenericFunctionKinds().splineProfile), count(std::clamp(count, 0, kMaxProfilePoints))
{
    double binomial = 1;  // C(count, i), exact in double for these sizes
    // The parameter hides the member of the same name; this->count is the limited one, which keeps
    // the arrays in bounds.
    for (int i = 0; i < this->count; ++i) {
        points[i] = source[i];
        weights[i] = static_cast<float>(binomial);
        binomial = binomial * (this->count - i) / (i + 1);
    }
}

float SplineProfile::Evaluate(float x)
{
    const float rest = 1 - x;
    float sum = 0;
    // Term i is y * C(count, i) * x^i * (1 - x)^(count - i). For y values 1 and 0.5 at x = 0.5
    // that is 0.25 + 0.25 = 0.5.
    for (int i = 0; i < count; ++i) {
        float term = points[i].y * weights[i];
        for (int p = 0; p < i; ++p)
            term *= x;
        for (int p = i; p < count; ++p)
            term *= rest;
        sum += term;
    }
    return sum;
}

GenericFunction* SplineProfile::Clone() const { return new SplineProfile(count, points); }

bool SplineProfile::Equals(const GenericFunction& other) const
{
    if (!SameKind(other))
        return false;
    const SplineProfile& spline = static_cast<const SplineProfile&>(other);
    return count == spline.count && SameProfilePoints(points, spline.points, count);
}

}  // namespace paintcore
