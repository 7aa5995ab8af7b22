// Turn direction of tangents and curves meeting at a point: the tangent
// cases, the curvature tie-break for tangents that double back, the
// in-plane check, the same-curve shortcut, the between test, and the
// edge-tangent sides oriented by the face.
#include <cmath>

#include "geometry/ag_uv_trim.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using TurnDir = KernelTest;

TEST_F(TurnDir, TangentsAndCurvatures)
{
    const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, mX[3] = {-1, 0, 0}, mY[3] = {0, -1, 0}, Z[3] = {0, 0, 1};
    const double small[3] = {0, 0.5, 0}, big[3] = {0, 2, 0}, down_big[3] = {0, -2, 0};
    struct Row {
        const char* name;
        const double *t1, *t2, *k1, *k2;
        int dim, expect;
    } rows[] = {
        {"left turn", X, Y, nullptr, nullptr, 3, 1},
        {"right turn", Y, X, nullptr, nullptr, 3, -1},
        {"same direction", X, X, nullptr, nullptr, 3, 0},
        {"planar left turn", X, Y, nullptr, nullptr, 2, 1},
        {"back without curvatures", X, mX, nullptr, nullptr, 3, 3},
        {"back, bending alike", X, mX, Y, Y, 3, 2},
        // Both signed curvatures positive: the second bends to its left.
        {"back, both positive", X, mX, Y, mY, 3, -1},
        // c1 <= 0: the first bends right; the second less to its right.
        {"back, first negative", X, mX, mY, small, 3, 1},
        {"back, second bends more", X, mX, mY, down_big, 3, -1},
        {"back, c1 > 0 > c2 with |c1| > |c2|", X, mX, big, small, 3, -1},
        {"back, c1 > 0 > c2 with |c1| <= |c2|", X, mX, small, big, 3, 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ag_turn_dir(Z, r.dim, r.k1, r.t1, r.t2, r.k2), r.expect) << r.name;
    EXPECT_EQ(ag_turn_dir(nullptr, 3, nullptr, X, Y, nullptr), 1);
    // Between: Y lies between X and -X turning about z, -Y does not.
    EXPECT_EQ(ag_dir_between(X, Y, Z, mX), 1);
    EXPECT_EQ(ag_dir_between(X, mY, Z, mX), 0);
}

AG_CURVE* line3(const double* a, const double* b) { return topo_test::line(a, b, 3, 0, 1); }

TEST_F(TurnDir, Curves)
{
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};
    AG_CURVE* a = line3(O, X);
    AG_CURVE* b = line3(O, Y);
    int detail = -1;
    double t1[3], t2[3];
    EXPECT_EQ(ag_curves_turn(Z, 0, 0.0, a, 0, 0.0, b, t1, t2, &detail), 1);
    EXPECT_EQ(detail, 0);
    EXPECT_EQ(ag_curves_turn(Z, 0, 0.0, b, 0, 0.0, a, t1, t2, &detail), -1);
    // The same curve and parameter: 0, the second tangent the first.
    EXPECT_EQ(ag_curves_turn(Z, 0, 0.5, a, 0, 0.5, a, t1, t2, &detail), 0);
    EXPECT_EQ(t2[0], 1.0);
    // A tangent tilted 1 degree out of the plane normal to n.
    const double tilt[3] = {std::cos(M_PI / 180), 0, std::sin(M_PI / 180)};
    AG_CURVE* c = line3(O, tilt);
    EXPECT_EQ(ag_curves_turn(Z, 0, 0.0, c, 0, 0.0, b, t1, t2, &detail), 99);
    EXPECT_EQ(detail, 3);
    EXPECT_EQ(ag_curves_turn(Z, 0, 0.0, b, 0, 0.0, c, t1, t2, &detail), 99);
    EXPECT_EQ(detail, 4);
    // Doubling back along two straight lines: no curvature either side.
    AG_CURVE* a2 = line3(O, X);
    EXPECT_EQ(ag_curves_turn(Z, 1, 0.0, a, 0, 0.0, a2, t1, t2, &detail), 2);
    for (AG_CURVE* k : {a, a2, b, c})
        ag_free(&k);
}

TEST_F(TurnDir, EdgeSidesFollowTheFace)
{
    AG_SHELL* shell = topo_test::cube_shell();
    AG_TEDGE* te = nullptr;
    for (AG_TEDGE* e : topo_test::shell_tedges(shell))
        if (e->edge && !e->revedge) {
            te = e;
            break;
        }
    ASSERT_NE(te, nullptr);
    double d[2], P[3], D[3];
    ag_domain(te, d);
    double t = 0.5 * (d[0] + d[1]);
    ag_eval_d1(t, te->edge, P, D);
    int err = 0;
    EXPECT_EQ(ag_te_dir_side(D, t, te, &err), 1);
    AG_TE_AT_PT at = {te, t};
    EXPECT_EQ(ag_te_end_side(&at, ag_te_face(te), D), 1);
    ag_te_face(te)->flipnorm = 1;
    EXPECT_EQ(ag_te_dir_side(D, t, te, &err), -1);
    EXPECT_EQ(ag_te_end_side(&at, ag_te_face(te), D), -1);
    ag_te_face(te)->flipnorm = 0;
    EXPECT_EQ(ag_te_end_side(&at, ag_te_face(te->twin), D), 3);
    const double zero[3] = {0, 0, 0};
    EXPECT_EQ(ag_te_end_side(&at, ag_te_face(te), zero), 5);
    EXPECT_EQ(err, 0);
    ag_free(&shell);
}

}  // namespace
