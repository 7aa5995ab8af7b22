// Touching points of a leaf-patch pair: a bowl resting on a plane is found
// once from the plane candidates, crossing planes give none, and a patch
// of degree 1 offers only the middle start. The general common-normal
// search adds the points of the pair's interior the touching starts miss.
// A point found but not kept is reported, never dropped.
#include <vector>

#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_boundary.h"
#include "geometry/ag_xss_driver.h"
#include "geometry/ag_xss_loop_search.h"
#include "geometry/ag_xss_resolve.h"
#include "geometry/ag_xss_touch.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/surface_surface/failing_surface.h"
#include "geometry/tests/surface_surface/size_refusing_alloc.h"
#include "geometry/tests/surface_surface/xss_patch_cases.h"

namespace {

class XssTouchTest : public OwningKernelTest {
protected:
    void TearDown() override
    {
        ag_cnorm_loop_free(&ring);
        ag_xss_bispan_free(&work);
        OwningKernelTest::TearDown();
    }
    void pair_up(AG_SURFACE* A, AG_SURFACE* B)
    {
        work.srfA = A;
        work.srfB = B;
        work.eps = 1e-6;
        int err = 0;
        ag_srf_box_trees(A, B, 0, 1e-6, &work.treeA, &work.treeB, &err);
        ASSERT_EQ(err, 0);
        ag_ssx_bnd_points(&work, 0.0, &err);
        ASSERT_EQ(err, 0);
        pair = ag_xss_spanpair_get(&work, A->node0, B->node0);
    }
    AG_SURFACE* plane(double z)
    {
        const double o[3] = {-1, -1, z}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, rect[4] = {0, 0, 3, 3};
        return own(ag_srf_plane_rect(o, x, y, rect));
    }
    // z = 1 + (x - 1/2)^2 + (y - 1/2)^2 over [0, 1]^2, biquadratic.
    AG_SURFACE* bowl()
    {
        const double b[3] = {0.25, -0.25, 0.25};
        std::vector<double> pts;
        for (int j = 0; j <= 2; ++j)
            for (int i = 0; i <= 2; ++i)
                pts.insert(pts.end(), {0.5 * i, 0.5 * j, 1 + b[i] + b[j]});
        int err = 0;
        return own(ag_srf_build(2, 1, nullptr, 2, 1, nullptr, 0, 0, pts.data(), 3, 0, &err));
    }
    AG_XSS_BISPAN work = {};
    AG_SPANPAIR* pair = nullptr;
    AG_CNORM* ring = nullptr;
};

TEST_F(XssTouchTest, ABowlRestingOnAPlaneTouchesOnce)
{
    pair_up(plane(1.0), bowl());
    int id = 0, err = 0;
    EXPECT_EQ(ag_ssx_pair_touch_points(&work, pair, &ring, &id, &err), 1);
    EXPECT_EQ(err, 0);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->next, ring);  // the middle and the extremum start meet there once
    EXPECT_EQ(ring->V_id, 1);
    EXPECT_EQ(id, 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(ring->Va[k], (std::vector<double>{0.5, 0.5, 1})[k], 1e-7);
        EXPECT_NEAR(ring->Vb[k], ring->Va[k], 1e-7);
    }
    EXPECT_LT(std::abs(ring->dist), 1e-7);
    // Again: the same point is not recorded twice.
    EXPECT_EQ(ag_ssx_pair_touch_points(&work, pair, &ring, &id, &err), 0);
}

// Hovering 0.1 above the bowl's bottom: the common normal is found with
// the gap along it.
TEST_F(XssTouchTest, AGapAlongTheCommonNormalIsKept)
{
    pair_up(plane(0.9), bowl());
    int id = 0, err = 0;
    EXPECT_EQ(ag_ssx_pair_touch_points(&work, pair, &ring, &id, &err), 1);
    ASSERT_NE(ring, nullptr);
    EXPECT_NEAR(std::abs(ring->dist), 0.1, 1e-7);
}

