/* Vertex records where a boundary edge or vertex of one side crosses the
 * interior of a face of the other side transversally: the curve through
 * the point runs along T = N_B x N_A, in the directions the crossing
 * classifier finds. Records keep face A's data in the A fields whichever
 * side the edge belongs to. */
#include "geometry/ag_curve_surface.h"
#include "geometry/ag_ffx_verts.h"
#include "geometry/ag_surface_local.h"
#include "geometry/ag_uv_trim.h"

#include <math.h>

/* The tangential and degenerate builders are called for their records:
 * their errors come in err, read after each call; their other answers
 * only say which contact made no record, so they are dropped. */

int ag_ffx_at_loop_end(double t, AG_TEDGE* te)
{
    AG_FACE* face = ag_te_face(te);
    void* crv = ag_te_edge(te);
    if (!crv)
        crv = te ? te->pedge : NULL;
    double d[2];
    if (!face || !crv || ag_domain(crv, d) != 0)
        return 0;
    int nearer_end = fabs(t - d[1]) < fabs(t - d[0]);
    return te->revedge == face->flipnorm ? nearer_end : !nearer_end;
}

/* A face's oriented normal with its partials at uv. */
typedef struct face_at {
    AG_FACE* face;
    const double* uv;
    double P[3], Su[3], Sv[3], N[3];
} face_at;

static int eval_face(face_at* f, AG_FACE* face, const double* uv)
{
    f->face = face;
    f->uv = uv;
    return face && ag_face_eval_normal(uv[0], uv[1], face, f->P, f->Su, f->Sv, f->N) >= 0;
}

static int to_uv(const double* T, const face_at* f, double* duv, int* err)
{
    int status = 0;
    ag_srf_tan_to_uv(T, f->Su, f->Sv, duv, &status);
    if (status && err && !*err)
        *err = status;
    return status == 0;
}

static int new_id(int* vid_count) { return ++*vid_count; }

/* The records of one classified contact. Side A: the tedge fields of A
 * (tedge p, point X before; p_next, X_next after), out+ along +T (+2);
 * side B: of B, out+ along -T (-2). */
typedef struct cross_rec {
    int side;
    const face_at *A, *B;
    const double* T;
    AG_TEDGE *p, *p_next;
    AG_XEF_PT *X, *X_next;
    int id;
    AG_FFX_PAIRS* pairs;
} cross_rec;

static void file(const cross_rec* r, const AG_FFX_OUTCOME* o, int plus, const double* duvA, const double* duvB)
{
    AG_TEDGE* te = plus ? r->p : r->p_next;
    double t = plus ? r->X->t : r->X_next->t;
    int flipA = r->A->face->flipnorm, flipB = r->B->face->flipnorm;
    AG_FFX_VERT* v;
    if (r->side == 0)
        v = ag_ffx_vert_new(NULL, r->id, r->id, r->X->P, r->T, plus ? 2 : -2, 0, r->A->uv, r->B->uv, duvA, duvB,
                            flipA ^ (o->bflag == -1), !flipB, o->attach ? te : NULL, NULL, t, 0.0, o->bflag, 0);
    else
        v = ag_ffx_vert_new(NULL, r->id, r->id, r->X->P, r->T, plus ? -2 : 2, 0, r->A->uv, r->B->uv, duvA, duvB, flipA,
                            !flipB ^ (o->bflag == -1), NULL, o->attach ? te : NULL, 0.0, t, 0, o->bflag);
    ag_ffx_file_vert(r->A->face, r->B->face, v, r->pairs);
}

/* Classifies and files; own is the edge's face, other the contact's.
 * 0 done, 3 normals parallel, 4 classifier error, 6 / 7 solver errors. */
