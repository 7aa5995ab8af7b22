// Workspace that evaluates one span of a compact spline, and its pool.
#pragma once

struct AG_SPLINE;

namespace kyAG {

class agCompactSpline;

class agCompactSplineEval {
public:
    agCompactSplineEval() = default;
    agCompactSplineEval(const agCompactSplineEval&) = delete;
    agCompactSplineEval& operator=(const agCompactSplineEval&) = delete;
    virtual ~agCompactSplineEval() { freeBuffers(); }

    // False when memory runs out (the evaluator then holds no buffers).
    bool reserve(int count, int dim, int dimh);
    bool configure(int degree, int dim, int dimh);
    // Derivatives 0..n of the loaded span into outs; false when a rational
    // point has weight 0 (outs are then left unwritten).
    bool evaluate(int n, double** outs);
    // The same through the general loop only, for comparison with the
    // unrolled shapes.
    bool evaluateGeneral(int n, double** outs);

    bool forward = true;
    int degree = 0;
    int rowCount = 0;
    int dim = 0;
    int dimh = 0;
    bool rational = false;
    double t = 0.0;
    int span = 0;
    double* buffer = nullptr;
    double* knots = nullptr;
    double* rows = nullptr;
    double** rowTable = nullptr;

private:
    void freeBuffers();
    bool run(int n, double** outs, bool general);
};

agCompactSplineEval* acquireSplineEval(int degree, int dim, int dimh);
agCompactSplineEval* acquireSplineEvalFor(const agCompactSpline* spline);
agCompactSplineEval* acquireSplineEvalForBs(const struct AG_SPLINE* bs);
void releaseSplineEval(agCompactSplineEval* e);

// Copies `count` control vertices, starting at `first` and `stride` doubles
// apart (negative when mirrored), into rows: `dim` values each, or (w·x, w)
// when rational. The dedicated paths for common shapes give the same doubles
// as the general loop, which stays reachable for tests.
void loadSplineRows(const double* first, long stride, int count, int dim, bool rational, double** rows);
void loadSplineRowsGeneral(const double* first, long stride, int count, int dim, bool rational, double** rows);

}  // namespace kyAG
