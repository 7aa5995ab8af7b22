/* Surface/surface tracer groundwork: start records, the way a segment end
 * leaves a span edge, steps between spans, sorted node rings and rings of
 * owned records. */
#include <float.h>
#include <math.h>
#include <string.h>

#include "geometry/ag_ssx_support.h"
#include "geometry/ag_tss_mesh.h"

/* Compared with a Euclidean length in ag_ssx_boundary_dir and with an L1 length in partials. */
#define SMALL_PARTIAL 1e-6

/* ---- Span edges ------------------------------------------------------------------ */

void ag_srf_edge_uv(const AG_SNODE* node, int dir, double value, double* uv)
{
    /* Edges run counter-clockwise from the bottom: 0 bottom, 1 right, 2 top, 3 left. The node is
       the span's lower-left one, so right and top read their fixed knot from the next node. On a
       span of 0 to 1 by 0 to 2, edge 2 with value 0.4 gives (0.4, 2). */
    switch (dir) {
    case 0:
        uv[0] = value;
        uv[1] = *node->v;
        break;
    case 1:
        uv[0] = *node->unext->u;
        uv[1] = value;
        break;
    case 2:
        uv[0] = value;
        uv[1] = *node->vnext->v;
        break;
    default:
        uv[0] = *node->u;
        uv[1] = value;
        break;
    }
}

/* Compares knot pointers, not values, which works because nodes on one knot line share the
   pointer. An unknown dir or a missing neighbour gives 0. */
int ag_node_on_domain_edge(const AG_SNODE* node, int dir, const AG_SURFACE* srf)
{
    if (!node || !srf)
        return 0;
    switch (dir) {
    case 0:
        return node->v == srf->node0->v;
    case 1:
        return node->unext && node->unext->u == srf->noden->u;
    case 2:
        return node->vnext && node->vnext->v == srf->noden->v;
    case 3:
        return node->u == srf->node0->u;
    default:
        return 0;
    }
}

/* A span's lower-left node is the last of the run of nodes sharing its
 * knot pointer (a repeated knot is a run of equal pointers, so a span
 * between two runs never has zero length). */
static AG_SNODE* run_end_u(AG_SNODE* n)
{
    while (n->unext && n->unext->u == n->u)
        n = n->unext;
    return n;
}

static AG_SNODE* run_end_v(AG_SNODE* n)
{
    while (n->vnext && n->vnext->v == n->v)
        n = n->vnext;
    return n;
}

/* The lower-left node of the span before node's (below it or left of it). */
static AG_SNODE* span_before_u(AG_SNODE* node)
{
    /* Passes back over node's own run and takes one step more. That lands on the last node of the
       run before, which is already a lower-left node, or on NULL at the start of the grid. */
    AG_SNODE* n = node;
    while (n->uprev && n->uprev->u == node->u)
        n = n->uprev;
    return n->uprev;
}

static AG_SNODE* span_before_v(AG_SNODE* node)
{
    AG_SNODE* n = node;
    while (n->vprev && n->vprev->v == node->v)
        n = n->vprev;
    return n->vprev;
}

/* The lower-left node of the grid's last span in node's row (column). */
static AG_SNODE* last_span_u(AG_SURFACE* srf, AG_SNODE* n)
{
    /* Stops one node short of the last knot line, because a node on that line has no span to its
       right. */
    while (n->unext && n->unext->u != srf->noden->u)
        n = n->unext;
    return n;
}

static AG_SNODE* last_span_v(AG_SURFACE* srf, AG_SNODE* n)
{
    while (n->vnext && n->vnext->v != srf->noden->v)
        n = n->vnext;
    return n;
}

/* The lower-left node of the grid's first span in node's row (column). */
static AG_SNODE* first_span_u(AG_SURFACE* srf, AG_SNODE* n)
{
    /* The walk back stops at the first node found on the first knot line. If n started inside that
       run, run_end_u is still needed to reach the span's own node. */
    while (n->uprev && n->u != srf->node0->u)
        n = n->uprev;
    return run_end_u(n);
}

