// Rays against closed shells: points inside, outside and on a cube and a
// cylinder solid (against their closed forms), the outer flag of a shell
// and of the same shell turned inside out, and one shell inside another.
#include <cmath>
#include <random>

#include "geometry/ag_shell_rays.h"
#include "geometry/tests/edge_face/closed_solids.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using ShellRays = KernelTest;

TEST_F(ShellRays, TheFixturesAreClosedValidShells)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_SHELL* cyl = solid_test::cylinder_solid();
    for (AG_SHELL* s : {cube, cyl}) {
        EXPECT_EQ(ag_check(s), 0);
        EXPECT_EQ(ag_shell_count_free_te(s, 0), 0);
    }
    // The discs' loops run counter-clockwise in their planes' (u, v).
    int err = 0;
    EXPECT_EQ(ag_bnd_ray_orientation(cyl->face0->next->ob, &err), 1);
    EXPECT_EQ(ag_bnd_ray_orientation(cyl->face0->prev->ob, &err), 1);
    ag_free(&cube);
    ag_free(&cyl);
}

TEST_F(ShellRays, PointsAgainstCubeAndCylinder)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_SHELL* cyl = solid_test::cylinder_solid();
    std::mt19937 rng(112);
    std::uniform_real_distribution<double> f(-0.3, 1.3), g(-1.3, 1.3);
    int inside = 0, outside = 0;
    for (int i = 0; i < 300; ++i) {
        double p[3] = {f(rng), f(rng), f(rng)};
        double m =
            std::fmin(std::fmin(std::fmin(p[0], 1 - p[0]), std::fmin(p[1], 1 - p[1])), std::fmin(p[2], 1 - p[2]));
        if (std::fabs(m) < 1e-4)
            continue;
        int want = m > 0 ? 1 : 0;
        EXPECT_EQ(ag_pt_in_shell(p, cube, 1e-9), want) << p[0] << ", " << p[1] << ", " << p[2];
        (want ? inside : outside)++;

        double q[3] = {g(rng), g(rng), f(rng)};
        double r = std::hypot(q[0], q[1]);
        double mc = std::fmin(1 - r, std::fmin(q[2], 1 - q[2]));
        if (std::fabs(mc) < 1e-4)
            continue;
        EXPECT_EQ(ag_pt_in_shell(q, cyl, 1e-9), mc > 0 ? 1 : 0) << q[0] << ", " << q[1] << ", " << q[2];
    }
    EXPECT_GT(inside, 30);
    EXPECT_GT(outside, 30);

    // On a face, on an edge and beyond the box.
    const double on_face[3] = {0.5, 0.25, 1.0}, on_edge[3] = {1.0, 0.3, 0.0}, on_side[3] = {0.6, 0.8, 0.4};
    const double far[3] = {5, 0.5, 0.5};
    EXPECT_EQ(ag_pt_in_shell(on_face, cube, 1e-9), -1);
    EXPECT_EQ(ag_pt_in_shell(on_edge, cube, 1e-9), -1);
    EXPECT_EQ(ag_pt_in_shell(on_side, cyl, 1e-9), -1);
    EXPECT_EQ(ag_pt_in_shell(far, cube, 1e-9), 0);
    ag_free(&cube);
    ag_free(&cyl);
}

