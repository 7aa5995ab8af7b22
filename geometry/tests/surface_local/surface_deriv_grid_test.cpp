// Derivative node grids: their links follow the derivative orders, the
// evaluator fills them, and the quintic record leaves its unused half alone.
#include <cstring>

#include "geometry/ag_snode_deriv.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::grid_surface;

namespace {

class SurfaceDerivGridTest : public KernelTest {};

// Takes the i u-steps before the j v-steps, so only unext links out of the root's row and vnext
// links from there on are followed. A link that ends early gives null rather than a crash in here,
// but callers that read Pw from the result need a node that exists.
AG_SNODE* walk(AG_SNODE* nd, int i, int j)
{
    for (; nd && i > 0; --i)
        nd = nd->unext;
    for (; nd && j > 0; --j)
        nd = nd->vnext;
    return nd;
}

TEST_F(SurfaceDerivGridTest, EvaluatorFillsEveryRecordOrder)
{
    AG_SURFACE* srf =
        grid_surface(3, 2, 3, 2, [](int i, int j) { return 0.3 * i * i - 0.2 * j * i + 0.1 * j * j * j; });
    double u = 0.7, v = 1.3;
    double S[3], Su[3], Sv[3], Suu[3], Suv[3], Svv[3];
    ASSERT_EQ(ag_srf_eval_d2(u, v, srf, S, Su, Sv, Suu, Suv, Svv), 1);
    // Indexed [i][j] by the u and v orders. The null entries have i + j > 2, which the loops below
    // never reach.
    const double* want[3][3] = {{S, Sv, Svv}, {Su, Suv, nullptr}, {Suu, nullptr, nullptr}};

    AG_SNODE_DERIV2 d2;
    AG_SNODE_DERIV4 d4;
    AG_SNODE_TRI5 t5;
    // The grids hold different orders, but each is evaluated to order 2 only, so one table of
    // expected vectors serves all three.
    AG_SNODE* grids[] = {ag_snode_deriv2_init(&d2), ag_snode_deriv4_init(&d4), ag_snode_tri5_init(&t5)};
    for (AG_SNODE* g : grids) {
        ASSERT_EQ(ag_srf_eval_derivs(u, v, 2, 2, srf, g), 1);
        for (int i = 0; i <= 2; ++i)
            for (int j = 0; i + j <= 2; ++j)
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(walk(g, i, j)->Pw[k], want[i][j][k], 1e-12) << i << j;
    }
    // The by-order layout: node k takes vector k.
    EXPECT_EQ(walk(grids[1], 2, 1)->Pw, d4.vec[7]);
    // Order n starts at n(n + 1) / 2 and the v order is added to it: (2, 1) is 6 + 1 = 7, (0, 4)
    // is 10 + 4 = 14.
    EXPECT_EQ(walk(grids[1], 0, 4)->Pw, d4.vec[14]);
    ag_srf_release(&srf);
}

TEST_F(SurfaceDerivGridTest, LinksStopAtTheGridsOrder)
{
    AG_SNODE n[3];
    double v[3][3];
    // Non-null garbage in every link, so the null checks below pass only if the linker itself
    // writes the nulls.
    std::memset(n, 0x5a, sizeof n);
    AG_SNODE* g = ag_snode_link3(&n[0], &n[1], &n[2], v[0], v[1], v[2]);
    EXPECT_EQ(g, &n[0]);
    EXPECT_EQ(n[0].unext, &n[1]);
    EXPECT_EQ(n[0].vnext, &n[2]);
    EXPECT_EQ(n[0].uprev, nullptr);
    EXPECT_EQ(n[0].vprev, nullptr);
    for (int k = 1; k < 3; ++k) {
        EXPECT_EQ(n[k].unext, nullptr);
        EXPECT_EQ(n[k].vnext, nullptr);
    }
    EXPECT_EQ(n[2].vprev, &n[0]);

    AG_SNODE m[6];
    double w[6][3];
    // The nodes go in by order, (0,0), (1,0), (0,1), (2,0), (1,1), (0,2), so m[4] is the mixed
    // one, reached from m[1] by v and from m[2] by u.
    ag_snode_link6(&m[0], &m[1], &m[2], &m[3], &m[4], &m[5], w[0], w[1], w[2], w[3], w[4], w[5]);
    EXPECT_EQ(m[4].uprev, &m[2]);
    EXPECT_EQ(m[4].vprev, &m[1]);
    EXPECT_EQ(m[1].vnext, &m[4]);
    EXPECT_EQ(m[4].Pw, w[4]);

    AG_SNODE_TRI5 t;
    std::memset(&t, 0x5a, sizeof t);
    AG_SNODE_TRI5 before = t;
    AG_SNODE* root = ag_snode_tri5_init(&t);
    // Here node (i, j) sits at 6 * i + j, a full square: (5, 0) is 30 and (2, 3) is 15.
    EXPECT_EQ(walk(root, 5, 0), &t.node[30]);
    EXPECT_EQ(walk(root, 2, 3), &t.node[15]);
    EXPECT_EQ(t.node[30].unext, nullptr);
    EXPECT_EQ(t.node[5].vnext, nullptr);
    // Nodes with i + j > 5 must keep the fill pattern; row 0 has none, row 1 only node 11.
    for (int i = 0; i < 6; ++i)
        for (int j = 6 - i; j < 6; ++j)
            EXPECT_EQ(std::memcmp(&t.node[6 * i + j], &before.node[6 * i + j], sizeof(AG_SNODE)), 0) << i << j;
}

}  // namespace
