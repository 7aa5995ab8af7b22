// Points and first derivatives of a cubic and of a rational quadratic
// spline, evaluated by the kernel and by OpenCASCADE's Geom_BSplineCurve on
// the same curves and the same parameters, swept along the domain as a
// shape outline is.
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <vector>

#include "geometry/ag_spline.h"
#include "ratio_reporter.h"

namespace {

constexpr int kSamples = 1000;

// One curve in both libraries' terms: distinct knots with multiplicities,
// control points in space, weights (all 1 when not rational).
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
    c.mults.push_back(i == 0 || i == spans ? 4 : 1);
  }
  for (int i = 0; i < spans + 3; ++i) {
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

std::vector<double> parameters(const Curve &c) {
  std::vector<double> t(kSamples);
  double a = c.knots.front(), b = c.knots.back();
  for (int i = 0; i < kSamples; ++i) t[i] = a + (b - a) * i / (kSamples - 1);
  return t;
}

// Both libraries must compute the same curve before their speeds compare.
bool same_values(AG_SPLINE *bs, const Curve &c) {
  Handle(Geom_BSplineCurve) curve = reference(c);
  gp_Pnt Q;
  gp_Vec E;
  double P[3], D[3];
  for (double t : parameters(c)) {
    ag_eval_d1(t, bs, P, D);
    curve->D1(t, Q, E);
    double d = std::fabs(P[0] - Q.X()) + std::fabs(P[1] - Q.Y()) + std::fabs(P[2] - Q.Z()) +
               std::fabs(D[0] - E.X()) + std::fabs(D[1] - E.Y()) + std::fabs(D[2] - E.Z());
    if (d > 1e-9) return false;
  }
  return true;
}

void run_ours(benchmark::State &state, const Curve &c) {
  ag_init();
  AG_SPLINE *bs = ours(c);
  std::vector<double> ts = parameters(c);
  if (!same_values(bs, c)) state.SkipWithError("the two libraries disagree");
  double P[3], D[3], sum = 0;
  for (auto _ : state) {
    for (double t : ts) {
      ag_eval_d1(t, bs, P, D);
      sum += P[0] + D[1];
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kSamples);
  ag_free(&bs);
}

void run_reference(benchmark::State &state, const Curve &c) {
  Handle(Geom_BSplineCurve) curve = reference(c);
  std::vector<double> ts = parameters(c);
  gp_Pnt P;
  gp_Vec D;
  double sum = 0;
  for (auto _ : state) {
    for (double t : ts) {
      curve->D1(t, P, D);
      sum += P.X() + D.Y();
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kSamples);
}

void BM_CubicPointAndTangent_ours(benchmark::State &s) { run_ours(s, cubic()); }
void BM_CubicPointAndTangent_reference(benchmark::State &s) { run_reference(s, cubic()); }
void BM_RationalQuadraticPointAndTangent_ours(benchmark::State &s) {
  run_ours(s, rational_quadratic());
}
void BM_RationalQuadraticPointAndTangent_reference(benchmark::State &s) {
  run_reference(s, rational_quadratic());
}

BENCHMARK(BM_CubicPointAndTangent_ours)->Name("cubic_d1/ours");
BENCHMARK(BM_CubicPointAndTangent_reference)->Name("cubic_d1/reference");
BENCHMARK(BM_RationalQuadraticPointAndTangent_ours)->Name("rational_quadratic_d1/ours");
BENCHMARK(BM_RationalQuadraticPointAndTangent_reference)->Name("rational_quadratic_d1/reference");

}  // namespace

QM_BENCHMARK_MAIN();
