// Shared pieces of the imprinting and merging tests: the (u, v) area of a
// face from its loops, and random lines that cross the unit square.
#pragma once

#include <array>
#include <cmath>

#include "geometry/tests/splitting/trim_fixtures.h"

namespace imprint_test {

// The (u, v) area of the face's loops from dense samples of their pedges
// (exact on straight pieces, whose ends fall on samples).
inline double uv_area(AG_FACE* f)
{
    double sum = 0;
    for (AG_BOUNDARY* b : trim_test::ring_members(f->ob))
        for (AG_TEDGE* te : trim_test::ring_members(b->te0)) {
            double d[2], p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
            ag_crv_domain(te->pedge, d);
            ag_crv_pt_at(te->pedge, d[0], p);
            const int n = 64 * te->pedge->nbs;
            for (int i = 1; i <= n; ++i) {
                ag_crv_pt_at(te->pedge, d[0] + (d[1] - d[0]) * i / n, q);
                sum += 0.5 * (p[0] * q[1] - q[0] * p[1]);
                p[0] = q[0], p[1] = q[1];
            }
        }
    return sum;
}

// The segment (x0, y0) -> (x1, y1) in z = 0 over [0, 1].
inline AG_CURVE* line3(double x0, double y0, double x1, double y1)
{
    const double a[3] = {x0, y0, 0}, b[3] = {x1, y1, 0};
    return topo_test::line(a, b, 3, 0, 1);
}

using Line = std::array<double, 4>;

// Draws from the program's classic random sequence (0..32767) scaled to
// [0, 1].
struct Random {
    unsigned state;
    double operator()()
    {
        state = state * 214013u + 2531011u;
        return ((state >> 16) & 0x7fff) / 32767.0;
    }
};

// A line through a random point of [0.1, 0.9]^2 at a random angle, leaving
// the unit square both ways and ending past beyond it.
inline Line crossing_line(Random& rnd, double past)
{
    double px = 0.1 + 0.8 * rnd(), py = 0.1 + 0.8 * rnd(), a = M_PI * rnd();
    double cx = std::cos(a), cy = std::sin(a), out[2];
    for (int k = 0; k < 2; ++k) {
        double sx = k ? -cx : cx, sy = k ? -cy : cy;
        out[k] = 1e9;
        if (std::fabs(sx) > 1e-9)
            out[k] = std::fmin(out[k], (sx > 0 ? 1 - px : px) / std::fabs(sx));
        if (std::fabs(sy) > 1e-9)
            out[k] = std::fmin(out[k], (sy > 0 ? 1 - py : py) / std::fabs(sy));
        out[k] += past;
    }
    return {px - out[1] * cx, py - out[1] * cy, px + out[0] * cx, py + out[0] * cy};
}

}  // namespace imprint_test
