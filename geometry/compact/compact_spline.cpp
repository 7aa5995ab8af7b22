// The compact spline: shape, conversion both ways with AG_SPLINE, span
// search and loading, and the edits and queries on the flat arrays.
#include "geometry/compact/compact_spline.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "geometry/ag_curve.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/compact/compact_spline_eval.h"
#include "geometry/compact/knot_sharing.h"
#include "geometry/compact/knot_span_walk.h"

namespace kyAG {

// A refused shape or a failed allocation leaves an empty object with a null buffer.
agCompactSpline::agCompactSpline(int span_, int degree_, int form_, int dim_, bool rational)
{
    init();
    configure(span_, degree_, form_, dim_, rational);
}

agCompactSpline::agCompactSpline(const AG_SPLINE* bs)
{
    // Must come first: configure and clear both read the current buffer, and clear deletes it.
    init();
    setFromSpline(bs);
}

agCompactSpline::agCompactSpline(const agCompactSpline& other) : ky::ReferenceCount()
{
    init();
    assign(other);
}

agCompactSpline::~agCompactSpline() { clear(); }

// Only resets the fields and frees nothing; clear deletes the buffer before calling it.
void agCompactSpline::init()
{
    span = degree = form = dim = dimh = 0;
    inputRat = reallyRat = weightsChecked = boxValid = false;
    boxMin = boxMax = nullptr;
    spanHint = cvCount = order = knotLo = knotHi = 0;
    buffer = knots = cvs = nullptr;
}

// One allocation holds knots, control points and box in that order. knots points degree entries
// in, so its valid indices run from -degree to span + degree. With degree 3, span 2, dim 3 and
// weights, there are 9 knots, 5 points of 4 doubles from offset 9, boxMin at 29 and boxMax at 32,
// 35 doubles in all.
void agCompactSpline::setPointers()
{
    knots = buffer + degree;
    cvs = buffer + (span + 2 * degree + 1);
    boxMin = cvs + static_cast<size_t>(span + degree) * dimh;
    boxMax = boxMin + dim;
}

bool agCompactSpline::configure(int span_, int degree_, int form_, int dim_, bool rational)
{
    if (span_ < 1 || degree_ < 1 || dim_ < 1) {
        clear();
        return false;
    }
    // An unchanged shape keeps its buffer, and with it the old knots and points until the caller
    // overwrites them. The derived state is dropped because those values are about to change.
    if (buffer && span_ == span && degree_ == degree && dim_ == dim && rational == inputRat) {
        form = form_;
        resetDerived();
        spanHint = 0;
        return true;
    }
    // Clearing before the allocation means a failure below leaves a consistent empty object, not a
    // half-set one.
    clear();
    size_t dh = static_cast<size_t>(dim_) + (rational ? 1 : 0);
    size_t count =
        static_cast<size_t>(span_ + degree_) * dh + 2 * static_cast<size_t>(dim_) + (span_ + 2 * degree_ + 1);
    buffer = new (std::nothrow) double[count];
    if (!buffer)
        return false;
    form = form_;
    span = span_;
    degree = degree_;
    dim = dim_;
    inputRat = reallyRat = rational;
    weightsChecked = false;
    dimh = static_cast<int>(dh);
    cvCount = knotHi = span + degree;
    order = degree + 1;
    knotLo = -degree;
    setPointers();
    spanHint = 0;
    resetDerived();
    return true;
}

void agCompactSpline::clear()
{
    delete[] buffer;
    init();
    resetDerived();
}

// Has to follow any change to knots or points made in place. Falling back to reallyRat = inputRat
// is the cautious choice: weights are used again until checkWeights has found them equal.
void agCompactSpline::resetDerived()
{
    reallyRat = inputRat;
    weightsChecked = false;
    boxValid = false;
}

bool agCompactSpline::assign(const agCompactSpline& other)
{
    if (&other == this)
        return true;
    clear();
    // Copying an empty spline succeeds and leaves this one empty.
    if (!other.buffer)
        return true;
    if (!configure(other.span, other.degree, other.form, other.dim, other.inputRat))
        return false;
    // configure has just reset the derived state, so it is copied afterwards; the box values go
    // along with boxValid, and no rescan is needed.
    reallyRat = other.reallyRat;
    weightsChecked = other.weightsChecked;
    boxValid = other.boxValid;
    std::memcpy(boxMin, other.boxMin, sizeof(double) * dim);
    std::memcpy(boxMax, other.boxMax, sizeof(double) * dim);
    std::memcpy(knots - degree, other.knots - degree, sizeof(double) * knotCount());
    std::memcpy(cvs, other.cvs, sizeof(double) * static_cast<size_t>(cvCount) * dimh);
    return true;
}

bool agCompactSpline::setFromSpline(const AG_SPLINE* bs)
{
    if (!bs || !bs->node0) {
        clear();
        return false;
    }
    // With rat -1 the extra value of each point becomes an ordinary coordinate: dim 3 turns into
    // dim 4 without weights. toSpline then yields a non-rational spline of dim 4 and does not
    // bring the -1 back.
    int d = bs->rat == -1 ? bs->dim + 1 : bs->dim;
    if (!configure(bs->spans, bs->degree, bs->form, d, bs->rat == 1))
        return false;
    const int p = degree, n = span;
    const AG_CNODE* q = ag_bs_first_node(bs);
    for (int i = 1 - p; i <= n + p - 1 && q; ++i, q = q->next)
        knots[i] = *q->t;
    // The spline supplies knots 1-p to n+p-1, but loadSpan also reads one further at each end.
    // That knot repeats the end spacing: for degree 2 with knots -1, 0 at the start, the outer one
    // is -2. Repeated end knots, or degree 1, give spacing 0 and repeat the end value.
    double d1 = p > 1 ? knots[2 - p] - knots[1 - p] : 0.0;
    double d2 = p > 1 ? knots[n + p - 1] - knots[n + p - 2] : 0.0;
    knots[-p] = knots[1 - p] - d1;
    knots[n + p] = knots[n + p - 1] + d2;
    // Points are read from node0, whereas the knots began at the first node, so the list is walked
    // twice.
    q = bs->node0;
    for (int j = 0; j < n + p && q; ++j, q = q->next)
        std::memcpy(cv(j), q->Pw, sizeof(double) * dimh);
    return true;
}

// Unlike setFromSpline, takes null as a valid request to become empty and reports success.
bool agCompactSpline::assignSpline(const AG_SPLINE* bs)
{
    if (!bs) {
        clear();
        return true;
    }
    return setFromSpline(bs);
}

// The caller owns the result. The outermost knot at each end is left out, since setFromSpline
// derives it again.
AG_SPLINE* agCompactSpline::toSpline() const
{
    if (!buffer)
        return nullptr;
    AG_SPLINE* bs = ag_bs_alloc(dim, nullptr, nullptr, 0, degree, span, inputRat ? 1 : 0, form);
    if (!bs)
        return nullptr;
    int k = 1 - degree;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next, ++k) {
        ag_cnode_set_knot(q, knots[k]);
        if (!q->t) {
            ag_bs_free(reinterpret_cast<void**>(&bs));
            return nullptr;
        }
    }
    int j = 0;
    for (AG_CNODE* q = bs->node0; q && j < cvCount; q = q->next, ++j)
        std::memcpy(q->Pw, cv(j), sizeof(double) * dimh);
    if (mergeCloseSplineKnots(bs) != 0) {
        ag_bs_free(reinterpret_cast<void**>(&bs));
        return nullptr;
    }
    return bs;
}

