// Moving and growing the ends of a surface: re-clamping keeps the shape on
// the old domain and continues the end span's polynomial, strips continue
// the surface to the order asked for, ruled strips leave it along its
// cross direction, and joined strips make one surface.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "geometry/ag_surface_construct.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/fitting/surface_build_helpers.h"
#include "geometry/tests/refusing_alloc.h"

using namespace surface_build_test;

namespace {

class SurfaceEnds : public KernelTest {};

// A Bezier patch of degrees (p, q) over [0, 1]^2 with random points
// (weights after them when rational), and its exact value anywhere,
// extrapolated beyond the square by de Casteljau in homogeneous form.
struct Patch {
    int p, q;
    bool rational;
    std::vector<std::array<double, 4>> cv;  // (p + 1) (q + 1), u fastest

    Patch(std::mt19937& rng, int p_, int q_, bool rat) : p(p_), q(q_), rational(rat)
    {
        std::uniform_real_distribution<double> c(-1, 1), w(0.5, 2);
        for (int j = 0; j <= q; ++j)
            for (int i = 0; i <= p; ++i)
                cv.push_back({i + 0.3 * c(rng), j + 0.3 * c(rng), c(rng), rat ? w(rng) : 1.0});
    }
    AG_SURFACE* make() const
    {
        std::vector<double> flat;
        for (const auto& a : cv) {
            flat.insert(flat.end(), a.begin(), a.begin() + 3);
            if (rational)
                flat.push_back(a[3]);
        }
        int err = 0;
        AG_SURFACE* s = ag_srf_build(p, 1, nullptr, q, 1, nullptr, 0, 0, flat.data(), 3, rational, &err);
        EXPECT_EQ(err, 0);
        return s;
    }
    Pt value(double u, double v) const
    {
        std::vector<std::array<double, 4>> row(q + 1);
        for (int j = 0; j <= q; ++j) {
            std::vector<std::array<double, 4>> b(p + 1);
            for (int i = 0; i <= p; ++i) {
                auto a = cv[j * (p + 1) + i];
                b[i] = {a[0] * a[3], a[1] * a[3], a[2] * a[3], a[3]};
            }
            for (int r = 1; r <= p; ++r)
                for (int i = 0; i + r <= p; ++i)
                    for (int m = 0; m < 4; ++m)
                        b[i][m] = (1 - u) * b[i][m] + u * b[i + 1][m];
            row[j] = b[0];
        }
        for (int r = 1; r <= q; ++r)
            for (int j = 0; j + r <= q; ++j)
                for (int m = 0; m < 4; ++m)
                    row[j][m] = (1 - v) * row[j][m] + v * row[j + 1][m];
        return {row[0][0] / row[0][3], row[0][1] / row[0][3], row[0][2] / row[0][3]};
    }
};

TEST_F(SurfaceEnds, ReclampingContinuesTheEndSpanPolynomial)
{
    std::mt19937 rng(163);
    struct Case {
        int end;  // 0 u1, 1 u0, 2 v1, 3 v0
        bool rational;
    };
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, false}, Case{0, true}, Case{3, true}}) {
        Patch B(rng, 3, 3, c.rational);
        Own<AG_SURFACE> S(B.make());
        ag_srf_insert_knot_u(0.3, 1, S.get(), 1e-10);
        ag_srf_insert_knot_u(0.6, 1, S.get(), 1e-10);
        ag_srf_insert_knot_v(0.45, 1, S.get(), 1e-10);
        int r = c.end == 0   ? ag_srf_reclamp_u1(S.get(), 1.5)
                : c.end == 1 ? ag_srf_reclamp_u0(S.get(), -0.5)
                : c.end == 2 ? ag_srf_reclamp_v1(S.get(), 1.5)
                             : ag_srf_reclamp_v0(S.get(), -0.5);
        ASSERT_EQ(r, 1);
        double u[2], v[2];
        domain(S.get(), u, v);
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j) {
                double s = u[0] + (u[1] - u[0]) * i / 20, t = v[0] + (v[1] - v[0]) * j / 20;
                bool old = s >= 0 && s <= 1 && t >= 0 && t <= 1;
                EXPECT_LT(dist(at(S.get(), s, t), B.value(s, t)), old ? 1e-12 : 1e-10)
                    << "end " << c.end << " at " << s << ", " << t;
            }
        EXPECT_EQ(ag_srf_clamped_u(S.get()) && ag_srf_clamped_v(S.get()), 1);
    }
}

