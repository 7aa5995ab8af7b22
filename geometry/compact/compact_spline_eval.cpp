// Span reduction of compact splines, the row loaders and the evaluator pool.
#include "geometry/compact/compact_spline_eval.h"

#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

#include "geometry/ag_kernel.h"
#include "geometry/compact/compact_spline.h"
#include "geometry/compact/evaluator_pool.h"
#include "geometry/compact/rational_quotient.h"

namespace kyAG {

// Evaluates one span of a spline in a reusable workspace: the caller loads degree + 1 control
// vertices as rows together with the knots around the span, and run reduces the rows in place to
// the point and its derivatives. A rational span goes through the reduction as (w·x, w) and is
// divided only at the end. Because the reduction overwrites the rows, a span has to be loaded
// again before each evaluation. Evaluators are taken from a pool, shaped for a degree and
// dimension, and given back after use.
void agCompactSplineEval::freeBuffers()
{
    delete[] buffer;
    delete[] rowTable;
    buffer = knots = rows = nullptr;
    rowTable = nullptr;
    rowCount = 0;
}

bool agCompactSplineEval::reserve(int count, int newDim, int newDimh)
{
    // A larger workspace of the same dimensions is kept, so knots and rows stay where the larger
    // rowCount put them.
    if (buffer && rowCount >= count && dim == newDim && dimh == newDimh)
        return true;
    freeBuffers();
    dim = newDim;
    dimh = newDimh;
    // Room for 2·count knots and count rows. Degree 3 with dimh 4 has count 4: 8 knots and 16 row
    // values, 4 · (4 + 2) = 24 doubles.
    buffer = new (std::nothrow) double[static_cast<size_t>(count) * (newDimh + 2)];
    rowTable = new (std::nothrow) double*[count];
    if (!buffer || !rowTable) {
        freeBuffers();
        return false;
    }
    rowCount = count;
    // Puts the span start at knots[0], with valid indices 1 − count to count; for degree 3 that is
    // −3..4.
    knots = buffer + count - 1;
    rows = buffer + 2 * count;
    for (int i = 0; i < count; ++i)
        rowTable[i] = rows + static_cast<size_t>(i) * dimh;
    return true;
}

bool agCompactSplineEval::configure(int newDegree, int newDim, int newDimh)
{
    if (!reserve(newDegree + 1, newDim, newDimh))
        return false;
    degree = newDegree;
    rational = newDimh > newDim;
    span = 0;
    return true;
}

namespace {

// Blossom reduction and differences of one span. A template argument of 0
// takes the run-time value, so the fixed shapes below are this same code
// unrolled by the compiler and give the same doubles.
template <int PT, int HT>
void reduceSpan(int pRun, int hRun, int d, double t, const double* s, double** R)
{
    const int p = PT ? PT : pRun;
    const int h = HT ? HT : hRun;
    // R[0] becomes the point, R[l] keeps the level p − l value that the
    // derivatives start from.
    for (int k = 0; k < p; ++k) {
        // Ascending l allows the update in place: R[l + 1] still holds the previous level when
        // R[l] is computed from it.
        for (int l = 0; l < p - k; ++l) {
            double a = s[l + 1 - p + k], b = s[l + 1];
            // An interval of no length takes the upper row alone instead of dividing by zero.
            double f = std::fabs(b - a) > DBL_EPSILON ? (t - a) / (b - a) : 1.0;
            double* lo = R[l];
            const double* hi = R[l + 1];
            for (int c = 0; c < h; ++c)
                lo[c] = f * hi[c] + (1.0 - f) * lo[c];
        }
    }
    for (int l = 1; l <= d; ++l) {
        double c = p - l + 1;
        // m runs down so that R[m − 1] still has the previous order. Degree 1, knots 0 and 2,
        // vertices 0 and 8, t = 0.5: the point is 0.25 · 8 = 2, and the derivative is (8 − 2) /
        // 1.5 = 4.
        for (int m = d; m >= l; --m) {
            // With mirrored, descending knots both g and the row difference change sign, so the
            // derivative still refers to increasing t.
            double g = s[m - l + 1] - t;
            double* r = R[m];
            const double* q = R[m - 1];
            if (std::fabs(g) > DBL_EPSILON) {
                double f = c / g;
                for (int j = 0; j < h; ++j)
                    r[j] = f * (r[j] - q[j]);
            } else {
                for (int j = 0; j < h; ++j)
                    r[j] = 0.0;
            }
        }
    }
}

using Reducer = void (*)(int, int, int, double, const double*, double**);

template <int HT>
Reducer reducerForDegree(int p)
{
    switch (p) {
    case 1:
        return reduceSpan<1, HT>;
    case 2:
        return reduceSpan<2, HT>;
    case 3:
        return reduceSpan<3, HT>;
    case 4:
        return reduceSpan<4, HT>;
    case 5:
        return reduceSpan<5, HT>;
    default:
        return reduceSpan<0, 0>;
    }
}

// The reduction treats a weight like any coordinate, so h = 3 serves both 3D plain and 2D rational
// spans.
Reducer reducerFor(int p, int h)
{
    switch (h) {
    case 2:
        return reducerForDegree<2>(p);
    case 3:
        return reducerForDegree<3>(p);
    case 4:
        return reducerForDegree<4>(p);
    default:
        return reduceSpan<0, 0>;
    }
}

}  // namespace

bool agCompactSplineEval::evaluate(int n, double** outs) { return run(n, outs, false); }
bool agCompactSplineEval::evaluateGeneral(int n, double** outs) { return run(n, outs, true); }

bool agCompactSplineEval::run(int n, double** outs, bool general)
{
    const int p = degree;
    // Only degree + 1 rows are loaded, so differences stop at order p; a negative n still gives
    // the point.
    const int d = n < 0 ? 0 : n > p ? p : n;
    double** R = rowTable;
    const int h = dimh;
    (general ? reduceSpan<0, 0> : reducerFor(p, h))(p, h, d, t, knots, R);
    // The homogeneous derivatives vanish above the degree, the rational
    // curve's do not: the quotient rule runs up to n.
    int top = d;
    // The extra rows must exist in the workspace, hence the test against rowCount; reserving n + 1
    // rows beforehand provides them.
    if (rational && n > d && n < rowCount) {
        for (int k = d + 1; k <= n; ++k)
            for (int j = 0; j < h; ++j)
                R[k][j] = 0.0;
        top = n;
    }
    if (rational && !divideHomogeneousDerivatives(R, top, dim))
        return false;
    for (int k = 0; k <= (n < 0 ? 0 : n); ++k) {
        // A null entry skips that order.
        if (!outs[k])
            continue;
        for (int j = 0; j < dim; ++j)
            outs[k][j] = k <= top ? R[k][j] : 0.0;
    }
    return true;
}

// ---- Row loaders -----------------------------------------------------------

void loadSplineRowsGeneral(const double* first, long stride, int count, int dim, bool rational, double** rows)
{
    for (int r = 0; r < count; ++r) {
        // A negative stride walks backwards from the last vertex. Vertices store plain coordinates
        // followed by the weight, so (2, 3) with weight 0.5 is loaded as (1, 1.5, 0.5).
        const double* src = first + r * stride;
        double* dst = rows[r];
        if (rational) {
            double w = src[dim];
            for (int j = 0; j < dim; ++j)
                dst[j] = w * src[j];
            dst[dim] = w;
        } else {
            for (int j = 0; j < dim; ++j)
                dst[j] = src[j];
        }
    }
}

namespace {

template <int DIM, bool RAT, int COUNT>
void loadFixed(const double* first, long stride, double** rows)
{
    for (int r = 0; r < COUNT; ++r) {
        const double* src = first + r * stride;
        double* dst = rows[r];
        if (RAT) {
            const double w = src[DIM];
            for (int j = 0; j < DIM; ++j)
                dst[j] = w * src[j];
            dst[DIM] = w;
        } else {
            for (int j = 0; j < DIM; ++j)
                dst[j] = src[j];
        }
    }
}

using Loader = void (*)(const double*, long, double**);

template <int DIM, bool RAT>
Loader loaderForCount(int count)
{
    // Counts 2 to 6 are degrees 1 to 5; null sends the caller to the general loop.
    switch (count) {
    case 2:
        return loadFixed<DIM, RAT, 2>;
    case 3:
        return loadFixed<DIM, RAT, 3>;
    case 4:
        return loadFixed<DIM, RAT, 4>;
    case 5:
        return loadFixed<DIM, RAT, 5>;
    case 6:
        return loadFixed<DIM, RAT, 6>;
    default:
        return nullptr;
    }
}

Loader dedicatedLoader(int count, int dim, bool rational)
{
    if (dim == 2)
        return rational ? loaderForCount<2, true>(count) : loaderForCount<2, false>(count);
    if (dim == 3)
        return rational ? loaderForCount<3, true>(count) : loaderForCount<3, false>(count);
    return nullptr;
}

}  // namespace

void loadSplineRows(const double* first, long stride, int count, int dim, bool rational, double** rows)
{
    if (Loader load = dedicatedLoader(count, dim, rational))
        load(first, stride, rows);
    else
        loadSplineRowsGeneral(first, stride, count, dim, rational, rows);
}

// ---- Pool ------------------------------------------------------------------

agCompactSplineEval* acquireSplineEval(int degree, int dim, int dimh)
{
    agCompactSplineEval* e = EvaluatorPool<agCompactSplineEval>::take();
    // A pooled evaluator may have another shape, so it is configured on every take. One that
    // cannot get its buffers is deleted, not given back.
    if (e && !e->configure(degree, dim, dimh)) {
        delete e;
        e = nullptr;
    }
    return e;
}

agCompactSplineEval* acquireSplineEvalFor(const agCompactSpline* spline)
{
    if (!spline)
        return nullptr;
    // Weights found to be equal cancel out, so the evaluator is shaped without them and skips the
    // quotient.
    int dimh = spline->inputRat && !spline->reallyRat ? spline->dim : spline->dimh;
    return acquireSplineEval(spline->degree, spline->dim, dimh);
}

agCompactSplineEval* acquireSplineEvalForBs(const AG_SPLINE* bs)
{
    if (!bs)
        return nullptr;
    return acquireSplineEval(bs->degree, bs->dim, bs->dim + (bs->rat != 0 ? 1 : 0));
}

void releaseSplineEval(agCompactSplineEval* e) { EvaluatorPool<agCompactSplineEval>::giveBack(e); }

}  // namespace kyAG
