// A segment whose end has weight 0 cannot be evaluated there: the nearest
// point search answers a failure instead of going on with a point never
// written.
#include "geometry/tests/curve_curve/intersect_helpers.h"

using namespace intersect_test;

namespace {

class UnevaluableEndsTest : public KernelTest {
protected:
    void TearDown() override
    {
        for (AG_CURVE* c : curves)
            free_curve(c);
        KernelTest::TearDown();
    }
    std::vector<AG_CURVE*> curves;
};

TEST_F(UnevaluableEndsTest, NearestPointOfASegmentWithoutAnEndIsNotFound)
{
    curves = {conic({{0, 0, 1}, {1, 1, 1}, {2, 0, 0}})};
    AG_BS_NEAR near;
    const double p[2] = {1, 0.5};
    EXPECT_EQ(ag_bs_near_pt(p, curves[0]->bs0, &near), -1);
    EXPECT_EQ(near.found, 0);
}

}  // namespace