static AG_SNODE* first_span_v(AG_SURFACE* srf, AG_SNODE* n)
{
    while (n->vprev && n->v != srf->node0->v)
        n = n->vprev;
    return run_end_v(n);
}

/* Marks a direction code as lying on the domain edge: -1 becomes -2 and 1 becomes 2. Other codes
   pass through, as does any code on an inner edge. */
int ag_ssx_dir_on_edge(AG_SURFACE* s1, AG_SURFACE* s2, AG_SNODE* n1, AG_SNODE* n2, int which, int dir, int code)
{
    AG_SURFACE* srf = which == 1 ? s1 : s2;
    AG_SNODE* node = which == 1 ? n1 : n2;
    if (code == 4 || !ag_node_on_domain_edge(node, dir, srf))
        return code;
    return code == -1 ? -2 : code == 1 ? 2 : code;
}

/* Steps across an edge into the neighbouring span and returns 1. At an edge of the domain it wraps
   round if the surface is closed that way, else returns 0. Neither out nor code is written on 0. */
int ag_srf_node_step_edge(AG_SURFACE* srf, AG_SNODE* node, int edge, AG_SNODE** out, int* code)
{
    if (!srf || !node || !out || edge < 0 || edge > 3)
        return 0;
    int at_end = ag_node_on_domain_edge(node, edge, srf);
    /* Crossing the bottom or top moves in v, so closure in v is what counts there; left and right
       depend on u. */
    int closed = edge == 0 || edge == 2 ? srf->formv >= 1 : srf->formu >= 1;
    if (at_end && !closed)
        return 0;
    AG_SNODE* n;
    switch (edge) {
    case 0:
        n = at_end ? last_span_v(srf, node) : span_before_v(node);
        break;
    case 1:
        n = at_end ? first_span_u(srf, node) : run_end_u(node->unext);
        break;
    case 2:
        n = at_end ? first_span_v(srf, node) : run_end_v(node->vnext);
        break;
    default:
        n = at_end ? last_span_u(srf, node) : span_before_u(node);
        break;
    }
    if (!n)
        return 0;
    *out = n;
    /* The edge of the new span that was crossed: leaving by the right (1) enters by the left (3),
       and leaving by the top (2) enters by the bottom (0). */
    if (code)
        *code = (edge + 2) % 4;
    return 1;
}

/* ---- Which way an end leaves an edge ------------------------------------------------ */

int ag_ssx_boundary_dir(AG_SURFACE* s1, AG_SURFACE* s2, AG_SNODE* n1, AG_SNODE* n2, int which, int dir,
                        const AG_SSX_END_AT* end)
{
    (void)n1;
    (void)n2;
    /* Result 3 stands for undecided: no end, a flagged end, a failed evaluation or a vanishing
       edge derivative. */
    if (!end || end->flagged)
        return 3;
    AG_SURFACE* own = which == 2 ? s2 : s1;
    AG_SURFACE* other = which == 2 ? s1 : s2;
    const double* uv = which == 2 ? end->uv2 : end->uv1;
    const double* uvo = which == 2 ? end->uv1 : end->uv2;
    double P[3], Su[3], Sv[3], D[3], N[3];
    if (ag_eval_srf_d1(uv[0], uv[1], own, P, Su, Sv) < 0)
        return 3;
    /* The derivative along the edge, counter-clockwise round the span. */
    const double* E = dir == 0 || dir == 2 ? Su : Sv;
    /* Bottom and right follow increasing u and v; top and left run backwards, which keeps the
       span's inside on the left of D. */
    ag_v_scale(dir >= 2 ? -1.0 : 1.0, E, D, 3);
    double len = ag_v_len(D, 3);
    if (len < SMALL_PARTIAL || ag_srf_unit_normal_side(uvo[0], uvo[1], other, 1, N) < 0)
        return 3;
    /* The curve direction is taken as N2 x N1. Its component towards the inside is -N2.D on
       surface 1 and +N1.D on surface 2, hence the sign flip. So 1 means the curve enters the span,
       -1 that it leaves, and 4 that it runs along the edge within rounding. The limit scales with
       len, so it bounds the cosine between N and D, not a length. */
    double d = ag_v_dot(N, D, 3) * (which == 2 ? -1.0 : 1.0), e = sqrt(DBL_EPSILON) * len;
    return d < -e ? 1 : d > e ? -1 : 4;
}

