/* The allocator behind every ring record of the intersection code: a
 * record whose first two fields are its next and prev links. */
#include "geometry/ag_intersect.h"

typedef struct ring_links {
    struct ring_links* next;
    struct ring_links* prev;
} ring_links;

void* ag_ring_insert_new(void* next, void* prev, size_t size)
{
    ring_links* r = ag_alloc(size);
    if (!r)
        return NULL;
    ring_links *n = next, *p = prev;
    if (n && !p)
        p = n->prev;
    else if (p && !n)
        n = p->next;
    if (!n || !p) {
        /* Neither neighbour: a ring of one. */
        r->next = r->prev = r;
        return r;
    }
    r->next = n;
    r->prev = p;
    p->next = r;
    n->prev = r;
    return r;
}
