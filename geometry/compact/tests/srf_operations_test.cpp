// Splitting a surface at a parameter and its knot vectors as splines.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "geometry/compact/ag_srf_operations.h"
#include "geometry/compact/tests/compact_test_helpers.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

class SurfaceOperationsTest : public KernelTest {};

void freeSurface(AG_SURFACE* srf) { ag_srf_free(reinterpret_cast<void**>(&srf)); }

bool evalPoint(AG_SURFACE* srf, double u, double v, double* S)
{
    double* outs[1] = {S};
    return ag_eval_srf(u, v, srf, 1, 0, outs) == 0;
}

}  // namespace

TEST_F(SurfaceOperationsTest, SplitPiecesKeepTheGeometryOnTheirSides)
{
    std::mt19937 rng(4);
    for (int direction : {1, 2}) {
        AG_SURFACE* srf = surface_test::random_surface(rng, 3, 3, 2, 3, 1);
        ASSERT_NE(srf, nullptr);
        AG_SURFACE* whole = static_cast<AG_SURFACE*>(ag_copy(srf));
        srf->poleu = srf->polev = 3;
        srf->stype = AG_SRF_CYLINDER;
        double du[2], dv[2];
        ag_srf_domain(srf, du, dv);
        const double x = direction == 1 ? 0.4 * du[0] + 0.6 * du[1] : 0.4 * dv[0] + 0.6 * dv[1];
        AG_SURFACE* second = nullptr;
        ASSERT_EQ(ag_srf_split_at(x, direction, &srf, &second), 0);
        ASSERT_NE(srf, nullptr);
        ASSERT_NE(second, nullptr);
        double a[2], b[2], c[2], d[2];
        ag_srf_domain(srf, a, b);
        ag_srf_domain(second, c, d);
        EXPECT_DOUBLE_EQ(direction == 1 ? a[1] : b[1], x);
        EXPECT_DOUBLE_EQ(direction == 1 ? c[0] : d[0], x);
        EXPECT_EQ(direction == 1 ? srf->poleu : srf->polev, 1);
        EXPECT_EQ(direction == 1 ? second->poleu : second->polev, 2);
        EXPECT_EQ(srf->stype, AG_SRF_CYLINDER) << "both pieces keep the special type";
        EXPECT_EQ(second->stype, AG_SRF_CYLINDER);
        EXPECT_EQ(ag_check(srf), 0);
        EXPECT_EQ(ag_check(second), 0);
        for (double f : {0.0, 0.3, 0.99})
            for (double g : {0.0, 0.5, 1.0}) {
                double S[3], W[3];
                double u = a[0] + f * (a[1] - a[0]), v = b[0] + g * (b[1] - b[0]);
                ASSERT_TRUE(evalPoint(srf, u, v, S));
                ASSERT_TRUE(evalPoint(whole, u, v, W));
                EXPECT_TRUE(compact_test::closeVectors(S, W, 3, 1e-12));
                u = c[0] + f * (c[1] - c[0]);
                v = d[0] + g * (d[1] - d[0]);
                ASSERT_TRUE(evalPoint(second, u, v, S));
                ASSERT_TRUE(evalPoint(whole, u, v, W));
                EXPECT_TRUE(compact_test::closeVectors(S, W, 3, 1e-12));
            }
        freeSurface(srf);
        freeSurface(second);
        freeSurface(whole);
    }
}

TEST_F(SurfaceOperationsTest, SplitAtAnEndLeavesOnePiece)
{
    AG_SURFACE* srf = surface_test::grid_surface(3, 2, 3, 2);
    AG_SURFACE* original = srf;
    AG_SURFACE* second = nullptr;
    ASSERT_EQ(ag_srf_split_at(0.5e-10, 1, &srf, &second), 0);
    EXPECT_EQ(srf, nullptr);
    EXPECT_EQ(second, original);
    srf = second;
    ASSERT_EQ(ag_srf_split_at(2.0, 2, &srf, &second), 0);
    EXPECT_EQ(srf, original);
    EXPECT_EQ(second, nullptr);
    // Refusals.
    EXPECT_EQ(ag_srf_split_at(1.0, 3, &srf, &second), -1);
    AG_SURFACE* none = nullptr;
    EXPECT_EQ(ag_srf_split_at(1.0, 1, &none, &second), -2);
    AG_SPLINE* bs = ag_bs_new(3, 0, 0, 3);
    auto* notSurface = reinterpret_cast<AG_SURFACE*>(bs);
    EXPECT_EQ(ag_srf_split_at(1.0, 1, &notSurface, &second), -3);
    ag_bs_release(&bs);
    freeSurface(srf);
}

TEST_F(SurfaceOperationsTest, KnotSplinesShareLikeTheSurface)
{
    std::mt19937 rng(8);
    AG_SURFACE* srf = surface_test::random_surface(rng, 3, 4, 2, 3, 0);
    for (bool u : {true, false}) {
        AG_SPLINE* bs = u ? ag_srf_knot_bs_u(srf, 0) : ag_srf_knot_bs_v(srf, 2);
        ASSERT_NE(bs, nullptr);
        EXPECT_EQ(bs->dim, u ? 3 : 2);
        EXPECT_EQ(bs->degree, u ? 3 : 2);
        std::vector<double> knots;
        std::vector<int> runs;
        const double* last = nullptr;
        for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next) {
            knots.push_back(*q->t);
            if (q->t == last)
                ++runs.back();
            else
                runs.push_back(1);
            last = q->t;
        }
        EXPECT_EQ(knots, surface_test::knots(srf, u));
        EXPECT_EQ(runs, surface_test::runs(srf, u));
        ag_bs_free(reinterpret_cast<void**>(&bs));
    }
    EXPECT_EQ(ag_srf_knot_bs_u(srf, -1), nullptr);
    freeSurface(srf);
}
