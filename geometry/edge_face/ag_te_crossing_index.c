/* The crossing index of a face/face intersection: entries per trimming
 * edge in address order, crossings per entry in t order. */
#include "geometry/ag_te_crossing_index.h"
#include "geometry/ag_intersect.h"

#include <math.h>
#include <stdint.h>

#define SAME_T (1000 * AG_PARAM_TOL) /* new crossings this close are the same one */
#define SAME_EVENT_T 1e-7
#define SNAP_TOL 1e-6

#define CODE 6896
#define MODULE 904
#define LEVEL 2

AG_TE_CROSSINGS* ag_te_crossings_new(AG_TE_CROSSINGS* before, AG_TEDGE* te)
{
    AG_TE_CROSSINGS* e = ag_ring_insert_new(before, before ? before->prev : NULL, sizeof *e);
    if (!e)
        return NULL;
    e->te = te;
    e->crossings = NULL;
    return e;
}

void ag_tex_free(AG_TE_CROSSINGS** index)
{
    if (!index || !*index)
        return;
    AG_TE_CROSSINGS* e = *index;
    e->prev->next = NULL;
    while (e) {
        AG_TE_CROSSINGS* next = e->next;
        ag_te_crossing_ring_free(&e->crossings);
        ag_dealloc((void**)&e, sizeof *e);
        e = next;
    }
    *index = NULL;
}

AG_TE_CROSSINGS* ag_tex_entry(AG_TE_CROSSINGS** index, AG_TEDGE* te)
{
    if (!index)
        return NULL;
    AG_TE_CROSSINGS* head = *index;
    if (!head)
        return *index = ag_te_crossings_new(NULL, te);
    uintptr_t key = (uintptr_t)te;
    AG_TE_CROSSINGS* e = head;
    do {
        if (e->te == te)
            return e;
        if ((uintptr_t)e->te > key)
            break;
        e = e->next;
    } while (e != head);
    /* e is the first larger entry, or the head again (in front of it is the end). */
    AG_TE_CROSSINGS* made = ag_te_crossings_new(e, te);
    if (made && key < (uintptr_t)head->te)
        *index = made;
    return made;
}

AG_TE_CROSSINGS* ag_tex_find(AG_TEDGE* te, AG_TE_CROSSINGS* index)
{
    if (!te || !index)
        return NULL;
    if (!te->edge && te->twin)
        te = te->twin;
    AG_TE_CROSSINGS* e = index;
    do {
        if (e->te == te)
            return e;
        e = e->next;
    } while (e != index);
    return NULL;
}

AG_TE_CROSSING* ag_tex_at_param(AG_TE_CROSSINGS* entry, double t)
{
    AG_TE_CROSSING* head = entry ? entry->crossings : NULL;
    if (!head)
        return NULL;
    AG_TE_CROSSING* c = head;
    do {
        if (fabs(c->t - t) <= AG_PARAM_TOL)
            return c;
        c = c->next;
    } while (c != head);
    return NULL;
}

AG_TE_CROSSING* ag_tex_end_crossing(int which, AG_TEDGE* te, AG_TE_CROSSINGS* index)
{
    AG_TE_CROSSINGS* e = ag_tex_find(te, index);
    AG_FACE* face = ag_te_face(te);
    if (!e || !e->crossings || !face)
        return NULL;
    AG_TE_CROSSING *first = e->crossings, *last = first->prev;
    int forward = face->flipnorm == te->revedge;
    return (which == 0) == forward ? last : first;
}

AG_TE_PARTNER* ag_tex_partner_on_face(AG_FACE* face, const double* uv, AG_TE_CROSSING* c)
{
    AG_TE_PARTNER* head = c ? c->partners : NULL;
    if (!head)
        return NULL;
    AG_SURFACE* srf = ag_face_srf(face);
    int closed = srf && (srf->formu || srf->formv);
    AG_TE_PARTNER* p = head;
    do {
        if (p->face == face && (!closed || fabs(p->uv[0] - uv[0]) + fabs(p->uv[1] - uv[1]) <= AG_PARAM_TOL))
            return p;
        p = p->next;
    } while (p != head);
    return NULL;
}

