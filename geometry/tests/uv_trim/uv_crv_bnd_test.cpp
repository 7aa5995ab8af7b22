// (u, v) curves against boundaries: which side of the parameter rectangle
// a curve runs along, the nearest boundary point of a face with the rule
// for feet at an edge's joint, and the run of edges a curve along a loop
// covers.
#include <cmath>
#include <vector>

#include "geometry/ag_uv_trim.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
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

// With the n-th allocation refused, for every n: the curve's side, or -1
// when it cannot be told; never "along no side" for a curve on one.
TEST_F(UvCrvBnd, TheSideOrAFailureWhenMemoryRunsOut)
{
    AG_SURFACE* srf = uv_test::plane_srf(0, 1);
    bool refused = true;
    for (long n = 0; refused; ++n) {
        SCOPED_TRACE(n);
        AG_CURVE* crv = ag_crv_from_bs(uv_test::segment(0.2, 0, 0.7, 0, 0, 1));
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = n;
        const int side = ag_uv_crv_on_srf_bnd(crv, srf);
        refused = kernel_test::refuse_at() < 0;
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        EXPECT_EQ(side, refused && side < 0 ? -1 : 2);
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

// A 2 x 1 rectangle's loop (bottom, right, top, left, each edge's pedge
// over [0, 1]), searched for through a ring whose first face lies on the
// plane z = 1 (the same (u, v), other points): curves along one edge,
// across a corner, over three edges, both ways, and curves that leave the
// loop.
TEST_F(UvCrvBnd, RunOfEdgesAlongALoop)
{
    using uv_test::chain;
    using uv_test::segment;
    AG_BOUNDARY* rect = uv_test::polygon({0, 0, 2, 0, 2, 1, 0, 1}, 0, nullptr);
    AG_BOUNDARY* elsewhere = uv_test::polygon({0, 0, 2, 0, 2, 1, 0, 1}, 0, nullptr);
    AG_FACE* other = ag_face_new(nullptr, nullptr, nullptr, uv_test::plane_srf(-5, 5, 1.0), 0, 0, elsewhere);
    AG_FACE* face = ag_face_new(nullptr, other, nullptr, uv_test::plane_srf(-5, 5), 0, 0, rect);
    AG_TEDGE* bottom = rect->te0;
    AG_TEDGE* right = bottom->next;
    AG_TEDGE* top = right->next;
    AG_TEDGE* left = top->next;
    // A polyline through the points, one segment per leg, parameters 0, 1, ...
    auto path = [](std::vector<double> p) {
        std::vector<AG_SPLINE*> legs;
        for (size_t i = 2; i + 1 < p.size(); i += 2)
            legs.push_back(segment(p[i - 2], p[i - 1], p[i], p[i + 1], double(i / 2 - 1), double(i / 2)));
        return chain(legs);
    };
    struct Row {
        const char* name;
        std::vector<double> pts;
        int found, count, dir;
        AG_TEDGE *first, *last;
        double t_first, t_last;
    } rows[] = {
        {"along the bottom", {0.3, 0, 1.5, 0}, 1, 1, 1, bottom, bottom, 0.15, 0.75},
        {"along the bottom backwards", {1.5, 0, 0.3, 0}, 1, 1, -1, bottom, bottom, 0.75, 0.15},
        {"the whole bottom, corner to corner", {0, 0, 2, 0}, 1, 1, 1, bottom, bottom, 0, 1},
        {"round a corner", {1, 0, 2, 0, 2, 0.5}, 1, 2, 1, bottom, right, 0.5, 0.5},
        {"round a corner backwards", {2, 0.5, 2, 0, 1, 0}, 1, 2, -1, right, bottom, 0.5, 0.5},
        {"over three edges", {2, 0.5, 2, 1, 0, 1, 0, 0.5}, 1, 3, 1, right, left, 0.5, 0.5},
        {"inside", {0.5, 0.5, 1.5, 0.5}, 0, 0, 0, nullptr, nullptr, 0, 0},
        {"running off the loop", {1, 0, 3, 0}, 0, 0, 0, nullptr, nullptr, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        AG_CURVE* crv = path(r.pts);
        AG_FACE* got = nullptr;
        AG_TEDGE *first = nullptr, *last = nullptr;
        int count = 0, dir = 0;
        double ta = -1, tb = -1;
        EXPECT_EQ(ag_uv_crv_bnd_run(face, crv, other, &got, &count, &first, &last, &ta, &tb, &dir), r.found);
        if (r.found) {
            EXPECT_EQ(got, face);
            EXPECT_EQ(count, r.count);
            EXPECT_EQ(dir, r.dir);
            EXPECT_EQ(first, r.first);
            EXPECT_EQ(last, r.last);
            EXPECT_NEAR(ta, r.t_first, 1e-9);
            EXPECT_NEAR(tb, r.t_last, 1e-9);
        }
        ag_free(&crv);
    }
    // Once the face has left the ring, the other face alone holds no face
    // with its interior point.
    AG_CURVE* crv = path({0.3, 0, 1.5, 0});
    ag_face_free((void**)&face);
    AG_BOUNDARY* again = uv_test::polygon({0, 0, 2, 0, 2, 1, 0, 1}, 0, nullptr);
    AG_FACE* alone = ag_face_new(nullptr, nullptr, nullptr, uv_test::plane_srf(-5, 5), 0, 0, again);
    EXPECT_EQ(ag_uv_crv_bnd_run(alone, crv, other, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(ag_uv_crv_bnd_run(alone, crv, alone, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    ag_free(&crv);
    ag_free(&alone);
    ag_free(&other);
}

}  // namespace
