// The topological half of Booleans between the unit cube and curved solids.
#include <gtest/gtest.h>

#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/construct/boolean_pipeline.h"
#include "geometry/tests/kernel_fixture.h"

using BooleanCurved = KernelTest;

namespace {

// The sphere of radius r about c as a closed shell of one face: the
// collapsed sides lose their edges of no length (the seam sides come
// twinned).
AG_SHELL* sphere_shell(const double* c, double r)
{
    int code = 0;
    AG_SURFACE* srf = ag_srf_sphere(c, r, &code);
    AG_BOUNDARY* bnd = ag_srf_boundary(srf, 1);
    AG_TEDGE* te = bnd->te0;
    do {
        double P[3], Q[3], M[3];
        topo_test::point_at(te, false, P);
        topo_test::point_at(te, true, Q);
        topo_test::mid_point(te, M);
        if (ag_v_dist(P, Q, 3) < 1e-12 && ag_v_dist(P, M, 3) < 1e-12)
            ag_free(&te->edge);
        te = te->next;
    } while (te != bnd->te0);
    AG_FACE* f = ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, bnd);
    return ag_shell_new(nullptr, nullptr, nullptr, 1, f);
}

}  // namespace

TEST_F(BooleanCurved, SphereShellIsClosed)
{
    const double c[3] = {1, 0.5, 0.5};
    AG_SHELL* S = sphere_shell(c, 0.3);
    EXPECT_EQ(ag_shell_count_free_te(S, 0), 0);
    EXPECT_EQ(ag_check(S), 0) << ag_shell_check_report(S, 2);
    ag_free(&S);
}

TEST_F(BooleanCurved, CubeAndSphere)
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
    ag_free(&joined);
    ag_free(&A);
    ag_free(&B);
}