static int classify_and_file(int side, const face_at* own, const face_at* other, AG_TEDGE* p, AG_XEF_PT* X,
                             AG_TEDGE* p_next, AG_XEF_PT* X_next, AG_XEF_SET* list, int* vid_count, AG_FFX_PAIRS* pairs,
                             int* err)
{
    const face_at* A = side ? other : own;
    const face_at* B = side ? own : other;
    double T[3];
    if (ag_ffx_int_dir(B->N, A->N, T) != 0)
        return 3;
    AG_FFX_OUTCOME plus, minus;
    if (ag_ffx_classify_cross(side, p, X, p_next, X_next, own->N, other->N, &plus, &minus, err) != 0 || *err)
        return 4;
    if (!plus.emit && !minus.emit)
        return 0;
    int id = ag_ffx_vid_find(p, X, p_next, X_next, list);
    if (!id)
        id = new_id(vid_count);
    X->cls = id;
    X_next->cls = id;
    double duvA[2], duvB[2];
    if (!to_uv(T, A, duvA, err))
        return 6;
    if (!to_uv(T, B, duvB, err))
        return 7;
    cross_rec r = {side, A, B, T, p, p_next, X, X_next, id, pairs};
    if (plus.emit)
        file(&r, &plus, 1, duvA, duvB);
    if (minus.emit)
        file(&r, &minus, 0, duvA, duvB);
    return 0;
}

/* The tangential builder of the side; 1 when it failed with an error (an
 * undecided contact makes no record and is not one). */
static int tangent_side(int side, AG_XEF_PT* X, AG_TEDGE* p, AG_TEDGE* p_next, AG_XEF_PT* X_next, AG_XEF_SET* list,
                        int* vid_count, AG_FFX_PAIRS* pairs, int* err)
{
    if (side)
        (void)ag_ffx_tangent_B(X, p, p_next, X_next, list, vid_count, pairs, err);
    else
        (void)ag_ffx_tangent_A(X, p, p_next, X_next, list, vid_count, pairs, err);
    return *err != 0;
}

static void edge_face(int side, AG_TEDGE* te, AG_XEF_PT* X, AG_XEF_SET* list, int* vid_count, AG_FFX_PAIRS* pairs,
                      int* err)
{
    if (*err)
        return;
    AG_XEF_CONTACT* ct = X->contacts;
    if (!ct)
        return;
    face_at other;
    int other_done = 0;
    for (int i = 0; i < 2; ++i) {
        AG_TEDGE* p = i ? te->twin : te;
        if (!p)
            break;
        int cls = i ? ct->tan_tw : ct->tan_te;
        if (cls == 1 || cls == -1) {
            if (tangent_side(side, X, p, p, X, list, vid_count, pairs, err))
                return;
            continue;
        }
        if (cls != 0)
            return;
        face_at own;
        if (!eval_face(&own, ag_te_face(p), i ? X->uv_tw : X->uv_te))
            return;
        if (!other_done && !eval_face(&other, ct->face, ct->uv))
            return;
        other_done = 1;
        if (classify_and_file(side, &own, &other, p, X, p, X, list, vid_count, pairs, err) != 0)
            return;
    }
}

void ag_ffx_edge_face_A(AG_TEDGE* te, AG_XEF_PT* X, AG_XEF_SET* list, int* vid_count, AG_FFX_PAIRS* pairs, int* err)
{
    edge_face(0, te, X, list, vid_count, pairs, err);
}

void ag_ffx_edge_face_B(AG_TEDGE* te, AG_XEF_PT* X, AG_XEF_SET* list, int* vid_count, AG_FFX_PAIRS* pairs, int* err)
{
    edge_face(1, te, X, list, vid_count, pairs, err);
}

static int vertex_face_tr(int side, AG_XEF_PT* X, AG_TEDGE* p, AG_TEDGE* p_next, AG_XEF_PT* X_next, AG_XEF_SET* list,
                          int* vid_count, AG_FFX_PAIRS* pairs, int* err)
{
    *err = 0;
    AG_XEF_CONTACT* ct = X->contacts;
    if (!ct)
        return 2;
    /* The following tedge's point is classified against the same face. */
    AG_XEF_CONTACT* cn = ag_ffx_contact_find(ct->face, ct->uv, X_next);
    if (cn && cn != X_next->contacts)
        X_next->contacts = cn;
    face_at own, other;
    if (!eval_face(&own, ag_te_face(p), p->edge ? X->uv_te : X->uv_tw))
        return 1;
    if (!eval_face(&other, ct->face, ct->uv))
        return 2;
    return classify_and_file(side, &own, &other, p, X, p_next, X_next, list, vid_count, pairs, err);
}

