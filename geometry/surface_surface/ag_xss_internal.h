/* Ring helpers shared by the surface/surface tracer's record files: every
 * record starts with its next and prev links. */
#ifndef QM_GEOMETRY_SURFACE_SURFACE_AG_XSS_INTERNAL_H
#define QM_GEOMETRY_SURFACE_SURFACE_AG_XSS_INTERNAL_H

#include <stddef.h>

/* A zeroed record of size bytes linked at the end of *phead's ring (its
 * first member when the ring was empty); null when allocation fails. */
void* ag_xss_ring_add(void* phead, size_t size);
/* Takes rec out of its ring and makes it a ring of one; answers its old
 * successor, or null when it was alone. */
void* ag_xss_ring_unlink(void* rec);
/* Frees every member of *phead's ring (each of size bytes) and clears the
 * head; each, when given, is called on a member before it is freed. */
void ag_xss_ring_free(void* phead, size_t size, void (*each)(void* rec));
/* Members of a ring (0 for null). */
int ag_xss_ring_count(const void* head);

#endif
