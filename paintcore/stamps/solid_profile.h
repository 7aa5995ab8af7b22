#pragma once

// A profile that is 1 up to its edge and falls off as a parabola that reaches
// 0 at the radius.

#include "paintcore/stamps/generic_function.h"

namespace paintcore {

class SolidProfile : public GenericFunction {
public:
    explicit SolidProfile(float edge);

    float Evaluate(float x) override;
    GenericFunction* Clone() const override;
    bool Equals(const GenericFunction& other) const override;
    bool IsSolid() const override { return true; }
    virtual float GetEdge() const { return edge; }

private:
    float edge;
    // 1/(1 - edge)², so the fall-off is 0 at x = 1; 0 for an edge of 1.
    float falloff;
};

}  // namespace paintcore
