// Triangular Bezier patches: the record and its stream, evaluation against
// NumPy and against finite differences, the limit form at a vanishing
// weight, iso-curves, the surface conversion, the constructors and the
// transforms of the control net.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/ag_tribezier.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

// The generator the reference script draws its patches and parameters from.
struct Lcg {
    // The whole state of the generator; the value in braces at each declaration is its seed. Equal
    // seeds give equal sequences, so adding, dropping or reordering a draw changes everything
    // drawn after it.
    uint64_t x;
    double next()
    {
        // Unsigned arithmetic wraps modulo 2^64, which the recurrence relies on; a signed type
        // would overflow with undefined behaviour.
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        // The shift keeps the top 53 bits, as many as a double holds exactly, and the divisor is
        // 2^53. The result lies in [0, 1) and never reaches 1.
        return (double)(x >> 11) / 9007199254740992.0;
    }
};

// A patch filled from the generator as the reference script fills it.
AG_TRIBEZIER* random_patch(Lcg& rng, int n, int dim, int rat)
{
    // The order of draws is part of the contract with the reference data: all coordinates first,
    // point by point, then one weight per point. Drawing a weight together with its coordinates
    // would put the reference test out of step.
    AG_TRIBEZIER* tb = ag_tribez_new(n, dim, rat);
    // k is the stride between points: the coordinates plus one slot for the weight when rat is 1.
    int count = ag_tribez_n_points(n), k = dim + rat;
    for (int i = 0; i < count; ++i)
        for (int x = 0; x < dim; ++x)
            tb->P[i * k + x] = 2.0 * rng.next() - 1.0;
    if (rat)
        for (int i = 0; i < count; ++i) {
            // Weights lie in [0.5, 1.5), so inside the triangle the denominator stays well away
            // from zero and the evaluator is expected to take its regular quotient (code 2).
            double w = 0.5 + rng.next();
            for (int x = 0; x < dim; ++x)
                tb->P[i * k + x] *= w;
            // The coordinates were multiplied by w just above, so a rational net is stored in
            // homogeneous form and the Cartesian point is P / w.
            tb->P[i * k + dim] = w;
        }
    return tb;
}

// Receives the results of one evaluation. Slot 0 is the point, 1 and 2 the first differences in u
// and v, 3 and 5 the second differences in u and v, 4 the mixed one. The pointers in out refer to
// the object's own arrays, so a plain copy would still point into its source; pass it by
// reference.
struct Eval {
    double v[6][16];
    double* out[6];
    Eval()
    {
        // Zeroing gives slots that a low-order call does not write a definite value.
        std::memset(v, 0, sizeof v);
        for (int i = 0; i < 6; ++i)
            out[i] = v[i];
    }
};

// Evaluates up to order m and hands back the evaluator's code. The tests below expect 0 for a
// polynomial patch, 2 for a regular rational quotient, 1 for the limit form and -1 for a refusal.
int eval(AG_TRIBEZIER* tb, double u, double v, int m, Eval& e) { return ag_tribez_eval_m(u, v, tb, 0, m, m, e.out); }

double dist(const double* a, const double* b, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i)
        s += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(s);
}

const double C0[3] = {0, 0, 0}, C1[3] = {2, 0, 0.5}, C2[3] = {0, 1.5, -0.5};

}  // namespace

class TribezTest : public KernelTest {};