TEST_F(XssTouchTest, CrossingPlanesDoNotTouch)
{
    const double p[3] = {0.5, -1, -1}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, rect[4] = {0, 0, 3, 3};
    pair_up(plane(0.0), own(ag_srf_plane_rect(p, y, z, rect)));
    int id = 0, err = 0;
    EXPECT_EQ(ag_ssx_pair_touch_points(&work, pair, &ring, &id, &err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ring, nullptr);
    // Nor has their interior a common normal.
    EXPECT_EQ(ag_cnorm_candidates(&work, pair, &ring, &id, &err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ring, nullptr);
}

TEST_F(XssTouchTest, ADegreeOnePatchOffersOnlyTheMiddle)
{
    std::vector<double> pts = {0, 0, 1, 1, 0, 1.2, 0, 1, 1.1, 1, 1, 0.9};
    int err = 0;
    AG_SURFACE* flat = own(ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts.data(), 3, 0, &err));
    double uA[4], vA[4], uB[4], vB[4];
    EXPECT_EQ(ag_ssx_plane_touch_cands(plane(0.0), flat, uA, vA, uB, vB, 4, &err), 1);
    EXPECT_EQ(ag_ssx_plane_touch_cands(plane(0.0), bowl(), uA, vA, uB, vB, 4, &err), 2);
    EXPECT_EQ(err, 0);
}

// The hump's top lies off the patch's middle (near t = 0.28) under a flat
// free-form patch: the touching starts (edges, middles) miss every height
// extremum of the ridge and hump, the interior starts find each once as a
// common normal with the gap along it: the top, the trough's bottom near
// (0.5, 0.69) and the two saddles at t = 2/3 where the trough meets the
// ridge (s = 1/3, 2/3).
TEST_F(XssTouchTest, TheInteriorSearchFindsTheCommonNormalsTheMiddleMisses)
{
    pair_up(own(xss_cases::ridge_and_hump()), own(xss_cases::flat_at(0.3)));
    int id = 0, err = 0;
    EXPECT_EQ(ag_ssx_pair_touch_points(&work, pair, &ring, &id, &err), 0);
    ag_cnorm_loop_free(&ring);
    id = 0;
    ASSERT_EQ(ag_cnorm_candidates(&work, pair, &ring, &id, &err), 4);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(id, 4);
    int tops = 0;
    for (AG_CNORM* c = ring; c; c = c->next == ring ? nullptr : c->next) {
        EXPECT_NEAR(std::abs(c->Na[2]), 1.0, 1e-9);
        EXPECT_NEAR(c->Va[0], c->Vb[0], 1e-7);
        EXPECT_NEAR(c->Va[1], c->Vb[1], 1e-7);
        EXPECT_NEAR(c->Vb[2], 0.3, 1e-9);
        EXPECT_NEAR(std::abs(c->dist), std::abs(c->Va[2] - 0.3), 1e-9);
        if (c->Va[2] > 0.3) {
            ++tops;
            EXPECT_NEAR(c->pVa[0], 0.5, 1e-6);
            EXPECT_NEAR(c->pVa[1], 0.28, 0.01);
            EXPECT_GT(c->Va[2], 0.3 + 1e-3);  // a gap the resolver must cut through
        }
    }
    EXPECT_EQ(tops, 1);
    // Searched again, nothing new.
    EXPECT_EQ(ag_cnorm_candidates(&work, pair, &ring, &id, &err), 0);
}

// The bowl stops answering after each count of evaluations short of what
// its bottom's refinement needs, the last being its normal there: the
// pair is refused, heard once, and nothing is added; with every one
// answered the point is found.
TEST_F(XssTouchTest, ASurfaceThatCannotBeEvaluatedRefusesTheTouch)
{
    AG_SURFACE* A = plane(1.0);
    AG_SURFACE* B = bowl();
    failing_surface::Budget budget;
    failing_surface::attach(B, &budget);
    own(budget.plain);
    const double uvA[2] = {1.5, 1.5}, uvB[2] = {0.4, 0.6};
    int id = 0, err = 0;
    ASSERT_EQ(ag_ssx_touch_refine(A, B, uvA, uvB, &ring, &id, &err), 1);
    ASSERT_EQ(err, 0);
    ag_cnorm_loop_free(&ring);
    budget.made = 0;
    ASSERT_EQ(ag_ssx_touch_refine(A, B, uvA, uvB, &ring, &id, &err), 1);
    ag_cnorm_loop_free(&ring);
    const long needed = budget.made;
    ASSERT_GT(needed, 2);
    for (long left = 0; left < needed; ++left) {
        SCOPED_TRACE(testing::Message() << "answered " << left << " of " << needed);
        heard_errors::Recording heard;
        budget.left = left;
        id = err = 0;
        EXPECT_EQ(ag_ssx_touch_refine(A, B, uvA, uvB, &ring, &id, &err), 0);
        EXPECT_EQ(err, AG_XSS_ERR_UNTRACED);
        EXPECT_EQ(heard_errors::list(),
                  (std::vector<std::pair<int, int>>{{AG_XSS_ERR_UNTRACED, AG_XSS_UNTRACED_TOUCH_EVAL}}));
        EXPECT_EQ(ring, nullptr);
        EXPECT_EQ(id, 0);
    }
    budget.left = -1;
}

// ---- Refused allocations ------------------------------------------------------------------

// The bowl's bottom refined from its own parameters with exactly the
// record's request refused (the last of the call): the memory error, and
// the ring and the ids as they were.
TEST_F(XssTouchTest, ATouchingPointWhoseRecordIsRefusedIsReported)
{
    AG_SURFACE* A = plane(1.0);
    AG_SURFACE* B = bowl();
    const double uvA[2] = {1.5, 1.5}, uvB[2] = {0.5, 0.5};
    int id = 0, err = 0;
    long needed = 0;
    for (int k = 0; k < 2; ++k) {  // counted once the surfaces' evaluators are made
        const long before = kernel_test::total_allocations();
        ASSERT_EQ(ag_ssx_touch_refine(A, B, uvA, uvB, &ring, &id, &err), 1);
        needed = kernel_test::total_allocations() - before;
        ag_cnorm_loop_free(&ring);
        id = 0;
    }
    ASSERT_GT(needed, 0);
    ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
    kernel_test::refuse_at() = needed - 1;
    EXPECT_EQ(ag_ssx_touch_refine(A, B, uvA, uvB, &ring, &id, &err), 0);
    kernel_test::refuse_at() = -1;
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
    EXPECT_EQ(err, AG_XSS_ERR_MEMORY);
    EXPECT_EQ(ring, nullptr);
    EXPECT_EQ(id, 0);
}

// Every request of the pair's touching search refused in turn (the
// candidates' room among them): each call ends with the bowl's point or
// an error, and holds nothing more than the ring it returns.
TEST_F(XssTouchTest, EveryRefusalInThePairSearchGivesThePointOrAnError)
{
    pair_up(plane(1.0), bowl());
    int id = 0, err = 0;
    const long before = kernel_test::total_allocations();
    ASSERT_EQ(ag_ssx_pair_touch_points(&work, pair, &ring, &id, &err), 1);
    const long needed = kernel_test::total_allocations() - before;
    ag_cnorm_loop_free(&ring);
    ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
    for (long n = 0; n < needed; ++n) {
        const long live = kernel_test::live_allocations();
        kernel_test::refuse_at() = n;
        id = err = 0;
        int added = ag_ssx_pair_touch_points(&work, pair, &ring, &id, &err);
        kernel_test::refuse_at() = -1;
        if (!err) {
            EXPECT_EQ(added, 1) << "refusal " << n << " answered without an error";
        }
        EXPECT_EQ(kernel_test::live_allocations(), live + added) << "refusal " << n;
        ag_cnorm_loop_free(&ring);
    }
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
}

// Every common-normal record refused: the touching search of the bowl
// and the interior search of the ridge and hump end with the memory
// error instead of reporting nothing found.
TEST_F(XssTouchTest, RefusedRecordsEndTheSearchesWithTheMemoryError)
{
    struct Case {
        const char* name;
        AG_SURFACE* a;
        AG_SURFACE* b;
        int (*search)(AG_XSS_BISPAN*, AG_SPANPAIR*, AG_CNORM**, int*, int*);
    };
    const Case cases[] = {{"bowl, touching", plane(1.0), bowl(), ag_cnorm_candidates_touch},
                          {"ridge and hump, interior", own(xss_cases::ridge_and_hump()), own(xss_cases::flat_at(0.3)),
                           ag_cnorm_candidates}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ag_xss_bispan_free(&work);
        work = {};
        pair_up(c.a, c.b);
        int id = 0, err = 0;
        kernel_test::refused_size() = sizeof(AG_CNORM);
        ag_set_mem_fns(kernel_test::size_refusing_alloc, kernel_test::counting_free);
        EXPECT_EQ(c.search(&work, pair, &ring, &id, &err), 0);
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        kernel_test::refused_size() = 0;
        EXPECT_EQ(err, AG_XSS_ERR_MEMORY);
        EXPECT_EQ(ring, nullptr);
    }
}

// A plane whose record is still to be made against the bowl, every request
// refused in turn: the touching candidates (either order) end with the
// memory error or come whole, never as those of a curved patch (the middle
// alone, without the bowl's lowest point).
TEST_F(XssTouchTest, APlaneWhoseRecordIsRefusedIsNeverTakenForACurvedPatch)
{
    AG_SURFACE* flat = plane(0.0);
    AG_SURFACE* bowl_srf = bowl();
    AG_SURFACE* copy = nullptr;
    const auto cands = [&](bool plane_first) {
        return [&, plane_first](int* err) {
            std::vector<double> c[4] = {std::vector<double>(8), std::vector<double>(8), std::vector<double>(8),
                                        std::vector<double>(8)};
            AG_SURFACE* a = plane_first ? copy : bowl_srf;
            AG_SURFACE* b = plane_first ? bowl_srf : copy;
            const int n = ag_ssx_plane_touch_cands(a, b, c[0].data(), c[1].data(), c[2].data(), c[3].data(), 8, err);
            std::vector<double> got = {double(n)};
            for (int i = 0; i < n; ++i)
                for (auto& k : c)
                    got.push_back(k[i]);
            return got;
        };
    };
    struct Case {
        const char* name;
        std::function<std::vector<double>(int*)> run;
    } cases[] = {{"plane first", cands(true)}, {"bowl first", cands(false)}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        long refusals = 0;
        kernel_test::expect_error_or_whole([&] { copy = static_cast<AG_SURFACE*>(ag_srf_copy(flat)); }, k.run,
                                           [&] { ag_srf_free(reinterpret_cast<void**>(&copy)); },
                                           [](int err) { return err == AG_XSS_ERR_MEMORY; }, 0.0,
                                           kernel_test::refusing_alloc, &refusals);
        EXPECT_GT(refusals, 0);
    }
}

}  // namespace
