// Faces given by their loops in parameter space: each edge a pedge of one
// or more splines monotone in both coordinates, no 3D curves. A notched
// outer loop with a cubic bottom and a vertical side, a diamond hole whose
// vertices sit at extremes of u and v, and a round hole of four rational
// quarter arcs in one curve; plus a dense polygon of the loops for parity
// references.
#pragma once

#include <cmath>
#include <vector>

#include "geometry/ag_spline.h"
#include "geometry/ag_topology.h"
#include "geometry/ag_uv_trim.h"

namespace uv_test {

struct SplineData {
    int degree;
    std::vector<double> knots;  // spans + 2 degree - 1
    std::vector<double> cps;    // (u, v) or (u, v, w)
    bool rational;
};

inline AG_SPLINE* make_spline(const SplineData& d)
{
    int stride = d.rational ? 3 : 2;
    int n = int(d.cps.size()) / stride;
    int err = 0;
    return ag_bs_build(d.degree, n - d.degree, d.knots.data(), 0, d.cps.data(), 2, d.rational ? 1 : 0, &err);
}

inline AG_SPLINE* segment(double u0, double v0, double u1, double v1, double t0, double t1)
{
    return make_spline({1, {t0, t1}, {u0, v0, u1, v1}, false});
}

// A curve of consecutive splines.
inline AG_CURVE* chain(const std::vector<AG_SPLINE*>& parts)
{
    AG_CURVE* crv = ag_crv_from_bs(parts[0]);
    for (size_t i = 1; i < parts.size(); ++i)
        ag_crv_append_bs(crv, parts[i]);
    return crv;
}

// A loop of edges, one pedge each.
inline AG_BOUNDARY* loop(const std::vector<AG_CURVE*>& pedges, int btype, AG_BOUNDARY* prev)
{
    AG_TEDGE *first = nullptr, *last = nullptr;
    for (AG_CURVE* p : pedges) {
        last = ag_te_new(nullptr, last, nullptr, nullptr, 0.0, 0, -1, 1, p, 0.0, nullptr);
        if (!first)
            first = last;
    }
    return ag_bnd_new(nullptr, prev, nullptr, btype, first);
}

// A polyline loop through the points, one edge per side.
inline AG_BOUNDARY* polygon(const std::vector<double>& uv, int btype, AG_BOUNDARY* prev)
{
    std::vector<AG_CURVE*> sides;
    size_t n = uv.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        sides.push_back(ag_crv_from_bs(segment(uv[2 * i], uv[2 * i + 1], uv[2 * j], uv[2 * j + 1], 0, 1)));
    }
    return loop(sides, btype, prev);
}

// A circle of radius r about (cu, cv) as four rational quarter arcs in one
// curve, counter-clockwise or clockwise.
inline AG_CURVE* circle(double cu, double cv, double r, bool clockwise)
{
    const double w = std::sqrt(0.5);
    std::vector<AG_SPLINE*> arcs;
    for (int q = 0; q < 4; ++q) {
        double a0 = q * M_PI / 2, a1 = a0 + M_PI / 2, am = a0 + M_PI / 4;
        double p0[2] = {cu + r * std::cos(a0), cv + r * std::sin(a0)};
        double p2[2] = {cu + r * std::cos(a1), cv + r * std::sin(a1)};
        double p1[2] = {cu + r / w * std::cos(am), cv + r / w * std::sin(am)};
        if (clockwise) {
            std::swap(p0[0], p2[0]);
            std::swap(p0[1], p2[1]);
        }
        double t0 = q, t1 = q + 1.0;
        arcs.push_back(make_spline({2, {t0, t0, t1, t1}, {p0[0], p0[1], 1, p1[0], p1[1], w, p2[0], p2[1], 1}, true}));
    }
    if (clockwise)
        std::swap(arcs[1], arcs[3]);
    // Knots in curve order.
    for (int q = 0; q < 4; ++q) {
        *arcs[q]->node0->t = q;
        *arcs[q]->noden->t = q + 1.0;
    }
    return chain(arcs);
}

