/* Ring walks shared by the topology records, which all begin with their
 * type id, the next and prev links and their owner, and the print helper. */
#include <stdarg.h>
#include <stdio.h>

#include "geometry/topology/ag_topo_internal.h"

/* Walks, frees and extends the linked rings of topology records through this common head, whose
   field order the records must share. Most walks accept both a closed ring and an open chain,
   ending at the return to the first member or at a null link. */
typedef struct ring_record {
    int type;
    struct ring_record* next;
    struct ring_record* prev;
    void* owner;
} ring_record;

/* Rings longer than this are taken as broken. */
#define RING_LIMIT 100000000

void ag_topo_sayf(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    /* Longer text is cut to 255 characters and the terminator. */
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    ag_call_print_fn(line);
}

int ag_topo_ring_count(void* first)
{
    ring_record* q = first;
    int n = 0;
    while (q && n < RING_LIMIT) {
        ++n;
        q = q->next;
        if (q == first)
            break;
    }
    return n;
}

/* Steps wrap round a closed ring: among three members, 4 gives the same one as 1, and -1 gives the
   last. */
void* ag_topo_ring_child(void* first, int i)
{
    ring_record* q = first;
    for (; q && i > 0; --i)
        q = q->next;
    for (; q && i < 0; ++i)
        q = q->prev;
    return q;
}

int ag_topo_ring_closed(void* first)
{
    ring_record* q = first;
    for (int n = 0; q && n < RING_LIMIT; ++n) {
        q = q->next;
        if (q == first)
            return 1;
    }
    return 0;
}

int ag_topo_ring_free(void* first)
{
    ring_record* q = first;
    int result = 0;
    /* Opening the ring at its last member lets the forward walk end at null, without comparing
       against a first member that is already freed. */
    if (q && q->prev)
        q->prev->next = NULL;
    while (q) {
        ring_record* next = q->next;
        q->next = q->prev = NULL;
        q->owner = NULL;
        /* The next member must not keep a link to the record about to be freed. */
        if (next)
            next->prev = NULL;
        void* member = q;
        if (ag_free(&member) != 0)
            result = -1;
        q = next;
    }
    return result;
}

void ag_topo_ring_append(void* phead, void* member)
{
    ring_record** head = phead;
    ring_record* m = member;
    if (!*head) {
        *head = m;
        m->next = m->prev = m;
        return;
    }
    /* The head's prev link is the last member, so no walk is needed, but the ring must be closed.
       The member's owner is left for the caller to set. */
    ring_record* last = (*head)->prev;
    m->prev = last;
    m->next = *head;
    last->next = m;
    (*head)->prev = m;
}

int ag_topo_face_tedges(AG_FACE* face, AG_TEDGE** list, int n)
{
    int count = 0;
    AG_BOUNDARY* b = face ? face->ob : NULL;
    while (b) {
        AG_TEDGE* te = b->te0;
        while (te) {
            /* Counting goes on past n, so a null list yields the size needed, and a result above n
               means the list was cut short. */
            if (list && count < n)
                list[count] = te;
            ++count;
            te = te->next;
            if (te == b->te0)
                break;
        }
        b = b->next;
        if (b == face->ob)
            break;
    }
    return count;
}

int ag_te_count_in_face(AG_FACE* face) { return ag_topo_face_tedges(face, NULL, 0); }

void* ag_list_nth(int n, void* record)
{
    ring_record* first = record;
    ring_record* q = first;
    for (int i = 1; q && i < n; ++i) {
        q = q->next;
        /* Coming back to the first member means n exceeds the ring's length, so unlike
           ag_topo_ring_child this does not wrap: with three members, n = 3 gives the last and n =
           4 gives NULL. */
        if (q == first)
            return NULL;
    }
    return n >= 1 ? q : NULL;
}
