// Surface edits and curves taken from surfaces under an allocator that
// refuses the n-th request, for every n up to what the operation asks
// for: each reports failure, keeps nothing and leaves its input as it was.
#include <functional>
#include <random>
#include <vector>

#include "geometry/ag_surface_edit.h"
#include "geometry/ag_surface_iso.h"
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

}  // namespace