// The domain is knots[0] to knots[span]; the knots outside it only support the end spans. An empty
// object gives 0, 0 and span 0.
int agCompactSpline::paramRange(double* t0, double* t1) const
{
    if (t0)
        *t0 = buffer ? knots[0] : 0.0;
    if (t1)
        *t1 = buffer ? knots[span] : 0.0;
    return span;
}

// ---- Span search and loading ----------------------------------------------

int findSplineSpan(double* t, bool side, int n, int form, double t0, double t1, const double* knots, int i)
{
    i = walkToKnotSpan(t, n, form, t0, t1, knots, i);
    const double x = *t;
    // About one rounding step of the domain length, so only a parameter that is practically on a
    // knot is moved by side.
    const double h = (t1 - t0) * DBL_EPSILON;
    bool nearLeft = std::fabs(x - knots[i]) <= h;
    bool nearRight = !nearLeft && std::fabs(x - knots[i + 1]) <= h;
    // From the right, a parameter on the span's end knot belongs to the next span of non-zero
    // length. With knots 0, 1, 1, 2 and t = 1 in span 0, i passes the empty span 1 and becomes 2.
    // At the end of the domain only form > 0 allows the step, which wraps to t0.
    if (side && nearRight && (i != n - 1 || form > 0)) {
        if (i == n - 1) {
            *t = t0;
            return 0;
        }
        ++i;
        while (i < n - 1 && knots[i + 1] == knots[i])
            ++i;
        return i;
    }
    // The mirror case: from the left, t = 1 in span 2 of those knots goes back to span 0, and the
    // domain start wraps to t1 only when form > 0.
    if (!side && nearLeft && (i != 0 || form > 0)) {
        if (i == 0) {
            *t = t1;
            return n - 1;
        }
        --i;
        while (i > 0 && knots[i + 1] == knots[i])
            --i;
        return i;
    }
    return i;
}

