// Planes and bilinear patches from corners, frames and boxes: where their
// corners land, how they are parametrised and typed, and which corner sets
// they refuse.
#include <cmath>

#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

// Checks planes and bilinear patches against corners and domains worked out by hand. Each test
// builds a surface, compares its domain through expect_domain and its points through expect_pt,
// then frees it through the address of its pointer. Refused input is expected to give a null
// surface, so those calls leave nothing to free.
class SurfacePlaneTest : public KernelTest {};

void expect_pt(AG_SURFACE* s, double u, double v, const double* want)
{
    // A fatal assertion in a helper leaves only the helper: if evaluation fails, the unwritten P
    // is not compared, but the calling test goes on.
    double P[3];
    ASSERT_GE(ag_srf_eval_pt(u, v, s, P), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(P[i], want[i], 1e-12) << "at (" << u << ", " << v << ") coordinate " << i;
}

void expect_domain(AG_SURFACE* s, double u0, double u1, double v0, double v1)
{
    double u[2], v[2];
    ag_srf_domain(s, u, v);
    EXPECT_DOUBLE_EQ(u[0], u0);
    EXPECT_DOUBLE_EQ(u[1], u1);
    EXPECT_DOUBLE_EQ(v[0], v0);
    EXPECT_DOUBLE_EQ(v[1], v1);
}

TEST_F(SurfacePlaneTest, ThreePointPlaneIsParametrisedByDistance)
{
    // From p to q is (3, 4, 0), length 5, and from p to r is (0, 0, 2), length 2, hence the domain
    // [0, 5] x [0, 2]. The far corner is q + r - p = (4, 6, 5).
    const double p[3] = {1, 2, 3}, q[3] = {4, 6, 3}, r[3] = {1, 2, 5}, far[3] = {4, 6, 5};
    AG_SURFACE* s = ag_srf_plane_3pt(p, q, r);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->stype, AG_SRF_PLANE);
    expect_domain(s, 0, 5, 0, 2);
    expect_pt(s, 0, 0, p);
    expect_pt(s, 5, 0, q);
    expect_pt(s, 0, 2, r);
    expect_pt(s, 5, 2, far);
    EXPECT_EQ(ag_srf_check(s), 0);
    ag_srf_free((void**)&s);
}

TEST_F(SurfacePlaneTest, RectanglePlaneSpansTheRectangleOfItsFrame)
{
    // The rectangle is ordered u0, v0, u1, v1, and a point is p + u a + v b with a and b at their
    // given lengths: (-1, 0.5) gives (0, 0, 1) + (-2, 0, 0) + (0, 0.5, 0.5) = (-2, 0.5, 1.5).
    const double p[3] = {0, 0, 1}, a[3] = {2, 0, 0}, b[3] = {0, 1, 1}, rect[4] = {-1, 0.5, 3, 2};
    AG_SURFACE* s = ag_srf_plane_rect(p, a, b, rect);
    ASSERT_NE(s, nullptr);
    expect_domain(s, -1, 3, 0.5, 2);
    const double c00[3] = {-2, 0.5, 1.5}, c11[3] = {6, 2, 3}, mid[3] = {1, 1, 2};
    expect_pt(s, -1, 0.5, c00);
    expect_pt(s, 3, 2, c11);
    expect_pt(s, 0.5, 1, mid);
    ag_srf_free((void**)&s);

    // A direction need not be exactly zero to be refused; a length of 1e-9 is enough, in either
    // place.
    const double tiny[3] = {1e-9, 0, 0};
    EXPECT_EQ(ag_srf_plane_rect(p, tiny, b, rect), nullptr);
    EXPECT_EQ(ag_srf_plane_rect(p, a, tiny, rect), nullptr);
}

