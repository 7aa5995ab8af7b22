// (u, v) curves against boundaries: which side of the parameter rectangle
// a curve runs along, and the nearest boundary point of a face with the
// rule for feet at an edge's joint.
#include <cmath>

#include "geometry/ag_uv_trim.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/uv_loop_fixtures.h"

namespace {

using UvCrvBnd = KernelTest;

TEST_F(UvCrvBnd, SideOfTheRectangle)
{
    using uv_test::make_spline;
    using uv_test::segment;
    AG_SURFACE* srf = uv_test::plane_srf(0, 1);
    struct Row {
        const char* name;
        AG_SPLINE* bs;
        int side;
    } rows[] = {
        {"segment on v = vmin", segment(0.2, 0, 0.7, 0, 0, 1), 2},
        {"segment on u = umin", segment(0, 0.9, 0, 0.1, 0, 1), 1},
        {"segment on u = umax", segment(1, 0.1, 1, 0.9, 0, 1), 3},
        {"segment on v = vmax", segment(0.9, 1, 0.1, 1, 0, 1), 4},
        {"inside", segment(0.2, 0.2, 0.7, 0.6, 0, 1), 0},
        // Starts on u = umin and comes back to it at its middle only.
        {"touching at the middle", make_spline({3, {0, 0, 0, 1, 1, 1}, {0, 0, 0.6, 0.3, -0.6, 0.6, 0, 1}, false}), 0},
    };
    for (Row& r : rows) {
        AG_CURVE* crv = ag_crv_from_bs(r.bs);
        EXPECT_EQ(ag_uv_crv_on_srf_bnd(crv, srf), r.side) << r.name;
        ag_free(&crv);
    }
    ag_free(&srf);
}

TEST_F(UvCrvBnd, NearestBoundaryPoint)
{
    AG_BOUNDARY* rect = uv_test::polygon({0, 0, 2, 0, 2, 1, 0, 1}, 0, nullptr);
    AG_FACE* face = ag_face_new(nullptr, nullptr, nullptr, uv_test::plane_srf(-5, 5), 0, 0, rect);
    AG_TEDGE* bottom = rect->te0;
    double Q[2], t = -1;
    AG_TEDGE* te = nullptr;
    AG_BOUNDARY* bnd = nullptr;
    const double P[2] = {0.7, -0.3};
    EXPECT_NEAR(ag_face_bnd_closest(Q, face, P, 0, &te, &bnd, &t), 0.3, 1e-12);
    EXPECT_EQ(te, bottom);
    EXPECT_EQ(bnd, rect);
    EXPECT_NEAR(Q[0], 0.7, 1e-12);
    // A foot at the joint (2, 0): on the following edge at its start for
    // direction 1, on the end of the bottom edge for -1.
    const double corner[2] = {2.1, -0.1};
    double d = ag_face_bnd_closest(Q, face, corner, 1, &te, &bnd, &t);
    EXPECT_NEAR(d, std::hypot(0.1, 0.1), 1e-12);
    EXPECT_EQ(te, bottom->next);
    EXPECT_EQ(t, 0.0);
    ag_face_bnd_closest(Q, face, corner, -1, &te, &bnd, &t);
    EXPECT_EQ(te, bottom);
    EXPECT_EQ(t, 1.0);
    ag_free(&face);
}

}  // namespace