TEST_F(SurfaceEnds, ReclampingInsideTheLastSpanShortens)
{
    std::mt19937 rng(1631);
    Patch B(rng, 3, 2, false);
    Own<AG_SURFACE> S(B.make());
    ag_srf_insert_knot_u(0.5, 1, S.get(), 1e-10);
    EXPECT_EQ(ag_srf_reclamp_u1(S.get(), 0.8), 1);
    double u[2], v[2];
    domain(S.get(), u, v);
    EXPECT_EQ(u[1], 0.8);
    for (int i = 0; i <= 16; ++i)
        EXPECT_LT(dist(at(S.get(), 0.05 * i, 0.3), B.value(0.05 * i, 0.3)), 1e-12);
    // At or before the start of the last span: refused, unchanged.
    EXPECT_EQ(ag_srf_reclamp_u1(S.get(), 0.5), 0);
    EXPECT_EQ(ag_srf_reclamp_u1(S.get(), 0.2), 0);
    EXPECT_EQ(ag_srf_reclamp_u0(S.get(), 0.5), 0);
    domain(S.get(), u, v);
    EXPECT_EQ(u[1], 0.8);
}

TEST_F(SurfaceEnds, ExtendingByFractionsAndByNothing)
{
    // Unclamped knots at every end: fractions 0 clamp each end at itself.
    std::vector<double> uk = {-2, -1, 0, 1, 2, 3, 4, 5}, vk = {-1, 0, 1, 2, 3, 4};
    std::vector<double> pts;
    std::mt19937 rng(1632);
    std::uniform_real_distribution<double> c(-0.4, 0.4);
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 6; ++i)
            pts.insert(pts.end(), {i + c(rng), j + c(rng), c(rng)});
    int err = 0;
    Own<AG_SURFACE> S(ag_srf_build(3, 3, uk.data(), 2, 3, vk.data(), 0, 0, pts.data(), 3, 0, &err));
    ASSERT_EQ(err, 0);
    Own<AG_SURFACE> before(static_cast<AG_SURFACE*>(ag_srf_copy(S.get())));
    EXPECT_EQ(ag_srf_extend_frac(S.get(), 0, 0, 0, 0, 0), S.get());
    EXPECT_TRUE(ag_srf_clamped_u(S.get()) && ag_srf_clamped_v(S.get()));
    for (int i = 0; i <= 12; ++i)
        for (int j = 0; j <= 12; ++j)
            EXPECT_LT(dist(at(S.get(), 0.25 * i, 0.25 * j), at(before.get(), 0.25 * i, 0.25 * j)), 1e-12);
    // A copy grown by fractions: the domain widens, the original stays.
    Own<AG_SURFACE> grown(ag_srf_extend_frac(before.get(), 1, 0.1, 0.2, 0.3, 0.4));
    ASSERT_NE(grown.get(), before.get());
    double u[2], v[2];
    domain(grown.get(), u, v);
    EXPECT_NEAR(u[0], -1.2, 1e-12);
    EXPECT_NEAR(u[1], 3.6, 1e-12);
    EXPECT_NEAR(v[0], -0.3, 1e-12);
    EXPECT_NEAR(v[1], 3.9, 1e-12);
    for (int i = 0; i <= 12; ++i)
        EXPECT_LT(dist(at(grown.get(), 0.25 * i, 1.7), at(before.get(), 0.25 * i, 1.7)), 1e-11);
}

// The continuation of one row across side 1 as a polynomial in s = u - h:
// the surface's value and u derivatives at the side.
Pt taylor(AG_SURFACE* S, double h, double v, double s, int order)
{
    double* out[10];
    std::vector<Pt> d(10, Pt(3));
    for (int k = 0; k < 10; ++k)
        out[k] = d[k].data();
    ag_eval_srf(h, v, S, 3, 3, out);
    // Layout by total order then v order: S; Su, Sv; Suu, Suv, Svv; Suuu...
    Pt P = d[0];
    const int idx[4] = {0, 1, 3, 6};
    double f = 1;
    for (int k = 1; k <= order; ++k) {
        f *= s / k;
        for (int m = 0; m < 3; ++m)
            P[m] += f * d[idx[k]][m];
    }
    return P;
}

