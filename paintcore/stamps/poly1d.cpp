#include "paintcore/stamps/poly1d.h"

namespace paintcore {

Poly1D::Poly1D(float c0, float c1, float c2, float c3, float c4, float c5, float c6, float c7)
    : GenericFunction(GetGenericFunctionKinds().poly1D)
{
    SetCoefficients({c0, c1, c2, c3, c4, c5, c6, c7});
}

void Poly1D::SetCoefficients(const float (&values)[kCoefficients])
{
    degree = -1;
    for (int i = 0; i < kCoefficients; ++i) {
        coefficients[i] = values[i];
        if (values[i] != 0)
            degree = i;
    }
}

float Poly1D::Evaluate(float x)
{
    if (degree < 0)
        return 0;
    if (x == 0)
        return coefficients[0];
    float sum = coefficients[degree];
    for (int i = degree - 1; i >= 0; --i)
        sum = sum * x + coefficients[i];
    return sum;
}

GenericFunction* Poly1D::Clone() const
{
    Poly1D* copy = new Poly1D();
    copy->SetCoefficients(coefficients);
    return copy;
}

bool Poly1D::Equals(const GenericFunction& other) const
{
    if (!SameKind(other))
        return false;
    const Poly1D& poly = static_cast<const Poly1D&>(other);
    for (int i = 0; i < kCoefficients; ++i)
        if (coefficients[i] != poly.coefficients[i])
            return false;
    return true;
}

}  // namespace paintcore
