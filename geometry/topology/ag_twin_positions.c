/* Twin lists of the face and shell streams: each trimming edge of a list
 * written as the 1-based position of its twin in the same list (0 when the
 * twin is elsewhere or absent), and read back into twin links. The lists
 * live on the stack up to a fixed size and are allocated beyond it. */
#include <stdlib.h>
#include <string.h>

#include "geometry/topology/ag_topo_internal.h"

typedef struct slot {
    const AG_TEDGE* te;
    int index;
} slot;

static int by_address(const void* a, const void* b)
{
    const AG_TEDGE *x = ((const slot*)a)->te, *y = ((const slot*)b)->te;
    return x < y ? -1 : x > y ? 1 : 0;
}

int ag_topo_twin_positions(AG_TEDGE** list, int n, int* positions)
{
    slot local[AG_TOPO_STACK_POSITIONS];
    slot* slots = n <= AG_TOPO_STACK_POSITIONS ? local : ag_alloc((size_t)n * sizeof(slot));
    if (!slots)
        return -1;
    for (int i = 0; i < n; ++i) {
        slots[i].te = list[i];
        slots[i].index = i;
    }
    qsort(slots, (size_t)n, sizeof(slot), by_address);
    for (int i = 0; i < n; ++i) {
        positions[i] = 0;
        if (!list[i]->twin)
            continue;
        slot key = {list[i]->twin, 0};
        const slot* hit = bsearch(&key, slots, (size_t)n, sizeof(slot), by_address);
        if (hit)
            positions[i] = hit->index + 1;
    }
    if (slots != local) {
        void* p = slots;
        ag_dealloc(&p, (size_t)n * sizeof(slot));
    }
    return 0;
}

int ag_topo_read_twins(void* stream, AG_TEDGE** list, int n)
{
    int local[AG_TOPO_STACK_POSITIONS];
    int* pos = n <= AG_TOPO_STACK_POSITIONS ? local : ag_alloc((size_t)n * sizeof(int));
    if (!pos)
        return -1;
    int ok = ag_read_int32s(pos, n, stream) == n;
    for (int i = 0; ok && i < n; ++i)
        if (pos[i] < 0 || pos[i] > n || pos[i] == i + 1)
            ok = 0;
    /* A pair must name each other, so that freeing either side reaches the
     * one partner that points at it. */
    for (int i = 0; ok && i < n; ++i)
        if (pos[i] && pos[pos[i] - 1] != i + 1)
            ok = 0;
    for (int i = 0; ok && i < n; ++i)
        if (pos[i] && list[pos[i] - 1]->twin && list[pos[i] - 1]->twin != list[i])
            ok = 0;
    for (int i = 0; ok && i < n; ++i)
        if (pos[i])
            list[i]->twin = list[pos[i] - 1];
    if (pos != local) {
        void* p = pos;
        ag_dealloc(&p, (size_t)n * sizeof(int));
    }
    return ok ? 0 : -1;
}

int ag_topo_write_twins(AG_TEDGE** list, int n, int only_if_any, void* stream)
{
    int local[AG_TOPO_STACK_POSITIONS];
    int* pos = n <= AG_TOPO_STACK_POSITIONS ? local : ag_alloc((size_t)n * sizeof(int));
    if (!pos)
        return -1;
    int r = ag_topo_twin_positions(list, n, pos);
    int any = 0;
    for (int i = 0; r == 0 && i < n; ++i)
        any |= pos[i] != 0;
    int count = only_if_any && !any ? 0 : n;
    if (r == 0 && (ag_write_int32s(&count, 1, stream) != 1 || ag_write_int32s(pos, count, stream) != count))
        r = -1;
    if (pos != local) {
        void* p = pos;
        ag_dealloc(&p, (size_t)n * sizeof(int));
    }
    return r;
}

AG_TEDGE** ag_topo_tedge_list(AG_TEDGE** local, int n)
{
    return n <= AG_TOPO_STACK_POSITIONS ? local : ag_alloc((size_t)n * sizeof(AG_TEDGE*));
}

void ag_topo_tedge_list_free(AG_TEDGE** list, AG_TEDGE** local, int n)
{
    if (list && list != local) {
        void* p = list;
        ag_dealloc(&p, (size_t)n * sizeof(AG_TEDGE*));
    }
}
