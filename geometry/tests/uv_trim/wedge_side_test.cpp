// Oriented face normals and wedge tests: the normal follows flipnorm,
// directions clearly on one side are answered from the tangent plane
// alone, ties go to the curvatures (equal ones to strict_off, a sphere's
// bending against a plane's), a tie at a pole is an error, and a missing
// third face answers 1.
#include <cmath>
#include <vector>

#include "geometry/ag_snode_deriv.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"
#include "geometry/tests/topology/uv_loop_fixtures.h"

namespace {

using WedgeSide = KernelTest;

std::vector<int>& errors()
{
    static std::vector<int> e;
    return e;
}

void record(int code, int sub, int, int, int*) { errors().insert(errors().end(), {code, sub}); }

struct Faces {
    AG_FACE* plane = ag_face_from_srf(uv_test::plane_srf(-1, 1));  // z = 0, normal +z
    AG_FACE* sphere = topo_test::sphere_face();
    ~Faces()
    {
        ag_free(&plane);
        ag_free(&sphere);
    }
};

TEST_F(WedgeSide, OrientedNormal)
{
    Faces f;
    double P[3], n[3];
    ASSERT_GE(ag_face_pt_normal(0.2, 0.3, f.plane, P, n), 0);
    EXPECT_EQ(n[2], 1.0);
    f.plane->flipnorm = 1;
    ag_face_pt_normal(0.2, 0.3, f.plane, P, n);
    EXPECT_EQ(n[2], -1.0);
    AG_SNODE_DERIV2 rec;
    AG_SNODE* g = ag_snode_deriv2_init(&rec);
    ag_srf_eval_derivs(0.2, 0.3, 2, 2, f.plane->srf, g);
    const double uv[2] = {0.2, 0.3};
    ASSERT_EQ(ag_face_normal_nodes(uv, f.plane, g, n), 1);
    EXPECT_EQ(n[2], -1.0);
    EXPECT_EQ(ag_face_pt_normal(0, 0, nullptr, P, n), -1);
}

TEST_F(WedgeSide, TangentPlaneAndTies)
{
    Faces f;
    errors().clear();
    ag_set_error_fn(record);
    const double uv[2] = {0.0, 0.0}, d[3] = {1, 0, 0};
    const double left[3] = {0, 1, 0}, right[3] = {0, -1, 0}, up[3] = {0, 0, 1};
    int err = 0;
    // Y = d x n3 = -y: a direction a with Y . a < 0 is on the inner side.
    EXPECT_EQ(ag_xff_wedge_side2(0, d, left, f.plane, f.plane, f.plane, uv, uv, uv, &err), 1);
    EXPECT_EQ(ag_xff_wedge_side2(0, d, right, f.plane, f.plane, f.plane, uv, uv, uv, &err), 0);
    // a along the normal: a tie, decided by curvatures; all planes, equal.
    EXPECT_EQ(ag_xff_wedge_side2(0, d, up, f.plane, f.plane, f.plane, uv, uv, uv, &err), 0);
    EXPECT_EQ(ag_xff_wedge_side2(1, d, up, f.plane, f.plane, f.plane, uv, uv, uv, &err), 1);
    // The two-edge form: b clearly on the outer side of a's wedge.
    const double b[3] = {1, 1, 0};
    EXPECT_EQ(ag_xff_wedge_side(0, d, left, b, f.plane, f.plane, f.plane, uv, uv, uv, &err), 1);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(err, 0);
    // A sphere as F1 against the plane as F3 at the tie: the sphere bends
    // away from its outward normal, below the plane's zero curvature.
    const double equator[2] = {0.75, 0.5};  // (0, -1, 0), where d is tangent
    int e1 = 0;
    int r = ag_xff_wedge_side2(1, d, up, f.sphere, f.plane, f.plane, equator, uv, uv, &e1);
    EXPECT_EQ(e1, 0);
    EXPECT_EQ(r, 0);
    // Turned inside out, the sphere bends towards its normal: above.
    f.sphere->flipnorm = 1;
    EXPECT_EQ(ag_xff_wedge_side2(0, d, up, f.sphere, f.plane, f.plane, equator, uv, uv, &e1), 1);
    f.sphere->flipnorm = 0;
    // No third face: 1.
    EXPECT_EQ(ag_xff_wedge_side(0, d, left, b, f.plane, f.plane, nullptr, uv, uv, uv, &err), 1);
    ag_set_error_fn(nullptr);
}

TEST_F(WedgeSide, TieAtAPoleIsAnError)
{
    Faces f;
    errors().clear();
    ag_set_error_fn(record);
    // At the sphere's north pole (outward normal +z): X . b > 0, Y . b
    // clear, Y . a a tie: the curvatures would be needed at the pole.
    const double pole[2] = {0.3, 1.0}, d[3] = {1, 0, 0}, a[3] = {0, 0, 1};
    const double b[3] = {0, -std::sqrt(0.5), -std::sqrt(0.5)};
    int err = 0;
    EXPECT_EQ(ag_xff_wedge_side(0, d, a, b, f.sphere, f.sphere, f.sphere, pole, pole, pole, &err), 0);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(errors(), (std::vector<int>{6877, 3}));
    ag_set_error_fn(nullptr);
}

}  // namespace