TEST_F(SurfaceEnds, StripsContinueToTheirOrder)
{
    std::mt19937 rng(1633);
    Patch B(rng, 3, 2, false);
    Own<AG_SURFACE> S(B.make());
    ag_srf_insert_knot_u(0.6, 1, S.get(), 1e-10);
    struct Case {
        int cont, degree, order;
    };
    for (Case c : {Case{1, 1, 1}, Case{2, 2, 2}, Case{-1, 3, 1}, Case{3, 3, 3}}) {
        Own<AG_SURFACE> strip(ag_srf_ext_strip(S.get(), 1, c.cont, 0));
        ASSERT_NE(strip.get(), nullptr);
        EXPECT_EQ(strip->mu, c.degree);
        double u[2], v[2];
        domain(strip.get(), u, v);
        EXPECT_DOUBLE_EQ(u[0], 1.0);
        EXPECT_DOUBLE_EQ(u[1], 1.4);  // the last span's own length
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) {
                double s = 0.4 * i / 8, t = j / 8.0;
                EXPECT_LT(dist(at(strip.get(), 1 + s, t), taylor(S.get(), 1, t, s, c.order)), 1e-11)
                    << "cont " << c.cont;
            }
    }
}

TEST_F(SurfaceEnds, LinearStripsOfQuadraticAndCubicRows)
{
    // cont 1 on a row P0, P1, P2 (P0 on the side) of the continuation gives
    // P0 -> 2 P1 - P0; on a cubic row P0 -> 3 P1 - 2 P0: the tangent line.
    for (int p : {2, 3}) {
        std::vector<double> pts;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i <= p; ++i)
                pts.insert(pts.end(), {(double)i, (double)j, 0.3 * i * i - 0.1 * j});
        int err = 0;
        Own<AG_SURFACE> S(ag_srf_build(p, 1, nullptr, 1, 1, nullptr, 0, 0, pts.data(), 3, 0, &err));
        Own<AG_SURFACE> cont(ag_srf_ext_strip(S.get(), 1, p, 0));
        Own<AG_SURFACE> lin(ag_srf_ext_strip(S.get(), 1, 1, 0));
        ASSERT_NE(lin.get(), nullptr);
        ASSERT_EQ(lin->mu, 1);
        std::vector<double*> row;
        for (AG_SNODE* nd = cont->node0; nd; nd = nd->unext)
            row.push_back(nd->Pw);
        Pt P0(row[0], row[0] + 3), P1(row[1], row[1] + 3), want(3);
        for (int m = 0; m < 3; ++m)
            want[m] = p == 2 ? 2 * P1[m] - P0[m] : 3 * P1[m] - 2 * P0[m];
        EXPECT_LT(dist(Pt(lin->node0->Pw, lin->node0->Pw + 3), P0), 1e-13);
        EXPECT_LT(dist(Pt(lin->node0->unext->Pw, lin->node0->unext->Pw + 3), want), 1e-13) << "degree " << p;
    }
}

TEST_F(SurfaceEnds, StripsOnEverySideAndOfAGivenLength)
{
    std::mt19937 rng(1634);
    Patch B(rng, 3, 3, false);
    Own<AG_SURFACE> S(B.make());
    for (int side = 0; side < 4; ++side) {
        Own<AG_SURFACE> strip(ag_srf_ext_strip(S.get(), side, -2, 0.7));
        ASSERT_NE(strip.get(), nullptr);
        double u[2], v[2], su[2], sv[2];
        domain(S.get(), u, v);
        domain(strip.get(), su, sv);
        // The strip starts on the side and runs away from it.
        for (int i = 0; i <= 10; ++i) {
            double f = i / 10.0;
            Pt on = side == 0   ? at(strip.get(), f, sv[1])
                    : side == 1 ? at(strip.get(), su[0], f)
                    : side == 2 ? at(strip.get(), f, sv[0])
                                : at(strip.get(), su[1], f);
            Pt edge = side == 0 ? B.value(f, 0) : side == 1 ? B.value(1, f) : side == 2 ? B.value(f, 1) : B.value(0, f);
            EXPECT_LT(dist(on, edge), 1e-12) << "side " << side;
        }
        if (side == 0) {
            EXPECT_DOUBLE_EQ(sv[1], 0.0);
        }
        if (side == 3) {
            EXPECT_DOUBLE_EQ(su[1], 0.0);
        }
        // Mean row polygon length across the strip: 0.7.
        Own<AG_SURFACE> across(static_cast<AG_SURFACE*>(ag_srf_copy(strip.get())));
        if (side == 0 || side == 2)
            ag_srf_swap_uv(across.get());
        double sum = 0;
        int rows = 0;
        for (AG_SNODE* row = across->node0; row; row = row->vnext, ++rows)
            for (AG_SNODE* nd = row; nd->unext; nd = nd->unext)
                sum += ag_v_dist(nd->Pw, nd->unext->Pw, 3);
        EXPECT_NEAR(sum / rows, 0.7, 0.7e-3) << "side " << side;
    }
    EXPECT_EQ(ag_srf_ext_strip(S.get(), 1, 0, 0), nullptr);
    EXPECT_EQ(ag_srf_ext_strip(S.get(), 4, 1, 0), nullptr);
    EXPECT_EQ(ag_srf_ext_strip(nullptr, 1, 1, 0), nullptr);
}

