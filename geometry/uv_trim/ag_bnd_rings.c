/* Boundary rings while faces are cut and rebuilt: boundaries taken from a
 * ring of spares, moved between rings and retired into the spares again,
 * and the tests the rebuilding asks of a boundary. */
#include <float.h>
#include <math.h>

#include "geometry/ag_uv_trim.h"
#include "geometry/topology/ag_topo_internal.h"

/* What every ring member begins with. */
typedef struct member {
    int type;
    /* Rings here are circular: a lone member points at itself both ways, so a ring is empty only
       when its head pointer is null. */
    struct member* next;
    struct member* prev;
} member;

/* Joins m's neighbours to each other and leaves m a ring of one. Head pointers are not touched, so
   a caller whose head is m must move it on beforehand. */
static void unlink_member(member* m)
{
    if (m->next && m->next != m) {
        m->next->prev = m->prev;
        m->prev->next = m->next;
    }
    m->next = m->prev = m;
}

/* Puts m at the tail of the target ring, just before its head, which stays the head. An empty
   target takes m as its head; with a null target m is only detached. The ring m came from keeps
   its old head pointer. */
void* ag_ring_move(void* m, void** target)
{
    member* q = m;
    if (!q)
        return NULL;
    unlink_member(q);
    member* head = target ? *target : NULL;
    if (head) {
        q->prev = head->prev;
        q->next = head;
        head->prev->next = q;
        head->prev = q;
    } else if (target) {
        *target = q;
    }
    return q;
}

/* k serves twice, as the number of steps from te0 and as the surface's edge index, so the loop
   must run in the surface's edge order. */
AG_CURVE* ag_bnd_te_set_srf_edge(int k, AG_BOUNDARY* bnd, AG_SURFACE* srf)
{
    AG_TEDGE* te = bnd ? bnd->te0 : NULL;
    for (int i = 0; te && i < k; ++i)
        te = te->next;
    if (!te)
        return NULL;
    ag_free(&te->edge);
    te->edge = ag_srf_edge_crv(srf, k);
    te->e_tol = 0.0;
    te->revedge = 0;
    return te->edge;
}

AG_BOUNDARY* ag_bnd_take(AG_TEDGE* tedges, AG_BOUNDARY** spare)
{
    AG_BOUNDARY* b = spare ? *spare : NULL;
    if (!b)
        return ag_bnd_new(NULL, NULL, NULL, -1, tedges);
    /* A spare still carries the box of the loop it last held. */
    ag_box_invalidate(b);
    b->owner = NULL;
    b->te0 = tedges;
    *spare = b->next != b ? b->next : NULL;
    /* Comes after the spare head has moved on, since unlinking makes b->next point back at b. */
    unlink_member((member*)b);
    return b;
}

void ag_bnd_ring_free(AG_BOUNDARY** ring)
{
    AG_BOUNDARY* b = ring ? *ring : NULL;
    if (!b)
        return;
    /* Opening the ring at its tail gives the loop below a null to stop at. */
    b->prev->next = NULL;
    while (b) {
        AG_BOUNDARY* next = b->next;
        /* The edges are let go before the free; whoever still needs them must hold them elsewhere. */
        b->te0 = NULL;
        b->next = b->prev = NULL;
        ag_free(&b);
        b = next;
    }
    *ring = NULL;
}

/* Answers the head of the ring b leaves: the old one, its successor when b was the head, or null
   when b was alone. If b is not in the ring, nothing moves. */
AG_BOUNDARY* ag_bnd_retire(AG_BOUNDARY* b, AG_BOUNDARY* head, AG_BOUNDARY** spare)
{
    if (!head)
        return NULL;
    AG_BOUNDARY* new_head = head;
    if (b == head) {
        new_head = head->next != head ? head->next : NULL;
    } else {
        AG_BOUNDARY* q = head->next;
        while (q != head && q != b)
            q = q->next;
        if (q != b)
            return head;
    }
    unlink_member((member*)b);
    b->te0 = NULL;
    /* Moving answers the member it was given. */
    (void)ag_ring_move(b, (void**)spare);
    return new_head;
}

/* Counts the edges that had to be processed. A failure also answers 0, so only status tells it
   from a loop that was already monotone. */
