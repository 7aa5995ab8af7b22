/* Helpers the topology's sources share: the print hook with a format, the
 * check runner's failure rule and ring walks over the records' links. */
#ifndef QM_GEOMETRY_TOPOLOGY_AG_TOPO_INTERNAL_H
#define QM_GEOMETRY_TOPOLOGY_AG_TOPO_INTERNAL_H

#include "geometry/ag_topology.h"
#include "geometry/kernel/ag_internal.h"

/* One formatted line through the kernel's print hook. */
void ag_topo_sayf(const char* format, ...) __attribute__((format(printf, 1, 2)));

/* Inside a check runner with `first`, `report`, `ob` and `level` in scope:
 * the first failure is kept; a check returns it at once, a report prints
 * it and goes on. */
#define AG_TOPO_FAIL(n)                   \
    do {                                  \
        if (!first)                       \
            first = (n);                  \
        if (!report)                      \
            return (n);                   \
        ag_print_message(ob, (n), level); \
    } while (0)

/* Members of a ring from its first one, stopping at the return to it or at
 * a null link; at most `limit` are counted so a broken ring cannot loop. */
int ag_topo_ring_count(void* first);
/* The i-th member from first along next (negative i: along prev); null
 * past an open end. */
void* ag_topo_ring_child(void* first, int i);
/* 1 when walking next from first returns to it. */
int ag_topo_ring_closed(void* first);

/* Frees the ring's members from first on, each detached from the ring and
 * its owner before it goes; -1 when one could not be freed. */
int ag_topo_ring_free(void* first);

/* Appends a lone record (a ring of one) at the end of the ring *phead. */
void ag_topo_ring_append(void* phead, void* member);

/* Shell order (or face order) position lists: up to this many entries live
 * on the stack, more are allocated. */
#define AG_TOPO_STACK_POSITIONS 128

/* Every tedge of a face in face order into list (room n); the count. */
int ag_topo_face_tedges(AG_FACE* face, AG_TEDGE** list, int n);

/* Twin lists of the streams (ag_twin_positions.c). positions[i]: 1-based
 * position of list[i]'s twin in the list, 0 when it is not there. */
int ag_topo_twin_positions(AG_TEDGE** list, int n, int* positions);
/* Writes the count (0 when only_if_any and no twin is in the list) and the
 * positions. */
int ag_topo_write_twins(AG_TEDGE** list, int n, int only_if_any, void* stream);
/* Reads n positions and links the pairs; -1 for a value out of range or a
 * pair that does not name each other (no link is made then). */
int ag_topo_read_twins(void* stream, AG_TEDGE** list, int n);
/* An edge list of n entries: the caller's stack array or an allocation. */
AG_TEDGE** ag_topo_tedge_list(AG_TEDGE** local, int n);
void ag_topo_tedge_list_free(AG_TEDGE** list, AG_TEDGE** local, int n);
/* A box of the streams: the dimension (0: none) and the corners; a box
 * of another dimension than wanted is dropped. */
int ag_topo_read_box(void* stream, AG_BOX** out, int want);
/* The end-tangent rule the kernel calls through its state record. */
int ag_topo_unit_tan_at_end(void* ob, double t, int side, double* T);
/* The topology branch of the curve converter (trimming edges, loops). */
int ag_topo_crv_from_obj(void* ob, void** out);
/* An edge turned round: its pedge reversed onto the negated range,
 * revedge toggled and its ring links exchanged. */
void ag_topo_te_reverse(AG_TEDGE* te);
/* A shell's outer flag after an edit: 0 without faces or with a free
 * edge, else the closed value it had (1 when it was 0). */
void ag_topo_shell_update(AG_SHELL* shell);
#endif
