// Surfaces laid out from the control points of splines: tensor products
// under a point rule, translational surfaces, linear lofts, ruled surfaces,
// sweeps, Hermite blends and ribbons, checked against their defining
// geometry at dense samples.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "geometry/ag_fit.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_construct.h"
#include "geometry/tests/fitting/surface_build_helpers.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"

using namespace surface_build_test;

namespace {

// Surfaces are built here from small splines with written-out control points, then sampled and
// compared with points worked out from the curves themselves, so a wrong net, knot range or weight
// shows up as a distance. The tests never call ag_free on what they hold in Own; objects kept by
// raw pointer, such as chained loft rows, are freed by hand. Unusable input, such as a missing
// curve, must come back as null.
class SurfacesFromSplines : public KernelTest {};

// Cubic with five control points over [0, 3] and one interior knot at 1. The knot list has control
// points + degree - 1 entries, here 5 + 3 - 1 = 7, so each end knot appears three times and not
// four. The uneven spans (1 and 2) would expose code that assumes uniform knots.
AG_SPLINE* profile()
{
    return spline(3, {{0, 0, 0}, {1, 1, 0}, {2, -1, 0.5}, {3, 0.5, 1}, {4, 0, 0}}, {0, 0, 0, 1, 3, 3, 3});
}

// The normal is +z, so the curve lies in the plane z = centre[2]. A failed build is only recorded
// by EXPECT_NE and null is still returned, so callers go on with a null pointer.
AG_SPLINE* rational_arc(const Pt& centre, double r)
{
    int status = 0;
    double c[3] = {centre[0], centre[1], centre[2]}, n[3] = {0, 0, 1};
    AG_SPLINE* bs = ag_bs_circle(c, r, n, 3, &status);
    EXPECT_NE(bs, nullptr);
    return bs;
}

TEST_F(SurfacesFromSplines, TranslationalSurfaceCarriesTheProfileAlongThePath)
{
    Own<AG_SPLINE> A(profile());
    // The path starts away from the origin, and its end knots are then overwritten with 2 and 5.
    // That separates two things a unit line from the origin would hide: the v range must come from
    // the path's knots, and only movement relative to the path's start may be added.
    Own<AG_SPLINE> B(spline(1, {{0.5, 0.5, 0.5}, {1.5, 2.5, -0.5}}));
    *B->node0->t = 2;
    *B->noden->t = 5;
    Own<AG_SURFACE> S(ag_srf_translational(A.get(), B.get()));
    ASSERT_NE(S.get(), nullptr);
    EXPECT_EQ(S->mv, 1);
    double u[2], v[2];
    domain(S.get(), u, v);
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[1], 5);
    // End minus start of the path: (1.5 - 0.5, 2.5 - 0.5, -0.5 - 0.5).
    Pt chord = {1, 2, -1};
    for (int i = 0; i <= 60; ++i) {
        double t = 3.0 * i / 60;
        Pt P = at(A.get(), t), moved = P;
        for (int k = 0; k < 3; ++k)
            moved[k] += chord[k];
        EXPECT_LT(dist(at(S.get(), t, 2), P), 1e-13);
        EXPECT_LT(dist(at(S.get(), t, 5), moved), 1e-13);
        // Every iso-curve is the profile moved by the path's point.
        Pt mid = at(S.get(), t, 3.5), path = at(B.get(), 3.5), P0 = at(B.get(), 2);
        // P still holds the unmoved profile point here, and this loop turns it into the expected
        // midpoint. At v = 3.5, halfway through [2, 5], the added step is half the chord, (0.5, 1,
        // -0.5).
        for (int k = 0; k < 3; ++k)
            P[k] += path[k] - P0[k];
        EXPECT_LT(dist(mid, P), 1e-13);
    }
    EXPECT_EQ(ag_srf_translational_or_null(A.get(), nullptr), nullptr);
    EXPECT_EQ(ag_srf_translational(nullptr, B.get()), nullptr);
}

