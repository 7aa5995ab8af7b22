/* The records of cuts across a face: cuts and their chains, the ends met
 * at a vertex, the sets of vertex numbers and (u, v) points already
 * handled, and the joining of one cut's end to another's start. */
#include "geometry/ag_cut_link.h"
#include "geometry/ag_intersect.h"

#include <math.h>
#include <string.h>

/* Takes r off its ring; *head moves to its successor (null when r was
 * alone). */
static void unlink_node(void* r, void** head)
{
    AG_CUT_END* e = r; /* every ring record here starts with next, prev */
    /* The head has to move before the links are cut, since its successor is read from e->next. A
       record that is its own next is the last one, so the head becomes null. */
    if (head && *head == r)
        *head = e->next == e ? NULL : e->next;
    e->prev->next = e->next;
    e->next->prev = e->prev;
    /* Linked to itself, the record is a valid ring of one and can be freed or spliced in elsewhere
       without touching its old neighbours. */
    e->next = e->prev = e;
}

/* The ring's head is not updated here: a caller starting from an empty ring must store the
   returned cut itself. */
AG_CUT* ag_cut_node_new(AG_CUT* ring, AG_TEDL* tedl0, AG_TEDL* tedl1)
{
    AG_CUT* c = ag_ring_insert_new(ring, NULL, sizeof *c);
    if (!c)
        return NULL;
    c->tedl0 = tedl0;
    c->tedl1 = tedl1;
    return c;
}

void ag_cut_node_free(AG_CUT** pcut, AG_CUT** ring, int free_tes)
{
    AG_CUT* c = pcut ? *pcut : NULL;
    if (!c)
        return;
    unlink_node(c, (void**)ring);
    AG_TEDL* e = c->tedl0;
    while (e) {
        /* The walk ends at tedl1, not at a null link, because ag_cut_join can close a cut so that
           tedl1->next is tedl0 again. The link is read before its record is freed. */
        AG_TEDL* next = e == c->tedl1 ? NULL : e->next;
        if (free_tes)
            ag_free(&e->te);
        ag_dealloc((void**)&e, sizeof *e);
        e = next;
    }
    ag_dealloc((void**)pcut, sizeof *c);
}

void ag_cut_list_free(AG_FACE_CUTS** plist, int free_tes)
{
    AG_FACE_CUTS* f = plist ? *plist : NULL;
    while (f) {
        AG_FACE_CUTS* next = f->next;
        while (f->cuts) {
            /* A copy is passed because unlinking moves f->cuts on to the next cut; that step also
               ends this loop, leaving null after the last cut. */
            AG_CUT* c = f->cuts;
            ag_cut_node_free(&c, &f->cuts, free_tes);
        }
        ag_dealloc((void**)&f, sizeof *f);
        f = next;
    }
    if (plist)
        *plist = NULL;
}

AG_CUT_END* ag_end_add(AG_CUT_END** ring, int side, AG_CUT* cut)
{
    AG_CUT_END* e = ag_ring_insert_new(ring ? *ring : NULL, NULL, sizeof *e);
    if (!e)
        return NULL;
    e->side = side;
    e->cut = cut;
    if (ring && !*ring)
        *ring = e;
    return e;
}

/* Puts e right after target when flag is positive, otherwise right before it. No head pointer is
   adjusted, so one that pointed at e follows it to its new place. */
void ag_end_move(AG_CUT_END* e, AG_CUT_END* target, int flag)
{
    if (!e || !target || e == target)
        return;
    unlink_node(e, NULL);
    /* Read only after e is unlinked: had e stood just before target, target->prev would still have
       been e itself. */
    AG_CUT_END* p = flag > 0 ? target : target->prev;
    e->prev = p;
    e->next = p->next;
    p->next->prev = e;
    p->next = e;
}

/* Frees a ring of records of one size, opened at its end. */
static void ring_free(void** pring, size_t size)
{
    AG_CUT_END* e = pring ? *pring : NULL;
    if (!e)
        return;
    /* With the last record's next set to null, the loop stops without comparing against a head
       already freed. */
    e->prev->next = NULL;
    while (e) {
        AG_CUT_END* next = e->next;
        ag_dealloc((void**)&e, size);
        e = next;
    }
    *pring = NULL;
}

void ag_ends_free(AG_CUT_END** ring) { ring_free((void**)ring, sizeof(AG_CUT_END)); }

AG_INT_SET* ag_int_set_node_new(AG_INT_SET* next, int value)
{
    AG_INT_SET* s = ag_ring_insert_new(next, NULL, sizeof *s);
    if (s)
        s->value = value;
    return s;
}

