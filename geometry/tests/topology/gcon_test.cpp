// Continuity across paired edges: a crease, a smooth join, the stored
// answer and the foot-point refinement it relies on.
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using Continuity = KernelTest;

TEST_F(Continuity, CreaseSmoothJoinAndStoredValue)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_TEDGE* te = cube->face0->ob->te0;
    EXPECT_EQ(te->gcon, -1);
    EXPECT_EQ(ag_te_gcon(te, nullptr), 0);
    EXPECT_EQ(te->gcon, 0);
    EXPECT_EQ(te->twin->gcon, 0);
    EXPECT_EQ(ag_check(cube), 0);
    // A stored value is answered as it stands.
    for (int stored : {1, 2, -2}) {
        te->gcon = stored;
        EXPECT_EQ(ag_te_gcon(te, nullptr), stored);
    }
    te->gcon = te->twin->gcon = -1;
    ag_free(&cube);

    AG_SHELL* cyl = topo_test::split_cylinder();
    EXPECT_EQ(ag_check(cyl), 0);
    int paired = 0;
    for (AG_TEDGE* e : topo_test::shell_tedges(cyl))
        if (e->twin) {
            ++paired;
            EXPECT_EQ(ag_te_gcon(e, nullptr), 1);
        }
    EXPECT_EQ(paired, 4);
    ag_free(&cyl);
}

TEST_F(Continuity, FootRefinementReachesTheNormalThroughThePoint)
{
    AG_SURFACE* srf = topo_test::cylinder();
    double P[3];
    ag_srf_eval_pt(0.3, 0.4, srf, P);
    // A point off the surface along the normal there; the steps close in
    // on it linearly, at the rate of its distance times the curvature.
    const double out[3] = {P[0] * 1.5, P[1] * 1.5, P[2]};
    double uv[2] = {0.2, 0.7};
    ASSERT_EQ(ag_srf_foot_refine(srf, uv, out), 1);
    EXPECT_NEAR(uv[0], 0.3, 1e-5);
    EXPECT_NEAR(uv[1], 0.4, 1e-5);
    ag_free(&srf);
}

TEST_F(Continuity, SeamNeedsTheMarkAndTheSameLoop)
{
    AG_FACE* f = topo_test::cylinder_face_with_hole();
    AG_TEDGE* umax = f->ob->te0->next;
    umax->gcon = umax->twin->gcon = -2;
    EXPECT_EQ(ag_te_is_seam(umax), 1);
    umax->gcon = umax->twin->gcon = 1;
    EXPECT_EQ(ag_te_is_seam(umax), 0);
    ag_free(&f);
}

}  // namespace