/* The id at the crossing nearest the given end of each edge met while
 * stepping round the vertex from the edge after start's twin (or before
 * it) up to the edge whose twin is stop. */
static int id_round_vertex(AG_TEDGE* start, AG_TEDGE* stop, int backwards, AG_TE_CROSSINGS* index)
{
    if (!start || !start->twin)
        return 0;
    AG_TEDGE* first = backwards ? ag_te_prev_with_edge(start->twin) : ag_te_next_with_edge(start->twin);
    for (AG_TEDGE* r = first; r && r->twin != stop;) {
        AG_TE_CROSSING* x = ag_tex_end_crossing(backwards ? 1 : 0, r, index);
        if (x && x->id)
            return x->id;
        if (!r->twin)
            break;
        r = backwards ? ag_te_prev_with_edge(r->twin) : ag_te_next_with_edge(r->twin);
        if (r == first)
            break; /* round the whole vertex without meeting stop */
    }
    return 0;
}

int ag_tex_vertex_id(AG_TEDGE* te1, AG_TE_CROSSING* c1, AG_TEDGE* te2, AG_TE_CROSSING* c2, AG_TE_CROSSINGS* index)
{
    if (c1 && c1->id)
        return c1->id;
    if (c2 && c2->id)
        return c2->id;
    if (te1 == te2 || c1 == c2)
        return 0;
    int id = id_round_vertex(te1, te2, 0, index);
    return id ? id : id_round_vertex(te2, te1, 1, index);
}

/* The end of te's 3D curve (its own or its twin's) nearer to t; 0 when te
 * has none, with *end untouched. */
static int nearer_end(AG_TEDGE* te, double t, double* end)
{
    double d[2];
    void* crv = ag_te_edge(te);
    if (!crv || ag_domain(crv, d) != 0)
        return 0;
    *end = fabs(t - d[0]) <= fabs(t - d[1]) ? d[0] : d[1];
    return 1;
}

static int at_end(AG_TEDGE* te, double t, double tol)
{
    double end;
    return nearer_end(te, t, &end) && fabs(t - end) <= tol;
}

static void snap_to_end(AG_TEDGE* te, double* t)
{
    double end;
    if (nearer_end(te, *t, &end))
        *t = end;
}

static void splice(AG_TE_PARTNER** into, AG_TE_PARTNER* ring)
{
    if (!ring)
        return;
    if (!*into) {
        *into = ring;
        return;
    }
    AG_TE_PARTNER *a_last = (*into)->prev, *b_last = ring->prev;
    a_last->next = ring;
    ring->prev = a_last;
    b_last->next = *into;
    (*into)->prev = b_last;
}

/* r joins n: n takes r's position when r's partner sits at its edge's end
 * (and n's partners are snapped to their edges' ends), then r's partners. */
static void join(AG_TE_CROSSING* n, AG_TE_CROSSING* r)
{
    if (n->partners && n->partners->te && r->partners && r->partners->te &&
        at_end(r->partners->te, r->partners->t, AG_PARAM_TOL)) {
        for (int i = 0; i < 3; ++i) {
            n->pt[i] = r->pt[i];
            n->pt2[i] = r->pt2[i];
        }
        n->t = r->t;
        n->t_pc = r->t_pc;
        n->t_pc_tw = r->t_pc_tw;
        AG_TE_PARTNER* p = n->partners;
        do {
            if (p->te)
                snap_to_end(p->te, &p->t);
            p = p->next;
        } while (p != n->partners);
    }
    splice(&n->partners, r->partners);
    r->partners = NULL;
    ag_te_crossing_free(&r);
}

static AG_TE_CROSSING* pop(AG_TE_CROSSING** ring)
{
    AG_TE_CROSSING* r = *ring;
    if (r->next == r) {
        *ring = NULL;
    } else {
        *ring = r->next;
        r->prev->next = r->next;
        r->next->prev = r->prev;
        r->next = r->prev = r;
    }
    return r;
}