TEST_F(SurfacesFromSplines, RationalFactorsGiveTheirWeights)
{
    Own<AG_SPLINE> circle(rational_arc({0, 0, 0}, 2));
    Own<AG_SPLINE> line(spline(1, {{0, 0, 0}, {0, 0, 3}}));
    Own<AG_SURFACE> S(ag_srf_translational(circle.get(), line.get()));
    ASSERT_NE(S.get(), nullptr);
    EXPECT_EQ(S->ratu, 1);
    EXPECT_EQ(S->ratv, 0);
    double u[2], v[2];
    domain(S.get(), u, v);
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 4; ++j) {
            // The path runs along z, so the distance from the z axis must stay 2 whatever v is.
            Pt P = at(S.get(), u[0] + (u[1] - u[0]) * i / 40, v[0] + (v[1] - v[0]) * j / 4);
            EXPECT_NEAR(std::hypot(P[0], P[1]), 2, 1e-12);
        }
    // The circle's weights are copied along v.
    std::vector<Pt> w = cvs(circle.get());
    // The second row is checked because the first could be right by copying the circle alone.
    // Comparison is exact: the line has no weights, so nothing may be multiplied in with rounding.
    AG_SNODE* up = S->node0->vnext;
    int i = 0;
    for (AG_SNODE* nd = up; nd; nd = nd->unext, ++i)
        EXPECT_EQ(nd->Pw[3], w[i][3]);

    // With weights on both factors, a surface weight is the product of the two. The row for B's
    // second point is scaled by 0.5 and the first row by 2, which the two checks below read at one
    // node each.
    Own<AG_SPLINE> B(spline(1, {{0, 0, 0, 2}, {0, 0, 1, 0.5}}, {}, true));
    Own<AG_SURFACE> both(ag_srf_translational(circle.get(), B.get()));
    EXPECT_EQ(both->ratu, 1);
    EXPECT_EQ(both->ratv, 1);
    EXPECT_DOUBLE_EQ(both->node0->vnext->unext->Pw[3], w[1][3] * 0.5);
    EXPECT_DOUBLE_EQ(both->node0->Pw[3], w[0][3] * 2);
}

// Point rule that adds the two control points and counts its calls through user. The nonzero
// return does not stop the build, since the test using it still expects a surface.
int parallelogram_rule(void* user, const double* a, const double* b, double* out)
{
    ++*static_cast<int*>(user);
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] + b[k];
    return 7;
}

TEST_F(SurfacesFromSplines, TwoLinesMakeAParallelogram)
{
    Own<AG_SPLINE> A(spline(1, {{1, 0, 0}, {3, 1, 0}}));
    Own<AG_SPLINE> B(spline(1, {{0, 0, 0}, {0.5, 2, 1}}));
    int calls = 0;
    Own<AG_SURFACE> S(ag_srf_from_two_bs(A.get(), B.get(), parallelogram_rule, &calls));
    ASSERT_NE(S.get(), nullptr);
    // One call per pair of control points, 2 x 2. The pair (1, 0, 0) and (0.5, 2, 1), for example,
    // gives the corner (1.5, 2, 1).
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(ag_srf_is_parallelogram(S.get()), 1);
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j) {
            double s = i / 10.0, t = j / 10.0;
            Pt P = at(S.get(), s, t), a = at(A.get(), s), b = at(B.get(), t);
            EXPECT_LT(dist(P, {a[0] + b[0], a[1] + b[1], a[2] + b[2]}), 1e-14);
        }
    EXPECT_EQ(ag_srf_from_two_bs(nullptr, B.get(), parallelogram_rule, &calls), nullptr);
}

