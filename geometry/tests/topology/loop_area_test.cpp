// Signed (u, v) area of 2D curves of several spans, from the control
// polygon (k = 0) and from samples (k > 0), against sums worked by hand.
#include <cmath>
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using LoopArea = KernelTest;

// The polyline through pts (x, y pairs), one span per segment.
AG_CURVE* polyline(const std::vector<double>& pts)
{
    const int spans = static_cast<int>(pts.size() / 2) - 1;
    std::vector<double> knots;
    for (int i = 0; i <= spans; ++i)
        knots.push_back(i);
    int err = 0;
    return ag_crv_from_bs(ag_bs_build(1, spans, knots.data(), 0, pts.data(), 2, 0, &err));
}

AG_CURVE* unit_circle()
{
    std::vector<double> pts;
    for (int i = 0; i < 9; ++i) {
        double c[3];
        topo_test::circle_point(i, c);
        pts.insert(pts.end(), c, c + 3);
    }
    int err = 0;
    return ag_crv_from_bs(ag_bs_build(2, 7, topo_test::circle_knots(), 0, pts.data(), 2, 1, &err));
}

TEST_F(LoopArea, EverySpanCountsAtItsOwnPoints)
{
    struct Case {
        const char* name;
        std::vector<double> pts;
        double area;  // half the trapezoid sum towards the u axis
    } cases[] = {
        {"two spans rising at the end", {0, 0.5, 0.5, 0.5, 1, 0.53}, -0.5 * (1.0 * 0.5 + 1.03 * 0.5)},
        {"closed square, counter-clockwise", {0, 0, 1, 0, 1, 1, 0, 1, 0, 0}, 1.0},
        {"closed square, clockwise", {0, 0, 0, 1, 1, 1, 1, 0, 0, 0}, -1.0},
        {"triangle of unequal spans", {0, 0, 2, 0, 2, 0.5, 0, 0}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AG_CURVE* crv = polyline(c.pts);
        for (int k : {0, 1, 2, 5, 40}) {
            int failed = -1;
            EXPECT_NEAR(ag_crv_signed_area(crv, k, &failed), c.area, 1e-14) << "k " << k;
            EXPECT_EQ(failed, 0);
        }
        ag_free(&crv);
    }
}

TEST_F(LoopArea, HigherDegreeCurvesUseTheirWholePolygonAndTheirSpans)
{
    AG_CURVE* circle = unit_circle();
    int failed = -1;
    // The nine control points span the square [-1, 1]^2.
    EXPECT_NEAR(ag_crv_signed_area(circle, 0, &failed), 4.0, 1e-14);
    EXPECT_EQ(failed, 0);
    // 400 samples: the inscribed polygon's area, short of pi by about
    // pi (2 pi / 400)^2 / 6.
    const double n = 400, inscribed = 0.5 * n * std::sin(2 * M_PI / n);
    EXPECT_NEAR(ag_crv_signed_area(circle, 400, &failed), M_PI, 2e-4);
    EXPECT_GT(ag_crv_signed_area(circle, 400, &failed), inscribed - 1e-3);
    ag_free(&circle);
}

}  // namespace
