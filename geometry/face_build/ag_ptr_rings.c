/* Pointer rings of the face splitter: rings of records naming faces or the
 * first tedges of tedge rings, and the face-set routines over them. */
#include "geometry/ag_face_rebuild.h"
#include "geometry/ag_kernel.h"
#include "geometry/face_build/ag_face_walk.h"

static AG_PTR_RING* find(void* item, AG_PTR_RING* head)
{
    AG_PTR_RING* q = head;
    while (q) {
        if (q->item == item)
            return q;
        q = q->next;
        if (q == head)
            break;
    }
    return NULL;
}

AG_PTR_RING* ag_ptr_ring_add(void* item, AG_PTR_RING** list)
{
    AG_PTR_RING* r = ag_alloc(sizeof(AG_PTR_RING));
    if (!r)
        return NULL;
    r->item = item;
    AG_PTR_RING* head = *list;
    if (!head) {
        r->next = r->prev = r;
        *list = r;
    } else {
        r->next = head;
        r->prev = head->prev;
        head->prev->next = r;
        head->prev = r;
    }
    return r;
}

AG_PTR_RING* ag_ptr_ring_add_unique(void* item, AG_PTR_RING** list)
{
    AG_PTR_RING* r = find(item, *list);
    return r ? r : ag_ptr_ring_add(item, list);
}

int ag_ptr_ring_absent(AG_PTR_RING** list, void* item) { return find(item, list ? *list : NULL) == NULL; }

/* Unlinks and frees r; the new head is returned through keep. */
static void unlink_free(AG_PTR_RING* r, AG_PTR_RING** list, AG_PTR_RING* new_head)
{
    if (r->next == r) {
        *list = NULL;
    } else {
        r->prev->next = r->next;
        r->next->prev = r->prev;
        *list = new_head;
    }
    ag_dealloc((void**)&r, sizeof(AG_PTR_RING));
}

int ag_ptr_ring_remove(void* item, AG_PTR_RING** list)
{
    AG_PTR_RING* r = find(item, *list);
    if (!r)
        return 0;
    unlink_free(r, list, r->prev);
    return 1;
}

int ag_ptr_ring_remove_keep_head(void* item, AG_PTR_RING** list)
{
    AG_PTR_RING* r = find(item, *list);
    if (!r)
        return 0;
    unlink_free(r, list, r == *list ? r->next : *list);
    return 1;
}

void ag_ptr_ring_free(AG_PTR_RING** list)
{
    while (list && *list)
        unlink_free(*list, list, (*list)->next);
}

/* Members of a tedge ring, closed or ending in a null next. */
static int te_ring_count(AG_TEDGE* first)
{
    int n = 0;
    for (AG_TEDGE* q = first; q; q = q->next) {
        ++n;
        if (q->next == first)
            break;
    }
    return n;
}

void ag_te_rings_free(AG_PTR_RING** list)
{
    if (!list)
        return;
    while (*list) {
        AG_TEDGE* q = (*list)->item;
        for (int n = te_ring_count(q); n > 0 && q; --n) {
            AG_TEDGE* next = q->next;
            ag_free(&q);
            q = next;
        }
        unlink_free(*list, list, (*list)->next);
    }
}

/* The owner marks of ag_te_chains_free_once: addresses no boundary has. */
static AG_BOUNDARY reached_mark, listed_mark;

/* Marks every tedge reached from the list's items (from, to) whose owner
 * is from, as to; a tedge already marked ends a walk. With to listed, the
 * tedges go on the list through their prev links. */
static void mark_chains(AG_PTR_RING* list, AG_BOUNDARY* from, AG_BOUNDARY* to, AG_TEDGE** listed)
{
    AG_PTR_RING* p = list;
    while (p) {
        for (AG_TEDGE* q = p->item; q && (from ? q->owner == from : q->owner != to); q = q->next) {
            q->owner = to;
            if (listed) {
                q->prev = *listed;
                *listed = q;
            }
        }
        p = p->next;
        if (p == list)
            break;
    }
}

void ag_te_chains_free_once(AG_PTR_RING** a, AG_PTR_RING** b)
{
    /* Every tedge is marked first, so that listing it, which takes its
     * prev link, never meets one that is neither. */
    mark_chains(*a, NULL, &reached_mark, NULL);
    mark_chains(*b, NULL, &reached_mark, NULL);
    AG_TEDGE* listed = NULL;
    mark_chains(*a, &reached_mark, &listed_mark, &listed);
    mark_chains(*b, &reached_mark, &listed_mark, &listed);
    while (listed) {
        AG_TEDGE* q = listed;
        listed = q->prev;
        q->owner = NULL;
        q->next = q->prev = NULL;
        ag_free(&q);
    }
    ag_ptr_ring_free(a);
    ag_ptr_ring_free(b);
}

/* 1 when target is reached walking from the tedge after first round to
 * first. */
