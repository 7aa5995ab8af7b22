// Degree elevation by one of a cubic and of a rational quadratic spline, by
// the kernel and by OpenCASCADE's Geom_BSplineCurve::IncreaseDegree. Before
// timing, both results must hold the same knots, multiplicities, control
// points and weights.
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/ag_spline_repr.h"
#include "ratio_reporter.h"

namespace {

// A clamped spline in the reference library's terms: distinct knots with
// multiplicities, control points in space and their weights.
struct Curve {
  int degree = 0;
  std::vector<double> knots;
  std::vector<int> mults;
  std::vector<double> points;  // x, y, z per control point
  std::vector<double> weights;
  bool rational = false;
};

Curve cubic() {
  Curve c;
  c.degree = 3;
  const int spans = 24;
  for (int i = 0; i <= spans; ++i) {
    c.knots.push_back(i + 0.3 * std::sin(i * 1.7) * (i > 0 && i < spans));
    c.mults.push_back(i == 0 || i == spans ? 4 : (i % 5 == 0 ? 2 : 1));
  }
  int n = 0;
  for (int m : c.mults) n += m;
  n -= c.degree + 1;
  for (int i = 0; i < n; ++i) {
    c.points.insert(c.points.end(), {std::cos(i * 0.5) * (3 + i % 4), std::sin(i * 0.5) * 3, 0.1 * i});
    c.weights.push_back(1.0);
  }
  return c;
}

Curve rational_quadratic() {
  Curve c;
  c.degree = 2;
  c.rational = true;
  c.knots = {0, 1, 2, 3, 4};
  c.mults = {3, 2, 2, 2, 3};
  const double w = std::sqrt(0.5);
  double xy[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  for (int i = 0; i < 9; ++i) {
    c.points.insert(c.points.end(), {xy[i][0], xy[i][1], 0.0});
    c.weights.push_back(i % 2 ? w : 1.0);
  }
  return c;
}

AG_SPLINE *ours(const Curve &c) {
  std::vector<double> knots;  // the kernel drops the first and last knot
  for (size_t i = 0; i < c.knots.size(); ++i)
    for (int m = 0; m < c.mults[i]; ++m) knots.push_back(c.knots[i]);
  knots.erase(knots.begin());
  knots.pop_back();
  std::vector<double> cps;
  for (size_t i = 0; i < c.weights.size(); ++i) {
    cps.insert(cps.end(), c.points.begin() + 3 * i, c.points.begin() + 3 * i + 3);
    if (c.rational) cps.push_back(c.weights[i]);
  }
  int spans = (int)c.weights.size() - c.degree, err = 0;
  return ag_bs_build(c.degree, spans, knots.data(), 0, cps.data(), 3, c.rational, &err);
}

Handle(Geom_BSplineCurve) reference(const Curve &c) {
  int n = (int)c.weights.size(), k = (int)c.knots.size();
  TColgp_Array1OfPnt poles(1, n);
  TColStd_Array1OfReal weights(1, n), knots(1, k);
  TColStd_Array1OfInteger mults(1, k);
  for (int i = 0; i < n; ++i) {
    poles.SetValue(i + 1, gp_Pnt(c.points[3 * i], c.points[3 * i + 1], c.points[3 * i + 2]));
    weights.SetValue(i + 1, c.weights[i]);
  }
  for (int i = 0; i < k; ++i) {
    knots.SetValue(i + 1, c.knots[i]);
    mults.SetValue(i + 1, c.mults[i]);
  }
  if (c.rational) return new Geom_BSplineCurve(poles, weights, knots, mults, c.degree);
  return new Geom_BSplineCurve(poles, knots, mults, c.degree);
}

// Largest difference between the two raised splines over knots, control
// points and weights; infinity when their layouts differ.
double difference(AG_SPLINE *bs, const Handle(Geom_BSplineCurve) & ref) {
  if (bs->degree != ref->Degree() || bs->spans + bs->degree != ref->NbPoles()) return HUGE_VAL;
  double worst = 0;
  int i = 1;
  for (AG_CNODE *q = ag_bs_first_node(bs); q; ++i) {
    if (i > ref->NbKnots()) return HUGE_VAL;
    int m = 0;
    AG_CNODE *r = q;
    for (; r && r->t == q->t; r = r->next) ++m;
    int expect = ref->Multiplicity(i) - (i == 1 || i == ref->NbKnots() ? 1 : 0);
    if (m != expect) return HUGE_VAL;
    worst = std::fmax(worst, std::fabs(*q->t - ref->Knot(i)));
    q = r;
  }
  i = 1;
  for (AG_CNODE *q = bs->node0; q; q = q->next, ++i) {
    gp_Pnt P = ref->Pole(i);
    worst = std::fmax(worst, std::fabs(q->Pw[0] - P.X()) + std::fabs(q->Pw[1] - P.Y()) +
                                 std::fabs(q->Pw[2] - P.Z()));
    if (bs->rat) worst = std::fmax(worst, std::fabs(q->Pw[3] - ref->Weight(i)));
  }
  return worst;
}

bool agree(const Curve &c) {
  ag_init();
  AG_SPLINE *bs = ours(c);
  AG_SPLINE *up = ag_bs_raise_degree_1(bs);
  Handle(Geom_BSplineCurve) ref = reference(c);
  ref->IncreaseDegree(c.degree + 1);
  double d = difference(up, ref);
  std::printf("degree %d -> %d, %d control points: largest difference %.3g\n", c.degree,
              c.degree + 1, up->spans + up->degree, d);
  ag_free(&up);
  ag_free(&bs);
  return d <= 1e-12;
}

void run_ours(benchmark::State &state, const Curve &c) {
  static bool checked[2];  // the body runs more than once; compare once per curve
  if (!checked[c.rational] && !agree(c)) state.SkipWithError("the two libraries disagree");
  checked[c.rational] = true;
  AG_SPLINE *bs = ours(c);
  for (auto _ : state) {
    AG_SPLINE *up = ag_bs_raise_degree_1(bs);
    benchmark::DoNotOptimize(up);
    ag_free(&up);
  }
  ag_free(&bs);
}

void run_reference(benchmark::State &state, const Curve &c) {
  Handle(Geom_BSplineCurve) curve = reference(c);
  for (auto _ : state) {
    Handle(Geom_BSplineCurve) copy = Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
    copy->IncreaseDegree(c.degree + 1);
    benchmark::DoNotOptimize(copy.get());
  }
}

void BM_RaiseCubic_ours(benchmark::State &s) { run_ours(s, cubic()); }
void BM_RaiseCubic_reference(benchmark::State &s) { run_reference(s, cubic()); }
void BM_RaiseRationalQuadratic_ours(benchmark::State &s) { run_ours(s, rational_quadratic()); }
void BM_RaiseRationalQuadratic_reference(benchmark::State &s) {
  run_reference(s, rational_quadratic());
}

BENCHMARK(BM_RaiseCubic_ours)->Name("raise_cubic/ours");
BENCHMARK(BM_RaiseCubic_reference)->Name("raise_cubic/reference");
BENCHMARK(BM_RaiseRationalQuadratic_ours)->Name("raise_rational_quadratic/ours");
BENCHMARK(BM_RaiseRationalQuadratic_reference)->Name("raise_rational_quadratic/reference");

}  // namespace

QM_BENCHMARK_MAIN();