int ag_bnd_make_mono(AG_BOUNDARY* bnd, int* status)
{
    if (status)
        *status = 0;
    AG_TEDGE* te = bnd ? bnd->te0 : NULL;
    AG_SURFACE* srf = bnd ? ag_face_srf(bnd->owner) : NULL;
    int n = 0, err = 0;
    for (int i = ag_topo_ring_count(te); i > 0; --i, te = te->next) {
        if (te->mono)
            continue;
        ag_te_chain_monotone(te, te, srf, &err);
        if (err) {
            if (status)
                *status = err;
            return 0;
        }
        ++n;
    }
    if (n)
        ag_box_invalidate(bnd);
    return n;
}

/* Stops at the first boundary that fails; those before it stay processed, though the answer is
   then 0. */
int ag_face_mono_pedges(AG_FACE* face, int* status)
{
    if (status)
        *status = 0;
    AG_BOUNDARY* b = face ? face->ob : NULL;
    int sum = 0;
    for (int i = ag_topo_ring_count(b); i > 0; --i, b = b->next) {
        int s = 0, n = ag_bnd_make_mono(b, &s);
        if (s) {
            if (status)
                *status = s;
            return 0;
        }
        sum += n;
    }
    return sum;
}

void ag_face_set_te_tols(AG_FACE* face, double e_tol, double pe_tol)
{
    AG_BOUNDARY* b = face ? face->ob : NULL;
    for (int i = ag_topo_ring_count(b); i > 0; --i, b = b->next) {
        AG_TEDGE* te = b->te0;
        for (int j = ag_topo_ring_count(te); j > 0; --j, te = te->next) {
            te->e_tol = e_tol;
            te->pe_tol = pe_tol;
        }
    }
}

/* A point a small step off the middle of the first span of the first
 * pedge, to its left (side 1) or right (side -1); 0 when there is none. */
static int pt_beside(double* uv, AG_BOUNDARY* bnd, int side)
{
    AG_TEDGE* te = bnd ? bnd->te0 : NULL;
    AG_SPLINE* bs = te && te->pedge ? te->pedge->bs0 : NULL;
    AG_BOX* box = bnd ? ag_bnd_box(bnd) : NULL;
    if (!bs || !box)
        return 0;
    /* The box diagonal plus the coordinate sum of its centre. For the unit square this is 1.414 +
       1 = 2.414, and eps becomes about 4.8e-10. */
    double L = ag_v_dist(box->min, box->max, 2) + 0.5 * (box->min[0] + box->min[1] + box->max[0] + box->max[1]);
    double eps = 2.0 * 1e-10 * fmax(1.0, L);
    /* The first span of non-zero length. */
    AG_CNODE* q = bs->node0;
    while (q != bs->noden && *q->next->t == *q->t)
        q = q->next;
    if (q == bs->noden)
        return 0;
    double P[2], D[2];
    if (ag_bs_eval_d1(0.5 * (*q->t + *q->next->t), bs, P, D) != 0)
        return 0;
    /* (-D[1], D[0]) is the derivative turned a quarter left. It is not normalised, so the step is
       eps times the curve's speed. */
    uv[0] = P[0] - side * eps * D[1];
    uv[1] = P[1] + side * eps * D[0];
    return 1;
}

/* When no point can be found uv is left unset, and the caller is not told. */
void ag_bnd_pt_left(double* uv, AG_BOUNDARY* bnd) { pt_beside(uv, bnd, 1); }

void ag_bnd_pt_right(double* uv, AG_BOUNDARY* bnd) { pt_beside(uv, bnd, -1); }

/* Repeated knots add nothing: the knots 0, 0, 1, 2, 2 count as two spans. */
int ag_bnd_n_pedge_spans(AG_BOUNDARY* bnd)
{
    AG_TEDGE* te = bnd ? bnd->te0 : NULL;
    int n = 0;
    for (int i = ag_topo_ring_count(te); i > 0; --i, te = te->next) {
        AG_SPLINE* bs = te->pedge ? te->pedge->bs0 : NULL;
        for (int j = bs ? ag_topo_ring_count(bs) : 0; j > 0; --j, bs = bs->next)
            for (AG_CNODE* q = bs->node0; q && q != bs->noden; q = q->next)
                if (*q->next->t != *q->t)
                    ++n;
    }
    return n;
}

/* Side k of the domain rectangle run counter-clockwise: start and end. */
static void domain_side(int k, const double* u, const double* v, double* S, double* E)
{
    const double cu[4] = {u[0], u[1], u[1], u[0]}, cv[4] = {v[0], v[0], v[1], v[1]};
    S[0] = cu[k];
    S[1] = cv[k];
    E[0] = cu[(k + 1) % 4];
    E[1] = cv[(k + 1) % 4];
}