/* ---- Start records -------------------------------------------------------------- */

/* The quadrant facing the span's inside from the knot lines nearest (u, v). */
static int inner_quadrant(const AG_SNODE* n, const double* uv)
{
    /* A point close to the left and bottom lines has the inside up and to the right, quadrant 1.
       On a unit span (0.9, 0.2) is nearer the right and bottom, giving 2. Ties go to left and
       bottom. */
    int left = uv[0] - *n->u <= *n->unext->u - uv[0];
    int bottom = uv[1] - *n->v <= *n->vnext->v - uv[1];
    return left ? (bottom ? 1 : 4) : (bottom ? 2 : 3);
}

/* Point and usable first partials (a vanishing one replaced by its pure
 * second partial); 0 when a partial still vanishes. */
static int partials(AG_SURFACE* srf, const double* uv, int quadrant, double* P, double* Su, double* Sv)
{
    double Suu[3], Suv[3], Svv[3];
    double* out[6] = {P, Su, Sv, Suu, Suv, Svv};
    if (ag_eval_srf(uv[0], uv[1], srf, quadrant, 2, out) < 0)
        return 0;
    if (ag_v_len_l1(Su, 3) < SMALL_PARTIAL)
        ag_v_copy(Suu, Su, 3);
    if (ag_v_len_l1(Sv, 3) < SMALL_PARTIAL)
        ag_v_copy(Svv, Sv, 3);
    return ag_v_len_l1(Su, 3) >= SMALL_PARTIAL && ag_v_len_l1(Sv, 3) >= SMALL_PARTIAL;
}

/* Builds a start record for a point pair, or returns NULL when input is missing, an evaluation
   fails, the surfaces are tangent there or memory runs out. A nonzero *err can come with a valid
   record, so NULL and err must be tested separately. */
AG_SSX_START* ag_ssx_start_at(AG_SURFACE* s1, AG_SURFACE* s2, AG_SNODE* n1, AG_SNODE* n2, int which, int edge,
                              const double* uv1, const double* uv2, void* owner, int* err)
{
    if (err)
        *err = 0;
    if (!s1 || !s2 || !n1 || !n2 || !uv1 || !uv2)
        return NULL;
    int q1 = inner_quadrant(n1, uv1), q2 = inner_quadrant(n2, uv2);
    /* A side effect that outlasts the call: both surfaces are left pointing at these span nodes. */
    s1->node = n1;
    s2->node = n2;
    double P1[3], Su1[3], Sv1[3], P2[3], Su2[3], Sv2[3], N1[3], N2[3], T[3];
    if (!partials(s1, uv1, q1, P1, Su1, Sv1) || !partials(s2, uv2, q2, P2, Su2, Sv2))
        return NULL;
    if (ag_srf_unit_normal_side(uv1[0], uv1[1], s1, q1, N1) < 0 ||
        ag_srf_unit_normal_side(uv2[0], uv2[1], s2, q2, N2) < 0)
        return NULL;
    /* The order of the factors fixes the direction of travel, and ag_ssx_boundary_dir's signs
       depend on it. Swapping them would turn entering into leaving. Parallel normals leave no
       direction, so the start is refused. */
    ag_v_cross(N2, N1, T);
    if (ag_v_len_l1(T, 3) <= sqrt(DBL_EPSILON))
        return NULL;
    AG_SSX_START* s = ag_alloc(sizeof *s);
    if (!s)
        return NULL;
    memset(s, 0, sizeof *s);
    /* A ring of one, the form ag_ssx_start_free needs, since it follows prev without a test. */
    s->next = s->prev = s;
    s->owner1 = owner;
    int flag = 0, e = 0;
    /* T was found longer than the square root of machine epsilon. */
    (void)ag_v_unit_or_axis(T, s->T, 3, &flag);
    ag_v_mid(P1, P2, s->P, 3);
    double st1[2] = {0, 0}, st2[2] = {0, 0};
    /* e says failure and is passed on below. */
    (void)ag_line_line_closest(s->T, Su1, Sv1, st1, &e);
    (void)ag_line_line_closest(s->T, Su2, Sv2, st2, &e);
    if (e && err)
        *err = e;
    const double* uv[2] = {uv1, uv2};
    const double* st[2] = {st1, st2};
    AG_SNODE* nodes[2] = {n1, n2};
    for (int i = 0; i < 2; ++i) {
        s->side[i].node = nodes[i];
        s->side[i].u = uv[i][0];
        s->side[i].v = uv[i][1];
        s->side[i].du = st[i][0];
        s->side[i].dv = st[i][1];
        s->side[i].flag = i == 0;
    }
    AG_SSX_END_AT end = {0, {uv1[0], uv1[1]}, {uv2[0], uv2[1]}};
    /* A negative edge means the start is not on an edge; it gets 4, the same code as a curve
       running along one. */
    s->dir = edge < 0 ? 4 : ag_ssx_boundary_dir(s1, s2, n1, n2, which, edge, &end);
    return s;
}

