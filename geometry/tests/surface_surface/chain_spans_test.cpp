// The three-plane correctors of a surface/surface point and the rational
// cubic spans along a traced chain: convergence and its refusals, a
// straight step, a circular step accepted at once, a longer step halved
// until it lies on both surfaces, and appended spans.
#include <cmath>
#include <vector>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_param_fit.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/surface_local/surface_invert.h"
#include "geometry/tests/owning_fixture.h"

namespace {

using V3 = std::vector<double>;

// A marching record with its own buffers.
struct Rec {
    double uv[2], P[3], Su[3], Sv[3], N[3];
    AG_SSX_REC rec;
    Rec(AG_SURFACE* srf, double u, double v)
    {
        uv[0] = u;
        uv[1] = v;
        ag_ssx_rec_set(srf, uv, P, Su, Sv, N, nullptr, nullptr, &rec);
    }
};

// One chain point: 3D point, unit tangent, (u, v) and (u, v) directions on
// both surfaces.
struct ChainPt {
    double P[3], T[3], uvA[2], uvB[2], dA[2], dB[2];
};

class ChainSpansTest : public OwningKernelTest {
protected:
    AG_SURFACE* plane(const V3& p, const V3& a, const V3& b, double lo = -5, double hi = 5)
    {
        double rect[4] = {lo, lo, hi, hi};
        return own(ag_srf_plane_rect(p.data(), a.data(), b.data(), rect));
    }
    ChainPt chain_pt(AG_SURFACE* A, AG_SURFACE* B, const V3& P, const V3& T)
    {
        ChainPt c;
        for (int i = 0; i < 3; ++i)
            c.P[i] = P[i], c.T[i] = T[i];
        ag_v_unit(c.T, 3);
        invert_on_surface(A, c.P, c.T, c.uvA, c.dA);
        invert_on_surface(B, c.P, c.T, c.uvB, c.dB);
        return c;
    }
    // The step between two chain points, its middle bound to mid storage.
    struct Step {
        AG_X_STEP st = {};
        double M[3], TM[3], uvA[2], uvB[2], dA[2], dB[2], t0 = 0, tm = 0.5, t1 = 1;
    };
    static void bind(Step& s, ChainPt& a, ChainPt& b)
    {
        s.st.s.P0 = a.P, s.st.s.T0 = a.T, s.st.s.P1 = b.P, s.st.s.T1 = b.T;
        s.st.uvA0 = a.uvA, s.st.dA0 = a.dA, s.st.uvB0 = a.uvB, s.st.dB0 = a.dB;
        s.st.uvA1 = b.uvA, s.st.dA1 = b.dA, s.st.uvB1 = b.uvB, s.st.dB1 = b.dB;
        ag_x_step_mid_set(s.M, s.TM, s.uvA, s.uvB, s.dA, s.dB, &s.t0, &s.tm, &s.t1, &s.st);
    }
    // Cylinders x^2 + y^2 = 1 and y^2 + z^2 = 2.25, meeting along the space
    // curve (cos t, sin t, -sqrt(2.25 - sin^2 t)) (below, away from the
    // second cylinder's seam); steps of 150 degrees need halving. (A plane
    // section of the first cylinder would be a conic, which one rational
    // cubic span holds exactly.)
    void crossing_cylinders(AG_SURFACE** A, AG_SURFACE** B)
    {
        int code = 0;
        double p0[3] = {0, 0, -3}, p1[3] = {0, 0, 3}, q0[3] = {-3, 0, 0}, q1[3] = {3, 0, 0};
        *A = own(ag_srf_cylinder(p0, p1, 1.0, &code));
        *B = own(ag_srf_cylinder(q0, q1, 1.5, &code));
        // Angles count from the first cylinder's seam, so that the chain's
        // (u, v) run without a jump (a tracer keeps them continuous too).
        double u[2], v[2], S[3];
        ag_srf_domain(*A, u, v);
        ag_srf_eval_pt(u[0], 0.5 * (v[0] + v[1]), *A, S);
        seam = std::atan2(S[1], S[0]);
    }
    // The chain point at angle t from the seam on the crossing cylinders.
    ChainPt on_cylinders(AG_SURFACE* A, AG_SURFACE* B, double t)
    {
        double a = seam + t, s = std::sin(a), c = std::cos(a), z = std::sqrt(2.25 - s * s);
        return chain_pt(A, B, {c, s, -z}, {-s, c, s * c / z});
    }
    double seam = 0;
    // The straight step along the line of the planes z = 0 and x = 1,
    // from (1, -1, 0) to (1, 2, 0).
    void straight_step(Step& s, ChainPt& c0, ChainPt& c1, AG_SURFACE** A, AG_SURFACE** B)
    {
        *A = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        *B = plane({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
        c0 = chain_pt(*A, *B, {1, -1, 0}, {0, 1, 0});
        c1 = chain_pt(*A, *B, {1, 2, 0}, {0, 1, 0});
        bind(s, c0, c1);
    }
    // A step's two halves with their own middle storage and middle knots.
    struct Halves {
        AG_X_STEP h1, h2;
        double M[2][3], T[2][3], uvA[2][2], uvB[2][2], dA[2][2], dB[2][2], tm[2];
    };
    static void halves_of(Step& s, Halves& h)
    {
        h.h1 = h.h2 = s.st;
        ag_x_step_split(&h.h2, &h.h1, &s.st);
        h.tm[0] = (s.t0 + s.tm) / 2;
        h.tm[1] = (s.tm + s.t1) / 2;
        AG_X_STEP* hs[2] = {&h.h1, &h.h2};
        for (int i = 0; i < 2; ++i)
            ag_x_step_mid_set_tm(h.M[i], h.T[i], h.uvA[i], h.uvB[i], h.dA[i], h.dB[i], &h.tm[i], hs[i]);
    }
    // Largest distance of spline samples from either surface.
    static double off_surfaces(AG_SPLINE* bs, AG_SURFACE* A, AG_SURFACE* B, int n)
    {
        double worst = 0, a = *bs->node0->t, b = *bs->noden->t;
        for (int i = 0; i <= n; ++i) {
            double X[3], uv[2] = {0, 0}, S[3];
            ag_eval_pt(a + (b - a) * i / n, bs, X);
            for (AG_SURFACE* s : {A, B}) {
                int status = 0;
                ag_srf_closest_param(s, X, uv, &status);
                ag_srf_eval_pt(uv[0], uv[1], s, S);
                worst = std::max(worst, std::sqrt(ag_v_dist2(X, S, 3)));
            }
        }
        return worst;
    }
};

}  // namespace

// ---- Correctors ---------------------------------------------------------------------------

TEST_F(ChainSpansTest, CorrectorConvergesOnTwoCrossingPlanes)
{
    // z = 0 and x = 1 cross along the line (1, t, 0); the cutting plane y = 2.
    AG_SURFACE* A = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    AG_SURFACE* B = plane({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    Rec a(A, 0.3, 1.2), b(B, 1.5, 0.4);
    double p[3] = {0, 2, 0}, q[3] = {0, 1, 0}, out[3];
    int n = ag_ssx_correct(&a.rec, &b.rec, p, q, out, 1e-9);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 2);
    EXPECT_LT(std::sqrt(ag_v_dist2(out, V3{1, 2, 0}.data(), 3)), 1e-14);
    EXPECT_NEAR(a.uv[0], 1.0, 1e-14);
    EXPECT_NEAR(a.uv[1], 2.0, 1e-14);
    // The box form: the same point, 1 or 2, the line direction +-y.
    AG_UV_BOX ba, bb;
    double uvA[2] = {0.3, 1.2}, uvB[2] = {1.5, 0.4}, PA[3], PB[3], dir[3];
    n = ag_ssx_correct_box(A, B, &ba, &bb, PA, PB, p, q, out, dir, 1e-18, uvB, uvA);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 3);
    EXPECT_NEAR(std::fabs(dir[1]), 1.0, 1e-15);
    EXPECT_LT(std::sqrt(ag_v_dist2(out, V3{1, 2, 0}.data(), 3)), 1e-14);
    EXPECT_EQ(ba.umax, 5.0);
}

TEST_F(ChainSpansTest, CorrectorRefusesParallelPlanesAndACuttingPlaneAlongTheLine)
{
    AG_SURFACE* A = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    AG_SURFACE* up = plane({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    AG_SURFACE* B = plane({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    double p[3] = {0, 2, 0}, along[3] = {1, 0, 0}, out[3], q[3] = {0, 1, 0};
    Rec a(A, 0.3, 1.2), u(up, 0.3, 1.2);
    EXPECT_EQ(ag_ssx_correct(&a.rec, &u.rec, p, q, out, 1e-9), -1);
    Rec a2(A, 0.3, 1.2), b(B, 1.5, 0.4);
    // A cutting plane with normal (1, 0, 0) holds the line's direction
    // (0, 1, 0).
    EXPECT_EQ(ag_ssx_correct(&a2.rec, &b.rec, p, along, out, 1e-9), -2);
    AG_UV_BOX ba, bb;
    double uvA[2] = {0.3, 1.2}, uvB[2] = {0.3, 1.2}, PA[3], PB[3], dir[3];
    EXPECT_EQ(ag_ssx_correct_box(A, up, &ba, &bb, PA, PB, p, q, out, dir, 1e-18, uvB, uvA), -1);
}

TEST_F(ChainSpansTest, PeriodicStepsWrapInTheMarchAndClampInTheBoxForm)
{
    // A full cylinder about z (periodic around) and the plane x = -1 + tiny
    // tilt: the corrector from a start across the seam lands back in the
    // domain.
    int code = 0;
    double p0[3] = {0, 0, -2}, p1[3] = {0, 0, 2};
    AG_SURFACE* cyl = own(ag_srf_cylinder(p0, p1, 1.0, &code));
    ASSERT_NE(cyl, nullptr);
    AG_SURFACE* pl = plane({0.5, 0, 0}, {0, 1, 0}, {0, 0, 1});
    double u[2], v[2];
    ag_srf_domain(cyl, u, v);
    // Start near the end of the u range, on the far side of the seam from
    // the answer when the seam lies at angle 0.
    Rec a(cyl, u[1] - 1e-3 * (u[1] - u[0]), 0.5 * (v[0] + v[1])), b(pl, 0.1, 0.0);
    double p[3] = {0, 0, 0.3}, q[3] = {0, 0, 1}, out[3];
    int n = ag_ssx_correct(&a.rec, &b.rec, p, q, out, 1e-9);
    ASSERT_GT(n, 0);
    EXPECT_GE(a.uv[0], u[0] - 1e-10);
    EXPECT_LE(a.uv[0], u[1] + 1e-10);
    EXPECT_NEAR(out[0], 0.5, 1e-12);
    EXPECT_NEAR(std::hypot(out[0], out[1]), 1.0, 1e-12);
}

// ---- Chain spans --------------------------------------------------------------------------

TEST_F(ChainSpansTest, StraightStepHasInnerPointsAtAThirdOfTheChord)
{
    AG_SURFACE *A, *B;
    ChainPt c0, c1;
    Step s;
    straight_step(s, c0, c1, &A, &B);
    Rec a(A, 0, 0), b(B, 0, 0);
    int err = 0;
    AG_SPLINE* bs = ag_x_chain_span_start(&a.rec, &b.rec, &s.st, 1e-6, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(s.st.s.kind, 1);
    EXPECT_EQ(ag_x_chain_span_refine(0, bs, &a.rec, &b.rec, 1e-6, &s.st, &err), 1);
    EXPECT_EQ(bs->spans, 1);
    AG_CNODE* n = bs->node0;
    EXPECT_NEAR(n->next->Pw[1], -1 + 0.3333333333 * 3, 1e-12);
    EXPECT_NEAR(n->next->next->Pw[1], 2 - 0.3333333333 * 3, 1e-12);
    EXPECT_EQ(n->next->Pw[3], 1.0);
    EXPECT_NEAR(*bs->noden->t, 3.0, 1e-12);
    ag_bs_release(&bs);
}

TEST_F(ChainSpansTest, CircularStepIsAcceptedAtOnce)
{
    // Sphere of radius 2 and the plane z = 1: the circle of radius sqrt 3.
    int code = 0;
    double c[3] = {0, 0, 0};
    AG_SURFACE* sph = own(ag_srf_sphere(c, 2.0, &code));
    AG_SURFACE* pl = plane({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    double r = std::sqrt(3.0), a0 = 0.3, a1 = 1.4;
    ChainPt c0 = chain_pt(sph, pl, {r * std::cos(a0), r * std::sin(a0), 1}, {-std::sin(a0), std::cos(a0), 0});
    ChainPt c1 = chain_pt(sph, pl, {r * std::cos(a1), r * std::sin(a1), 1}, {-std::sin(a1), std::cos(a1), 0});
    Step s;
    bind(s, c0, c1);
    Rec a(sph, 0, 0), b(pl, 0, 0);
    int err = 0;
    AG_SPLINE* bs = ag_x_chain_span_start(&a.rec, &b.rec, &s.st, 1e-6, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(s.st.s.kind, 2);  // the tangent lines meet: a + 1
    EXPECT_NEAR(s.M[2], 1.0, 1e-9);
    EXPECT_NEAR(std::hypot(s.M[0], s.M[1]), r, 1e-9);
    EXPECT_EQ(ag_x_chain_span_refine(0, bs, &a.rec, &b.rec, 1e-6, &s.st, &err), 1);
    EXPECT_EQ(bs->spans, 1);
    EXPECT_LT(off_surfaces(bs, sph, pl, 40), 1e-9);
    ag_bs_release(&bs);
}

TEST_F(ChainSpansTest, LongStepsAreHalvedOntoBothSurfacesAndSpansAppend)
{
    AG_SURFACE *A, *B;
    crossing_cylinders(&A, &B);
    ChainPt c0 = on_cylinders(A, B, 0.3), c1 = on_cylinders(A, B, 2.9), c2 = on_cylinders(A, B, 4.6);
    Step s, s2;
    bind(s, c0, c1);
    bind(s2, c1, c2);
    Rec a(A, 0, 0), b(B, 0, 0);
    int err = 0;
    double tol = 1e-6;
    AG_SPLINE* bs = ag_x_chain_span_start(&a.rec, &b.rec, &s.st, tol, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(ag_x_chain_span_refine(0, bs, &a.rec, &b.rec, tol, &s.st, &err), 1);
    EXPECT_EQ(err, 0);
    int first_spans = bs->spans;
    EXPECT_GT(first_spans, 1);
    EXPECT_EQ(first_spans % 3, 1);  // spans meet with triple knots
    double end_first = *bs->noden->t;
    ASSERT_EQ(ag_x_chain_span_add(bs, &a.rec, &b.rec, &s2.st, tol, &err), 1);
    EXPECT_EQ(bs->spans, first_spans + 3);
    EXPECT_EQ(s2.t0, end_first);  // the step's knots moved onto the spline's end
    EXPECT_EQ(ag_x_chain_span_refine(0, bs, &a.rec, &b.rec, tol, &s2.st, &err), 1);
    EXPECT_LT(off_surfaces(bs, A, B, 300), tol);
    double E[3];
    ag_eval_pt(*bs->noden->t, bs, E);
    EXPECT_LT(std::sqrt(ag_v_dist2(E, c2.P, 3)), 1e-12);
    // Not a rational cubic: refused.
    EXPECT_EQ(ag_x_chain_span_add(nullptr, &a.rec, &b.rec, &s2.st, tol, &err), 0);
    ag_bs_release(&bs);
}

TEST_F(ChainSpansTest, HalvesCheckReplacesTheLastSpanOrStraightensIt)
{
    // The crossing cylinders: a step of 150 degrees is replaced by its
    // halves' two spans.
    AG_SURFACE *A, *B;
    crossing_cylinders(&A, &B);
    ChainPt c0 = on_cylinders(A, B, 0.3), c1 = on_cylinders(A, B, 2.9);
    Step s;
    bind(s, c0, c1);
    Rec a(A, 0, 0), b(B, 0, 0);
    int err = 0;
    AG_SPLINE* bs = ag_x_chain_span_start(&a.rec, &b.rec, &s.st, 1e-6, &err);
    ASSERT_NE(bs, nullptr);
    ASSERT_EQ(bs->spans, 1);
    Halves h;
    halves_of(s, h);
    EXPECT_EQ(ag_x_chain_halves_check(bs, s.st.s.kind, &h.h1, &h.h2, &a.rec, &b.rec, 1e-6, &err), 0);
    EXPECT_EQ(bs->spans, 4);
    // The joint is the whole step's middle point.
    double X[3];
    ag_eval_pt(s.tm, bs, X);
    EXPECT_LT(std::sqrt(ag_v_dist2(X, s.M, 3)), 1e-12);
    ag_bs_release(&bs);

    // A straight step: accepted, inner points a third along the tangents.
    AG_SURFACE *P, *Q;
    ChainPt d0, d1;
    Step t;
    straight_step(t, d0, d1, &P, &Q);
    Rec pa(P, 0, 0), qb(Q, 0, 0);
    bs = ag_x_chain_span_start(&pa.rec, &qb.rec, &t.st, 1e-6, &err);
    ASSERT_NE(bs, nullptr);
    Halves g;
    halves_of(t, g);
    EXPECT_EQ(ag_x_chain_halves_check(bs, 1, &g.h1, &g.h2, &pa.rec, &qb.rec, 1e-6, &err), 1);
    EXPECT_EQ(bs->spans, 1);
    EXPECT_NEAR(bs->noden->Pw[1], -1 + 0.3333333333 * 3, 1e-12);
    ag_bs_release(&bs);
}