void agCompactSpline::loadSpan(double t, bool side, agCompactSplineEval* e) const
{
    int i = findSplineSpan(&t, side, span, form, knots[0], knots[span], knots, e->span);
    const int p = degree;
    // The span is loaded from its nearer end. With span [0, 4] and t = 3 the right end is nearer,
    // so local[0] is 4, local[1] is 0 and the points run backwards from i + p. The forward flag
    // records which order was loaded.
    const bool forward = t - knots[i] <= knots[i + 1] - t;
    double* local = e->knots;
    if (forward) {
        // Reads knots i-p to i+p+1, which for the first and last span reaches the two outermost
        // knots of the array.
        for (int k = -p; k <= p + 1; ++k)
            local[k] = knots[i + k];
        loadSplineRows(cv(i), dimh, p + 1, dim, reallyRat && e->rational, e->rowTable);
    } else {
        for (int k = -p; k <= p + 1; ++k)
            local[k] = knots[i + 1 - k];
        loadSplineRows(cv(i + p), -static_cast<long>(dimh), p + 1, dim, reallyRat && e->rational, e->rowTable);
    }
    e->t = t;
    e->span = i;
    e->forward = forward;
}

bool agCompactSpline::evaluate(agCompactSplineEval* e, double t, bool side, double** outs, int n) const
{
    if (!buffer || !e)
        return false;
    // Derivatives up to order n need n + 1 rows, so the work object grows before the span is
    // loaded into it.
    if (e->rowCount <= n && !e->reserve(n + 1, e->dim, e->dimh))
        return false;
    loadSpan(t, side, e);
    return e->evaluate(n, outs);
}

bool agCompactSpline::evalAt(agCompactSplineEval* e, double t, double* out) const
{
    double* outs[1] = {out};
    return evaluate(e, t, true, outs, 0);
}

bool agCompactSpline::evalAt(agCompactSplineEval* e, double t, double* out, double* d1) const
{
    double* outs[2] = {out, d1};
    return evaluate(e, t, true, outs, 1);
}

bool agCompactSpline::evalAt(agCompactSplineEval* e, double t, double* out, double* d1, double* d2) const
{
    double* outs[3] = {out, d1, d2};
    return evaluate(e, t, true, outs, 2);
}

bool agCompactSpline::evalAt(double t, bool side, double** outs, int n)
{
    if (!buffer)
        return false;
    agCompactSplineEval* e = acquireSplineEvalFor(this);
    if (!e)
        return false;
    // The span found last time is where the search starts, which keeps runs of nearby parameters
    // cheap. Because spanHint is written back, this overload is not const, and one object must not
    // be evaluated through it from two threads at once.
    e->span = spanHint;
    bool ok = evaluate(e, t, side, outs, n);
    spanHint = e->span;
    releaseSplineEval(e);
    return ok;
}

bool agCompactSpline::evalAt(double t, double* out)
{
    double* outs[1] = {out};
    return evalAt(t, true, outs, 0);
}

bool agCompactSpline::evalAt(double t, double* out, double* d1)
{
    double* outs[2] = {out, d1};
    return evalAt(t, true, outs, 1);
}

bool agCompactSpline::evalAt(double t, double* out, double* d1, double* d2)
{
    double* outs[3] = {out, d1, d2};
    return evalAt(t, true, outs, 2);
}

// ---- Box and weights --------------------------------------------------------