// The plane z over [lo, hi]^2 in its own (u, v).
inline AG_SURFACE* plane_srf(double lo, double hi, double z = 0.0)
{
    std::vector<double> pts;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            pts.insert(pts.end(), {i ? hi : lo, j ? hi : lo, z});
    const double k[2] = {lo, hi};
    int err = 0;
    return ag_srf_build(1, 1, k, 1, 1, k, 0, 0, pts.data(), 3, 0, &err);
}

// The notched outer loop, counter-clockwise: a bottom of two monotone
// cubics dipping to (2, -0.5), the right side (4, 0)-(4, 4), the top with a
// W-shaped notch down to (3, 2), (2, 3), (1, 2), and the left side running
// along u = 0.
inline AG_BOUNDARY* notched_outer()
{
    AG_CURVE* bottom = chain({make_spline({3, {0, 0, 0, 1, 1, 1}, {0, 0, 0.7, -0.1, 1.4, -0.4, 2, -0.5}, false}),
                              make_spline({3, {1, 1, 1, 2, 2, 2}, {2, -0.5, 2.6, -0.4, 3.3, -0.1, 4, 0}, false})});
    std::vector<AG_CURVE*> sides = {bottom};
    const double top[] = {4, 0, 4, 4, 3, 4, 3, 2, 2, 3, 1, 2, 1, 4, 0, 4, 0, 0};
    for (int i = 0; i + 3 < int(sizeof top / sizeof *top); i += 2)
        sides.push_back(ag_crv_from_bs(segment(top[i], top[i + 1], top[i + 2], top[i + 3], 0, 1)));
    return loop(sides, 0, nullptr);
}

// The face of the notched loop with a diamond hole and a round hole.
inline AG_FACE* notched_face()
{
    AG_BOUNDARY* outer = notched_outer();
    AG_BOUNDARY* diamond = polygon({1.5, 1, 2, 1.5, 2.5, 1, 2, 0.5}, 1, outer);
    loop({circle(3.5, 2, 0.3, true)}, 1, diamond);
    return ag_face_new(nullptr, nullptr, nullptr, plane_srf(-1, 5), 0, 0, outer);
}

// The loops as dense polygons.
inline std::vector<std::vector<double>> polygons(AG_FACE* face, int per_spline = 400)
{
    std::vector<std::vector<double>> out;
    AG_BOUNDARY* b = face->ob;
    do {
        std::vector<double> poly;
        AG_TEDGE* te = b->te0;
        do {
            AG_SPLINE* bs = te->pedge->bs0;
            for (int i = 0; i < te->pedge->nbs; ++i, bs = bs->next) {
                double d[2];
                ag_bs_domain(bs, d);
                for (int k = 0; k < per_spline; ++k) {
                    double P[2];
                    ag_eval_pt(d[0] + (d[1] - d[0]) * k / per_spline, bs, P);
                    poly.insert(poly.end(), {P[0], P[1]});
                }
            }
            te = te->next;
        } while (te != b->te0);
        out.push_back(poly);
        b = b->next;
    } while (b != face->ob);
    return out;
}

// Even-odd parity of a point against the polygons, and its distance to
// them.
inline int polygon_parity(const std::vector<std::vector<double>>& polys, double u, double v)
{
    int c = 0;
    for (const auto& p : polys) {
        size_t n = p.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            double ui = p[2 * i], vi = p[2 * i + 1], uj = p[2 * j], vj = p[2 * j + 1];
            if ((ui > u) != (uj > u) && v < vi + (u - ui) / (uj - ui) * (vj - vi))
                c ^= 1;
        }
    }
    return c;
}

inline double polygon_distance(const std::vector<std::vector<double>>& polys, double u, double v)
{
    double best = 1e300;
    for (const auto& p : polys) {
        size_t n = p.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            double ax = p[2 * j], ay = p[2 * j + 1], bx = p[2 * i], by = p[2 * i + 1];
            double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
            double s = l2 > 0 ? ((u - ax) * dx + (v - ay) * dy) / l2 : 0;
            s = s < 0 ? 0 : s > 1 ? 1 : s;
            best = std::fmin(best, std::hypot(u - ax - s * dx, v - ay - s * dy));
        }
    }
    return best;
}

}  // namespace uv_test
