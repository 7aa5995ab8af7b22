/* Vertex records at degenerate contacts, where the two faces' normals
 * cannot be set against each other (coplanar faces): the intersection then
 * runs along the boundary edges themselves, so their own directions are
 * the candidates, kept where they run into the other face. */
#include "geometry/ag_ffx_verts.h"
#include "geometry/ag_surface_local.h"
#include "geometry/ag_uv_trim.h"

/* Starting from one degenerate edge-face contact, the code tries two candidate directions, the
   loop tangent of p at X and that of q at Y. Each tangent is tested against the face across its
   edge, converted to (u, v) rates on both faces, and stored as a record for the pair FA, FB.
   Records already added stay in pairs when a later step fails. */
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

/* The sign of (d x Nt) . N_other decides, Nt being the twin face's normal: negative is inside,
   positive outside. Within SQRT_EPS of zero only mode 1 accepts. An edge without a twin face has
   nothing to test against and counts as inside. */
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
    /* The two reversal flags cancel when both are set, so the tangent is negated only when exactly
       one of them is. */
    if (!face || !E || ag_crv_eval_tan_signed(face->flipnorm != te->revedge, t, E, T) < 0)
        return 0;
    return ag_v_unit_tol(T, T, 3, EPS);
}

static int to_uv(const double* T, const double* Su, const double* Sv, double* duv, int* err)
{
    int status = 0;
    ag_srf_tan_to_uv(T, Su, Sv, duv, &status);
    /* An error recorded earlier is kept; only the first status reaches the caller. */
    if (status && !*err)
        *err = status;
    return status == 0;
}

/* Returns 0 when done, including when neither direction was kept. A missing contact or one not of
   class 2 gives 1, as does a failed evaluation on FA; higher codes tell which step failed. */
int ag_ffx_vertex_face_deg(AG_XEF_PT* X, AG_TEDGE* p, AG_TEDGE* q, AG_XEF_PT* Y, AG_XEF_SET* list, int* vid_count,
                           AG_FFX_PAIRS* pairs, int* err)
{
    *err = 0;
    AG_XEF_CONTACT* ct = X->contacts;
    if (!ct)
        return 1;
    AG_FACE* FB = ct->face;
    AG_FACE* FA = ag_te_face(p);
    /* A tedge holding the edge pointer reads the point's uv_te and tan_te, its twin the uv_tw and
       tan_tw. */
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
        /* fail_uv is the code for a failed conversion on FA; the same failure on FB returns one
           more, so 6 and 7 for p, 11 and 12 for q. */
        int tanflag, fail_tan, fail_in, fail_uv;
    } dirs[2] = {{p, X, 2, 3, 4, 6}, {q, Y, -2, 8, 9, 11}};
    for (int k = 0; k < 2; ++k) {
        AG_TEDGE* te = dirs[k].te;
        AG_XEF_PT* pt = dirs[k].pt;
        double T[3];
        if (!loop_tangent(te, pt->t, T))
            return dirs[k].fail_tan;
        AG_FACE* Ftw = te->twin ? ag_te_face(te->twin) : NULL;
        /* The twin's parameters are on the opposite side from te's own, hence the swapped choice. */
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
        if (v)
            ag_ffx_pair_add_vert(FA, FB, v, pairs);
    }
    return 0;
}
