// The surface class's box corners and transforms: each moves the surface
// as it moves its points, through the generic operations, for polynomial,
// rational and homogeneous nets.
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::grid_surface;

namespace {

// Checks each transform against a plain formula for what it does to a single point. Points are
// evaluated on the surface before the move, mapped by the formula, and compared with the moved
// surface at the same parameters. This holds because these maps carry the surface along with its
// control net. The storage kind and the box are checked after the move, and a second test covers
// setting a box and refusing a matrix.
class SurfaceTransformTest : public KernelTest {};

// A rational biquadratic with uneven weights, stored as the kind asks
// (1 coordinates and weight, -1 homogeneous).
AG_SURFACE* rational_surface(int rat)
{
    // The net has 3 by 4 points, with weights from 0.6 to 1.4, all positive, so the denominator
    // cannot vanish inside the domain.
    std::vector<double> pts;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 3; ++i)
            pts.insert(pts.end(), {double(i), double(j), std::cos(i + 0.5 * j), 0.6 + 0.3 * i + 0.2 * (j % 2)});
    int err = 0;
    AG_SURFACE* s = ag_srf_build(2, 1, nullptr, 2, 2, nullptr, 0, 0, pts.data(), 3, 1, &err);
    // The build gives the coordinates and weight form, so only -1 needs converting. A null result
    // is passed on for the caller to assert.
    if (s && rat == -1)
        ag_srf_to_homogeneous(s);
    return s;
}

// N has unit length (0.36 + 0.64 = 1), which the mirror formula below relies on, as it does not
// divide by N's square.
const double P[3] = {0.5, -1, 2}, N[3] = {0, 0.6, 0.8}, T[3] = {1, 2, -3};
// Each row holds three coefficients and an offset. The 3 by 3 part is orthonormal, so these rows
// rotate and then shift.
double m0[] = {0.36, 0.48, -0.8, 1}, m1[] = {-0.8, 0.6, 0, 2}, m2[] = {0.48, 0.64, 0.6, -1};
// The affine last row gives the constant divisor 2, which halves the image. The projective one
// gives a divisor that changes with x and z.
double m3_affine[] = {0, 0, 0, 2}, m3_projective[] = {0.1, 0, 0.05, 1};

// Applies the four rows to (x, 1) and divides by the fourth result. With the affine rows the
// origin gives (1, 2, -1, 2), so its image is (0.5, 1, -0.5).
void projective_image(const double* x, double** rows, double* y)
{
    double h[4];
    for (int i = 0; i < 4; ++i)
        h[i] = rows[i][0] * x[0] + rows[i][1] * x[1] + rows[i][2] * x[2] + rows[i][3];
    for (int i = 0; i < 3; ++i)
        y[i] = h[i] / h[3];
}

// Pairs a kernel call, which returns 0 on success, with an independent formula for the image of
// one point.
struct Transform {
    const char* name;
    std::function<int(AG_SURFACE*)> apply;
    std::function<void(const double*, double*)> image;
};

