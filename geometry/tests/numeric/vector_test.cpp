// n-vector and scalar helpers at their tolerance boundaries.
#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/ag_vec3.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using Vectors = KernelTest;

// The squared length is what meets the threshold ag_tol.eps2: 1e-17 squares to 1e-34, falls below
// it and is zeroed in place with result 0, whereas 1e-15 squares to 1e-30 and is scaled to length
// 1.
TEST_F(Vectors, UnitHasTwoThresholds)
{
    double tiny[3] = {1e-17, 0, 0};
    EXPECT_EQ(ag_v_unit(tiny, 3), 0);
    EXPECT_EQ(tiny[0], 0.0);
    double small[3] = {1e-15, 0, 0};
    EXPECT_EQ(ag_v_unit(small, 3), 1);
    EXPECT_EQ(small[0], 1.0);

    double out[2];
    // A caller tolerance of 0 does not switch off the built-in floor. Unlike ag_v_unit, this form
    // leaves a degenerate vector's coordinates as they were.
    double below[2] = {1e-17, 0};
    EXPECT_EQ(ag_v_unit_tol(below, out, 2, 0.0), 0) << "below eps";
    EXPECT_EQ(out[0], 1e-17) << "the degenerate vector is passed through";
    double mid[2] = {1e-3, 0};
    EXPECT_EQ(ag_v_unit_tol(mid, out, 2, 1e-2), 0) << "below the caller's tolerance";
    EXPECT_EQ(ag_v_unit_tol(mid, out, 2, 1e-4), 1);
    EXPECT_EQ(out[0], 1.0);

    // The flag starts at 5 so that the -1 can only come from the call. A zero vector yields the
    // last axis, (0, 0, 1), and result 0.
    int flag = 5;
    double zero[3] = {0, 0, 0}, axis[3];
    EXPECT_EQ(ag_v_unit_or_axis(zero, axis, 3, &flag), 0);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(axis[2], 1.0);
    EXPECT_EQ(axis[0], 0.0);
}