void agCompactSpline::cvBox(double* min, double* max)
{
    // An empty object leaves min and max untouched.
    if (!buffer)
        return;
    // The box is computed once and kept until resetDerived. It bounds the coordinates as stored,
    // without dividing by any weight.
    if (!boxValid) {
        for (int c = 0; c < dim; ++c) {
            boxMin[c] = 1e200;
            boxMax[c] = -1e200;
        }
        for (int j = 0; j < cvCount; ++j) {
            const double* P = cv(j);
            for (int c = 0; c < dim; ++c) {
                if (P[c] < boxMin[c])
                    boxMin[c] = P[c];
                if (P[c] > boxMax[c])
                    boxMax[c] = P[c];
            }
        }
        boxValid = true;
    }
    if (min)
        std::memcpy(min, boxMin, sizeof(double) * dim);
    if (max)
        std::memcpy(max, boxMax, sizeof(double) * dim);
}

void agCompactSpline::checkWeights(double tol)
{
    // The first call decides: a later call with another tol changes nothing until resetDerived.
    if (weightsChecked)
        return;
    weightsChecked = true;
    if (!inputRat || !buffer) {
        reallyRat = false;
        return;
    }
    // All weights are compared with the first. Weights 1, 1, 1.5 with tol 1e-9 stay rational; with
    // tol 0 even equal weights count as different.
    const double w0 = cv(0)[dim];
    reallyRat = false;
    for (int j = 1; j < cvCount; ++j)
        if (std::fabs(cv(j)[dim] - w0) >= tol)
            reallyRat = true;
}

bool agCompactSpline::dropWeights()
{
    // Works only after checkWeights has found the weights equal, as reallyRat equals inputRat
    // until then. False also means there was nothing to drop; the object is unchanged in either
    // case.
    if (!inputRat || reallyRat || !buffer)
        return false;
    size_t count = static_cast<size_t>(cvCount) * dim + 2 * static_cast<size_t>(dim) + knotCount();
    double* fresh = new (std::nothrow) double[count];
    if (!fresh)
        return false;
    // setPointers overwrites every pointer into the buffer, so the old ones are kept for copying.
    // Points are read with the old stride and written with the new one.
    double* oldBuffer = buffer;
    const double* oldKnots = knots;
    const double* oldCvs = cvs;
    const double* oldMin = boxMin;
    const double* oldMax = boxMax;
    const int oldDimh = dimh;
    buffer = fresh;
    dimh = dim;
    setPointers();
    std::memcpy(knots - degree, oldKnots - degree, sizeof(double) * knotCount());
    for (int j = 0; j < cvCount; ++j)
        std::memcpy(cv(j), oldCvs + static_cast<size_t>(j) * oldDimh, sizeof(double) * dim);
    std::memcpy(boxMin, oldMin, sizeof(double) * dim);
    std::memcpy(boxMax, oldMax, sizeof(double) * dim);
    delete[] oldBuffer;
    inputRat = false;
    return true;
}

// ---- Domain, degree and direction ------------------------------------------

void agCompactSpline::reparam(double a, double b)
{
    double t0, t1;
    paramRange(&t0, &t1);
    if (!buffer || (t0 == a && t1 == b))
        return;
    for (int i = -degree; i <= span + degree; ++i) {
        // Knots outside the domain are extrapolated by the same line: taking [0, 2] to [10, 20]
        // moves 1 to 15 and -1 to 5. This form of the sum gives exactly a at g = 0 and b at g = 1.
        double g = (knots[i] - t0) / (t1 - t0);
        knots[i] = a * (1.0 - g) + b * g;
    }
    resetDerived();
}

namespace {

// A piece of bs over [a, b], or null.
AG_SPLINE* piece(AG_SPLINE* bs, double a, double b) { return b > a ? ag_bs_extract(a, b, bs) : nullptr; }

// Appends `tail` to `head` (either may be null); the result, or null.
AG_SPLINE* joined(AG_SPLINE* head, AG_SPLINE* tail)
{
    // The caller gives up both pieces. A null piece stands for an empty interval, so the other is
    // the whole result.
    if (!head)
        return tail;
    if (!tail)
        return head;
    AG_SPLINE* r = ag_bs_join(head, &tail);
    if (tail)
        ag_bs_free(reinterpret_cast<void**>(&tail));
    if (!r)
        ag_bs_free(reinterpret_cast<void**>(&head));
    return r;
}

}  // namespace