TEST_F(SurfacesFromSplines, LinearLoftRunsStraightFromRowToRow)
{
    // Rows 1 and 2 are identical on purpose, giving a zero-length step between rows.
    std::vector<AG_SPLINE*> rows = {
        spline(2, {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}}),
        spline(2, {{0, 1, 0}, {1, 1, 2}, {2, 1, 0}}),
        spline(2, {{0, 1, 0}, {1, 1, 2}, {2, 1, 0}}),
        spline(2, {{0, 3, 1}, {1, 3, 1}, {2, 3, 1}}),
    };
    // The loft is handed a count and the first row alone, so it can reach the others only through
    // the links made here.
    chain(rows);
    Own<AG_SURFACE> S(ag_srf_loft_linear(4, rows[0]));
    ASSERT_NE(S.get(), nullptr);
    EXPECT_EQ(S->stype, AG_SRF_RULED);
    EXPECT_EQ(S->mv, 1);
    EXPECT_EQ(S->nv, 3);
    EXPECT_EQ(S->ratu, 0);
    EXPECT_EQ(S->ratv, 0);
    // Knots across: mean control-point distances; the coincident pair
    // gives two equal knots.
    std::vector<double> k;
    // Across the rows the degree is 1, so there are as many knots as rows and a walk from node0 up
    // the first column meets them all.
    for (AG_SNODE* nd = S->node0; nd; nd = nd->vnext)
        k.push_back(*nd->v);
    ASSERT_EQ(k.size(), 4u);
    EXPECT_DOUBLE_EQ(k[0], 0);
    // The control points of rows 0 and 1 lie 1, sqrt(2) and 1 apart, so the second knot is about
    // 1.138. From row 2 to row 3 all three distances are sqrt(5), which puts the last knot near
    // 3.374.
    EXPECT_DOUBLE_EQ(k[1], (1 + std::sqrt(2.0) + 1) / 3);
    EXPECT_DOUBLE_EQ(k[2], k[1]);
    EXPECT_DOUBLE_EQ(k[3] - k[2], (std::sqrt(5.0) + std::sqrt(5.0) + std::sqrt(5.0)) / 3);
    // Row 2 is left out because it shares its knot, and its shape, with row 1.
    for (int r : {0, 1, 3})
        for (int i = 0; i <= 20; ++i)
            EXPECT_LT(dist(at(S.get(), i / 20.0, k[r]), at(rows[r], i / 20.0)), 1e-13);
    // Straight between rows 1 and 3 (row 2 coincides with 1).
    for (int i = 0; i <= 20; ++i) {
        double s = i / 20.0, f = 0.3;
        Pt P = at(S.get(), s, k[2] + f * (k[3] - k[2]));
        EXPECT_LT(dist(P, lerp(at(rows[2], s), f, at(rows[3], s))), 1e-13);
    }
    // The links are undone before the rows are freed one by one. The loop frees through its own
    // copy of each pointer, so rows holds dangling pointers afterwards and must not be read again.
    unchain(rows);
    for (AG_SPLINE* b : rows)
        ag_free(&b);
}

TEST_F(SurfacesFromSplines, LoftWeightsDecideRationalityAcross)
{
    const double w = std::sqrt(0.5);
    // Quarter circle of radius 1 at height z when the middle weight is sqrt(0.5); any other middle
    // weight bends it off the circle. The coordinates are given unweighted, with the weight as a
    // separate fourth value.
    auto arc = [&](double z, double wm) { return spline(2, {{1, 0, z, 1}, {1, 1, z, wm}, {0, 1, z, 1}}, {}, true); };
    std::vector<AG_SPLINE*> same = {arc(0, w), arc(1, w)};
    chain(same);
    Own<AG_SURFACE> S(ag_srf_loft_linear(2, same[0]));
    EXPECT_EQ(S->ratu, 1);
    // Both rows have the same weights, so the weight does not change across the loft and v stays
    // polynomial although u is rational.
    EXPECT_EQ(S->ratv, 0);
    for (int i = 0; i <= 20; ++i) {
        Pt P = at(S.get(), i / 20.0, 0.5);
        EXPECT_NEAR(std::hypot(P[0], P[1]), 1, 1e-12);
    }
    // Here the middle weight goes from sqrt(0.5) to 0.9 between the rows, so it varies with v too
    // and both flags must be set.
    std::vector<AG_SPLINE*> differ = {arc(0, w), arc(1, 0.9)};
    chain(differ);
    Own<AG_SURFACE> T(ag_srf_loft_linear(2, differ[0]));
    EXPECT_EQ(T->ratu, 1);
    EXPECT_EQ(T->ratv, 1);
    for (auto* set : {&same, &differ}) {
        unchain(*set);
        for (AG_SPLINE* b : *set)
            ag_free(&b);
    }
    EXPECT_EQ(ag_srf_loft_linear(1, nullptr), nullptr);
}

