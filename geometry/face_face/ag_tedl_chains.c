/* The new trimming edges of each face, gathered in one group per face and
 * strung into chains and closed loops at their shared vertex ids, their
 * tedges linked alike, so that the face splitter gets ready-made pieces of
 * boundary. */
#include <stdint.h>
#include "geometry/ag_face_rebuild.h"

#include "geometry/ag_kernel.h"

/* Chains and groups share one layout: two links and two pointers. */
typedef struct link_record {
    struct link_record* link0;
    struct link_record* link1;
    void* a;
    void* b;
} link_record;

/* Only the sizes are checked: reordered fields in either type would still pass here, while
   link_record_new goes on writing two links first and two pointers after. */
_Static_assert(sizeof(link_record) == sizeof(AG_TEDL_CHAIN) && sizeof(link_record) == sizeof(AG_TEDL_GROUP),
               "chains and groups share the link record layout");

/* Puts a new record between link0 and link1, either of which may be null, and redirects the
   neighbours' inward links to it. Null when the allocation fails, with the neighbours untouched. */
static void* link_record_new(void* link0, void* link1, void* a, void* b)
{
    link_record* r = ag_alloc(sizeof(link_record));
    if (!r)
        return NULL;
    link_record *p = link0, *n = link1;
    r->link0 = p;
    r->link1 = n;
    r->a = a;
    r->b = b;
    if (p)
        p->link1 = r;
    if (n)
        n->link0 = r;
    return r;
}

AG_TEDL_CHAIN* ag_tedl_chain_new(AG_TEDL_CHAIN* link0, AG_TEDL_CHAIN* link1, AG_TEDL* first, AG_TEDL* last)
{
    return link_record_new(link0, link1, first, last);
}

AG_TEDL_GROUP* ag_tedl_group_new(AG_TEDL_GROUP* link0, AG_TEDL_GROUP* link1, AG_FACE* face, AG_TEDL_CHAIN* chains)
{
    return link_record_new(link0, link1, face, chains);
}

/* A face without a group gets an empty one, so null means only that the allocation failed. *groups
   must be null for an empty ring. */
AG_TEDL_GROUP* ag_tedl_group_find(AG_FACE* face, AG_TEDL_GROUP** groups)
{
    AG_TEDL_GROUP* head = *groups;
    AG_TEDL_GROUP* g = head;
    while (g) {
        if (g->face == face)
            return g;
        g = g->link1;
        if (g == head)
            break;
    }
    AG_TEDL_GROUP* made = ag_tedl_group_new(NULL, NULL, face, NULL);
    if (!made)
        return NULL;
    if (!head) {
        made->link0 = made->link1 = made;
        *groups = made;
        return made;
    }
    /* The ring stays in ascending address order, its head the lowest. */
    AG_TEDL_GROUP* before = head;
    /* Stops at the first group above the new one: with 10 and 30 in the ring, 20 stops at 30 and
       goes between them. Coming round to the head means the new group is the highest, and placing
       it before the head makes it the tail. */
    while ((uintptr_t)before < (uintptr_t)made) {
        before = before->link1;
        if (before == head)
            break;
    }
    made->link1 = before;
    made->link0 = before->link0;
    before->link0->link1 = made;
    before->link0 = made;
    if ((uintptr_t)made < (uintptr_t)head)
        *groups = made;
    return made;
}

static void open_record(AG_TEDL* s)
{
    s->next = s->prev = NULL;
    if (s->te)
        s->te->next = s->te->prev = NULL;
}

/* Moves a circular ring's records into the group's first chain, which is a mere pile until
   ag_tedl_groups_chain strings it. Each record goes in front, so 1, 2, 3 collected into an empty
   group are held as 3, 2, 1. On -1 the ring still belongs to the caller. */
