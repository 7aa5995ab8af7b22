/* Patches from corner data: a Coons patch through four corners whose sides
 * leave each corner in its tangent plane, and the bicubically blended
 * patch of four boundary curves with their cross-boundary derivatives.
 * The second is the sum of two cubic blends across opposite sides less
 * the bicubic patch of the corner data, all three brought to one degree
 * and knot vector per direction and summed in homogeneous form. */
#include <string.h>

#include "geometry/ag_curve.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/ag_surface_edit.h"
#include "geometry/ag_surface_prepare.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/surfaces/ag_srf_internal.h"

#define SIDE_TOL 1e-6

/* The cubic from p to q whose end tangents are the chord made
 * perpendicular to the end normals, a third of the chord long; null with
 * err 1 when the chord or a tangent is shorter than 1e-6. */
static AG_SPLINE* normal_plane_side(const double* p, const double* q, const double* np, const double* nq, int* err)
{
    double c[3], t[2][3], pts[4][3];
    ag_v_sub(q, p, c, 3);
    double L = ag_v_len(c, 3);
    const double* n[2] = {np, nq};
    for (int e = 0; e < 2 && L >= SIDE_TOL; ++e) {
        double u[3];
        if (!ag_v_unit_tol(n[e], u, 3, AG_EPS))
            ag_v_zero(u, 3);
        ag_v_sub_scaled(c, ag_v_dot(c, u, 3), u, t[e], 3);
        double l = ag_v_len(t[e], 3);
        if (l < SIDE_TOL) {
            L = 0.0;
            break;
        }
        ag_v_scale(L / (3.0 * l), t[e], t[e], 3);
    }
    if (L < SIDE_TOL) {
        *err = 1;
        return NULL;
    }
    ag_v_copy(p, pts[0], 3);
    ag_v_add(p, t[0], pts[1], 3);
    ag_v_sub(q, t[1], pts[2], 3);
    ag_v_copy(q, pts[3], 3);
    AG_SPLINE* bs = ag_srf_bezier_curve(3, 0.0, 1.0, &pts[0][0]);
    if (!bs)
        *err = 1;
    return bs;
}

AG_SPLINE* ag_srf_bs_copy(AG_SPLINE* bs)
{
    AG_SPLINE* c = bs ? ag_bs_copy(bs, NULL, NULL) : NULL;
    /* The copy may come back without some knot when memory runs out. */
    int points = 0;
    for (AG_CNODE* q = c ? ag_bs_first_node(c) : NULL; q; q = q->next) {
        points = points || q == c->node0;
        if (!q->t || (points && !q->Pw)) {
            ag_bs_free((void**)&c);
            break;
        }
    }
    return c;
}

AG_SPLINE* ag_srf_bezier_curve(int degree, double t0, double t1, const double* pts)
{
    /* Uniform knots over one span are the clamped Bezier knots; this
     * allocator checks every block it asks for. */
    AG_SPLINE* bs = ag_bs_alloc_knots(3, NULL, NULL, 0, degree, 1, 0, 0, 1);
    if (!bs)
        return NULL;
    ag_bs_reparam(bs, t0, t1);
    int i = 0;
    for (AG_CNODE* q = bs->node0; q; q = q->next, ++i)
        if (pts)
            ag_v_copy(pts + 3 * i, q->Pw, 3);
        else
            ag_v_zero(q->Pw, 3);
    return bs;
}

AG_SURFACE* ag_srf_corner_normals(const double* const* P, const double* const* N, int* err)
{
    *err = 0;
    static const int ends[4][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}};
    AG_SPLINE* side[4] = {NULL, NULL, NULL, NULL};
    for (int k = 0; k < 4 && !*err; ++k) {
        int a = ends[k][0], b = ends[k][1];
        side[k] = normal_plane_side(P[a], P[b], N[a], N[b], err);
    }
    AG_SURFACE* srf = *err ? NULL : ag_srf_coons(side[0], side[1], side[2], side[3]);
    for (int k = 0; k < 4; ++k)
        ag_bs_free((void**)&side[k]);
    return srf;
}

/* ---- Bicubically blended patch ------------------------------------------------- */

