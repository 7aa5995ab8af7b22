// Grid preparation: a grid of patches cut from one surface and then made
// to disagree (degrees, rationality, parametrisation) is brought back to
// agreement and joins into the original surface; the single steps, their
// failure codes, knot merging, the mean iso-curve length and the pair
// version.
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "geometry/ag_surface_edit.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_prepare.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::copy_of;
using surface_test::grid_surface;
using surface_test::knots;
using surface_test::random_surface;
using surface_test::sampled_difference;
using surface_test::sampled_difference_on;

namespace {

class SurfacePrepareTest : public KernelTest {};

// A grid of rows x cols patches cut from s at its knots' thirds and halves.
struct PatchGrid {
    std::vector<std::vector<AG_SURFACE*>> patches;
    std::vector<AG_SURFACE**> rows;
    PatchGrid(AG_SURFACE* s, int nrows, int ncols)
    {
        double u[2], v[2];
        ag_srf_domain(s, u, v);
        patches.assign(nrows, std::vector<AG_SURFACE*>(ncols));
        for (int r = 0; r < nrows; ++r)
            for (int c = 0; c < ncols; ++c) {
                const double lo[2] = {u[0] + (u[1] - u[0]) * c / ncols, v[0] + (v[1] - v[0]) * r / nrows};
                const double hi[2] = {u[0] + (u[1] - u[0]) * (c + 1) / ncols, v[0] + (v[1] - v[0]) * (r + 1) / nrows};
                patches[r][c] = ag_srf_sub_uv_box(lo, hi, s);
            }
        for (auto& row : patches)
            rows.push_back(row.data());
    }
    ~PatchGrid()
    {
        for (auto& row : patches)
            for (AG_SURFACE*& p : row)
                ag_free(&p);
    }
    AG_SURFACE*** p() { return rows.data(); }
    int count() const { return (int)patches[0].size(); }
    int n() const { return (int)patches.size(); }
    // Rows joined in u, then the rows joined in v; the patches are used up.
    AG_SURFACE* join()
    {
        for (auto& row : patches)
            for (size_t c = 1; c < row.size(); ++c)
                if (ag_srf_join_u(row[0], &row[c]) != 0)
                    return nullptr;
        for (size_t r = 1; r < patches.size(); ++r)
            if (ag_srf_join_v(patches[0][0], &patches[r][0]) != 0)
                return nullptr;
        AG_SURFACE* whole = patches[0][0];
        patches[0][0] = nullptr;
        return whole;
    }
};

TEST_F(SurfacePrepareTest, DisagreeingPatchesAreBroughtBackTogether)
{
    std::mt19937 rng(209);
    for (int rat : {0, 1}) {
        AG_SURFACE* s = surface_test::clamped_surface(rng, 3, 4, 2, 4, rat);
        PatchGrid g(s, 3, 2);
        // Column 1 stretched five times, a patch raised in u, one in v, and
        // on the polynomial grid one made rational.
        for (int r = 0; r < 3; ++r) {
            AG_SURFACE* q = g.patches[r][1];
            double qu[2], qv[2];
            ag_srf_domain(q, qu, qv);
            ag_srf_reparam_u(q, qu[0], qu[0] + 5.0 * (qu[1] - qu[0]));
        }
        auto raise = [](AG_SURFACE*& q, AG_SURFACE* (*f)(AG_SURFACE*)) {
            AG_SURFACE* r = f(q);
            ag_free(&q);
            q = r;
        };
        raise(g.patches[0][0], ag_srf_elevate_u);
        raise(g.patches[2][1], ag_srf_elevate_v);
        g.rows.clear();
        for (auto& row : g.patches)
            g.rows.push_back(row.data());
        if (!rat)
            ag_srf_make_rational(g.patches[1][0]);
        int status = -1;
        ag_srf_grid_prepare(g.p(), g.count(), g.n(), -20, &status);
        ASSERT_EQ(status, 0);
        for (auto& row : g.patches)
            for (AG_SURFACE* q : row) {
                EXPECT_EQ(q->mu, 4);
                EXPECT_EQ(q->mv, 3);
                EXPECT_EQ(q->ratu != 0, true);
            }
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(knots(g.patches[0][c], true), knots(g.patches[2][c], true)) << "u knots down a column";
        EXPECT_EQ(knots(g.patches[1][0], false), knots(g.patches[1][1], false)) << "v knots along a row";
        AG_SURFACE* whole = g.join();
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(ag_check(whole), 0);
        // The speeds are matched from derivatives at the seams, which two
        // patches of a rational net give equal only to about 1e-12.
        EXPECT_LE(sampled_difference(s, whole, 101), rat ? 1e-10 : 1e-12) << "the speeds matched back " << rat;
        ag_free(&whole);
        ag_free(&s);
    }
}

TEST_F(SurfacePrepareTest, StepsThatHaveNothingToDoLeaveTheGridAlone)
{
    std::mt19937 rng(3);
    AG_SURFACE* s = random_surface(rng, 2, 3, 2, 3, 0);
    PatchGrid g(s, 2, 2);
    std::vector<AG_SURFACE*> before;
    for (auto& row : g.patches)
        for (AG_SURFACE* q : row)
            before.push_back(copy_of(q));
    int status = -1;
    for (int step : {2, 3, 8, 0, 12}) {
        ag_srf_grid_prepare(g.p(), 2, 2, step, &status);
        EXPECT_EQ(status, 0);
    }
    // Step 8 looks only at the first patch: a later rational one changes
    // nothing.
    ag_srf_make_rational(g.patches[1][1]);
    g.patches[1][1]->node0->Pw[3] = 3.0;
    ag_srf_grid_prepare(g.p(), 2, 2, 8, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(g.patches[1][1]->node0->Pw[3], 3.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ag_compare(g.patches[i / 2][i % 2], before[i]), 0) << i;
    // With a rational first patch every patch must be rational.
    ag_srf_make_rational(g.patches[0][0]);
    ag_srf_grid_prepare(g.p(), 2, 2, 8, &status);
    EXPECT_EQ(status, AG_PREP_NOT_RATIONAL);
    for (AG_SURFACE*& q : before)
        ag_free(&q);
    ag_free(&s);
}

TEST_F(SurfacePrepareTest, TheCommonDegreeMustStayBelowThirtyTwo)
{
    for (int top : {31, 32}) {
        AG_SURFACE* a = grid_surface(top, 1, 1, 1);
        AG_SURFACE* b = grid_surface(29, 1, 2, 1);
        AG_SURFACE* b0 = copy_of(b);
        AG_SURFACE* row[2] = {a, b};
        AG_SURFACE** grid[1] = {row};
        int status = -1;
        ag_srf_grid_prepare(grid, 2, 1, 2, &status);
        EXPECT_EQ(status, top == 31 ? 0 : AG_PREP_DEGREE_LIMIT);
        if (top == 31) {
            EXPECT_EQ(b->mu, 31);
            EXPECT_EQ(a->mv, 2);
            EXPECT_LE(sampled_difference(b0, b, 21), 1e-12);
        } else {
            EXPECT_EQ(ag_compare(b, b0), 0) << "nothing changed";
        }
        ag_free(&a);
        ag_free(&b);
        ag_free(&b0);
    }
}

TEST_F(SurfacePrepareTest, SpeedsFarApartAreRefused)
{
    for (double factor : {1e3, 1e7}) {
        AG_SURFACE* a = grid_surface(2, 1, 2, 1);
        AG_SURFACE* b = grid_surface(2, 1, 2, 1);
        ag_srf_shift_u(1.0, b);
        // b's u derivative `factor` times a's: its net scaled.
        for (AG_SNODE* r = b->node0; r; r = r->vnext)
            for (AG_SNODE* nd = r; nd; nd = nd->unext)
                for (int i = 0; i < 3; ++i)
                    nd->Pw[i] *= factor;
        AG_SURFACE* row[2] = {a, b};
        AG_SURFACE** grid[1] = {row};
        int status = -1;
        ag_srf_grid_prepare(grid, 2, 1, 10, &status);
        EXPECT_EQ(status, factor < 1e6 ? 0 : AG_PREP_U_SPEED) << factor;
        if (factor < 1e6) {
            double u[2], v[2];
            ag_srf_domain(b, u, v);
            EXPECT_EQ(u[0], 1.0);
            EXPECT_NEAR(u[1] - u[0], factor, 1e-9 * factor);
        }
        ag_free(&a);
        ag_free(&b);
    }
}

int failing_evaluation(double, double, int, int, AG_SURFACE*, double**) { return -1; }

// A patch that cannot be evaluated leaves the speeds unmatched: its own
// code, heard once, the next patch's parametrisation as it was.
TEST_F(SurfacePrepareTest, SpeedsOfAPatchThatCannotBeEvaluatedAreRefused)
{
    for (int failing : {0, 1}) {
        SCOPED_TRACE(failing);
        AG_SURFACE* a = grid_surface(2, 1, 2, 1);
        AG_SURFACE* b = grid_surface(2, 1, 2, 1);
        ag_srf_shift_u(1.0, b);
        AG_SURFACE* row[2] = {a, b};
        AG_SRF_EVALUATOR* rec =
            ag_srf_evaluator_new(row[failing], 0.0, 0, nullptr, nullptr, failing_evaluation, nullptr, nullptr);
        ASSERT_EQ(ag_srf_evaluator_attach(row[failing], rec), 0);
        AG_SURFACE** grid[1] = {row};
        double u0[2], v0[2], u[2], v[2];
        ag_srf_domain(b, u0, v0);
        heard_errors::Recording heard;
        int status = -1;
        ag_srf_grid_prepare(grid, 2, 1, 10, &status);
        EXPECT_EQ(status, AG_PREP_NOT_EVALUATED);
        EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_PREP_ERR, 10}}));
        ag_srf_domain(b, u, v);
        EXPECT_EQ(u[0], u0[0]);
        EXPECT_EQ(u[1], u0[1]);
        ag_free(&a);
        ag_free(&b);
    }
}

