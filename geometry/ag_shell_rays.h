/* Ray tests on closed shells: whether a point lies inside, whether a shell
 * bounds a solid from outside or a cavity, and whether one shell lies
 * inside another. A ray is a straight edge from the point to a point
 * inside one of the shell's faces; the nearest face it meets decides. */
#ifndef QM_GEOMETRY_AG_SHELL_RAYS_H
#define QM_GEOMETRY_AG_SHELL_RAYS_H

#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 inside the region the closed shell encloses (for a cavity's shell,
 * whose outer flag is -1, the cavity itself), 0 outside (also for an open
 * shell or a point outside the shell's box), -1 on the shell, -2 when it
 * cannot be told (no point or shell, no box, a ray that cannot be made or
 * followed, or every ray degenerate). tol is the hit tolerance of the ray
 * against the faces. */
int ag_pt_in_shell(const double* p, AG_SHELL* shell, double tol);
/* Sets the shell's outer flag from a ray along a face's normal: 1 when the
 * ray leaves the shell's solid (an outer shell), -1 when it runs into it
 * (a cavity), 2 when every attempt was degenerate; 0 for an open shell
 * (answer 1) or one without faces (answer 0). A closed shell whose flag is
 * already set is left alone (answer 0); otherwise the answer is 1. */
int ag_shell_set_outer(AG_SHELL* shell);
/* 2 when a lies inside b, 1 when b lies inside a, else 0 (judged by each
 * shell's start point); -1 when a shell, its box or its start point is
 * missing, or where the start point lies cannot be told. */
int ag_shell_in_shell(AG_SHELL* a, AG_SHELL* b, double tol);

#ifdef __cplusplus
}
#endif

#endif
