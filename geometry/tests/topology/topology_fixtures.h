// Trimmed-topology fixtures built through the constructors: a unit cube
// shell of six planar faces, a cylinder face with a hole and a sphere face
// whose v sides collapse to poles.
#pragma once

#include <cmath>
#include <vector>

#include "geometry/ag_topology.h"

namespace topo_test {

// The plane O + u a + v b over [0, 1]^2, normal a x b.
inline AG_SURFACE* plane(const double O[3], const double a[3], const double b[3])
{
    std::vector<double> pts;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 3; ++k)
                pts.push_back(O[k] + i * a[k] + j * b[k]);
    int err = 0;
    return ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts.data(), 3, 0, &err);
}

inline void mid_point(AG_TEDGE* te, double* P)
{
    double d[2];
    ag_domain(te, d);
    ag_eval_pt(0.5 * (d[0] + d[1]), te, P);
}

inline void point_at(AG_TEDGE* te, bool end, double* P)
{
    double d[2];
    ag_domain(te, d);
    if (end)
        ag_eval_pt_left(d[1], te, P);
    else
        ag_eval_pt(d[0], te, P);
}

// Pairs b with a, a keeping the shared curve: b's pedge moves to the
// negated range so that b runs against it.
inline void make_twins(AG_TEDGE* a, AG_TEDGE* b)
{
    ag_free(&b->edge);
    ag_crv_reverse_params(b->pedge);
    b->revedge = 1;
    a->twin = b;
    b->twin = a;
}

// Every edge of the shell with a 3D curve of its own and no twin, paired
// with the one of another face that runs the other way between the same
// points through the same middle.
inline int pair_shell_edges(AG_SHELL* shell)
{
    std::vector<AG_TEDGE*> all;
    AG_FACE* f = shell->face0;
    do {
        AG_TEDGE* te = f->ob->te0;
        do {
            all.push_back(te);
            te = te->next;
        } while (te != f->ob->te0);
        f = f->next;
    } while (f != shell->face0);
    int pairs = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]->twin)
            continue;
        double a0[3], a1[3];
        point_at(all[i], false, a0);
        point_at(all[i], true, a1);
        for (size_t j = i + 1; j < all.size(); ++j) {
            if (all[j]->twin || ag_te_face(all[j]) == ag_te_face(all[i]))
                continue;
            double b0[3], b1[3];
            point_at(all[j], false, b0);
            point_at(all[j], true, b1);
            double am[3], bm[3];
            mid_point(all[i], am);
            mid_point(all[j], bm);
            if (ag_v_dist(a0, b1, 3) < 1e-12 && ag_v_dist(a1, b0, 3) < 1e-12 && ag_v_dist(am, bm, 3) < 1e-12) {
                make_twins(all[i], all[j]);
                ++pairs;
                break;
            }
        }
    }
    return pairs;
}

// The unit cube as a closed shell: six planes with outward normals, each
// face bounded by its natural loop, the twelve edges paired.
inline AG_SHELL* cube_shell()
{
    static const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};
    static const double O[3] = {0, 0, 0};
    static const double top[3] = {0, 0, 1}, back[3] = {0, 1, 0}, right[3] = {1, 0, 0};
    struct side {
        const double *o, *a, *b;
    } sides[6] = {{O, Y, X}, {top, X, Y}, {O, X, Z}, {back, Z, X}, {O, Z, Y}, {right, Y, Z}};
    AG_FACE* faces = nullptr;
    for (const side& s : sides) {
        AG_SURFACE* srf = plane(s.o, s.a, s.b);
        AG_FACE* f = ag_face_new(faces, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1));
        if (!faces)
            faces = f;
    }
    AG_SHELL* shell = ag_shell_new(nullptr, nullptr, nullptr, 1, faces);
    pair_shell_edges(shell);
    return shell;
}

// A quadratic rational circle of radius 1 in nine points, and its knots.
inline const double* circle_knots()
{
    static const double k[10] = {0, 0, .25, .25, .5, .5, .75, .75, 1, 1};
    return k;
}

