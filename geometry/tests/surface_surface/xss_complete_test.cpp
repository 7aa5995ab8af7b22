// Completing span-pair points (pulled into the pair's patches, pole points
// given the branch of their travel direction, directions recomputed) and
// whether the intersection runs along a span boundary between two points.
#include <cmath>
#include <vector>

#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_driver.h"
#include "geometry/ag_xss_poles.h"
#include "geometry/ag_xss_spanpair.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/owning_fixture.h"

namespace {

class XssCompleteTest : public OwningKernelTest {
protected:
    void TearDown() override
    {
        for (AG_SRF_FORMS* f : forms)
            ag_srf_forms_free(&f);
        OwningKernelTest::TearDown();
    }
    // The single-span patch of the span of srf holding (u, v).
    AG_SURFACE* patch_at(AG_SURFACE* srf, double u, double v)
    {
        ag_srf_find_span(u, v, srf);
        AG_SRF_FORMS* f = nullptr;
        int e = 0;
        AG_SURFACE* p = ag_srf_forms_span_patch(srf, &f, &e);
        forms.push_back(f);
        EXPECT_EQ(e, 0);
        return p;
    }
    // z = 0 over [0, 1]^2 split into 2 x 2 spans (x = u, y = v), and the
    // plane x = 0.5 with u = y, v = z + 0.5.
    void two_planes()
    {
        std::vector<double> pts;
        for (int j = 0; j <= 2; ++j)
            for (int i = 0; i <= 2; ++i)
                pts.insert(pts.end(), {0.5 * i, 0.5 * j, 0.0});
        int err = 0;
        A = own(ag_srf_build(1, 2, nullptr, 1, 2, nullptr, 0, 0, pts.data(), 3, 0, &err));
        ag_srf_reparam_u(A, 0, 1);
        ag_srf_reparam_v(A, 0, 1);
        double p[3] = {0.5, 0, -0.5}, a[3] = {0, 1, 0}, b[3] = {0, 0, 1}, rect[4] = {0, 0, 1, 1};
        B = own(ag_srf_plane_rect(p, a, b, rect));
    }
    static AG_SSXD point(std::vector<double> V, std::vector<double> uvA, std::vector<double> uvB)
    {
        AG_SSXD p = {};
        p.next = p.prev = &p;
        for (int i = 0; i < 3; ++i)
            p.V[i] = V[i];
        p.A.pV[0] = uvA[0], p.A.pV[1] = uvA[1];
        p.B.pV[0] = uvB[0], p.B.pV[1] = uvB[1];
        p.dV[0] = 1;
        return p;
    }
    std::vector<AG_SRF_FORMS*> forms;
    AG_SURFACE* A = nullptr;
    AG_SURFACE* B = nullptr;
};

TEST_F(XssCompleteTest, APointInsideBothPatchesGetsItsDirections)
{
    two_planes();
    AG_SURFACE* pa = patch_at(A, 0.6, 0.6);
    AG_SURFACE* pb = patch_at(B, 0.7, 0.5);
    AG_SSXD p = point({0.5, 0.7, 0}, {0.5, 0.7}, {0.7, 0.5});
    p.dV[0] = 0, p.dV[1] = 0, p.dV[2] = 1;
    AG_SSXD t = p;
    t.ss_tan = 1;
    int err = 0;
    EXPECT_EQ(ag_ssxd_complete(A, B, pa, pb, &t, nullptr, 1e-6, &err), 1);
    EXPECT_EQ(t.dV[2], 1);  // tangent points keep their directions
    EXPECT_EQ(t.A.dpV[0], 0);
    EXPECT_EQ(ag_ssxd_complete(A, B, pa, pb, &p, nullptr, 1e-6, &err), 1);
    EXPECT_EQ(err, 0);
    // nB x nA: the line x = 0.5 runs along y, and so do A's v and B's u.
    double nA[3] = {0, 0, 1}, nB[3], d[3];
    ag_srf_unit_normal_side(0.7, 0.5, B, 1, nB);
    ag_v_cross(nB, nA, d);
    EXPECT_NEAR(ag_v_dot(d, p.dV, 3), 1, 1e-12);
    EXPECT_NEAR(std::fabs(p.A.dpV[1]), 1, 1e-12);
    EXPECT_NEAR(std::fabs(p.B.dpV[0]), 1, 1e-12);
    EXPECT_EQ(p.A.dpV[1], p.B.dpV[0]);
}

TEST_F(XssCompleteTest, APointOutsideAPatchIsPulledIntoIt)
{
    two_planes();
    AG_SURFACE* pa = patch_at(A, 0.6, 0.6);  // [0.5, 1] x [0.5, 1]
    AG_SURFACE* pb = patch_at(B, 0.7, 0.5);
    AG_SPANPAIR pair = {};
    // On the pair's border, its (u, v) taken from the neighbouring span.
    AG_SSXD p = point({0.5, 0.5 + 1e-9, 0}, {0.5 - 1e-8, 0.5 - 1e-8}, {0.5, 0.5});
    int err = 0;
    EXPECT_EQ(ag_ssxd_complete(A, B, pa, pb, &p, &pair, 1e-6, &err), 1);
    EXPECT_EQ(p.spAspB, &pair);
    EXPECT_TRUE(ag_snode_uv_in_span(p.A.pV[0], p.A.pV[1], 1e-10, pa->node0));
    EXPECT_NEAR(p.A.pV[0], 0.5, 1e-9);
    // A point that is not on the patch at all: left as it was, in the pair
    // it had, not in one whose patches do not hold it.
    AG_SSXD q = point({0.5, 0.2, 0}, {0.5, 0.2}, {0.2, 0.5});
    AG_SPANPAIR own_pair = {};
    q.spAspB = &own_pair;
    EXPECT_EQ(ag_ssxd_complete(A, B, pa, pb, &q, &pair, 1e-6, &err), 0);
    EXPECT_EQ(q.A.pV[1], 0.2);
    EXPECT_EQ(q.spAspB, &own_pair);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ag_ssxd_complete(A, B, nullptr, pb, &q, nullptr, 1e-6, &err), 0);
}

