// Trimming-edge evaluation through each description: the points agree with
// the 3D curve and with surface(pedge) within the edge tolerances, the
// derivatives with central differences of the points, the (u, v) and pedge
// parameters with the pedge; the crease path, the null chain and an
// unknown mode.
#include <algorithm>
#include <cmath>

#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using TeEval = KernelTest;

struct Chain {
    AG_CNODE nodes[4];
    double vec[4][3];
    Chain() { ag_cnode_link_array(nodes, vec[0], 3, 3); }
};

// Point and first two derivatives by mode.
bool eval(AG_TEDGE* te, int mode, double t, double out[3][3], int n = 2)
{
    Chain c;
    int status = 0, err = 0;
    ag_te_eval_derivs(t, n, te, mode, c.nodes, nullptr, nullptr, nullptr, nullptr, &status, &err);
    for (int k = 0; k <= n; ++k)
        for (int i = 0; i < 3; ++i)
            out[k][i] = c.vec[k][i];
    return status == 0 && err == 0;
}

TEST_F(TeEval, RepresentationsAgree)
{
    AG_FACE* face = topo_test::cylinder_face_with_hole();
    // The hole's top arc: 3D curve and pedge share the parameter u.
    AG_TEDGE* arc = face->ob->next->te0->next;
    double d[2];
    ag_crv_get_domain(arc->pedge, d);
    const double h = 1e-5;
    for (int k = 1; k < 6; ++k) {
        double t = d[0] + (d[1] - d[0]) * k / 6;
        double ref[3][3];
        ASSERT_TRUE(eval(arc, 1, t, ref));
        double P[3];
        ag_eval_pt(t, arc->edge, P);
        EXPECT_LT(ag_v_dist(P, ref[0], 3), 1e-15);
        double uv[2], S[3];
        ag_eval_pt(t, arc->pedge, uv);
        ag_srf_eval_pt(uv[0], uv[1], face->srf, S);
        for (int mode : {1, 2, -2, 4}) {
            double D[3][3], Dm[3][3], Dp[3][3];
            ASSERT_TRUE(eval(arc, mode, t, D)) << mode;
            EXPECT_LT(ag_v_dist(D[0], S, 3), 1e-8) << mode << " at " << t;
            EXPECT_LT(ag_v_dist(D[0], ref[0], 3), 1e-8) << mode << " at " << t;
            // Derivatives against central differences of the same mode.
            eval(arc, mode, t - h, Dm);
            eval(arc, mode, t + h, Dp);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(D[1][i], (Dp[0][i] - Dm[0][i]) / (2 * h), 1e-6) << mode << " at " << t;
                EXPECT_NEAR(D[2][i], (Dp[1][i] - Dm[1][i]) / (2 * h), 1e-5) << mode << " at " << t;
            }
            // The same parameter throughout, so the same derivatives.
            EXPECT_LT(ag_v_dist(D[1], ref[1], 3), 1e-6) << mode;
        }
        // The requested (u, v) and pedge parameter.
        Chain c;
        double uv_own[2] = {-1, -1}, t_own = -1;
        int status = 0, err = 0;
        ag_te_eval_derivs(t, 1, arc, 4, c.nodes, uv_own, nullptr, &t_own, nullptr, &status, &err);
        EXPECT_NEAR(uv_own[0], uv[0], 1e-8);
        EXPECT_NEAR(uv_own[1], uv[1], 1e-8);
        EXPECT_NEAR(t_own, t, 1e-8);
    }
    // The automatic mode picks the exact pedge (class 2) and its aligned
    // form.
    EXPECT_EQ(ag_te_tol_class(arc), 2);
    double a[3][3], b[3][3];
    eval(arc, 0, 0.4, a);
    eval(arc, -2, 0.4, b);
    EXPECT_EQ(ag_v_dist(a[1], b[1], 3), 0.0);
    // A null chain gives the point only; an unknown mode nothing.
    int status = 0, err = 0;
    double uv_own[2];
    ag_te_eval_derivs(0.4, 3, arc, 0, nullptr, uv_own, nullptr, nullptr, nullptr, &status, &err);
    EXPECT_EQ(status, 0);
    ag_te_eval_derivs(0.4, 1, arc, 7, nullptr, nullptr, nullptr, nullptr, nullptr, &status, &err);
    EXPECT_EQ(status, 3);
    ag_free(&face);
}

int failing_evaluation(double, int, void*, double**) { return -1; }

// A pedge parameter that cannot be found ends the call, heard once: the
// aligned pedge mode evaluates its chain there, mode 4 is asked for it.
// Before, both answered with err unset (mode -2 with no chain, mode 4 with
// t_own unwritten).
TEST_F(TeEval, APedgeParameterNotFoundEndsTheCall)
{
    for (int mode : {-2, 4}) {
        SCOPED_TRACE(mode);
        AG_FACE* face = topo_test::cylinder_face_with_hole();
        AG_TEDGE* arc = face->ob->next->te0->next;
        double d[2];
        ag_crv_get_domain(arc->pedge, d);
        AG_SPLINE* bs = arc->pedge->bs0;
        AG_BS_EVALUATOR* rec = ag_bs_evaluator_new(bs, 0.0, 0, nullptr, nullptr, failing_evaluation, nullptr);
        ASSERT_NE(rec, nullptr);
        ag_attr_set(&bs->attributes, rec, AG_ATTR_BS_EVALUATOR, sizeof *rec, 0);
        Chain c;
        double t_own = -7;
        int status = 0, err = 0;
        heard_errors::Recording heard;
        ag_te_eval_derivs(0.5 * (d[0] + d[1]), 1, arc, mode, c.nodes, nullptr, nullptr, &t_own, nullptr, &status, &err);
        EXPECT_EQ(err, 1);
        EXPECT_EQ(t_own, -7);
        EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_TE_EVAL_ERR, 1}}));
        ag_free(&face);
    }
}

