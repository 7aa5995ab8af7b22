/* The face/face vertex records and pairs, the lookups over the edge lists
 * of edge/face points, and the snapping of records that share a vertex id
 * onto their mean point. */
#include "geometry/ag_ffx.h"
#include "geometry/ag_intersect.h"

#include <math.h>
#include <stdint.h>
#include <string.h>

/* Slack in ag_ffx_match_pt between X's parameter and the one the other side stores for it; the
   test in the other direction uses AG_PARAM_TOL. */
#define END_TOL 1e-7

/* A null source gives zeros, so a record can be made without a direction or (u, v). */
static void copy_or_zero(double* to, const double* from, int n)
{
    for (int i = 0; i < n; ++i)
        to[i] = from ? from[i] : 0.0;
}

/* Coordinates are copied, so callers may pass local arrays; the tedges are kept as plain pointers.
   The null returned when no node can be made may go straight to ag_ffx_file_vert, which notes the
   loss. */
AG_FFX_VERT* ag_ffx_vert_new(AG_FFX_VERT* ring, int vidA, int vidB, const double* P, const double* T, int tanflag,
                             int tan, const double* uvA, const double* uvB, const double* duvA, const double* duvB,
                             int revA, int revB, AG_TEDGE* teA, AG_TEDGE* teB, double tA, double tB, int bflagA,
                             int bflagB)
{
    AG_FFX_VERT* v = ag_ring_insert_new(ring, NULL, sizeof *v);
    if (!v)
        return NULL;
    v->vidA = vidA;
    v->vidB = vidB;
    copy_or_zero(v->P, P, 3);
    copy_or_zero(v->T, T, 3);
    v->tanflag = tanflag;
    v->tan = tan;
    copy_or_zero(v->uvA, uvA, 2);
    copy_or_zero(v->uvB, uvB, 2);
    copy_or_zero(v->duvA, duvA, 2);
    copy_or_zero(v->duvB, duvB, 2);
    v->revA = revA;
    v->revB = revB;
    v->teA = teA;
    v->teB = teB;
    v->tA = tA;
    v->tB = tB;
    v->bflagA = bflagA;
    v->bflagB = bflagB;
    return v;
}

#define SWAP_FIELD(type, a, b) \
    do {                       \
        type tmp_ = (a);       \
        (a) = (b);             \
        (b) = tmp_;            \
    } while (0)

/* Exchanges the roles of A and B. The sign of tanflag turns with the order of the faces; flip also
   reverses T and both (u, v) directions. With flip, tanflag 2 and T (1, 0, 0) become -2 and (-1,
   0, 0). P and tan belong to neither side and stay. A second call with the same flip restores the
   record. */
void ag_ffx_vert_swap(AG_FFX_VERT* v, int flip)
{
    if (!v)
        return;
    SWAP_FIELD(int, v->vidA, v->vidB);
    for (int i = 0; i < 2; ++i) {
        SWAP_FIELD(double, v->uvA[i], v->uvB[i]);
        SWAP_FIELD(double, v->duvA[i], v->duvB[i]);
    }
    SWAP_FIELD(int, v->revA, v->revB);
    SWAP_FIELD(AG_TEDGE*, v->teA, v->teB);
    SWAP_FIELD(double, v->tA, v->tB);
    SWAP_FIELD(int, v->bflagA, v->bflagB);
    v->tanflag = -v->tanflag;
    if (flip) {
        for (int i = 0; i < 3; ++i)
            v->T[i] = -v->T[i];
        for (int i = 0; i < 2; ++i) {
            v->duvA[i] = -v->duvA[i];
            v->duvB[i] = -v->duvB[i];
        }
    }
}

/* Address order of (faceA, faceB): negative when a comes first. */
static int pair_cmp(const AG_FFX_PAIR* p, const AG_FACE* faceA, const AG_FACE* faceB)
{
    /* Compared as integers because C does not define < on pointers to unrelated objects. The
       resulting order depends on where the faces were allocated, so it can differ between runs. */
    const uintptr_t a = (uintptr_t)p->faceA, fa = (uintptr_t)faceA;
    if (a != fa)
        return a < fa ? -1 : 1;
    const uintptr_t b = (uintptr_t)p->faceB, fb = (uintptr_t)faceB;
    return b < fb ? -1 : (b > fb ? 1 : 0);
}

/* Finds or creates the pair and appends vert to its ring; a null vert only does the former. (A, B)
   and (B, A) are separate pairs. On a null return vert has not been linked and still belongs to
   the caller. */