inline void circle_point(int i, double* xyw)
{
    static const double c[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    xyw[0] = c[i][0];
    xyw[1] = c[i][1];
    xyw[2] = i % 2 ? std::sqrt(0.5) : 1.0;
}

// The cylinder of radius 1 about z, u round the circle, v the height 0..1.
inline AG_SURFACE* cylinder()
{
    std::vector<double> pts;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 9; ++i) {
            double c[3];
            circle_point(i, c);
            pts.insert(pts.end(), {c[0], c[1], double(j), c[2]});
        }
    const double vk[2] = {0, 1};
    int err = 0;
    AG_SURFACE* srf = ag_srf_build(2, 7, circle_knots(), 1, 1, vk, 0, 0, pts.data(), 3, 1, &err);
    ag_srf_set_forms(srf);
    return srf;
}

// The unit sphere: u round the circle, v from the south pole to the north.
inline AG_SURFACE* sphere()
{
    static const double merid[5][3] = {{0, -1, 1}, {1, -1, 0}, {1, 0, 1}, {1, 1, 0}, {0, 1, 1}};
    std::vector<double> pts;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 9; ++i) {
            double c[3];
            circle_point(i, c);
            double wj = merid[j][2] ? 1.0 : std::sqrt(0.5);
            pts.insert(pts.end(), {c[0] * merid[j][0], c[1] * merid[j][0], merid[j][1], c[2] * wj});
        }
    const double vk[6] = {0, 0, .5, .5, 1, 1};
    int err = 0;
    AG_SURFACE* srf = ag_srf_build(2, 7, circle_knots(), 2, 3, vk, 0, 0, pts.data(), 3, 1, &err);
    ag_srf_set_forms(srf);
    ag_srf_set_poles(srf);
    return srf;
}

// A sphere face: the natural loop with the pole sides left without 3D
// curves (they collapse to a point) and the seam sides paired.
inline AG_FACE* sphere_face()
{
    AG_SURFACE* srf = sphere();
    AG_BOUNDARY* bnd = ag_srf_boundary(srf, 1);
    AG_TEDGE* te = bnd->te0;
    ag_free(&te->edge);              // v-min: the south pole
    ag_free(&te->next->next->edge);  // v-max: the north pole
    return ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, bnd);
}

inline AG_CURVE* line(const double* a, const double* b, int dim, double t0, double t1)
{
    std::vector<double> pts(a, a + dim);
    pts.insert(pts.end(), b, b + dim);
    const double knots[2] = {t0, t1};
    int err = 0;
    return ag_crv_from_bs(ag_bs_build(1, 1, knots, 0, pts.data(), dim, 0, &err));
}

// The circle at height h between u = a and u = b, run from b to a when
// backwards (its parameters still a..b).
inline AG_CURVE* arc(AG_SURFACE* cyl, double h, double a, double b, bool backwards)
{
    AG_CURVE* circle = ag_srf_edge_crv(cyl, 0);
    const double up[3] = {0, 0, h};
    ag_translate(circle, up);
    int err = 0;
    AG_CURVE* piece = ag_crv_extract(circle, a, b, &err);
    ag_free(&circle);
    if (backwards)
        ag_crv_reverse_keep_domain(piece);
    return piece;
}

// The cylinder face with a window [a, b] x [c, d] cut out of its domain:
// the natural loop (seam paired) and an inner loop running clockwise, its
// curves meeting within a small tolerance (the arcs are cut from the
// circle numerically).
inline AG_FACE* cylinder_face_with_hole(double a = 0.3, double b = 0.45, double c = 0.3, double d = 0.7)
{
    AG_SURFACE* srf = cylinder();
    AG_BOUNDARY* outer = ag_srf_boundary(srf, 1);
    double S[4][3];
    const double uv[4][2] = {{a, c}, {a, d}, {b, d}, {b, c}};
    for (int i = 0; i < 4; ++i)
        ag_srf_eval_pt(uv[i][0], uv[i][1], srf, S[i]);
    const double tol = 1e-9;
    AG_TEDGE* t1 = ag_te_new(nullptr, nullptr, nullptr, line(S[0], S[1], 3, c, d), tol, 0, -1, 1,
                             line(uv[0], uv[1], 2, c, d), 0, nullptr);
    AG_TEDGE* t2 = ag_te_new(nullptr, t1, nullptr, arc(srf, d, a, b, false), tol, 0, -1, 1, line(uv[1], uv[2], 2, a, b),
                             0, nullptr);
    AG_TEDGE* t3 = ag_te_new(nullptr, t2, nullptr, line(S[2], S[3], 3, c, d), tol, 0, -1, 1,
                             line(uv[2], uv[3], 2, c, d), 0, nullptr);
    ag_te_new(nullptr, t3, nullptr, arc(srf, c, a, b, true), tol, 0, -1, 1, line(uv[3], uv[0], 2, a, b), 0, nullptr);
    ag_bnd_new(nullptr, outer, nullptr, 1, t1);
    return ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, outer);
}

