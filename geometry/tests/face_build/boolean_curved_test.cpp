// The topological half of Booleans between the unit cube and curved
// solids, measured by quadrature over the trimmed faces.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/tests/face_build/face_measures.h"
#include "geometry/tests/face_face/boolean_pipeline.h"
#include "geometry/tests/face_face/curved_solids.h"
#include "geometry/tests/kernel_fixture.h"

using BooleanCurved = KernelTest;

using curved_solids::cylinder_shell;
using curved_solids::sphere_shell;

// The fixture itself: closed, and its measures those of the sphere (the
// quadrature over a face bounded by seam and pole sides).
TEST_F(BooleanCurved, SphereShellIsClosed)
{
    const double c[3] = {1, 0.5, 0.5};
    AG_SHELL* S = sphere_shell(c, 0.3);
    EXPECT_EQ(ag_shell_count_free_te(S, 0), 0);
    EXPECT_EQ(ag_check(S), 0) << ag_shell_check_report(S, 2);
    double area, volume;
    face_measures::shell(S, &area, &volume);
    EXPECT_NEAR(area, 4 * M_PI * 0.09, 1e-12);
    EXPECT_NEAR(volume, 4.0 / 3 * M_PI * 0.027, 1e-12);
    ag_free(&S);
}

// The sphere of radius 0.3 about the middle of the cube's face x = 1 (its
// poles off that plane): the cut is one closed circle through the seam.
// The cube face keeps a hole, the sphere its half outside the cube: the
// union, seven faces, closed and every edge twinned.
TEST_F(BooleanCurved, TheUnionOfTheCubeAndASphereOnItsFace)
{
    const double c[3] = {1, 0.5, 0.5};
    AG_SHELL* A = topo_test::cube_shell();
    AG_SHELL* B = sphere_shell(c, 0.3);
    int err = 0;
    AG_SHELL* joined = boolean_test::trim_and_join(A, B, &err);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ag_ring_count(joined->face0), 7);
    EXPECT_EQ(ag_shell_count_free_te(joined, 0), 0);
    EXPECT_EQ(ag_check(joined), 0) << ag_shell_check_report(joined, 2);
    double area, volume;
    face_measures::shell(joined, &area, &volume);
    EXPECT_NEAR(area, 6 + M_PI * 0.09, 1e-12);
    EXPECT_NEAR(volume, 1 + 2.0 / 3 * M_PI * 0.027, 1e-12);
    ag_free(&joined);
    ag_free(&A);
    ag_free(&B);
}

TEST_F(BooleanCurved, CylinderShellIsClosed)
{
    AG_SHELL* C = cylinder_shell(0, 0, 0, 1);
    EXPECT_EQ(ag_shell_count_free_te(C, 0), 0);
    EXPECT_EQ(ag_check(C), 0) << ag_shell_check_report(C, 2);
    double area, volume;
    face_measures::shell(C, &area, &volume);
    EXPECT_NEAR(area, 4 * M_PI, 1e-12);
    EXPECT_NEAR(volume, M_PI, 1e-12);
    ag_free(&C);
}

// The cylinder of radius r = 0.25 about the vertical through (0.85, 0.55),
// from z = 0.4 to 0.65, standing d = 0.15 out of the cube's face x = 1:
// the cut on that face is the rectangle [0.35, 0.75] x [0.4, 0.65] (two
// generators, two lines of the discs). The union keeps the cube with that
// hole, the side's arc outside the cube and two disc segments: nine faces,
// area 6 - 2 c h + 2 r a h + 2 s and volume 1 + s h, with h = r, c the
// half chord, a the half angle of the arc and s the segment's area.
TEST_F(BooleanCurved, TheUnionOfTheCubeAndACylinderThroughItsFace)
{
    AG_SHELL* A = topo_test::cube_shell();
    const double r = 0.25, d = 0.15, h = r;
    AG_SHELL* B = cylinder_shell(1 - d, 0.55, 0.4, r);
    int err = 0;
    AG_SHELL* joined = boolean_test::trim_and_join(A, B, &err);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ag_ring_count(joined->face0), 9);
    EXPECT_EQ(ag_shell_count_free_te(joined, 0), 0);
    EXPECT_EQ(ag_check(joined), 0) << ag_shell_check_report(joined, 2);
    double area, volume;
    face_measures::shell(joined, &area, &volume);
    const double c = std::sqrt(r * r - d * d), a = std::acos(d / r), seg = r * r * a - d * c;
    EXPECT_NEAR(area, 6 - 2 * c * h + 2 * r * a * h + 2 * seg, 1e-12);
    EXPECT_NEAR(volume, 1 + seg * h, 1e-12);
    ag_free(&joined);
    ag_free(&A);
    ag_free(&B);
}

// The same cylinder with its axis on the face x = 1, through (1, 0.5): the
// side's seam generator lies in that plane and each disc's circle starts
// and ends on it. The union keeps the half outside the cube: the cube's
// six faces (x = 1 with a rectangular hole), the half side and two half
// discs, area 6 - 2 r h + pi r h + pi r^2 and volume 1 + pi r^2 h / 2.
TEST_F(BooleanCurved, TheUnionOfTheCubeAndACylinderAboutAnAxisInItsFace)
{
    AG_SHELL* A = topo_test::cube_shell();
    const double r = 0.25, h = r;
    AG_SHELL* B = cylinder_shell(1, 0.5, 0.4, r);
    int err = 0;
    AG_SHELL* joined = boolean_test::trim_and_join(A, B, &err);
    EXPECT_EQ(err, 0);
    if (joined) {
        EXPECT_EQ(ag_ring_count(joined->face0), 9);
        EXPECT_EQ(ag_shell_count_free_te(joined, 0), 0);
        EXPECT_EQ(ag_check(joined), 0) << ag_shell_check_report(joined, 2);
        double area, volume;
        face_measures::shell(joined, &area, &volume);
        EXPECT_NEAR(area, 6 - 2 * r * h + M_PI * r * h + M_PI * r * r, 1e-12);
        EXPECT_NEAR(volume, 1 + M_PI * r * r * h / 2, 1e-12);
    }
    EXPECT_NE(joined, nullptr);
    ag_free(&joined);
    ag_free(&A);
    ag_free(&B);
}

// The sphere on the cube's face with the n-th allocation refused, for
// every n: the union or no shell and an error, every block given back. A
// box that could not be made hid the cube's edges' crossings with the
// sphere (no shell, no error) or made a circle's spline look open (a union
// its own check refused), and a closed cut that failed kept its loop.
TEST_F(BooleanCurved, TheUnionWithTheSphereIsWholeOrFailsWhenMemoryRunsOut)
{
    const double c[3] = {1, 0.5, 0.5};
    boolean_test::refusal_sweep(
        topo_test::cube_shell, [&] { return sphere_shell(c, 0.3); }, 7);
}

// The cylinder about an axis in the cube's face with the n-th allocation
// refused, for every n: the union or no shell and an error, every block
// given back. When the cylinder/plane closed form gives up the general
// route's edges reach the trimming, and a face whose loops were half made
// into boundaries when it failed left them owned by nothing.
TEST_F(BooleanCurved, TheUnionWithTheCylinderInItsFaceIsWholeOrFailsWhenMemoryRunsOut)
{
    boolean_test::refusal_sweep(
        topo_test::cube_shell, [] { return cylinder_shell(1, 0.5, 0.4, 0.25); }, 9);
}
