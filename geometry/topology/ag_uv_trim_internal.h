/* Helpers the parameter-space loop queries share: control points in
 * Cartesian form and the walk on along a loop past a vertex. */
#ifndef QM_GEOMETRY_TOPOLOGY_AG_UV_TRIM_INTERNAL_H
#define QM_GEOMETRY_TOPOLOGY_AG_UV_TRIM_INTERNAL_H

#include "geometry/ag_spline.h"
#include "geometry/ag_uv_trim.h"

/* The (u, v) of a control point of a 2D spline (homogeneous points divided
 * by their weight). */
static inline void ag_uv_cv(const AG_SPLINE* bs, const double* Pw, double* out)
{
    double w = bs->rat == -1 && Pw[2] != 0.0 ? Pw[2] : 1.0;
    out[0] = Pw[0] / w;
    out[1] = Pw[1] / w;
}

/* First (F) and last (L) control points; 0 when the spline has none. */
int ag_uv_ends(const AG_SPLINE* bs, double* F, double* L);

/* Where the line of coordinate a = X meets the box of the spline's end
 * points (into mn, mx): 1 inside its range by tol, 2 at its low end, 3 at
 * its high end, 0 beyond it or without control points. */
int ag_uv_line_meets(AG_SPLINE* bs, int a, double X, double tol, double* mn, double* mx);

/* From the spline bs of te's pedge on along the loop (the next spline of
 * the curve, after its last the first of the next edge's curve), past every
 * spline whose last control point lies within tol of x in coordinate axis.
 * The spline where the walk stops, with its edge in *te_out; null when the
 * walk comes back to bs or meets a missing edge or curve. */
AG_SPLINE* ag_uv_walk_past(AG_TEDGE* te, AG_SPLINE* bs, int axis, double x, double tol, AG_TEDGE** te_out);

/* The spans of a spline of degree 3 and up ending by t_end whose control
 * polygons turn in u or v, though the curve does not, refined by
 * ag_pbs_refine_monotone; 0, or -1 when the refinement failed (the spline
 * as it was). */
int ag_pbs_refine_runs(AG_SPLINE* bs, double t_end, double tol, int* err);

#endif