TEST_F(SurfaceEnds, RuledStripsLeaveAlongTheCrossDirection)
{
    std::mt19937 rng(1635);
    for (bool rational : {false, true}) {
        Patch B(rng, 3, 2, rational);
        Own<AG_SURFACE> S(B.make());
        for (int side = 0; side < 4; ++side) {
            Own<AG_SURFACE> strip(ag_srf_ruled_strip(S.get(), side, 0.5));
            ASSERT_NE(strip.get(), nullptr);
            double su[2], sv[2];
            domain(strip.get(), su, sv);
            bool across_u = side == 1 || side == 3;
            // The rulings' mean length over 11 even parameters is len.
            double mean = 0;
            for (int i = 0; i <= 10; ++i) {
                double a = (across_u ? sv[0] + (sv[1] - sv[0]) * i / 10 : su[0] + (su[1] - su[0]) * i / 10);
                Pt A = across_u ? at(strip.get(), su[0], a) : at(strip.get(), a, sv[0]);
                Pt B = across_u ? at(strip.get(), su[1], a) : at(strip.get(), a, sv[1]);
                mean += dist(A, B) / 11;
            }
            EXPECT_NEAR(mean, 0.5, 1e-9) << "side " << side;
            for (int i = 0; i <= 10; ++i) {
                double f = i / 10.0;
                double a = across_u ? f : f;  // parameter along the side
                double P[3], Su[3], Sv[3], Q[3], Tu[3], Tv[3];
                double us = side == 1 ? 1 : side == 3 ? 0 : a, vs = side == 2 ? 1 : side == 0 ? 0 : a;
                ag_eval_srf_d1(us, vs, S.get(), P, Su, Sv);
                double ut = side == 1 ? su[0] : side == 3 ? su[1] : a, vt = side == 2 ? sv[0] : side == 0 ? sv[1] : a;
                ag_eval_srf_d1(ut, vt, strip.get(), Q, Tu, Tv);
                EXPECT_LT(dist(Pt(P, P + 3), Pt(Q, Q + 3)), 1e-9) << "side " << side;
                const double* cross = across_u ? Su : Sv;
                const double* leave = across_u ? Tu : Tv;
                double c[3];
                ag_v_cross(cross, leave, c);
                EXPECT_LT(ag_v_len(c, 3) / (ag_v_len(cross, 3) * ag_v_len(leave, 3)), 1e-9) << "side " << side;
                EXPECT_GT(ag_v_dot(cross, leave, 3), 0);
            }
        }
    }
}

