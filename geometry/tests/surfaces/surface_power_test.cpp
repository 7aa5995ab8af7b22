// Single patches evaluated directly: power-basis coefficients against the
// B-spline path on the same patch, and bilinear patches.
#include <cmath>
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

// Gives a knot a heap block of its own, since nodes hold knots by pointer and several nodes may
// point at one block. make_pair passes the block to the surface it fills, and the tests free only
// the surface.
double* new_knot(double value)
{
    double* k = ag_alloc_dbl(1);
    *k = value;
    return k;
}

double binom(int n, int k) { return ag_binom(n, k); }

// Bernstein basis i of degree n in power form: coefficient of s^k.
double bernstein_to_power(int n, int i, int k)
{
    // The basis function has the factor s^i, so no power below i occurs in it.
    if (k < i)
        return 0.0;
    // Expanding C(n,i) s^i (1-s)^(n-i) gives C(n,i) C(n-i,k-i), which equals C(n,k) C(k,i), with
    // alternating sign. For n = 2, i = 1 the function is 2s - 2s^2: k = 1 gives 2 * 1 = 2 and k =
    // 2 gives -(1 * 2) = -2.
    return ((k - i) % 2 ? -1.0 : 1.0) * binom(n, k) * binom(k, i);
}

// A bi-Bezier patch of degrees (p, q) on [u0, u1] x [v0, v1] with the given
// homogeneous control values (c per point), and its power-form twin.
void make_pair(int p, int q, int c, bool rational, AG_SURFACE** bez, AG_SURFACE** pow)
{
    // One flat array with u running fastest: point (i, j) starts at (j * (p + 1) + i) * c. The
    // loops that fill both nets rely on this order.
    std::vector<double> pts;
    for (int j = 0; j <= q; ++j)
        for (int i = 0; i <= p; ++i) {
            // The weight stays between 0.7 and 1.3, so the denominator cannot vanish inside the
            // patch. The coordinates are stored already multiplied by it.
            double w = rational ? 1.0 + 0.3 * std::sin(1.0 + i + 2 * j) : 1.0;
            pts.insert(pts.end(), {w * (i + 0.2 * j), w * (j - 0.1 * i * i), w * std::cos(0.7 * i * j)});
            if (rational)
                pts.push_back(w);
        }
    // Each end knot is repeated as often as the degree, not degree + 1 times: p = 2 gives 2, 2, 5,
    // 5.
    std::vector<double> uk(2 * p, 2.0), vk(2 * q, -1.0);
    for (int i = p; i < 2 * p; ++i)
        uk[i] = 5.0;
    for (int j = q; j < 2 * q; ++j)
        vk[j] = 0.5;
    *bez = ag_srf_alloc(3, 0, p, q, 1, 1, rational ? -1 : 0, rational ? -1 : 0, 0, 0);
    *pow = ag_srf_alloc(3, AG_POWER, p, q, 1, 1, rational ? -1 : 0, rational ? -1 : 0, 0, 0);
    for (AG_SURFACE* s : {*bez, *pow}) {
        int k = 0;
        // Equal neighbours share one knot block, so for p = 2 four nodes use two blocks. The index
        // k is not checked against uk, so the row from the corner may hold at most 2p nodes.
        for (AG_SNODE* nd = ag_srf_corner(s); nd; nd = nd->unext, ++k)
            nd->u = k == 0 ? new_knot(uk[0]) : (uk[k] == uk[k - 1] ? nd->uprev->u : new_knot(uk[k]));
        k = 0;
        for (AG_SNODE* nd = ag_srf_corner(s); nd; nd = nd->vnext, ++k)
            nd->v = k == 0 ? new_knot(vk[0]) : (vk[k] == vk[k - 1] ? nd->vprev->v : new_knot(vk[k]));
        // The other nodes of a column take the pointer of its first node, so the first row must
        // have its knots before this runs. The loop after it does the same for v along the rows.
        for (AG_SNODE* col = ag_srf_corner(s); col; col = col->unext)
            for (AG_SNODE* nd = col->vnext; nd; nd = nd->vnext)
                nd->u = col->u;
        for (AG_SNODE* row = ag_srf_corner(s); row; row = row->vnext)
            for (AG_SNODE* nd = row->unext; nd; nd = nd->unext)
                nd->v = row->v;
    }
    // Control values start at node0, whereas the knots above were laid from the corner of the node
    // grid.
    int j = 0;
    for (AG_SNODE* row = (*bez)->node0; row; row = row->vnext, ++j) {
        int i = 0;
        for (AG_SNODE* nd = row; nd; nd = nd->unext, ++i)
            for (int x = 0; x < c; ++x)
                nd->Pw[x] = pts[(size_t)(j * (p + 1) + i) * c + x];
    }
    int l = 0;
    for (AG_SNODE* row = (*pow)->node0; row; row = row->vnext, ++l) {
        int k = 0;
        for (AG_SNODE* nd = row; nd; nd = nd->unext, ++k)
            for (int x = 0; x < c; ++x) {
                // The coefficient of s^k t^l sums over the whole control net, with s = (u - 2) / 3
                // and t = (v + 1) / 1.5. A weight is converted like any other coordinate, so the
                // division by it is left to the evaluation.
                double sum = 0.0;
                for (int jj = 0; jj <= q; ++jj)
                    for (int ii = 0; ii <= p; ++ii)
                        sum += bernstein_to_power(p, ii, k) * bernstein_to_power(q, jj, l) *
                               pts[(size_t)(jj * (p + 1) + ii) * c + x];
                nd->Pw[x] = sum;
            }
    }
}

}  // namespace

