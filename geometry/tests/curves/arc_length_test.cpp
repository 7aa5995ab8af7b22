// Arc length of splines and curves, the length cache and its tolerance
// rule, points at a length (ends, beyond the end, circles, many spans) and
// the evaluation queries with their codes.
#include "geometry/tests/curves/curve_helpers.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using namespace curve_test;
using ArcLength = KernelTest;

const double PI = 3.14159265358979323846;

// Length by composite Simpson on a fine grid, as the reference.
double simpson_length(void* ob, int n)
{
    auto d = spline_test::domain(ob);
    int dim = ag_dim(ob);
    auto speed = [&](double t) {
        std::vector<double> P(dim), D(dim);
        ag_eval_d1(t, ob, P.data(), D.data());
        double s = 0;
        for (double x : D)
            s += x * x;
        return std::sqrt(s);
    };
    double h = (d[1] - d[0]) / n, sum = speed(d[0]) + speed(d[1]);
    for (int i = 1; i < n; ++i)
        sum += (i % 2 ? 4 : 2) * speed(d[0] + i * h);
    return sum * h / 3;
}

// Twenty-point Gauss-Legendre nodes and weights on [-1, 1], by Newton's
// method on the Legendre polynomial.
struct GaussLegendre20 {
    double node[20], weight[20];
    GaussLegendre20()
    {
        const int n = 20;
        for (int i = 0; i < n; ++i) {
            double x = std::cos(PI * (i + 0.75) / (n + 0.5)), dp = 1;
            for (int iter = 0; iter < 100; ++iter) {
                double p0 = 1, p1 = x;
                for (int k = 2; k <= n; ++k) {
                    double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                    p0 = p1;
                    p1 = p2;
                }
                dp = n * (x * p1 - p0) / (x * x - 1);
                double dx = p1 / dp;
                x -= dx;
                if (std::fabs(dx) < 1e-16)
                    break;
            }
            node[i] = x;
            weight[i] = 2 / ((1 - x * x) * dp * dp);
        }
    }
};

double speed(void* ob, double t)
{
    int dim = ag_dim(ob);
    std::vector<double> P(dim), D(dim);
    ag_eval_d1(t, ob, P.data(), D.data());
    double s = 0;
    for (double x : D)
        s += x * x;
    return std::sqrt(s);
}

double gauss20(void* ob, double a, double b)
{
    static const GaussLegendre20 rule;
    double mid = 0.5 * (a + b), half = 0.5 * (b - a), sum = 0;
    for (int i = 0; i < 20; ++i)
        sum += rule.weight[i] * speed(ob, mid + half * rule.node[i]);
    return half * sum;
}

// A piece is halved until its halves agree: near a cusp the speed has a
// kink that a fixed rule resolves only slowly.
double gauss20_refined(void* ob, double a, double b, double whole, int depth)
{
    double m = 0.5 * (a + b), left = gauss20(ob, a, m), right = gauss20(ob, m, b);
    if (depth == 0 || std::fabs(left + right - whole) <= 1e-13 * std::fabs(whole))
        return left + right;
    return gauss20_refined(ob, a, m, left, depth - 1) + gauss20_refined(ob, m, b, right, depth - 1);
}

// Length from the start to t: twenty-point Gauss-Legendre on 64 equal
// pieces of every span, so no piece crosses a knot.
double reference_length_to(AG_SPLINE* bs, double t)
{
    std::vector<double> knots = spline_test::knot_values(bs);
    double total = 0;
    for (size_t k = 0; k + 1 < knots.size(); ++k) {
        double a = knots[k], b = std::min(knots[k + 1], t);
        if (!(b > a))
            continue;
        double h = (b - a) / 64;
        for (int piece = 0; piece < 64; ++piece) {
            double lo = a + piece * h, hi = piece == 63 ? b : lo + h;
            total += gauss20_refined(bs, lo, hi, gauss20(bs, lo, hi), 12);
        }
    }
    return total;
}

double reference_length(AG_SPLINE* bs) { return reference_length_to(bs, spline_test::domain(bs)[1]); }

