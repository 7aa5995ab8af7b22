// A B-spline curve in flat arrays (knots, control vertices, cached box) for
// fast repeated evaluation; converts both ways with the kernel's AG_SPLINE.
#pragma once

#include <cstdio>

#include "foundation/core/reference_count.h"
#include "geometry/ag_spline.h"

namespace kyAG {

class agCompactSplineEval;

class agCompactSpline : public ky::ReferenceCount {
public:
    agCompactSpline() { init(); }
    agCompactSpline(int span, int degree, int form, int dim, bool rational);
    explicit agCompactSpline(const AG_SPLINE* bs);
    agCompactSpline(const agCompactSpline& other);
    agCompactSpline& operator=(const agCompactSpline&) = delete;
    ~agCompactSpline() override;

    // Shape; false (and the spline left empty) when memory runs out.
    bool configure(int span, int degree, int form, int dim, bool rational);
    void clear();
    bool assign(const agCompactSpline& other);
    bool setFromSpline(const AG_SPLINE* bs);
    bool assignSpline(const AG_SPLINE* bs);
    // A new AG_SPLINE, null without a buffer or when memory runs out.
    AG_SPLINE* toSpline() const;
    void resetDerived();

    double* cv(int i) { return cvs + static_cast<long>(i) * dimh; }
    const double* cv(int i) const { return cvs + static_cast<long>(i) * dimh; }
    double knot(int i) const { return knots[i]; }
    double* knotRef(int i) { return knots + i; }
    const double* knotRef(int i) const { return knots + i; }
    int cvCountOf() const { return span + degree; }
    int knotCount() const { return span + 2 * degree + 1; }
    int paramRange(double* t0, double* t1) const;

    // Evaluation; false when a rational point has weight 0. The forms
    // without an evaluator take one from the pool.
    bool evalAt(double t, double* out);
    bool evalAt(double t, double* out, double* d1);
    bool evalAt(double t, double* out, double* d1, double* d2);
    bool evalAt(double t, bool side, double** outs, int n);
    bool evalAt(agCompactSplineEval* e, double t, double* out) const;
    bool evalAt(agCompactSplineEval* e, double t, double* out, double* d1) const;
    bool evalAt(agCompactSplineEval* e, double t, double* out, double* d1, double* d2) const;
    bool evaluate(agCompactSplineEval* e, double t, bool side, double** outs, int n) const;
    void loadSpan(double t, bool side, agCompactSplineEval* e) const;

    void cvBox(double* min, double* max);
    void checkWeights(double tol);
    bool dropWeights();
    void reparam(double a, double b);
    bool setDomain(double a, double b, bool* changed);
    bool raiseDegree(int target);
    bool reverse();
    bool offsetPoint(double t, double distance, const double* frame, bool positive, double* out);
    void transformPoints(double m[3][4]);
    bool hasMultipleKnot() const;
    bool isClamped() const;
    int nonZeroSpanCount() const;
    bool isCoordConstant(int coordinate, double tol) const;
    int coordMonotonicity(int coordinate) const;
    void dump(void (*print)(const char* line)) const;
    void dumpToFile(FILE* out) const;

    int span, degree, form, dim, dimh;
    bool inputRat, reallyRat, weightsChecked, boxValid;
    double* boxMin;
    double* boxMax;
    mutable int spanHint;
    int cvCount, order, knotLo, knotHi;
    double* buffer;
    double* knots;
    double* cvs;

private:
    void init();
    void setPointers();
};

// The span of t with the side rule at knots; closed and periodic forms wrap
// t into the domain first (t is updated).
int findSplineSpan(double* t, bool side, int n, int form, double t0, double t1, const double* knots, int start);

}  // namespace kyAG
