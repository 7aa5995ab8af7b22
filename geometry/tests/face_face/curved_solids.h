// Curved solids for the Boolean tests: the special sphere as a closed
// shell of one face, and a solid cylinder of a side face and two discs.
#pragma once

#include <vector>

#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/face_face/boolean_pipeline.h"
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
            int err = 0;
            for (AG_TEDGE* seam = te->next; seam != te; seam = seam->next)
                EXPECT_EQ(ag_te_pin_ends_at(seam, pole, &err), 0);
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
    ag_srf_set_forms(srf);
    AG_BOUNDARY* bnd = ag_bnd_new(nullptr, nullptr, nullptr, 0, side);
    return ag_face_new(ring, nullptr, nullptr, srf, 0, 0, bnd);
}

// The solid cylinder of radius r about the vertical through (x, y), from
// z0 to z0 + r: the side face on the special cylinder (seam sides
// twinned, the face turned to point outward) and two discs.
inline AG_SHELL* cylinder_shell(double x, double y, double z0, double r)
{
    int code = 0;
    const double p[3] = {x, y, z0}, q[3] = {x, y, z0 + r};
    AG_SURFACE* srf = ag_srf_cylinder(p, q, r, &code);
    double u[2], v[2], S[3], Su[3], Sv[3], N[3], out[3];
    ag_srf_domain(srf, u, v);
    ag_srf_eval_d1(u[0], v[0], srf, S, Su, Sv);
    ag_v_cross(Su, Sv, N);
    const double foot[3] = {x, y, S[2]};
    ag_v_sub(S, foot, out, 3);
    AG_BOUNDARY* bnd = ag_srf_boundary(srf, 1);
    AG_FACE* side = ag_face_new(nullptr, nullptr, nullptr, srf, ag_v_dot(N, out, 3) < 0, 0, bnd);
    // The circle sides: closed curves; the discs over the square about the
    // axis, the bottom one facing down, the top one up.
    const double X[3] = {2 * r, 0, 0}, Y[3] = {0, 2 * r, 0};
    std::vector<AG_TEDGE*> circles;
    AG_TEDGE* te = bnd->te0;
    do {
        double A[3], B[3];
        topo_test::point_at(te, false, A);
        topo_test::point_at(te, true, B);
        if (ag_v_dist(A, B, 3) < 1e-12)
            circles.push_back(te);
        te = te->next;
    } while (te != bnd->te0);
    for (AG_TEDGE* c : circles) {
        double A[3];
        topo_test::point_at(c, false, A);
        const double O[3] = {x - r, y - r, A[2]};
        bool top = A[2] > z0 + 0.5 * r;
        cap(side, c, O, top ? X : Y, top ? Y : X);
    }
    return ag_shell_new(nullptr, nullptr, nullptr, 1, side);
}

}  // namespace curved_solids