int ag_tedl_group_collect(AG_TEDL* ring, AG_TEDL_GROUP* group)
{
    if (!ring)
        return 0;
    if (!group)
        return -1;
    /* The collecting chain is made before any record is moved, so that a
     * refusal leaves the ring whole. */
    if (!group->chains) {
        AG_TEDL_CHAIN* c = ag_tedl_chain_new(NULL, NULL, ring, ring);
        if (!c)
            return -1;
        group->chains = c;
        AG_TEDL* first = ring;
        /* The second record is read before the circle is cut: in a ring of one, first->prev is
           first itself and the cut clears its own next. */
        ring = ring->next != ring ? ring->next : NULL;
        first->prev->next = NULL;
        open_record(first);
        if (!ring)
            return 0;
    } else {
        ring->prev->next = NULL;
    }
    for (AG_TEDL* s = ring; s;) {
        AG_TEDL* next = s->next;
        open_record(s);
        s->next = group->chains->first;
        group->chains->first->prev = s;
        group->chains->first = s;
        s = next;
    }
    return 0;
}

/* With which set, counts the records starting where s ends, otherwise those ending where s starts,
   among the chains' outer ends and the records in rest. Up to one is unique, and so is none. If s
   runs from 4 to 7 and rest holds 7 to 9 and 7 to 2, the end of s is ambiguous and gives 0. */
int ag_tedl_junction_unique(AG_TEDL* s, AG_TEDL* rest, int which, AG_TEDL_CHAIN* chains)
{
    /* A record that starts and ends at one vertex is already its own partner. */
    int count = s->V_id0 == s->V_id1;
    int v = which ? s->V_id1 : s->V_id0;
    for (AG_TEDL_CHAIN* c = chains; c; c = c->link1)
        if ((which ? c->first->V_id0 : c->last->V_id1) == v && ++count > 1)
            return 0;
    for (AG_TEDL* r = rest; r; r = r->next)
        if ((which ? r->V_id0 : r->V_id1) == v && ++count > 1)
            return 0;
    return 1;
}

/* b follows a, records and tedges. */
static void link_after(AG_TEDL* a, AG_TEDL* b)
{
    /* Given the same record twice, this makes a loop of one. */
    a->next = b;
    b->prev = a;
    if (a->te && b->te) {
        a->te->next = b->te;
        b->te->prev = a->te;
    }
}

static int chain_closed(const AG_TEDL_CHAIN* c) { return c->last->next == c->first; }

/* Joins s to P, an open chain ending where s starts, and to N, an open chain starting where s
   ends. A side is searched only if its junction is unique, and a set ote on either record prevents
   the join. -1 comes before s has entered a chain, so the caller still owns s. */
int ag_tedl_chain_add(AG_TEDL* s, int end_unique, int start_unique, AG_TEDL_GROUP* group)
{
    open_record(s);
    if (!group->chains) {
        if (!(group->chains = ag_tedl_chain_new(NULL, NULL, s, s)))
            return -1;
        if (s->V_id0 == s->V_id1 && end_unique && start_unique)
            link_after(s, s);
        return 0;
    }
    AG_TEDL_CHAIN *P = NULL, *N = NULL;
    int lone_loop = s->V_id0 == s->V_id1 && end_unique && start_unique;
    if (!lone_loop) {
        /* A closed loop takes nothing more. */
        for (AG_TEDL_CHAIN* c = group->chains; c && start_unique && !P; c = c->link1)
            if (!chain_closed(c) && c->last->V_id1 == s->V_id0 && !c->last->ote1 && !s->ote0)
                P = c;
        for (AG_TEDL_CHAIN* c = group->chains; c && end_unique && !N; c = c->link1)
            if (!chain_closed(c) && c->first->V_id0 == s->V_id1 && !c->first->ote0 && !s->ote1)
                N = c;
    }
    if (P) {
        link_after(P->last, s);
        /* s leads from the chain's end back to its start: after 1 to 2 and 2 to 3, an s from 3 to
           1 closes the loop. */
        if (N == P) {
            link_after(s, P->first);
            P->last = s;
        } else if (N) {
            link_after(s, N->first);
            P->last = N->last;
            if (group->chains == N)
                group->chains = N->link1;
            /* N's records now belong to P, so N is emptied first; otherwise freeing it would free
               them too. */
            N->first = N->last = NULL;
            ag_tedl_chain_free(&N, 0);
        } else {
            P->last = s;
        }
    } else if (N) {
        link_after(s, N->first);
        N->first = s;
    } else {
        /* Inserted behind the head, so group->chains stays valid. */
        if (!ag_tedl_chain_new(group->chains, group->chains->link1, s, s))
            return -1;
        if (lone_loop)
            link_after(s, s);
    }
    return 0;
}

