// Groundwork of curve pieces across seams and poles: rings of curve pairs
// (order, freeing with and without their curves), the strict-seam switch,
// seam codes of curve points (inside, on open edges and corners, on a seam,
// along a seam, outside every side) and seam jumps between samples.
#include <cmath>
#include <vector>

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"

namespace {

class CrvSeamPiecesTest : public OwningKernelTest {
protected:
    void TearDown() override
    {
        ag_set_seam_strict(0);
        OwningKernelTest::TearDown();
    }
};

AG_CURVE* segment(const double* a, const double* b, int dim) { return ag_crv_line_params(0, 1, a, b, dim); }

}  // namespace

TEST_F(CrvSeamPiecesTest, PairRingsKeepTheirOrderAndFreeTheirCurvesWhenAsked)
{
    double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    for (int free_curves = 0; free_curves < 2; ++free_curves) {
        AG_CPAIR* ring = nullptr;
        std::vector<AG_CURVE*> made;
        for (int i = 0; i < 3; ++i) {
            AG_CURVE* p = segment(a, b, 2);
            AG_CURVE* c = segment(a, b, 3);
            made.push_back(p), made.push_back(c);
            AG_CPAIR* added = ag_cpair_append(&ring, p, c);
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(added->pcrv, p);
        }
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->pcrv, made[0]);
        EXPECT_EQ(ring->next->pcrv, made[2]);
        EXPECT_EQ(ring->prev->pcrv, made[4]);
        EXPECT_EQ(ring->prev->next, ring);
        ag_cpair_ring_free(&ring, free_curves);
        EXPECT_EQ(ring, nullptr);
        if (!free_curves)
            for (AG_CURVE* c : made)
                own(c);
    }
    // The fixture checks that every block came back.
}

TEST_F(CrvSeamPiecesTest, StrictSwitchTakesAnyNonZeroValue)
{
    EXPECT_EQ(ag_set_seam_strict(5), 1);
    EXPECT_EQ(ag_state.seam_strict, 1);
    EXPECT_EQ(ag_set_seam_strict(-1), 1);
    EXPECT_EQ(ag_set_seam_strict(0), 0);
}

TEST_F(CrvSeamPiecesTest, SeamCodesOfCurvePoints)
{
    int code = 0;
    double o[3] = {0, 0, 0}, z[3] = {0, 0, 2}, ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, rect[4] = {0, 0, 2, 2};
    AG_SURFACE* plane = own(ag_srf_plane_rect(o, ax, ay, rect));
    AG_SURFACE* cyl = own(ag_srf_cylinder(o, z, 1.0, &code));
    double d[4], S[3], T[3];
    ag_domain(cyl, d);
    ag_eval_srf_pt(d[0], 1.0, cyl, S);
    // Across the seam (horizontally), along it (vertically).
    double across0[3] = {S[0] - 0.1, S[1], S[2]}, across1[3] = {S[0] + 0.1, S[1], S[2]};
    ag_v_copy(S, T, 3);
    T[2] += 0.5;
    double low[3] = {S[0], S[1], S[2] - 0.5};
    AG_CURVE* across = own(segment(across0, across1, 3));
    AG_CURVE* along = own(segment(low, T, 3));
    // On the plane: inside, on its edge u = umin, at a corner, and beyond an
    // edge (no side faces that point).
    double p0[3] = {0.5, 0.5, 0.3}, p1[3] = {0, 1, 0.2}, p2[3] = {0, 0, 0.1}, p3[3] = {-0.5, 1, 0}, q[3] = {1, 1, 1};
    struct Case {
        void* crv;
        double t;
        AG_SURFACE* srf;
        int code;
    } cases[] = {
        {own(segment(p0, q, 3)), 0, plane, 0},
        {own(segment(p1, q, 3)), 0, plane, -99},  // an edge: 1 or 2 by the plane's parameters
        {own(segment(p2, q, 3)), 0, plane, 3},
        {own(segment(p3, q, 3)), 0, plane, -1},
        {across, 0.5, cyl, 5},
        {along, 0.5, cyl, 21},
    };
    for (const Case& c : cases) {
        double uv[2] = {0, 0};
        int r = ag_crv_seam_code(c.crv, c.t, c.srf, 1e-6, uv);
        if (c.code == -99)
            EXPECT_TRUE(r == 1 || r == 2 || r == 4 || r == 8) << r;
        else
            EXPECT_EQ(r, c.code);
    }
}

TEST_F(CrvSeamPiecesTest, SeamJumpsBetweenSamples)
{
    int code = 0;
    double o[3] = {0, 0, 0}, z[3] = {0, 0, 2}, ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, rect[4] = {0, 0, 2, 2};
    AG_SURFACE* cyl = own(ag_srf_cylinder(o, z, 1.0, &code));
    AG_SURFACE* sphere = own(ag_srf_sphere(o, 1.0, &code));
    AG_SURFACE* plane = own(ag_srf_plane_rect(o, ax, ay, rect));
    double c[4], s[4], p[4];
    ag_domain(cyl, c);
    ag_domain(sphere, s);
    ag_domain(plane, p);
    double cu = c[2] - c[0], su = s[2] - s[0], sv = s[3] - s[1];
    struct Case {
        AG_SURFACE* srf;
        double a[2], b[2];
        int prev, jump;
    } cases[] = {
        {cyl, {c[0] + 0.1 * cu, 1}, {c[0] + 0.9 * cu, 1}, 0, 5},
        {cyl, {c[0] + 0.9 * cu, 1}, {c[0] + 0.1 * cu, 1}, 0, 5},
        {cyl, {c[0] + 0.1 * cu, 1}, {c[0] + 0.9 * cu, 1}, 5, 0},  // already on the seam
        {cyl, {c[0] + 0.1 * cu, 1}, {c[0] + 0.2 * cu, 1}, 0, 0},
        {sphere, {s[0] + 0.1 * su, s[1] + 0.1 * sv}, {s[0] + 0.6 * su, s[1] + 0.1 * sv}, 0, 34},  // round the pole
        {sphere, {s[0] + 0.3 * su, s[3] - 0.1 * sv}, {s[0] + 0.9 * su, s[3] - 0.1 * sv}, 0, 40},
        {sphere, {s[0] + 0.3 * su, s[1] + 0.5 * sv}, {s[0] + 0.6 * su, s[1] + 0.5 * sv}, 0, 0},
        {plane, {p[0], p[1]}, {p[2], p[3]}, 0, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ag_srf_seam_jump(k.srf, k.b, k.prev, k.a), k.jump) << k.a[0] << " -> " << k.b[0];
}