class SurfacePowerTest : public KernelTest {};

TEST_F(SurfacePowerTest, PowerPathEqualsTheBsplinePath)
{
    for (bool rational : {false, true})
        for (int p = 1; p <= 4; ++p)
            for (int q = 1; q <= 3; ++q) {
                AG_SURFACE *bez = nullptr, *pow = nullptr;
                make_pair(p, q, rational ? 4 : 3, rational, &bez, &pow);
                // Both ends of each range are included, as the upper end must still be evaluated
                // in the single span.
                for (double u : {2.0, 2.7, 4.1, 5.0})
                    for (double v : {-1.0, -0.2, 0.5}) {
                        // Derivatives up to total order 3 make 1 + 2 + 3 + 4 = 10 vectors.
                        double a[10][3], b[10][3];
                        double* oa[10];
                        double* ob[10];
                        for (int i = 0; i < 10; ++i) {
                            oa[i] = a[i];
                            ob[i] = b[i];
                        }
                        ASSERT_EQ(ag_srf_eval_quadrant(u, v, bez, 0, 3, oa), 0);
                        ASSERT_EQ(ag_srf_eval_quadrant(u, v, pow, 0, 3, ob), 0);
                        for (int i = 0; i < 10; ++i)
                            for (int x = 0; x < 3; ++x)
                                EXPECT_NEAR(b[i][x], a[i][x], 1e-10 * (1.0 + std::fabs(a[i][x])))
                                    << p << q << rational << " entry " << i;
                    }
                ag_free(&bez);
                ag_free(&pow);
            }
}

// At (2, -1) both local parameters are 0, so the weight is the constant coefficient alone, and
// clearing that one value makes the denominator exactly 0.
TEST_F(SurfacePowerTest, ZeroWeightAtThePointFails)
{
    AG_SURFACE *bez = nullptr, *pow = nullptr;
    make_pair(1, 1, 4, true, &bez, &pow);
    // Make the homogeneous weight vanish at (u0, v0).
    pow->node0->Pw[3] = 0.0;
    double S[3];
    double* out[1] = {S};
    EXPECT_EQ(ag_srf_eval_quadrant(2.0, -1.0, pow, 0, 0, out), -1);
    ag_free(&bez);
    ag_free(&pow);
}

TEST_F(SurfacePowerTest, BilinearPatchesSkipTheSpanLookup)
{
    std::vector<double> pts = {0, 0, 0, 2, 0, 0, 0, 1, 0, 2, 1, 0};
    int err = 0;
    AG_SURFACE* s = ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts.data(), 3, 0, &err);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->stype, AG_SRF_PLANE);
    EXPECT_EQ(ag_srf_is_bilinear(s), 1);
    // With the current node cleared, a span lookup that stored its result would show up as a
    // non-null node afterwards.
    s->node = nullptr;
    double P[3];
    EXPECT_EQ(ag_srf_eval_pt(0.25, 0.5, s, P), 1);
    EXPECT_EQ(s->node, nullptr);
    EXPECT_DOUBLE_EQ(P[0], 0.5);
    // Outside [0, 1] the return value is 0, yet the point is still written by extending the patch:
    // x = 2 * 1.5 = 3.
    EXPECT_EQ(ag_srf_eval_pt(1.5, 0.5, s, P), 0);
    EXPECT_DOUBLE_EQ(P[0], 3.0);
    ag_free(&s);
}