// A torus patch is rational in both directions with weights that vary
// along every side: each ruling must be the surface's own cross derivative
// (the quotient's, not its numerator's) scaled so that the rulings' mean
// length is len, so it lies in the tangent plane, across the side's
// tangent, outward.
TEST_F(SurfaceEnds, RuledStripsOfARationalSurfaceFollowItsCrossDerivative)
{
    const double c[3] = {0.2, -0.1, 0.3}, axis[3] = {0.3, 0.2, 1.0}, ref[3] = {1.2, 0.4, 0.3}, len = 0.5;
    int code = 0;
    Own<AG_SURFACE> S(ag_srf_torus_patch(c, axis, 2.0, 0.7, ref, 0.3, 2.1, -1.1, 1.4, &code));
    ASSERT_NE(S.get(), nullptr);
    ASSERT_TRUE(S->ratu || S->ratv);
    double u[2], v[2];
    domain(S.get(), u, v);
    for (int side = 0; side < 4; ++side) {
        Own<AG_SURFACE> strip(ag_srf_ruled_strip(S.get(), side, len));
        ASSERT_NE(strip.get(), nullptr) << "side " << side;
        double su[2], sv[2];
        domain(strip.get(), su, sv);
        bool across_u = side == 1 || side == 3;
        double out = side == 1 || side == 2 ? 1 : -1;
        std::vector<std::array<double, 3>> cross(11);
        std::vector<std::array<double, 3>> along(11), normal(11);
        double mean = 0;
        for (int i = 0; i <= 10; ++i) {
            double a = across_u ? v[0] + (v[1] - v[0]) * i / 10 : u[0] + (u[1] - u[0]) * i / 10;
            double us = side == 1 ? u[1] : side == 3 ? u[0] : a, vs = side == 2 ? v[1] : side == 0 ? v[0] : a;
            double P[3], Su[3], Sv[3];
            ag_eval_srf_d1(us, vs, S.get(), P, Su, Sv);
            for (int m = 0; m < 3; ++m) {
                cross[i][m] = out * (across_u ? Su[m] : Sv[m]);
                along[i][m] = across_u ? Sv[m] : Su[m];
            }
            ag_v_cross(Su, Sv, normal[i].data());
            mean += ag_v_len(cross[i].data(), 3) / 11;
        }
        for (int i = 0; i <= 10; ++i) {
            double a = across_u ? sv[0] + (sv[1] - sv[0]) * i / 10 : su[0] + (su[1] - su[0]) * i / 10;
            Pt A = side == 1   ? at(strip.get(), su[0], a)
                   : side == 3 ? at(strip.get(), su[1], a)
                   : side == 2 ? at(strip.get(), a, sv[0])
                               : at(strip.get(), a, sv[1]);
            Pt B = side == 1   ? at(strip.get(), su[1], a)
                   : side == 3 ? at(strip.get(), su[0], a)
                   : side == 2 ? at(strip.get(), a, sv[1])
                               : at(strip.get(), a, sv[0]);
            double R[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
            double r = ag_v_len(R, 3);
            EXPECT_NEAR(r, len * ag_v_len(cross[i].data(), 3) / mean, 1e-9) << "side " << side << " at " << i;
            EXPECT_LT(fabs(ag_v_dot(R, along[i].data(), 3)) / (r * ag_v_len(along[i].data(), 3)), 1e-9)
                << "side " << side << " at " << i;
            EXPECT_LT(fabs(ag_v_dot(R, normal[i].data(), 3)) / (r * ag_v_len(normal[i].data(), 3)), 1e-9)
                << "side " << side << " at " << i;
            EXPECT_GT(ag_v_dot(R, cross[i].data(), 3), 0) << "side " << side << " at " << i;
        }
    }
}

// A refused request while the strip of a rational surface is made gives no
// strip, never one built from part of its cross direction. Refused: spline
// records and the homogeneous points of a 3D rational spline (the weights
// that make the direction rational among them).
TEST_F(SurfaceEnds, ARefusedRequestGivesTheRuledStripWholeOrNone)
{
    const double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, ref[3] = {1, 0, 0};
    int code = 0;
    AG_SURFACE* S = nullptr;
    kernel_test::refused_sizes() = {sizeof(AG_SPLINE), 4 * sizeof(double)};
    for (int side = 0; side < 4; ++side)
        kernel_test::expect_error_or_whole(
            [&] { S = ag_srf_torus_patch(c, axis, 2.0, 0.7, ref, 0.3, 2.1, -1.1, 1.4, &code); },
            [&](int* err) {
                std::vector<double> got;
                AG_SURFACE* strip = ag_srf_ruled_strip(S, side, 0.5);
                if (!strip) {
                    *err = 1;
                    return got;
                }
                for (AG_SNODE* row = strip->node0; row; row = row->vnext)
                    for (AG_SNODE* nd = row; nd; nd = nd->unext)
                        got.insert(got.end(), nd->Pw, nd->Pw + 4);
                ag_free(&strip);
                return got;
            },
            [&] { ag_free(&S); }, [](int err) { return err == 1; }, 0.0, kernel_test::sized_refusing_alloc);
}

TEST_F(SurfaceEnds, JoinedStripsMakeOneSurface)
{
    std::mt19937 rng(1636);
    Patch B(rng, 3, 3, false);
    for (int side = 0; side < 4; ++side) {
        AG_SURFACE* S = B.make();
        ASSERT_EQ(ag_srf_extend_natural(&S, side, -3, 0), 0);
        Own<AG_SURFACE> joined(S);
        double u[2], v[2];
        domain(joined.get(), u, v);
        // Four sides, each grown by the patch's own length: the grown
        // surface is the patch's polynomial continued.
        EXPECT_DOUBLE_EQ(side == 1 || side == 3 ? u[1] - u[0] : v[1] - v[0], 2.0);
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; j <= 10; ++j) {
                double s = u[0] + (u[1] - u[0]) * i / 10, t = v[0] + (v[1] - v[0]) * j / 10;
                EXPECT_LT(dist(at(joined.get(), s, t), B.value(s, t)), 1e-10) << "side " << side;
            }
    }
    AG_SURFACE* S = B.make();
    EXPECT_EQ(ag_srf_extend_ruled(&S, 1, 0.5), 0);
    EXPECT_EQ(S->mu, 3);
    EXPECT_EQ(ag_srf_join_strip(&S, 1, nullptr), 1);
    ag_free(&S);
}

}  // namespace