TEST_F(Vectors, EqualIsRelativeToSizeAndAbsoluteNearOrigin)
{
    // Near the origin a gap of 1e-9 passes and 1e-7 does not. At 1e9 a gap of 1e-3 passes because
    // it is only 1e-12 of the size, while 1 in 1e6 is too much.
    struct Case {
        double a[2], b[2];
        int equal;
    } cases[] = {
        {{0, 0}, {1e-9, 0}, 1}, {{1e6, 0}, {1e6 + 1, 0}, 0}, {{1e9, 0}, {1e9 + 1e-3, 0}, 1},
        {{1, 1}, {1, 1}, 1},    {{0, 0}, {1e-7, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ag_v_equal(c.a, c.b, 2), c.equal) << c.a[0] << " " << c.b[0];
}

TEST_F(Vectors, ParallelClassifiesDirections)
{
    // A zero first vector gives 3 whatever the second is, and 2 means that only the second is
    // zero. These codes and the -1 for opposite directions are all nonzero, so the result cannot
    // be read as a plain yes or no.
    double zero[2] = {0, 0}, x[2] = {1, 0}, nx[2] = {-1, 1e-9}, y[2] = {0, 1}, x2[2] = {2, 1e-12};
    EXPECT_EQ(ag_v_parallel(zero, zero, 1e-6, 2), 3);
    EXPECT_EQ(ag_v_parallel(zero, x, 1e-6, 2), 3);
    EXPECT_EQ(ag_v_parallel(x, zero, 1e-6, 2), 2);
    EXPECT_EQ(ag_v_parallel(x, nx, 1e-6, 2), -1);
    EXPECT_EQ(ag_v_parallel(x, x2, 1e-6, 2), 1);
    EXPECT_EQ(ag_v_parallel(x, y, 1e-6, 2), 0);
    EXPECT_EQ(ag_v_is_parallel(x, x2, 2), 1);

    double out[3];
    double a[3] = {1, 0, 0}, b[3] = {2, 0, 0}, z[3] = {0, 0, 0}, c[3] = {0, 1, 0};
    // The codes differ from those of ag_v_parallel: 1 and 2 name the one zero operand, 3 means
    // both are zero, 4 means parallel nonzero vectors, and 0 means a usable cross product.
    EXPECT_EQ(ag_v_cross_check(a, b, out), 4);
    EXPECT_EQ(ag_v_cross_check(z, a, out), 1);
    EXPECT_EQ(ag_v_cross_check(a, z, out), 2);
    EXPECT_EQ(ag_v_cross_check(z, z, out), 3);
    EXPECT_EQ(ag_v_cross_check(a, c, out), 0);
    EXPECT_EQ(out[2], 1.0);
}

TEST_F(Vectors, ParamWrapKeepsTheEnd)
{
    // Both ends of [0, 1] stay where they are, and 2.0 lands on the end rather than the start. The
    // next double above 1 snaps back to 1.0; taking off a whole period would throw it to 2^-52, at
    // the far side of the range.
    struct Case {
        double t, expected;
    } cases[] = {
        {1.25, 0.25}, {1.0 + std::ldexp(1.0, -52), 1.0}, {-0.25, 0.75}, {2.0, 1.0}, {0.5, 0.5}, {1.0, 1.0}, {0.0, 0.0},
    };
    for (const Case& c : cases) {
        double t = c.t;
        ag_param_wrap(0.0, 1.0, &t);
        EXPECT_EQ(t, c.expected) << "t = " << c.t;
    }
    EXPECT_EQ(ag_wrap(3.5, 1.0, 2.0), 1.5);
    // A nonzero multiple of the period gives the period itself, where std::fmod(4, 2) would give
    // 0. Only an input of zero stays zero.
    EXPECT_EQ(ag_fmod_period(4.0, 2.0), 2.0);
    EXPECT_EQ(ag_fmod_period(0.0, 2.0), 0.0);
    EXPECT_EQ(ag_fmod_period(3.0, 2.0), 1.0);
    // The fraction is mapped in place: 2 + 0.25 * (6 - 2) = 3. A value as large as 1e15 is refused
    // with 1, the same result as for a null pointer.
    double t = 0.25;
    EXPECT_EQ(ag_param_map(2.0, 6.0, &t), 0);
    EXPECT_EQ(t, 3.0);
    t = 1e15;
    EXPECT_EQ(ag_param_map(2.0, 6.0, &t), 1);
    EXPECT_EQ(ag_param_map(2.0, 6.0, nullptr), 1);
}

TEST_F(Vectors, BinomialsAreExact)
{
    // This value is below 2^53, so a double holds it exactly and strict equality is fair. It is
    // also twice the next one, by Pascal's rule with C(51, 25) = C(51, 26).
    EXPECT_EQ(ag_binom(52, 26), 495918532948104.0);
    EXPECT_EQ(ag_binom(51, 25), 247959266474052.0);
    // A k outside 0..n gives 0 rather than an error.
    EXPECT_EQ(ag_binom(5, 7), 0.0);
    EXPECT_EQ(ag_binom(5, -1), 0.0);
    EXPECT_EQ(ag_binom(10, 3), 120.0);
    EXPECT_EQ(ag_binom(10, 7), 120.0);
    EXPECT_EQ(ag_tol.binom[52][26], 495918532948104.0);
    EXPECT_EQ(ag_tol.binom[65][0], 1.0);
    EXPECT_EQ(ag_tol.binom[65][65], 1.0);
    EXPECT_EQ(ag_tol.binom[6][3], 20.0);
    for (int n = 0; n <= 40; ++n)
        for (int k = 0; k <= n; ++k)
            ASSERT_EQ(ag_binom(n, k), ag_tol.binom[n][k]) << n << " " << k;
}

TEST_F(Vectors, FindInterval)
{
    // The count passed below is 4, the number of intervals and the index of the last knot, not the
    // five array entries. An inner knot belongs to the interval on its right (3.0 gives 3), but
    // the last knot closes the final interval (4.0 also gives 3). Outside values get the nearest
    // interval, with -1 or 1 telling the side.
    const double x[] = {0, 1, 2, 3, 4};
    struct Case {
        double t;
        int index, result;
    } cases[] = {{2.5, 2, 0}, {4.0, 3, 0}, {4.5, 3, 1}, {-1.0, 0, -1}, {0.0, 0, 0}, {3.0, 3, 0}};
    for (const Case& c : cases) {
        // No case expects -7, so an index left unwritten would show.
        int index = -7;
        EXPECT_EQ(ag_find_interval(&index, c.t, x, 4), c.result) << c.t;
        EXPECT_EQ(index, c.index) << c.t;
    }
}

TEST_F(Vectors, MergeValues)
{
    const double a[] = {0, 1, 2}, b[] = {1 + 1e-12, 3};
    // Room for 3 + 2 values, the count when nothing merges.
    double out[5];
    int n = ag_merge_values(1e-9, a, 3, b, 2, out);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(out[0], 0.0);
    // Two values from different arrays within the tolerance become their midpoint.
    EXPECT_EQ(out[1], (1.0 + (1 + 1e-12)) / 2.0);
    EXPECT_EQ(out[2], 2.0);
    EXPECT_EQ(out[3], 3.0);

    // A run of near-equal values counts once while both arrays are in play.
    const double c[] = {0, 1, 1 + 1e-12, 1 + 2e-12, 5}, d[] = {2, 3};
    double merged[7];
    n = ag_merge_values(1e-9, c, 5, d, 2, merged);
    std::vector<double> got(merged, merged + n);
    // The comparison is exact, so the run 1, 1 + 1e-12, 1 + 2e-12 within one array must come out
    // as its first value, not as an average.
    EXPECT_EQ(got, (std::vector<double>{0, 1, 2, 3, 5}));

    n = ag_merge_values(1e-9, c, 0, d, 2, merged);
    EXPECT_EQ(n, 2);
    // With the second array empty, the near-equal values of c are not collapsed, and all five are
    // counted.
    n = ag_merge_values(1e-9, c, 5, d, 0, merged);
    EXPECT_EQ(n, 5);
}

TEST_F(Vectors, MeasuresAndScalarHelpers)
{
    double a[3] = {3, 4, 0}, b[3] = {0, 0, 0};
    EXPECT_EQ(ag_v_len(a, 3), 5.0);
    EXPECT_EQ(ag_v_dist_l1(a, b, 3), 7.0);
    // The angle to a zero vector is defined as 0.
    EXPECT_EQ(ag_v_angle(a, b, 3), 0.0);
    double x[2] = {1, 0}, y[2] = {-1, 0};
    EXPECT_EQ(ag_v_angle(x, y, 2), 3.141592653589793);
    EXPECT_EQ(ag_pow_int(2.0, 10), 1024.0);
    EXPECT_EQ(ag_pow_int(2.0, -3), 0.125);
    EXPECT_EQ(ag_pow_int(5.0, 0), 1.0);
    EXPECT_EQ(ag_equal_digits(1.0, 1.0 + 1e-7, 6), 1);
    EXPECT_EQ(ag_equal_digits(1.0, 1.0 + 1e-5, 6), 0);
    // Relative to its size, 1e-7 differs from 0 entirely, so this passes only because an absolute
    // measure applies near zero.
    EXPECT_EQ(ag_equal_digits(0.0, 1e-7, 6), 1);
    double v[] = {1, 5, 5, -2};
    // Of the two equal maxima the first index wins; an empty array gives -1.
    EXPECT_EQ(ag_max_index(v, 4), 1);
    EXPECT_EQ(ag_min_index(v, 4), 3);
    EXPECT_EQ(ag_max_index(v, 0), -1);
    int code = 0;
    double c = 5.0;
    code = ag_clamp_code(&c, 0.0, 2.0);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(c, 2.0);
    // The entries are plain derivatives, not divided by factorials: at t = 2 the sum is 1 + 2 * 2
    // + 2 * 4 / 2 = 9.
    double derivs[3] = {1, 2, 2};  // 1 + 2t + t^2
    EXPECT_EQ(ag_taylor_eval(2.0, derivs, 2), 9.0);
    // The last entry is the weight. It has to survive in h[3], because ag_v_homog multiplies by it
    // again to restore w bit for bit.
    double w[4] = {2, 4, 6, 2}, h[4], back[4];
    ag_v_dehomog(w, h, 3);
    EXPECT_EQ(h[0], 1.0);
    ag_v_homog(h, back, 3);
    EXPECT_TRUE(ag_v_identical(w, back, 4));
    double r[4];
    // Form -1 holds coordinates multiplied by the weight and form 1 holds them divided out, so 4
    // becomes 4 / 2 = 2 with the weight kept. Form 0 has no weight, and converting it supplies 1.
    ag_v_convert_rat(w, -1, r, 1, 3);
    EXPECT_EQ(r[1], 2.0);
    EXPECT_EQ(r[3], 2.0);
    ag_v_convert_rat(a, 0, r, -1, 3);
    EXPECT_EQ(r[3], 1.0);
}

// The hook's signature has no room for a context pointer, so the code is passed to the test
// through this variable.
int last_error_code;

// Storing the negated code lets the test tell this hook from the default one, which stores the
// code as it is.
void record_error(int code, int, int, int, int* status)
{
    last_error_code = code;
    if (status)
        *status = -code;
}

TEST_F(Vectors, UnitL1ReportsAZeroVector)
{
    // The sevens show that out is left untouched when the vector is zero.
    double zero[2] = {0, 0}, out[2] = {7, 7};
    int status = 0;
    ag_v_unit_l1(zero, out, 2, &status);
    EXPECT_EQ(status, 7122) << "the default error hook stores the code";
    EXPECT_EQ(out[0], 7.0);
    ag_set_error_fn(record_error);
    ag_v_unit_l1(zero, out, 2, &status);
    EXPECT_EQ(last_error_code, 7122);
    EXPECT_EQ(status, -7122);
    // Null brings the default hook back. The check on code 0 proves it: record_error would have
    // stored 0, not 1.
    ag_set_error_fn(nullptr);
    status = 0;
    ag_call_error_fn(0, 0, 0, 0, &status);
    EXPECT_EQ(status, 1) << "code 0 is stored as 1";
    // The divisor is the sum of absolute values, 1 + 3 = 4, and the signs are kept.
    double v[2] = {1, -3};
    ag_v_unit_l1(v, out, 2, &status);
    EXPECT_EQ(out[0], 0.25);
    EXPECT_EQ(out[1], -0.75);
}

TEST_F(Vectors, OrthoFrameAndRotation)
{
    // The first frame vector is d scaled to unit length, hence u[2] = 1 for a d of length 2. A
    // zero direction has no frame and returns null.
    double d[3] = {0, 0, 2}, u[3], v[3], w[3];
    ASSERT_NE(ag_v_ortho_frame(d, u, v, w), nullptr);
    EXPECT_EQ(u[2], 1.0);
    EXPECT_NEAR(ag_v_dot(u, v, 3), 0.0, 1e-15);
    EXPECT_NEAR(ag_v_len(w, 3), 1.0, 1e-15);
    double zero[3] = {0, 0, 0};
    EXPECT_EQ(ag_v_ortho_frame(zero, u, v, w), nullptr);
    double p[3] = {1, 0, 0}, axis[3] = {0, 0, 1}, out[3];
    // A positive angle turns counterclockwise about the axis, taking x to y. M_PI / 2 is rounded,
    // so its cosine is not exactly 0 and the checks need a tolerance.
    ag_v3_rotate(p, M_PI / 2, axis, out);
    EXPECT_NEAR(out[0], 0.0, 1e-15);
    EXPECT_NEAR(out[1], 1.0, 1e-15);
    EXPECT_NEAR(out[2], 0.0, 1e-15);
}

// The inline three-vector forms stand in for the n-vector calls on per-point
// paths, whose answers must not move by a bit: sums whose order decides the
// rounding (a large term cancelling after a small one is absorbed) and
// signed zeros (the n-vector sums start from +0) tell a reordered or
// shortened form from the real one.
TEST_F(Vectors, ThreeVectorFormsGiveTheBitsOfTheNVectorCalls)
{
    const double z = -0.0, big = 1e16;
    // With the row of negative zeros against (0.1, 0.2, 0.3), each product is -0: a sum begun at
    // +0 ends as +0, but one begun with the first product ends as -0. The 1e-310 row brings in
    // subnormal values.
    const std::vector<std::vector<double>> rows = {
        {1.0, 1.0, -1.0}, {big, 1.0, -big},          {z, z, z},        {-1.0, z, 2.0},
        {0.1, 0.2, 0.3},  {1e-310, 3e-308, -2e-309}, {-big, 3.0, big}, {1.0 / 3, -2.0 / 7, 5.0 / 11}};
    // Bytes are compared because == would call +0 and -0 equal.
    auto same = [](const double* a, const double* b, int n) { return std::memcmp(a, b, n * sizeof(double)) == 0; };
    auto same1 = [&](double a, double b) { return same(&a, &b, 1); };
    for (const auto& a : rows)
        for (const auto& b : rows)
            for (const auto& c : rows) {
                SCOPED_TRACE(testing::Message() << a[0] << " " << b[0] << " " << c[0]);
                double n3[3], v3[3];
                EXPECT_TRUE(same1(ag_v_dot(a.data(), b.data(), 3), ag_v3_dot(a.data(), b.data())));
                EXPECT_TRUE(same1(ag_v_dot_diff(a.data(), b.data(), c.data(), 3),
                                  ag_v3_dot_diff(a.data(), b.data(), c.data())));
                EXPECT_TRUE(same1(ag_v_len(a.data(), 3), ag_v3_len(a.data())));
                EXPECT_TRUE(same1(ag_v_dist2(a.data(), b.data(), 3), ag_v3_dist2(a.data(), b.data())));
                EXPECT_TRUE(same1(ag_v_dist(a.data(), b.data(), 3), ag_v3_dist(a.data(), b.data())));
                ag_v_copy(a.data(), n3, 3);
                ag_v3_copy(a.data(), v3);
                EXPECT_TRUE(same(n3, v3, 3));
                ag_v_sub(a.data(), b.data(), n3, 3);
                ag_v3_sub(a.data(), b.data(), v3);
                EXPECT_TRUE(same(n3, v3, 3));
                // Taking the factor from c[2] makes -0 and both signs of 1e16 serve as scale
                // factors too.
                ag_v_add_scaled(a.data(), c[2], b.data(), n3, 3);
                ag_v3_add_scaled(a.data(), c[2], b.data(), v3);
                EXPECT_TRUE(same(n3, v3, 3));
                ag_v_sub_scaled(a.data(), c[2], b.data(), n3, 3);
                ag_v3_sub_scaled(a.data(), c[2], b.data(), v3);
                EXPECT_TRUE(same(n3, v3, 3));
            }
}

// A three-vector's unit vector gives the bits of the n-vector road it takes
// the place of: the squared length summed from +0 in order, the threshold
// on it, then each coordinate times one over the root.
TEST_F(Vectors, UnitOfAThreeVectorGivesTheBitsOfTheNVectorRoad)
{
    const double z = -0.0, big = 1e16;
    // The rows lie on both sides of the threshold. For the 1e154 row the squared length, 2e308,
    // overflows to infinity, so one over the root is 0: both roads must give zero coordinates yet
    // report 1.
    const std::vector<std::vector<double>> rows = {
        {1.0, 1.0, -1.0},      {big, 1.0, -big},  {z, z, z},          {-1.0, z, 2.0},   {0.1, 0.2, 0.3},
        {1e-310, 3e-308, 0.0}, {1e-17, 0.0, 0.0}, {1e-15, z, -1e-16}, {-big, 3.0, big}, {1.0 / 3, -2.0 / 7, 5.0 / 11},
        {1e154, 1e154, 0.0},   {3.0, 4.0, 12.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row[0] << " " << row[1] << " " << row[2]);
        // Two copies are needed, since ag_v_unit overwrites its argument.
        double got[3] = {row[0], row[1], row[2]}, want[3] = {row[0], row[1], row[2]};
        const double len2 = ag_v_len2(want, 3);
        // The comparison is strict: a squared length equal to eps2 still counts as a usable
        // vector.
        const int unit = len2 < ag_tol.eps2 ? 0 : 1;
        if (unit)
            ag_v_scale(1.0 / std::sqrt(len2), want, want, 3);
        else
            ag_v_zero(want, 3);
        EXPECT_EQ(ag_v_unit(got, 3), unit);
        EXPECT_EQ(std::memcmp(got, want, sizeof got), 0) << got[0] << " " << got[1] << " " << got[2];
    }
}

}  // namespace