namespace {

// A (n + 1) × (n + 1) derivative node grid over caller storage.
struct NodeGrid {
    // The first index is the v order and the second the u order. The arrays are sized for n up to
    // 2.
    AG_SNODE g[3][3] = {};
    double pw[3][3][4] = {};
    explicit NodeGrid(int n)
    {
        for (int l = 0; l <= n; ++l)
            for (int k = 0; k <= n; ++k) {
                // Nodes point into this object's own storage, so a copied grid would still refer
                // to the original's values.
                g[l][k].Pw = pw[l][k];
                g[l][k].unext = k < n ? &g[l][k + 1] : nullptr;
                g[l][k].vnext = l < n ? &g[l + 1][k] : nullptr;
            }
    }
};

}  // namespace

TEST_F(SurfacePowerTest, PatchNormalsAgreeOnBothForms)
{
    for (bool rational : {false, true}) {
        AG_SURFACE *bez = nullptr, *pow = nullptr;
        make_pair(3, 2, rational ? 4 : 3, rational, &bez, &pow);
        const double uv[2] = {3.1, -0.4};
        NodeGrid gp(2), gb(2);
        ASSERT_EQ(ag_srf_eval_part_std(uv[0], uv[1], 2, 2, pow, &gp.g[0][0]), 0);
        ASSERT_EQ(ag_srf_eval_part(uv[0], uv[1], 2, 2, bez, &gb.g[0][0]), 0);
        // Only entries of total order up to 2 are compared, although the grids also have room for
        // the higher mixed ones.
        for (int l = 0; l <= 2; ++l)
            for (int k = 0; k + l <= 2; ++k)
                for (int x = 0; x < 3; ++x)
                    EXPECT_NEAR(gp.pw[l][k][x], gb.pw[l][k][x], 1e-10 * (1 + std::fabs(gb.pw[l][k][x])));

        double N1[3], N2[3], Su[3], Svv[3];
        // Null pointers stand for results that are not asked for. The grid passed last is the
        // working space of the call.
        AG_SRF_NORMAL_REC first = {pow, uv, nullptr, Su, nullptr, N1, &gp.g[0][0]};
        AG_SRF_NORMAL2_REC second = {bez, uv, nullptr, nullptr, nullptr, nullptr, nullptr, Svv, N2, &gb.g[0][0]};
        EXPECT_EQ(ag_srf_patch_normal_cb(&first), 1);
        EXPECT_EQ(ag_srf_patch_normal2_cb(&second), 1);
        double P[3], N[3];
        // The ordinary point-and-normal evaluation serves as the reference for both callbacks.
        ag_srf_pt_normal(uv[0], uv[1], bez, P, N);
        for (int x = 0; x < 3; ++x) {
            EXPECT_NEAR(N1[x], N[x], 1e-10);
            EXPECT_NEAR(N2[x], N[x], 1e-10);
            EXPECT_NEAR(Su[x], gb.pw[0][1][x], 1e-9 * (1 + std::fabs(Su[x])));
            EXPECT_NEAR(Svv[x], gb.pw[2][0][x], 1e-9 * (1 + std::fabs(Svv[x])));
        }
        EXPECT_NEAR(ag_v_len(N1, 3), 1.0, 1e-14);
        ag_free(&bez);
        ag_free(&pow);
    }
}

// The patch is (s + 2t)(1, 1, 1), so Su = (1, 1, 1) and Sv = (2, 2, 2) are parallel and there is
// no direction to normalise.
TEST_F(SurfacePowerTest, PatchNormalOfACollapsedPatchIsNotScaled)
{
    // Every control point on one line: Su × Sv vanishes everywhere.
    std::vector<double> pts = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    int err = 0;
    AG_SURFACE* s = ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts.data(), 3, 0, &err);
    ASSERT_NE(s, nullptr);
    NodeGrid g(1);
    const double uv[2] = {0.5, 0.5};
    // Starting from 9s shows that the callback really writes the zero product even though it
    // returns 0.
    double N[3] = {9, 9, 9};
    AG_SRF_NORMAL_REC rec = {s, uv, nullptr, nullptr, nullptr, N, &g.g[0][0]};
    EXPECT_EQ(ag_srf_patch_normal_cb(&rec), 0);
    EXPECT_NEAR(ag_v_len(N, 3), 0.0, 1e-15);  // the raw product is left
    EXPECT_EQ(ag_srf_patch_normal_cb(nullptr), 0);
    rec.srf = nullptr;
    EXPECT_EQ(ag_srf_patch_normal_cb(&rec), 0);
    ag_free(&s);
}
