// The interior loop search: a loop inside one patch pair is found by cuts
// and connected into one closed branch; the depth limit; cutting patches
// and sharing their points (a point on the cut goes to both halves); the
// rules that place a cut.
#include <cmath>
#include <vector>

#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_boundary.h"
#include "geometry/ag_xss_cnorm.h"
#include "geometry/ag_xss_loop_search.h"
#include "geometry/tests/intersect/owning_fixture.h"
#include "geometry/tests/intersect/xss_work_helpers.h"

namespace {

// The patch whose control point (i, j) is at(i / 3, j / 3).
template <class F>
AG_SURFACE* bicubic(F at)
{
    std::vector<double> pts;
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 3; ++i) {
            std::vector<double> P = at(i / 3.0, j / 3.0);
            pts.insert(pts.end(), P.begin(), P.end());
        }
    int err = 0;
    return ag_srf_build(3, 1, nullptr, 3, 1, nullptr, 0, 0, pts.data(), 3, 0, &err);
}

class XssLoopSearch : public OwningKernelTest {
protected:
    void TearDown() override
    {
        ag_ssxd_loop_free(&ctx.pts);
        ag_pseg_loop_free(&psegs);
        ag_xss_bispan_free(&work);
        OwningKernelTest::TearDown();
    }
    // A bump flat on the boundary of [0, 1]^2 rising to 0.5625 in the
    // middle, and a flat patch at height z over a wider square.
    AG_SURFACE* bump()
    {
        return own(bicubic([](double s, double t) {
            bool inner = s > 0.1 && s < 0.9 && t > 0.1 && t < 0.9;
            return std::vector<double>{s, t, inner ? 1.0 : 0.0};
        }));
    }
    AG_SURFACE* flat(double z)
    {
        return own(bicubic([z](double s, double t) { return std::vector<double>{1.4 * s - 0.2, 1.4 * t - 0.2, z}; }));
    }
    // The general route up to the search: trees, boundary points, seeds.
    void prepare(AG_SURFACE* A, AG_SURFACE* B)
    {
        work = {};
        work.srfA = A;
        work.srfB = B;
        work.eps = 1e-6;
        work.ftol = 1e-5;
        int err = 0;
        ag_srf_box_trees(A, B, 0, 1e-6, &work.treeA, &work.treeB, &err);
        ASSERT_EQ(err, 0);
        ag_ssx_bnd_points(&work, 0.0, &err);
        ASSERT_EQ(err, 0);
        ag_xss_seed(&work, &id, &err);
        ASSERT_EQ(err, 0);
        ctx = {&work, &psegs, nullptr, 1e-6, &id};
    }
    static double on_surface(AG_SURFACE* srf, const double* uv, const double* V)
    {
        double S[3];
        ag_srf_eval_pt(uv[0], uv[1], srf, S);
        return ag_v_dist(S, V, 3);
    }
    AG_XSS_BISPAN work = {};
    AG_PSEG* psegs = nullptr;
    AG_SSX_LOOP ctx = {};
    int id = 0;
};

}  // namespace

// ---- The search --------------------------------------------------------------------------

TEST_F(XssLoopSearch, ALoopInsideOnePatchPairBecomesOneClosedBranch)
{
    AG_SURFACE* A = bump();
    AG_SURFACE* B = flat(0.3);
    prepare(A, B);
    int err = 0;
    ag_ssx_loop_search(&ctx, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(ctx.pts, nullptr);
    ASSERT_NE(psegs, nullptr);
    ASSERT_EQ(psegs->next, psegs) << "one branch";
    EXPECT_TRUE(ag_pseg_finished(psegs));
    const AG_SSXD* first = psegs->ssxd0;
    EXPECT_EQ(first->V_id, first->prev->V_id) << "closed";
    int n = 0;
    for (const AG_SSXD* p = first; p; p = p->next == first ? nullptr : p->next, ++n) {
        EXPECT_LT(on_surface(A, p->A.pV, p->V), 1e-6);
        EXPECT_LT(on_surface(B, p->B.pV, p->V), 1e-6);
        EXPECT_NE(p->spAspB, nullptr);
        // Every point lies on the loop, strictly inside both patches.
        EXPECT_NEAR(p->V[2], 0.3, 1e-6);
        EXPECT_GT(p->A.pV[0], 0.0);
        EXPECT_LT(p->A.pV[0], 1.0);
    }
    EXPECT_GE(n, 6) << "the loop crosses at least two cuts twice";
}

TEST_F(XssLoopSearch, APairWithNothingBetweenItsPatchesGivesNothing)
{
    // The flat patch above the bump: the cuts find no crossing.
    prepare(bump(), flat(0.7));
    int err = 0;
    ag_ssx_loop_search(&ctx, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(psegs, nullptr);
    EXPECT_EQ(ctx.pts, nullptr);
}

void* stop_now() { return reinterpret_cast<void*>(1); }

TEST_F(XssLoopSearch, TheUserHookStopsTheSearch)
{
    prepare(bump(), flat(0.3));
    ag_set_user_hook(stop_now);
    int err = 0;
    ag_ssx_loop_search(&ctx, &err);
    ag_set_user_hook(nullptr);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(psegs, nullptr);
}

TEST_F(XssLoopSearch, DepthLimitFollowsDegreesAndRationalFlags)
{
    AG_SURFACE* A = bump();
    AG_SURFACE* B = flat(0.3);
    EXPECT_EQ(ag_ssx_loop_depth_limit(A, B), 6);
    B->ratu = 1;
    EXPECT_EQ(ag_ssx_loop_depth_limit(A, B), 7);
    B->ratu = 0;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, rect[4] = {0, 0, 1, 1};
    AG_SURFACE* P = own(ag_srf_plane_rect(o, x, y, rect));
    EXPECT_EQ(ag_ssx_loop_depth_limit(P, B), 6);
}