/* Keeps the values ascending from *set and returns 1 when added, 0 when present, -1 when out of
   memory. With 2, 5 held, 3 stops at 5 and goes before it; 7 wraps round to 2 and lands at the
   end; 1 stops at 2 and becomes the new head. */
int ag_int_set_add(AG_INT_SET** set, int value)
{
    AG_INT_SET* first = *set;
    AG_INT_SET* s = first;
    if (s)
        do {
            if (s->value == value)
                return 0;
            if (s->value > value)
                break;
            s = s->next;
        } while (s != first);
    /* Before the first larger value, or at the end (before first). */
    AG_INT_SET* n = ag_int_set_node_new(s, value);
    if (!n)
        return -1;
    if (!first || value < first->value)
        *set = n;
    return 1;
}

int ag_int_set_lacks(const AG_INT_SET* set, int value)
{
    const AG_INT_SET* s = set;
    if (s)
        do {
            if (s->value == value)
                return 0;
            s = s->next;
        } while (s != set);
    return 1;
}

void ag_int_set_free(AG_INT_SET** set) { ring_free((void**)set, sizeof(AG_INT_SET)); }

AG_UV_SET* ag_uv_set_node_new(AG_UV_SET* next, const double* uv)
{
    AG_UV_SET* s = ag_ring_insert_new(next, NULL, sizeof *s);
    if (s) {
        s->uv[0] = uv[0];
        s->uv[1] = uv[1];
    }
    return s;
}

/* Returns as ag_int_set_add does, but the points stay in the order they were added. */
int ag_uv_set_add(AG_UV_SET** set, const double* uv)
{
    if (!ag_uv_set_lacks(*set, uv))
        return 0;
    AG_UV_SET* n = ag_uv_set_node_new(*set, uv);
    if (!n)
        return -1;
    if (!*set)
        *set = n;
    return 1;
}

int ag_uv_set_lacks(const AG_UV_SET* set, const double* uv)
{
    const AG_UV_SET* s = set;
    if (s)
        do {
            /* The two parameter differences are summed, and no period is taken out, so points one
               full period apart count as different. */
            if (fabs(s->uv[0] - uv[0]) + fabs(s->uv[1] - uv[1]) <= AG_PARAM_TOL)
                return 0;
            s = s->next;
        } while (s != set);
    return 1;
}

void ag_uv_set_free(AG_UV_SET** set) { ring_free((void**)set, sizeof(AG_UV_SET)); }

/* Sets the tedge at one end of r and the parameter there. With before set it is te's end in loop
   direction, otherwise its start: on a domain of 0 to 1, a te running against its curve gives 0
   with before and 1 without. */
void ag_tedl_set_ote(AG_TEDL* r, int end, AG_TEDGE* te, int before)
{
    AG_TEDGE** ote = end ? &r->ote1 : &r->ote0;
    double* t = end ? &r->t1 : &r->t0;
    /* An unchanged tedge keeps the parameter already stored. */
    if (*ote == te)
        return;
    *ote = te;
    void* crv = te ? ag_te_edge(te) : NULL;
    if (!crv && te)
        crv = te->pedge;
    AG_FACE* face = te ? ag_te_face(te) : NULL;
    double d[2];
    /* Without a curve or its domain the tedge is still replaced, but t keeps its former value. */
    if (!crv || ag_domain(crv, d) != 0)
        return;
    /* The loop runs along the curve when revedge equals flipnorm. */
    int along = te->revedge == (face ? face->flipnorm : 0);
    *t = (before ? along : !along) ? d[1] : d[0];
}

/* Links A's last record and tedge to B's first. Joining a cut to itself closes it and returns
   null; otherwise one cut is removed, B unless keep is B. */
AG_CUT* ag_cut_join(AG_CUT* A, AG_CUT* B, AG_CUT* keep, AG_CUT** ring)
{
    AG_TEDL* a = A->tedl1;
    AG_TEDL* b = B->tedl0;
    a->te->next = b->te;
    b->te->prev = a->te;
    a->next = b;
    b->prev = a;
    a->ote1 = NULL;
    b->ote0 = NULL;
    if (A == B)
        return NULL;
    AG_CUT* gone = keep == B ? A : B;
    /* The survivor spans both chains, from A's first record to B's last. */
    if (gone == B)
        A->tedl1 = B->tedl1;
    else
        B->tedl0 = A->tedl0;
    /* Emptied first, so that freeing the cut leaves the records now held by the survivor alone. */
    gone->tedl0 = gone->tedl1 = NULL;
    /* The address returned is of a cut already freed: it serves for comparing with held pointers,
       not for reading. */
    AG_CUT* freed = gone;
    ag_cut_node_free(&gone, ring, 0);
    return freed;
}
