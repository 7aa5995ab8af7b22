// The unit tangent where the first derivative vanishes: a spline whose
// first two control points coincide, and a trimming edge that runs its
// 3D curve backwards.
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using EndTangents = KernelTest;

TEST_F(EndTangents, DegenerateSplineEndPointsAtTheNextDistinctPoint)
{
    const double cps[] = {0, 0, 0, 0, 0, 0, 2, 0, 0, 2, 1, 0};
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(3, 1, nullptr, 0, cps, 3, 0, &err);
    ASSERT_NE(bs, nullptr);
    double T[3];
    ASSERT_EQ(ag_eval_unit_tan(0.0, bs, T), 0);
    EXPECT_DOUBLE_EQ(T[0], 1.0);
    EXPECT_DOUBLE_EQ(T[1], 0.0);
    ag_free(&bs);

    // The same at the end of a curve, walking back to the distinct point.
    const double back[] = {2, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    AG_CURVE* crv = ag_crv_from_bs(ag_bs_build(3, 1, nullptr, 0, back, 3, 0, &err));
    ASSERT_EQ(ag_eval_unit_tan_left(1.0, crv, T), 0);
    EXPECT_DOUBLE_EQ(T[0], -1.0);
    EXPECT_DOUBLE_EQ(T[1], 0.0);
    ag_free(&crv);
}

TEST_F(EndTangents, ReversedEdgeNegatesItsCurvesTangent)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_TEDGE* te = nullptr;
    for (AG_TEDGE* e : topo_test::shell_tedges(cube))
        if (e->revedge == 1) {
            te = e;
            break;
        }
    ASSERT_NE(te, nullptr);
    double P[3], D[3], T[3];
    ASSERT_EQ(ag_eval_d1(-1.0, te, P, D), 0);
    ASSERT_EQ(ag_eval_unit_tan_at_end(te, -1.0, 1, T), 0);
    double len = ag_v_len(D, 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(T[k], D[k] / len, 1e-15);
    // Not reversed: not this rule's case.
    EXPECT_EQ(ag_eval_unit_tan_at_end(te->twin, 0.0, 1, T), -1);
    ag_free(&cube);
}

}  // namespace
