// The union of two unit cubes (the second moved by half a unit along each
// axis) after trimming and joining, against OpenCASCADE's Boolean of the
// same boxes measured by GProp_GProps.
#include <gtest/gtest.h>

#include "geometry/tests/face_face/boolean_pipeline.h"
#include "geometry/tests/face_build/occt/occt_solids.h"
#include "geometry/tests/kernel_fixture.h"

using OcctBooleanBoxes = KernelTest;

TEST_F(OcctBooleanBoxes, UnionAreaAndVolumeAgree)
{
    for (double s : {0.5, 0.25, 0.75}) {
        SCOPED_TRACE(s);
        AG_SHELL* A = topo_test::cube_shell();
        AG_SHELL* B = topo_test::cube_shell();
        const double shift[3] = {s, s, s};
        ag_translate(B, shift);
        int err = 0;
        AG_SHELL* joined = boolean_test::trim_and_join(A, B, &err);
        ASSERT_NE(joined, nullptr);
        EXPECT_EQ(ag_check(joined), 0);
        double area, volume;
        boolean_test::plane_shell_measures(joined, &area, &volume);

        double occt_area, occt_volume;
        ASSERT_TRUE(occt_solids::fuse_measures(occt_solids::cube(0), occt_solids::cube(s), &occt_area, &occt_volume));
        EXPECT_NEAR(area, occt_area, 1e-6 * occt_area);
        EXPECT_NEAR(volume, occt_volume, 1e-6 * occt_volume);
        ag_free(&joined);
        ag_free(&A);
        ag_free(&B);
    }
}