TEST_F(XssCompleteTest, RunningAlongALineOfConstantParameter)
{
    two_planes();
    // On A the intersection is the line u = 0.5, on B the line v = 0.5.
    AG_SSXD p = point({0.5, 0.2, 0}, {0.5, 0.2}, {0.2, 0.5});
    AG_SSXD q = point({0.5, 0.8, 0}, {0.5, 0.8}, {0.8, 0.5});
    p.A.dpV[1] = q.A.dpV[1] = 1;
    p.B.dpV[0] = q.B.dpV[0] = 1;
    int err = 0;
    struct Case {
        double dpa, dqa;
        int expect;
    } cases[] = {{1, 1, 1}, {-1, -1, -1}, {1, -1, -1}, {0.9995, 1.0005, 1}, {0.99, 1, -1}};
    for (const Case& c : cases) {
        p.A.dpV[1] = c.dpa;
        q.A.dpV[1] = c.dqa;
        EXPECT_EQ(ag_ssxd_run_along_edge(0, 0, &p, &q, A, B, &err), c.expect) << c.dpa << " " << c.dqa;
    }
    // Going the other way reverses the code.
    p.A.dpV[1] = q.A.dpV[1] = -1;
    EXPECT_EQ(ag_ssxd_run_along_edge(0, 0, &q, &p, A, B, &err), 1);
    // Not on one line of constant u; no separation at all.
    EXPECT_EQ(ag_ssxd_run_along_edge(0, 1, &p, &q, A, B, &err), 0);
    AG_SSXD r = p;
    EXPECT_EQ(ag_ssxd_run_along_edge(0, 0, &p, &r, A, B, &err), 0);
    // The midpoint leaves the other surface.
    AG_SSXD s = point({0.3, 0.2, 0}, {0.3, 0.2}, {0.2, 0.5}), t = point({0.3, 0.8, 0}, {0.3, 0.8}, {0.8, 0.5});
    EXPECT_EQ(ag_ssxd_run_along_edge(0, 0, &s, &t, A, B, &err), 0);
    EXPECT_EQ(err, 0);
    // Both surfaces: along u on A... and along v on B.
    p.A.dpV[1] = q.A.dpV[1] = 1;
    int oA, oB;
    EXPECT_EQ(ag_ssxd_pair_orient(A, B, &p, &q, &oA, &oB, &err), 1);
    EXPECT_EQ(oA, 1);
    EXPECT_EQ(oB, 2);
    p.B.dpV[0] = q.B.dpV[0] = -1;
    EXPECT_EQ(ag_ssxd_pair_orient(A, B, &p, &q, &oA, &oB, &err), 0);
    EXPECT_EQ(oB, -2);
}

