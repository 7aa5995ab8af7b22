// Checks of trimming edges whose (u, v) curve is made of several pieces:
// evaluation at a join of pieces answers 1, which is a point, not a
// failure.
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using PiecedPedges = KernelTest;

// The (u, v) curve of te split into two line pieces at the middle of its
// domain: the same points, one join inside.
void split_pedge_in_two(AG_TEDGE* te)
{
    double d[2], a[2], m[2], b[2];
    ag_domain(te->pedge, d);
    double t = 0.5 * (d[0] + d[1]);
    ag_eval_pt(d[0], te->pedge, a);
    ag_eval_pt(t, te->pedge, m);
    ag_eval_pt_left(d[1], te->pedge, b);
    AG_CURVE* first = topo_test::line(a, m, 2, d[0], t);
    AG_CURVE* second = topo_test::line(m, b, 2, t, d[1]);
    ag_crv_join(first, second);
    ag_free(&second);
    ag_free(&te->pedge);
    te->pedge = first;
}

TEST_F(PiecedPedges, AJoinOfPiecesIsNoFailure)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_TEDGE* te = cube->face0->ob->te0;
    split_pedge_in_two(te);
    ASSERT_EQ(te->pedge->nbs, 2);
    double d[2], uv[2];
    ag_domain(te->pedge, d);
    ASSERT_EQ(ag_eval_pt(0.5 * (d[0] + d[1]), te->pedge, uv), 1);
    EXPECT_EQ(ag_te_dir_test(te), 0);
    EXPECT_EQ(ag_te_check(te), 0);
    EXPECT_EQ(ag_bnd_check(cube->face0->ob), 0);
    EXPECT_EQ(ag_check(cube), 0);
    ag_free(&cube);
}

}  // namespace