static void link_before(AG_TE_CROSSING* r, AG_TE_CROSSING* n)
{
    r->next = n;
    r->prev = n->prev;
    n->prev->next = r;
    n->prev = r;
}

void ag_tex_merge(AG_TEDGE* te, AG_TE_CROSSING** ring, AG_TE_CROSSINGS** index, int* err)
{
    if (!ring || !*ring)
        return;
    AG_TE_CROSSINGS* e = ag_tex_entry(index, te);
    if (!e) {
        ag_call_error_fn(CODE, 1, MODULE, LEVEL, err);
        return;
    }
    if (!e->crossings) {
        e->crossings = *ring;
        *ring = NULL;
        return;
    }
    AG_TE_CROSSING* n = e->crossings; /* null once past the last one */
    while (*ring) {
        AG_TE_CROSSING* r = pop(ring);
        for (;;) {
            if (!n) {
                link_before(r, e->crossings); /* at the end */
                break;
            }
            if (n->t - SAME_T > r->t) {
                link_before(r, n);
                if (n == e->crossings)
                    e->crossings = r;
                break;
            }
            if (fabs(r->t - n->t) <= SAME_T) {
                join(n, r);
                break;
            }
            n = n->next == e->crossings ? NULL : n->next;
        }
    }
}

void ag_tex_snap_partner(AG_TE_PARTNER* p, const double* pt, AG_TE_CROSSINGS* index, AG_FACE* face)
{
    if (!p || !index || !p->te || !at_end(p->te, p->t, SNAP_TOL))
        return;
    AG_TE_CROSSINGS* e = index;
    do {
        AG_TE_CROSSING* head = e->crossings;
        if (head) {
            AG_TE_CROSSING* c = head;
            do {
                if (ag_v_dist(c->pt, pt, 3) <= SNAP_TOL) {
                    snap_to_end(e->te, &c->t);
                    AG_TE_PARTNER* q = c->partners;
                    if (q)
                        do {
                            if (q->face == face && q->te)
                                snap_to_end(q->te, &q->t);
                            q = q->next;
                        } while (q != c->partners);
                }
                c = c->next;
            } while (c != head);
        }
        e = e->next;
    } while (e != index);
}

static void snap_against(AG_TE_CROSSINGS* from, AG_TE_CROSSINGS* other)
{
    if (!from || !other)
        return;
    AG_TE_CROSSINGS* e = from;
    do {
        AG_TE_CROSSING* head = e->crossings;
        if (head && e->te && e->te->edge) {
            AG_TE_CROSSING* c = head;
            do {
                if (at_end(e->te, c->t, AG_PARAM_TOL) && c->partners && c->partners->te) {
                    AG_TE_PARTNER* p = c->partners;
                    do {
                        ag_tex_snap_partner(p, c->pt, other, ag_te_face(e->te));
                        p = p->next;
                    } while (p != c->partners);
                }
                c = c->next;
            } while (c != head);
        }
        e = e->next;
    } while (e != from);
}

void ag_tex_snap_ends(AG_TE_CROSSINGS* A, AG_TE_CROSSINGS* B)
{
    snap_against(A, B);
    snap_against(B, A);
}

AG_TE_CROSSING* ag_tex_same_event(AG_TEDGE* te, AG_TE_CROSSING* c, AG_TE_CROSSINGS* index)
{
    AG_TE_PARTNER* p = c ? c->partners : NULL;
    if (!p || !p->te)
        return NULL;
    AG_TE_CROSSING* x = ag_tex_at_param(ag_tex_find(p->te, index), p->t);
    if (!x || !x->partners || fabs(x->partners->t - c->t) > SAME_EVENT_T)
        return NULL;
    AG_TE_PARTNER* q = x->partners;
    do {
        if (q->te == te) {
            x->partners = q;
            return x;
        }
        q = q->next;
    } while (q != x->partners);
    return NULL;
}
