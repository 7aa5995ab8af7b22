// Patch reduction of compact surfaces (general loops, with the bicubic and
// biquintic shapes unrolled by the compiler from the same code), the
// tensor-product quotient rule and the evaluator pool.
#include "geometry/compact/compact_surface_eval.h"

#include <cmath>
#include <new>
#include <vector>

#include "geometry/ag_surface.h"
#include "geometry/compact/compact_surface.h"
#include "geometry/compact/evaluator_pool.h"
#include "geometry/compact/rational_quotient.h"

namespace kyAG {

// Evaluates one surface patch and its partials by blending a small control net in place, in
// workspaces drawn from a pool. Acquiring an evaluator runs configure, which sizes the buffers
// through reserve. Once knots, parameters and control points are loaded, run reduces the net,
// applies the quotient rule to rational patches and copies out the partials asked for. The
// reduction overwrites the slots, so the patch must be loaded again before each evaluation.
void agCompactSurfaceEval::freeBuffers()
{
    delete[] buffer;
    delete[] rowTable;
    buffer = knotsU = knotsV = slots = nullptr;
    rowTable = nullptr;
    rowCount = rowLength = 0;
}

bool agCompactSurfaceEval::reserve(int n)
{
    // A workspace that is already large enough stays as it is, and rowCount and rowLength keep
    // describing the allocation, not the current degrees. Growing discards the old contents.
    if (buffer && rowCount >= n)
        return true;
    freeBuffers();
    // One block holds two knot windows of 2n doubles, then n rows of n slots with four doubles
    // each. For n = 4 that makes 80 doubles, with the slots starting at index 16.
    buffer = new (std::nothrow) double[4 * static_cast<size_t>(n) * (n + 1)];
    rowTable = new (std::nothrow) double*[n];
    if (!buffer || !rowTable) {
        freeBuffers();
        return false;
    }
    rowCount = n;
    rowLength = 4 * n;
    // The offset makes indices 1 - n to n valid, with the evaluated span between entries 0 and 1;
    // n = 4 allows knotsU[-3] to knotsU[4].
    knotsU = buffer + n - 1;
    knotsV = buffer + 3 * n - 1;
    slots = buffer + 4 * n;
    for (int i = 0; i < n; ++i)
        rowTable[i] = slots + static_cast<size_t>(i) * rowLength;
    return true;
}

bool agCompactSurfaceEval::configure(int mu_, int mv_, int dim_, int dimh_)
{
    // Both directions share one square slot table, so the larger degree decides its size.
    if (!reserve((mu_ > mv_ ? mu_ : mv_) + 1))
        return false;
    mu = mu_;
    mv = mv_;
    dim = dim_;
    dimh = dimh_;
    rational = dim_ < dimh_;
    spanU = spanV = 0;
    return true;
}

namespace {

constexpr double kKnotTol = 1e-20;

// One pass of the reduction and differentiation; a template argument of 0
// takes the run-time value, so the fixed shapes are the same code unrolled.
template <int NCT, int PT, int QT>
void reducePatch(agCompactSurfaceEval& e, int n, int ncRun)
{
    const int p = PT ? PT : e.mu;
    const int q = QT ? QT : e.mv;
    const int nc = NCT ? NCT : ncRun;
    const int du = p < n ? p : n, dv = q < n ? q : n;
    const double* su = e.knotsU;
    const double* sv = e.knotsV;
    const double u = e.u, v = e.v;
    double** R = e.rowTable;
    auto S = [R](int i, int j) { return R[i] + 4 * j; };
    // Each blend factor serves every slot (row) it applies to.
    for (int k = 0; k < p; ++k)
        for (int l = 0; l < p - k; ++l) {
            // Rows are visited upwards, so row l + 1 still holds the previous pass when row l is
            // overwritten. Row l ends up blended p - l times: row 0 is the curve point, and the
            // rows above it are the intermediate points that the differencing below needs.
            double a = su[l + 1 - p + k], b = su[l + 1];
            // A zero-length knot interval takes the upper point whole instead of dividing by zero.
            double f = std::fabs(b - a) < kKnotTol ? 1.0 : (u - a) / (b - a);
            for (int j = 0; j <= q; ++j) {
                double* lo = S(l, j);
                const double* hi = S(l + 1, j);
                for (int c = 0; c < nc; ++c)
                    lo[c] = f * hi[c] + (1.0 - f) * lo[c];
            }
        }
    for (int k = 0; k < q; ++k)
        for (int l = 0; l < q - k; ++l) {
            double a = sv[l + 1 - q + k], b = sv[l + 1];
            double g = std::fabs(b - a) < kKnotTol ? 1.0 : (v - a) / (b - a);
            // Only rows up to du feed partials of order n, so the others are left unblended; a
            // bicubic patch with n = 1 handles two rows, not four.
            for (int i = 0; i <= du; ++i) {
                double* lo = S(i, l);
                const double* hi = S(i, l + 1);
                for (int c = 0; c < nc; ++c)
                    lo[c] = g * hi[c] + (1.0 - g) * lo[c];
            }
        }
    // Pass k turns rows k and up into differences of order k. For degree 1 on knots 0 and 1 with
    // points 0 and 4, u = 0.25 blends row 0 to 1, and row 1 becomes (4 - 1) / 0.75 = 4, the slope.
    for (int k = 1; k <= du; ++k) {
        const double c = p - k + 1;
        // Going downwards keeps row l - 1 at the previous order until row l has used it.
        for (int l = du; l >= k; --l) {
            double h = su[l - k + 1] - u;
            // Only slots with l + j up to n are needed, and the V differencing below reads no
            // others.
            int top = q < n - l ? q : n - l;
            for (int j = 0; j <= top; ++j) {
                double* r = S(l, j);
                const double* s = S(l - 1, j);
                if (std::fabs(h) < kKnotTol) {
                    for (int x = 0; x < nc; ++x)
                        r[x] = 0.0;
                } else {
                    double f = c / h;
                    for (int x = 0; x < nc; ++x)
                        r[x] = f * (r[x] - s[x]);
                }
            }
        }
    }
    // Polynomial partials above the degree vanish. The slots must be cleared because the quotient
    // rule reads them, and a rational surface can have nonzero partials there.
    for (int l = p + 1; l <= n; ++l)
        for (int j = 0; j <= n - l; ++j)
            for (int x = 0; x < 4; ++x)
                S(l, j)[x] = 0.0;
    for (int k = 1; k <= dv; ++k) {
        const double c = q - k + 1;
        for (int j = dv; j >= k; --j) {
            double h = sv[j - k + 1] - v;
            int top = p < n - j ? p : n - j;
            for (int i = 0; i <= top; ++i) {
                double* r = S(i, j);
                const double* s = S(i, j - 1);
                if (std::fabs(h) < kKnotTol) {
                    for (int x = 0; x < nc; ++x)
                        r[x] = 0.0;
                } else {
                    double f = c / h;
                    for (int x = 0; x < nc; ++x)
                        r[x] = f * (r[x] - s[x]);
                }
            }
        }
    }
    for (int j = q + 1; j <= n; ++j)
        for (int i = 0; i <= n - j; ++i)
            for (int x = 0; x < 4; ++x)
                S(i, j)[x] = 0.0;
}

// Homogeneous partials (weight 4th) become the rational surface's, every
// total order up to n; false when the weight at the point is 0.
bool divideTensor(agCompactSurfaceEval& e, int n)
{
    const double W = e.slot(0, 0)[3];
    if (W == 0.0)
        return false;
    // Rising total order matters: each partial subtracts lower ones that must already be divided.
    // Component 3 is never written, so the weight partials stay homogeneous throughout.
    for (int s = 0; s <= n; ++s)
        for (int b = 0; b <= s; ++b) {
            int a = s - b;
            double* r = e.slot(a, b);
            for (int i = 0; i <= a; ++i)
                for (int j = 0; j <= b; ++j) {
                    if (i == 0 && j == 0)
                        continue;
                    // With W = 2, a weight partial of 1, a point coordinate of 3 and a homogeneous
                    // partial of 10, the first-order result is (10 - 1 * 3) / 2 = 3.5.
                    double c = binomial(a, i) * binomial(b, j) * e.slot(i, j)[3];
                    const double* t = e.slot(a - i, b - j);
                    for (int x = 0; x < 3; ++x)
                        r[x] -= c * t[x];
                }
            for (int x = 0; x < 3; ++x)
                r[x] /= W;
        }
    return true;
}

}  // namespace

bool agCompactSurfaceEval::run(int n, double** outs, bool general)
{
    if (n < 0)
        n = 0;
    // The order must fit the slot table, even where it exceeds a degree.
    if (n >= rowCount)
        return false;
    const int nc = dimh == 3 ? 3 : 4;
    if (!general && nc == 3 && mu == 3 && mv == 3)
        reducePatch<3, 3, 3>(*this, n, nc);
    else if (!general && nc == 3 && mu == 5 && mv == 5)
        reducePatch<3, 5, 5>(*this, n, nc);
    else
        reducePatch<0, 0, 0>(*this, n, nc);
    if (rational && !divideTensor(*this, n))
        return false;
    const int out = dim < 4 ? dim : 4;
    for (int s = 0; s <= n; ++s)
        for (int b = 0; b <= s; ++b) {
            // outs needs (n + 1)(n + 2) / 2 entries, and null ones are skipped. Suv has s = 2 and
            // b = 1, hence index 4.
            double* o = outs[s * (s + 1) / 2 + b];
            if (!o)
                continue;
            const double* r = slot(s - b, b);
            for (int x = 0; x < out; ++x)
                o[x] = r[x];
        }
    return true;
}

bool agCompactSurfaceEval::evaluate(int n, double** outs) { return run(n, outs, false); }
bool agCompactSurfaceEval::evaluateGeneral(int n, double** outs) { return run(n, outs, true); }

// ---- Pool ------------------------------------------------------------------

agCompactSurfaceEval* acquireSurfaceEval(int mu, int mv, int dim, int dimh)
{
    agCompactSurfaceEval* e = EvaluatorPool<agCompactSurfaceEval>::take();
    // An evaluator that could not get its buffers is deleted, not returned to the pool, and the
    // caller gets null.
    if (e && !e->configure(mu, mv, dim, dimh)) {
        delete e;
        e = nullptr;
    }
    return e;
}

agCompactSurfaceEval* acquireSurfaceEvalFor(const agCompactSurface* srf)
{
    if (!srf)
        return nullptr;
    // When inputRat is set without reallyRat, passing dim as dimh leaves rational false, so the
    // quotient rule is skipped.
    int dimh = srf->inputRat && !srf->reallyRat ? srf->dim : srf->dimh;
    return acquireSurfaceEval(srf->mu, srf->mv, srf->dim, dimh);
}

agCompactSurfaceEval* acquireSurfaceEvalForSrf(const AG_SURFACE* srf)
{
    if (!srf)
        return nullptr;
    return acquireSurfaceEval(srf->mu, srf->mv, srf->dim, srf->dim + (srf->ratu != 0 ? 1 : 0));
}

void releaseSurfaceEval(agCompactSurfaceEval* e) { EvaluatorPool<agCompactSurfaceEval>::giveBack(e); }

}  // namespace kyAG
