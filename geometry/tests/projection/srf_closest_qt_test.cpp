// Closest points on surfaces by the patch quadtree: agreement with the
// global closest point and the bounded descent on every surface kind and on
// wavy multi-span surfaces, a one-span surface as a single leaf, the kept
// bound that nothing beats, reuse of a tree for nearby queries, and the
// box bounds.
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_srf_project.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/projection/surface_kinds.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

class SrfClosestQtTest : public OwningKernelTest {
protected:
    // The six kinds and two wavy random multi-span surfaces, one rational.
    std::vector<AG_SURFACE*> surfaces()
    {
        std::vector<AG_SURFACE*> all = surface_kinds::six();
        std::mt19937 rng(17);
        all.push_back(surface_test::clamped_surface(rng, 3, 5, 2, 4, 0));
        all.push_back(surface_test::clamped_surface(rng, 2, 3, 3, 3, 1));
        for (AG_SURFACE* s : all)
            own(s);
        return all;
    }
};

double dist_at(AG_SURFACE* s, const double* uv, const double* p)
{
    double P[3];
    ag_eval_srf_pt(uv[0], uv[1], s, P);
    return std::sqrt(ag_v_dist2(P, p, 3));
}

}  // namespace

TEST_F(SrfClosestQtTest, AgreesWithTheGlobalSearchAndTheDescent)
{
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> unit(0.0, 1.0), off(-0.5, 0.5), far(-6.0, 6.0);
    for (AG_SURFACE* s : surfaces()) {
        double d[4];
        ASSERT_EQ(ag_domain(s, d), 0);
        AG_BOX* box = ag_srf_box(s);
        for (int k = 0; k < 12; ++k) {
            double p[3];
            if (k < 8) {
                // Near: off the surface along its normal.
                double uv[2] = {d[0] + unit(rng) * (d[2] - d[0]), d[1] + unit(rng) * (d[3] - d[1])}, S[3], N[3];
                ag_srf_pt_normal_side(uv[0], uv[1], s, 1, S, N);
                ag_v_add_scaled(S, off(rng), N, p, 3);
            } else {
                // Far: anywhere around the box.
                for (int i = 0; i < 3; ++i)
                    p[i] = 0.5 * (box->min[i] + box->max[i]) + far(rng);
            }
            double g[2] = {0, 0};
            int status = 0;
            ASSERT_TRUE(ag_srf_closest_param(s, p, g, &status));
            double best = -1, uv[2] = {0, 0};
            AG_SRF_QTNODE* tree = nullptr;
            EXPECT_EQ(ag_srf_closest_qt(s, p, &best, &tree, 0, 0, uv), 1);
            ag_srf_qt_free(&tree);
            EXPECT_EQ(tree, nullptr);
            EXPECT_NEAR(best, dist_at(s, uv, p), 1e-12);
            // Never farther than the global search, and no nearer than it
            // by more than its tolerance.
            EXPECT_NEAR(best, dist_at(s, g, p), 1e-7) << "surface " << s->mu << "x" << s->mv << " point " << k;
            // The one-shot form gives the same.
            AG_SRF_QT_RUN run = {s, p, 0, {0, 0}, 0, -1};
            EXPECT_EQ(ag_srf_closest_qt_run(&run), 1);
            EXPECT_DOUBLE_EQ(run.best, best);
        }
    }
}

TEST_F(SrfClosestQtTest, OneSpanSurfaceIsASingleLeaf)
{
    int code = 0;
    double o[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 2, 1};
    AG_SURFACE* plane = own(ag_srf_plane_rect(o, a, b, rect));
    (void)code;
    int nu = 0, nv = 0;
    ASSERT_TRUE(ag_srf_qt_span_counts(plane, &nu, &nv));
    ASSERT_EQ(nu * nv, 1);
    double p[3] = {0.5, 0.25, 3}, best = -1, uv[2];
    AG_SRF_QTNODE* tree = nullptr;
    EXPECT_EQ(ag_srf_closest_qt(plane, p, &best, &tree, 0, 0, uv), 1);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->state, 2);
    EXPECT_EQ(tree->status, 3);
    EXPECT_EQ(tree->box_kind, -1);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(tree->child[k], nullptr);
    EXPECT_NEAR(best, 3.0, 1e-12);
    ag_srf_qt_free(&tree);
}

