// The straightness test of a spline: collinear control points within the
// chord pass; one off the chord by more than the tolerance, or one beyond
// the chord's ends, fails.
#include "geometry/ag_curve.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/owning_fixture.h"

namespace {
class BsIsStraightTest : public OwningKernelTest {};
}  // namespace

TEST_F(BsIsStraightTest, InnerPointsNearTheChordMakeItStraight)
{
    struct Case {
        std::vector<double> inner_y, inner_x;
        int straight;
    } cases[] = {
        {{0, 0}, {1, 2}, 1},         // on the chord, unevenly spaced
        {{5e-7, -5e-7}, {1, 2}, 1},  // within tol 1e-6 of it
        {{2e-6, 0}, {1, 2}, 0},      // off by twice the tolerance
        {{0, 0}, {1, 3.5}, 0},       // beyond the chord's end
    };
    for (const Case& c : cases) {
        AG_SPLINE* bs = spline_test::make(3, {0, 0, 0, 1, 1, 1},
                                          {{0, 0}, {c.inner_x[0], c.inner_y[0]}, {c.inner_x[1], c.inner_y[1]}, {3, 0}});
        own(ag_crv_from_bs(bs));
        EXPECT_EQ(ag_bs_is_straight(bs, 1e-6), c.straight) << c.inner_y[0] << " " << c.inner_x[1];
    }
    EXPECT_EQ(ag_bs_is_straight(nullptr, 1e-6), -1);
}