TEST_F(XssCompleteTest, APolePointTakesTheBranchOfItsTravelDirection)
{
    int code = 0;
    double c[3] = {0, 0, 0};
    A = own(ag_srf_sphere(c, 1.0, &code));
    int edge = -1;
    for (int e = 0; e < 4 && edge < 0; ++e)
        if (ag_srf_edge_singular(A, e))
            edge = e;
    ASSERT_EQ(edge == 0 || edge == 2, true);
    double u[2], v[2];
    ag_srf_domain(A, u, v);
    double uvpole[2] = {0.5 * (u[0] + u[1]), edge == 0 ? v[0] : v[1]};
    double pole[3];
    ag_srf_eval_pt(uvpole[0], uvpole[1], A, pole);
    double cB[3] = {pole[0] + 0.4, pole[1] + 0.7, pole[2] - 0.5};
    B = own(ag_srf_sphere(cB, std::sqrt(ag_v_dist2(pole, cB, 3)), &code));
    double uvB[2];
    int status = 0;
    ASSERT_TRUE(ag_srf_closest_param(B, pole, uvB, &status));
    // The branches on the whole sphere tell which span of A holds them.
    ag_srf_find_span(uvB[0], uvB[1], B);
    int err = 0;
    AG_XSS_BRANCH* all = ag_xss_branches_at_pole(A, edge, B, uvB[0], uvB[1], &err);
    ASSERT_NE(all, nullptr);
    AG_XSS_BRANCH* br = all;
    while (br && br->orient != 1)
        br = br->next;
    ASSERT_NE(br, nullptr);
    AG_SURFACE* pa = patch_at(A, br->uvA[0], 0.5 * (v[0] + v[1]));
    AG_SURFACE* pb = patch_at(B, uvB[0], uvB[1]);
    // An entering point at the pole whose u lies outside the patch.
    AG_SSXD p = point({pole[0], pole[1], pole[2]}, {*pa->noden->u + 0.3 < u[1] ? *pa->noden->u + 0.3 : u[0], uvpole[1]},
                      {uvB[0], uvB[1]});
    p.A.sing = 1;
    p.s_e_i = -1;
    ag_v_copy(br->dir, p.dV, 3);
    AG_SSXD away = p;
    EXPECT_EQ(ag_ssxd_complete(A, B, pa, pb, &p, nullptr, 1e-6, &err), 1);
    EXPECT_NEAR(p.A.pV[0], br->uvA[0], 1e-12);
    EXPECT_EQ(p.A.pV[1], uvpole[1]);
    // Travelling against every branch: not completed, (u, v) unchanged.
    ag_v_scale(-1.0, away.dV, away.dV, 3);
    // It still lies on the pair (the pole is one point of the patch), so
    // it is paired all the same.
    double u_before = away.A.pV[0];
    AG_SPANPAIR pair = {};
    EXPECT_EQ(ag_ssxd_complete(A, B, pa, pb, &away, &pair, 1e-6, &err), 0);
    EXPECT_EQ(away.A.pV[0], u_before);
    EXPECT_EQ(away.spAspB, &pair);
    ag_xss_branch_list_free(&all);
}