TEST_F(SurfacesFromSplines, RuledSurfaceHasStraightRulings)
{
    Own<AG_SPLINE> a(profile());
    Own<AG_SPLINE> b(profile());
    Pt shift = {0.5, 1, 2};
    ag_translate(b.get(), shift.data());
    AG_CNODE* q = b->node0->next->next;
    // Raising one control point makes the second rail more than a shifted copy, so the rulings
    // differ in length and direction along the rails.
    q->Pw[2] += 1.5;  // bend the second rail
    // With dir 1 the rails run along u and the rulings along v; with 0 the roles swap. The index
    // across picks the ruling direction, whose range must be exactly the [-1, 2] asked for.
    for (int dir : {1, 0}) {
        Own<AG_SURFACE> S(ag_srf_ruled(a.get(), b.get(), -1, 2, dir));
        ASSERT_NE(S.get(), nullptr);
        double u[2], v[2];
        domain(S.get(), u, v);
        const double* across = dir ? v : u;
        EXPECT_EQ(across[0], -1);
        EXPECT_EQ(across[1], 2);
        for (int i = 0; i <= 30; ++i)
            for (int j = 0; j <= 6; ++j) {
                // t runs along the rails and r across them; f is the same position as a fraction.
                // For j = 3, f = 0.5 and r = 0.5, and the point must be the midpoint of the two
                // rail points at t.
                double t = 3.0 * i / 30, f = j / 6.0, r = -1 + 3 * f;
                Pt P = dir ? at(S.get(), t, r) : at(S.get(), r, t);
                EXPECT_LT(dist(P, lerp(at(a.get(), t), f, at(b.get(), t))), 1e-13);
            }
    }
    // Equal ends: the rulings run over [0, their mean length].
    Own<AG_SURFACE> L(ag_srf_ruled(a.get(), b.get(), 1, 1, 1));
    double u[2], v[2];
    domain(L.get(), u, v);
    EXPECT_EQ(v[0], 0);
    // Each ruling is the shift, of length sqrt(5.25) or about 2.29, plus a z part between 0 and
    // 1.5 from the raised control point. The mean length must therefore lie strictly between 2.29
    // and 3.79.
    EXPECT_GT(v[1], ag_v_len(shift.data(), 3));
    EXPECT_LT(v[1], ag_v_len(shift.data(), 3) + 1.5);
    // Not 3D, or missing: null.
    Own<AG_SPLINE> flat(spline(1, {{0, 0}, {1, 0}}));
    EXPECT_EQ(ag_srf_ruled(flat.get(), flat.get(), 0, 1, 1), nullptr);
    EXPECT_EQ(ag_srf_ruled(a.get(), nullptr, 0, 1, 1), nullptr);
}

// Rulings whose length cannot be measured leave no span to lay them over.
TEST_F(SurfacesFromSplines, RuledSurfaceOfUnmeasurableRulingsIsRefused)
{
    Own<AG_SPLINE> a(rational_arc({0, 0, 0}, 1));
    Own<AG_SPLINE> b(rational_arc({0, 0, 2}, 1));
    ASSERT_TRUE(a.get() && b.get());
    for (AG_SPLINE* rail : {a.get(), b.get()})
        for (AG_CNODE* nd = rail->node0; nd; nd = nd->next)
            nd->Pw[3] = 0.0;  // no point of either rail can be evaluated
    // Recording begins once the rails are ready. The equal ends (1, 1) in the call ask for the
    // range to be taken from the ruling lengths, which is the step the zero weights defeat.
    // Comparing the whole list also proves that nothing else was reported.
    heard_errors::Recording heard;
    EXPECT_EQ(ag_srf_ruled(a.get(), b.get(), 1, 1, 1), nullptr);
    EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_SRF_RULED_ERR, 1}}));
}

