/* Helpers shared by the surface/surface tracer's files: rings (every
 * record starts with its next and prev links) and the crossings of a
 * patch's edge or cut hidden in a touching point. */
#ifndef QM_GEOMETRY_SURFACE_SURFACE_AG_XSS_INTERNAL_H
#define QM_GEOMETRY_SURFACE_SURFACE_AG_XSS_INTERNAL_H

#include <stddef.h>

#include "geometry/ag_curve_surface.h"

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

/* The points of work (a span along edge e of the patch own, against the
 * other patch) with each touch that stands for crossings beside it
 * replaced by them, and each touch at a corner that a crossing past the
 * corner on the iso-line of whole answers for dropped (see the source;
 * whole null: none is); 0, or 1 when a point cannot be made. */
int ag_xss_touch_crossings(AG_XCS_WORK* work, AG_SURFACE* own, int e, AG_SURFACE* whole);
/* The crossings where the gap between work's span and patch changes sign
 * between n + 1 even samples, added unless the ring holds them (a near
 * tangent crossing the span/patch search may miss); 0, or 1 when a point
 * cannot be made. */
int ag_xss_scan_crossings(AG_XCS_WORK* work, int n);

#endif
