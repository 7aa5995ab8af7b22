/* Ring helpers of the surface/surface tracer's records. */
#include "geometry/surface_surface/ag_xss_internal.h"

#include <string.h>

#include "geometry/ag_intersect.h"

/* Keeps circular doubly linked rings of any record type by viewing each record through its first
   two pointers, so a record must begin with next and prev, in that order; an empty ring is a null
   head. */
typedef struct links {
    struct links* next;
    struct links* prev;
} links;

void* ag_xss_ring_add(void* phead, size_t size)
{
    links** head = phead;
    links* r = ag_ring_insert_new(*head, NULL, size);
    if (!r)
        return NULL;
    /* The memset clears the whole record, links included, so the links set at insertion are saved
       first and put back. */
    links* next = r->next;
    links* prev = r->prev;
    memset(r, 0, size);
    r->next = next;
    r->prev = prev;
    if (!*head)
        *head = r;
    return r;
}

/* Does not touch the caller's head: when rec was the head, the caller must store the returned
   successor, or NULL once the ring is empty. */
void* ag_xss_ring_unlink(void* rec)
{
    links* r = rec;
    links* next = r->next;
    if (!next || next == r) {
        r->next = r->prev = r;
        return NULL;
    }
    next->prev = r->prev;
    r->prev->next = next;
    r->next = r->prev = r;
    return next;
}

void ag_xss_ring_free(void* phead, size_t size, void (*each)(void* rec))
{
    links** head = phead;
    links* first = *head;
    if (!first)
        return;
    /* Open the ring so that the walk ends at a null link. */
    first->prev->next = NULL;
    for (links* r = first; r;) {
        /* Read before the record is released, since r cannot be followed afterwards. */
        links* next = r->next;
        if (each)
            each(r);
        void* p = r;
        ag_dealloc(&p, size);
        r = next;
    }
    *head = NULL;
}

int ag_xss_ring_count(const void* head)
{
    int n = 0;
    const links* first = head;
    for (const links* r = first; r; r = r->next == first ? NULL : r->next)
        ++n;
    return n;
}