TEST_F(ArcLength, LineAndQuarterCircleHaveTheirExactLengths)
{
    AG_SPLINE* line = spline_test::make(1, {0, 1}, {{0, 0}, {3, 4}});
    int fails = -1;
    EXPECT_EQ(ag_bs_length(line, 1e-6, &fails), 5.0);
    EXPECT_EQ(fails, 0);
    double P[2], t;
    int flag = 1;
    EXPECT_EQ(ag_bs_pt_at_length(line, 2.5, 1e-6, P, &t, &flag), 1);
    EXPECT_DOUBLE_EQ(P[0], 1.5);
    EXPECT_DOUBLE_EQ(P[1], 2.0);
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_EQ(flag, 0);

    AG_SPLINE* arc = quarter_circle();
    EXPECT_EQ(ag_check(arc), 0);
    EXPECT_NEAR(ag_bs_length(arc, 1e-6, &fails), PI / 2, 1e-15);
    EXPECT_EQ(ag_bs_pt_at_length(arc, PI / 4, 1e-6, P, &t, &flag), 1);
    EXPECT_NEAR(P[0], std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(P[1], std::sqrt(0.5), 1e-12);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(ag_arc_length_3pt(std::vector<double>{0, 0}.data(), std::vector<double>{1, 0}.data(),
                                  std::vector<double>{0, 0}.data(), 2),
                PI, 1e-15);  // ends coincide: a full circle on the diameter
    // On the circle of radius 2 about (2, 0), from the origin over the top to
    // 15 degrees below the far end: the two end distances differ.
    const double r = 2, c15 = std::cos(PI / 12), s15 = std::sin(PI / 12);
    EXPECT_NEAR(ag_arc_length_3pt(std::vector<double>{0, 0}.data(), std::vector<double>{2, 2}.data(),
                                  std::vector<double>{2 + r * c15, -r * s15}.data(), 2),
                r * (PI + PI / 12), 1e-12);
    for (AG_SPLINE* bs : {line, arc})
        ag_free(&bs);
}

TEST_F(ArcLength, IntegratedLengthOfACubicCurve)
{
    std::mt19937 rng(11);
    AG_SPLINE* bs = random_cubic(rng, 20, 2);
    AG_CURVE* crv = ag_crv_from_bs(bs);
    double reference = simpson_length(bs, 20000);
    int fails = -1;
    EXPECT_NEAR(ag_bs_length(bs, 1e-12, &fails), reference, 1e-9);
    EXPECT_EQ(fails, 0);
    // Curve lengths take at least the 1e-6 tolerance.
    int count = -1;
    EXPECT_NEAR(ag_crv_length(crv, 1e-9, &count), reference, 1e-6);
    EXPECT_EQ(count, 0);
    ag_free(&crv);
}

TEST_F(ArcLength, ASpanWhoseRombergNeighboursAgreeEarlyIsStillWithinTheTolerance)
{
    AG_SPLINE* bs = spline_test::make(3,
                                      {-0.19131495567536749, -0.19131495567536749, -0.19131495567536749,
                                       1.9291336021337004, 1.9291336021337004, 1.9291336021337004},
                                      {{6.2785344665872458, -2.629831496989925, 3.9660635061594256},
                                       {-7.7393195040189315, -9.3837353834781947, 2.6963780973831319},
                                       {9.7194575464542581, 8.8042963038889184, -5.9374373249960337},
                                       {6.6286454140624578, -3.0571475028862309, 9.5703837985820464}});
    double reference = reference_length(bs);
    EXPECT_NEAR(reference, 23.791389298152097, 1e-12);
    int fails = -1;
    EXPECT_NEAR(ag_bs_length(bs, 1e-9, &fails), reference, 1e-9 * reference);
    EXPECT_EQ(fails, 0);
    ag_free(&bs);
}

TEST_F(ArcLength, RandomSplinesMeetTheRequestedTolerance)
{
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> coordinate(-10, 10), weight(0.5, 2), fraction(0.02, 0.98);
    const double tol = 1e-9;
    for (int n = 0; n < 200; ++n) {
        int degree = 1 + n % 7, spans = 1 + (int)(rng() % 4), dim = 2 + (int)(rng() % 2);
        bool rational = (n / 7) % 2 == 1;
        std::vector<double> knots(spans + 2 * degree - 1);
        double knot = coordinate(rng);
        bool doubled = false;
        for (size_t i = 0; i < knots.size(); ++i) {
            knots[i] = knot;
            if ((int)i >= degree - 1 && (int)i < degree - 1 + spans) {
                // Some interior knots are doubled: the span between gets no length.
                doubled =
                    degree > 1 && !doubled && (int)i > degree - 1 && (int)i + 1 < degree - 1 + spans && rng() % 4 == 0;
                knot += doubled ? 0.0 : weight(rng);
            }
        }
        spline_test::Points cps(spans + degree, std::vector<double>(dim + (rational ? 1 : 0)));
        for (auto& p : cps) {
            for (int d = 0; d < dim; ++d)
                p[d] = coordinate(rng);
            if (rational)
                p[dim] = weight(rng);
        }
        AG_SPLINE* bs = spline_test::make(degree, knots, cps, rational);
        SCOPED_TRACE(::testing::Message() << "spline " << n << ", degree " << degree << ", spans " << spans
                                          << (rational ? ", rational" : ""));
        double reference = reference_length(bs);
        int fails = -1;
        double length = ag_bs_length(bs, tol, &fails);
        EXPECT_EQ(fails, 0);
        EXPECT_NEAR(length, reference, tol * std::max(reference, 1.0));
        // The point tolerance is at least 1e-6.
        double target = fraction(rng) * length, P[3], t;
        int flag = -1;
        EXPECT_EQ(ag_bs_pt_at_length(bs, target, tol, P, &t, &flag), 1);
        EXPECT_EQ(flag, 0);
        EXPECT_NEAR(reference_length_to(bs, t), target, 1e-6 * std::max(reference, 1.0));
        ag_free(&bs);
    }
}

// Near-equal knots and far-off coordinates make a span whose speed the
// quadrature cannot pin down in t, or at all below the rounding in the
// speed. Each case once made the tolerance check halve its panels without
// end; the work is bounded now, the best estimate comes back, and a
// tolerance out of reach is reported.
TEST_F(ArcLength, HardSpansAreMeasuredWithBoundedWork)
{
    const spline_test::Points conic = {
        {131.07501679670807, 319.43071567906298, -722.95451672872127, 1.6028964655853382},
        {-782.53927963979379, -310.74051360334232, -324.77415607500069, 1.9188103566710151},
        {454.09253363776509, 595.56845019655748, 157.45084110929409, 1.9135875656488388}};
    AG_SPLINE* unit = spline_test::make(2, {0, 0, 1, 1}, conic, true);
    // The same conic on a span 7e-9 wide: the length does not depend on the
    // parameter, and the whole span is integrated on its own [0, 1].
    AG_SPLINE* narrow = spline_test::make(
        2, {9.0545355052394072, 9.0545355052394072, 9.0545355120667121, 9.0545355120667121}, conic, true);
    int fails = -1;
    double L = ag_bs_length(unit, 1e-9, &fails);
    EXPECT_EQ(fails, 0);
    EXPECT_NEAR(ag_bs_length(narrow, 1e-9, &fails), L, 1e-9);
    EXPECT_EQ(fails, 0);
    // Neighbouring parameters of the narrow span lie about 5e-4 apart along
    // the curve: the point is the nearest one can have, and says it misses
    // the tolerance.
    double P[3], Q[3], t, u;
    int flag = 0;
    EXPECT_EQ(ag_bs_pt_at_length(unit, 0.5 * L, 1e-9, P, &t, &flag), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(ag_bs_pt_at_length(narrow, 0.5 * L, 1e-9, Q, &u, &flag), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_LT(spline_test::dist(std::vector<double>(P, P + 3), std::vector<double>(Q, Q + 3)), 1e-3);

    // A rational cubic 1e7 from the origin and 0.03 long: rounding in its
    // speed is far above a tolerance of 1e-12. Moved to the origin it is
    // measured exactly enough to be the reference.
    spline_test::Points far = {{9999999.9987730794, 9999999.9931934308, 1.1011342569842406},
                               {9999999.9937324319, 9999999.9977739695, 0.50694073797967498},
                               {9999999.9962314237, 9999999.9938376453, 0.95527436545932298},
                               {9999999.9946829472, 9999999.993987428, 1.8568480365095943},
                               {9999999.9913746752, 9999999.9900299143, 1.1973503476117691},
                               {9999999.9900558479, 10000000.008076146, 1.6620129301394648},
                               {10000000.003235457, 10000000.00114904, 1.7577303063640359}};
    const std::vector<double> knots = {-7.9875482298728526, -7.9875482298728526, -7.9875482298728526,
                                       -7.4798062448288238, -7.3307780201758881, -6.4942738369742816,
                                       -5.8249828168626658, -5.8249828168626658, -5.8249828168626658};
    AG_SPLINE* distant = spline_test::make(3, knots, far, true);
    for (auto& p : far)
        p[0] -= 1e7, p[1] -= 1e7;
    AG_SPLINE* near = spline_test::make(3, knots, far, true);
    double reference = ag_bs_length(near, 1e-12, &fails);
    EXPECT_EQ(fails, 0);
    EXPECT_NEAR(ag_bs_length(distant, 1e-12, &fails), reference, 1e-6 * reference);
    EXPECT_GT(fails, 0);
    for (AG_SPLINE* bs : {unit, narrow, distant, near})
        ag_free(&bs);
}

TEST_F(ArcLength, CacheAnswersALooserToleranceAndRecomputesATighterOne)
{
    std::mt19937 rng(2);
    AG_SPLINE* bs = random_cubic(rng, 4, 3);
    double L = ag_bs_length(bs, 1e-6, nullptr);
    auto* cache = static_cast<AG_LENGTH_CACHE*>(ag_attr_get(&bs->attributes, AG_ATTR_LENGTH_CACHE));
    ASSERT_NE(cache, nullptr);
    long before = kernel_test::total_allocations();
    EXPECT_EQ(ag_bs_length(bs, 1e-9, nullptr), L);  // 1e-6 - 1e-6 < 1e-9: from the cache
    EXPECT_EQ(kernel_test::total_allocations(), before);
    EXPECT_EQ(cache->tolerance, 1e-6);
    ag_bs_length(bs, 1e-3, nullptr);
    cache = static_cast<AG_LENGTH_CACHE*>(ag_attr_get(&bs->attributes, AG_ATTR_LENGTH_CACHE));
    EXPECT_EQ(cache->tolerance, 1e-6);  // a looser request is answered as well
    // A cache made with 1e-3 is redone for 1e-6.
    ag_attr_clear(&bs->attributes);
    ag_bs_length(bs, 1e-3, nullptr);
    ag_bs_length(bs, 1e-6, nullptr);
    cache = static_cast<AG_LENGTH_CACHE*>(ag_attr_get(&bs->attributes, AG_ATTR_LENGTH_CACHE));
    EXPECT_EQ(cache->tolerance, 1e-6);
    // Shifting the parameters drops the cache.
    ag_bs_set_start_param(5.0, bs);
    EXPECT_EQ(ag_attr_get(&bs->attributes, AG_ATTR_LENGTH_CACHE), nullptr);
    ag_free(&bs);
}

TEST_F(ArcLength, PointsAtTheEndsAndBeyond)
{
    std::mt19937 rng(8);
    AG_SPLINE* bs = random_cubic(rng, 5, 2);
    double L = ag_bs_length(bs, 1e-9, nullptr);
    auto start = spline_test::point(bs, 0.0), end = spline_test::point(bs, 5.0);
    double P[2], t;
    int flag = 0;
    EXPECT_EQ(ag_bs_pt_at_length(bs, 0.0, 1e-9, P, &t, &flag), 2);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(std::vector<double>(P, P + 2), start);
    EXPECT_EQ(ag_bs_pt_at_length(bs, L, 1e-9, P, &t, &flag), 3);
    EXPECT_EQ(t, 5.0);
    EXPECT_EQ(std::vector<double>(P, P + 2), end);
    EXPECT_EQ(ag_bs_pt_at_length(bs, 2 * L, 1e-9, P, &t, &flag), 3);
    EXPECT_EQ(t, 5.0);
    // Inside: the length up to the parameter found is the length asked for.
    AG_CURVE* crv = ag_crv_from_bs(bs);
    for (double f : {0.1, 0.37, 0.5, 0.81, 0.99}) {
        EXPECT_EQ(ag_crv_pt_at_length_frac(crv, f, 1e-9, P, &t, &flag), 1);
        EXPECT_EQ(flag, 0);
        EXPECT_NEAR(ag_crv_length_to(crv, t, 1e-9, &flag), f * L, 1e-4);
        EXPECT_NEAR(spline_test::dist(spline_test::point(bs, t), std::vector<double>(P, P + 2)), 0, 1e-15);
    }
    ag_free(&crv);
}

TEST_F(ArcLength, CurveOfSeveralSplinesAndADoubleKnot)
{
    // A line of length 5 followed by a quarter circle: points past the line
    // land on the arc.
    AG_CURVE* crv = ag_crv_from_bs(spline_test::make(1, {0, 1}, {{-5, 0}, {0, 0}}));
    AG_SPLINE* arc = spline_test::make(2, {0, 0, 1, 1}, {{0, 0, 1}, {1, 0, std::sqrt(0.5)}, {1, 1, 1}}, true);
    arc->ctype = AG_CIRCLE;
    ag_crv_append_bs(crv, arc);
    ASSERT_EQ(ag_check(crv), 0);
    EXPECT_NEAR(ag_crv_length(crv, 1e-6, nullptr), 5 + PI / 2, 1e-12);
    double P[2], t;
    int flag = 0;
    EXPECT_EQ(ag_crv_pt_at_length(crv, 5 + PI / 4, 1e-6, P, &t, &flag), 1);
    EXPECT_EQ(crv->bs, arc);
    EXPECT_NEAR(P[0], std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(P[1], 1 - std::sqrt(0.5), 1e-12);
    EXPECT_EQ(ag_crv_pt_at_length_from(crv, 0.5, 2.0, 1e-6, P, &t, &flag), 1);
    EXPECT_NEAR(P[0], -0.5, 1e-12);  // 2.5 along the line to t = 0.5, then 2 more
    double length = -1;
    EXPECT_EQ(ag_obj_arc_length(crv, P, nullptr, &length), 0);
    EXPECT_NEAR(length, 4.5, 1e-9);
    const double half = 0.5;
    EXPECT_EQ(ag_obj_arc_length(crv, nullptr, &half, &length), 0);
    EXPECT_NEAR(length, 2.5, 1e-12);
    const double end[2] = {1, 1};
    EXPECT_EQ(ag_obj_arc_length(crv, end, nullptr, &length), 0);
    EXPECT_NEAR(length, 5 + PI / 2, 1e-12);
    EXPECT_EQ(ag_obj_arc_length(crv, end, nullptr, nullptr), -1);
    EXPECT_EQ(ag_obj_arc_length(nullptr, end, nullptr, &length), -2);
    ag_free(&crv);

    // A double interior knot makes a zero-length span: it gets no entry.
    AG_SPLINE* kinked = spline_test::make(2, {0, 0, 1, 1, 2, 2}, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 3}});
    ag_bs_length(kinked, 1e-6, nullptr);
    auto* cache = static_cast<AG_LENGTH_CACHE*>(ag_attr_get(&kinked->attributes, AG_ATTR_LENGTH_CACHE));
    ASSERT_NE(cache, nullptr);
    int entries = 0;
    AG_LEN_ENTRY* e = cache->entries;
    do {
        ++entries;
        EXPECT_NE(*e->node->t, *e->node->next->t);
        e = e->next;
    } while (e != cache->entries);
    EXPECT_EQ(entries, 2);
    ag_free(&kinked);
}

// The length cache only saves later work: with its records refused at any
// request the spline is measured whole all the same, and a length up to a
// parameter never reads a cache that lost spans.
TEST_F(ArcLength, ARefusedCacheStillGivesTheWholeLength)
{
    AG_SPLINE* bs = nullptr;
    kernel_test::expect_error_or_whole(
        [&] {
            bs = spline_test::make(3, {0, 0, 0, 1, 2, 3, 3, 3},
                                   {{0, 0}, {1, 2}, {2, -1}, {3, 3}, {4, 0}, {6, 1}});
        },
        [&](int*) {
            int fails = 0, flag = 0;
            const double whole = ag_bs_length(bs, 1e-9, &fails);
            const double part = ag_bs_length_to(bs, 2.5, 1e-9, &flag);
            return std::vector<double>{whole, part, double(fails), double(flag)};
        },
        [&] { ag_free(&bs); }, [](int) { return false; }, 1e-12);
}

TEST_F(ArcLength, EvaluationQueriesReportTheirCodes)
{
    AG_CURVE* crv = ag_crv_from_bs(quarter_circle());
    double P[2], D[2], K[2];
    EXPECT_EQ(ag_crv_eval_at(crv, 0.0, P, D, nullptr), -1);
    EXPECT_EQ(ag_crv_eval_at(nullptr, 0.0, P, D, K), -2);
    EXPECT_EQ(ag_crv_eval_at(crv, 0.0, P, D, K), 0);
    EXPECT_NEAR(K[0], -1.0, 1e-12);  // unit circle: curvature vector points to the centre
    EXPECT_EQ(ag_crv_tangent_at(crv, 0.0, nullptr), -1);
    ag_free(&crv);
}

// A point at a length that cannot be evaluated is no answer: 0 at either
// end and inside, for a spline as for a curve, heard once each time.
TEST_F(ArcLength, APointThatCannotBeEvaluatedIsNoAnswer)
{
    AG_SPLINE* bs = unreadable_spline::make_unreadable(
        spline_test::make(3, {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0}, {1, 2}, {2, -1}, {3, 3}, {4, 0}, {6, 1}}));
    AG_CURVE* crv = ag_crv_from_bs(bs);
    const double L = ag_bs_length(bs, 1e-9, nullptr);
    ASSERT_GT(L, 1.0);
    const std::vector<std::pair<int, int>> once{{AG_ARC_LENGTH_ERR, 1}};
    for (double s : {0.0, 0.5 * L, 2 * L}) {
        SCOPED_TRACE(s);
        double P[2], t;
        int flag = 0;
        {
            heard_errors::Recording heard;
            EXPECT_EQ(ag_bs_pt_at_length(bs, s, 1e-9, P, &t, &flag), 0);
            EXPECT_EQ(heard_errors::list(), once);
        }
        heard_errors::Recording heard;
        EXPECT_EQ(ag_crv_pt_at_length(crv, s, 1e-9, P, &t, &flag), 0);
        EXPECT_EQ(heard_errors::list(), once);
    }
    ag_free(&crv);
}

// A speed or a span point that cannot be evaluated gives no length: the
// speed is NaN, a circular span's length 0 with flag 2, never a measure of
// values not written.
TEST_F(ArcLength, ASpanThatCannotBeEvaluatedHasNoLength)
{
    AG_SPLINE* cubic =
        unreadable_spline::make_unreadable(spline_test::make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 2}, {2, -1}, {3, 3}}));
    EXPECT_TRUE(std::isnan(ag_bs_speed_fn(0.5, cubic)));
    AG_SPLINE* arc = unreadable_spline::make_unreadable(quarter_circle());
    ASSERT_EQ(arc->ctype, AG_CIRCLE);
    arc->node = arc->node0;
    int flag = 0;
    EXPECT_EQ(ag_bs_span_length(arc, 1e-9, &flag), 0.0);
    EXPECT_EQ(flag, 2);
    flag = 0;
    EXPECT_EQ(ag_bs_span_length_to(arc, 0.5, 1e-9, &flag), 0.0);
    EXPECT_EQ(flag, 2);
    ag_free(&cubic);
    ag_free(&arc);
}

}  // namespace
