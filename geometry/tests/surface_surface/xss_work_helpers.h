// Helpers for the surface/surface tracer's record tests: points made by
// hand, loops read back, and a capture of the kernel's print hook.
#pragma once

#include <string>
#include <vector>

#include "geometry/ag_surface.h"
#include "geometry/ag_xss_box_tree.h"
#include "geometry/ag_xss_work.h"
#include "geometry/tests/kernel_fixture.h"

namespace xss_test {

inline std::string& captured()
{
    static std::string text;
    return text;
}

inline void capture(const char* text) { captured() += text; }

// Captures everything printed while it lives.
class PrintCapture {
public:
    PrintCapture() : previous_(ag_set_print_fn(capture)) { captured().clear(); }
    ~PrintCapture() { ag_set_print_fn(previous_); }
    const std::string& text() const { return captured(); }

private:
    ag_print_fn previous_;
};

// A point at V with tangent dV at the end of *loop.
inline AG_SSXD* point(AG_SSXD** loop, int V_id, int s_e_i, std::vector<double> V = {0, 0, 0},
                      std::vector<double> dV = {1, 0, 0}, int ss_tan = 0)
{
    AG_SSXD* p = ag_ssxd_add(loop);
    p->V_id = V_id;
    p->s_e_i = s_e_i;
    p->ss_tan = ss_tan;
    for (int i = 0; i < 3; ++i) {
        p->V[i] = V[i];
        p->dV[i] = dV[i];
    }
    return p;
}

inline std::vector<int> ids(const AG_SSXD* loop)
{
    std::vector<int> out;
    for (const AG_SSXD* p = loop; p; p = p->next == loop ? nullptr : p->next)
        out.push_back(p->V_id);
    return out;
}

inline std::vector<std::vector<int>> seg_ids(const AG_PSEG* segs)
{
    std::vector<std::vector<int>> out;
    for (const AG_PSEG* g = segs; g; g = g->next == segs ? nullptr : g->next)
        out.push_back(ids(g->ssxd0));
    return out;
}

// Every link of the ring is mirrored by the neighbour's.
inline bool ring_consistent(const AG_SSXD* loop)
{
    for (const AG_SSXD* p = loop; p; p = p->next == loop ? nullptr : p->next)
        if (p->next->prev != p || p->prev->next != p)
            return false;
    return true;
}

// A degree-1 surface of 2 x 2 spans over [0, 1]^2 whose control point
// (i, j) is at(i / 2, j / 2).
template <class F>
AG_SURFACE* grid_2x2(F at)
{
    std::vector<double> pts;
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i) {
            auto P = at(0.5 * i, 0.5 * j);
            pts.insert(pts.end(), P.begin(), P.end());
        }
    int err = 0;
    AG_SURFACE* s = ag_srf_build(1, 2, nullptr, 1, 2, nullptr, 0, 0, pts.data(), 3, 0, &err);
    if (s) {
        ag_srf_reparam_u(s, 0, 1);
        ag_srf_reparam_v(s, 0, 1);
    }
    return s;
}

// `count` knots inserted across the direction the spans along edge e run
// in (u for edges 0 and 2, v for 1 and 3), none on a knot already there:
// the edge gains that many spans. The number inserted.
inline int add_spans_along(AG_SURFACE* srf, int e, int count)
{
    double u[2], v[2];
    ag_srf_domain(srf, u, v);
    const double* d = e % 2 == 0 ? u : v;
    int inserted = 0;
    for (int i = 0; i < count; ++i)
        inserted += ag_srf_insert_knot(d[0] + (i + 0.3) / count * (d[1] - d[0]), 1, srf, e % 2, 1e-9);
    return inserted;
}

}  // namespace xss_test