AG_FFX_PAIR* ag_ffx_pair_add_vert(AG_FACE* faceA, AG_FACE* faceB, AG_FFX_VERT* vert, AG_FFX_PAIRS* pairs)
{
    if (!pairs)
        return NULL;
    AG_FFX_PAIR* pair = NULL;
    AG_FFX_PAIR* first = pairs->first;
    AG_FFX_PAIR* before = NULL; /* the first pair ordered after (faceA, faceB) */
    if (first) {
        AG_FFX_PAIR* p = first;
        do {
            const int c = pair_cmp(p, faceA, faceB);
            if (c == 0) {
                pair = p;
                break;
            }
            /* The ring is sorted, so the first larger pair proves the wanted one absent and marks
               where it belongs. */
            if (c > 0) {
                before = p;
                break;
            }
            p = p->next;
        } while (p != first);
    }
    if (!pair) {
        pair = ag_ring_insert_new(before ? before : first, NULL, sizeof *pair);
        if (!pair)
            return NULL;
        pair->faceA = faceA;
        pair->faceB = faceB;
        pair->verts = NULL;
        /* The head moves only for an empty ring or a pair smaller than the old head. With pairs
           ordered 10 and 30, adding 5 makes it the head; adding 40 leaves before null and the head
           at 10. */
        if (!first || before == first)
            pairs->first = pair;
    }
    if (vert) {
        if (!pair->verts) {
            /* The record's own links are overwritten here, so it must not still be part of another
               ring. */
            vert->next = vert->prev = vert;
            pair->verts = vert;
        } else {
            AG_FFX_VERT* last = pair->verts->prev;
            vert->prev = last;
            vert->next = pair->verts;
            last->next = vert;
            pair->verts->prev = vert;
        }
    }
    return pair;
}

void ag_ffx_file_vert(AG_FACE* faceA, AG_FACE* faceB, AG_FFX_VERT* vert, AG_FFX_PAIRS* pairs)
{
    if (!pairs)
        return;
    if (vert && ag_ffx_pair_add_vert(faceA, faceB, vert, pairs))
        return;
    if (vert)
        ag_dealloc((void**)&vert, sizeof *vert);
    /* Reached when the record or its pair could not be made. The flag stays set while later
       records are filed, so one look at the end tells whether the set is complete. */
    pairs->lost = 1;
}

void ag_ffx_pairs_free(AG_FFX_PAIRS* pairs)
{
    if (!pairs || !pairs->first)
        return;
    AG_FFX_PAIR* p = pairs->first;
    do {
        AG_FFX_PAIR* next_pair = p->next;
        AG_FFX_VERT* v = p->verts;
        if (v) {
            /* Opening the ring into a null-ended list lets the loop stop without comparing against
               a record already freed. */
            v->prev->next = NULL;
            while (v) {
                AG_FFX_VERT* next = v->next;
                ag_dealloc((void**)&v, sizeof *v);
                v = next;
            }
        }
        ag_dealloc((void**)&p, sizeof *p);
        p = next_pair;
    } while (p != pairs->first);
    pairs->first = NULL;
    pairs->lost = 0;
}

int ag_crv_param_end(double t, void* crv)
{
    if (!crv)
        return 2;
    double d[2];
    if (ag_crv_domain(crv, d) < 0)
        return AG_PARAM_END_UNKNOWN;
    /* The start is tested first, so on a domain no longer than the tolerance the answer is -1. On
       a domain 0 to 1, t = 0 gives -1, 0.5 gives 0 and 1 gives 1. */
    if (t <= d[0] + AG_PARAM_TOL)
        return -1;
    return t >= d[1] - AG_PARAM_TOL ? 1 : 0;
}

int ag_te_param_end(double t, AG_TEDGE* te)
{
    if (!te)
        return 2;
    void* edge = ag_te_edge(te);
    /* Without a 3D edge the pedge's domain is used, so t must then be a parameter of the pedge. */
    return ag_crv_param_end(t, edge ? edge : (void*)te->pedge);
}

AG_XEF_TENODE* ag_ffx_edge_find(AG_TEDGE* te, AG_XEF_SET* set)
{
    if (!te || !set || !set->first)
        return NULL;
    /* Nodes are keyed by the tedge that carries the edge; one without it is looked up through its
       twin. */
    if (!te->edge && te->twin)
        te = te->twin;
    AG_XEF_TENODE* n = set->first;
    do {
        if (n->key == te)
            return n;
        /* Relies on the nodes standing in ascending key address; an unsorted set would hide
           entries here. */
        if ((uintptr_t)n->key > (uintptr_t)te)
            return NULL;
        n = n->next;
    } while (n != set->first);
    return NULL;
}

/* Finds the point on the other side that X's first contact refers to, requiring the parameters to
   agree both ways. On success Y's contact ring is turned so that the contact naming te comes
   first, and callers can read it from Y->contacts. */
AG_XEF_PT* ag_ffx_match_pt(AG_TEDGE* te, AG_XEF_PT* X, AG_XEF_SET* other)
{
    AG_XEF_CONTACT* ct = X ? X->contacts : NULL;
    AG_XEF_TENODE* node = ct && ct->te ? ag_ffx_edge_find(ct->te, other) : NULL;
    if (!node || !node->pts)
        return NULL;
    AG_XEF_PT* Y = node->pts;
    do {
        if (fabs(Y->t - ct->te_t) <= AG_PARAM_TOL && Y->contacts && fabs(Y->contacts->te_t - X->t) <= END_TOL) {
            AG_XEF_CONTACT* c = Y->contacts;
            do {
                if (c->te == te) {
                    Y->contacts = c;
                    return Y;
                }
                c = c->next;
            } while (c != Y->contacts);
        }
        Y = Y->next;
    } while (Y != node->pts);
    return NULL;
}

