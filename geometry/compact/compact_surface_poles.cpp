// Which sides of a compact surface's parameter rectangle collapse to one
// point, and whether a parameter lies on a pole or a closed direction's seam.
#include <cfloat>
#include <cmath>

#include "geometry/compact/compact_surface.h"

namespace kyAG {

namespace {
// Decides whether a side of the parameter rectangle collapses to a point by checking the end knots
// and then comparing that side's control points. Sides are numbered 0 for v start, 1 for u end, 2
// for v end and 3 for u start. computePoles stores the four answers and sets polesKnown, after
// which queries read the stored flags. Nothing here clears that flag, so code that changes knots
// or control points must see to it.
constexpr double kParamTol = 1e-10;
}

int agCompactSurface::endMultiplicity(int side) const
{
    if (!buffer)
        return 0;
    const bool vSide = side == 0 || side == 2;
    const double* k = vSide ? knotsV : knotsU;
    const int m = vSide ? mv : mu;
    const int end = side == 0 || side == 3 ? 0 : (vSide ? nv : nu);
    // Counting runs outwards from the domain end into the extra knots, which lie at negative
    // indices at the start. Equality is exact and the count stops at the degree.
    const int step = side == 0 || side == 3 ? -1 : 1;
    int count = 1;
    for (int i = 1; i < m && k[end + step * i] == k[end]; ++i)
        ++count;
    return count;
}

bool agCompactSurface::sideDegenerateNow(int side)
{
    const bool vSide = side == 0 || side == 2;
    // Below full multiplicity the edge also depends on inner control rows, so comparing the
    // outermost row alone would prove nothing.
    if (endMultiplicity(side) < (vSide ? mv : mu))
        return false;
    double lo[4], hi[4];
    cvBox(lo, hi);
    double diag2 = 0.0;
    for (int c = 0; c < dim && c < 4; ++c)
        diag2 += (hi[c] - lo[c]) * (hi[c] - lo[c]);
    // Squared distances are compared, so the tolerance is about 1.5e-8 of the box diagonal: a
    // diagonal of 100 allows roughly 1.5e-6. A surface shrunk to a single point has tolerance 0
    // and still passes, since the test below is strict.
    const double tol2 = DBL_EPSILON * diag2;
    const int count = vSide ? cvCountU : cvCountV;
    auto point = [&](int k) {
        switch (side) {
        case 0:
            return cv(k, 0);
        case 1:
            return cv(cvCountU - 1, k);
        case 2:
            return cv(k, cvCountV - 1);
        default:
            return cv(0, k);
        }
    };
    // A rational surface's side is compared in space: Euclidean values are
    // stored, so the first dim coordinates are the point whatever the weight.
    const double* first = point(0);
    for (int k = 1; k < count; ++k) {
        const double* P = point(k);
        double d2 = 0.0;
        for (int c = 0; c < dim; ++c)
            d2 += (P[c] - first[c]) * (P[c] - first[c]);
        if (d2 > tol2)
            return false;
    }
    return true;
}

bool agCompactSurface::sideIsDegenerate(int side)
{
    // Without stored flags, only the requested side is tested and the result is not kept.
    if (polesKnown) {
        switch (side) {
        case 0:
            return poleVStart;
        case 1:
            return poleUEnd;
        case 2:
            return poleVEnd;
        default:
            return poleUStart;
        }
    }
    return buffer && sideDegenerateNow(side);
}

bool agCompactSurface::computePoles()
{
    if (!buffer)
        return false;
    poleVStart = sideDegenerateNow(0);
    poleUEnd = sideDegenerateNow(1);
    poleVEnd = sideDegenerateNow(2);
    poleUStart = sideDegenerateNow(3);
    // Bit 1 marks the start and bit 2 the end, so a surface closed to a point at both v ends has
    // polev = 3.
    poleu = (poleUStart ? 1 : 0) + (poleUEnd ? 2 : 0);
    polev = (poleVStart ? 1 : 0) + (poleVEnd ? 2 : 0);
    polesKnown = true;
    return poleUEnd;
}

bool agCompactSurface::edgeIsPole(int side) { return sideIsDegenerate(side); }

bool agCompactSurface::nearPole(double u, double v)
{
    if (!buffer)
        return false;
    // The first query fills the stored flags, which is why this method is not const.
    if (!polesKnown)
        computePoles();
    if (!poleUStart && !poleUEnd && !poleVStart && !poleVEnd)
        return false;
    double u0, u1, v0, v1;
    domainU(&u0, &u1);
    domainV(&v0, &v1);
    // A pole covers its whole edge, so only the parameter across that edge is compared, with an
    // absolute tolerance in parameter units.
    return (poleUStart && std::fabs(u - u0) < kParamTol) || (poleUEnd && std::fabs(u - u1) < kParamTol) ||
           (poleVStart && std::fabs(v - v0) < kParamTol) || (poleVEnd && std::fabs(v - v1) < kParamTol);
}

bool agCompactSurface::nearSeamU(double u) const
{
    double u0, u1;
    domainU(&u0, &u1);
    // Both domain ends count as the seam, and an open direction (form 0) has none.
    return formu != 0 && (std::fabs(u - u0) < kParamTol || std::fabs(u - u1) < kParamTol);
}

bool agCompactSurface::nearSeamV(double v) const
{
    double v0, v1;
    domainV(&v0, &v1);
    return formv != 0 && (std::fabs(v - v0) < kParamTol || std::fabs(v - v1) < kParamTol);
}

}  // namespace kyAG