TEST_F(SurfacesFromSplines, RuledSurfaceUsesTheCommonControlPoints)
{
    Own<AG_SPLINE> a(spline(1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2}));
    Own<AG_SPLINE> b(spline(1, {{0, 1, 0}, {2, 1, 0}}, {0, 2}));
    Own<AG_SURFACE> S(ag_srf_ruled(a.get(), b.get(), 0, 1, 1));
    ASSERT_NE(S.get(), nullptr);
    // The net takes its size from the first rail, which has three control points against two in
    // the second.
    EXPECT_EQ(S->nu, 2);
    AG_SNODE* top = S->node0->vnext;
    // The second rail fills the first two nodes with x = 0 and x = 2. The third has no partner,
    // and its x of 0 shows that the rail's last point was not repeated, which would give 2.
    EXPECT_EQ(top->Pw[0], 0);
    EXPECT_EQ(top->unext->Pw[0], 2);
    EXPECT_EQ(top->unext->unext->Pw[0], 0);  // never written
}

TEST_F(SurfacesFromSplines, RationalRailBesideAPolynomialOne)
{
    Own<AG_SPLINE> arc(spline(2, {{1, 0, 0, 1}, {1, 1, 0, std::sqrt(0.5)}, {0, 1, 0, 1}}, {}, true));
    Own<AG_SPLINE> poly(spline(2, {{2, 0, 1}, {2, 2, 1}, {0, 2, 1}}));
    Own<AG_SURFACE> S(ag_srf_ruled(arc.get(), poly.get(), 0, 1, 1));
    ASSERT_NE(S.get(), nullptr);
    // The polynomial rail has no weights of its own, yet its row sits in a rational net, so every
    // node there must carry an explicit 1.
    for (AG_SNODE* nd = S->node0->vnext; nd; nd = nd->unext)
        EXPECT_EQ(nd->Pw[3], 1.0);
    Pt P = at(S.get(), 0.5, 0);
    EXPECT_NEAR(std::hypot(P[0], P[1]), 1, 1e-12);
}

TEST_F(SurfacesFromSplines, ExtrusionSortsItsRange)
{
    Own<AG_SPLINE> a(profile());
    double w[3] = {0, 0, 1};
    Own<AG_SURFACE> S(ag_srf_extrude(a.get(), w, 2, 3, 1));
    ASSERT_NE(S.get(), nullptr);
    double u[2], v[2];
    domain(S.get(), u, v);
    // The range was passed as 3, 1. Sorting it must not turn the surface over: the lower end, v =
    // 1, still holds the profile and v = 3 the copy raised by 2.
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 3);
    for (int i = 0; i <= 30; ++i) {
        Pt P = at(a.get(), 0.1 * i), top = P;
        top[2] += 2;
        EXPECT_LT(dist(at(S.get(), 0.1 * i, 1), P), 1e-13);
        EXPECT_LT(dist(at(S.get(), 0.1 * i, 3), top), 1e-13);
    }
    EXPECT_EQ(ag_srf_extrude(nullptr, w, 1, 0, 1), nullptr);
}