AG_XEF_CONTACT* ag_ffx_contact_find(AG_FACE* face, const double* uv, AG_XEF_PT* pt)
{
    AG_XEF_CONTACT* c = pt ? pt->contacts : NULL;
    if (!c || !face)
        return NULL;
    /* On a closed surface one point can have a contact on each side of the seam, with the same
       face but different (u, v), so uv must decide. Otherwise the first contact on the face is
       taken. */
    const int closed = face->srf && (face->srf->formu || face->srf->formv);
    do {
        if (c->face == face && (!closed || !uv || fabs(c->uv[0] - uv[0]) + fabs(c->uv[1] - uv[1]) <= AG_PARAM_TOL))
            return c;
        c = c->next;
    } while (c != pt->contacts);
    return NULL;
}

AG_XEF_PT* ag_ffx_te_end_pt(int which, AG_TEDGE* te, AG_XEF_SET* set)
{
    AG_XEF_TENODE* node = ag_ffx_edge_find(te, set);
    AG_FACE* face = ag_te_face(te);
    if (!node || !node->pts || !face)
        return NULL;
    /* Taken from te itself, since ag_ffx_edge_find may have gone to the twin, whose loop can run
       the other way. */
    const int forward = face->flipnorm == te->revedge;
    AG_XEF_PT* first = node->pts;
    /* Which 1 asks for the loop's start, 0 for its end. A forward tedge starts at the first point
       and ends at the last, first->prev; a backward one has them exchanged, so which 0 gives
       first. */
    return (which == 1) == forward ? first : first->prev;
}

/* Calls fn on every vertex record of the pair ring. */
static void each_vert(AG_FFX_PAIRS* pairs, void (*fn)(AG_FFX_VERT*, void*), void* data)
{
    /* The ring must not be empty, as its first pair is read before any test. */
    AG_FFX_PAIR* p = pairs->first;
    do {
        AG_FFX_VERT* v = p->verts;
        if (v)
            do {
                fn(v, data);
                v = v->next;
            } while (v != p->verts);
        p = p->next;
    } while (p != pairs->first);
}

typedef struct MEAN_CTX {
    int id;
    int n;
    int max_id;
    double mean[3];
} MEAN_CTX;

static void note_max(AG_FFX_VERT* v, void* data)
{
    MEAN_CTX* m = data;
    if (v->vidA > m->max_id)
        m->max_id = v->vidA;
}

static void accumulate(AG_FFX_VERT* v, void* data)
{
    MEAN_CTX* m = data;
    if (v->vidA != m->id)
        return;
    /* Running mean: x values 2 and then 4 give (4 + 1 * 2) / 2 = 3. At n 0 the previous id's mean
       has weight zero, so it needs no reset. */
    for (int i = 0; i < 3; ++i)
        m->mean[i] = (v->P[i] + m->n * m->mean[i]) / (m->n + 1);
    ++m->n;
}

static void write_mean(AG_FFX_VERT* v, void* data)
{
    const MEAN_CTX* m = data;
    if (v->vidA == m->id)
        memcpy(v->P, m->mean, sizeof v->P);
}

/* Records are grouped by vidA alone, across all pairs, and ids below 1 are left untouched. Each id
   walks every record, so the cost grows with ids times records. */
void ag_ffx_average_verts(AG_FFX_PAIRS* pairs)
{
    if (!pairs || !pairs->first)
        return;
    MEAN_CTX m = {0, 0, 0, {0.0, 0.0, 0.0}};
    each_vert(pairs, note_max, &m);
    /* Every id present, not only those before the first gap. */
    for (int id = 1; id <= m.max_id; ++id) {
        m.id = id;
        m.n = 0;
        each_vert(pairs, accumulate, &m);
        if (m.n > 0)
            each_vert(pairs, write_mean, &m);
    }
}

void ag_ffx_set_vid_near(AG_XEF_SET* set, int vid, const double* P)
{
    if (!set || !set->first)
        return;
    AG_XEF_TENODE* n = set->first;
    do {
        AG_XEF_PT* p = n->pts;
        if (p)
            do {
                /* Points that already have an id keep it, so the earlier call wins where two
                   vertices lie within tolerance of one point. Distance is measured from P itself
                   and does not chain from point to point. */
                if (p->cls == 0 && ag_v_dist(p->P, P, 3) <= ag_tol.dist)
                    p->cls = vid;
                p = p->next;
            } while (p != n->pts);
        n = n->next;
    } while (n != set->first);
}
