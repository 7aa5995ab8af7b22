// Border repairs: snapping close neighbours together and collapsing a
// chain of close points to their mean, with the pole flags recomputed.
#include <cmath>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::grid_surface;

namespace {

class SurfaceEdgeRepairTest : public KernelTest {};

// The bottom row's points 1e-4 apart in a chain from the origin.
void squeeze_bottom_row(AG_SURFACE* srf)
{
    int i = 0;
    for (AG_SNODE* nd = srf->node0; nd; nd = nd->unext, ++i) {
        nd->Pw[0] = 1e-4 * i;
        nd->Pw[1] = nd->Pw[2] = 0.0;
    }
}

TEST_F(SurfaceEdgeRepairTest, CollapseNeedsEveryNeighbourPairClose)
{
    AG_SURFACE* srf = grid_surface(2, 2, 2, 2);
    squeeze_bottom_row(srf);  // ends 3e-4 apart, neighbours 1e-4
    EXPECT_EQ(ag_srf_collapse_edges(srf, 5e-5), 0);
    EXPECT_EQ(srf->node0->unext->Pw[0], 1e-4);
    EXPECT_EQ(srf->polev, 0);

    EXPECT_EQ(ag_srf_collapse_edges(srf, 1.5e-4), 1);
    for (AG_SNODE* nd = srf->node0; nd; nd = nd->unext)
        EXPECT_DOUBLE_EQ(nd->Pw[0], 1.5e-4);
    EXPECT_EQ(srf->polev, 1);
    EXPECT_EQ(srf->poleu, 0);
    EXPECT_EQ(ag_srf_collapse_edges(nullptr, 1.0), 0);
    ag_srf_release(&srf);
}

TEST_F(SurfaceEdgeRepairTest, SnapComparesWithTheAlreadySnappedPoint)
{
    // Each point is compared with its predecessor as snapped so far: with
    // neighbours 1e-4 apart and tolerance 1.5e-4 the chain 0, 1, 2, 3 (e-4)
    // becomes 0, 0, 2, 2; a wider tolerance takes the whole row to 0.
    struct Case {
        double tol;
        double x[4];
        int polev;
    } cases[] = {{1.5e-4, {0, 0, 2e-4, 2e-4}, 0}, {3.5e-4, {0, 0, 0, 0}, 1}};
    for (const Case& c : cases) {
        AG_SURFACE* srf = grid_surface(2, 2, 2, 2);
        squeeze_bottom_row(srf);
        ag_srf_snap_edges(srf, c.tol);
        int i = 0;
        for (AG_SNODE* nd = srf->node0; nd; nd = nd->unext, ++i)
            EXPECT_EQ(nd->Pw[0], c.x[i]) << c.tol << " point " << i;
        EXPECT_EQ(srf->polev, c.polev) << c.tol;
        // The other borders lie 1 apart: untouched.
        EXPECT_EQ(srf->node0->vnext->Pw[1], 1.0);
        ag_srf_release(&srf);
    }
}

}  // namespace