/* Homogeneous (x w, w) of a spline node's point. */
static void homog(const AG_SPLINE* bs, const AG_CNODE* q, double* H)
{
    double w = bs->rat ? q->Pw[3] : 1.0;
    for (int k = 0; k < 3; ++k)
        H[k] = bs->rat == 1 ? q->Pw[k] * w : q->Pw[k];
    H[3] = w;
}

/* Brings the four curves of one direction (boundary, cross, boundary,
 * cross) onto one degree of at least 3, one domain and one knot vector. */
static int match_curves(AG_SPLINE** c, double t0, double t1)
{
    for (int k = 0; k < 4; ++k) {
        if (!ag_bs_clamped(c[k]) && ag_bs_clamp_ends(c[k], 0) == AG_BS_CLAMP_REFUSED)
            return 0;
        ag_bs_reparam(c[k], t0, t1);
        if (c[k]->degree < 3 && ag_bs_raise_degree_to(c[k], 3) != 0)
            return 0;
    }
    /* Each pair first, then everything onto the first: a curve that gains
     * knots from another never loses its own. */
    static const int order[5][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 0}, {3, 0}};
    for (int k = 0; k < 5; ++k)
        if (ag_bs_make_compatible(c[order[k][0]], AG_PARAM_TOL, c[order[k][1]], AG_PARAM_TOL) != 0)
            return 0;
    for (int k = 1; k < 4; ++k)
        if (c[k]->degree != c[0]->degree || c[k]->spans != c[0]->spans)
            return 0;
    return 1;
}

/* A cubic Bezier knot vector over [t0, t1] as a spline to copy knots from. */
static AG_SPLINE* bezier_knots(double t0, double t1) { return ag_srf_bezier_curve(3, t0, t1, NULL); }

/* The cubic blend across the direction (along_u: the curves run in u and
 * the blend in v) from boundary a with cross curve da at t0 to boundary b
 * with cross curve db at t1. */
static AG_SURFACE* cubic_blend(AG_SPLINE* const* c, AG_SPLINE* bez, int along_u, int rational)
{
    AG_SPLINE *a = c[0], *da = c[1], *b = c[2], *db = c[3];
    int r = rational ? -1 : 0, p = a->degree, s = a->spans;
    AG_SURFACE* srf = along_u ? ag_srf_alloc(3, 0, p, 3, s, 1, r, r, 0, 0) : ag_srf_alloc(3, 0, 3, p, 1, s, r, r, 0, 0);
    if (!srf)
        return NULL;
    int ok = along_u ? ag_srf_knots_u_from_bs(a, srf) >= 0 && ag_srf_knots_v_from_bs(bez, srf) >= 0
                     : ag_srf_knots_u_from_bs(bez, srf) >= 0 && ag_srf_knots_v_from_bs(a, srf) >= 0;
    if (!ok) {
        ag_srf_free((void**)&srf);
        return NULL;
    }
    double h = (*bez->noden->t - *bez->node0->t) / 3.0;
    AG_CNODE *qa = a->node0, *qda = da->node0, *qb = b->node0, *qdb = db->node0;
    for (AG_SNODE* line = srf->node0; line; line = along_u ? line->unext : line->vnext) {
        double A[4], dA[4], B[4], dB[4], row[4][4];
        homog(a, qa, A);
        homog(da, qda, dA);
        homog(b, qb, B);
        homog(db, qdb, dB);
        for (int k = 0; k < 4; ++k) {
            row[0][k] = A[k];
            row[1][k] = A[k] + h * (dA[k] - A[k]);
            row[2][k] = B[k] - h * (dB[k] - B[k]);
            row[3][k] = B[k];
        }
        AG_SNODE* nd = line;
        for (int j = 0; j < 4; ++j, nd = along_u ? nd->vnext : nd->unext)
            memcpy(nd->Pw, row[j], sizeof(double) * (rational ? 4 : 3));
        qa = qa->next, qda = qda->next, qb = qb->next, qdb = qdb->next;
    }
    return srf;
}

/* Homogeneous end point (end 0 or 1) of a spline and its derivative there
 * as a plain point derivative: 0, or -1 when the derivative cannot be
 * evaluated. */
