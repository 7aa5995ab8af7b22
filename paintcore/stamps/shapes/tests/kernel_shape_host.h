#pragma once

// A host that answers the shape renderers' geometry questions from the
// project's curve kernel: curve boxes, outline polygons sampled along the
// curve, points along one spline, curve copies and frees, and matching
// points of two paths sampled at the same parameters. Arrays it hands out
// come from malloc, as the renderers expect. Builders for the curves the
// tests draw sit beside it.

#include "geometry/ag_curve.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_spline.h"
#include "paintcore/host/paint_core_host.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace paintcore_shapes_testing {

class KernelShapeHost : public PaintCoreHostCallbacks {
public:
    // Samples per spline span for polygons and points.
    int samplesPerSpan = 48;
    bool answersSplinePoints = true;
    bool answersCorrespondences = true;
    // Added to every point of the first path in the correspondences.
    float initialShiftX = 0.0f, initialShiftY = 0.0f;
    int debugMode = 0;
    int generatorHookCalls = 0;

    KernelShapeHost()
    {
        ag_init();
        install(this);
    }
    ~KernelShapeHost() override { install(nullptr); }

    int debugSwitch() override { return debugMode; }
    void generatorHook(void*) override { ++generatorHookCalls; }
    void curveFree(void** object) override { ag_free(object); }
    void* curveCopy(void* curve, int) override { return ag_crv_copy(static_cast<AG_CURVE*>(curve), nullptr); }
    void* curveBox(void* curve) override { return ag_box(curve); }

    float* curveEdges(void* curve, void*, int* count) override
    {
        const std::vector<double> points = Sample(curve);
        const int n = int(points.size() / 2);
        auto* edges = static_cast<float*>(std::malloc(sizeof(float) * 4 * size_t(n)));
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            edges[4 * i] = float(points[2 * i]);
            edges[4 * i + 1] = float(points[2 * i + 1]);
            edges[4 * i + 2] = float(points[2 * j] - points[2 * i]);
            edges[4 * i + 3] = float(points[2 * j + 1] - points[2 * i + 1]);
        }
        *count = n;
        return edges;
    }

    // A host without the answer leaves the count alone.
    float* splinePoints(void* spline, int* count) override
    {
        if (!answersSplinePoints)
            return nullptr;
        const std::vector<double> points = SampleSpline(static_cast<AG_SPLINE*>(spline), true);
        *count = int(points.size() / 2);
        return ToFloats(points, 0.0f, 0.0f);
    }

    void matchStrokePaths(void* current, void* first, float** pointsA, float** pointsB, int* count) override
    {
        if (!answersCorrespondences)
            return;
        const std::vector<double> a = Sample(current);
        const std::vector<double> b = Sample(first);
        *pointsA = ToFloats(a, 0.0f, 0.0f);
        *pointsB = ToFloats(b, initialShiftX, initialShiftY);
        *count = int(a.size() / 2);
    }

    std::vector<double> SampleSpline(AG_SPLINE* spline, bool withEnd) const
    {
        std::vector<double> points;
        double domain[2];
        if (ag_domain(spline, domain) != 0)
            return points;
        const int n = samplesPerSpan * (spline->spans > 0 ? spline->spans : 1);
        const int last = withEnd ? n : n - 1;
        for (int i = 0; i <= last; ++i) {
            const double t = domain[0] + (domain[1] - domain[0]) * i / n;
            double p[3] = {0, 0, 0};
            double* out[1] = {p};
            ag_eval(t, spline, 1, 0, out);
            points.push_back(p[0]);
            points.push_back(p[1]);
        }
        return points;
    }

    // The whole curve, each spline without its end point (the next one
    // starts there, or the curve closes).
    std::vector<double> Sample(void* curve) const
    {
        std::vector<double> points;
        auto* crv = static_cast<AG_CURVE*>(curve);
        AG_SPLINE* spline = crv ? crv->bs0 : nullptr;
        for (int i = 0; crv && i < crv->nbs && spline; ++i, spline = spline->next) {
            const std::vector<double> part = SampleSpline(spline, false);
            points.insert(points.end(), part.begin(), part.end());
        }
        return points;
    }

private:
    static float* ToFloats(const std::vector<double>& points, float dx, float dy)
    {
        auto* out = static_cast<float*>(std::malloc(sizeof(float) * (points.size() > 0 ? points.size() : 1)));
        for (size_t i = 0; i < points.size(); i += 2) {
            out[i] = float(points[i]) + dx;
            out[i + 1] = float(points[i + 1]) + dy;
        }
        return out;
    }
};

// A circle as one rational quadratic of four quarter arcs.
inline AG_CURVE* Circle(double cx, double cy, double r)
{
    const double w = std::sqrt(0.5);
    const double unit[9][3] = {{1, 0, 1},   {1, 1, w},  {0, 1, 1},  {-1, 1, w}, {-1, 0, 1},
                               {-1, -1, w}, {0, -1, 1}, {1, -1, w}, {1, 0, 1}};
    double cps[27];
    for (int i = 0; i < 9; ++i) {
        cps[3 * i] = cx + r * unit[i][0];
        cps[3 * i + 1] = cy + r * unit[i][1];
        cps[3 * i + 2] = unit[i][2];
    }
    const double knots[10] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(2, 7, knots, 0, cps, 2, 1, &err);
    bs->form = 1;
    return ag_crv_from_bs(bs);
}

// A polyline through the points (x, y pairs), one degree-1 spline.
inline AG_CURVE* Polyline(const std::vector<double>& xy)
{
    const int n = int(xy.size() / 2);
    std::vector<double> knots;
    for (int i = 0; i < n; ++i)
        knots.push_back(i);
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(1, n - 1, knots.data(), 0, xy.data(), 2, 0, &err);
    return ag_crv_from_bs(bs);
}

}  // namespace paintcore_shapes_testing
