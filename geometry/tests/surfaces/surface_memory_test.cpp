// Surface edits and curves taken from surfaces under an allocator that
// refuses the n-th request, for every n up to what the operation asks
// for: each reports failure, keeps nothing and leaves its input as it was.
#include <functional>
#include <random>
#include <vector>

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_edit.h"
#include "geometry/ag_surface_grid.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::copy_of;
using surface_test::refuse_at;
using surface_test::refusing_alloc;

namespace {

class SurfaceMemoryTest : public KernelTest {};

// The operation on a surface: true when it did its work; whatever it made
// is freed by it.
struct Case {
    const char* name;
    std::function<AG_SURFACE*(std::mt19937&)> make;
    std::function<bool(AG_SURFACE*)> op;
};

bool made(void* ob)
{
    bool ok = ob != nullptr;
    ag_free(&ob);
    return ok;
}

TEST_F(SurfaceMemoryTest, EveryRefusedAllocationIsAFailureThatChangesNothing)
{
    auto rational = [](std::mt19937& rng) { return surface_test::random_surface(rng, 3, 3, 2, 3, 1); };
    auto power_patch = [](std::mt19937& rng) {
        return ag_srf_bezier_to_power(surface_test::clamped_surface(rng, 2, 1, 3, 1, 1));
    };
    auto mid = [](AG_SURFACE* s, bool u) {
        double a[2], b[2];
        ag_srf_domain(s, a, b);
        return u ? 0.5 * (a[0] + a[1]) + 1e-3 : 0.5 * (b[0] + b[1]) + 1e-3;
    };
    const Case cases[] = {
        {"insert v", rational, [&](AG_SURFACE* s) { return ag_srf_insert_knot_v(mid(s, false), 2, s, 1e-10) == 2; }},
        {"insert periodic", [](std::mt19937&) { return surface_test::periodic_surface(5); },
         [](AG_SURFACE* s) { return ag_srf_insert_knot_u_per(0.4, s, 1e-10) == 1; }},
        {"elevate uv", rational, [](AG_SURFACE* s) { return made(ag_srf_elevate_uv(s)); }},
        {"add", rational, [](AG_SURFACE* s) { return made(ag_srf_add_sub(s, s, 1)); }},
        {"combine", rational, [](AG_SURFACE* s) { return made(ag_srf_lin_comb(1.0, s, 2.0, s)); }},
        {"split closed span", [](std::mt19937&) { return surface_test::closed_span_surface(); },
         [](AG_SURFACE* s) { return made(ag_srf_split_closed_span(s)); }},
        {"block", rational,
         [](AG_SURFACE* s) {
             s->node = s->node0->unext;
             return made(ag_srf_copy_block(2, 2, s));
         }},
        {"iso u", rational, [&](AG_SURFACE* s) { return made(ag_srf_iso_bs_u(mid(s, true), s, nullptr)); }},
        {"iso curve v", rational, [&](AG_SURFACE* s) { return made(ag_srf_iso_crv_v(mid(s, false), s, nullptr)); }},
        {"edge", rational, [](AG_SURFACE* s) { return made(ag_srf_edge_bs(s, 2)); }},
        {"edges", rational, [](AG_SURFACE* s) { return made(ag_srf_edges_crv(s)); }},
        {"power iso", power_patch, [](AG_SURFACE* s) { return made(ag_power_srf_iso_v(0.3, s, nullptr)); }},
    };
    std::mt19937 rng(27);
    for (const Case& c : cases) {
        AG_SURFACE* s = c.make(rng);
        ASSERT_NE(s, nullptr) << c.name;
        AG_SURFACE* probe = copy_of(s);
        bool ok = false;
        long needed = surface_test::allocations_of([&] { ok = c.op(probe); });
        ASSERT_TRUE(ok) << c.name;
        ASSERT_GT(needed, 0) << c.name;
        ag_free(&probe);
        ag_set_mem_fns(refusing_alloc, kernel_test::counting_free);
        for (long n = 0; n < needed; ++n) {
            AG_SURFACE* work = copy_of(s);
            long live = kernel_test::live_allocations();
            refuse_at() = n;
            EXPECT_FALSE(c.op(work)) << c.name << " refusal " << n;
            refuse_at() = -1;
            EXPECT_EQ(kernel_test::live_allocations(), live) << c.name << " refusal " << n;
            EXPECT_EQ(ag_compare(work, s), 0) << c.name << " refusal " << n;
            ag_free(&work);
        }
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        ag_free(&s);
    }
}

// Runs op under an allocator that refuses the n-th request, for every n
// below what op needs: each run fails and keeps nothing.
void expect_refusals_fail(const char* name, const std::function<bool()>& op)
{
    bool ok = false;
    long needed = surface_test::allocations_of([&] { ok = op(); });
    ASSERT_TRUE(ok) << name;
    ASSERT_GT(needed, 0) << name;
    ag_set_mem_fns(refusing_alloc, kernel_test::counting_free);
    for (long n = 0; n < needed; ++n) {
        long live = kernel_test::live_allocations();
        refuse_at() = n;
        EXPECT_FALSE(op()) << name << " refusal " << n;
        refuse_at() = -1;
        EXPECT_EQ(kernel_test::live_allocations(), live) << name << " refusal " << n;
    }
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
}

TEST_F(SurfaceMemoryTest, RecordsPatchesAndPlaneMapsUnderRefusals)
{
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, p[3] = {1, 2, 3}, q[3] = {1, 2, 7};
    const double knots[7] = {0, 0, 0, 0.4, 1, 1, 1},
                 cps[5][3] = {{3, 0, 1}, {2, 0, 2}, {4, 0, 3}, {3, 0, 5}, {5, 0, 6}};
    int err = 0, code = 0;
    AG_SPLINE* profile = ag_bs_build(3, 2, knots, 0, &cps[0][0], 3, 0, &err);
    AG_SURFACE* rev = ag_srf_revolve(profile, o, z, 0, 0, &code);
    AG_SURFACE* cyl = ag_srf_cylinder(p, q, 1.5, &code);
    ASSERT_NE(rev, nullptr);
    ASSERT_NE(cyl, nullptr);
    // Records made on copies, so that every run starts without one.
    expect_refusals_fail("revolution record", [&] {
        AG_SURFACE* s = copy_of(rev);
        bool ok = s && ag_srf_special(s) == AG_SRF_REV;
        ag_srf_free((void**)&s);
        return ok;
    });
    expect_refusals_fail("cylinder record", [&] {
        AG_SURFACE* s = copy_of(cyl);
        bool ok = s && ag_srf_special_get(s, &err) != nullptr;
        ag_srf_free((void**)&s);
        return ok;
    });

    const double c[4][3] = {{0, 0, 0}, {2, 0, 0.5}, {2, 1, 0}, {0, 1, 0.2}}, up[3] = {0, 0, 1};
    const double* P[4] = {c[0], c[1], c[2], c[3]};
    const double* N[4] = {up, up, up, up};
    expect_refusals_fail("corner normals", [&] { return made(ag_srf_corner_normals(P, N, &err)); });

    // Three sides: the fourth is made as a collapsed edge.
    AG_SPLINE* sides[3] = {ag_bs_line(c[0], c[1], 3), ag_bs_line(c[1], c[2], 3), ag_bs_line(c[0], c[2], 3)};
    expect_refusals_fail("coons of three sides",
                         [&] { return made(ag_srf_coons(sides[0], sides[1], sides[2], nullptr)); });
    for (AG_SPLINE*& side : sides)
        ag_bs_free((void**)&side);

    // The Hermite patch of a bicubic's edges with their cross curves.
    const double k3[6] = {0, 0, 0, 1, 1, 1};
    auto line = [&](double x0, double y0, double z0, double dx, double dy, double dz) {
        double pts[12];
        for (int i = 0; i < 4; ++i) {
            pts[3 * i] = x0 + dx * i;
            pts[3 * i + 1] = y0 + dy * i;
            pts[3 * i + 2] = z0 + dz * i + 0.1 * i * (3 - i);
        }
        return ag_bs_build(3, 1, k3, 0, pts, 3, 0, &err);
    };
    AG_SPLINE* curves[4] = {line(0, 0, 0, 1, 0, 0), line(3, 0, 0, 0, 1, 0), line(0, 3, 0, 1, 0, 0),
                            line(0, 0, 0, 0, 1, 0)};
    AG_SPLINE* cross[4] = {line(0, 1, 0, 1, 0, 0), line(4, 0, 0, 0, 1, 0), line(0, 4, 0, 1, 0, 0),
                           line(1, 0, 0, 0, 1, 0)};
    double mismatch = 0;
    expect_refusals_fail("hermite patch", [&] { return made(ag_srf_hermite_patch(curves, cross, &mismatch)); });

    // A spline on a plane to its parameters.
    AG_SURFACE* plane = ag_srf_plane_3pt(o, c[1], c[3]);
    double uv[2], Pt[3], Su[3], Sv[3], Nn[3];
    AG_SNODE nodes[3];
    AG_SSX_REC rec;
    ag_ssx_rec_set(plane, uv, Pt, Su, Sv, Nn,
                   ag_snode_link3(&nodes[0], &nodes[1], &nodes[2], nullptr, nullptr, nullptr), nullptr, &rec);
    ag_ssx_rec_plane(&rec);
    AG_SPLINE* chord = ag_bs_line(o, c[1], 3);
    expect_refusals_fail("plane spline", [&] { return made(ag_plane_bs_uv(chord, &rec, &err)); });

    for (int k = 0; k < 4; ++k) {
        ag_bs_free((void**)&curves[k]);
        ag_bs_free((void**)&cross[k]);
    }
    ag_bs_free((void**)&chord);
    ag_bs_free((void**)&profile);
    for (AG_SURFACE* s : {rev, cyl, plane})
        ag_srf_free((void**)&s);
}

// The records whose making allocates: a revolution's two views, and the
// row of a cylinder's net longer than the makers see without an
// allocation (here its circle cut into more arcs than a record holds, so
// that the whole answer is "not a cylinder"). A request refused at any
// point of the making is a memory error (err 1), never that answer.
TEST_F(SurfaceMemoryTest, RefusedRecordViewsAreMemoryErrors)
{
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, p[3] = {1, 2, 3}, q[3] = {1, 2, 7};
    const double knots[7] = {0, 0, 0, 0.4, 1, 1, 1},
                 cps[5][3] = {{3, 0, 1}, {2, 0, 2}, {4, 0, 3}, {3, 0, 5}, {5, 0, 6}};
    int err = 0, code = 0;
    AG_SPLINE* profile = ag_bs_build(3, 2, knots, 0, &cps[0][0], 3, 0, &err);
    AG_SURFACE* rev = ag_srf_revolve(profile, o, z, 0, 0, &code);
    AG_SURFACE* cyl = ag_srf_cylinder(p, q, 1.5, &code);
    ASSERT_NE(rev, nullptr);
    ASSERT_NE(cyl, nullptr);
    const int circle_dir = cyl->mu == 1 ? 2 : 1;
    double u[2], v[2];
    ag_srf_domain(cyl, u, v);
    for (double f : {0.05, 0.15, 0.3, 0.4, 0.55, 0.65, 0.8, 0.9}) {
        const double x = circle_dir == 1 ? u[0] + f * (u[1] - u[0]) : v[0] + f * (v[1] - v[0]);
        ASSERT_EQ(circle_dir == 1 ? ag_srf_insert_knot_u(x, 2, cyl, 1e-10) : ag_srf_insert_knot_v(x, 2, cyl, 1e-10), 2);
    }
    ASSERT_GT(ag_srf_n_nodes_dir(cyl, circle_dir), 24);
    ASSERT_EQ(cyl->stype, AG_SRF_CYLINDER);
    for (AG_SURFACE* s : {rev, cyl}) {
        AG_SURFACE* probe = copy_of(s);
        void* whole = nullptr;
        long needed = surface_test::allocations_of([&] { whole = ag_srf_special_get(probe, &err); });
        EXPECT_EQ(err, 0);
        ag_srf_free((void**)&probe);
        ag_set_mem_fns(refusing_alloc, kernel_test::counting_free);
        for (long n = 0; n < needed; ++n) {
            AG_SURFACE* work = copy_of(s);
            long live = kernel_test::live_allocations();
            refuse_at() = n;
            err = -1;
            void* got = ag_srf_special_get(work, &err);
            refuse_at() = -1;
            EXPECT_EQ(got, nullptr) << s->stype << " refusal " << n;
            EXPECT_EQ(err, 1) << s->stype << " refusal " << n;
            EXPECT_EQ(kernel_test::live_allocations(), live) << s->stype << " refusal " << n;
            ag_srf_free((void**)&work);
        }
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        EXPECT_EQ(whole != nullptr, s == rev) << s->stype;
    }
    ag_bs_free((void**)&profile);
    for (AG_SURFACE* s : {rev, cyl})
        ag_srf_free((void**)&s);
}

// Copies, fresh grids and the closest-point search on a patch (which
// copies the patch and releases the copy) under a refusal at each request
// they make: each run either fails or gives a whole result, and once the
// kernel's pools are cleared nothing is left. A box that cannot be copied
// is left to be computed again, so such a copy still counts as made. The
// patch has no box: its pooled copies get theirs from the pool, so the
// box pool is first readied under the refusals.
TEST_F(SurfaceMemoryTest, CopiesAndGridsUnderRefusalsLeaveNothing)
{
    std::mt19937 rng(117);
    AG_SURFACE* multi = surface_test::random_surface(rng, 3, 3, 2, 4, 1);
    AG_SURFACE* patch = surface_test::clamped_surface(rng, 3, 1, 3, 1, 0);
    ASSERT_NE(multi, nullptr);
    ASSERT_NE(patch, nullptr);
    ASSERT_NE(ag_srf_box(multi), nullptr);
    const double P[3] = {0.3, 0.2, 1.0};
    const struct {
        const char* name;
        std::function<void()> op;
    } cases[] = {
        // First, while the pools are empty, so that its copy is made fresh.
        {"closest on patch",
         [&] {
             double uv[2], d2 = 0;
             ag_srf_closest_patch_fn(patch, 0, P, uv, &d2);
         }},
        {"copy multi-span",
         [&] {
             AG_SURFACE* c = ag_srf_copy_data(multi, nullptr);
             ag_srf_release(&c);
         }},
        {"copy patch",
         [&] {
             AG_SURFACE* c = ag_srf_copy_data(patch, nullptr);
             ag_srf_release(&c);
         }},
        {"alloc",
         [] {
             AG_SURFACE* c = ag_srf_alloc(3, 0, 3, 2, 4, 3, 1, 0, 0, 0);
             ag_srf_release(&c);
         }},
    };
    for (const auto& c : cases) {
        // With pools on, a patch copied again comes whole from the pools.
        const long needed = surface_test::allocations_of(c.op);
        ag_set_mem_fns(refusing_alloc, kernel_test::counting_free);
        for (long n = 0; n < needed; ++n) {
            const long live = kernel_test::live_allocations();
            refuse_at() = n;
            c.op();
            refuse_at() = -1;
            // With pools on, released records wait in them.
            if (!kernel_test::pools_on()) {
                EXPECT_EQ(kernel_test::live_allocations(), live) << c.name << " refusal " << n;
            }
        }
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
    }
    ag_srf_free((void**)&multi);
    ag_srf_free((void**)&patch);
    // The fixture's teardown clears the pools and finds every block freed.
}

}  // namespace
