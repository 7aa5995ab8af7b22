// A tensor-product B-spline surface in flat arrays (u knots, v knots,
// control vertices with u varying fastest) for fast repeated evaluation of
// points, partials and normals; converts both ways with AG_SURFACE.
#pragma once

#include <cstdio>

#include "foundation/core/reference_count.h"
#include "geometry/ag_surface.h"

namespace kyAG {

class agCompactSurfaceEval;

class agCompactSurface : public ky::ReferenceCount {
public:
    agCompactSurface() { init(); }
    agCompactSurface(int nu, int nv, int mu, int mv, int formu, int formv, int dim, bool rational);
    explicit agCompactSurface(const AG_SURFACE* srf);
    agCompactSurface(const agCompactSurface& other);
    agCompactSurface& operator=(const agCompactSurface&) = delete;
    ~agCompactSurface() override;

    // Shape; false (and the surface left empty) when memory runs out.
    bool configure(int nu, int nv, int mu, int mv, int formu, int formv, int dim, bool rational);
    void clear();
    void resetDerived();
    bool assign(const agCompactSurface& other);
    bool setFromSurface(const AG_SURFACE* srf);
    bool assignSurface(const AG_SURFACE* srf);
    // A new AG_SURFACE, null without a buffer or when memory runs out.
    AG_SURFACE* toSurface();

    double* cv(int i, int j) { return cvs + static_cast<long>(j) * rowStride + static_cast<long>(i) * dimh; }
    const double* cv(int i, int j) const
    {
        return cvs + static_cast<long>(j) * rowStride + static_cast<long>(i) * dimh;
    }
    double knotU(int i) const { return knotsU[i]; }
    double knotV(int i) const { return knotsV[i]; }
    double* knotRefU(int i) { return knotsU + i; }
    double* knotRefV(int i) { return knotsV + i; }
    int domainU(double* u0, double* u1) const;
    int domainV(double* v0, double* v1) const;
    int knotCountU() const { return nu + 2 * mu + 1; }
    int knotCountV() const { return nv + 2 * mv + 1; }

    // Evaluation; outs in the order S, Su, Sv, Suu, Suv, Svv, ... False when
    // a rational point has weight 0. The forms without an evaluator take one
    // from the pool; the fixed ones use the right-hand side both ways.
    bool evalAt(double u, double v, double* out);
    bool evalAt(double u, double v, double* out, double* du, double* dv);
    bool evalAt(double u, double v, double* out, double* du, double* dv, double* duu, double* duv, double* dvv);
    bool evalAt(double u, double v, bool sideU, bool sideV, double** outs, int n);
    bool evalAt(agCompactSurfaceEval* e, double u, double v, double* out) const;
    bool evalAt(agCompactSurfaceEval* e, double u, double v, double* out, double* du, double* dv) const;
    bool evaluate(agCompactSurfaceEval* e, double u, double v, bool sideU, bool sideV, double** outs, int n) const;
    void loadPatch(double u, double v, bool sideU, bool sideV, agCompactSurfaceEval* e) const;

    // Unit normal: 0 ordinary, 1 through the second-order pole formula, −1
    // when it has zero length (or evaluation failed).
    int normal(agCompactSurfaceEval* e, double u, double v, double* P, double* Pu, double* Pv, double* N);
    int normal(double u, double v, double* N);
    int normal(double u, double v, double* P, double* N);
    int normal(double u, double v, double* P, double* Pu, double* Pv, double* N);

    void cvBox(double* min, double* max);
    void checkWeights(double tol);
    void reparam(double a, double b, double c, double d);
    // Degrees raised to at least (targetU, targetV); false, with the surface
    // unchanged, when a row or column cannot be raised.
    bool raiseDegree(int targetU, int targetV);
    void transformPoints(double m[3][4]);
    bool extractPatch(int i, int j, agCompactSurface* target) const;
    void patchBox(int i, int j, double* min, double* max) const;
    double columnPolyLength(int i) const;
    double rowPolyLength(int j) const;
    void detectPoles(double tol, bool relative, int* pu, int* pv) const;
    bool collapsePoles(double tol);
    void meanEdgeLengths(double* lu, double* lv) const;
    void aspectRatio(double* ru, double* rv) const;
    int nonZeroSpanCountU() const;
    int nonZeroSpanCountV() const;
    long memSize() const;
    void dump(void (*print)(const char* line)) const;
    void dumpToFile(FILE* out) const;

    // Poles and seams.
    int endMultiplicity(int side) const;
    bool sideIsDegenerate(int side);
    bool computePoles();
    bool edgeIsPole(int side);
    bool nearPole(double u, double v);
    bool nearSeamU(double u) const;
    bool nearSeamV(double v) const;

    int nu, nv, mu, mv, formu, formv, dim, dimh;
    bool inputRat, reallyRat, weightsChecked;
    int poleu, polev;
    bool polesKnown;
    bool poleUStart, poleUEnd, poleVStart, poleVEnd;
    bool boxValid;
    double boxMin[4], boxMax[4];
    int cvCountU, cvCountV, rowStride, orderU, orderV;
    int knotLoU, knotHiU, knotLoV, knotHiV;
    mutable int spanHintU, spanHintV;
    double* buffer;
    double* knotsU;
    double* knotsV;
    double* cvs;

private:
    void init();
    bool sideDegenerateNow(int side);
};

// The span of t for surfaces: closed and periodic forms wrap t first; from
// the left a parameter on a knot takes the span below it.
int findSurfaceSpan(double* t, bool side, int n, int form, double t0, double t1, const double* knots, int start);

}  // namespace kyAG