void ag_ssx_start_free(AG_SSX_START** start)
{
    AG_SSX_START* s = start ? *start : NULL;
    if (!s)
        return;
    /* Opening the ring here makes the loop end at NULL instead of coming back to a freed record. */
    s->prev->next = NULL;
    while (s) {
        AG_SSX_START* next = s->next;
        ag_dealloc((void**)&s, sizeof *s);
        s = next;
    }
    *start = NULL;
}

/* ---- Sorted node rings --------------------------------------------------------------- */

/* <0, 0, >0 as a's (u, v) comes before, equals or follows b's. */
static int node_order(const AG_SNODE* a, const AG_SNODE* b)
{
    /* Orders by knot values, so two different nodes on a repeated knot can compare equal. */
    if (*a->u != *b->u)
        return *a->u < *b->u ? -1 : 1;
    if (*a->v != *b->v)
        return *a->v < *b->v ? -1 : 1;
    return 0;
}

/* Finds or adds node in a ring kept in rising (u, v) order. Returns 1 for a new entry, 0 for one
   already there, whose owner is left as it was, and -1 when allocation fails. */
static int ring_insert(AG_SNODE* node, void* owner, AG_SSX_NODE_ENTRY** ring, AG_SSX_NODE_ENTRY** entry)
{
    AG_SSX_NODE_ENTRY *head = *ring, *q = head, *at = NULL;
    if (head)
        do {
            int c = node_order(node, q->node);
            /* Equal position is not enough: another node at the same (u, v) gets its own entry,
               placed after those already there. */
            if (c == 0 && q->node == node) {
                *entry = q;
                return 0;
            }
            /* The order lets the search stop at the first larger entry, as node cannot occur
               beyond it. */
            if (c < 0) {
                at = q;
                break;
            }
            q = q->next;
        } while (q != head);
    AG_SSX_NODE_ENTRY* e = ag_alloc(sizeof *e);
    if (!e)
        return -1;
    e->owner = owner;
    e->node = node;
    e->sub = NULL;
    if (!head) {
        e->next = e->prev = e;
        *ring = e;
    } else {
        /* With no larger entry the new one goes before the head, which in a ring is the tail.
           Given u values 1 and 3, adding 2 goes before 3, adding 4 goes to the tail, and adding 0
           goes before 1 and becomes the head. */
        AG_SSX_NODE_ENTRY* before = at ? at : head;
        e->next = before;
        e->prev = before->prev;
        before->prev->next = e;
        before->prev = e;
        if (at == head)
            *ring = e;
    }
    *entry = e;
    return 1;
}

