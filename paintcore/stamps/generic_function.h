#pragma once

// A counted function of one float, the base of the brush profiles. Every
// concrete class has a kind number of its own, so two functions of different
// classes never compare equal.

#include "paintcore/ops/resource.h"

namespace paintcore {

// The kind numbers, drawn in this order from one process-wide counter that
// starts at 0.
struct GenericFunctionKinds {
    int poly1D;
    int solidProfile;
    int splineProfile;
    int linearProfile;
};
const GenericFunctionKinds& GetGenericFunctionKinds();
// The next unused kind number.
int NextGenericFunctionKind();

class GenericFunction : public Resource {
public:
    explicit GenericFunction(int kind) : kind(kind) {}

    virtual float EvaluateDouble(double x) { return Evaluate(static_cast<float>(x)); }
    virtual float Evaluate(float x) = 0;
    virtual GenericFunction* Clone() const = 0;
    virtual bool Equals(const GenericFunction& other) const = 0;
    virtual bool NotEquals(const GenericFunction& other) const { return !Equals(other); }
    virtual bool IsSolid() const { return false; }

    int GetKind() const { return kind; }

protected:
    bool SameKind(const GenericFunction& other) const { return kind == other.kind; }

private:
    int kind;
};

}  // namespace paintcore
