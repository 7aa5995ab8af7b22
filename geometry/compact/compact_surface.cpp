// The compact surface: shape, conversion both ways with AG_SURFACE, span
// search and patch loading, normals, and the edits and measures on the
// flat arrays.
#include "geometry/compact/compact_surface.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "geometry/ag_spline_repr.h"
#include "geometry/compact/compact_spline.h"
#include "geometry/compact/compact_surface_eval.h"
#include "geometry/compact/knot_sharing.h"
#include "geometry/compact/knot_span_walk.h"

namespace kyAG {

// Keeps a B-spline surface in one block of doubles, U knots, V knots, then the control net row by
// row, and does its searching, evaluation and editing there. Evaluation finds the span in u and in
// v, loads that patch into an evaluator and lets it reduce the patch; the span found starts the
// next search. Weight, pole and box results are cached, so code that changes knots or vertices has
// to call resetDerived or mark the affected cache stale. Degree raising goes through the spline
// class line by line and works on a copy.
agCompactSurface::agCompactSurface(int nu_, int nv_, int mu_, int mv_, int formu_, int formv_, int dim_, bool rational)
{
    // Must come first: configure starts with clear, which deletes buffer, so the pointer has to be
    // null by then.
    init();
    configure(nu_, nv_, mu_, mv_, formu_, formv_, dim_, rational);
}

agCompactSurface::agCompactSurface(const AG_SURFACE* srf)
{
    init();
    setFromSurface(srf);
}

// The base is default-constructed, so the reference count of other is not copied. If memory runs
// out the copy is empty, which shows only in a null buffer.
agCompactSurface::agCompactSurface(const agCompactSurface& other) : ky::ReferenceCount()
{
    init();
    assign(other);
}

agCompactSurface::~agCompactSurface() { clear(); }

// Overwrites the pointers without freeing anything, so on a surface in use it may only run after
// the buffer is deleted, as clear does.
void agCompactSurface::init()
{
    nu = nv = mu = mv = formu = formv = dim = dimh = 0;
    inputRat = reallyRat = weightsChecked = false;
    poleu = polev = 0;
    polesKnown = poleUStart = poleUEnd = poleVStart = poleVEnd = false;
    boxValid = false;
    for (int c = 0; c < 4; ++c)
        boxMin[c] = boxMax[c] = 0.0;
    cvCountU = cvCountV = rowStride = orderU = orderV = 0;
    knotLoU = knotHiU = knotLoV = knotHiV = 0;
    spanHintU = spanHintV = 0;
    buffer = knotsU = knotsV = cvs = nullptr;
}

bool agCompactSurface::configure(int nu_, int nv_, int mu_, int mv_, int formu_, int formv_, int dim_, bool rational)
{
    // The old contents go before the arguments are checked, so a false return leaves the surface
    // empty. After success the knots and vertices are still uninitialised and the caller has to
    // fill them.
    clear();
    if (nu_ < 1 || nv_ < 1 || mu_ < 1 || mv_ < 1 || dim_ < 1 || dim_ + (rational ? 1 : 0) > 4)
        return false;
    const int dh = dim_ + (rational ? 1 : 0);
    // Each direction has n + 2m + 1 knots and n + m vertices. With nu = 2 and mu = 3 that is 9 U
    // knots and 5 vertices per row.
    size_t count = static_cast<size_t>(nu_ + 2 * mu_ + 1) + (nv_ + 2 * mv_ + 1) +
                   static_cast<size_t>(nu_ + mu_) * (nv_ + mv_) * dh;
    buffer = new (std::nothrow) double[count];
    if (!buffer)
        return false;
    nu = nu_;
    nv = nv_;
    mu = mu_;
    mv = mv_;
    formu = formu_;
    formv = formv_;
    dim = dim_;
    dimh = dh;
    inputRat = reallyRat = rational;
    cvCountU = nu + mu;
    cvCountV = nv + mv;
    rowStride = cvCountU * dimh;
    orderU = mu + 1;
    orderV = mv + 1;
    knotLoU = -mu;
    knotHiU = nu + mu;
    knotLoV = -mv;
    knotHiV = nv + mv;
    // Offsets the pointers so that index 0 is the start of the domain and index nu or nv its end;
    // the outer knots have indices down to −mu and −mv.
    knotsU = buffer + mu;
    knotsV = buffer + (nu + 2 * mu + 1) + mv;
    cvs = buffer + (nu + 2 * mu + 1) + (nv + 2 * mv + 1);
    spanHintU = spanHintV = 0;
    resetDerived();
    return true;
}

void agCompactSurface::clear()
{
    // Deletes before init, which sets buffer to null.
    delete[] buffer;
    init();
    resetDerived();
}

void agCompactSurface::resetDerived()
{
    // Until checkWeights runs again, a rational surface counts as truly rational, which is correct
    // for any weights and merely costs the division.
    reallyRat = inputRat;
    weightsChecked = false;
    poleu = polev = 0;
    polesKnown = false;
    boxValid = false;
}

bool agCompactSurface::assign(const agCompactSurface& other)
{
    if (&other == this)
        return true;
    // Copying an empty surface succeeds and empties this one.
    if (!other.buffer) {
        clear();
        return true;
    }
    if (!configure(other.nu, other.nv, other.mu, other.mv, other.formu, other.formv, other.dim, other.inputRat))
        return false;
    // The cached results are copied after configure, which has just reset them. The span hints are
    // not copied and stay at 0.
    reallyRat = other.reallyRat;
    weightsChecked = other.weightsChecked;
    poleu = other.poleu;
    polev = other.polev;
    polesKnown = other.polesKnown;
    poleUStart = other.poleUStart;
    poleUEnd = other.poleUEnd;
    poleVStart = other.poleVStart;
    poleVEnd = other.poleVEnd;
    boxValid = other.boxValid;
    std::memcpy(boxMin, other.boxMin, sizeof boxMin);
    std::memcpy(boxMax, other.boxMax, sizeof boxMax);
    std::memcpy(knotsU - mu, other.knotsU - mu, sizeof(double) * knotCountU());
    std::memcpy(knotsV - mv, other.knotsV - mv, sizeof(double) * knotCountV());
    std::memcpy(cvs, other.cvs, sizeof(double) * static_cast<size_t>(cvCountV) * rowStride);
    return true;
}

namespace {

// Knots of a node-grid row or column into the compact array, outer knots
// made from the neighbouring interval (the end knot repeated for degree 1).
template <typename Step>
void readKnots(const AG_SNODE* corner, int m, int n, double* knots, Step next, bool u)
{
    // The node grid holds the knots 1 − m to n + m − 1, one fewer at each end than the compact
    // array. The corner node supplies the first of them.
    const AG_SNODE* nd = corner;
    for (int i = 1 - m; i <= n + m - 1 && nd; ++i, nd = next(nd))
        knots[i] = u ? *nd->u : *nd->v;
    // For degree 3 with first knots −2 and −1, d1 is 1 and the outer knot becomes −3. With a
    // repeated end knot d1 is 0, so the outer knot repeats it too.
    double d1 = m > 1 ? knots[2 - m] - knots[1 - m] : 0.0;
    double d2 = m > 1 ? knots[n + m - 1] - knots[n + m - 2] : 0.0;
    knots[-m] = knots[1 - m] - d1;
    knots[n + m] = knots[n + m - 1] + d2;
}

}  // namespace

bool agCompactSurface::setFromSurface(const AG_SURFACE* srf)
{
    if (!srf || !srf->node0) {
        clear();
        return false;
    }
    bool rational = srf->ratu == 1 || srf->ratv == 1;
    // Without true weights a negative rat flag makes the surface take one more value per node,
    // carried as an ordinary coordinate and not as a weight.
    int d = !rational && (srf->ratu < 0 || srf->ratv < 0) ? srf->dim + 1 : srf->dim;
    if (!configure(srf->nu, srf->nv, srf->mu, srf->mv, srf->formu, srf->formv, d, rational))
        return false;
    // Set after configure, which clears the pole flags.
    poleu = srf->poleu;
    polev = srf->polev;
    // Two different starting nodes are used: the corner, where the outer knots begin, for the
    // knots, and node0 for the control vertices.
    const AG_SNODE* corner = ag_srf_corner(srf);
    readKnots(
        corner, mu, nu, knotsU, [](const AG_SNODE* n) { return n->unext; }, true);
    readKnots(
        corner, mv, nv, knotsV, [](const AG_SNODE* n) { return n->vnext; }, false);
    const AG_SNODE* row = srf->node0;
    for (int j = 0; j < cvCountV && row; ++j, row = row->vnext) {
        const AG_SNODE* nd = row;
        for (int i = 0; i < cvCountU && nd; ++i, nd = nd->unext)
            std::memcpy(cv(i, j), nd->Pw, sizeof(double) * dimh);
    }
    return true;
}

bool agCompactSurface::assignSurface(const AG_SURFACE* srf)
{
    // Null counts as a valid empty surface here, while setFromSurface reports it as a failure.
    if (!srf) {
        clear();
        return true;
    }
    return setFromSurface(srf);
}

namespace {

// Shares the knot doubles of one direction of a fresh grid: a run of equal
// knots is one double, each held by every node of its columns (rows).
bool shareGridKnots(AG_SURFACE* srf, const double* knots, int m, int n, bool u)
{
    // Takes the knots 1 − m to n + m − 1, leaving out the two outermost, which the node grid has
    // no line for. The end pointer is exclusive.
    std::vector<double> values(knots + 1 - m, knots + n + m);
    std::vector<int> group;
    groupKnots(values, m, n, group);
    std::vector<double*> doubles(values.size(), nullptr);
    AG_SNODE* line = ag_srf_corner(srf);
    for (size_t k = 0; k < values.size() && line; ++k, line = u ? line->unext : line->vnext) {
        double* d;
        if (group[k] == static_cast<int>(k)) {
            d = ag_alloc_dbl(1);
            if (!d)
                return false;
            *d = values[k];
        } else {
            d = doubles[group[k]];
        }
        doubles[k] = d;
        // Each double is hung on its whole line before the next one is allocated, so when an
        // allocation fails, the earlier ones already belong to the grid that the caller frees.
        for (AG_SNODE* nd = line; nd; nd = u ? nd->vnext : nd->unext)
            (u ? nd->u : nd->v) = d;
    }
    return true;
}

}  // namespace

AG_SURFACE* agCompactSurface::toSurface()
{
    if (!buffer)
        return nullptr;
    const int rat = inputRat ? 1 : 0;
    AG_SURFACE* srf = ag_srf_alloc(dim, 0, mu, mv, nu, nv, rat, rat, formu, formv);
    if (!srf)
        return nullptr;
    // Runs before the flags are copied out. It may change the cached pole data, which is why this
    // conversion is not const.
    computePoles();
    srf->poleu = poleu;
    srf->polev = polev;
    if (!shareGridKnots(srf, knotsU, mu, nu, true) || !shareGridKnots(srf, knotsV, mv, nv, false)) {
        ag_srf_free(reinterpret_cast<void**>(&srf));
        return nullptr;
    }
    AG_SNODE* row = srf->node0;
    for (int j = 0; j < cvCountV && row; ++j, row = row->vnext) {
        AG_SNODE* nd = row;
        for (int i = 0; i < cvCountU && nd; ++i, nd = nd->unext)
            std::memcpy(nd->Pw, cv(i, j), sizeof(double) * dimh);
    }
    return srf;
}

// Returns the number of spans, empty ones included. Either pointer may be null, and an empty
// surface gives the range 0 to 0.
int agCompactSurface::domainU(double* u0, double* u1) const
{
    if (u0)
        *u0 = buffer ? knotsU[0] : 0.0;
    if (u1)
        *u1 = buffer ? knotsU[nu] : 0.0;
    return nu;
}

int agCompactSurface::domainV(double* v0, double* v1) const
{
    if (v0)
        *v0 = buffer ? knotsV[0] : 0.0;
    if (v1)
        *v1 = buffer ? knotsV[nv] : 0.0;
    return nv;
}

// ---- Span search, loading and evaluation -----------------------------------

int findSurfaceSpan(double* t, bool side, int n, int form, double t0, double t1, const double* knots, int i)
{
    // The walk starts from span i, usually the one found last, so neighbouring parameters are
    // found quickly. It may also change *t, so x is read afterwards.
    i = walkToKnotSpan(t, n, form, t0, t1, knots, i);
    const double x = *t;
    if (side)
        return i;
    // The tolerance is relative to the domain length: on a domain of length 100, a t within 1e-8
    // of the knot counts as lying on it.
    if (std::fabs(knots[i] - x) < (t1 - t0) * 1e-10) {
        if (i > 0) {
            --i;
            // Steps over empty spans. With knots 0, 1, 1, 2 and t = 1 in span 2, i drops to 1,
            // which has no length, and then to 0, the span that ends at 1.
            while (i > 0 && knots[i + 1] == knots[i])
                --i;
            return i;
        }
        // At the start of a closed or periodic domain the left side is the end of the last span,
        // so t moves up by one period to match the knots there.
        if (form > 0) {
            *t = x + (t1 - t0);
            return n - 1;
        }
        return 0;
    }
    return i;
}

void agCompactSurface::loadPatch(double u, double v, bool sideU, bool sideV, agCompactSurfaceEval* e) const
{
    const int iu = findSurfaceSpan(&u, sideU, nu, formu, knotsU[0], knotsU[nu], knotsU, e->spanU);
    const int iv = findSurfaceSpan(&v, sideV, nv, formv, knotsV[0], knotsV[nv], knotsV, e->spanV);
    // The patch is loaded from whichever end of the span is nearer, so the parameter lies in the
    // half next to local knot 0. The distance to local knot 1 is then at least half the span,
    // which keeps divisions by it well conditioned.
    const bool fu = u - knotsU[iu] < knotsU[iu + 1] - u;
    const bool fv = v - knotsV[iv] < knotsV[iv + 1] - v;
    // When mirrored, local knot 0 is the end of the span and the knots descend. The vertices must
    // be mirrored with them: for iu = 2 and mu = 3, local row 0 is column 5 and row 3 is column 2.
    for (int k = -mu; k <= mu + 1; ++k)
        e->knotsU[k] = fu ? knotsU[iu + k] : knotsU[iu + 1 - k];
    for (int k = -mv; k <= mv + 1; ++k)
        e->knotsV[k] = fv ? knotsV[iv + k] : knotsV[iv + 1 - k];
    // Stored coordinates are not multiplied by the weight, so (2, 4, 6) with weight 0.5 enters the
    // slot as (1, 2, 3, 0.5).
    const bool homogenise = reallyRat && e->rational;
    const int copy = dimh == 3 || (inputRat && !reallyRat) ? 3 : (dimh < 4 ? dimh : 4);
    for (int r = 0; r <= mu; ++r) {
        const int i = fu ? iu + r : iu + mu - r;
        for (int s = 0; s <= mv; ++s) {
            const int j = fv ? iv + s : iv + mv - s;
            const double* P = cv(i, j);
            double* S = e->slot(r, s);
            if (homogenise) {
                const double w = P[dim];
                for (int c = 0; c < 3; ++c)
                    S[c] = w * P[c];
                S[3] = w;
            } else {
                // A slot has four doubles; those without a source value are zeroed so that nothing
                // from an earlier patch remains.
                int c = 0;
                for (; c < copy; ++c)
                    S[c] = P[c];
                for (; c < 4; ++c)
                    S[c] = 0.0;
            }
        }
    }
    // Stores the parameters as the span search left them, which may differ from the caller's by a
    // period, and the spans as the start of the next search.
    e->u = u;
    e->v = v;
    e->spanU = iu;
    e->spanV = iv;
    e->forwardU = fu;
    e->forwardV = fv;
}

bool agCompactSurface::evaluate(agCompactSurfaceEval* e, double u, double v, bool sideU, bool sideV, double** outs,
                                int n) const
{
    if (!buffer || !e)
        return false;
    // Room for n derivatives is made before loadPatch fills the workspace.
    if (n >= e->rowCount && !e->reserve(n + 1))
        return false;
    loadPatch(u, v, sideU, sideV, e);
    return e->evaluate(n, outs);
}

bool agCompactSurface::evalAt(double u, double v, bool sideU, bool sideV, double** outs, int n)
{
    if (!buffer)
        return false;
    agCompactSurfaceEval* e = acquireSurfaceEvalFor(this);
    if (!e)
        return false;
    // The evaluator may last have served another surface, so the search start is handed over from
    // this surface and taken back afterwards. The forms that receive an evaluator are const and
    // keep the spans in it instead.
    e->spanU = spanHintU;
    e->spanV = spanHintV;
    bool ok = evaluate(e, u, v, sideU, sideV, outs, n);
    spanHintU = e->spanU;
    spanHintV = e->spanV;
    releaseSurfaceEval(e);
    return ok;
}

bool agCompactSurface::evalAt(double u, double v, double* out)
{
    double* outs[1] = {out};
    return evalAt(u, v, true, true, outs, 0);
}

bool agCompactSurface::evalAt(double u, double v, double* out, double* du, double* dv)
{
    double* outs[3] = {out, du, dv};
    return evalAt(u, v, true, true, outs, 1);
}

bool agCompactSurface::evalAt(double u, double v, double* out, double* du, double* dv, double* duu, double* duv,
                              double* dvv)
{
    // The results are ordered by total derivative order: 1 needs three entries, 2 needs six.
    double* outs[6] = {out, du, dv, duu, duv, dvv};
    return evalAt(u, v, true, true, outs, 2);
}

bool agCompactSurface::evalAt(agCompactSurfaceEval* e, double u, double v, double* out) const
{
    double* outs[1] = {out};
    return evaluate(e, u, v, true, true, outs, 0);
}

bool agCompactSurface::evalAt(agCompactSurfaceEval* e, double u, double v, double* out, double* du, double* dv) const
{
    double* outs[3] = {out, du, dv};
    return evaluate(e, u, v, true, true, outs, 1);
}

// ---- Normals ------------------------------------------------------------------

namespace {

void cross(const double* a, const double* b, double* r)
{
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
}

double norm3(const double* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// Pu × Pv is no normal when either vector is tiny or they are parallel.
bool degenerate(const double* Pu, const double* Pv, const double* N)
{
    const double a = norm3(Pu), b = norm3(Pv);
    // The length of N is a · b · sin of the angle between the vectors, so the last test asks
    // whether that sine is at most 1e-12, whatever the size of the vectors.
    return a < 1e-12 || b < 1e-12 || norm3(N) <= 1e-12 * a * b;
}

bool normalise(double* N)
{
    double len = norm3(N);
    // A zero vector is left as it is and reported, to avoid dividing by zero.
    if (len == 0.0)
        return false;
    for (int c = 0; c < 3; ++c)
        N[c] /= len;
    return true;
}

}  // namespace

// Returns 0 when N is the unit vector of Pu × Pv, 1 when it comes from second derivatives, and −1
// when neither gives a direction or evaluation fails. P, Pu and Pv may be null; N may not. They
// can already be written when −1 is returned.
int agCompactSurface::normal(agCompactSurfaceEval* e, double u, double v, double* P, double* Pu, double* Pv, double* N)
{
    double d[6][4];
    double* outs[6] = {d[0], d[1], d[2], d[3], d[4], d[5]};
    if (!evaluate(e, u, v, true, true, outs, 1))
        return -1;
    if (P)
        std::memcpy(P, d[0], sizeof(double) * 3);
    if (Pu)
        std::memcpy(Pu, d[1], sizeof(double) * 3);
    if (Pv)
        std::memcpy(Pv, d[2], sizeof(double) * 3);
    if (!nearPole(u, v)) {
        cross(d[1], d[2], N);
        if (!degenerate(d[1], d[2], N))
            return normalise(N) ? 0 : -1;
    }
    // The cross product is unusable here, so the second derivatives are needed to find the
    // direction it tends to nearby.
    if (!evaluate(e, u, v, true, true, outs, 2))
        return -1;
    double u0, u1, v0, v1;
    domainU(&u0, &u1);
    domainV(&v0, &v1);
    // The step goes into the domain: backwards at the end of a direction, forwards elsewhere. At u
    // = u1 and v = v0, for example, su is −1 and sv is 1.
    const double su = std::fabs(u - u0) > 1e-10 && std::fabs(u - u1) <= 1e-10 ? -1.0 : 1.0;
    const double sv = std::fabs(v - v0) > 1e-10 && std::fabs(v - v1) <= 1e-10 ? -1.0 : 1.0;
    double T1[3], T2[3], A[3], B[3];
    for (int c = 0; c < 3; ++c) {
        // T1 and T2 are the changes of Pu and Pv along that step. By the product rule Pu × Pv
        // changes by T1 × Pv + Pu × T2, and stepping inwards gives N the sign of the normals
        // beside the point.
        T1[c] = su * d[3][c] + sv * d[4][c];
        T2[c] = su * d[4][c] + sv * d[5][c];
    }
    cross(T1, d[2], A);
    cross(d[1], T2, B);
    for (int c = 0; c < 3; ++c)
        N[c] = A[c] + B[c];
    return normalise(N) ? 1 : -1;
}

int agCompactSurface::normal(double u, double v, double* P, double* Pu, double* Pv, double* N)
{
    agCompactSurfaceEval* e = acquireSurfaceEvalFor(this);
    if (!e)
        return -1;
    e->spanU = spanHintU;
    e->spanV = spanHintV;
    int r = normal(e, u, v, P, Pu, Pv, N);
    spanHintU = e->spanU;
    spanHintV = e->spanV;
    releaseSurfaceEval(e);
    return r;
}

int agCompactSurface::normal(double u, double v, double* N) { return normal(u, v, nullptr, nullptr, nullptr, N); }

int agCompactSurface::normal(double u, double v, double* P, double* N) { return normal(u, v, P, nullptr, nullptr, N); }

// ---- Box, weights, edits ----------------------------------------------------------

void agCompactSurface::cvBox(double* min, double* max)
{
    // An empty surface leaves min and max unwritten.
    if (!buffer)
        return;
    const int d = dim < 4 ? dim : 4;
    if (!boxValid) {
        // Starts from an inverted box so that the first vertex sets both ends. The box is taken
        // from the control vertices, so with positive weights it encloses the surface but need not
        // touch it.
        for (int c = 0; c < d; ++c) {
            boxMin[c] = 1e200;
            boxMax[c] = -1e200;
        }
        for (int j = 0; j < cvCountV; ++j)
            for (int i = 0; i < cvCountU; ++i) {
                const double* P = cv(i, j);
                for (int c = 0; c < d; ++c) {
                    boxMin[c] = std::min(boxMin[c], P[c]);
                    boxMax[c] = std::max(boxMax[c], P[c]);
                }
            }
        boxValid = true;
    }
    if (min)
        std::memcpy(min, boxMin, sizeof(double) * d);
    if (max)
        std::memcpy(max, boxMax, sizeof(double) * d);
}

void agCompactSurface::checkWeights(double tol)
{
    // The first call decides: a later call with another tol has no effect until resetDerived
    // clears the flag.
    if (weightsChecked)
        return;
    weightsChecked = true;
    if (!inputRat || !buffer) {
        reallyRat = false;
        return;
    }
    const double w0 = cv(0, 0)[3];
    reallyRat = false;
    for (int j = 0; j < cvCountV; ++j)
        for (int i = 0; i < cvCountU; ++i)
            if (std::fabs(cv(i, j)[3] - w0) >= tol)
                reallyRat = true;
}

void agCompactSurface::reparam(double a, double b, double c, double d)
{
    double u0, u1, v0, v1;
    domainU(&u0, &u1);
    domainV(&v0, &v1);
    // Also returns when the domain already matches exactly, which keeps the cached results.
    if (!buffer || (u0 == a && u1 == b && v0 == c && v1 == d))
        return;
    for (int i = -mu; i <= nu + mu; ++i) {
        // u0 and u1 are copies, since the loop overwrites the end knots themselves. Mapping 0..2
        // to 10..20 takes knot 0.5 to g = 0.25 and 12.5, and an outer knot −1 to 5. The blend
        // gives a and b exactly at the ends. The old domain must have a length other than zero.
        double g = (knotsU[i] - u0) / (u1 - u0);
        knotsU[i] = a * (1.0 - g) + b * g;
    }
    for (int i = -mv; i <= nv + mv; ++i) {
        double g = (knotsV[i] - v0) / (v1 - v0);
        knotsV[i] = c * (1.0 - g) + d * g;
    }
    resetDerived();
}

namespace {

// One row (u) or column (v) of the net as a compact spline of that
// direction.
bool lineSpline(const agCompactSurface& s, bool u, int index, agCompactSpline& line)
{
    const int n = u ? s.nu : s.nv, m = u ? s.mu : s.mv;
    if (!line.configure(n, m, u ? s.formu : s.formv, s.dim, s.inputRat))
        return false;
    for (int k = -m; k <= n + m; ++k)
        *line.knotRef(k) = u ? s.knotU(k) : s.knotV(k);
    // Copies all dimh values, so the weights go along with their coordinates.
    for (int k = 0; k < n + m; ++k)
        std::memcpy(line.cv(k), u ? s.cv(k, index) : s.cv(index, k), sizeof(double) * s.dimh);
    return true;
}

// Raises every row (u) or column (v) to `target` through the spline
// kernel; all of them get the same new knots. False leaves `s` unchanged.
bool raiseLines(agCompactSurface& s, bool u, int target)
{
    // Raising in u treats every row as a curve, so there are as many lines as vertices in v, and
    // the reverse for v.
    const int lines = u ? s.cvCountV : s.cvCountU;
    std::vector<agCompactSpline> raised(lines);
    for (int k = 0; k < lines; ++k) {
        if (!lineSpline(s, u, k, raised[k]) || !raised[k].raiseDegree(target))
            return false;
        // The new net is rectangular, so every line must end up with the same number of spans.
        if (k > 0 && raised[k].span != raised[0].span)
            return false;
    }
    const agCompactSpline& first = raised[0];
    agCompactSurface out(u ? first.span : s.nu, u ? s.nv : first.span, u ? target : s.mu, u ? s.mv : target, s.formu,
                         s.formv, s.dim, s.inputRat);
    if (!out.buffer)
        return false;
    // The raised direction takes its knots from the first line; the other direction keeps its own.
    for (int k = -out.mu; k <= out.nu + out.mu; ++k)
        *out.knotRefU(k) = u ? first.knot(k) : s.knotU(k);
    for (int k = -out.mv; k <= out.nv + out.mv; ++k)
        *out.knotRefV(k) = u ? s.knotV(k) : first.knot(k);
    for (int k = 0; k < lines; ++k)
        for (int c = 0; c < first.cvCount; ++c)
            std::memcpy(u ? out.cv(c, k) : out.cv(k, c), raised[k].cv(c), sizeof(double) * s.dimh);
    return s.assign(out);
}

}  // namespace

bool agCompactSurface::raiseDegree(int targetU, int targetV)
{
    if (!buffer)
        return false;
    // A target below the present degree is ignored; the degree is never lowered.
    if (mu >= targetU && mv >= targetV)
        return true;
    // Both directions are raised on a copy, so if u succeeds and v fails, this surface has not
    // changed.
    agCompactSurface work(*this);
    if (!work.buffer)
        return false;
    if (work.mu < targetU && !raiseLines(work, true, targetU))
        return false;
    if (work.mv < targetV && !raiseLines(work, false, targetV))
        return false;
    return assign(work);
}

void agCompactSurface::transformPoints(double m[3][4])
{
    for (int j = 0; buffer && j < cvCountV; ++j)
        for (int i = 0; i < cvCountU; ++i) {
            double* P = cv(i, j);
            // r collects the result first, because each new coordinate needs all three old ones.
            // The weight stays as it is, which is right for an affine map on coordinates stored
            // without their weight.
            double r[3];
            for (int c = 0; c < 3; ++c)
                r[c] = m[c][0] * P[0] + m[c][1] * P[1] + m[c][2] * P[2] + m[c][3];
            std::memcpy(P, r, sizeof r);
        }
    resetDerived();
}

bool agCompactSurface::extractPatch(int i, int j, agCompactSurface* target) const
{
    if (!buffer || !target || i < 0 || j < 0 || i >= nu || j >= nv)
        return false;
    // A target that already has the shape of a single patch keeps its buffer, which saves an
    // allocation when many patches are extracted in turn.
    if (!(target->buffer && target->nu == 1 && target->nv == 1 && target->mu == mu && target->mv == mv &&
          target->formu == 0 && target->formv == 0 && target->dimh == dimh) &&
        !target->configure(1, 1, mu, mv, 0, 0, dim, inputRat))
        return false;
    // Span i depends on columns i to i + mu and on knots i − mu to i + mu + 1. For mu = 3 and i =
    // 2 these are columns 2 to 5 and knots −1 to 6. The knots keep their values, so the patch is
    // evaluated at the same u and v as here.
    for (int s = 0; s <= mv; ++s)
        for (int r = 0; r <= mu; ++r)
            std::memcpy(target->cv(r, s), cv(i + r, j + s), sizeof(double) * dimh);
    for (int k = -mu; k <= mu + 1; ++k)
        target->knotsU[k] = knotsU[i + k];
    for (int k = -mv; k <= mv + 1; ++k)
        target->knotsV[k] = knotsV[j + k];
    target->resetDerived();
    return true;
}

void agCompactSurface::patchBox(int i, int j, double* min, double* max) const
{
    // The indices are not checked, so i and j must be valid spans. An empty surface leaves the box
    // inverted, with min above max.
    for (int c = 0; c < 3; ++c) {
        min[c] = 1e200;
        max[c] = -1e200;
    }
    for (int s = 0; buffer && s <= mv; ++s)
        for (int r = 0; r <= mu; ++r) {
            const double* P = cv(i + r, j + s);
            for (int c = 0; c < 3; ++c) {
                min[c] = std::min(min[c], P[c]);
                max[c] = std::max(max[c], P[c]);
            }
        }
}

namespace {
double dist3(const double* a, const double* b)
{
    double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return norm3(d);
}
}  // namespace

// Length of the control polygon along v at a fixed i. It is 0 when the whole column lies on one
// point, which is what detectPoles looks for.
double agCompactSurface::columnPolyLength(int i) const
{
    double L = 0.0;
    for (int j = 1; buffer && j < cvCountV; ++j)
        L += dist3(cv(i, j - 1), cv(i, j));
    return L;
}

double agCompactSurface::rowPolyLength(int j) const
{
    double L = 0.0;
    for (int i = 1; buffer && i < cvCountU; ++i)
        L += dist3(cv(i - 1, j), cv(i, j));
    return L;
}

void agCompactSurface::detectPoles(double tol, bool relative, int* pu, int* pv) const
{
    *pu = poleu;
    *pv = polev;
    // Starts from the flags already known and only adds to them: bit 1 for the start of a
    // direction, bit 2 for its end.
    if (!buffer)
        return;
    const double L0 = columnPolyLength(0), L1 = columnPolyLength(cvCountU - 1);
    const double M0 = rowPolyLength(0), M1 = rowPolyLength(cvCountV - 1);
    // The absolute test applies only to open directions.
    if (formu == 0) {
        if (L0 < tol)
            *pu |= 1;
        if (L1 < tol)
            *pu |= 2;
    }
    if (formv == 0) {
        if (M0 < tol)
            *pv |= 1;
        if (M1 < tol)
            *pv |= 2;
    }
    if (relative) {
        // The relative test wants an edge that is tiny against the longest of the four and also
        // against its neighbour. With L0 = 0.01, W = 50 and a next column of length 3, 50 > 10 and
        // 3 > 1 hold, so the start is flagged.
        const double W = std::max({L0, L1, M0, M1});
        if (W > 1000.0 * L0 && columnPolyLength(1) > 100.0 * L0)
            *pu |= 1;
        if (W > 1000.0 * L1 && columnPolyLength(cvCountU - 2) > 100.0 * L1)
            *pu |= 2;
        if (W > 1000.0 * M0 && rowPolyLength(1) > 100.0 * M0)
            *pv |= 1;
        if (W > 1000.0 * M1 && rowPolyLength(cvCountV - 2) > 100.0 * M1)
            *pv |= 2;
    }
}

bool agCompactSurface::collapsePoles(double tol)
{
    if (!buffer)
        return false;
    computePoles();
    int pu, pv;
    detectPoles(tol, true, &pu, &pv);
    bool changed = false;
    // Moves all vertices of one edge line to their mean position. Only the three coordinates are
    // written, so weights keep their values.
    auto collapse = [this](bool column, int index) {
        const int count = column ? cvCountV : cvCountU;
        double mean[3] = {0, 0, 0};
        for (int k = 0; k < count; ++k) {
            const double* P = column ? cv(index, k) : cv(k, index);
            for (int c = 0; c < 3; ++c)
                mean[c] += P[c] / count;
        }
        for (int k = 0; k < count; ++k)
            std::memcpy(column ? cv(index, k) : cv(k, index), mean, sizeof mean);
    };
    // Nothing moves unless detection added a flag. If it did, each flagged edge of that direction
    // is collapsed, including one flagged before.
    if (pu != poleu) {
        if (pu & 1)
            collapse(true, 0);
        if (pu & 2)
            collapse(true, cvCountU - 1);
        poleu = pu;
        changed = true;
    }
    if (pv != polev) {
        if (pv & 1)
            collapse(false, 0);
        if (pv & 2)
            collapse(false, cvCountV - 1);
        polev = pv;
        changed = true;
    }
    // Moved control vertices make the cached box stale.
    if (changed)
        boxValid = false;
    return changed;
}

void agCompactSurface::meanEdgeLengths(double* lu, double* lv) const
{
    *lu = *lv = 0.0;
    auto bits = [](int p) { return (p & 1 ? 1 : 0) + (p & 2 ? 1 : 0); };
    double su = 0.0, sv = 0.0;
    for (int j = 0; j < cvCountV; ++j)
        su += rowPolyLength(j);
    for (int i = 0; i < cvCountU; ++i)
        sv += columnPolyLength(i);
    int cu = cvCountV - bits(poleu), cv_ = cvCountU - bits(polev);
    if (cu > 0)
        *lu = su / cu;
    if (cv_ > 0)
        *lv = sv / cv_;
}

void agCompactSurface::aspectRatio(double* ru, double* rv) const
{
    *ru = *rv = 1.0;
    double lu, lv;
    meanEdgeLengths(&lu, &lv);
    // Without a measurable length in either direction both ratios stay 1.
    if (std::fabs(lu) < 1e-12 || std::fabs(lv) < 1e-12)
        return;
    double u0, u1, v0, v1;
    domainU(&u0, &u1);
    domainV(&v0, &v1);
    double iu = u1 - u0, iv = v1 - v0;
    // Keeps the division below finite when a domain has almost no length.
    if (std::fabs(iu) < 1e-10)
        iu = 1e-10;
    if (std::fabs(iv) < 1e-10)
        iv = 1e-10;
    // Compares length per unit of parameter. With lu = 10 over a range of 1 and lv = 4 over a
    // range of 2, du is 10 and dv is 2, so ru becomes 5 and rv stays 1. At most one ratio exceeds
    // 1.
    const double du = lu / iu, dv = lv / iv;
    if (std::fabs(du - dv) < 1e-12)
        return;
    if (du > dv)
        *ru = du / dv;
    else
        *rv = dv / du;
}

int agCompactSurface::nonZeroSpanCountU() const
{
    int count = 0;
    // Knots are compared exactly, so spans that are merely very short still count. Knots 0, 1, 1,
    // 2 give 2.
    for (int k = 1; buffer && k <= nu; ++k)
        if (knotsU[k] != knotsU[k - 1])
            ++count;
    return count;
}

int agCompactSurface::nonZeroSpanCountV() const
{
    int count = 0;
    for (int k = 1; buffer && k <= nv; ++k)
        if (knotsV[k] != knotsV[k - 1])
            ++count;
    return count;
}

long agCompactSurface::memSize() const
{
    if (!buffer)
        return 192;
    // Adds 8 bytes for each double in the buffer to the fixed 192. A single bicubic patch with
    // dimh 3 has 48 + 8 + 8 = 64 doubles and gives 704. The cast makes the product run in long.
    return 192 + 8L * (static_cast<long>(cvCountU) * cvCountV * dimh + knotCountU() + knotCountV());
}

void agCompactSurface::dump(void (*print)(const char* line)) const
{
    // The same local array is reused for each line, so print must copy the text if it wants to
    // keep it.
    char line[512];
    print("--------------------");
    std::snprintf(line, sizeof line, "agCompactSurface: mu mv: %d %d", mu, mv);
    print(line);
    std::snprintf(line, sizeof line, "                  nu nv: %d %d", nu, nv);
    print(line);
    std::snprintf(line, sizeof line, "                  formu, formv: %d %d", formu, formv);
    print(line);
    std::snprintf(line, sizeof line, "                  poleu, polev: %d %d", poleu, polev);
    print(line);
    std::snprintf(line, sizeof line, "                  dim dimh: %d %d", dim, dimh);
    print(line);
    std::snprintf(line, sizeof line, "                  input rat: %d really rat: %d", inputRat ? 1 : 0,
                  reallyRat ? 1 : 0);
    print(line);
    print("U-knots: ");
    for (int i = -mu; buffer && i <= nu + mu; ++i) {
        std::snprintf(line, sizeof line, "       : %f", knotsU[i]);
        print(line);
    }
    print("V-knots: ");
    for (int i = -mv; buffer && i <= nv + mv; ++i) {
        std::snprintf(line, sizeof line, "       : %f", knotsV[i]);
        print(line);
    }
    print("CVs:");
    for (int i = 0; buffer && i < cvCountU; ++i)
        for (int j = 0; j < cvCountV; ++j) {
            const double* P = cv(i, j);
            // With fewer than three values per vertex the missing ones are printed as 0.
            if (dimh == 4)
                std::snprintf(line, sizeof line, "  cv %3d %3d: %f %f %f %f", i, j, P[0], P[1], P[2], P[3]);
            else
                std::snprintf(line, sizeof line, "  cv %3d %3d: %f %f %f", i, j, P[0], dimh > 1 ? P[1] : 0.0,
                              dimh > 2 ? P[2] : 0.0);
            print(line);
        }
}

namespace {
// dump takes a plain function pointer with no room for a context, so the stream reaches the
// printer through this variable.
FILE* surfaceDumpStream = nullptr;
void printSurfaceLine(const char* line) { std::fprintf(surfaceDumpStream, "%s\n", line); }
}  // namespace

void agCompactSurface::dumpToFile(FILE* out) const
{
    // Restoring the previous stream lets one dump run inside another. The variable is shared by
    // all surfaces, so dumps from several threads must not overlap.
    FILE* saved = surfaceDumpStream;
    surfaceDumpStream = out;
    dump(printSurfaceLine);
    surfaceDumpStream = saved;
}

}  // namespace kyAG