// A pole point whose branches the one-pole form is asked for where the
// other surface has no normal (there: its own pole, as two spheres' poles
// meet at (1, 0, 0)) cannot be completed, and says so, with the untraced
// code through the error hook; whereas a point whose (u, v) on the other
// surface lies outside that patch is not on this pair: no error.
TEST_F(XssCompleteTest, APolePointWhoseBranchesCannotBeToldIsAnError)
{
    int code = 0;
    const double c[3] = {0, 0, 0}, cB[3] = {2, 0, 0}, at[3] = {1, 0, 0};
    A = own(ag_srf_sphere(c, 1.0, &code));
    B = own(ag_srf_sphere(cB, 1.0, &code));
    // Each sphere's pole at (1, 0, 0): its (u, v) and collapsed edge.
    double uvA[2] = {0, 0}, uvB[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        AG_SURFACE* srf = side ? B : A;
        double u[2], v[2], P[3], *uv = side ? uvB : uvA;
        ag_srf_domain(srf, u, v);
        bool found = false;
        for (double vp : {v[0], v[1]}) {
            ag_srf_eval_pt(0.5 * (u[0] + u[1]), vp, srf, P);
            if (ag_v_dist(P, at, 3) < 1e-12) {
                uv[0] = 0.5 * (u[0] + u[1]);
                uv[1] = vp;
                found = true;
            }
        }
        ASSERT_TRUE(found) << side;
    }
    AG_SURFACE* pb = patch_at(B, uvB[0], uvB[1]);
    double u[2], v[2];
    ag_srf_domain(A, u, v);
    const double mid_v = 0.5 * (v[0] + v[1]), side_v = uvA[1] == v[0] ? 0.5 * (v[0] + mid_v) : 0.5 * (mid_v + v[1]);
    AG_SURFACE* pa = patch_at(A, uvA[0], side_v);
    // A's u outside its patch, so the pole's branches are asked for.
    const double u_out = *pa->noden->u + 0.3 < u[1] ? *pa->noden->u + 0.3 : u[0];
    AG_SSXD p = point({1, 0, 0}, {u_out, uvA[1]}, {uvB[0], uvB[1]});
    p.A.sing = 1;
    p.s_e_i = -1;
    int err = 0;
    {
        heard_errors::Recording heard;
        EXPECT_EQ(ag_ssxd_complete(A, B, pa, pb, &p, nullptr, 1e-6, &err), 0);
        EXPECT_EQ(err, AG_XSS_ERR_UNTRACED);
        EXPECT_EQ(heard_errors::list().size(), 1u);
    }
    // B's (u, v) outside B's patch: not on this pair.
    AG_SURFACE* other = own(ag_srf_sphere(c, 0.5, &code));
    AG_SURFACE* po = patch_at(other, 0.5 * (u[0] + u[1]), mid_v);
    double out_u = *po->noden->u + 0.3 < u[1] ? *po->noden->u + 0.3 : u[0];
    AG_SSXD q = point({1, 0, 0}, {u_out, uvA[1]}, {out_u, mid_v});
    q.A.sing = 1;
    q.s_e_i = -1;
    err = 0;
    EXPECT_EQ(ag_ssxd_complete(A, other, pa, po, &q, nullptr, 1e-6, &err), 0);
    EXPECT_EQ(err, 0);
}

