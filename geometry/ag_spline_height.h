/* How a spline's height along a direction, h(t) = C(t) . d, behaves: the
 * knots that split it where h has an inflection inside a span, so that
 * each span meets any level at most twice. */
#ifndef QM_GEOMETRY_AG_SPLINE_HEIGHT_H
#define QM_GEOMETRY_AG_SPLINE_HEIGHT_H

#include "geometry/ag_spline.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The parameters (in the span's own interval) where the height of a
 * one-span spline along d has an inflection: their count, 0 when none or
 * the span cannot be analysed (degree above 31, or 21 when rational). The
 * span is turned into power form in place. roots needs room for 3 degree
 * values. */
int ag_bs_span_proj_inflections(AG_SPLINE* span, const double* d, double* roots);
/* Inserts a simple knot at each such point of every span of bs: the
 * number inserted. */
int ag_bs_split_at_proj_inflections(AG_SPLINE* bs, const double* d);

#ifdef __cplusplus
}
#endif

#endif
