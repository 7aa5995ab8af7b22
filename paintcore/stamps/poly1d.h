#pragma once

// A polynomial of degree up to 7, used as a profile and for linear ramps.

#include "paintcore/stamps/generic_function.h"

namespace paintcore {

class Poly1D : public GenericFunction {
public:
    static constexpr int kCoefficients = 8;

    Poly1D(float c0 = 0, float c1 = 0, float c2 = 0, float c3 = 0, float c4 = 0, float c5 = 0, float c6 = 0,
           float c7 = 0);

    void SetCoefficients(const float (&values)[kCoefficients]);
    float Evaluate(float x) override;
    GenericFunction* Clone() const override;
    bool Equals(const GenericFunction& other) const override;

    // The index of the highest non-zero coefficient, -1 when all are 0.
    int GetDegree() const { return degree; }

private:
    float coefficients[kCoefficients] = {};
    int degree = -1;
};

}  // namespace paintcore