int ag_tedl_groups_chain(AG_TEDL_GROUP** groups)
{
    AG_TEDL_GROUP* head = groups ? *groups : NULL;
    AG_TEDL_GROUP* g = head;
    while (g) {
        AG_TEDL_CHAIN* collect = g->chains;
        AG_TEDL* s = collect ? collect->first : NULL;
        if (collect) {
            /* The pile's records are detached before their chain is freed, to be strung one by one
               below. */
            collect->first = collect->last = NULL;
            g->chains = collect->link1;
            ag_tedl_chain_free(&collect, 0);
        }
        while (s) {
            /* Read first, because ag_tedl_chain_add clears s->next. */
            AG_TEDL* rest = s->next;
            int end_unique = ag_tedl_junction_unique(s, rest, 1, g->chains);
            int start_unique = ag_tedl_junction_unique(s, rest, 0, g->chains);
            if (ag_tedl_chain_add(s, end_unique, start_unique, g)) {
                /* The records not chained go with their edges. */
                for (AG_TEDL* q = s; q;) {
                    AG_TEDL* next = q == s ? rest : q->next;
                    ag_free(&q->te);
                    ag_dealloc((void**)&q, sizeof(AG_TEDL));
                    q = next;
                }
                return -1;
            }
            s = rest;
        }
        g = g->link1;
        if (g == head)
            break;
    }
    return 0;
}

/* Frees the chain with its records, and their tedges only on request. Neighbouring chains are
   relinked, but the group's own pointer is not, so a caller freeing the first chain must move
   group->chains on beforehand. */
void ag_tedl_chain_free(AG_TEDL_CHAIN** chain, int free_tedges)
{
    AG_TEDL_CHAIN* c = chain ? *chain : NULL;
    if (!c)
        return;
    if (c->link0)
        c->link0->link1 = c->link1;
    if (c->link1)
        c->link1->link0 = c->link0;
    AG_TEDL* first = c->first;
    if (first && first->prev)
        first->prev->next = NULL; /* a closed loop is opened */
    for (AG_TEDL* s = first; s;) {
        AG_TEDL* next = s->next;
        if (free_tedges && s->te)
            ag_free(&s->te);
        ag_dealloc((void**)&s, sizeof(AG_TEDL));
        s = next;
    }
    ag_dealloc((void**)chain, sizeof(AG_TEDL_CHAIN));
}

void ag_tedl_groups_free(AG_TEDL_GROUP** groups, int free_tedges)
{
    AG_TEDL_GROUP* head = groups ? *groups : NULL;
    if (!head)
        return;
    /* Cutting the ring at its tail ends the walk below, which would otherwise come back to the
       freed head. */
    head->link0->link1 = NULL;
    for (AG_TEDL_GROUP* g = head; g;) {
        AG_TEDL_GROUP* next = g->link1;
        while (g->chains) {
            AG_TEDL_CHAIN* c = g->chains;
            g->chains = c->link1;
            ag_tedl_chain_free(&c, free_tedges);
        }
        ag_dealloc((void**)&g, sizeof(AG_TEDL_GROUP));
        g = next;
    }
    *groups = NULL;
}