int ag_ffx_vertex_face_tr_A(AG_XEF_PT* X, AG_TEDGE* p, AG_TEDGE* p_next, AG_XEF_PT* X_next, AG_XEF_SET* list,
                            int* vid_count, AG_FFX_PAIRS* pairs, int* err)
{
    return vertex_face_tr(0, X, p, p_next, X_next, list, vid_count, pairs, err);
}

int ag_ffx_vertex_face_tr_B(AG_XEF_PT* X, AG_TEDGE* p, AG_TEDGE* p_next, AG_XEF_PT* X_next, AG_XEF_SET* list,
                            int* vid_count, AG_FFX_PAIRS* pairs, int* err)
{
    return vertex_face_tr(1, X, p, p_next, X_next, list, vid_count, pairs, err);
}

/* The tedge after p in its loop that has a 3D curve; a closed tedge alone
 * in its loop (a disc's circle) follows itself. */
static AG_TEDGE* next_with_edge(AG_TEDGE* p)
{
    AG_TEDGE* q = ag_te_next_with_edge(p);
    return !q && p->next == p && ag_te_edge(p) ? p : q;
}

static int vertex_face(int side, AG_TEDGE* te, AG_XEF_PT* X, AG_XEF_SET* list, int* vid_count, AG_FFX_PAIRS* pairs,
                       int flag, int* err)
{
    if (side)
        *err = 0;
    AG_XEF_CONTACT* ct = X->contacts;
    AG_FACE* own_face = ag_te_face(te);
    int seam = te->twin && ag_te_face(te->twin) == own_face;
    int sides = flag == 1 || seam ? 2 : 1;
    /* X ends te or its twin in loop order; the first side it ends is
     * treated, with flag 1 or on a seam both. */
    for (int i = 0, done = 0; i < 2 && done < sides; ++i) {
        AG_TEDGE* p = i ? te->twin : te;
        if (!p || !ct)
            break;
        if (!ag_ffx_at_loop_end(X->t, p))
            continue;
        ++done;
        AG_TEDGE* p_next = next_with_edge(p);
        AG_XEF_PT* X_next = p_next ? ag_ffx_te_end_pt(1, p_next, list) : NULL;
        if (!X_next)
            return 1;
        double uv[2] = {i ? X->uv_tw[0] : X->uv_te[0], i ? X->uv_tw[1] : X->uv_te[1]};
        if (ag_srf_uv_at_pole(ag_face_srf(ag_te_face(p)), uv))
            return 2;
        int cls = i ? ct->tan_tw : ct->tan_te;
        if (cls == 0) {
            int r = vertex_face_tr(side, X, p, p_next, X_next, list, vid_count, pairs, err);
            if (r == 4 || r >= 6)
                return 3;
        } else if (cls == 1 || cls == -1) {
            if (tangent_side(side, X, p, p_next, X_next, list, vid_count, pairs, err))
                return 3;
        } else if (side == 0) {
            /* A degenerate contact (coplanar faces). Side B's vertices
             * make none. */
            (void)ag_ffx_vertex_face_deg(X, p, p_next, X_next, list, vid_count, pairs, err);
            if (*err)
                return 5;
        }
    }
    return 0;
}

int ag_ffx_vertex_face_A(AG_TEDGE* te, AG_XEF_PT* X, AG_XEF_SET* list, int* vid_count, AG_FFX_PAIRS* pairs, int flag,
                         int* err)
{
    return vertex_face(0, te, X, list, vid_count, pairs, flag, err);
}

int ag_ffx_vertex_face_B(AG_TEDGE* te, AG_XEF_PT* X, AG_XEF_SET* list, int* vid_count, AG_FFX_PAIRS* pairs, int flag,
                         int* err)
{
    return vertex_face(1, te, X, list, vid_count, pairs, flag, err);
}
