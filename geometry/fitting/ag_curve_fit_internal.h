/* Helpers shared by the curve-from-points sources of the construction
 * module. */
#ifndef QM_GEOMETRY_FITTING_AG_CURVE_FIT_INTERNAL_H
#define QM_GEOMETRY_FITTING_AG_CURVE_FIT_INTERNAL_H

#include "geometry/ag_curve_fit.h"

/* Knots of bs from a chain of at least spans + 1 points by the kind of
 * ag_bs_knots_from_points; -1 when it could not be done. */
int ag_cpoints_to_knots(AG_SPLINE* bs, AG_CPOINT* first, int kind);

/* Reports refused work memory through the error hook (detail as listed
 * with AG_FIT_MEMORY_ERR) and answers AG_FIT_REFUSED. */
int ag_fit_refused(int detail);

/* Reports a source that cannot be evaluated where it is sampled (detail as
 * listed with AG_FIT_SAMPLE_ERR) and answers -1: its samples would be
 * values never written. */
int ag_fit_unreadable(int detail);

/* Makes a periodic cubic's control points repeat: CV_0 and CV_s become
 * equal (CV_s copied from CV_0, or CV_0 from CV_s when from_end is set),
 * then CV_(s+1) = CV_1 and CV_(s+2) = CV_2. */
void ag_periodic_close_cvs(AG_SPLINE* bs, int from_end);

static inline double ag_fit_knot(const AG_CNODE* q) { return *q->t; }

static inline AG_CNODE* ag_fit_step(AG_CNODE* q, int k)
{
    for (; q && k > 0; --k)
        q = q->next;
    for (; q && k < 0; ++k)
        q = q->prev;
    return q;
}

#endif
