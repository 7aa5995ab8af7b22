// Workspace that evaluates one patch of a compact surface, and its pool.
#pragma once

struct AG_SURFACE;

namespace kyAG {

class agCompactSurface;

class agCompactSurfaceEval {
public:
    agCompactSurfaceEval() = default;
    agCompactSurfaceEval(const agCompactSurfaceEval&) = delete;
    agCompactSurfaceEval& operator=(const agCompactSurfaceEval&) = delete;
    virtual ~agCompactSurfaceEval() { freeBuffers(); }

    // False when memory runs out (the evaluator then holds no buffers).
    bool reserve(int n);
    bool configure(int mu, int mv, int dim, int dimh);
    // Partials of total order up to n of the loaded patch into outs (index
    // T(a + b) + b); false when a rational point has weight 0.
    bool evaluate(int n, double** outs);
    // The same through the general loops only, for comparison with the
    // unrolled bicubic and biquintic paths.
    bool evaluateGeneral(int n, double** outs);

    double* slot(int i, int j) { return rowTable[i] + 4 * j; }

    bool forwardU = true, forwardV = true;
    int mu = 0, mv = 0;
    int rowCount = 0;
    int dim = 0, dimh = 0;
    bool rational = false;
    double u = 0.0, v = 0.0;
    int spanU = 0, spanV = 0;
    double* buffer = nullptr;
    double* knotsU = nullptr;
    double* knotsV = nullptr;
    double* slots = nullptr;
    double** rowTable = nullptr;
    int rowLength = 0;
    int slotSize = 4;

private:
    void freeBuffers();
    bool run(int n, double** outs, bool general);
};

agCompactSurfaceEval* acquireSurfaceEval(int mu, int mv, int dim, int dimh);
agCompactSurfaceEval* acquireSurfaceEvalFor(const agCompactSurface* srf);
agCompactSurfaceEval* acquireSurfaceEvalForSrf(const struct AG_SURFACE* srf);
void releaseSurfaceEval(agCompactSurfaceEval* e);

}  // namespace kyAG
