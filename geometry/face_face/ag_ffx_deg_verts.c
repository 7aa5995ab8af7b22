/* Vertex records at degenerate contacts, where the two faces' normals
 * cannot be set against each other (coplanar faces): the intersection then
 * runs along the boundary edges themselves, so their own directions are
 * the candidates, kept where they run into the other face. */
#include "geometry/ag_cut_link.h"
#include "geometry/ag_ffx_verts.h"
#include "geometry/ag_surface_local.h"
#include "geometry/ag_uv_trim.h"

#define EPS 2.220446049250313e-16
#define SQRT_EPS 1.4901161193847656e-08

int ag_crv_eval_tan_signed(int flag, double t, void* crv, double* D)
{
    double P[3];
    int r = ag_eval_d1(t, crv, P, D);
    if (r >= 0 && flag == 1)
        ag_v_neg(D, D, ag_dim(crv));
    return r;
}

int ag_ffx_dir_inside(int mode, const double* d, const double* N_other, AG_FACE* faceOther, AG_FACE* faceOwn,
                      AG_FACE* faceTwin, const double* uvOther, const double* uvOwn, const double* uvTwin, int* err)
{
    (void)faceOther;
    (void)faceOwn;
    (void)uvOther;
    (void)uvOwn;
    if (!faceTwin)
        return 1;
    double P[3], Nt[3], c[3];
    if (ag_face_pt_normal(uvTwin[0], uvTwin[1], faceTwin, P, Nt) < 0) {
        ag_call_error_fn(6878, 2, 904, 2, err);
        return 0;
    }
    ag_v_cross(d, Nt, c);
    double s = ag_v_dot(c, N_other, 3);
    if (s < -SQRT_EPS)
        return 1;
    if (s > SQRT_EPS)
        return 0;
    return mode == 1;
}

/* The unit tangent of te at t along its face's loop. */
static int loop_tangent(AG_TEDGE* te, double t, double* T)
{
    AG_FACE* face = ag_te_face(te);
    void* E = ag_te_edge(te);
    if (!face || !E || ag_crv_eval_tan_signed(face->flipnorm != te->revedge, t, E, T) < 0)
        return 0;
    return ag_v_unit_tol(T, T, 3, EPS);
}

static int to_uv(const double* T, const double* Su, const double* Sv, double* duv, int* err)
{
    int status = 0;
    ag_srf_tan_to_uv(T, Su, Sv, duv, &status);
    if (status && !*err)
        *err = status;
    return status == 0;
}

int ag_ffx_vertex_face_deg(AG_XEF_PT* X, AG_TEDGE* p, AG_TEDGE* q, AG_XEF_PT* Y, AG_XEF_SET* list, int* vid_count,
                           AG_FFX_PAIRS* pairs, int* err)
{
    *err = 0;
    AG_XEF_CONTACT* ct = X->contacts;
    if (!ct)
        return 1;
    AG_FACE* FB = ct->face;
    AG_FACE* FA = ag_te_face(p);
    int own = p->edge != NULL;
    const double* uvA = own ? X->uv_te : X->uv_tw;
    if ((own ? ct->tan_te : ct->tan_tw) != 2)
        return 1;
    double PA[3], SuA[3], SvA[3], NA[3], PB[3], SuB[3], SvB[3], NB[3];
    if (ag_face_eval_normal(uvA[0], uvA[1], FA, PA, SuA, SvA, NA) < 0)
        return 1;
    if (ag_face_eval_normal(ct->uv[0], ct->uv[1], FB, PB, SuB, SvB, NB) < 0)
        return 2;
    /* Along p arriving (+2), along q leaving (-2); each with the twin face
     * beside it and the point's (u, v) there. */
    struct {
        AG_TEDGE* te;
        AG_XEF_PT* pt;
        int tanflag, fail_tan, fail_in, fail_uv;
    } dirs[2] = {{p, X, 2, 3, 4, 6}, {q, Y, -2, 8, 9, 11}};
    for (int k = 0; k < 2; ++k) {
        AG_TEDGE* te = dirs[k].te;
        AG_XEF_PT* pt = dirs[k].pt;
        double T[3];
        if (!loop_tangent(te, pt->t, T))
            return dirs[k].fail_tan;
        AG_FACE* Ftw = te->twin ? ag_te_face(te->twin) : NULL;
        const double* uvTw = te->edge ? pt->uv_tw : pt->uv_te;
        const double* uvOwn = te->edge ? pt->uv_te : pt->uv_tw;
        int in = ag_ffx_dir_inside(0, T, NB, FB, FA, Ftw, ct->uv, uvOwn, uvTw, err);
        if (*err)
            return dirs[k].fail_in;
        if (!in)
            continue;
        int id = ag_ffx_vid_find(p, X, q, Y, list);
        if (!id)
            id = ++*vid_count;
        X->cls = Y->cls = id;
        double duvA[2], duvB[2];
        if (!to_uv(T, SuA, SvA, duvA, err))
            return dirs[k].fail_uv;
        if (!to_uv(T, SuB, SvB, duvB, err))
            return dirs[k].fail_uv + 1;
        AG_FFX_VERT* v = ag_ffx_vert_new(NULL, id, id, X->P, T, dirs[k].tanflag, 2, uvA, ct->uv, duvA, duvB,
                                         FA->flipnorm, !FB->flipnorm, te, NULL, pt->t, 0.0, 1, 0);
        ag_ffx_file_vert(FA, FB, v, pairs);
    }
    return 0;
}

/* The loop runs along the tedge's 3D curve. */
static int along(const AG_TEDGE* te) { return ag_te_face(te)->flipnorm == te->revedge; }