TEST_F(SurfaceTransformTest, EachTransformMovesTheSurfaceAsItsPoints)
{
    double* affine[] = {m0, m1, m2, m3_affine};
    double* projective[] = {m0, m1, m2, m3_projective};
    const Transform transforms[] = {
        {"mirror", [](AG_SURFACE* s) { return ag_mirror(s, P, N); },
         [](const double* x, double* y) {
             // d is the signed distance from x to the plane along N. For the origin it is -0.6 +
             // 1.6 = 1, so the image is (0, 1.2, 1.6).
             double d = (P[0] - x[0]) * N[0] + (P[1] - x[1]) * N[1] + (P[2] - x[2]) * N[2];
             for (int i = 0; i < 3; ++i)
                 y[i] = x[i] + 2 * d * N[i];
         }},
        {"scale", [](AG_SURFACE* s) { return ag_scale(s, P, -1.5); },
         [](const double* x, double* y) {
             // P stays fixed, and the negative factor also turns the surface through P: the origin
             // goes to 2.5 P.
             for (int i = 0; i < 3; ++i)
                 y[i] = -1.5 * (x[i] - P[i]) + P[i];
         }},
        {"translate", [](AG_SURFACE* s) { return ag_translate(s, T); },
         [](const double* x, double* y) {
             for (int i = 0; i < 3; ++i)
                 y[i] = x[i] + T[i];
         }},
        {"affine", [&](AG_SURFACE* s) { return ag_transform(s, affine); },
         [&](const double* x, double* y) { projective_image(x, affine, y); }},
        {"projective", [&](AG_SURFACE* s) { return ag_transform(s, projective); },
         [&](const double* x, double* y) { projective_image(x, projective, y); }},
    };
    const double uv[][2] = {{0, 0}, {0.3, 0.8}, {1, 1.5}, {0.7, 2}};
    for (const Transform& t : transforms)
        for (int rat : {0, 1, -1}) {
            // Transforms change the surface in place, so each case starts from a new one.
            AG_SURFACE* s = rat ? rational_surface(rat) : grid_surface(3, 2, 2, 1);
            ASSERT_NE(s, nullptr);
            // The box is made before the move, so one left behind by the transform would show up
            // in the comparison below.
            ASSERT_NE(ag_srf_box(s), nullptr);
            std::vector<double> before;
            for (const auto& p : uv) {
                double S[3];
                ag_srf_eval_pt(p[0], p[1], s, S);
                before.insert(before.end(), S, S + 3);
            }
            ASSERT_EQ(t.apply(s), 0) << t.name << " rat " << rat;
            for (size_t k = 0; k < 4; ++k) {
                double S[3], expected[3];
                ag_srf_eval_pt(uv[k][0], uv[k][1], s, S);
                t.image(&before[3 * k], expected);
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(S[i], expected[i], 1e-12) << t.name << " rat " << rat << " at " << k;
            }
            // Polynomial nets are left out, since a projective map can give them weights.
            if (rat) {
                EXPECT_EQ(s->ratu, rat) << t.name;  // the storage kind is kept
            }
            // The box still holds the moved net.
            AG_BOX* box = ag_srf_box(s);
            ASSERT_NE(box, nullptr);
            // The corners are copied first because ag_srf_box_calc refills the surface's box, to
            // which the returned pointer may refer.
            AG_BOX* fresh = ag_box_new(3);
            ag_box_copy(box, fresh, 3);
            ag_srf_box_calc(s);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(fresh->min[i], s->box->min[i], 1e-12) << t.name;
                EXPECT_NEAR(fresh->max[i], s->box->max[i], 1e-12) << t.name;
            }
            ag_box_free(&fresh, 3);
            EXPECT_EQ(ag_srf_check(s), 0) << t.name;
            ag_free(&s);
        }
}

TEST_F(SurfaceTransformTest, BoxCornersAndRefusedTransforms)
{
    AG_SURFACE* s = grid_surface(1, 2, 1, 1);  // points (i, j, 0.1 i j)
    double lo[3], hi[3];
    ASSERT_EQ(ag_get_box(s, lo, hi), 0);
    EXPECT_EQ(std::vector<double>(hi, hi + 3), (std::vector<double>{2, 1, 0.2}));
    const double a[3] = {-1, -1, -1}, b[3] = {5, 5, 5};
    // These corners are wider than the net, so reading back 5 and not 2 shows that the stored box
    // is returned.
    EXPECT_EQ(ag_srf_set_box(s, a, b), 0);
    ASSERT_EQ(ag_get_box(s, lo, hi), 0);
    EXPECT_EQ(hi[0], 5.0);
    // A matrix whose last row is (0, 0, 0, 0) maps nothing.
    double r0[] = {1, 0, 0, 0}, r1[] = {0, 1, 0, 0}, r2[] = {0, 0, 1, 0}, r3[] = {0, 0, 0, 0};
    double* rows[] = {r0, r1, r2, r3};
    EXPECT_EQ(ag_transform(s, rows), -1);
    ag_free(&s);
}

}  // namespace
