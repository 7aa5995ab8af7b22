// The topological half of a Boolean on two unit cubes, the second moved by
// half a unit along each axis.
#include <gtest/gtest.h>

#include "geometry/tests/face_face/boolean_pipeline.h"
#include "geometry/tests/kernel_fixture.h"

using BooleanBoxes = KernelTest;

// The new edges run so that each trimmed face keeps its part outside the
// other cube: the union, twelve faces (three of each cube cut to an L), area
// 12 - 6 / 4 and volume 2 - 1 / 8, closed and every edge twinned.
TEST_F(BooleanBoxes, TheUnionOfCubesOffsetByHalf)
{
    AG_SHELL* A = topo_test::cube_shell();
    AG_SHELL* B = topo_test::cube_shell();
    const double shift[3] = {0.5, 0.5, 0.5};
    ag_translate(B, shift);
    int err = 0;
    AG_SHELL* joined = boolean_test::trim_and_join(A, B, &err);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ag_ring_count(joined->face0), 12);
    EXPECT_EQ(ag_shell_count_free_te(joined, 0), 0);
    EXPECT_EQ(ag_check(joined), 0) << ag_shell_check_report(joined, 2);
    double area, volume;
    boolean_test::plane_shell_measures(joined, &area, &volume);
    EXPECT_NEAR(area, 10.5, 1e-12);
    EXPECT_NEAR(volume, 1.875, 1e-12);
    EXPECT_EQ(A->face0, nullptr);
    EXPECT_EQ(B->face0, nullptr);
    ag_free(&joined);
    ag_free(&A);
    ag_free(&B);
}

// Cubes that do not meet have no cut: the Boolean's entry gives no new
// shell and no error, and leaves both shells whole.
TEST_F(BooleanBoxes, CubesApartGiveNoShellAndNoError)
{
    AG_SHELL* A = topo_test::cube_shell();
    AG_SHELL* B = topo_test::cube_shell();
    const double shift[3] = {3, 0, 0};
    ag_translate(B, shift);
    int err = -1;
    EXPECT_EQ(ag_shell_shell_trim_join(A, B, 1e-9, 0, &err), nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ag_ring_count(A->face0), 6);
    EXPECT_EQ(ag_ring_count(B->face0), 6);
    EXPECT_EQ(ag_check(A), 0);
    ag_free(&A);
    ag_free(&B);
}

namespace {

// The second cube: the first moved by half a unit along each axis.
AG_SHELL* offset_cube()
{
    AG_SHELL* B = topo_test::cube_shell();
    const double shift[3] = {0.5, 0.5, 0.5};
    EXPECT_EQ(ag_translate(B, shift), 0);
    return B;
}

}  // namespace

// The whole Boolean of the offset cubes with the n-th allocation refused,
// for every n: the union or no shell and an error, every block given back.
// A cut whose boundary chain could not be made monotone left what it had
// cut away off every boundary, and a joined shell that could not be made
// left both shells on one ring of faces.
TEST_F(BooleanBoxes, TheUnionIsWholeOrFailsWhenMemoryRunsOut)
{
    boolean_test::refusal_sweep(topo_test::cube_shell, offset_cube, 12);
}

namespace {

// A bar [-0.5, 1.5] x [0.4, 0.6] x [0.5, 1.5] through the cube's top: its
// sides cut the cube's top face in two.
AG_SHELL* bar()
{
    AG_SHELL* B = topo_test::cube_shell();
    const double m[16] = {2, 0, 0, -0.5, 0, 0.2, 0, 0.4, 0, 0, 1, 0.5, 0, 0, 0, 1};
    EXPECT_EQ(ag_transform_4x4(B, m), 0);
    return B;
}

}  // namespace

// The union: the cube's top in two faces, the bar's bottom in two, the
// faces the bar passes through notched; fourteen faces enclosing the cube
// and the bar less what they share (the measures take the faces' (u, v)
// areas, so only the volume is the union's).
TEST_F(BooleanBoxes, TheUnionWithABarAcrossTheTop)
{
    AG_SHELL* A = topo_test::cube_shell();
    AG_SHELL* B = bar();
    int err = 0;
    AG_SHELL* joined = boolean_test::trim_and_join(A, B, &err);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ag_ring_count(joined->face0), 14);
    EXPECT_EQ(ag_shell_count_free_te(joined, 0), 0);
    EXPECT_EQ(ag_check(joined), 0) << ag_shell_check_report(joined, 2);
    double area, volume;
    boolean_test::plane_shell_measures(joined, &area, &volume);
    EXPECT_NEAR(volume, 1 + 0.4 - 0.1, 1e-12);
    ag_free(&joined);
    ag_free(&A);
    ag_free(&B);
}

// The same with the n-th allocation refused, for every n: where a face cut
// in two could not be made, the loops not yet made into faces were owned by
// nothing.
TEST_F(BooleanBoxes, TheUnionWithABarIsWholeOrFailsWhenMemoryRunsOut)
{
    boolean_test::refusal_sweep(topo_test::cube_shell, bar, 14);
}
