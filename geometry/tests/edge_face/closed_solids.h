// Closed shells for the ray tests: the unit cube of the topology fixtures
// and a cylinder solid (radius 1 about z, height 0..1) of a cylinder face
// and two discs whose circles are paired with its ends.
#pragma once

#include <vector>

#include "geometry/tests/topology/topology_fixtures.h"

namespace solid_test {

// The one-spline 3D curve mapped into a plane's (u, v): (x - ox) / sx,
// (y - oy) / sy of each control point, weights kept; reversed (running the
// other way over the negated parameters) when asked.
inline AG_CURVE* plane_uv_copy(AG_CURVE* crv, double ox, double sx, double oy, double sy, bool reversed)
{
    AG_SPLINE* bs = crv->bs0;
    std::vector<double> knots;
    std::vector<std::vector<double>> pts;
    for (AG_CNODE* k = ag_bs_first_node(bs); k; k = k->next)
        knots.push_back(*k->t);
    for (AG_CNODE* k = bs->node0; k; k = k->next) {
        double w = bs->rat ? k->Pw[3] : 1.0, h = bs->rat == -1 ? w : 1.0;
        pts.push_back({(k->Pw[0] / h - ox) / sx, (k->Pw[1] / h - oy) / sy});
        if (bs->rat)
            pts.back().push_back(w);
    }
    if (reversed) {
        std::vector<double> r(knots.rbegin(), knots.rend());
        for (double& t : r)
            t = -t;
        knots = r;
        std::vector<std::vector<double>> back(pts.rbegin(), pts.rend());
        pts = back;
    }
    std::vector<double> flat;
    for (auto& p : pts)
        flat.insert(flat.end(), p.begin(), p.end());
    int err = 0;
    AG_SPLINE* out = ag_bs_build(bs->degree, bs->spans, knots.data(), 0, flat.data(), 2, bs->rat ? 1 : 0, &err);
    ag_bs_set_form(out, ag_bs_closure(out, ag_tol.param, ag_tol.dist));
    AG_CURVE* c = ag_crv_from_bs(out);
    c->form = -2;
    ag_crv_form(c);
    return c;
}

// The unit cylinder solid: the cylinder face of the fixtures with its seam
// paired, a disc at z = 0 facing down and one at z = 1 facing up.
inline AG_SHELL* cylinder_solid()
{
    AG_SURFACE* cyl = topo_test::cylinder();
    AG_FACE* side = ag_face_new(nullptr, nullptr, nullptr, cyl, 0, 0, ag_srf_boundary(cyl, 1));
    AG_TEDGE* bottom = side->ob->te0;  // v = 0, along u; the seam comes paired
    AG_TEDGE* top = bottom->next->next;
    AG_FACE* faces = side;
    // Bottom: O (-1, 1, 0), a (2, 0, 0), b (0, -2, 0), normal -z. Top: O
    // (-1, -1, 1), a (2, 0, 0), b (0, 2, 0), normal +z.
    for (int which = 0; which < 2; ++which) {
        AG_TEDGE* rim = which == 0 ? bottom : top;
        const double O[3] = {-1, which == 0 ? 1.0 : -1.0, double(which)}, a[3] = {2, 0, 0},
                     b[3] = {0, which == 0 ? -2.0 : 2.0, 0};
        AG_SURFACE* plane = topo_test::plane(O, a, b);
        plane->stype = AG_SRF_PLANE;
        auto* edge = static_cast<AG_CURVE*>(ag_te_edge(rim));
        int rev = rim->revedge ? 0 : 1;
        AG_CURVE* pedge = plane_uv_copy(edge, O[0], a[0], O[1], b[1], rev);
        AG_TEDGE* te = ag_te_new(nullptr, nullptr, nullptr, nullptr, 0, rev, -1, 0, pedge, 0, rim);
        rim->twin = te;
        AG_BOUNDARY* loop = ag_bnd_new(nullptr, nullptr, nullptr, 0, te);
        ag_face_new(nullptr, faces, nullptr, plane, 0, 0, loop);
        // A circle turns back in u and in v; its quarters, cut from the rim
        // and its twin at once, do not.
        double d[2];
        ag_crv_get_domain(edge, d);
        AG_TEDGE* q = rim;
        for (double f : {0.75, 0.5, 0.25}) {
            int flag = 0;
            ag_te_split(q, d[0] + f * (d[1] - d[0]), &flag);
        }
        AG_TEDGE* r = te;
        do {
            r->mono = 1;
            r = r->next;
        } while (r != te);
    }
    return ag_shell_new(nullptr, nullptr, nullptr, 1, faces);
}

}  // namespace solid_test
