// The contact class of two faces at a common point: parallel normals the
// same way or opposite, and whether the surfaces run together there.
#include <cmath>

#include "geometry/ag_curve_surface.h"
#include "geometry/ag_ff_contact.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"

namespace {

class FfContactTangency : public OwningKernelTest {
protected:
    AG_FACE* face(AG_SURFACE* srf, int flip = 0)
    {
        return own(ag_face_new(nullptr, nullptr, nullptr, srf, flip, 0, ag_srf_boundary(srf, 1)));
    }
    // The plane z = 0 over [-1, 1]^2 turned by angle (radians) about x.
    AG_FACE* floor(double angle, int flip = 0)
    {
        const double p[3] = {-1, -std::cos(angle), -std::sin(angle)};
        const double a[3] = {2, 0, 0}, b[3] = {0, 2 * std::cos(angle), 2 * std::sin(angle)};
        const double rect[4] = {0, 0, 1, 1};
        return face(ag_srf_plane_rect(p, a, b, rect), flip);
    }
    // The cylinder of radius 1 along x at height 1: it lies on the floor.
    AG_FACE* roller(int flip = 0)
    {
        const double p[3] = {-1, 0, 1}, q[3] = {1, 0, 1};
        int code = 0;
        return face(ag_srf_cylinder(p, q, 1.0, &code), flip);
    }
};

const double kUp[3] = {0, 0, 1}, kDown[3] = {0, 0, -1}, kSide[3] = {0, 1, 0};
const double kMid[2] = {0.5, 0.5};

TEST_F(FfContactTangency, PlanesAreParallelOnlyWhenTheCrossProductIsSmall)
{
    AG_FACE* A = floor(0.0);
    const double tilt = 0.1 * M_PI / 180.0;
    const double tilted[3] = {0, -std::sin(tilt), std::cos(tilt)};
    // Within half a degree by the angle, but far from parallel for faces of
    // this size.
    EXPECT_EQ(ag_ff_contact_tangency(A, kMid, kUp, floor(tilt), kMid, tilted), 0);
    EXPECT_EQ(ag_ff_contact_tangency(A, kMid, kUp, floor(0.0), kMid, kUp), 2);
    EXPECT_EQ(ag_ff_contact_tangency(A, kMid, kUp, floor(0.0), kMid, kDown), -2);
    // One face turned over reverses the sense.
    EXPECT_EQ(ag_ff_contact_tangency(A, kMid, kUp, floor(0.0, 1), kMid, kUp), -2);
    EXPECT_EQ(ag_ff_contact_tangency(A, kMid, kUp, floor(0.0), kMid, kSide), 0);
}

TEST_F(FfContactTangency, CurvedFacesTangentOrCoinciding)
{
    AG_FACE* plane = floor(0.0);
    AG_FACE* cyl = roller();
    const double O[3] = {0, 0, 0};
    double uv[2], dist = 0;
    int err = 0;
    ASSERT_TRUE(ag_srf_special_project(cyl->srf, O, &uv[0], &uv[1], 1e-9, &dist, &err));
    // The cylinder on the floor touches it along a line: tangent, the
    // surfaces apart; its outward normal points down at the contact.
    EXPECT_EQ(ag_ff_contact_tangency(plane, kMid, kUp, cyl, uv, kDown), -1);
    EXPECT_EQ(ag_ff_contact_tangency(plane, kMid, kUp, roller(1), uv, kDown), 1);
    // A copy of the cylinder coincides with it, either way round.
    EXPECT_EQ(ag_ff_contact_tangency(cyl, uv, kDown, roller(), uv, kDown), 2);
    EXPECT_EQ(ag_ff_contact_tangency(cyl, uv, kDown, roller(), uv, kUp), -2);
    EXPECT_EQ(ag_ff_contact_tangency(plane, kMid, kUp, cyl, uv, kSide), 0);
    EXPECT_EQ(ag_ff_contact_tangency(plane, kMid, nullptr, cyl, uv, kDown), 0);
    EXPECT_EQ(ag_ff_contact_tangency(nullptr, kMid, kUp, cyl, uv, kDown), 0);
}

}  // namespace