// Every tedge of a shell in shell order.
inline std::vector<AG_TEDGE*> shell_tedges(AG_SHELL* shell)
{
    std::vector<AG_TEDGE*> all;
    AG_FACE* f = shell->face0;
    do {
        AG_BOUNDARY* b = f->ob;
        do {
            AG_TEDGE* te = b->te0;
            do {
                all.push_back(te);
                te = te->next;
            } while (te != b->te0);
            b = b->next;
        } while (b != f->ob);
        f = f->next;
    } while (f != shell->face0);
    return all;
}

// Positions of each edge's twin in the same list (-1 for none).
inline std::vector<int> twin_positions(const std::vector<AG_TEDGE*>& all)
{
    std::vector<int> out;
    for (AG_TEDGE* te : all) {
        int at = -1;
        for (size_t j = 0; j < all.size(); ++j)
            if (all[j] == te->twin)
                at = int(j);
        out.push_back(at);
    }
    return out;
}

}  // namespace topo_test

namespace topo_test {

// Half a cylinder of radius 1 about z, u from a to a + 0.5 of the turn
// (a 0: from +x over +y; a 0.5: from -x over -y), v the height 0..1.
inline AG_SURFACE* half_cylinder(bool second)
{
    static const double c[5][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    std::vector<double> pts;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 5; ++i) {
            double s = second ? -1.0 : 1.0, w = i % 2 ? std::sqrt(0.5) : 1.0;
            pts.insert(pts.end(), {s * c[i][0], s * c[i][1], double(j), w});
        }
    const double uk0[6] = {0, 0, .25, .25, .5, .5}, uk1[6] = {.5, .5, .75, .75, 1, 1}, vk[2] = {0, 1};
    int err = 0;
    return ag_srf_build(2, 3, second ? uk1 : uk0, 1, 1, vk, 0, 0, pts.data(), 3, 1, &err);
}

// Two faces of a shell: the two halves of the cylinder, paired along the
// generators where they meet.
inline AG_SHELL* split_cylinder()
{
    AG_SURFACE* a = half_cylinder(false);
    AG_SURFACE* b = half_cylinder(true);
    AG_FACE* fa = ag_face_new(nullptr, nullptr, nullptr, a, 0, 0, ag_srf_boundary(a, 1));
    ag_face_new(nullptr, fa, nullptr, b, 0, 0, ag_srf_boundary(b, 1));
    AG_SHELL* shell = ag_shell_new(nullptr, nullptr, nullptr, 0, fa);
    pair_shell_edges(shell);
    return shell;
}

}  // namespace topo_test

namespace topo_test {

// The first edge of the shell that owns the 3D curve of a twin pair.
inline AG_TEDGE* first_curve_owner(AG_SHELL* shell)
{
    for (AG_TEDGE* te : shell_tedges(shell))
        if (te->twin && te->edge)
            return te;
    return nullptr;
}

}  // namespace topo_test

namespace topo_test {

// Members of the edge's loop (stopping at 100 for a broken ring).
inline int ring_size(AG_TEDGE* te)
{
    int n = 0;
    AG_TEDGE* q = te;
    do {
        ++n;
        q = q->next;
    } while (q != te && n < 100);
    return n;
}

}  // namespace topo_test
