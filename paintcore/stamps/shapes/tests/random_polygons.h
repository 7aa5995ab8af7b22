#pragma once

// Deterministic random polygons for the polygon-fill tests and benchmarks:
// spiky stars and wandering, self-crossing lasso loops, as vertex lists and
// as edge lists. Vertices are kept off the quarter-pixel sampling lines, as
// the selection code keeps them.

#include "paintcore/stamps/shapes/sampling_lines.h"
#include "paintcore/stamps/shapes/shape_edge.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace paintcore_shapes_testing {

struct Point {
    float x;
    float y;
};

// A small generator of our own, so the polygons are the same everywhere.
class Lcg {
public:
    explicit Lcg(uint64_t seed) : state(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    // Uniform in [0, 1).
    double next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return double(state >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    uint64_t state;
};

inline float OffSamplingLines(float v) { return paintcore::KeepOffSamplingLines(v); }

// Alternating outer and inner radii with jitter around (cx, cy).
inline std::vector<Point> RandomStar(Lcg& rng, int vertices, float cx, float cy, float radius)
{
    std::vector<Point> points;
    const double kTwoPi = 6.283185307179586;
    for (int i = 0; i < vertices; ++i) {
        const double angle = kTwoPi * (i + 0.5 * rng.next()) / vertices;
        const double r = radius * ((i % 2) ? 0.35 + 0.3 * rng.next() : 0.75 + 0.25 * rng.next());
        points.push_back(
            {OffSamplingLines(float(cx + r * std::cos(angle))), OffSamplingLines(float(cy + r * std::sin(angle)))});
    }
    return points;
}

// A hand-drawn loop: a slowly turning random walk pulled back towards its
// start, so that it wanders, crosses itself and closes.
inline std::vector<Point> RandomLasso(Lcg& rng, int vertices, float cx, float cy, float radius)
{
    std::vector<Point> points;
    const double kTwoPi = 6.283185307179586;
    double wobble = 0.0;
    for (int i = 0; i < vertices; ++i) {
        wobble += (rng.next() - 0.5) * 0.3;
        if (wobble > 0.45)
            wobble = 0.45;
        if (wobble < -0.45)
            wobble = -0.45;
        const double angle = 3.0 * kTwoPi * i / vertices;
        const double r =
            radius * (0.5 + wobble + 0.05 * rng.next()) * (1.0 + 0.4 * std::sin(7.0 * kTwoPi * i / vertices));
        points.push_back(
            {OffSamplingLines(float(cx + r * std::cos(angle))), OffSamplingLines(float(cy + r * std::sin(angle)))});
    }
    return points;
}

// The closed outline as an edge array from new[], as the fill takes it.
inline paintcore::ShapeEdge* EdgesOf(const std::vector<Point>& points)
{
    const size_t n = points.size();
    auto* edges = new paintcore::ShapeEdge[n];
    for (size_t i = 0; i < n; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % n];
        edges[i] = {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    return edges;
}

}  // namespace paintcore_shapes_testing
