/* The kernel's named constants, shared by the record code and the free
 * numeric routines. */
#ifndef QM_GEOMETRY_AG_CONSTANTS_H
#define QM_GEOMETRY_AG_CONSTANTS_H

/* The most coordinates a point may have where a routine keeps points in
 * fixed-size local arrays; such routines refuse (or go to the heap for) a
 * record of higher dimension. */
#define AG_MAX_DIM 16

#define AG_PI 3.14159265358979323846
#define AG_DEG_TO_RAD 0.017453292519943295
/* Unit roundoff of a double, 2^-52. */
#define AG_EPS 2.220446049250313e-16
/* The standard parameter and point-distance tolerances: the start values
 * of ag_tol.param and ag_tol.dist, and the fixed tolerances of routines that
 * do not follow the settings. */
#define AG_PARAM_TOL 1e-10
#define AG_DIST_TOL 1e-6

#endif
