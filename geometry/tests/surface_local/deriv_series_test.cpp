// Derivative series against closed forms: products, quotients and roots
// round-trip, compositions and inverses match hand-derived derivatives.
#include <cmath>
#include <vector>

#include "geometry/ag_deriv_series.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surface_local/srf_crv_derivs_reference.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

class DerivSeriesTest : public KernelTest {};

// A node list over rows of dim doubles.
struct Series {
    std::vector<std::vector<double>> rows;
    std::vector<AG_CNODE> nodes;
    explicit Series(std::vector<std::vector<double>> r) : rows(std::move(r)), nodes(rows.size())
    {
        for (size_t k = 0; k < rows.size(); ++k) {
            nodes[k] = AG_CNODE{};
            nodes[k].Pw = rows[k].data();
            nodes[k].next = k + 1 < rows.size() ? &nodes[k + 1] : nullptr;
            nodes[k].prev = k ? &nodes[k - 1] : nullptr;
        }
    }
    AG_CNODE* head() { return nodes.data(); }
};

TEST_F(DerivSeriesTest, LeibnizProductsAndTheirInversesRoundTrip)
{
    Series X({{1, 2, 3}, {0.5, -1, 2}, {3, 0, 1}, {-2, 1, 1}});
    const double one[4] = {1, 0, 0, 0}, w[4] = {2, 0.5, -1, 3};
    Series Y({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    ag_dser_scale(one, X.head(), 3, Y.head(), 3);
    EXPECT_EQ(Y.rows, X.rows);
    ag_dser_scale(w, X.head(), 3, Y.head(), 3);  // Y = w X
    ag_dser_quot(Y.head(), 3, w, Y.head(), 3);   // back to X
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Y.rows[k][i], X.rows[k][i], 1e-13);

    // sqrt(g^2) = g, with g^2 by the Leibniz rule through len2 in 1D.
    Series g1({{2}, {3}, {5}, {7}, {11}});
    double f[5], g[5];
    ag_dser_len2(g1.head(), 1, f, 4);
    ag_dser_sqrt(f, g, 4);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(g[k], g1.rows[k][0], 1e-12) << k;

    // A unit-speed circle keeps its squared length.
    const double t = 0.7;
    Series c({{std::cos(t), std::sin(t)},
              {-std::sin(t), std::cos(t)},
              {-std::cos(t), -std::sin(t)},
              {std::sin(t), -std::cos(t)}});
    double len2[4];
    ag_dser_len2(c.head(), 2, len2, 3);
    EXPECT_NEAR(len2[0], 1, 1e-15);
    for (int k = 1; k < 4; ++k)
        EXPECT_NEAR(len2[k], 0, 1e-15);

    // (1, t, t^2) x (t, 1, 0) = (-t^2, t^3, 1 - t^2) at t = 0.
    Series A({{1, 0, 0}, {0, 1, 0}, {0, 0, 2}, {0, 0, 0}}), B({{0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    Series AB({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    ag_dser_cross(A.head(), B.head(), AB.head(), 3);
    EXPECT_EQ(AB.rows, (std::vector<std::vector<double>>{{0, 0, 1}, {0, 0, 0}, {-2, 0, -2}, {0, 6, 0}}));
}

TEST_F(DerivSeriesTest, CompositionsAndInversesMatchClosedForms)
{
    // exp(t^2): f = exp at g(t), g = (t^2, 2t, 2, 0, 0).
    const double t = 0.6, e = std::exp(t * t);
    const double f[5] = {e, e, e, e, e}, g[5] = {t * t, 2 * t, 2, 0, 0};
    const double want[5] = {e, 2 * t * e, (2 + 4 * t * t) * e, (12 * t + 8 * t * t * t) * e,
                            (12 + 48 * t * t + 16 * t * t * t * t) * e};
    for (int n = 0; n <= 4; ++n)
        EXPECT_NEAR(ag_faa_di_bruno(f, g, n), want[n], 1e-12 * std::fabs(want[n])) << n;
    const double identity[5] = {t, 1, 0, 0, 0};
    for (int n = 0; n <= 4; ++n)
        EXPECT_EQ(ag_faa_di_bruno(f, identity, n), f[n]);

    // The inverse of exp is log: 1/x, -1/x^2, 2/x^3, -6/x^4 at x = exp(t).
    const double x = std::exp(t), ex[5] = {x, x, x, x, x};
    double inv[5];
    ag_dser_inverse(ex, inv, 4);
    const double logd[5] = {x, 1 / x, -1 / (x * x), 2 / (x * x * x), -6 / (x * x * x * x)};
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(inv[k], logd[k], 1e-13) << k;

    // The parabola (t, t^2) as a graph over the x axis from the origin.
    Series C({{0, 0}, {1, 0}, {0, 2}, {0, 0}, {0, 0}});
    const double q[2] = {0, 0}, r[2] = {1, 0}, s[2] = {0, 1};
    double out[5];
    ag_graph_derivs(C.head(), 4, q, r, s, out, nullptr, 2);
    EXPECT_EQ(std::vector<double>(out, out + 5), (std::vector<double>{0, 0, 2, 0, 0}));
    // No order at all writes nothing (nor reads the curve).
    out[0] = 9;
    ag_graph_derivs(nullptr, -1, q, r, s, out, nullptr, 2);
    EXPECT_EQ(out[0], 9);
}

// S(u, v) = (u + v^2, u v, u^3 - 2 u v^2 + v^4) as monomials per
// coordinate: (coefficient, power of u, power of v).
struct Monomial {
    double c;
    int pu, pv;
};
const std::vector<std::vector<Monomial>> kSurface = {
    {{1, 1, 0}, {1, 0, 2}},
    {{1, 1, 1}},
    {{1, 3, 0}, {-2, 1, 2}, {1, 0, 4}},
};

double falling(int p, int k)
{
    double f = 1;
    for (int i = 0; i < k; ++i)
        f *= p - i;
    return f;
}

TEST_F(DerivSeriesTest, CurveOnSurfaceDerivativesFollowTheChainRule)
{
    // Partials to total order 4 in a full 5 x 5 grid at (u(t), v(t)).
    const double t = 0.4, u = std::sin(t), v = t * t - 0.5 * t * t * t;
    std::vector<std::vector<double>> store(25, std::vector<double>(3, 0.0));
    std::vector<AG_SNODE> grid(25);
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            AG_SNODE& nd = grid[j * 5 + i];
            nd = AG_SNODE{};
            nd.unext = i < 4 ? &grid[j * 5 + i + 1] : nullptr;
            nd.vnext = j < 4 ? &grid[(j + 1) * 5 + i] : nullptr;
            nd.Pw = store[j * 5 + i].data();
            for (int c = 0; c < 3; ++c)
                for (const Monomial& m : kSurface[c])
                    if (m.pu >= i && m.pv >= j)
                        nd.Pw[c] +=
                            m.c * falling(m.pu, i) * falling(m.pv, j) * std::pow(u, m.pu - i) * std::pow(v, m.pv - j);
        }
    Series uv(
        {{u, v}, {std::cos(t), 2 * t - 1.5 * t * t}, {-std::sin(t), 2 - 3 * t}, {-std::cos(t), -3}, {std::sin(t), 0}});
    Series D({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {7, 7, 7}});
    ag_srf_crv_derivs(uv.head(), grid.data(), D.head(), 5, 3);
    for (int k = 0; k <= 4; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(D.rows[k][c], kSrfCrvReference[k][c], 1e-12) << "order " << k << " coordinate " << c;
    EXPECT_EQ(D.rows[5], (std::vector<double>{0, 0, 0}));

    // Along a parameter line the derivatives are the pure u partials.
    Series line({{u, v}, {1, 0}, {0, 0}, {0, 0}, {0, 0}});
    ag_srf_crv_derivs(line.head(), grid.data(), D.head(), 4, 3);
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ(D.rows[k], store[k]) << k;
}

// A 3 x 3 grid of partials (i, j) = rows[j * 3 + i].
struct Grid {
    std::vector<std::vector<double>> rows;
    std::vector<AG_SNODE> nodes;
    explicit Grid(std::vector<std::vector<double>> r) : rows(std::move(r)), nodes(9)
    {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                AG_SNODE& nd = nodes[j * 3 + i];
                nd = AG_SNODE{};
                nd.unext = i < 2 ? &nodes[j * 3 + i + 1] : nullptr;
                nd.vnext = j < 2 ? &nodes[(j + 1) * 3 + i] : nullptr;
                nd.Pw = rows[j * 3 + i].data();
            }
    }
};

TEST_F(DerivSeriesTest, IntersectionCurveOfPlaneAndSphereIsTheUnitCircle)
{
    // z = 0 as (u, v, 0) at (1, 0); the unit sphere as (cos u cos v,
    // sin u cos v, sin v) at (0, 0); they meet in the unit circle.
    const std::vector<double> z = {0, 0, 0};
    Grid plane({{1, 0, 0}, {1, 0, 0}, z, {0, 1, 0}, z, z, z, z, z});
    Grid sphere({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, z, z, {-1, 0, 0}, z, z});
    const double q[3] = {0, 1, 0};
    Series D({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    int err = -1;
    ag_x_srf_srf_derivs(plane.nodes.data(), sphere.nodes.data(), D.head(), q, 3, &err);
    ASSERT_EQ(err, 0);
    const std::vector<std::vector<double>> want = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(D.rows[k][i], want[k][i], 1e-15) << k;

    // Tangent surfaces have no transversal curve.
    Grid touching({{1, 0, 0}, {0, 1, 0}, z, {0, 0, 1}, z, z, z, z, z});
    Grid wall({{1, 0, 0}, {0, 0, 1}, z, {0, 1, 0}, z, z, z, z, z});
    ag_x_srf_srf_derivs(touching.nodes.data(), wall.nodes.data(), D.head(), q, 2, &err);
    EXPECT_EQ(err, 1);
}

TEST_F(DerivSeriesTest, FootPointsInTheNormalPlaneOfACircle)
{
    // Q(s) = 2 (cos s, sin s, 0) and the line P(t) = (t, 0.5, 0): P lies in
    // Q's normal plane where t = 0.5 cot s.
    const double s = 0.7, cs = std::cos(s), sn = std::sin(s), t = 0.5 * cs / sn, csc2 = 1 / (sn * sn);
    Series Q({{2 * cs, 2 * sn, 0}, {-2 * sn, 2 * cs, 0}, {-2 * cs, -2 * sn, 0}, {2 * sn, -2 * cs, 0}});
    Series P({{t, 0.5, 0}, {1, 0, 0}, {0, 0, 0}});
    Series R({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    int err = -1;
    // P along s: (0.5 cot s, 0.5, 0).
    ag_foot_derivs(P.head(), Q.head(), R.head(), 2, 3, 1, &err);
    ASSERT_EQ(err, 0);
    const std::vector<std::vector<double>> along_s = {{t, 0.5, 0}, {-0.5 * csc2, 0, 0}, {csc2 * cs / sn, 0, 0}};
    for (int k = 0; k <= 2; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(R.rows[k][i], along_s[k][i], 1e-13) << k;
    // Q along t: s(t) = atan2(0.5, t).
    ag_foot_derivs(P.head(), Q.head(), R.head(), 2, 3, 2, &err);
    ASSERT_EQ(err, 0);
    const double ds = -0.5 / (t * t + 0.25), dds = t / ((t * t + 0.25) * (t * t + 0.25));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(R.rows[1][i], ds * Q.rows[1][i], 1e-13);
        EXPECT_NEAR(R.rows[2][i], ds * ds * Q.rows[2][i] + dds * Q.rows[1][i], 1e-13);
    }
    EXPECT_EQ(R.rows[0][0], t);  // left to the caller
    // A radial P never leaves the normal plane: no correspondence.
    Series radial({{t, 0.5, 0}, {cs, sn, 0}, {0, 0, 0}});
    R.rows[1][0] = 9;
    ag_foot_derivs(radial.head(), Q.head(), R.head(), 2, 3, 1, &err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(R.rows[1][0], 9);
}

TEST_F(DerivSeriesTest, IntersectionCurveInTheParameterOfAReferenceCurve)
{
    // The cylinder x^2 + y^2 = 1 as (cos u, sin u, v) meets the plane
    // z = x / 2, (u, v, u / 2), in (cos a, sin a, cos a / 2); the unit
    // circle Q(a) in z = 0 meets its normal planes at the same a.
    const double a = 0.9, c = std::cos(a), sn = std::sin(a);
    const std::vector<double> z = {0, 0, 0};
    Grid cylinder({{c, sn, c / 2}, {-sn, c, 0}, {-c, -sn, 0}, {0, 0, 1}, z, z, z, z, z});
    Grid plane({{c, sn, c / 2}, {1, 0, 0.5}, z, {0, 1, 0}, z, z, z, z, z});
    Series Q({{c, sn, 0}, {-sn, c, 0}, {-c, -sn, 0}, {sn, -c, 0}});
    Series D({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    int err = -1;
    ag_x_srf_srf_derivs_on(cylinder.nodes.data(), plane.nodes.data(), Q.head(), D.head(), 2, &err);
    ASSERT_EQ(err, 0);
    const std::vector<std::vector<double>> want = {{c, sn, c / 2}, {-sn, c, -sn / 2}, {-c, -sn, -c / 2}};
    for (int k = 0; k <= 2; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(D.rows[k][i], want[k][i], 1e-14) << k;
    ag_x_srf_srf_derivs_on(cylinder.nodes.data(), plane.nodes.data(), Q.head(), D.head(), 3, &err);
    EXPECT_EQ(err, 2);
}

TEST_F(DerivSeriesTest, FootCurveOfASpaceCurveOnASphere)
{
    // C(t) = l(t) F(t) with F the great circle R (cos t, sin t cos b, sin t
    // sin b): its foot on the sphere of radius R is F whatever the scale l.
    const double R = 2.0, b = 0.5, t = 0.4, cb = std::cos(b), sb = std::sin(b);
    const double l[4] = {1.5 + 0.3 * t + 0.2 * t * t, 0.3 + 0.4 * t, 0.4, 0};
    const double quarter = 1.57079632679489661923;
    std::vector<std::vector<double>> F(4), Crows(4);
    for (int k = 0; k < 4; ++k) {
        double ck = std::cos(t + k * quarter), sk = std::sin(t + k * quarter);
        F[k] = {R * ck, R * sk * cb, R * sk * sb};
    }
    for (int k = 0; k < 4; ++k) {
        Crows[k] = {0, 0, 0};
        for (int j = 0; j <= k; ++j)
            for (int i = 0; i < 3; ++i)
                Crows[k][i] += ag_binom(k, j) * l[j] * F[k - j][i];
    }
    Series C(Crows);
    const double lon = std::atan2(std::sin(t) * cb, std::cos(t)), lat = std::asin(std::sin(t) * sb);
    AG_SNODE_TRI5 rec;
    AG_SNODE* grid = surface_test::sphere_partials(rec, R, lon, lat);
    Series uv({{9, 9}, {9, 9}, {9, 9}, {9, 9}});
    Series D({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    Series E({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    ag_srf_proj_crv_derivs(C.head(), grid, uv.head(), D.head(), E.head(), 3);
    for (int k = 0; k <= 3; ++k)
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(D.rows[k][i], F[k][i], 1e-12) << k;
            EXPECT_NEAR(E.rows[k][i], F[k][i] - Crows[k][i], 1e-12) << k;
        }
    const double st = std::sin(t), ct = std::cos(t);
    EXPECT_NEAR(uv.rows[1][0], cb / (ct * ct + st * st * cb * cb), 1e-13);
    EXPECT_NEAR(uv.rows[1][1], sb * ct / std::sqrt(1 - st * st * sb * sb), 1e-13);
    EXPECT_EQ(uv.rows[0][0], 9);  // (u, v) itself is not known here
}

}  // namespace
