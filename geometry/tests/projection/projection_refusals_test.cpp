// Refused allocations in the projections onto surfaces: every request of a
// whole run is refused in turn; each run ends, says so when it could not
// finish, and leaves nothing allocated once its results are freed (the
// fixture checks the end again with the pools cleared).
#include <cmath>
#include <functional>

#include "geometry/ag_spline_repr.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_srf_cell.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_srf_project.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/projection/kinds_fixture.h"

namespace {

class ProjectionRefusalsTest : public SurfaceKindsTest {
protected:
    void TearDown() override
    {
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        SurfaceKindsTest::TearDown();
    }
    // run() gives its result and frees what it made; complete() says
    // whether a run reporting success delivered everything.
    // prepare() makes the run's input before any request is refused; every
    // stride-th request is refused (1: all).
    void sweep(
        const char* what, const std::function<int()>& run, const std::function<bool()>& complete,
        const std::function<void()>& prepare = [] {}, long stride = 1)
    {
        prepare();
        const long before = kernel_test::total_allocations();
        ASSERT_GE(run(), 0) << what;
        const long needed = kernel_test::total_allocations() - before;
        ASSERT_GT(needed, 0) << what;
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        for (long n = 0; n < needed; n += stride) {
            const long live = kernel_test::live_allocations();
            prepare();
            kernel_test::refuse_at() = n;
            const int r = run();
            const bool whole = complete();
            kernel_test::refuse_at() = -1;
            if (r == 0) {
                EXPECT_TRUE(whole) << what << ": refusal " << n << " reported success";
            }
            if (!kernel_test::pools_on()) {
                EXPECT_EQ(kernel_test::live_allocations(), live) << what << ": refusal " << n;
            }
        }
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
    }
    static int ring_size(AG_CPAIR* ring)
    {
        int n = 0;
        for (AG_CPAIR* p = ring; p;) {
            ++n;
            p = p->next;
            if (p == ring)
                break;
        }
        return n;
    }
};

// A (u, v) diagonal over a few of the saddle's spans.
void saddle_line(AG_SURFACE* saddle, double* a, double* b)
{
    double dom[4];
    ag_domain(saddle, dom);
    a[0] = dom[0] + 0.1 * (dom[2] - dom[0]), a[1] = dom[1] + 0.2 * (dom[3] - dom[1]);
    b[0] = dom[0] + 0.4 * (dom[2] - dom[0]), b[1] = dom[1] + 0.45 * (dom[3] - dom[1]);
}

// The (u, v) line lifted into a pair.
TEST_F(ProjectionRefusalsTest, LiftOntoAFreeFormSurface)
{
    AG_SURFACE* saddle = kinds[5];
    double a[2], b[2];
    saddle_line(saddle, a, b);
    int pairs = 0;
    AG_CURVE* pcrv = nullptr;
    sweep(
        "lift",
        [&] {
            AG_CPAIR* ring = nullptr;
            int r = ag_pcrv_lift_pair(pcrv, saddle, 1e-4, &ring);
            pcrv = nullptr;
            pairs = ring_size(ring);
            ag_cpair_ring_free(&ring, 1);
            return r;
        },
        [&] { return pairs == 1; }, [&] { pcrv = ag_crv_from_bs(ag_bs_line_params(0, 1, a, b, 2)); });
}

// The line's 3D image projected back onto the saddle.
TEST_F(ProjectionRefusalsTest, ProjectOntoAFreeFormSurface)
{
    AG_SURFACE* saddle = kinds[5];
    double a[2], b[2];
    saddle_line(saddle, a, b);
    AG_SPLINE* image = nullptr;
    AG_CURVE* line = own(ag_crv_from_bs(ag_bs_line_params(0, 1, a, b, 2)));
    ASSERT_EQ(ag_srf_uv_crv_image(line, saddle, 0, nullptr, nullptr, 1, nullptr, nullptr, 1e-7, 8, &image), 0);
    AG_CURVE* crv = own(ag_crv_from_bs(image));
    bool made = false;
    sweep(
        "project",
        [&] {
            AG_SPLINE* out = nullptr;
            int r = ag_crv_project_to_srf(saddle, crv, 0, nullptr, nullptr, 1, nullptr, nullptr, 1e-4, 8, &out);
            made = out != nullptr;
            if (out)
                ag_bs_free((void**)&out);
            return r;
        },
        [&] { return made; });
}

// Points onto a sphere (poles) and the free-form saddle: by the projection
// with its (u, v) tangent and by the patch quadtree.
TEST_F(ProjectionRefusalsTest, PointsOntoSurfaces)
{
    const double X[3] = {0.3, 0.4, 1.7}, T[3] = {1, 0.5, 0};
    for (AG_SURFACE* srf : {kinds[1], kinds[5]}) {
        double uv[2], duv[2];
        sweep(
            "point", [&] { return ag_srf_pt_project(X, T, srf, 0, uv, duv) >= 0 ? 0 : -1; }, [] { return true; });
        int found = 0;
        sweep(
            "quadtree",
            [&] {
                AG_SRF_QTNODE* tree = nullptr;
                double best = 1e300;
                found = ag_srf_closest_qt(srf, X, &best, &tree, 0, 0, uv);
                ag_srf_qt_free(&tree);
                return 0;
            },
            [] { return true; });
        (void)found;
    }
}

// An arc round the cylinder from h before its seam to h after (or the whole
// circle, starting h before the seam).
AG_SPLINE* seam_arc(AG_SURFACE* cyl, double h, bool whole = false)
{
    double dom[4], seam[3];
    ag_domain(cyl, dom);
    ag_eval_srf_pt(dom[0], 1.0, cyl, seam);
    const double a0 = std::atan2(seam[1], seam[0]);
    double p1[3] = {std::cos(a0 - h), std::sin(a0 - h), 1}, p2[3] = {seam[0], seam[1], 1},
           p3[3] = {std::cos(a0 + h), std::sin(a0 + h), 1};
    int st = 0;
    return whole ? ag_bs_circle_3pt(p1, p2, p3, 3, &st) : ag_bs_arc_3pt(p1, p2, p3, 3, &st);
}

// The circle cut into pairs at the seam, with the 3D pieces kept and with
// them lifted again from the (u, v) pieces.
TEST_F(ProjectionRefusalsTest, CutAtASeam)
{
    AG_SURFACE* cyl = kinds[3];
    AG_CURVE* circle = own(ag_crv_from_bs(seam_arc(cyl, 0.6, true)));
    for (int keep3d : {1, 0}) {
        AG_CURVE* crv = nullptr;
        int pairs = 0;
        sweep(
            "cut",
            [&] {
                AG_CPAIR* ring = nullptr;
                int r = ag_crv_project_pieces(crv, cyl, keep3d, 1e-6, &ring);
                crv = nullptr;
                pairs = ring_size(ring);
                ag_cpair_ring_free(&ring, 1);
                return r;
            },
            [&] { return pairs == 2; }, [&] { crv = static_cast<AG_CURVE*>(ag_crv_copy_m(circle)); },
            // Without pools every small record is a request of its own: two
            // thousand of them, each run a closest-point search per sample.
            kernel_test::pools_on() ? 1 : 5);
    }
}

// An arc across the seam walked cell by cell.
TEST_F(ProjectionRefusalsTest, WalkAcrossASeam)
{
    AG_SURFACE* cyl = kinds[3];
    AG_SPLINE* arc = seam_arc(cyl, 0.3);
    ag_bs_raise_degree_to(arc, 3);
    AG_CURVE* owned = own(ag_crv_from_bs(arc));
    (void)owned;
    bool made = false;
    sweep(
        "walk",
        [&] {
            int status = -9, err = 0;
            AG_SPLINE* pc = ag_bs_pcurve(arc, cyl, 1e-6, 1e-6, &status, &err);
            made = pc != nullptr;
            ag_free_chain(&pc);
            return made ? 0 : -1;
        },
        [&] { return made; });
}

}  // namespace