static int same_corner(const double* a, const double* b, double tu, double tv)
{
    return fabs(a[0] - b[0]) < tu && fabs(a[1] - b[1]) < tv;
}

/* Answers 1 for a counter-clockwise loop, -1 for a clockwise one, 0 when it is not the domain
   rectangle; 1 and -1 are doubled when some edge has a non-zero pe_tol. */
int ag_bnd_domain_rect_sense(AG_BOUNDARY* bnd)
{
    AG_TEDGE* te = bnd ? bnd->te0 : NULL;
    AG_SURFACE* srf = bnd ? ag_face_srf(bnd->owner) : NULL;
    double u[2], v[2];
    if (!te || !srf || ag_topo_ring_count(te) != 4 || ag_srf_domain(srf, u, v) != 0)
        return 0;
    /* Scaled to the size of the parameters: a domain of [0, 1] gives about 2.2e-14. */
    double tu = 100.0 * DBL_EPSILON * (fabs(u[0]) + fabs(u[1]));
    double tv = 100.0 * DBL_EPSILON * (fabs(v[0]) + fabs(v[1]));
    int used[4] = {0, 0, 0, 0}, ccw = 0, cw = 0, tol_set = 0;
    for (int i = 0; i < 4; ++i, te = te->next) {
        AG_SPLINE* bs = te->pedge ? te->pedge->bs0 : NULL;
        if (!bs || bs->rat || bs->degree != 1 || bs->spans != 1)
            return 0;
        double S[2], E[2];
        if (ag_crv_end_pt(te->pedge, 0, S) != 0 || ag_crv_end_pt(te->pedge, 1, E) != 0)
            return 0;
        int matched = 0;
        for (int k = 0; k < 4 && !matched; ++k) {
            double A[2], B[2];
            domain_side(k, u, v, A, B);
            /* A side is matched once, so four matched edges cover all four sides. */
            if (used[k])
                continue;
            if (same_corner(S, A, tu, tv) && same_corner(E, B, tu, tv)) {
                matched = used[k] = 1;
                ++ccw;
            } else if (same_corner(S, B, tu, tv) && same_corner(E, A, tu, tv)) {
                matched = used[k] = 1;
                ++cw;
            }
        }
        if (!matched)
            return 0;
        if (te->pe_tol != 0.0)
            tol_set = 1;
    }
    /* Edges running in mixed directions give 0. */
    int r = ccw == 4 ? 1 : cw == 4 ? -1 : 0;
    return tol_set ? 2 * r : r;
}

/* Whether box a lies in box b, or equals it within 1e-11. */
static int box_within(const AG_BOX* a, const AG_BOX* b)
{
    if (ag_box_inside(a, b, 2))
        return 1;
    for (int i = 0; i < 2; ++i)
        if (fabs(a->min[i] - b->min[i]) > 1e-11 || fabs(a->max[i] - b->max[i]) > 1e-11)
            return 0;
    return 1;
}

/* Compares the boxes first, then tests a single point beside a against b, so the answer holds for
   the whole of a only if the loops do not cross. Both loops may be altered by the monotone step. A
   null loop or a missing test point answers 0 with status 0, just like a loop that lies outside. */
int ag_bnd_inside_bnd(AG_BOUNDARY* a, AG_BOUNDARY* b, int* status)
{
    if (status)
        *status = 0;
    int s = 0;
    if (!a || !b)
        return 0;
    /* The count of edges done is not wanted; an error comes in the status. */
    (void)ag_bnd_make_mono(a, &s);
    if (!s)
        (void)ag_bnd_make_mono(b, &s);
    if (s) {
        if (status)
            *status = s;
        return 0;
    }
    /* Fetched after the monotone step, which may invalidate the boxes. */
    AG_BOX *ba = ag_bnd_box(a), *bb = ag_bnd_box(b);
    if (!ba || !bb || !box_within(ba, bb))
        return 0;
    double uv[2];
    if (!pt_beside(uv, a, a->btype == 1 ? -1 : 1))
        return 0;
    if (b->btype != 0 && b->btype != 1)
        return 0;
    int err = 0, in = ag_bnd_pt_in(uv[0], uv[1], b->te0, 1, &err);
    if (err) {
        if (status)
            *status = err;
        return 0;
    }
    return in != 0;
}