/* The mark of te's piece at pt arriving at it (arriving 1) or leaving it,
 * in the loop order, on the point's first contact. */
static int piece_code(const AG_TEDGE* te, const AG_XEF_PT* pt, int arriving)
{
    const AG_XEF_CONTACT* c = pt->contacts;
    if (!c)
        return 0;
    return arriving == along(te) ? c->side0 : c->side1;
}

/* The contact of pt names te (the tedge of the other face it lies on). */
static int on_te(const AG_XEF_PT* pt, const AG_TEDGE* te) { return pt->contacts && pt->contacts->te == te; }

/* Whether the A piece arriving at the point along p (arriving 1) or
 * leaving along it lies in B's corner between r arriving at Y and s
 * leaving at Y2, seen along n: 1, 0, or -1 on failure. */
static int in_corner(const double* n, AG_TEDGE* p, double tp, int arriving, AG_TEDGE* r, double tr, AG_TEDGE* s,
                     double ts)
{
    int ca = 0, cb = 0, e = 0;
    /* Directions away from the point: an arriving curve ends there when
     * its loop runs along it. */
    int r_ok = ag_crv_dirs_between(0, n, arriving ? along(p) : !along(p), tr, ag_te_edge(r), along(r), ts,
                                   ag_te_edge(s), !along(s), tp, ag_te_edge(p), &ca, &cb, &e);
    return r_ok < 0 ? -1 : r_ok;
}

int ag_ffx_edge_edge_deg(AG_TEDGE* p, AG_XEF_PT* X, AG_TEDGE* q, AG_XEF_PT* X2, AG_XEF_SET* list, AG_TEDGE* r,
                         AG_XEF_PT* Y, AG_TEDGE* s, AG_XEF_PT* Y2, int* vid_count, AG_FFX_PAIRS* pairs, int* err)
{
    *err = 0;
    AG_FACE* FA = ag_te_face(p);
    AG_FACE* FB = ag_te_face(r);
    AG_XEF_CONTACT* ct = X->contacts;
    if (!ct || !FA || !FB || ((p->edge ? ct->tan_te : ct->tan_tw) != 2))
        return 1;
    const double* uvA = p->edge ? X->uv_te : X->uv_tw;
    const double* uvB = r->edge ? Y->uv_te : Y->uv_tw;
    double PA[3], SuA[3], SvA[3], NA[3], PB[3], SuB[3], SvB[3], NB[3];
    if (ag_face_eval_normal(uvA[0], uvA[1], FA, PA, SuA, SvA, NA) < 0)
        return 1;
    if (ag_face_eval_normal(uvB[0], uvB[1], FB, PB, SuB, SvB, NB) < 0)
        return 2;
    /* k 0: along p arriving at X (+2, B's tedge after, s); k 1: along q
     * leaving X2 (-2, B's tedge before, r). */
    for (int k = 0; k < 2; ++k) {
        AG_TEDGE* a = k ? q : p;
        AG_XEF_PT* Xa = k ? X2 : X;
        AG_TEDGE* b = k ? r : s;
        AG_XEF_PT* Yb = k ? Y : Y2;
        int base = k ? 8 : 0;
        int codeA = piece_code(a, Xa, !k);
        int codeB = piece_code(b, Yb, k);
        int check_b = 0, counts;
        if (codeA == AG_XEF_SIDE_BND) {
            /* Along a B boundary tedge: only the same stretch seen from B. */
            counts = codeB == AG_XEF_SIDE_BND &&
                     (k ? p == q || (on_te(X2, r) && on_te(Y, q)) : r == s || (on_te(X, s) && on_te(Y2, p)));
            check_b = 1;
        } else {
            counts = in_corner(NA, a, Xa->t, !k, r, Y->t, s, Y2->t);
            if (counts < 0) {
                ag_call_error_fn(6878, 1, 904, 2, err);
                return base + 3;
            }
        }
        if (!counts)
            continue;
        double T[3];
        if (!loop_tangent(a, Xa->t, T))
            return base + 4;
        AG_FACE* Ftw = a->twin ? ag_te_face(a->twin) : NULL;
        int in = ag_ffx_dir_inside(0, T, NB, FB, FA, Ftw, uvB, uvA, a->edge ? Xa->uv_tw : Xa->uv_te, err);
        if (*err)
            return base + 5;
        if (!in)
            continue;
        if (check_b) {
            double TB[3];
            if (!loop_tangent(b, Yb->t, TB))
                return base + 6;
            AG_FACE* Fbtw = b->twin ? ag_te_face(b->twin) : NULL;
            int inB = ag_ffx_dir_inside(1, TB, NA, FA, FB, Fbtw, uvA, uvB, b->edge ? Yb->uv_tw : Yb->uv_te, err);
            if (*err)
                return base + 7;
            if (!inB) {
                if (k)
                    return 0; /* a failing B side ends the backward test */
                continue;
            }
        }
        int id = ag_ffx_vid_find(p, X, q, X2, list);
        if (!id)
            id = ++*vid_count;
        X->cls = X2->cls = Y->cls = Y2->cls = id;
        double duvA[2], duvB[2];
        if (!to_uv(T, SuA, SvA, duvA, err))
            return base + 8;
        if (!to_uv(T, SuB, SvB, duvB, err))
            return base + 9;
        AG_FFX_VERT* v = ag_ffx_vert_new(NULL, id, id, X->P, T, k ? -2 : 2, 2, uvA, uvB, duvA, duvB, FA->flipnorm,
                                         !FB->flipnorm, a, b, Xa->t, Yb->t, 1, check_b);
        ag_ffx_file_vert(FA, FB, v, pairs);
    }
    return 0;
}