static int end_data(AG_SPLINE* bs, int end, double* H, double* D)
{
    homog(bs, end ? ag_bs_last_node(bs) : bs->node0, H);
    double P[3];
    int r = end ? ag_eval_d1_left(*bs->noden->t, bs, P, D) : ag_eval_d1(*bs->node0->t, bs, P, D);
    return r < 0 ? -1 : 0;
}

/* The bicubic Bezier patch of the corner data: corner points, neighbours
 * one third of the range along the cross derivatives, and twists from
 * the cross curves' derivatives at the corners. u: c0 (v0), c2 (v1) with
 * cross curves d0, d2; v: c3 (u0), c1 (u1) with d3, d1. */
static AG_SURFACE* corner_patch(AG_SPLINE* const* uc, AG_SPLINE* const* vc, AG_SPLINE* ubez, AG_SPLINE* vbez,
                                int rational, double* mismatch)
{
    int r = rational ? -1 : 0;
    AG_SURFACE* srf = ag_srf_alloc(3, 0, 3, 3, 1, 1, r, r, 0, 0);
    if (!srf || ag_srf_knots_u_from_bs(ubez, srf) < 0 || ag_srf_knots_v_from_bs(vbez, srf) < 0) {
        ag_srf_free((void**)&srf);
        return NULL;
    }
    double hu = (*ubez->noden->t - *ubez->node0->t) / 3.0, hv = (*vbez->noden->t - *vbez->node0->t) / 3.0;
    double b[4][4][4];
    /* Corner (i, j) in {0, 3}^2: the u curve at v end j, the v curve at u
     * end i, each with its cross curve. */
    for (int ci = 0; ci < 2; ++ci)
        for (int cj = 0; cj < 2; ++cj) {
            AG_SPLINE *cu = uc[2 * cj], *du = uc[2 * cj + 1], *dv = vc[2 * ci + 1];
            double C[4], Du[4], Dv[4], Xu[3], Xv[3], tmp[3];
            /* Du, Xu: the v cross curve's point and its u derivative; Dv,
             * Xv: the u cross curve's point and its v derivative. */
            if (end_data(cu, ci, C, tmp) < 0 || end_data(du, ci, Du, Xu) < 0 || end_data(dv, cj, Dv, Xv) < 0) {
                ag_srf_free((void**)&srf);
                return NULL;
            }
            int i = 3 * ci, j = 3 * cj, si = ci ? -1 : 1, sj = cj ? -1 : 1;
            for (int k = 0; k < 4; ++k) {
                b[i][j][k] = C[k];
                b[i + si][j][k] = C[k] + si * hu * (Dv[k] - C[k]);
                b[i][j + sj][k] = C[k] + sj * hv * (Du[k] - C[k]);
            }
            /* X: the v cross curve's derivative along u less the u cross
             * curve's point; Y the other way round; the twist estimate is
             * their mean plus the corner point. */
            double X[3], Y[3], T[3], d[3];
            ag_v_sub(Xu, Dv, X, 3);
            ag_v_sub(Xv, Du, Y, 3);
            ag_v_sub(X, Y, d, 3);
            *mismatch += ag_v_len(d, 3);
            for (int k = 0; k < 3; ++k)
                T[k] = 0.5 * (X[k] + Y[k]) + C[k];
            for (int k = 0; k < 4; ++k)
                b[i + si][j + sj][k] =
                    b[i + si][j][k] + b[i][j + sj][k] - b[i][j][k] + (k < 3 ? si * sj * hu * hv * T[k] : 0.0);
        }
    AG_SNODE* row = srf->node0;
    for (int j = 0; j < 4; ++j, row = row->vnext) {
        AG_SNODE* nd = row;
        for (int i = 0; i < 4; ++i, nd = nd->unext)
            memcpy(nd->Pw, b[i][j], sizeof(double) * (rational ? 4 : 3));
    }
    return srf;
}

/* Raises and refines srf until it has ufrom's u and vfrom's v degree and
 * knots. */
