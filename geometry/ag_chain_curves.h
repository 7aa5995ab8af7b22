/* Curves from the surface/surface tracer's finished point segments: each
 * chain of traced points becomes one 3D curve of rational cubic spans,
 * one spline per run of points traced in the same span pair, recorded as
 * a curve segment of the result header. */
#ifndef QM_GEOMETRY_AG_CHAIN_CURVES_H
#define QM_GEOMETRY_AG_CHAIN_CURVES_H

#include "geometry/ag_param_fit.h"
#include "geometry/ag_xss_box_tree.h"
#include "geometry/ag_xss_work.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Points the step's start slots at p's point, tangent and (u, v) and
 * (u, v) direction on A and on B, its end slots at q's; the middle slots
 * are left as they are. */
void ag_x_chain_step_set(AG_SSXD* p, AG_SSXD* q, AG_X_STEP* step);

/* The spline of the run first..last (along next) of one span pair,
 * marched on the whole surfaces, or with forms set on the power forms of
 * the leaves' patches (null when a leaf has none). The s_e_i of a point
 * marks skipped steps: positive, the step from it is skipped and the
 * point after it, which must be negative, starts the next one. Null for
 * an empty run, a run of one point, a refused step or an error (err set
 * by the span builders). */
AG_SPLINE* ag_x_chain_run_spline(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_XSS_BOX_NODE* leafA, AG_XSS_BOX_NODE* leafB,
                                 AG_SSXD* first, AG_SSXD* last, double tol, int refine, int forms, int* err);

/* The 3D curve of a segment's chain: its runs' splines, in order, joined
 * where they meet end to end, parameters from 0. A run that fits neither
 * on the surfaces nor on the patches' power forms refuses the chain
 * (AG_XSS_ERR_UNTRACED through the error hook): the curve would miss a
 * piece of the intersection. Null for no chain, a chain of one point or
 * an error. refine: every span passes the recursive accuracy check. */
AG_CURVE* ag_x_chain_curve(AG_XSS_BISPAN* work, double tol, AG_PSEG* pseg, int refine, int* err);

/* Replaces the header's curve segments by those of the segments psegs
 * (a ring; the header's own pseg0 ring holds the marching code's
 * records), fitted to the header's ftol, both surfaces treated as closed
 * rather than periodic meanwhile. The count made; an error (err set, -1
 * when a record cannot be allocated) ends the walk, the segments made
 * so far kept. */
int ag_x_chains_to_csegs(AG_XSS_BISPAN* work, AG_XSS_HEADER* hdr, AG_PSEG* psegs, int refine, int* err);

/* Periodic directions (form 2) of srf become closed (1) while a chain is
 * traced on it; saved keeps the old forms for ag_srf_forms_restore. */
void ag_srf_forms_closed(AG_SURFACE* srf, int saved[2]);
void ag_srf_forms_restore(AG_SURFACE* srf, const int saved[2]);

#ifdef __cplusplus
}
#endif

#endif
