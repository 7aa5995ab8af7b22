// The owning kernel fixture with the six surface kinds made for each test
// (plane, sphere, cone, cylinder, torus, bicubic saddle, in that order).
#pragma once

#include <vector>

#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/projection/surface_kinds.h"

class SurfaceKindsTest : public OwningKernelTest {
protected:
    void SetUp() override
    {
        OwningKernelTest::SetUp();
        for (AG_SURFACE* s : surface_kinds::six())
            kinds.push_back(own(s));
    }
    std::vector<AG_SURFACE*> kinds;
};