TEST_F(SurfacePrepareTest, KnotMergingAndMeanIsoLength)
{
    const double ka[] = {0, 0, 1, 1, 2, 3, 3}, kb[] = {0, 0, 1.5, 3, 3};
    int err = 0;
    AG_SURFACE* a = ag_srf_build(2, 4, ka, 1, 1, nullptr, 0, 0, nullptr, 3, 0, &err);
    AG_SURFACE* b = ag_srf_build(2, 2, kb, 1, 1, nullptr, 0, 0, nullptr, 3, 0, &err);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(ag_srf_merge_knots_into_u(a, b, 1e-10), 3);
    EXPECT_EQ(knots(b, true), (std::vector<double>{0, 0, 1, 1, 1.5, 2, 3, 3}));
    EXPECT_EQ(ag_srf_merge_knots_into_u(b, a, 1e-10), 1);
    EXPECT_EQ(ag_srf_merge_knots_into_v(a, b, 1e-10), 0);
    ag_free(&a);
    ag_free(&b);
    // A flat 2 x 3 rectangle: every curve of constant u is 3 long.
    const double pts[] = {0, 0, 0, 2, 0, 0, 0, 3, 0, 2, 3, 0};
    AG_SURFACE* r = ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts, 3, 0, &err);
    EXPECT_DOUBLE_EQ(ag_srf_mean_iso_length(r, 1, 0), 3.0);
    EXPECT_DOUBLE_EQ(ag_srf_mean_iso_length(r, 0, 4), 2.0);
    ag_free(&r);
    // Its lower side at weight 0: the curve of constant u cannot be
    // evaluated at its start, so there is no length, not one from a point
    // never written.
    const double wpts[] = {0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 1, 2, 3, 0, 1};
    r = ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, wpts, 3, 1, &err);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(ag_srf_mean_iso_length(r, 1, 1), 0.0);
    ag_free(&r);
    // The unit sphere's equator (v = 1) by two chords per quarter span,
    // which the rational parametrisation halves at 45 degrees.
    const double C[3] = {0, 0, 0};
    AG_SURFACE* sphere = surface_test::rational_sphere(C, 1.0);
    EXPECT_NEAR(ag_srf_mean_iso_length(sphere, 0, 1), 16.0 * std::sin(M_PI / 8), 1e-12);
    ag_free(&sphere);
}