int ag_ssx_node_insert(AG_SNODE* node, void* owner, AG_SSX_NODE_ENTRY** ring, AG_SSX_NODE_ENTRY** entry)
{
    return node && ring && entry ? ring_insert(node, owner, ring, entry) : -1;
}

/* Same insertion one level down, into the entry's sub ring; the owner of a sub entry is the entry
   above it. */
int ag_ssx_node_insert2(AG_SNODE* node, AG_SSX_NODE_ENTRY* entry, AG_SSX_NODE_ENTRY** out)
{
    return node && entry && out ? ring_insert(node, entry, &entry->sub, out) : -1;
}

/* Records the pair (n1, n2) as n2 in the sub ring of n1's entry. A repeated pair adds nothing and
   returns 0. If the second insertion fails, n1's entry stays in the ring. */
int ag_ssx_node_register(AG_SNODE* n1, AG_SNODE* n2, void* owner, AG_SSX_NODE_ENTRY** ring)
{
    AG_SSX_NODE_ENTRY *e = NULL, *e2 = NULL;
    if (ag_ssx_node_insert(n1, owner, ring, &e) < 0)
        return -1;
    return ag_ssx_node_insert2(n2, e, &e2) < 0 ? -1 : 0;
}

static void entries_free(AG_SSX_NODE_ENTRY** ring)
{
    AG_SSX_NODE_ENTRY* e = *ring;
    if (!e)
        return;
    e->prev->next = NULL;
    while (e) {
        AG_SSX_NODE_ENTRY* next = e->next;
        /* The sub ring has to go first, while its entry can still be read. The nodes themselves
           are not freed. */
        entries_free(&e->sub);
        ag_dealloc((void**)&e, sizeof *e);
        e = next;
    }
    *ring = NULL;
}

void ag_ssx_node_ring_free(AG_SSX_NODE_ENTRY** ring)
{
    if (ring)
        entries_free(ring);
}

/* ---- Rings of owned records ------------------------------------------------------ */

typedef struct owned {
    /* Records in these rings are read through this layout, so each must begin with next, prev and
       owner in this order. */
    struct owned* next;
    struct owned* prev;
    void* owner;
} owned;

void ag_ring_append(void* record, void** ring)
{
    if (record)
        ag_tss_ring_append(ring, record);
}

/* Compares owner pointers; an empty ring gives 0. */
int ag_ring_has_owner(void* ring, const void* owner)
{
    owned* q = ring;
    if (q)
        do {
            if (q->owner == owner)
                return 1;
            q = q->next;
        } while (q != ring);
    return 0;
}

/* Moves the records of owner from one ring to the other, just the first one found when all is 0,
   and returns how many moved. The records are relinked, not copied, so pointers to them stay
   valid. */
int ag_ring_move_owned(const void* owner, int all, void** ring, void** target)
{
    owned* q = ring ? *ring : NULL;
    int count = 0, moved = 0;
    if (q)
        do {
            /* Counted beforehand because moves can change the head, so a walk that waits to meet
               it again could not tell when to stop. The count ends with q back at the head. */
            ++count;
            q = q->next;
        } while (q != *ring);
    for (int i = 0; i < count && q; ++i) {
        /* Read before the move, since appending gives q new links in the target ring. */
        owned* next = q->next;
        if (q->owner == owner) {
            /* A record that is its own neighbour is the last one, so the ring becomes empty. */
            if (next == q) {
                *ring = NULL;
            } else {
                q->prev->next = next;
                next->prev = q->prev;
                if (*ring == q)
                    *ring = next;
            }
            ag_ring_append(q, target);
            ++moved;
            if (!all)
                break;
        }
        /* Once the ring is empty, next is the record just moved and must not be followed. With A,
           B, C where A and C match, A moves and B becomes the head, B stays, then C moves, which
           returns 2. */
        q = *ring ? next : NULL;
    }
    return moved;
}