// Restricts the curve to [a, b]. True with *changed false means the curve could stay as it was.
bool agCompactSpline::setDomain(double a, double b, bool* changed)
{
    bool dummy;
    if (!changed)
        changed = &dummy;
    *changed = false;
    if (!buffer)
        return false;
    double tol;
    ag_get_knot_tol(&tol);
    double t0, t1;
    paramRange(&t0, &t1);
    if (t1 <= a + tol || t0 >= b - tol)
        return false;
    // Ends that match within the knot tolerance only need their knots relabelled, not a cut.
    if (std::fabs(t0 - a) < tol && std::fabs(t1 - b) < tol) {
        if (!(t0 == a && t1 == b)) {
            reparam(a, b);
            *changed = true;
        }
        return true;
    }
    // A range that covers the whole domain leaves nothing to cut, so the curve is never extended,
    // not even when closed.
    if (t0 >= a && b >= t1)
        return true;
    if (10.0 * tol > b - a)
        return false;
    AG_SPLINE* bs = toSpline();
    if (!bs)
        return false;
    AG_SPLINE* result = nullptr;
    if (form == 1 || form == 2) {
        // b lies below t1 here, because a covering range has already returned. For domain [0, 10]
        // and range [-2, 5], wa becomes 8; the pieces [8, 10] and [0, 5] are joined across the
        // seam and relabelled to [-2, 5].
        if (a < t0) {
            double wa = a;
            ag_param_reduce_period(&wa, t0, t1);
            result = joined(piece(bs, wa, t1), piece(bs, t0, b));
            if (result)
                ag_bs_reparam(result, a, b);
        } else if (b > t1) {
            double wb = b;
            ag_param_reduce_period(&wb, t0, t1);
            result = joined(piece(bs, a, t1), piece(bs, t0, wb));
            if (result)
                ag_bs_reparam(result, a, b);
        } else {
            result = piece(bs, a, b);
        }
    } else {
        // An open curve cannot wrap, so the range is cut back to the domain: [-2, 5] on [0, 10]
        // gives [0, 5].
        result = piece(bs, a < t0 ? t0 : a, b > t1 ? t1 : b);
    }
    ag_bs_free(reinterpret_cast<void**>(&bs));
    if (!result)
        return false;
    // Form 0 stops findSplineSpan from wrapping at the ends of the piece.
    result->form = 0;
    bool ok = setFromSpline(result);
    ag_bs_free(reinterpret_cast<void**>(&result));
    *changed = ok;
    return ok;
}

bool agCompactSpline::raiseDegree(int target)
{
    // Never lowers: a target at or below the present degree succeeds without change.
    if (degree >= target)
        return true;
    AG_SPLINE* bs = toSpline();
    if (!bs)
        return false;
    // The compact arrays are overwritten only once the kernel operation on the temporary spline
    // has succeeded.
    bool ok = ag_bs_raise_degree_to(bs, target) >= 0 && setFromSpline(bs);
    ag_bs_free(reinterpret_cast<void**>(&bs));
    return ok;
}

bool agCompactSpline::reverse()
{
    AG_SPLINE* bs = toSpline();
    if (!bs)
        return false;
    bool ok = ag_bs_reverse_keep_domain(bs) == 0 && setFromSpline(bs);
    ag_bs_free(reinterpret_cast<void**>(&bs));
    return ok;
}

bool agCompactSpline::offsetPoint(double t, double distance, const double* frame, bool positive, double* out)
{
    if (!buffer || dim != 3 || !frame)
        return false;
    double P[3], D[3];
    if (!evalAt(t, P, D))
        return false;
    // The offset direction is v x D, with v the second triple of frame. For v = (0, 0, 1), D = (2,
    // 0, 0) and distance 3 the point moves by (0, 3, 0), or (0, -3, 0) when positive is false.
    const double* v = frame + 3;
    double N[3] = {v[1] * D[2] - v[2] * D[1], v[2] * D[0] - v[0] * D[2], v[0] * D[1] - v[1] * D[0]};
    double len = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
    // The tangent is zero or parallel to v, so no direction exists and out is not written.
    if (len == 0.0)
        return false;
    double s = (positive ? distance : -distance) / len;
    for (int c = 0; c < 3; ++c)
        out[c] = P[c] + s * N[c];
    return true;
}