TEST_F(TribezTest, ConstructorRefusesDegreeAndDimensionOutOfRange)
{
    // Each pair lies one step outside a limit: degrees run from 1 to 255 and dimensions from 1 to
    // 15. The largest legal patch is built right after.
    const int cases[][2] = {{0, 3}, {256, 3}, {3, 0}, {3, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(ag_tribez_new(c[0], c[1], 0), nullptr) << c[0] << " " << c[1];
    AG_TRIBEZIER* tb = ag_tribez_new(255, 15, 1);
    ASSERT_NE(tb, nullptr);
    // Degree 255 has 256 * 257 / 2 = 32896 points, each with 15 coordinates and a weight: 16
    // doubles of 8 bytes, so 4210688 bytes beside the record.
    EXPECT_EQ(ag_mem_size(tb), (int)sizeof(AG_TRIBEZIER) + 8 * 16 * 256 * 257 / 2);
    ag_free(&tb);
}

TEST_F(TribezTest, ParameterClassSeparatesInteriorEdgeAndOutside)
{
    // Expected classes: 1 strictly inside, 2 on an edge or corner, 3 outside by no more than a
    // tolerance, 0 clearly outside. The cases put that tolerance between 5e-11 (sum 1 + 5e-11,
    // class 3) and 1e-9 (class 0).
    struct {
        double u, v;
        int expected;
    } cases[] = {{1.0 / 3, 1.0 / 3, 1}, {0, 0.5, 2},           {-1e-11, 0.5, 3}, {0.7, 0.7, 0},
                 {0.5, 0.5, 2},         {0.5, 0.5 + 5e-11, 3}, {1, 0, 2},        {-1e-9, 0.5, 0}};
    AG_TRIBEZIER* tb = ag_tribez_new(1, 2, 0);
    for (const auto& c : cases)
        EXPECT_EQ(ag_tribez_param_class(tb, c.u, c.v), c.expected) << c.u << " " << c.v;
    ag_free(&tb);
}

TEST_F(TribezTest, StreamCarriesHeaderAndPointsAndReadsBackEqual)
{
    AG_TRIBEZIER* tb = ag_tribez_cubic(C0, nullptr, nullptr, C1, nullptr, nullptr, C2, nullptr, nullptr);
    ASSERT_NE(tb, nullptr);
    // A value set by hand, so that the comparison after reading shows the header field survived
    // too: a differing ptype would give 504.
    tb->ptype = 7;
    AG_MEM_BLOCK* blk = ag_write_mem(tb);
    ASSERT_NE(blk, nullptr);
    // Class name with its NUL, 4 header integers, 10 points of 4 doubles.
    EXPECT_EQ(blk->count, (int)sizeof "AG_TRIBEZIER" + 4 * 4 + 40 * 8);
    void* back = ag_read_mem(blk);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(tb, back), 0);
    EXPECT_EQ(ag_check(back), 0);
    ag_mem_block_free(&blk);

    AG_TRIBEZIER* copy = (AG_TRIBEZIER*)ag_copy(tb);
    EXPECT_EQ(ag_compare(tb, copy), 0);
    // Values are stored four to a point, so index 17 = 4 * 4 + 1 is the second coordinate of point
    // 4.
    copy->P[17] += 0.25;
    EXPECT_EQ(ag_compare(tb, copy), 505);
    copy->ptype = 0;
    // The points still differ here, yet the answer changes from 505 to 504: the header field takes
    // precedence over the net.
    EXPECT_EQ(ag_compare(tb, copy), 504);
    ag_free(&copy);
    ag_free(&back);
    ag_free(&tb);
}

TEST_F(TribezTest, ReaderRefusesShortStreamsAndEmptyPatches)
{
    AG_TRIBEZIER* tb = ag_tribez_new(2, 3, 0);
    for (int i = 0; i < 18; ++i)
        tb->P[i] = i;
    AG_MEM_BLOCK* blk = ag_write_mem(tb);
    ASSERT_NE(blk, nullptr);
    // Shares the bytes of blk and owns nothing, so just blk is freed. One missing byte cuts into
    // the last double.
    AG_MEM_BLOCK shorter = {blk->count - 1, blk->data};
    EXPECT_EQ(ag_read_mem(&shorter), nullptr);
    // Degree 0 in the header (the second integer, after the name).
    std::vector<unsigned char> zero(blk->data, blk->data + blk->count);
    // Skips the name with its NUL (13 bytes) and the first 4-byte integer. Four zero bytes read as
    // 0 in either byte order.
    std::memset(&zero[sizeof "AG_TRIBEZIER" + 4], 0, 4);
    AG_MEM_BLOCK zero_degree = {(int)zero.size(), zero.data()};
    EXPECT_EQ(ag_read_mem(&zero_degree), nullptr);
    ag_mem_block_free(&blk);
    ag_free(&tb);
}

// 10^4 points over degrees 1 to 8, polynomial and rational, against the
// Bernstein sum evaluated by NumPy (tribez_reference.py).
TEST_F(TribezTest, PointsAgreeWithNumPyBernsteinSum)
{
    std::ifstream file(std::string(QM_GEOMETRY_TEST_DIR) + "/tribez_reference.txt");
    ASSERT_TRUE(file.good());
    // One generator runs through the whole file, across patches and parameters, so the seed and
    // the sequence of draws must match those of the script.
    Lcg rng{20261218};
    std::string line, tag;
    int patches = 0, points = 0;
    double worst = 0.0;
    while (std::getline(file, line)) {
        std::istringstream head(line);
        int n, dim, rat, count;
        double first, u0;
        head >> tag >> n >> dim >> rat >> count >> first >> u0;
        ASSERT_EQ(tag, "patch");
        AG_TRIBEZIER* tb = random_patch(rng, n, dim, rat);
        // The file gives the first coordinate before weighting, while a rational net holds it
        // times its weight, hence the product. Stopping here reports a lost sequence once instead
        // of as thousands of wrong points.
        ASSERT_EQ(tb->P[0], rat ? first * tb->P[dim] : first) << "generator out of step";
        for (int i = 0; i < count; ++i) {
            double u = rng.next(), v = rng.next();
            // Folds the unit square onto the triangle: (0.8, 0.7) becomes (0.2, 0.3), whose sum is
            // 2 - 1.5 = 0.5. The check against u0 follows the fold, so the file holds folded
            // parameters.
            if (u + v > 1.0)
                u = 1.0 - u, v = 1.0 - v;
            if (i == 0) {
                ASSERT_EQ(u, u0);
            }
            ASSERT_TRUE(std::getline(file, line));
            std::istringstream row(line);
            row >> tag;
            double expected[16];
            for (int x = 0; x < dim; ++x)
                row >> expected[x];
            Eval e;
            ASSERT_EQ(eval(tb, u, v, 0, e), rat ? 2 : 0);
            double d = dist(e.v[0], expected, dim);
            worst = std::max(worst, d);
            EXPECT_LE(d, 1e-13) << "degree " << n << " rat " << rat << " at " << u << " " << v;
            ++points;
        }
        ag_free(&tb);
        ++patches;
    }
    // A truncated file would end the loop early without any failure, so the totals are checked as
    // well.
    EXPECT_EQ(patches, 16);
    EXPECT_EQ(points, 10000);
    RecordProperty("worst_distance", std::to_string(worst));
}

// First differences times n, and for polynomial patches second differences
// times n(n - 1), are the partial derivatives; the mixed slot stays zero.
TEST_F(TribezTest, DifferencesScaleToFiniteDifferenceDerivatives)
{
    Lcg rng{99};
    // The central difference errs by the order of h squared, about 1e-10, and rounding adds
    // roughly 1e-16 / h = 1e-11, both far below the tolerances used here.
    const double h = 1e-5;
    for (int n = 1; n <= 8; ++n) {
        for (int rat = 0; rat <= 1; ++rat) {
            AG_TRIBEZIER* tb = random_patch(rng, n, 3, rat);
            for (int trial = 0; trial < 10; ++trial) {
                // Both parameters lie in [0.1, 0.4), so u + v stays below 0.8 and the steps of h
                // remain inside the triangle.
                double u = 0.1 + 0.3 * rng.next(), v = 0.1 + 0.3 * rng.next();
                Eval e, up, um, vp, vm;
                eval(tb, u, v, 2, e);
                eval(tb, u + h, v, 1, up);
                eval(tb, u - h, v, 1, um);
                eval(tb, u, v + h, 1, vp);
                eval(tb, u, v - h, 1, vm);
                for (int x = 0; x < 3; ++x) {
                    EXPECT_NEAR(n * e.v[1][x], (up.v[0][x] - um.v[0][x]) / (2 * h), 1e-6) << n << " " << rat;
                    EXPECT_NEAR(n * e.v[2][x], (vp.v[0][x] - vm.v[0][x]) / (2 * h), 1e-6) << n << " " << rat;
                    if (!rat) {
                        EXPECT_EQ(e.v[4][x], 0.0);
                    }
                    // A linear patch has no second differences. Otherwise slot 3 is compared with
                    // the change of n times slot 1 along u, and slot 5 likewise with slot 2 along
                    // v.
                    if (!rat && n >= 2) {
                        EXPECT_NEAR(n * (n - 1) * e.v[3][x], n * (up.v[1][x] - um.v[1][x]) / (2 * h), 1e-5);
                        EXPECT_NEAR(n * (n - 1) * e.v[5][x], n * (vp.v[2][x] - vm.v[2][x]) / (2 * h), 1e-5);
                    }
                }
            }
            ag_free(&tb);
        }
    }
}

TEST_F(TribezTest, LinearPatchIsItsPlane)
{
    AG_TRIBEZIER* tb = ag_tribez_new(1, 3, 0);
    std::memcpy(tb->P, C0, sizeof C0);
    std::memcpy(tb->P + 3, C1, sizeof C1);
    std::memcpy(tb->P + 6, C2, sizeof C2);
    Eval e;
    // The barycentric weights are 0.25, 0.25 and 0.5, giving the point (0.5, 0.75, -0.125). The
    // net lists the corner w = 1 first, then u = 1, then v = 1.
    EXPECT_EQ(eval(tb, 0.25, 0.5, 2, e), 0);
    for (int x = 0; x < 3; ++x) {
        EXPECT_DOUBLE_EQ(e.v[0][x], 0.25 * C0[x] + 0.25 * C1[x] + 0.5 * C2[x]);
        EXPECT_DOUBLE_EQ(e.v[1][x], C1[x] - C0[x]);
        EXPECT_DOUBLE_EQ(e.v[2][x], C2[x] - C0[x]);
        EXPECT_EQ(e.v[3][x], 0.0);
    }
    // Null outputs are skipped; an order above 2 is refused.
    double P[3];
    double* only_point[6] = {P, nullptr, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(ag_tribez_eval_m(0.25, 0.5, tb, 0, 2, 2, only_point), 0);
    EXPECT_DOUBLE_EQ(P[1], e.v[0][1]);
    EXPECT_EQ(ag_tribez_eval_m(0.25, 0.5, tb, 0, 3, 3, e.out), -1);
    ag_free(&tb);
}

// The sextic's weight vanishes at its corners: the limit form gives the
// corner with first derivatives but cannot give second ones.
TEST_F(TribezTest, SexticCornersComeFromTheLimitForm)
{
    const double q[3] = {1.8, 0.2, 0.9}, r[3] = {0.1, 1.4, -0.3};
    AG_TRIBEZIER* tb = ag_tribez_sextic(C0, q, r, C1, nullptr, nullptr, C2, nullptr, nullptr);
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->degree, 6u);
    EXPECT_EQ(tb->rat, 1u);
    const double corners[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    const double* expected[3] = {C0, C1, C2};
    for (int c = 0; c < 3; ++c) {
        Eval e;
        EXPECT_EQ(eval(tb, corners[c][0], corners[c][1], 1, e), 1) << c;
        EXPECT_LE(dist(e.v[0], expected[c], 3), 1e-12) << c;
        EXPECT_EQ(eval(tb, corners[c][0], corners[c][1], 2, e), -1) << c;
        // Approached from inside, the regular quotient tends to the corner.
        double u = corners[c][0] == 1 ? 1 - 2e-6 : 1e-6, v = corners[c][1] == 1 ? 1 - 2e-6 : 1e-6;
        // The parameters are 1e-6 inside the corner with all three barycentric coordinates
        // positive, so the weight is tiny but not zero and the ordinary division applies. The
        // tolerance below allows for the offset.
        EXPECT_EQ(eval(tb, u, v, 0, e), 2);
        EXPECT_LE(dist(e.v[0], expected[c], 3), 1e-4) << c;
    }
    EXPECT_EQ(ag_tribez_sextic(nullptr, q, r, C1, nullptr, nullptr, C2, nullptr, nullptr), nullptr);
    ag_free(&tb);
}

TEST_F(TribezTest, QuotientRulesRefuseWhatHasNoLimit)
{
    // Homogeneous vectors with the weight last. Hu has a zero weight over non-zero coordinates, so
    // on its own it gives no finite limit either, while Hv can be divided by its weight 2.
    const double H[4] = {0.5, 0, 0, 0}, zero[4] = {0, 0, 0, 0}, Hu[4] = {1, 2, 3, 0}, Hv[4] = {1, 2, 3, 2};
    double P[3];
    // A zero weight under a non-zero point, and no derivative to take the limit along.
    EXPECT_EQ(ag_rat_derivs2(3, H, Hu, Hv, nullptr, nullptr, nullptr, P, nullptr, nullptr, nullptr, nullptr, nullptr),
              -2);
    EXPECT_EQ(ag_rat_derivs2(3, zero, nullptr, nullptr, nullptr, nullptr, nullptr, P, nullptr, nullptr, nullptr,
                             nullptr, nullptr),
              -1);
    EXPECT_EQ(
        ag_rat_derivs2(3, zero, Hu, nullptr, nullptr, nullptr, nullptr, P, nullptr, nullptr, nullptr, nullptr, nullptr),
        -1);
    // The limit takes the direction whose weight is the larger one.
    EXPECT_EQ(
        ag_rat_derivs2(3, zero, Hu, Hv, nullptr, nullptr, nullptr, P, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    // Hv is chosen because its weight 2 exceeds the 0 of Hu, so P is (1, 2, 3) / 2 and its last
    // coordinate 1.5.
    EXPECT_DOUBLE_EQ(P[2], 1.5);
    // One parameter: point from H1, else from H2 when H1 vanishes too.
    EXPECT_EQ(ag_rat_derivs1(3, zero, Hv, nullptr, P, nullptr, nullptr), 1);
    EXPECT_EQ(ag_rat_derivs1(3, zero, zero, Hv, P, nullptr, nullptr), 0);
    EXPECT_DOUBLE_EQ(P[0], 0.5);
    EXPECT_EQ(ag_rat_derivs1(3, zero, zero, zero, P, nullptr, nullptr), -1);
}

TEST_F(TribezTest, CubicWithoutVectorsIsTheFlatTriangle)
{
    AG_TRIBEZIER* tb = ag_tribez_cubic(C0, nullptr, nullptr, C1, nullptr, nullptr, C2, nullptr, nullptr);
    ASSERT_NE(tb, nullptr);
    Lcg rng{5};
    for (int i = 0; i < 50; ++i) {
        // u and v are both below 0.5, so w is positive and the point lies inside the triangle.
        double u = 0.5 * rng.next(), v = 0.5 * rng.next(), w = 1 - u - v;
        Eval e;
        // Code 2 although the weights are all 1: the cubic is stored as a rational patch whatever
        // its weights are.
        ASSERT_EQ(eval(tb, u, v, 0, e), 2);
        double flat[3];
        for (int x = 0; x < 3; ++x)
            flat[x] = w * C0[x] + u * C1[x] + v * C2[x];
        EXPECT_LE(dist(e.v[0], flat, 3), 1e-14);
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tb->P[4 * i + 3], 1.0);
    EXPECT_EQ(ag_tribez_cubic(C0, nullptr, nullptr, C1, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
    ag_free(&tb);
}

TEST_F(TribezTest, MultiplyingByConstantOneElevatesWithoutChangingTheSurface)
{
    Lcg rng{11};
    AG_TRIBEZIER* cubic = random_patch(rng, 3, 3, 1);
    AG_TRIBEZIER* sextic = ag_tribez_new(6, 3, 1);
    // The constant 1 as a cubic: the Bernstein polynomials of one degree sum to 1, so its ten
    // coefficients are all 1.
    const double one[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The product has degree 3 + 3 = 6, which is why the target was created with that degree. Four
    // values per point are multiplied, the weight with the coordinates, so the quotient is
    // unchanged.
    EXPECT_EQ(ag_tribez_mul(sextic->P, 3, one, 3, cubic->P, 4), 3);
    for (int i = 0; i < 100; ++i) {
        double u = 0.5 * rng.next(), v = 0.5 * rng.next();
        Eval a, b;
        eval(cubic, u, v, 1, a);
        eval(sextic, u, v, 1, b);
        EXPECT_LE(dist(a.v[0], b.v[0], 3), 1e-13);
        // The differences scale with the degree.
        for (int x = 0; x < 3; ++x)
            EXPECT_NEAR(3 * a.v[1][x], 6 * b.v[1][x], 1e-12);
    }
    ag_free(&sextic);
    ag_free(&cubic);
}

TEST_F(TribezTest, IsoCurvesRunAlongTheirParameterLines)
{
    Lcg rng{3};
    for (int rat = 0; rat <= 1; ++rat) {
        AG_TRIBEZIER* tb = random_patch(rng, 4, 3, rat);
        const double x = 0.3;
        // Passed to each call and expected to hold the curve returned, so one free after the loop
        // is enough.
        AG_SPLINE* holder = nullptr;
        for (int direction = 0; direction < 3; ++direction) {
            AG_SPLINE* bs = ag_tribez_iso_bs(tb, x, direction, &holder);
            ASSERT_EQ(bs, holder);
            double range[2];
            ag_domain(bs, range);
            // With one barycentric coordinate fixed at x, the other two share 1 - x = 0.7. The
            // last sample, t = 0.7, is therefore the end of the curve on the patch's border.
            EXPECT_DOUBLE_EQ(range[1], 1 - x);
            for (double t : {0.0, 0.2, 0.45, 0.7}) {
                // Direction 0: w = x, parameter v; 1: u = x, parameter v; 2: v = x, parameter u.
                double u = direction == 0 ? 1 - x - t : direction == 1 ? x : t;
                double v = direction == 2 ? x : t;
                double C[3];
                Eval e;
                ASSERT_EQ(ag_eval_pt(t, bs, C), 0);
                eval(tb, u, v, 0, e);
                EXPECT_LE(dist(C, e.v[0], 3), 1e-13) << rat << " " << direction << " " << t;
            }
        }
        ag_free(&holder);
        // At 0 in direction 2 the curve's points are the patch's own edge v = 0.
        AG_SPLINE* edge = (AG_SPLINE*)ag_isocurve(tb, 0.0, 2);
        ASSERT_NE(edge, nullptr);
        AG_CNODE* node = edge->node0;
        int k = 3 + rat;
        // Row s of the net starts at index s(s + 1) / 2, that is 0, 1, 3, 6, 10, and those first
        // entries are the points of the edge v = 0. The comparison is bitwise and includes the
        // weight.
        for (int s = 0; s <= 4; ++s, node = node->next)
            EXPECT_EQ(std::memcmp(node->Pw, tb->P + k * (s * (s + 1) / 2), k * sizeof(double)), 0);
        ag_free(&edge);
        // At 1 the parameter line shrinks to a corner and there is no curve; directions other than
        // 0, 1 and 2 are refused too.
        EXPECT_EQ(ag_tribez_iso_bs(tb, 1.0, 1, nullptr), nullptr);
        EXPECT_EQ(ag_tribez_iso_bs(tb, 0.5, 3, nullptr), nullptr);
        ag_free(&tb);
    }
}

TEST_F(TribezTest, SurfaceConversionContinuesThePolynomialOverTheSquare)
{
    Lcg rng{17};
    for (int n : {1, 2, 5}) {
        for (int rat = 0; rat <= 1; ++rat) {
            AG_TRIBEZIER* tb = random_patch(rng, n, 3, rat);
            AG_SURFACE* srf = ag_tribez_to_srf(tb);
            ASSERT_NE(srf, nullptr);
            EXPECT_EQ(ag_check(srf), 0);
            EXPECT_EQ(srf->mu, n);
            EXPECT_EQ(srf->ratu, rat ? -1 : 0);
            for (int i = 0; i < 20; ++i) {
                // Not folded into the triangle on purpose: u = 0.9, v = 0.8 gives w = -0.7. Out
                // there the control points are no longer averaged with positive factors, rounding
                // is amplified, and the tolerance is wider than in the tests inside.
                double u = rng.next(), v = rng.next();
                double S[3];
                double* out[1] = {S};
                ASSERT_EQ(ag_eval_srf(u, v, srf, 1, 0, out), 0);
                Eval e;
                eval(tb, u, v, 0, e);
                EXPECT_LE(dist(S, e.v[0], 3), 1e-11) << n << " " << rat << " " << u << " " << v;
            }
            ag_free(&srf);
            ag_free(&tb);
        }
    }
}

TEST_F(TribezTest, StaleBoxCoversEveryControlPoint)
{
    AG_TRIBEZIER* tb = ag_tribez_new(2, 3, 1);
    for (int i = 0; i < 6; ++i) {
        // Weights from 0.5 to 5.5 differ from point to point, so a box taken from the stored
        // values without dividing would come out wrong.
        double w = 0.5 + i;
        // Point 4 is (10, 20, 30) and every other point i is (-i, -i, -i). Point 4 is no corner of
        // the net (those are 0, 3 and 5), so a box of the corners alone would miss the upper bound
        // 30; the lower bound -5 comes from point 5.
        for (int x = 0; x < 3; ++x)
            tb->P[4 * i + x] = w * (i == 4 ? 10.0 * (x + 1) : -(double)i);
        tb->P[4 * i + 3] = w;
    }
    double lo[3], hi[3];
    EXPECT_EQ(ag_get_box(tb, lo, hi), 0);
    EXPECT_DOUBLE_EQ(lo[0], -5.0);
    EXPECT_DOUBLE_EQ(hi[2], 30.0);
    // Once computed the box stays until it is invalidated.
    tb->P[0] = -100;
    ag_get_box(tb, lo, nullptr);
    EXPECT_DOUBLE_EQ(lo[0], -5.0);
    ag_box_invalidate(tb);
    ag_get_box(tb, lo, nullptr);
    // The stored -100 over the weight 0.5 of point 0.
    EXPECT_DOUBLE_EQ(lo[0], -200.0);
    ag_free(&tb);
}

// The transforms move the control net (they used to report success and
// change nothing); a projective map cannot apply to a polynomial patch.
TEST_F(TribezTest, TransformsMoveTheNetAndRefuseProjectiveMapsOfPolynomialPatches)
{
    for (int rat = 0; rat <= 1; ++rat) {
        Lcg rng{23};
        AG_TRIBEZIER* tb = random_patch(rng, 3, 3, rat);
        Eval before;
        eval(tb, 0.2, 0.3, 0, before);

        const double d[3] = {1, -2, 0.5};
        EXPECT_EQ(ag_translate(tb, d), 0);
        const double origin[3] = {0, 0, 0};
        EXPECT_EQ(ag_scale(tb, origin, 2.0), 0);
        const double p[3] = {0, 0, 1}, n[3] = {0, 0, 1};
        EXPECT_EQ(ag_mirror(tb, p, n), 0);
        Eval after;
        eval(tb, 0.2, 0.3, 0, after);
        // Translation, then scaling by 2 about the origin, then a mirror in the plane z = 1, which
        // takes z to 2 - z. The order matters: scaling first would not double the translation.
        const double expected[3] = {2 * (before.v[0][0] + 1), 2 * (before.v[0][1] - 2), 2 - 2 * (before.v[0][2] + 0.5)};
        EXPECT_LE(dist(after.v[0], expected, 3), 1e-13) << rat;

        double** rows = ag_transform_work(3);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                rows[i][j] = i == j ? 1.0 : 0.0;
        // The last row now makes the divisor 0.5x + 1, so a point with x = 2 is divided by 2.
        rows[3][0] = 0.5;
        // Taken before the transform, so a refusal can be shown to leave the net bitwise
        // unchanged.
        std::vector<double> net(tb->P, tb->P + ag_tribez_n_values(tb));
        if (rat) {
            EXPECT_EQ(ag_transform(tb, rows), 0);
            Eval moved;
            eval(tb, 0.2, 0.3, 0, moved);
            // The x coordinate started in [-1, 1] and was moved and scaled into [0, 4], so the
            // divisor lies between 1 and 3 and cannot vanish.
            double denom = 0.5 * after.v[0][0] + 1.0;
            for (int x = 0; x < 3; ++x)
                EXPECT_NEAR(moved.v[0][x], after.v[0][x] / denom, 1e-13);
        } else {
            // A polynomial net has no weight in which to keep a divisor that varies over the
            // patch.
            EXPECT_EQ(ag_transform(tb, rows), -1);
            EXPECT_EQ(std::memcmp(net.data(), tb->P, net.size() * sizeof(double)), 0);
        }
        ag_free(&tb);
    }
}