TEST_F(SurfacesFromSplines, HermiteBlendMatchesBothBoundaries)
{
    Own<AG_SPLINE> c0(profile());
    Own<AG_SPLINE> c1(profile());
    Pt up = {0, 3, 0};
    ag_translate(c1.get(), up.data());
    // Cross derivatives (0, 1, 1) at c0 and (0, 2, -1) at c1 as tips.
    Pt d0v = {0, 1, 1}, d1v = {0, 2, -1};
    // The derivative curves are passed as tips: the cross derivative at a point is the tip curve
    // minus the boundary curve, so each is its boundary moved by the wanted vector.
    Own<AG_SPLINE> d0(ag_bs_copy(c0.get(), nullptr, nullptr));
    Own<AG_SPLINE> d1(ag_bs_copy(c1.get(), nullptr, nullptr));
    ag_translate(d0.get(), d0v.data());
    ag_translate(d1.get(), d1v.data());
    for (int along_v : {1, 0}) {
        // The range [1, 3] has length 2, so a blend that ignored it would return half the
        // derivative, (0, 0.5, 0.5) instead of (0, 1, 1).
        Own<AG_SURFACE> S(ag_srf_hermite(c0.get(), d0.get(), c1.get(), d1.get(), 1, 3, along_v));
        ASSERT_NE(S.get(), nullptr);
        for (int i = 0; i <= 30; ++i) {
            double t = 0.1 * i;
            double P[3], Su[3], Sv[3];
            double u0 = along_v ? t : 1, v0 = along_v ? 1 : t;
            ag_eval_srf_d1(u0, v0, S.get(), P, Su, Sv);
            EXPECT_LT(dist(Pt(P, P + 3), at(c0.get(), t)), 1e-13);
            // This points into Su or Sv rather than copying, so after the second evaluation below
            // it reads the derivative at the far boundary.
            const double* cross = along_v ? Sv : Su;
            EXPECT_LT(dist(Pt(cross, cross + 3), d0v), 1e-12);
            double u1 = along_v ? t : 3, v1 = along_v ? 3 : t;
            ag_eval_srf_d1(u1, v1, S.get(), P, Su, Sv);
            EXPECT_LT(dist(Pt(P, P + 3), at(c1.get(), t)), 1e-13);
            EXPECT_LT(dist(Pt(cross, cross + 3), d1v), 1e-12);
        }
    }
    // Two refusals: rational curves, and a boundary with four control points beside others with
    // five.
    Own<AG_SPLINE> arc(rational_arc({0, 0, 0}, 1));
    EXPECT_EQ(ag_srf_hermite(arc.get(), arc.get(), arc.get(), arc.get(), 0, 1, 1), nullptr);
    Own<AG_SPLINE> other(spline(3, {{0, 0, 0}, {1, 1, 0}, {2, -1, 0.5}, {3, 0.5, 1}}));
    EXPECT_EQ(ag_srf_hermite(c0.get(), d0.get(), other.get(), d1.get(), 0, 1, 1), nullptr);
}

TEST_F(SurfacesFromSplines, RibbonOfALineIsATranslatedCopy)
{
    Own<AG_SPLINE> line(spline(1, {{0, 0, 0}, {4, 1, 0}}));
    double n[3];
    // With C' = (4, 1, 0), C' x z is (1, -4, 0), and crossing that with C' gives (0, 0, 17), which
    // normalises to +z.
    EXPECT_EQ(ag_bs_offset_dir(line.get(), 0.5, 0, nullptr, n), 1);
    // |x'| > |z'| and |x'| > |y'|: the axis is z, the direction (C' x z) x C'.
    EXPECT_NEAR(n[2], 1, 1e-15);
    Own<AG_SURFACE> S(ag_srf_ribbon(line.get(), 0.5, 0, nullptr));
    ASSERT_NE(S.get(), nullptr);
    for (int i = 0; i <= 20; ++i) {
        Pt P = at(S.get(), i / 20.0, 1), Q = at(line.get(), i / 20.0);
        Q[2] += 0.5;
        EXPECT_LT(dist(P, Q), 1e-13);
    }
    // Towards a point: the part of (pt - C) across the tangent.
    double pt[3] = {2, 3, 0};
    // Removing the tangent part 11/17 (4, 1, 0) from (2, 3, 0) leaves about (-0.59, 2.35, 0). The
    // result is the same from any point of the line, hence a positive y.
    EXPECT_EQ(ag_bs_offset_dir(line.get(), 0.5, 1, pt, n), 1);
    double T[3] = {4, 1, 0};
    EXPECT_NEAR(ag_v_dot(n, T, 3), 0, 1e-15);
    EXPECT_GT(n[1], 0);
}

TEST_F(SurfacesFromSplines, RibbonOfAPlanarCircleStandsUpright)
{
    Own<AG_SPLINE> circle(rational_arc({1, 2, 0}, 3));
    Own<AG_SURFACE> S(ag_srf_ribbon(circle.get(), 2, 0, nullptr));
    ASSERT_NE(S.get(), nullptr);
    double u[2], v[2];
    domain(S.get(), u, v);
    for (int i = 0; i <= 60; ++i) {
        double s = u[0] + (u[1] - u[0]) * i / 60;
        Pt P = at(S.get(), s, 0), Q = at(S.get(), s, 1);
        EXPECT_NEAR(std::hypot(P[0] - 1, P[1] - 2), 3, 1e-9);
        EXPECT_NEAR(P[2], 0, 1e-12);
        // The tangent stays in the plane of the circle, so the offset is purely vertical. The
        // absolute value leaves its sign open and fixes only the height.
        EXPECT_NEAR(std::fabs(Q[2] - P[2]), 2, 1e-12);
        EXPECT_NEAR(Q[0], P[0], 1e-12);
        EXPECT_NEAR(Q[1], P[1], 1e-12);
    }
}