static int match_surface(AG_SURFACE* srf, AG_SURFACE* ufrom, AG_SURFACE* vfrom)
{
    if (ag_srf_raise_degree(srf, ufrom->mu, vfrom->mv) != 0)
        return 0;
    if (srf != ufrom && ag_srf_merge_knots_into_u(ufrom, srf, AG_PARAM_TOL) < 0)
        return 0;
    if (srf != vfrom && ag_srf_merge_knots_into_v(vfrom, srf, AG_PARAM_TOL) < 0)
        return 0;
    return srf->mu == ufrom->mu && srf->nu == ufrom->nu && srf->mv == vfrom->mv && srf->nv == vfrom->nv;
}

AG_SURFACE* ag_srf_hermite_patch(AG_SPLINE* const* curves, AG_SPLINE* const* cross, double* mismatch)
{
    *mismatch = 0.0;
    for (int k = 0; k < 4; ++k)
        if (!curves[k] || !cross[k] || curves[k]->dim != 3 || cross[k]->dim != 3)
            return NULL;
    double u0 = *curves[0]->node0->t, u1 = *curves[0]->noden->t;
    double v0 = *curves[1]->node0->t, v1 = *curves[1]->noden->t;
    /* u: c0 with d0 at v0, c2 with d2 at v1; v: c3 with d3 at u0, c1 with
     * d1 at u1. */
    AG_SPLINE* uc[4] = {ag_srf_bs_copy(curves[0]), ag_srf_bs_copy(cross[0]), ag_srf_bs_copy(curves[2]),
                        ag_srf_bs_copy(cross[2])};
    AG_SPLINE* vc[4] = {ag_srf_bs_copy(curves[3]), ag_srf_bs_copy(cross[3]), ag_srf_bs_copy(curves[1]),
                        ag_srf_bs_copy(cross[1])};
    AG_SPLINE *ubez = bezier_knots(u0, u1), *vbez = bezier_knots(v0, v1);
    AG_SURFACE *b1 = NULL, *b2 = NULL, *corner = NULL, *out = NULL;
    int ok = ubez && vbez;
    for (int k = 0; k < 4; ++k)
        ok = ok && uc[k] && vc[k];
    ok = ok && match_curves(uc, u0, u1) && match_curves(vc, v0, v1);
    int rational = 0;
    for (int k = 0; ok && k < 4; ++k)
        rational = rational || uc[k]->rat || vc[k]->rat;
    if (ok) {
        b1 = cubic_blend(uc, vbez, 1, rational);
        b2 = cubic_blend(vc, ubez, 0, rational);
        corner = corner_patch(uc, vc, ubez, vbez, rational, mismatch);
        ok = b1 && b2 && corner;
    }
    /* b1 is cubic in v and b2 cubic in u: each takes the other's basis. */
    ok = ok && match_surface(b1, b1, b2) && match_surface(b2, b1, b2) && match_surface(corner, b1, b2);
    if (ok && (out = ag_srf_copy(b1)) != NULL) {
        int n = rational ? 4 : 3;
        AG_SNODE *r1 = b1->node0, *r2 = b2->node0, *r3 = corner->node0, *ro = out->node0;
        for (; r1 && r2 && r3 && ro; r1 = r1->vnext, r2 = r2->vnext, r3 = r3->vnext, ro = ro->vnext) {
            AG_SNODE *p1 = r1, *p2 = r2, *p3 = r3, *po = ro;
            for (; p1 && p2 && p3 && po; p1 = p1->unext, p2 = p2->unext, p3 = p3->unext, po = po->unext)
                for (int k = 0; k < n; ++k)
                    po->Pw[k] = p1->Pw[k] + p2->Pw[k] - p3->Pw[k];
        }
        ag_srf_geometry_changed(out);
        /* Both flag setters always answer 0. */
        (void)ag_srf_set_poles(out);
        (void)ag_srf_set_forms(out);
    }
    ag_srf_free((void**)&b1);
    ag_srf_free((void**)&b2);
    ag_srf_free((void**)&corner);
    for (int k = 0; k < 4; ++k) {
        ag_bs_free((void**)&uc[k]);
        ag_bs_free((void**)&vc[k]);
    }
    ag_bs_free((void**)&ubez);
    ag_bs_free((void**)&vbez);
    return out;
}