int failing_surface_evaluation(double, double, int, int, AG_SURFACE*, double**) { return -1; }

// The projected modes need the point's foot on the side's surface: where
// it cannot be had (here the surface cannot be evaluated, so the refinement
// cannot converge) the call ends, heard once, and never projects some other
// point.
TEST_F(TeEval, AFootThatCannotBeRefinedEndsTheProjectedModes)
{
    AG_FACE* face = topo_test::cylinder_face_with_hole();
    AG_TEDGE* arc = face->ob->next->te0->next;
    double d[2];
    ag_crv_get_domain(arc->pedge, d);
    ASSERT_EQ(ag_srf_evaluator_attach(face->srf, ag_srf_evaluator_new(face->srf, 0.0, 0, nullptr, nullptr,
                                                                      failing_surface_evaluation, nullptr, nullptr)),
              0);
    for (int want_t : {0, 1}) {  // the pedge parameter asked for or not
        SCOPED_TRACE(want_t);
        Chain c;
        double t_own = -7;
        int status = 0, err = 0;
        heard_errors::Recording heard;
        ag_te_eval_derivs(0.5 * (d[0] + d[1]), 1, arc, 4, c.nodes, nullptr, nullptr, want_t ? &t_own : nullptr, nullptr,
                          &status, &err);
        EXPECT_EQ(err, 1);
        // The surface's own samplers report what they could not bound; the
        // call adds its one report.
        const auto& heard_list = heard_errors::list();
        EXPECT_EQ(std::count(heard_list.begin(), heard_list.end(), std::pair<int, int>{AG_TE_EVAL_ERR, 3}), 1);
        EXPECT_EQ(std::count_if(heard_list.begin(), heard_list.end(),
                                [](const std::pair<int, int>& h) { return h.first == AG_TE_EVAL_ERR; }),
                  1);
    }
    ag_free(&face);
}

// An edge point past the pedge's end has its foot past that end: the
// pedge parameter is the end itself, not a failure.
TEST_F(TeEval, AFootPastThePedgesEndIsThatEnd)
{
    AG_FACE* face = topo_test::cylinder_face_with_hole();
    AG_TEDGE* arc = face->ob->next->te0->next;
    double d[2];
    ag_crv_get_domain(arc->pedge, d);
    for (int end : {0, 1}) {
        SCOPED_TRACE(end);
        Chain c;
        double t_own = -7;
        int status = 0, err = 0;
        heard_errors::Recording heard;
        const double t = end ? d[1] + 1e-3 : d[0] - 1e-3;
        ag_te_eval_derivs(t, 1, arc, 4, c.nodes, nullptr, nullptr, &t_own, nullptr, &status, &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(t_own, d[end]);
        EXPECT_TRUE(heard_errors::list().empty());
    }
    ag_free(&face);
}

TEST_F(TeEval, TwinSideAndCrease)
{
    AG_SHELL* shell = topo_test::cube_shell();
    AG_TEDGE* owner = topo_test::first_curve_owner(shell);
    ASSERT_NE(owner, nullptr);
    owner->e_tol = 1e-7;
    owner->pe_tol = owner->twin->pe_tol = 1e-7;
    int flag = 0;
    ag_te_compute_gcon(owner, &flag);
    ASSERT_EQ(owner->gcon, 0);  // the cube's edges are creases
    EXPECT_EQ(ag_te_tol_class(owner), 6);
    double d[2];
    ag_domain(owner, d);
    double t = 0.3 * d[0] + 0.7 * d[1];
    double ref[3][3], twin[3][3], proj[3][3], crease[3][3];
    eval(owner, 1, t, ref);
    eval(owner, -3, t, twin);
    eval(owner, 4, t, proj);
    Chain c;
    double uv_own[2], uv_twin[2], t_own = 0, t_twin = 0;
    int status = 0, err = 0;
    ag_te_eval_derivs(t, 2, owner, 0, c.nodes, uv_own, uv_twin, &t_own, &t_twin, &status, &err);
    for (int k = 0; k <= 2; ++k)
        for (int i = 0; i < 3; ++i)
            crease[k][i] = c.vec[k][i];
    EXPECT_EQ(owner->gcon, 0);
    for (int k = 0; k < 2; ++k) {
        EXPECT_LT(ag_v_dist(twin[k], ref[k], 3), 1e-12) << k;
        EXPECT_LT(ag_v_dist(proj[k], ref[k], 3), 1e-12) << k;
        EXPECT_EQ(ag_v_dist(crease[k], proj[k], 3), 0.0) << k;
    }
    // Both sides' (u, v) name the edge point on their surfaces.
    double S[3];
    ag_srf_eval_pt(uv_own[0], uv_own[1], ag_te_face(owner)->srf, S);
    EXPECT_LT(ag_v_dist(S, ref[0], 3), 1e-10);
    ag_srf_eval_pt(uv_twin[0], uv_twin[1], ag_te_face(owner->twin)->srf, S);
    EXPECT_LT(ag_v_dist(S, ref[0], 3), 1e-10);
    double P[2];
    ag_eval_pt(t_twin, owner->twin->pedge, P);
    EXPECT_NEAR(P[0], uv_twin[0], 1e-10);
    EXPECT_NEAR(P[1], uv_twin[1], 1e-10);
    ag_free(&shell);
}

}  // namespace
