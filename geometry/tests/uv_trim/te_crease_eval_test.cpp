// A crease edge whose 3D curve lies only near both faces: its evaluation
// gives the (u, v) of the one point where the two surfaces meet across the
// edge, not each surface's own foot of the curve's point; and the
// two-surface refinement behind it, with its refusals.
#include <cmath>

#include "geometry/ag_srf_srf_refine.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using TeCreaseEval = KernelTest;

AG_SURFACE* srf_of(AG_TEDGE* te) { return ag_te_face(te)->srf; }

// The point and first derivative of an evaluation.
struct PointAndTangent {
    AG_CNODE nodes[2];
    double vec[2][3];
    PointAndTangent() { ag_cnode_link_array(nodes, vec[0], 1, 3); }
};

// Every control point of the curve moved by off.
void shift_curve(AG_CURVE* crv, const double* off, int dim = 3)
{
    AG_SPLINE* bs = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, bs = bs->next) {
        for (AG_CNODE* q = bs->node0; q; q = q->next)
            for (int k = 0; k < dim; ++k)
                q->Pw[k] += off[k] * (bs->rat == -1 ? q->Pw[dim] : 1.0);
        ag_bs_box_invalidate(bs);
    }
}

TEST_F(TeCreaseEval, BothSidesNameThePointWhereTheSurfacesMeet)
{
    AG_SHELL* shell = topo_test::cube_shell();
    AG_TEDGE* te = topo_test::first_curve_owner(shell);
    ASSERT_NE(te, nullptr);
    double d[2];
    ag_domain(te, d);
    double t = 0.4 * d[0] + 0.6 * d[1];
    double E[3], uv[2], nA[3], nB[3];
    ag_eval_pt(t, te->edge, E);
    ag_eval_pt(te->revedge ? -t : t, te->pedge, uv);
    ag_srf_normal(uv[0], uv[1], srf_of(te), nA);
    ag_eval_pt(te->twin->revedge ? -t : t, te->twin->pedge, uv);
    ag_srf_normal(uv[0], uv[1], srf_of(te->twin), nB);
    // The 3D curve moved into the cube by 1e-5 from each face, within
    // its tolerance.
    const double delta = 1e-5;
    double off[3];
    for (int k = 0; k < 3; ++k)
        off[k] = -delta * (nA[k] + nB[k]);
    shift_curve(static_cast<AG_CURVE*>(te->edge), off);
    // And each pedge moved into its face by delta: neither description
    // names the edge point.
    for (AG_TEDGE* side : {te, te->twin}) {
        double s = side->revedge ? -t : t, w[2], dw[2], u[2], v[2];
        double* uvd[2] = {w, dw};
        ag_crv_eval(s, side->pedge, 0, 1, uvd);
        ag_srf_domain(srf_of(side), u, v);
        double in[2] = {-dw[1], dw[0]}, len = std::hypot(in[0], in[1]);
        double sign = in[0] * (0.5 * (u[0] + u[1]) - w[0]) + in[1] * (0.5 * (v[0] + v[1]) - w[1]) > 0 ? 1 : -1;
        double step[3] = {sign * delta * in[0] / len, sign * delta * in[1] / len, 0.0};
        shift_curve(static_cast<AG_CURVE*>(side->pedge), step, 2);
    }
    te->e_tol = 2 * delta;
    te->pe_tol = te->twin->pe_tol = 2 * delta;
    int flag = 0;
    ag_te_compute_gcon(te, &flag);
    ASSERT_EQ(te->gcon, 0);
    ASSERT_EQ(ag_te_tol_class(te), 6);

    PointAndTangent c;
    double uv_own[2], uv_twin[2], t_own = 0, t_twin = 0;
    int status = 0, err = 0;
    ag_te_eval_derivs(t, 1, te, 0, c.nodes, uv_own, uv_twin, &t_own, &t_twin, &status, &err);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(te->gcon, 0);
    double SA[3], SB[3];
    ag_srf_eval_pt(uv_own[0], uv_own[1], srf_of(te), SA);
    ag_srf_eval_pt(uv_twin[0], uv_twin[1], srf_of(te->twin), SB);
    // One point, the cube's own edge point, which before came from each
    // side alone, delta off on both.
    EXPECT_LT(ag_v_dist(SA, SB, 3), 1e-13);
    EXPECT_LT(ag_v_dist(SA, E, 3), 1e-13);
    ag_free(&shell);
}

TEST_F(TeCreaseEval, RefinementRefusesWhatItCannotSolve)
{
    AG_SHELL* shell = topo_test::cube_shell();
    AG_TEDGE* te = topo_test::first_curve_owner(shell);
    ASSERT_NE(te, nullptr);
    double d[2], P[3], T[3];
    ag_domain(te, d);
    double t = 0.5 * (d[0] + d[1]);
    double* out[2] = {P, T};
    ASSERT_GE(ag_crv_eval(t, te->edge, 0, 1, out), 0);
    double uvA[2], uvB[2];
    ag_eval_pt(te->revedge ? -t : t, te->pedge, uvA);
    ag_eval_pt(te->twin->revedge ? -t : t, te->twin->pedge, uvB);
    AG_SURFACE *A = srf_of(te), *B = srf_of(te->twin);
    struct Case {
        const char* what;
        AG_SURFACE* second;
        bool across;
        int want;
    } cases[] = {{"one surface twice: parallel tangent planes", A, true, -1},
                 {"a plane along the edge", B, false, -2},
                 {"no second surface", nullptr, true, -3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        double a[2] = {uvA[0], uvA[1]}, b[2] = {k.second == A ? uvA[0] : uvB[0], k.second == A ? uvA[1] : uvB[1]};
        // Along the edge: a normal at right angles to its tangent.
        double N[3];
        ag_srf_normal(a[0], a[1], A, N);
        EXPECT_EQ(ag_srf_srf_pt_refine(A, k.second, a, b, P, k.across ? T : N, 1e-6), k.want);
    }
    double a[2] = {uvA[0], uvA[1]}, b[2] = {uvB[0], uvB[1]};
    EXPECT_GT(ag_srf_srf_pt_refine(A, B, a, b, P, T, 1e-6), 0);
    ag_free(&shell);
}

}  // namespace