static int ring_reaches(AG_TEDGE* first, AG_TEDGE* target)
{
    if (!first)
        return 0;
    for (AG_TEDGE* q = first->next; q; q = q->next) {
        if (q == target)
            return 1;
        if (q == first)
            break;
    }
    return 0;
}

void ag_te_rings_dedup(AG_PTR_RING** list)
{
    AG_PTR_RING* head = list ? *list : NULL;
    if (!head)
        return;
    AG_PTR_RING* p = head;
    do {
        AG_PTR_RING* r = p->next;
        while (r != head) {
            AG_PTR_RING* next = r->next;
            if (ring_reaches(p->item, r->item))
                unlink_free(r, list, *list);
            r = next;
        }
        p = p->next;
    } while (p != head);
}

void ag_te_rings_check(AG_PTR_RING** list1, AG_PTR_RING** list2, int* out)
{
    *out = 0;
    AG_PTR_RING* head = list1 ? *list1 : NULL;
    AG_PTR_RING* p = head;
    while (p) {
        AG_TEDGE* first = p->item;
        for (AG_TEDGE* q = first; q; q = q->next) {
            if (!ag_ptr_ring_absent(list2, q)) {
                *out = 1;
                return;
            }
            if (q->next && q->next->prev != q) {
                *out = 2;
                return;
            }
            if (q->next == first)
                break;
        }
        p = p->next;
        if (p == head)
            break;
    }
}

/* Over the listed rings' tedges with a twin: lists the twin's face (list
 * set), or clears the twin's back link. 0, or -1 when a face could not be
 * listed. */
static int each_twin(AG_PTR_RING** rings, AG_PTR_RING** faces, int list)
{
    AG_PTR_RING* head = rings ? *rings : NULL;
    AG_PTR_RING* p = head;
    while (p) {
        AG_TEDGE* first = p->item;
        for (AG_TEDGE* q = first; q; q = q->next) {
            AG_TEDGE* tw = q->twin;
            if (tw && tw != q) {
                AG_FACE* other = ag_te_face(tw);
                if (list && other && other != ag_te_face(q) && !ag_ptr_ring_add_unique(other, faces))
                    return -1;
                if (!list && tw->twin == q) {
                    tw->twin = NULL;
                    tw->gcon = -1;
                }
            }
            if (q->next == first)
                break;
        }
        p = p->next;
        if (p == head)
            break;
    }
    return 0;
}

int ag_te_rings_twin_faces(AG_PTR_RING** rings, AG_PTR_RING** faces)
{
    /* Every face is listed before any link is cleared: a face left off the
     * list with its links gone would be lost to the deletion. */
    if (each_twin(rings, faces, 1) != 0)
        return -1;
    each_twin(rings, faces, 0);
    return 0;
}

typedef struct face_detach {
    AG_FACE* face;
    AG_PTR_RING** faces;
} face_detach;

/* Lists the face across the tedge's twin link: 0, or -1 when it cannot be
 * listed. */
static int list_twin_face(AG_TEDGE* q, AG_BOUNDARY* bnd, void* data)
{
    (void)bnd;
    face_detach* w = data;
    AG_TEDGE* tw = q->twin;
    AG_FACE* other = tw && tw != q ? ag_te_face(tw) : NULL;
    if (!other || other == w->face)
        return 0;
    return ag_ptr_ring_add_unique(other, w->faces) ? 0 : -1;
}

/* Clears the tedge's twin link to another face. */
static int detach_te(AG_TEDGE* q, AG_BOUNDARY* bnd, void* data)
{
    (void)bnd;
    face_detach* w = data;
    AG_TEDGE* tw = q->twin;
    if (!tw || tw == q)
        return 0;
    if (ag_te_face(tw) == w->face)
        return 0;
    /* The side that lives on keeps the shared 3D curve. */
    if (!tw->edge) {
        tw->edge = q->edge;
        q->edge = NULL;
    }
    tw->twin = NULL;
    tw->gcon = -1;
    q->twin = NULL;
    return 0;
}

int ag_faces_delete_connected(AG_PTR_RING** faces)
{
    AG_PTR_RING* head = faces ? *faces : NULL;
    if (!head)
        return 0;
    /* The list is closed before any link is cleared, so that a refused
     * record leaves every face as it was; it grows at its end while it is
     * walked. */
    AG_PTR_RING* p = head;
    do {
        face_detach w = {p->item, faces};
        if (ag_face_each_te(p->item, list_twin_face, &w) != 0)
            return -1;
        p = p->next;
    } while (p != *faces);
    do {
        face_detach w = {p->item, faces};
        /* detach_te answers 0 for every edge, so the walk does too. */
        (void)ag_face_each_te(p->item, detach_te, &w);
        p = p->next;
    } while (p != *faces);
    while (*faces) {
        AG_FACE* f = (*faces)->item;
        unlink_free(*faces, faces, (*faces)->next);
        ag_free(&f); /* unlinks it from its ring and shell */
    }
    return 0;
}
