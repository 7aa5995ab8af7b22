// Arc length of splines and curves, the length cache and its tolerance
// rule, points at a length (ends, beyond the end, circles, many spans) and
// the evaluation queries with their codes.
#include "geometry/tests/curve_helpers.h"

namespace {

using namespace curve_test;
using ArcLength = KernelTest;

const double PI = 3.14159265358979323846;

// Length by composite Simpson on a fine grid, as the reference.
double simpson_length(void *ob, int n) {
  auto d = spline_test::domain(ob);
  int dim = ag_dim(ob);
  auto speed = [&](double t) {
    std::vector<double> P(dim), D(dim);
    ag_eval_d1(t, ob, P.data(), D.data());
    double s = 0;
    for (double x : D) s += x * x;
    return std::sqrt(s);
  };
  double h = (d[1] - d[0]) / n, sum = speed(d[0]) + speed(d[1]);
  for (int i = 1; i < n; ++i) sum += (i % 2 ? 4 : 2) * speed(d[0] + i * h);
  return sum * h / 3;
}

TEST_F(ArcLength, LineAndQuarterCircleHaveTheirExactLengths) {
  AG_SPLINE *line = spline_test::make(1, {0, 1}, {{0, 0}, {3, 4}});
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

  AG_SPLINE *arc = quarter_circle();
  EXPECT_EQ(ag_check(arc), 0);
  EXPECT_NEAR(ag_bs_length(arc, 1e-6, &fails), PI / 2, 1e-15);
  EXPECT_EQ(ag_bs_pt_at_length(arc, PI / 4, 1e-6, P, &t, &flag), 1);
  EXPECT_NEAR(P[0], std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(P[1], std::sqrt(0.5), 1e-12);
  EXPECT_EQ(flag, 0);
  EXPECT_NEAR(ag_arc_length_3pt(std::vector<double>{0, 0}.data(),
                                std::vector<double>{1, 0}.data(),
                                std::vector<double>{0, 0}.data(), 2),
              PI, 1e-15);  // ends coincide: a full circle on the diameter
  for (AG_SPLINE *bs : {line, arc}) ag_free(&bs);
}

TEST_F(ArcLength, IntegratedLengthOfACubicCurve) {
  std::mt19937 rng(11);
  AG_SPLINE *bs = random_cubic(rng, 20, 2);
  AG_CURVE *crv = ag_crv_from_bs(bs);
  double reference = simpson_length(bs, 20000);
  int fails = -1;
  EXPECT_NEAR(ag_bs_length(bs, 1e-12, &fails), reference, 1e-9);
  EXPECT_EQ(fails, 0);
  // Curve lengths take at least the 1e-6 tolerance, and Romberg may stop as
  // early as its third level when two extrapolations agree by chance: the
  // result is close, not within the tolerance.
  int count = -1;
  EXPECT_NEAR(ag_crv_length(crv, 1e-9, &count), reference, 1e-4);
  EXPECT_EQ(count, 0);
  ag_free(&crv);
}

TEST_F(ArcLength, CacheAnswersALooserToleranceAndRecomputesATighterOne) {
  std::mt19937 rng(2);
  AG_SPLINE *bs = random_cubic(rng, 4, 3);
  double L = ag_bs_length(bs, 1e-6, nullptr);
  auto *cache = static_cast<AG_LENGTH_CACHE *>(ag_attr_get(&bs->attributes, AG_ATTR_LENGTH_CACHE));
  ASSERT_NE(cache, nullptr);
  long before = kernel_test::total_allocations();
  EXPECT_EQ(ag_bs_length(bs, 1e-9, nullptr), L);  // 1e-6 - 1e-6 < 1e-9: from the cache
  EXPECT_EQ(kernel_test::total_allocations(), before);
  EXPECT_EQ(cache->tolerance, 1e-6);
  ag_bs_length(bs, 1e-3, nullptr);
  cache = static_cast<AG_LENGTH_CACHE *>(ag_attr_get(&bs->attributes, AG_ATTR_LENGTH_CACHE));
  EXPECT_EQ(cache->tolerance, 1e-6);  // a looser request is answered as well
  // A cache made with 1e-3 is redone for 1e-6.
  ag_attr_clear(&bs->attributes);
  ag_bs_length(bs, 1e-3, nullptr);
  ag_bs_length(bs, 1e-6, nullptr);
  cache = static_cast<AG_LENGTH_CACHE *>(ag_attr_get(&bs->attributes, AG_ATTR_LENGTH_CACHE));
  EXPECT_EQ(cache->tolerance, 1e-6);
  // Shifting the parameters drops the cache.
  ag_bs_set_start_param(5.0, bs);
  EXPECT_EQ(ag_attr_get(&bs->attributes, AG_ATTR_LENGTH_CACHE), nullptr);
  ag_free(&bs);
}

TEST_F(ArcLength, PointsAtTheEndsAndBeyond) {
  std::mt19937 rng(8);
  AG_SPLINE *bs = random_cubic(rng, 5, 2);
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
  AG_CURVE *crv = ag_crv_from_bs(bs);
  for (double f : {0.1, 0.37, 0.5, 0.81, 0.99}) {
    EXPECT_EQ(ag_crv_pt_at_length_frac(crv, f, 1e-9, P, &t, &flag), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(ag_crv_length_to(crv, t, 1e-9, &flag), f * L, 1e-4);
    EXPECT_NEAR(spline_test::dist(spline_test::point(bs, t), std::vector<double>(P, P + 2)), 0,
                1e-15);
  }
  ag_free(&crv);
}

TEST_F(ArcLength, CurveOfSeveralSplinesAndADoubleKnot) {
  // A line of length 5 followed by a quarter circle: points past the line
  // land on the arc.
  AG_CURVE *crv = ag_crv_from_bs(spline_test::make(1, {0, 1}, {{-5, 0}, {0, 0}}));
  AG_SPLINE *arc = spline_test::make(2, {0, 0, 1, 1},
                                     {{0, 0, 1}, {1, 0, std::sqrt(0.5)}, {1, 1, 1}}, true);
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
  AG_SPLINE *kinked = spline_test::make(2, {0, 0, 1, 1, 2, 2},
                                        {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 3}});
  ag_bs_length(kinked, 1e-6, nullptr);
  auto *cache = static_cast<AG_LENGTH_CACHE *>(
      ag_attr_get(&kinked->attributes, AG_ATTR_LENGTH_CACHE));
  ASSERT_NE(cache, nullptr);
  int entries = 0;
  AG_LEN_ENTRY *e = cache->entries;
  do {
    ++entries;
    EXPECT_NE(*e->node->t, *e->node->next->t);
    e = e->next;
  } while (e != cache->entries);
  EXPECT_EQ(entries, 2);
  ag_free(&kinked);
}

TEST_F(ArcLength, EvaluationQueriesReportTheirCodes) {
  AG_CURVE *crv = ag_crv_from_bs(quarter_circle());
  double P[2], D[2], K[2];
  EXPECT_EQ(ag_crv_eval_at(crv, 0.0, P, D, nullptr), -1);
  EXPECT_EQ(ag_crv_eval_at(nullptr, 0.0, P, D, K), -2);
  EXPECT_EQ(ag_crv_eval_at(crv, 0.0, P, D, K), 0);
  EXPECT_NEAR(K[0], -1.0, 1e-12);  // unit circle: curvature vector points to the centre
  EXPECT_EQ(ag_crv_tangent_at(crv, 0.0, nullptr), -1);
  ag_free(&crv);
}

}  // namespace
