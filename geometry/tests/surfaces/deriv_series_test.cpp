// Derivative series against closed forms: products, quotients and roots
// round-trip, compositions and inverses match hand-derived derivatives.
#include <cmath>
#include <vector>

#include "geometry/ag_deriv_series.h"
#include "geometry/tests/kernel_fixture.h"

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
}

}  // namespace