TEST_F(SurfacePlaneTest, BoxPlaneCoversTheBoxCentredOnItsProjection)
{
    double lo[3] = {0, 0, 0}, hi[3] = {2, 4, 6};
    AG_BOX box = {lo, hi};
    const double p[3] = {0, 0, 10}, n[3] = {0, 0, 2};
    AG_SURFACE* s = ag_srf_plane_box(p, n, &box);
    ASSERT_NE(s, nullptr);
    double u[2], v[2], P[3], N[3];
    ag_srf_domain(s, u, v);
    EXPECT_DOUBLE_EQ(u[1] - u[0], 18.0);  // 1.5 times the L1 diagonal 12
    EXPECT_DOUBLE_EQ(v[1] - v[0], 18.0);
    // The box centre (1, 2, 3) drops onto the plane z = 10 at (1, 2, 10), which must be the middle
    // of the domain.
    ag_srf_eval_pt((u[0] + u[1]) / 2, (v[0] + v[1]) / 2, s, P);
    EXPECT_NEAR(P[0], 1, 1e-12);
    EXPECT_NEAR(P[1], 2, 1e-12);
    EXPECT_NEAR(P[2], 10, 1e-12);
    ASSERT_GE(ag_srf_normal(u[0], v[0], s, N), 0);
    EXPECT_NEAR(std::fabs(N[2]), 1.0, 1e-12);
    ag_srf_free((void**)&s);
}

TEST_F(SurfacePlaneTest, BilinearPatchesAreTypedOrRefusedByTheirCorners)
{
    // Corners go round the patch. The bow tie's second and fourth sides cross at (1, 1); the
    // dart's third corner lies inside the triangle of the others. The stype of a refused row is
    // not read.
    struct Case {
        const char* name;
        double c[4][3];
        bool made;
        int stype;
    } cases[] = {
        {"convex planar", {{0, 0, 0}, {2, 0, 0}, {3, 2, 0}, {0, 1, 0}}, true, AG_SRF_PLNQUAD},
        {"bow tie", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}}, false, 0},
        {"dart", {{0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {0, 4, 0}}, false, 0},
        {"twisted", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}}, true, 0},
    };
    for (const Case& c : cases) {
        AG_SURFACE* s = ag_srf_bilinear_4pt(c.c[0], c.c[1], c.c[2], c.c[3]);
        EXPECT_EQ(s != nullptr, c.made) << c.name;
        if (!s)
            continue;
        EXPECT_EQ(s->stype, c.stype) << c.name;
        // Opposite sides may differ in length and the longer sets the range: the convex case has
        // sides 2 and sqrt 10 along u, so U is sqrt 10.
        double U = std::fmax(ag_v_dist(c.c[1], c.c[0], 3), ag_v_dist(c.c[2], c.c[3], 3));
        double V = std::fmax(ag_v_dist(c.c[2], c.c[1], 3), ag_v_dist(c.c[3], c.c[0], 3));
        expect_domain(s, 0, U, 0, V);
        expect_pt(s, U, 0, c.c[1]);
        expect_pt(s, U, V, c.c[2]);
        expect_pt(s, 0, V, c.c[3]);
        EXPECT_EQ(ag_srf_check(s), 0) << c.name;
        ag_srf_free((void**)&s);
    }
    const double o[3] = {0, 0, 0};
    EXPECT_EQ(ag_srf_bilinear_4pt(o, o, o, nullptr), nullptr);
}

TEST_F(SurfacePlaneTest, UnitBilinearTakesItsCornersColumnByColumn)
{
    // Here the second corner lies at (0, 1) and the third at (1, 0), unlike the four-point form,
    // which goes round. The domain stays the unit square even though one side has length sqrt 2.
    const double p[3] = {0, 0, 0}, q[3] = {0, 1, 0}, r[3] = {1, 0, 0}, s[3] = {1, 1, 1};
    AG_SURFACE* srf = ag_srf_bilinear_new(p, q, r, s);
    ASSERT_NE(srf, nullptr);
    expect_domain(srf, 0, 1, 0, 1);
    expect_pt(srf, 1, 0, r);
    expect_pt(srf, 0, 1, q);
    expect_pt(srf, 1, 1, s);
    ag_srf_free((void**)&srf);
}

}  // namespace