TEST_F(SurfacesFromSplines, RibbonOfASpaceCurveKeepsItsDistance)
{
    // A helix-like cubic: the sideways direction turns, so the offset is
    // fitted; its samples stay near dist from the curve.
    Own<AG_SPLINE> c(spline(3, {{1, 0, 0}, {1, 1, 0.3}, {-1, 1, 0.6}, {-1, -1, 0.9}, {1, -1, 1.2}, {1, 0, 1.5}}));
    Own<AG_SURFACE> S(ag_srf_ribbon(c.get(), 0.25, 0, nullptr));
    ASSERT_NE(S.get(), nullptr);
    EXPECT_EQ(S->mv, 1);
    for (int i = 0; i <= 20; ++i) {
        double t = i / 20.0;
        // v is linear, so this is the length of the ruling at t. The tolerance of 0.03 allows for
        // the fit, about 12 percent of the distance.
        EXPECT_NEAR(dist(at(S.get(), t, 0), at(S.get(), t, 1)), 0.25, 0.03);
    }
}

// Every request refused in turn while ribbons are made: the ribbon comes
// whole or not at all. Before, a fit of the offset that could not run left
// its control points unfitted in a ribbon answered as made.
TEST_F(SurfacesFromSplines, ARefusedRequestGivesTheRibbonWholeOrNone)
{
    struct Case {
        const char* what;
        std::vector<Pt> cps;
        int degree;
    };
    const Case cases[] = {
        {"a space curve (a fitted offset)",
         {{1, 0, 0}, {1, 1, 0.3}, {-1, 1, 0.6}, {-1, -1, 0.9}, {1, -1, 1.2}, {1, 0, 1.5}},
         3},
        {"a line (a translated copy)", {{0, 0, 0}, {4, 1, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AG_SPLINE* crv = nullptr;
        // The first callback makes the curve, the second attempts the ribbon, the third frees the
        // curve and the last tells which error value counts as a refusal. crv lives outside them
        // because all but the last share it.
        kernel_test::expect_error_or_whole([&] { crv = spline(c.degree, c.cps); },
                                           [&](int* err) {
                                               // The control point coordinates stand for the
                                               // ribbon, so an unfitted point would show in them. A
                                               // null ribbon is reported as error 1, a value
                                               // private to this test, with an empty list.
                                               std::vector<double> got;
                                               AG_SURFACE* S = ag_srf_ribbon(crv, 0.25, 0, nullptr);
                                               if (!S) {
                                                   *err = 1;
                                                   return got;
                                               }
                                               for (AG_SNODE* row = S->node0; row; row = row->vnext)
                                                   for (AG_SNODE* nd = row; nd; nd = nd->unext)
                                                       got.insert(got.end(), nd->Pw, nd->Pw + 3);
                                               ag_free(&S);
                                               return got;
                                           },
                                           [&] { ag_free(&crv); }, [](int err) { return err == 1; });
    }
}

TEST_F(SurfacesFromSplines, LinearCombinationOfControlPoints)
{
    Own<AG_SPLINE> a(profile());
    Own<AG_SPLINE> b(profile());
    Pt v = {1, 2, 3};
    ag_translate(b.get(), v.data());
    // Since b is a + v, 2a - b reduces to a - v.
    Own<AG_SPLINE> c(ag_bs_lin_comb(2, a.get(), -1, b.get()));
    ASSERT_NE(c.get(), nullptr);
    for (int i = 0; i <= 30; ++i) {
        Pt P = at(a.get(), 0.1 * i);
        EXPECT_LT(dist(at(c.get(), 0.1 * i), {P[0] - 1, P[1] - 2, P[2] - 3}), 1e-13);
    }
    EXPECT_EQ(ag_bs_lin_comb(1, nullptr, 1, b.get()), nullptr);
}

}  // namespace
