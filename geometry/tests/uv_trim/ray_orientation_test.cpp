// A loop's orientation from the first crossing of a line across its box:
// rectangles and a round hole both ways, and a loop that cannot be
// decided, which is answered as such and reported.
#include "geometry/ag_uv_trim.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using RayOrientation = KernelTest;

int g_code = 0, g_detail = 0;
void record_error(int code, int a, int, int, int* status)
{
    g_code = code;
    g_detail = a;
    if (status)
        *status = code;
}

TEST_F(RayOrientation, CounterClockwiseIsOneClockwiseZero)
{
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0};
    struct {
        double u1, v1;
    } boxes[] = {{2, 1}, {1, 3}, {1, 1}};  // cut vertically, horizontally, on a square
    for (auto& b : boxes) {
        AG_SURFACE* srf = topo_test::plane(O, X, Y);
        ag_srf_reparam_u(srf, 0, b.u1);
        ag_srf_reparam_v(srf, 0, b.v1);
        AG_FACE* face = ag_face_from_srf(srf);
        int err = 0;
        EXPECT_EQ(ag_bnd_ray_orientation(face->ob, &err), 1) << b.u1 << " x " << b.v1;
        EXPECT_EQ(err, 0);
        ag_bd_reverse(face->ob);
        EXPECT_EQ(ag_bnd_ray_orientation(face->ob, &err), 0) << b.u1 << " x " << b.v1;
        EXPECT_EQ(ag_bnd_ray_orientation1(face->ob), 0);
        ag_free(&face);
    }
    // The window cut out of a cylinder face runs clockwise; its outer loop
    // counter-clockwise.
    AG_FACE* holed = topo_test::cylinder_face_with_hole();
    int err = 0;
    EXPECT_EQ(ag_bnd_ray_orientation(holed->ob, &err), 1);
    EXPECT_EQ(ag_bnd_ray_orientation(holed->ob->next, &err), 0);
    EXPECT_EQ(err, 0);
    ag_free(&holed);
}

// A loop collapsed to a point cannot be decided: the answer says so (it
// used to be 1, as for a counter-clockwise loop) and the report reaches
// the caller.
TEST_F(RayOrientation, AnUndecidableLoopIsReportedAndNotAnswered)
{
    const double P[2] = {0.5, 0.5};
    AG_TEDGE* te =
        ag_te_new(nullptr, nullptr, nullptr, nullptr, 0, 0, -1, 0, topo_test::line(P, P, 2, 0, 1), 0, nullptr);
    AG_BOUNDARY* bnd = ag_bnd_new(nullptr, nullptr, nullptr, 0, te);
    ag_set_error_fn(record_error);
    int err = 0;
    EXPECT_EQ(ag_bnd_ray_orientation(bnd, &err), -1);
    EXPECT_EQ(err, 7760);
    EXPECT_EQ(g_code, 7760);
    EXPECT_EQ(g_detail, 2);
    g_code = 0;
    EXPECT_EQ(ag_bnd_ray_orientation1(bnd), -1);
    EXPECT_EQ(g_code, 0) << "the quiet form reports nothing";
    ag_set_error_fn(nullptr);
    ag_free(&bnd);
}

}  // namespace
