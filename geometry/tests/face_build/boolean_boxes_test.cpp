// The topological half of a Boolean on two unit cubes, the second moved by
// half a unit along each axis.
#include <gtest/gtest.h>

#include "geometry/tests/face_face/boolean_pipeline.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"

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

// The whole Boolean of the offset cubes with the n-th allocation refused,
// for every n: it gives the union or no shell and an error, and either way
// every block comes back once the shells are freed and the kernel's pools
// given back.
TEST_F(BooleanBoxes, TheUnionIsWholeOrFailsWhenMemoryRunsOut)
{
    const double shift[3] = {0.5, 0.5, 0.5};
    for (long refusal = 0;; ++refusal) {
        SCOPED_TRACE(testing::Message() << "refusal " << refusal);
        ASSERT_LT(refusal, 100000);
        ag_cleanup();
        const long live = kernel_test::live_allocations();
        AG_SHELL* A = topo_test::cube_shell();
        AG_SHELL* B = topo_test::cube_shell();
        ASSERT_EQ(ag_translate(B, shift), 0);
        int err = 0;
        AG_SHELL* joined = nullptr;
        bool refused = false;
        {
            heard_errors::Recording recording;
            ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
            kernel_test::refuse_at() = refusal;
            joined = boolean_test::trim_and_join(A, B, &err);
            refused = kernel_test::refuse_at() < 0;
            kernel_test::refuse_at() = -1;
            ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        }
        if (joined) {
            EXPECT_EQ(err, 0);
            EXPECT_EQ(ag_ring_count(joined->face0), 12);
            EXPECT_EQ(ag_check(joined), 0);
        } else {
            EXPECT_TRUE(refused);
            EXPECT_NE(err, 0);
        }
        ag_free(&joined);
        ag_free(&A);
        ag_free(&B);
        ag_cleanup();
        ASSERT_EQ(kernel_test::live_allocations(), live) << "err " << err;
        if (!refused)
            break;
    }
}