// A pole point that cannot be placed in a pair's patches (no branch leaves
// in its direction) is still paired when both patches hold it, the one
// reaching the pole and the other holding the point; when the other does
// not, the point keeps the pairing it had.
TEST_F(XssCompleteTest, APolePointIsPairedOnlyWithPatchesThatHoldIt)
{
    int code = 0;
    const double c[3] = {0, 0, 0}, at[3] = {1, 0, 0};
    A = own(ag_srf_sphere(c, 1.0, &code));
    double u[2], v[2], P[3], pole_v = 0.0;
    ag_srf_domain(A, u, v);
    const double mid_u = 0.5 * (u[0] + u[1]), mid_v = 0.5 * (v[0] + v[1]);
    bool found = false;
    for (double vp : {v[0], v[1]}) {
        ag_srf_eval_pt(mid_u, vp, A, P);
        if (ag_v_dist(P, at, 3) < 1e-12) {
            pole_v = vp;
            found = true;
        }
    }
    ASSERT_TRUE(found);
    // A patch reaching the pole, the point's u outside it.
    AG_SURFACE* pa = patch_at(A, mid_u, 0.5 * (pole_v + mid_v));
    const double u_out = *pa->noden->u + 0.3 < u[1] ? *pa->noden->u + 0.3 : u[0];
    // The plane x - z = 1 through the pole, (u, v) = (0, 0) there; a
    // smaller sphere that misses the pole, the point's (u, v) outside the
    // patch taken.
    const double o[3] = {1, 0, 0}, a[3] = {0, 1, 0}, b[3] = {M_SQRT1_2, 0, M_SQRT1_2}, rect[4] = {-1, -1, 1, 1};
    AG_SURFACE* plane = own(ag_srf_plane_rect(o, a, b, rect));
    AG_SURFACE* small = own(ag_srf_sphere(c, 0.5, &code));
    AG_SURFACE* pp = patch_at(plane, 0, 0);
    AG_SURFACE* ps = patch_at(small, mid_u, mid_v);
    const double small_u = *ps->noden->u + 0.3 < u[1] ? *ps->noden->u + 0.3 : u[0];
    struct Case {
        const char* name;
        AG_SURFACE *other, *patch;
        double uv[2];
        bool paired;
    } cases[] = {
        {"the other holds the point", plane, pp, {0, 0}, true},
        {"the other misses it", small, ps, {small_u, mid_v}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AG_SPANPAIR before = {}, pair = {};
        AG_SSXD p = point({1, 0, 0}, {u_out, pole_v}, {k.uv[0], k.uv[1]});
        p.A.sing = 1;
        p.s_e_i = -1;
        p.spAspB = &before;
        int err = 0;
        EXPECT_EQ(ag_ssxd_complete(A, k.other, pa, k.patch, &p, &pair, 1e-6, &err), 0);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(p.spAspB, k.paired ? &pair : &before);
        EXPECT_EQ(p.A.pV[0], u_out);
    }
}

// A patch whose weights are all zero cannot be evaluated at the point: the
// point is not off the patch, the pair is refused and heard once.
TEST_F(XssCompleteTest, APatchThatCannotBeEvaluatedIsAnError)
{
    two_planes();
    AG_SURFACE* pb = patch_at(B, 0.7, 0.5);
    const double pts[12] = {0.5, 0.5, 0, 1, 0.5, 0, 0.5, 1, 0, 1, 1, 0}, w[4] = {0, 0, 0, 0};
    const double knots[2] = {0.5, 1};
    AG_SURFACE* weightless = own(ag_srf_from_knot_arrays(3, 0, 1, 1, 1, 1, 1, 1, pts, w, 0, 0, knots, knots));
    ASSERT_NE(weightless, nullptr);
    AG_SSXD p = point({0.5, 0.7, 0}, {0.5, 0.7}, {0.7, 0.5});
    const AG_SSXD kept = p;
    int err = 0;
    {
        heard_errors::Recording heard;
        EXPECT_EQ(ag_ssxd_complete(A, B, weightless, pb, &p, nullptr, 1e-6, &err), 0);
        EXPECT_EQ(err, AG_XSS_ERR_UNTRACED);
        ASSERT_EQ(heard_errors::list().size(), 1u);
        EXPECT_EQ(heard_errors::list()[0], std::make_pair(int(AG_XSS_ERR_UNTRACED), int(AG_XSS_UNTRACED_PATCH_EVAL)));
    }
    EXPECT_EQ(p.dV[0], kept.dV[0]);
    EXPECT_EQ(p.A.dpV[1], kept.A.dpV[1]);
}

}  // namespace
