// A plane across a torus's axis, answered in closed form: two circles
// about the axis below the top circle, the tangent circle on it (and
// within the tolerance of it), nothing above; exact as the plane nears the
// top, where the two circles close in on each other. Either order of the
// pair, the circles cut to both surfaces, tilted planes left to the
// general route.
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "geometry/ag_analytic_families.h"
#include "geometry/tests/analytic_pairs/analytic_xss_fixture.h"
#include "geometry/tests/surface_surface/xss_driver_cases.h"

namespace {

using V = std::vector<double>;

// A torus as built, and the plane across its axis at height z above its
// centre (a square of side 4 (R + r) in the frame e1, e2 of the axis).
struct Torus {
    V centre, axis;
    double R, r;
};

// One result curve seen from the torus's frame: its height above the
// centre, its distance from the axis, how far its samples stray from
// both, the sense it turns about the axis, the least of T . (nB x nA)
// over the samples where the normals cross, and whether it closes.
struct Measured {
    double height, radius, spread;
    int turn;
    double least_along;
    bool closed;
};

class PlaneTorusTest : public SpecialXssTest {
protected:
    AG_SURFACE* torus(const Torus& t)
    {
        int code = 0;
        return own(ag_srf_torus(t.centre.data(), t.axis.data(), t.R, t.r, &code));
    }
    AG_SURFACE* across(const Torus& t, double z, double tilt = 0.0)
    {
        double a[3], e1[3], e2[3], o[3], x[3], rect[4] = {0, 0, 1, 1};
        ag_v_ortho_frame(t.axis.data(), a, e1, e2);
        // Tilted about e2 by the angle tilt.
        for (int i = 0; i < 3; ++i)
            x[i] = std::cos(tilt) * e1[i] - std::sin(tilt) * a[i];
        double side = 4 * (t.R + t.r), E1[3], E2[3];
        for (int i = 0; i < 3; ++i) {
            o[i] = t.centre[i] + z * a[i] - side / 2 * (x[i] + e2[i]);
            E1[i] = side * x[i];
            E2[i] = side * e2[i];
        }
        return own(ag_srf_plane_rect(o, E1, E2, rect));
    }
    int run(AG_SURFACE* a, AG_SURFACE* b, double tol = 1e-6)
    {
        header(a, b);
        err = -1;
        return ag_x_srf_srf_special(hdr, tol, &err);
    }
    Measured measure(AG_CURVE* c, const Torus& t) const
    {
        double a[3], e1[3], e2[3];
        ag_v_ortho_frame(t.axis.data(), a, e1, e2);
        Measured m = {0, 0, 0, 0, HUGE_VAL, false};
        std::vector<double> hs, rs;
        double turn = 0;
        AG_SPLINE* bs = c->bs0;
        for (int k = 0; k < c->nbs; ++k, bs = bs->next) {
            double t0 = *bs->node0->t, t1 = *bs->noden->t;
            for (int i = 0; i <= 64; ++i) {
                double P[3], T[3], W[3], rad[3], X[3];
                ag_eval_pt_unit_tan(t0 + (t1 - t0) * i / 64, bs, P, T);
                ag_v_sub(P, t.centre.data(), W, 3);
                double h = ag_v_dot(W, a, 3);
                ag_v_sub_scaled(W, h, a, rad, 3);
                hs.push_back(h);
                rs.push_back(ag_v_len(rad, 3));
                ag_v_cross(rad, T, X);
                turn += ag_v_dot(X, a, 3);
                m.least_along = std::min(m.least_along, along_normals(P, T));
            }
        }
        m.height = hs[0];
        m.radius = rs[0];
        for (size_t i = 0; i < hs.size(); ++i)
            m.spread = std::max({m.spread, std::fabs(hs[i] - m.height), std::fabs(rs[i] - m.radius)});
        m.turn = turn > 0 ? 1 : -1;
        double d[2], P0[3], P1[3];
        ag_crv_domain(c, d);
        ag_eval_pt(d[0], c, P0);
        ag_eval_pt(d[1], c, P1);
        m.closed = ag_v_dist(P0, P1, 3) < 1e-12;
        return m;
    }
    // T . (nB x nA) at P where the surfaces' normals cross (else +inf).
    double along_normals(const double* P, const double* T) const
    {
        double nA[3], nB[3], X[3];
        if (!normal_at(hdr->srfA, P, nA) || !normal_at(hdr->srfB, P, nB))
            return HUGE_VAL;
        ag_v_cross(nB, nA, X);
        return ag_v_len(X, 3) > 1e-3 ? ag_v_dot(T, X, 3) / ag_v_len(X, 3) : HUGE_VAL;
    }
    static bool normal_at(AG_SURFACE* s, const double* P, double* N)
    {
        double u, v, d, S[3], Su[3], Sv[3];
        int e = 0;
        if (!ag_srf_special_project(s, P, &u, &v, 1e-6, &d, &e) || e || ag_srf_eval_d1(u, v, s, S, Su, Sv) < 0)
            return false;
        ag_v_cross(Su, Sv, N);
        return ag_v_unit(N, 3) != 0;
    }
    static const AG_TORUS_DATA* rec(AG_SURFACE* T)
    {
        int e = 0;
        return static_cast<const AG_TORUS_DATA*>(ag_srf_special_get(T, &e));
    }
    // The largest distance of the samples of every result curve from the
    // torus as built: |sqrt((rho - R)^2 + h^2) - r|, well conditioned
    // where the radii are not.
    double off_built(const Torus& t) const
    {
        double a[3], e1[3], e2[3], worst = 0;
        ag_v_ortho_frame(t.axis.data(), a, e1, e2);
        for (const auto& P : samples(64)) {
            double W[3];
            ag_v_sub(P.data(), t.centre.data(), W, 3);
            double h = ag_v_dot(W, a, 3), rho = std::sqrt(std::fmax(0.0, ag_v_dot(W, W, 3) - h * h));
            worst = std::max(worst, std::fabs(std::hypot(rho - t.R, h) - t.r));
        }
        return worst;
    }
    int err = 0;
};

const Torus ring = {{0, 0, 0}, {0, 0, 1}, 1.0, 0.4};
// Off the origin, its axis oblique.
const Torus oblique = {{0.3, -0.2, 0.5}, {1.0 / 3, 2.0 / 3, 2.0 / 3}, 2.0, 0.5};

// The level planes from the middle to above the top circle, both ways
// round: the number of circles, their heights and radii to 1e-12 (the two
// circles R -+ sqrt(r^2 - z^2) apart by 6e-5 at z = r - 1e-9), each closed
// and on both surfaces, each turning along nB x nA. Within the tolerance
// (1e-6) of the top circle, below (the two circles nearer each other than
// it) or above, the answer is the tangent circle, turning as the outer
// circle does; beyond it, nothing.
TEST_F(PlaneTorusTest, LevelPlanesGiveTheirCirclesExactlyUpToTheTopCircle)
{
    struct Case {
        const char* name;
        double z;  // the height, or how far below r with from_top
        bool from_top;
        int circles;
    };
    const Case cases[] = {{"through the centre", 0.0, false, 2}, {"at 0.2", 0.2, false, 2},
                          {"1e-3 below", 1e-3, true, 2},         {"1e-5 below", 1e-5, true, 2},
                          {"1e-7 below", 1e-7, true, 2},         {"1e-9 below", 1e-9, true, 2},
                          {"1e-13 below: one", 1e-13, true, 1},  {"on the top circle", 0.0, true, 1},
                          {"1e-9 above", -1e-9, true, 1},        {"1e-3 above", -1e-3, true, 0}};
    std::map<std::tuple<const Torus*, double, int>, int> outer_turn;
    for (const Torus* t : {&ring, &oblique})
        for (const Case& c : cases)
            for (double side : {1.0, -1.0}) {
                AG_SURFACE* T = torus(*t);
                const double z = side * (c.from_top ? t->r - c.z : c.z);
                AG_SURFACE* P = across(*t, z);
                for (int swap : {0, 1}) {
                    SCOPED_TRACE(testing::Message() << (t == &ring ? "ring " : "oblique ") << c.name << " side " << side
                                                    << " swap " << swap);
                    // A plane clear of the torus's box is not asked about
                    // (0): nothing either way.
                    const int handled = run(swap ? T : P, swap ? P : T);
                    if (c.circles) {
                        ASSERT_EQ(handled, 1);
                    }
                    ASSERT_EQ(err, 0);
                    const auto got = curves();
                    ASSERT_EQ((int)got.size(), c.circles);
                    EXPECT_EQ(n_pts(), 0);
                    if (c.circles == 0)
                        continue;
                    // The tangent circle lies on the torus, as far from the
                    // plane as the plane from the top circle.
                    const double gap = c.circles == 1 ? std::fabs(std::fabs(z) - t->r) : 0.0;
                    EXPECT_LT(off_surfaces(), gap + 1e-12);
                    EXPECT_LT(off_built(*t), 2e-15);
                    std::vector<Measured> ms;
                    for (AG_CURVE* crv : got)
                        ms.push_back(measure(crv, *t));
                    std::sort(ms.begin(), ms.end(),
                              [](const Measured& a, const Measured& b) { return a.radius < b.radius; });
                    for (const Measured& m : ms) {
                        EXPECT_TRUE(m.closed);
                        EXPECT_LT(m.spread, 1e-12);
                    }
                    auto key = std::make_tuple(t, side, swap);
                    if (c.circles == 2) {
                        // Near the top the radii move by r / d times any
                        // change of either surface (1.4e4 at 1e-9 below):
                        // they are checked against the torus and the plane
                        // the kernel reads from the nets, a few 1e-16 from
                        // the ones built (the samples lie on the torus as
                        // built, above).
                        const AG_TORUS_DATA* k = rec(T);
                        int e = 0;
                        auto* pln = static_cast<const AG_PLANE_DATA*>(ag_srf_special_get(P, &e));
                        long double R = k->major_radius, r = k->minor_radius, h = 0, na = 0;
                        for (int i = 0; i < 3; ++i) {
                            h += ((long double)pln->origin[i] - k->centre[i]) * pln->normal[i];
                            na += (long double)pln->normal[i] * k->axis[i];
                        }
                        h = std::fabs(h / na);
                        long double d = std::sqrt((r - h) * (r + h));
                        EXPECT_NEAR(ms[0].height, z, 1e-12);
                        EXPECT_NEAR(ms[1].height, z, 1e-12);
                        EXPECT_NEAR(ms[0].radius, (double)(R - d), 1e-12);
                        EXPECT_NEAR(ms[1].radius, (double)(R + d), 1e-12);
                        EXPECT_GT(ms[0].least_along, 0.9);
                        EXPECT_GT(ms[1].least_along, 0.9);
                        EXPECT_EQ(ms[0].turn, -ms[1].turn);
                        outer_turn[key] = ms[1].turn;
                    } else {
                        EXPECT_NEAR(ms[0].height, side * t->r, 1e-12);
                        EXPECT_NEAR(ms[0].radius, t->R, 1e-12);
                        EXPECT_EQ(ms[0].turn, outer_turn[key]);
                    }
                }
            }
    // Swapping the pair turns every circle round.
    for (const Torus* t : {&ring, &oblique})
        for (double side : {1.0, -1.0})
            EXPECT_EQ(outer_turn[std::make_tuple(t, side, 0)], -outer_turn[std::make_tuple(t, side, 1)]);
}

// The caller's tolerance decides where the two circles become the one
// they close in on (their distance from it, sqrt(r^2 - z^2), within tol)
// and how far above the top circle the plane still touches the torus.
TEST_F(PlaneTorusTest, TheCallersToleranceDecidesWhereThePlaneTouches)
{
    AG_SURFACE* T = torus(ring);
    struct Case {
        double tol, below_top;
        int kind;
    };
    // At 1e-6, the circles are 1.06e-6 from their tangent circle at 1.4e-12
    // below the top, 0.94e-6 at 1.1e-12; at 1e-3, 2.8e-4 at 1e-7, 2.8e-3
    // at 1e-5.
    const Case cases[] = {{1e-6, 1e-9, 2},    {1e-6, 1.4e-12, 2}, {1e-6, 1.1e-12, 1}, {1e-6, 0, 1},
                          {1e-6, -0.9e-6, 1}, {1e-6, -1.1e-6, 0}, {1e-3, 1e-7, 1},    {1e-3, 1e-5, 2},
                          {1e-3, -5e-4, 1},   {1e-3, -2e-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tol " << c.tol << " at r - " << c.below_top);
        AG_SURFACE* P = across(ring, ring.r - c.below_top);
        int e = 0;
        auto* pln = static_cast<const AG_PLANE_DATA*>(ag_srf_special_get(P, &e));
        ASSERT_NE(pln, nullptr);
        double centre[3], radii[2];
        EXPECT_EQ(ag_x_pln_torus_class(pln, rec(T), c.tol, centre, radii), c.kind);
        if (c.kind == 1) {
            EXPECT_NEAR(centre[2], ring.r, 1e-15);
            EXPECT_EQ(radii[0], rec(T)->major_radius);
        }
    }
}

// The circles are cut to both surfaces: a plane over half the torus gives
// half circles ending on its edge, the tangent circle too; a quarter of a
// torus gives quarter circles. 1e-9 below the top the two half circles
// end on the edge 6e-5 apart, and stay two.
TEST_F(PlaneTorusTest, CirclesAreCutToBothSurfaces)
{
    AG_SURFACE* T = torus(ring);
    const double rect[4] = {0, 0, 1, 1}, x[3] = {2, 0, 0}, y[3] = {0, 4, 0};
    for (double z : {0.2, 0.4 - 1e-6, 0.4 - 1e-9, 0.4}) {
        const double o[3] = {0, -2, z};
        AG_SURFACE* half = own(ag_srf_plane_rect(o, x, y, rect));
        for (int swap : {0, 1}) {
            SCOPED_TRACE(testing::Message() << z << " swap " << swap);
            ASSERT_EQ(run(swap ? half : T, swap ? T : half), 1);
            ASSERT_EQ(err, 0);
            const auto got = curves();
            ASSERT_EQ(got.size(), z == 0.4 ? 1u : 2u);
            EXPECT_LT(off_surfaces(), 1e-12);
            for (AG_CURVE* c : got) {
                double P[3], d[2];
                ag_crv_domain(c, d);
                for (double t : {d[0], d[1]}) {
                    ag_eval_pt(t, c, P);
                    EXPECT_NEAR(P[0], 0.0, 1e-12);
                }
                ag_eval_pt(0.5 * (d[0] + d[1]), c, P);
                EXPECT_GT(P[0], 0.5);
            }
        }
    }
    int code = 0;
    const double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, ref[3] = {1, 0, 0};
    AG_SURFACE* quarter = own(ag_srf_torus_patch(c, axis, 1.0, 0.4, ref, 0, M_PI / 2, 0, 2 * M_PI, &code));
    ASSERT_EQ(ag_srf_special(quarter), AG_SRF_TORUS);
    ASSERT_EQ(run(quarter, across(ring, 0.2)), 1);
    ASSERT_EQ(curves().size(), 2u);
    EXPECT_LT(off_surfaces(), 1e-12);
    for (AG_CURVE* k : curves()) {
        double d[2], P0[3], P1[3];
        ag_crv_domain(k, d);
        ag_eval_pt(d[0], k, P0);
        ag_eval_pt(d[1], k, P1);
        EXPECT_NEAR(std::fabs(P0[0] * P1[0] + P0[1] * P1[1]), 0.0, 1e-12) << "a quarter turn";
    }
}

// A plane tilted by t that dips into the tube near the top circle by
// 0 < d <= tol (z = r + R tan(t) + r tan(t)^2 / 2 - d) cuts one thin loop,
// answered in closed form: one closed curve on both surfaces, turning
// along nB x nA, either order of the pair, nothing kept when memory is
// refused. Narrower across than the point tolerance (d < 3.1e-13) it is
// its touching point. Deeper than the tolerance, above the torus, or with
// the loop off a quarter torus's domain, it is left to the general route.
TEST_F(PlaneTorusTest, APlaneJustIntoTheTubeGivesItsLoop)
{
    AG_SURFACE* T = torus(ring);
    int code = 0;
    const double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, ref[3] = {0, 1, 0};
    // The quarter from the y axis on: the loop about the x axis lies off it.
    AG_SURFACE* quarter = own(ag_srf_torus_patch(c, axis, 1.0, 0.4, ref, 0, M_PI / 2, 0, 2 * M_PI, &code));
    enum Outcome { NONE, LOOP, POINT };
    struct Case {
        double tilt, dip;
        Outcome outcome;
    };
    const Case cases[] = {{1e-4, 2e-9, LOOP},  {1e-3, 1e-12, LOOP},  {1e-2, 9e-7, LOOP},
                          {1e-3, 2e-6, NONE},  {1e-3, -1e-9, NONE},  {1e-3, 2e-13, POINT}};
    for (const Case& cs : cases)
        for (int swap : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "tilt " << cs.tilt << " dip " << cs.dip << " swap " << swap);
            const double k = std::tan(cs.tilt);
            AG_SURFACE* P = across(ring, 0.4 + k + 0.2 * k * k - cs.dip, cs.tilt);
            ASSERT_EQ(run(swap ? P : T, swap ? T : P), cs.outcome == NONE ? 0 : 1);
            ASSERT_EQ(err, 0);
            EXPECT_EQ(n_pts(), cs.outcome == POINT ? 1 : 0);
            ASSERT_EQ(curves().size(), cs.outcome == LOOP ? 1u : 0u);
            EXPECT_EQ(run(swap ? P : quarter, swap ? quarter : P), 0);
            if (cs.outcome == NONE)
                continue;
            run(swap ? P : T, swap ? T : P);
            if (cs.outcome == POINT) {
                refusal_sweep(swap ? P : T, swap ? T : P);
                continue;
            }
            EXPECT_LT(off_surfaces(), 1e-7);
            AG_CURVE* loop = curves()[0];
            double d[2], P0[3], P1[3];
            ag_crv_domain(loop, d);
            ag_eval_pt(d[0], loop, P0);
            ag_eval_pt(d[1], loop, P1);
            EXPECT_LT(ag_v_dist(P0, P1, 3), 1e-12) << "closes";
            // Where the sides lie widest apart, the normals cross the most.
            double Pm[3], Tm[3], nA[3], nB[3], X[3];
            ag_eval_pt_unit_tan(d[0] + 0.25 * (d[1] - d[0]), loop, Pm, Tm);
            ASSERT_TRUE(normal_at(hdr->srfA, Pm, nA) && normal_at(hdr->srfB, Pm, nB));
            ag_v_cross(nB, nA, X);
            EXPECT_GT(ag_v_dot(Tm, X, 3), 0.5 * ag_v_len(X, 3)) << "along nB x nA";
            refusal_sweep(swap ? P : T, swap ? T : P);
        }
}

// A loop across the torus's seam, in u (a meridian between the loop's
// middle and its tip) or in v (the tube's seam laid on the top circle,
// which the loop straddles at tilt 1e-4 and dip 9e-7), ends its pieces on
// every knot line it crosses: each piece's (u, v) image stays inside one
// span of the torus, never jumping across the seam, and the pieces meet
// end to end round the closed loop, either order of the pair.
TEST_F(PlaneTorusTest, ALoopAcrossTheSeamEndsItsPiecesThere)
{
    struct Case {
        double tilt, dip;
        int seam_dir;
    };
    const Case cases[] = {{1e-3, 1e-12, 0}, {1e-4, 9e-7, 0}, {1e-4, 9e-7, 1}};
    const double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    for (const Case& cs : cases) {
        SCOPED_TRACE(testing::Message() << "tilt " << cs.tilt << " dip " << cs.dip << " seam in " << cs.seam_dir);
        const double k = std::tan(cs.tilt);
        AG_SURFACE* P = across(ring, 0.4 + k + 0.2 * k * k - cs.dip, cs.tilt);
        // The loop's azimuths about the axis, on the torus as built.
        ASSERT_EQ(run(P, torus(ring)), 1);
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (const auto& X : samples(64)) {
            lo = std::min(lo, std::atan2(X[1], X[0]));
            hi = std::max(hi, std::atan2(X[1], X[0]));
        }
        ASSERT_LT(hi - lo, 1.0);
        const double at = cs.seam_dir == 0 ? lo + 0.37 * (hi - lo) : lo + M_PI;
        // The meridian seam stands a quarter turn on from the reference.
        const double ref[3] = {std::sin(at), -std::cos(at), 0};
        const double t0 = cs.seam_dir == 1 ? M_PI / 2 : 0;
        int code = 0;
        AG_SURFACE* T = own(ag_srf_torus_patch(c, axis, 1.0, 0.4, ref, 0, 2 * M_PI, t0, t0 + 2 * M_PI, &code));
        ASSERT_EQ(ag_srf_special(T), AG_SRF_TORUS);
        double U[2], V[2], S[3];
        ag_srf_domain(T, U, V);
        ag_srf_eval_pt(U[0], V[0], T, S);
        if (cs.seam_dir == 1) {
            ASSERT_NEAR(S[2], 0.4, 1e-12) << "the tube's seam on the top circle";
        } else {
            ASSERT_NEAR(std::atan2(S[1], S[0]), at, 1e-12) << "the meridian seam across the loop";
        }
        double knots[2][16];
        const int nk[2] = {ag_srf_iso_knots(T, 0, knots[0], 16), ag_srf_iso_knots(T, 1, knots[1], 16)};
        const double* range[2] = {U, V};
        // The span of x among the knots of dir, -1 within rounding of a
        // knot, where a foot may fall on either side of a seam.
        auto span_of = [&](int dir, double x) {
            const double eps = 1e-9 * (range[dir][1] - range[dir][0]);
            for (int i = 0; i + 1 < nk[dir]; ++i) {
                if (std::fabs(x - knots[dir][i]) <= eps || std::fabs(x - knots[dir][i + 1]) <= eps)
                    return -1;
                if (x > knots[dir][i] && x < knots[dir][i + 1])
                    return i;
            }
            return -1;
        };
        for (int swap : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "swap " << swap);
            ASSERT_EQ(run(swap ? T : P, swap ? P : T), 1);
            ASSERT_EQ(err, 0);
            ASSERT_EQ(curves().size(), 1u);
            EXPECT_LT(off_surfaces(), 1e-7);
            AG_CURVE* loop = curves()[0];
            std::set<int> seen;
            double prev[3], first[3];
            bool have = false;
            AG_SPLINE* bs = loop->bs0;
            for (int b = 0; b < loop->nbs; ++b, bs = bs->next)
                for (AG_CNODE* q = bs->node0; q != bs->noden; q = q->next) {
                    const double a0 = *q->t, a1 = *q->next->t;
                    if (!(a0 < a1))
                        continue;
                    double E0[3], E1[3];
                    ag_eval_pt(a0, bs, E0);
                    ag_eval_pt(a1, bs, E1);
                    if (have) {
                        EXPECT_LT(ag_v_dist(prev, E0, 3), 1e-12) << "the pieces meet";
                    } else {
                        ag_v_copy(E0, first, 3);
                    }
                    ag_v_copy(E1, prev, 3);
                    have = true;
                    int span[2] = {-1, -1};
                    for (int j = 1; j < 16; ++j) {
                        double X[3], u, v, d;
                        int e = 0;
                        ag_eval_pt(a0 + (a1 - a0) * j / 16, bs, X);
                        ASSERT_TRUE(ag_srf_special_project(T, X, &u, &v, 1e-6, &d, &e) && !e);
                        const double uv[2] = {u, v};
                        for (int dir = 0; dir < 2; ++dir) {
                            const int i = span_of(dir, uv[dir]);
                            if (i < 0)
                                continue;
                            if (span[dir] < 0)
                                span[dir] = i;
                            EXPECT_EQ(i, span[dir]) << "a piece inside one span, in " << dir << " at " << a0;
                        }
                    }
                    seen.insert(span[cs.seam_dir]);
                }
            EXPECT_LT(ag_v_dist(prev, first, 3), 1e-12) << "closes";
            EXPECT_TRUE(seen.count(0) && seen.count(nk[cs.seam_dir] - 2)) << "on both sides of the seam";
        }
    }
}

// A plane tilted from the perpendicular, by 1e-2 down to 1e-8, is no case
// for the circles: the closed form leaves it to the general route.
TEST_F(PlaneTorusTest, TiltedPlanesAreLeftToTheGeneralRoute)
{
    AG_SURFACE* T = torus(ring);
    for (double tilt : {1e-2, 1e-5, 1e-8})
        for (double z : {0.2, 0.4 - 1e-6, 0.4}) {
            AG_SURFACE* P = across(ring, z, tilt);
            EXPECT_EQ(run(P, T), 0) << tilt << " " << z;
            EXPECT_EQ(run(T, P), 0) << tilt << " " << z;
            EXPECT_EQ(curves().size() + n_pts(), 0u);
        }
}

}  // namespace
