// Curved solids for the Boolean tests: the special sphere as a closed
// shell of one face, and a solid cylinder of a side face and two discs.
#pragma once

#include <vector>

#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/construct/boolean_pipeline.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace curved_solids {

// The sphere of radius r about c as a closed shell of one face: the
// collapsed sides lose their edges of no length (the seam sides come
// twinned), and the seam's ends meet the poles exactly (the seam curve
// and the surface at a pole differ by rounding, and the loop is checked at
// a tolerance of 0).
inline AG_SHELL* sphere_shell(const double* c, double r)
{
    int code = 0;
    AG_SURFACE* srf = ag_srf_sphere(c, r, &code);
    AG_BOUNDARY* bnd = ag_srf_boundary(srf, 1);
    AG_TEDGE* te = bnd->te0;
    do {
        double P[3], Q[3], M[3];
        topo_test::point_at(te, false, P);
        topo_test::point_at(te, true, Q);
        topo_test::mid_point(te, M);
        if (ag_v_dist(P, Q, 3) < 1e-12 && ag_v_dist(P, M, 3) < 1e-12)
            ag_free(&te->edge);
        te = te->next;
    } while (te != bnd->te0);
    AG_FACE* f = ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, bnd);
    do {
        if (!te->edge && !te->twin) {
            double pole[3];
            topo_test::point_at(te, false, pole);
            for (AG_TEDGE* seam = te->next; seam != te; seam = seam->next)
                boolean_test::pin_te_at(seam, pole);
        }
        te = te->next;
    } while (te != bnd->te0);
    return ag_shell_new(nullptr, nullptr, nullptr, 1, f);
}

// The plane curve of a 3D curve lying in the plane O + u a + v b (a, b
// orthogonal): the same knots and weights, each control point mapped to
// its (u, v), so the two share their parameters exactly.
inline AG_CURVE* plane_image(AG_CURVE* crv, const double* O, const double* a, const double* b)
{
    AG_CURVE* out = nullptr;
    AG_SPLINE* bs = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, bs = bs->next) {
        std::vector<double> knots, cps;
        AG_CNODE* q = bs->node0;
        while (q->prev)
            q = q->prev;
        for (; q; q = q->next)
            knots.push_back(*q->t);
        for (q = bs->node0; q; q = q->next) {
            double w = bs->rat ? q->Pw[3] : 1.0, d[3];
            for (int k = 0; k < 3; ++k)
                d[k] = (bs->rat == -1 ? q->Pw[k] / w : q->Pw[k]) - O[k];
            cps.push_back(ag_v_dot(d, a, 3) / ag_v_dot(a, a, 3));
            cps.push_back(ag_v_dot(d, b, 3) / ag_v_dot(b, b, 3));
            if (bs->rat)
                cps.push_back(w);
        }
        int err = 0;
        AG_SPLINE* image = ag_bs_build(bs->degree, bs->spans, knots.data(), 0, cps.data(), 2, bs->rat != 0, &err);
        image->form = bs->form;
        AG_CURVE* piece = ag_crv_from_bs(image);
        if (out) {
            ag_crv_join(out, piece);
            ag_free(&piece);
        } else {
            out = piece;
        }
    }
    out->form = crv->form;
    return out;
}

// A disc on the plane O + u a + v b (normal a x b) bounded by the circle
// side te of a cylinder face: its one edge is te's twin, running against
// it.
inline AG_FACE* cap(AG_FACE* ring, AG_TEDGE* te, const double* O, const double* a, const double* b)
{
    auto* circle = static_cast<AG_CURVE*>(ag_te_edge(te));
    AG_CURVE* pedge = plane_image(circle, O, a, b);
    int revedge = te->revedge ? 0 : 1;
    if (revedge)
        ag_crv_reverse(pedge);
    AG_TEDGE* side = ag_te_new(nullptr, nullptr, nullptr, nullptr, 0, revedge, -1, 1, pedge, 0, te);
    AG_SURFACE* srf = topo_test::plane(O, a, b);
    AG_BOUNDARY* bnd = ag_bnd_new(nullptr, nullptr, nullptr, 0, side);
    return ag_face_new(ring, nullptr, nullptr, srf, 0, 0, bnd);
}

// The solid cylinder of radius r about the vertical through (x, y), from
// z0 to z0 + r: the side face (seam sides twinned) and two discs.
inline AG_SHELL* cylinder_shell(double x, double y, double z0, double r)
{
    AG_SURFACE* srf = topo_test::cylinder();
    AG_BOUNDARY* bnd = ag_srf_boundary(srf, 1);
    AG_FACE* side = ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, bnd);
    AG_TEDGE* bottom = bnd->te0;
    AG_TEDGE* top = bottom->next->next;
    // The discs over [-1, 1]^2: the bottom one faces down, the top one up.
    const double O0[3] = {-1, -1, 0}, O1[3] = {-1, -1, 1}, X[3] = {2, 0, 0}, Y[3] = {0, 2, 0};
    cap(side, bottom, O0, Y, X);
    cap(side, top, O1, X, Y);
    AG_SHELL* shell = ag_shell_new(nullptr, nullptr, nullptr, 1, side);
    const double origin[3] = {0, 0, 0}, to[3] = {x, y, z0};
    ag_scale(shell, origin, r);
    ag_translate(shell, to);
    return shell;
}

}  // namespace curved_solids