TEST_F(SurfacePrepareTest, APairIsMadeCompatible)
{
    std::mt19937 rng(101);
    AG_SURFACE* a = random_surface(rng, 2, 3, 3, 2, 0);
    AG_SURFACE* b = random_surface(rng, 3, 2, 1, 3, 1);
    AG_SURFACE* b0 = copy_of(b);
    int failed = -1;
    ASSERT_EQ(ag_srf_pair_match(&a, &b, &failed), 0);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(a->mu, b->mu);
    EXPECT_EQ(a->mv, b->mv);
    EXPECT_EQ(a->nu, b->nu);
    EXPECT_EQ(a->nv, b->nv);
    EXPECT_EQ(knots(a, true), knots(b, true));
    EXPECT_EQ(knots(a, false), knots(b, false));
    EXPECT_EQ(a->ratu, b->ratu);
    // b keeps its shape over its new domain.
    double u[2], v[2], u0[2], v0[2];
    ag_srf_domain(b, u, v);
    ag_srf_domain(b0, u0, v0);
    ag_srf_clamp_u(u0[0], u0[1], b0);
    ag_srf_clamp_v(v0[0], v0[1], b0);
    ag_srf_reparam_u(b0, u[0], u[1]);
    ag_srf_reparam_v(b0, v[0], v[1]);
    EXPECT_LE(sampled_difference(b0, b, 41), 1e-12);
    EXPECT_EQ(ag_srf_pair_match(&a, nullptr, &failed), -1);
    ag_free(&a);
    ag_free(&b);
    ag_free(&b0);
}

}  // namespace