// A leaf whose patch cannot be made (here a degree past what patches take)
// fails the search instead of being passed over as farther than the best.
TEST_F(SrfClosestQtTest, ALeafWithoutAPatchFailsTheSearch)
{
    const int degree = 32;
    std::vector<double> ku(2 * degree, 0.0), pts;
    for (int i = degree; i < 2 * degree; ++i)
        ku[i] = 1.0;
    const double kv[] = {0.0, 1.0};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i <= degree; ++i)
            pts.insert(pts.end(), {double(i), double(j), 0.0});
    int err = 0;
    AG_SURFACE* srf = own(ag_srf_build(degree, 1, ku.data(), 1, 1, kv, 0, 0, pts.data(), 3, 0, &err));
    ASSERT_NE(srf, nullptr);
    double p[3] = {3.0, 0.5, 1.0}, best = -1, uv[2] = {0.0, 0.0};
    AG_SRF_QTNODE* tree = nullptr;
    EXPECT_EQ(ag_srf_closest_qt(srf, p, &best, &tree, 0, 0, uv), -1);
    ag_srf_qt_free(&tree);
}

TEST_F(SrfClosestQtTest, KeptBoundBelowTheTrueDistanceFindsNothing)
{
    AG_SURFACE* s = surfaces()[5];
    double p[3] = {2.5, 1.5, 2.0}, uv[2] = {-7, -7}, best = 0.5;
    AG_SRF_QTNODE* tree = nullptr;
    EXPECT_EQ(ag_srf_closest_qt(s, p, &best, &tree, 1, 0, uv), 0);
    EXPECT_EQ(best, 0.5);
    EXPECT_EQ(uv[0], -7);
    EXPECT_EQ(uv[1], -7);
    // A bound above the true distance is beaten.
    best = 10.0;
    EXPECT_EQ(ag_srf_closest_qt(s, p, &best, &tree, 1, 1, uv), 1);
    EXPECT_LT(best, 10.0);
    EXPECT_NEAR(best, dist_at(s, uv, p), 1e-12);
    ag_srf_qt_free(&tree);
}

TEST_F(SrfClosestQtTest, ReusedTreeAnswersLaterQueriesLikeAFreshOne)
{
    AG_SURFACE* s = surfaces()[6];
    AG_SRF_QTNODE* kept = nullptr;
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> off(-0.5, 0.5);
    for (int k = 0; k < 6; ++k) {
        double p[3] = {off(rng), off(rng), 1.0 + off(rng)};
        double b1 = -1, b2 = -1, uv1[2] = {0, 0}, uv2[2] = {0, 0};
        AG_SRF_QTNODE* fresh = nullptr;
        EXPECT_EQ(ag_srf_closest_qt(s, p, &b1, &fresh, 0, 0, uv1), 1);
        EXPECT_EQ(ag_srf_closest_qt(s, p, &b2, &kept, 0, 1, uv2), 1);
        EXPECT_NEAR(b1, b2, 1e-12);
        ag_srf_qt_free(&fresh);
    }
    ag_srf_qt_free(&kept);
}

TEST_F(SrfClosestQtTest, BoundsAreTheNearAndFarDistancesToTheBox)
{
    AG_SRF_QTNODE nd = {};
    for (int i = 0; i < 3; ++i)
        nd.box_min[i] = 0, nd.box_max[i] = 1;
    struct Case {
        double X[3], lower, upper;
    } cases[] = {{{0.5, 0.5, 0.5}, 0, std::sqrt(0.75)},
                 {{2, 0.5, 0.5}, 1, std::sqrt(4 + 0.5)},
                 {{-1, -1, 0.25}, std::sqrt(2.0), std::sqrt(8 + 0.5625)}};
    for (const Case& c : cases) {
        ag_srf_qt_bounds(&nd, c.X);
        EXPECT_NEAR(nd.lower, c.lower, 1e-15);
        EXPECT_NEAR(nd.upper, c.upper, 1e-15);
    }
    // The root's box holds every control point of the surface.
    AG_SURFACE* s = surfaces()[6];
    AG_SRF_QTNODE* root = ag_srf_qt_root(s, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->state, -1);
    EXPECT_EQ(root->nu, 5);
    EXPECT_EQ(root->nv, 4);
    AG_BOX* box = ag_srf_box(s);
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(root->box_min[i], box->min[i] + 1e-12);
        EXPECT_GE(root->box_max[i], box->max[i] - 1e-12);
    }
    // Quarters of 5 x 4 spans: 3 x 2, 2 x 2, 2 x 2, 3 x 2.
    int nus[4], nvs[4];
    AG_SNODE* firsts[4];
    ag_srf_qt_quarters(root, nus, nvs, firsts);
    EXPECT_EQ(std::vector<int>(nus, nus + 4), std::vector<int>({3, 2, 2, 3}));
    EXPECT_EQ(std::vector<int>(nvs, nvs + 4), std::vector<int>({2, 2, 2, 2}));
    EXPECT_EQ(*firsts[1]->v, *firsts[0]->v);
    EXPECT_GT(*firsts[1]->u, *firsts[0]->u);
    EXPECT_EQ(*firsts[2]->u, *firsts[1]->u);
    EXPECT_EQ(*firsts[2]->v, *firsts[3]->v);
    ag_srf_qt_free(&root);
}