TEST_F(ShellRays, OuterFlagAndOpenShells)
{
    for (bool cylinder : {false, true}) {
        AG_SHELL* s = cylinder ? solid_test::cylinder_solid() : topo_test::cube_shell();
        s->outer = 0;
        EXPECT_EQ(ag_shell_set_outer(s), 1);
        EXPECT_EQ(s->outer, 1);
        EXPECT_EQ(ag_shell_set_outer(s), 0) << "a set flag is left";
        // Turned inside out, the same faces bound a cavity.
        ag_shell_flip(s);
        s->outer = 0;
        EXPECT_EQ(ag_shell_set_outer(s), 1);
        EXPECT_EQ(s->outer, -1);
        // A point in the region a cavity shell encloses is inside it.
        const double c[3] = {0.1, 0.2, 0.5};
        EXPECT_EQ(ag_pt_in_shell(c, s, 1e-9), 1);
        ag_free(&s);
    }
    // An open shell: two halves of a cylinder without ends.
    AG_SHELL* open = topo_test::split_cylinder();
    open->outer = 1;
    EXPECT_EQ(ag_shell_set_outer(open), 1);
    EXPECT_EQ(open->outer, 0);
    const double p[3] = {0, 0, 0.5};
    EXPECT_EQ(ag_pt_in_shell(p, open, 1e-9), 0);
    ag_free(&open);
}

TEST_F(ShellRays, ShellInShell)
{
    AG_SHELL* big = topo_test::cube_shell();
    AG_SHELL* small = topo_test::cube_shell();
    AG_SHELL* apart = topo_test::cube_shell();
    const double o[3] = {0, 0, 0}, in[3] = {1.0, 1.0, 1.0}, away[3] = {10, 0, 0};
    ag_scale(big, o, 3.0);
    ag_translate(small, in);
    ag_translate(apart, away);
    for (AG_SHELL* s : {big, small, apart})
        ag_box_invalidate(s);
    EXPECT_EQ(ag_shell_in_shell(small, big, 1e-9), 2);
    EXPECT_EQ(ag_shell_in_shell(big, small, 1e-9), 1);
    EXPECT_EQ(ag_shell_in_shell(apart, big, 1e-9), 0);
    for (AG_SHELL* s : {big, small, apart})
        ag_free(&s);
}

// With any one allocation refused (the shell's box, a ray, the edge/face
// intersection), a point's answer is the right one or "cannot tell", never
// a wrong inside or outside; so is one shell inside another.
TEST_F(ShellRays, RefusedAllocationsGiveTheAnswerOrCannotTell)
{
    AG_SHELL* cyl = solid_test::cylinder_solid();
    AG_SHELL* small = topo_test::cube_shell();
    const double shrink_at[3] = {0, 0, 0.25}, in[3] = {0.1, 0.1, 0.5}, corner[3] = {0.95, 0.95, 0.5};
    ag_scale(small, shrink_at, 0.2);
    struct Case {
        const double* p;
        int want;
    } cases[] = {{in, 1}, {corner, 0}};
    for (const Case& c : cases)
        for (long refusal = 0;; ++refusal) {
            SCOPED_TRACE(testing::Message() << c.p[0] << " refusal " << refusal);
            ag_box_invalidate(cyl);
            ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
            kernel_test::refuse_at() = refusal;
            const int got = ag_pt_in_shell(c.p, cyl, 1e-9);
            const bool refused = kernel_test::refuse_at() < 0;
            kernel_test::refuse_at() = -1;
            ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
            EXPECT_TRUE(got == c.want || (refused && got == -2)) << got;
            if (!refused)
                break;
        }
    for (long refusal = 0;; ++refusal) {
        SCOPED_TRACE(testing::Message() << "shell in shell, refusal " << refusal);
        ag_box_invalidate(cyl);
        ag_box_invalidate(small);
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = refusal;
        const int got = ag_shell_in_shell(small, cyl, 1e-9);
        const bool refused = kernel_test::refuse_at() < 0;
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        EXPECT_TRUE(got == 2 || (refused && got == -1)) << got;
        if (!refused)
            break;
    }
    EXPECT_EQ(ag_pt_in_shell(nullptr, cyl, 1e-9), -2);
    EXPECT_EQ(ag_pt_in_shell(in, nullptr, 1e-9), -2);
    EXPECT_EQ(ag_shell_in_shell(small, nullptr, 1e-9), -1);
    ag_free(&cyl);
    ag_free(&small);
}

}  // namespace
