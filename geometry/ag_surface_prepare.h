/* Bringing surfaces to agreement before they are joined: a rectangular
 * grid of patches given common degrees, rationality, parametrisation,
 * knots, weights, shared edges and matched parameter speeds, step by step;
 * the same for a pair of surfaces; knot merging between two surfaces and
 * the mean length of a surface's iso-curves. */
#ifndef QM_GEOMETRY_AG_SURFACE_PREPARE_H
#define QM_GEOMETRY_AG_SURFACE_PREPARE_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Codes of ag_srf_grid_prepare's status. */
enum {
    AG_PREP_DEGREE_LIMIT = 201, /* a common degree would be 32 or more */
    AG_PREP_RAISE_U = 202,
    AG_PREP_RAISE_V = 203,
    AG_PREP_NO_MEMORY = 301, /* making the patches rational ran out of memory */
    AG_PREP_U_KNOTS = 601,   /* a common u (v) knot could not be inserted (memory) */
    AG_PREP_V_KNOTS = 701,
    AG_PREP_NOT_RATIONAL = 801,
    AG_PREP_U_SPEED = 1001, /* u derivatives across a column boundary too different */
    AG_PREP_V_SPEED = 1101,
    AG_PREP_NOT_EVALUATED = 1201 /* a patch could not be evaluated */
};
/* The error hook's code for a patch that could not be evaluated, detail
 * the step. */
enum { AG_PREP_ERR = 7453 };

/* Step 1..11 on the grid p[row][col] of n rows and count columns (u runs
 * along a row): 1 clamp ends, 2 common degrees, 3 common rationality, 4
 * column and 5 row parametrisation, 6 common u knots per column, 7 v knots
 * per row, 8 matching weights, 9 shared edges, 10 matched u and 11 v
 * speed. A negative step -k runs steps 1..min(k, 11) and stops after the
 * first that fails; 0 and above 11 do nothing. *status is 0 or the code
 * of the failure; the surfaces changed before a failure stay changed. */
void ag_srf_grid_prepare(AG_SURFACE*** p, int count, int n, int step, int* status);
/* Every distinct interior u (v) knot of src, with its multiplicity, into
 * dst; the number of copies inserted, -1 when memory runs out (the knots
 * made before stay). */
int ag_srf_merge_knots_into_u(AG_SURFACE* src, AG_SURFACE* dst, double tol);
int ag_srf_merge_knots_into_v(AG_SURFACE* src, AG_SURFACE* dst, double tol);
/* The mean chord length of count (at least 1) iso-curves dividing the u
 * domain (flag set: curves of constant u) or the v domain evenly; 0 for a
 * null surface or when a curve's point cannot be evaluated. */
double ag_srf_mean_iso_length(AG_SURFACE* srf, int flag, int count);
/* Makes *pa and *pb compatible in both directions (the grid preparation's
 * steps 1..7 with the pair as one column, then as one row) and gives b the
 * domain of a. 0, or -1 with *failed 1 or 2 naming the failing pass. */
int ag_srf_pair_match(AG_SURFACE** pa, AG_SURFACE** pb, int* failed);

#ifdef __cplusplus
}
#endif

#endif