void agCompactSpline::transformPoints(double m[3][4])
{
    if (!buffer)
        return;
    for (int j = 0; j < cvCount; ++j) {
        double* P = cv(j);
        // Missing coordinates count as 0. The results go through r because each row needs all the
        // old values; weights and coordinates past the third are left alone.
        double x = P[0], y = dim > 1 ? P[1] : 0.0, z = dim > 2 ? P[2] : 0.0;
        double r[3];
        for (int c = 0; c < 3; ++c)
            r[c] = m[c][0] * x + m[c][1] * y + m[c][2] * z + m[c][3];
        for (int c = 0; c < dim && c < 3; ++c)
            P[c] = r[c];
    }
    resetDerived();
}

// ---- Queries ------------------------------------------------------------------

bool agCompactSpline::hasMultipleKnot() const
{
    // The outer knots take part, so repeated end knots alone give true.
    for (int i = -degree + 1; buffer && i <= span + degree; ++i)
        if (knots[i] == knots[i - 1])
            return true;
    return false;
}

bool agCompactSpline::isClamped() const
{
    if (!buffer)
        return false;
    int head = 1, tail = 1;
    while (-degree + head <= span + degree && knots[-degree + head] == knots[-degree])
        ++head;
    while (span + degree - tail >= -degree && knots[span + degree - tail] == knots[span + degree])
        ++tail;
    // A run of degree equal knots is enough, although a clamped end loaded by setFromSpline has
    // degree + 1.
    return head >= degree && tail >= degree;
}

int agCompactSpline::nonZeroSpanCount() const
{
    int count = 0;
    for (int i = 1; buffer && i <= span; ++i)
        if (knots[i] != knots[i - 1])
            ++count;
    return count;
}

bool agCompactSpline::isCoordConstant(int c, double tol) const
{
    // The negated test makes a NaN count as not constant; an empty object counts as constant.
    for (int j = 1; buffer && j < cvCount; ++j)
        if (!(std::fabs(cv(0)[c] - cv(j)[c]) < tol))
            return false;
    return true;
}

int agCompactSpline::coordMonotonicity(int c) const
{
    bool up = false, down = false;
    for (int j = 1; buffer && j < cvCount; ++j) {
        if (cv(j)[c] > cv(j - 1)[c])
            up = true;
        else if (cv(j)[c] < cv(j - 1)[c])
            down = true;
    }
    // 0 means the control values go both ways, 1 rising, -1 falling and 2 constant or empty. Level
    // steps are ignored, so 1, 1, 2 gives 1.
    if (up && down)
        return 0;
    return up ? 1 : down ? -1 : 2;
}

void agCompactSpline::dump(void (*print)(const char* line)) const
{
    char line[512];
    print("--------------------");
    std::snprintf(line, sizeof line, "agCompactSpline: degree: %d", degree);
    print(line);
    std::snprintf(line, sizeof line, "                 span: %d", span);
    print(line);
    std::snprintf(line, sizeof line, "                 form: %d", form);
    print(line);
    std::snprintf(line, sizeof line, "                 dim dimh: %d %d", dim, dimh);
    print(line);
    std::snprintf(line, sizeof line, "                  input rat: %d really rat: %d", inputRat ? 1 : 0,
                  reallyRat ? 1 : 0);
    print(line);
    print("knots: ");
    for (int i = -degree; buffer && i <= span + degree; ++i) {
        std::snprintf(line, sizeof line, "       : %f", knots[i]);
        print(line);
    }
    print("CVs:");
    for (int j = 0; buffer && j < cvCount; ++j) {
        int at = std::snprintf(line, sizeof line, "  cv: ");
        // snprintf returns the length it wanted to write, so at can pass the buffer size; the test
        // then ends the line truncated.
        for (int c = 0; c < dimh && at < static_cast<int>(sizeof line); ++c)
            at += std::snprintf(line + at, sizeof line - at, "%f ", cv(j)[c]);
        print(line);
    }
}

namespace {
// dump's callback has no context argument, so the stream is passed through this variable; dumps
// from two threads would mix.
FILE* dumpStream = nullptr;
void printToStream(const char* line) { std::fprintf(dumpStream, "%s\n", line); }
}  // namespace

void agCompactSpline::dumpToFile(FILE* out) const
{
    // Restoring the previous stream lets one dump run inside another.
    FILE* saved = dumpStream;
    dumpStream = out;
    dump(printToStream);
    dumpStream = saved;
}

}  // namespace kyAG
