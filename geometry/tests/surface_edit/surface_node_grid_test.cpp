// Node-grid navigation on a bicubic surface of 2 x 3 spans with an interior
// double knot: grid indices both ways, the grid's corners and runs of
// shared knots, and sub-grid sizes.
#include <vector>

#include "geometry/ag_surface_grid.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

class SurfaceNodeGridTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        // u: 2 spans (knot 1 single); v: 3 spans with a double knot at 1.
        const double uk[7] = {0, 0, 0, 1, 2, 2, 2}, vk[8] = {0, 0, 0, 1, 1, 2, 2, 2};
        std::vector<double> pts;
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 5; ++i)
                pts.insert(pts.end(), {double(i), double(j), 0.1 * i * j});
        int err = 0;
        srf = ag_srf_build(3, 2, uk, 3, 3, vk, 0, 0, pts.data(), 3, 0, &err);
        ASSERT_NE(srf, nullptr);
    }
    void TearDown() override
    {
        ag_srf_free((void**)&srf);
        KernelTest::TearDown();
    }
    AG_SURFACE* srf = nullptr;
};

TEST_F(SurfaceNodeGridTest, GridIndicesRoundTripOverTheWholeGrid)
{
    EXPECT_EQ(ag_srf_node_at(srf, 0, 0), srf->node0);
    EXPECT_EQ(ag_srf_node_at(srf, 2, 3), srf->noden);
    EXPECT_EQ(ag_srf_node_at(srf, -2, -2), ag_srf_first_node(srf));
    EXPECT_EQ(ag_srf_node_at(srf, 4, 5), ag_srf_last_node(srf));
    for (int i = -3; i <= 5; ++i)
        for (int j = -3; j <= 6; ++j) {
            AG_SNODE* nd = ag_srf_node_at(srf, i, j);
            bool inside = i >= -2 && i <= 4 && j >= -2 && j <= 5;
            ASSERT_EQ(nd != nullptr, inside) << i << ", " << j;
            if (!nd)
                continue;
            int a = 99, b = 99;
            ag_snode_index(srf, nd, &a, &b);
            EXPECT_EQ(a, i);
            EXPECT_EQ(b, j);
        }
    // The last control point sits at (nu + mu - 1, nv + mv - 1).
    EXPECT_EQ(ag_srf_last_cv_node(srf), ag_srf_node_at(srf, 4, 5));
    EXPECT_EQ(ag_srf_grid_node(srf, 1, 1), srf->node0);
    EXPECT_EQ(ag_srf_grid_node(srf, 2, 2), srf->noden);
    EXPECT_EQ(ag_srf_grid_node(srf, 0, 3), ag_srf_node_at(srf, -2, 5));
    EXPECT_EQ(ag_srf_grid_node(srf, 3, 0), ag_srf_node_at(srf, 4, -2));
}

TEST_F(SurfaceNodeGridTest, KnotRunsAreCountedAndStepped)
{
    EXPECT_EQ(ag_snode_knot_mult(srf->node0, nullptr), 3);  // clamped: the degree
    EXPECT_EQ(ag_snode_knot_mult(srf->node0, srf), 3);
    AG_SNODE* run = ag_srf_node_at(srf, 0, 1);
    EXPECT_EQ(ag_snode_knot_mult(run, srf), 2);  // the double knot at v = 1
    // From the start the next v knot is the double one; from that run the
    // next is the domain's end.
    EXPECT_EQ(ag_snode_next_knot(srf, srf->node0, 0), ag_srf_node_at(srf, 0, 2));
    EXPECT_EQ(ag_snode_next_knot(srf, run, 0), nullptr);
    EXPECT_EQ(ag_snode_next_knot(srf, srf->node0, 1), ag_srf_node_at(srf, 1, 0));
    EXPECT_EQ(ag_snode_next_knot(srf, ag_srf_node_at(srf, 1, 0), 1), nullptr);
    EXPECT_EQ(ag_snode_skip_knots_v(ag_srf_node_at(srf, 0, -2), 2, 10), 15);

    std::vector<double> store(2 + 7);
    ag_srf_knots_get(srf, store.data() + 2, 1);
    const std::vector<double> want = {0, 0, 0, 1, 1, 2, 2, 2};
    EXPECT_EQ(std::vector<double>(store.begin(), store.begin() + 8), want);
    EXPECT_DOUBLE_EQ(ag_srf_knot_scale_v(srf), 2.0);
}

TEST_F(SurfaceNodeGridTest, SubGridCountsTheSpansBetweenTwoPoints)
{
    struct Case {
        double a[2], b[2];
        int count;
    } cases[] = {
        {{0.2, 0.2}, {0.7, 0.8}, 4 * 4},  // one span
        {{0.2, 0.2}, {1.5, 0.8}, 5 * 4},  // two spans in u
        {{0.2, 0.2}, {1.5, 1.5}, 5 * 6},  // and over the double knot in v
    };
    for (const Case& c : cases)
        EXPECT_EQ(ag_srf_sub_cv_count(c.a, c.b, srf), c.count) << c.b[0] << ", " << c.b[1];
}

}  // namespace
