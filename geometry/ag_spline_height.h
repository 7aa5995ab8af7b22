/* How a spline's height along a direction, h(t) = C(t) . d, behaves: the
 * points that cut it into pieces along which h is monotone, and the knots
 * that split it where h has an inflection inside a span, so that each span
 * meets any level at most twice. */
#ifndef QM_GEOMETRY_AG_SPLINE_HEIGHT_H
#define QM_GEOMETRY_AG_SPLINE_HEIGHT_H

#include "geometry/ag_spline.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Kinds of the height next to a monotone point. */
enum {
    AG_MONO_END = 3,    /* the start or end of an open spline */
    AG_MONO_SEAM = -3,  /* the seam of a closed spline */
    AG_MONO_NONE = -4,  /* no neighbour on that side */
    AG_MONO_FLAT = 0,   /* constant within 1e-6 along a control leg */
    AG_MONO_RISE = 1,   /* rising (falling: -1), from a leg's sign */
    AG_MONO_RISE_AT = 2 /* rising (falling: -2) next to a stationary point */
};

/* One cut of a spline into monotone pieces; the answer is a ring in
 * parameter order. */
typedef struct AG_MONO_PT {
    struct AG_MONO_PT* next;
    struct AG_MONO_PT* prev;
    AG_SPLINE* spline;
    int before, after;
    AG_CNODE* node; /* starts the span holding the point */
    double t;
} AG_MONO_PT;

/* The ring of monotone points of bs along d into *head (null for none:
 * a closed spline whose seam lies inside its only monotone stretch);
 * err 1 when a span cannot be extracted (the records made so far are
 * freed). The spline is left as it was. */
void ag_bs_monotone_pieces(const double* d, AG_SPLINE* bs, AG_MONO_PT** head, int* err);
/* The same for a spline of degree 1. */
void ag_bs_monotone_pieces_linear(const double* d, AG_SPLINE* bs, AG_MONO_PT** head);
/* The stationary points of the height h of one Bezier span (control
 * heights h[0..n], Cartesian; for a rational span its weights w, else
 * null) over [t0, t1]: params t0, the points, t1, with the kinds before
 * and after each (room for n + 2); the count. */
int ag_bs_span_crit(int n, const double* h, const double* w, double t0, double t1, double* params, int* before,
                    int* after);
/* A new record linked between prev and next (each may be null); it
 * becomes *head when that is empty. Null when memory runs out. */
AG_MONO_PT* ag_mono_pt_new(AG_SPLINE* bs, int before, int after, AG_CNODE* node, double t, AG_MONO_PT* prev,
                           AG_MONO_PT* next, AG_MONO_PT** head);
/* Frees *cur (the last record) and steps back to its prev; *head is
 * cleared when none is left. */
void ag_mono_pt_drop_last(AG_MONO_PT** head, AG_MONO_PT** cur);
/* Frees every record of a ring (or of a chain ending in null). */
void ag_mono_pt_ring_free(AG_MONO_PT* head);

/* The parameters (in the span's own interval) where the height of a
 * one-span spline along d has an inflection: their count, 0 when none or
 * the span cannot be analysed (degree above 31, or 21 when rational). The
 * span is turned into power form in place. roots needs room for 3 degree
 * values. */
int ag_bs_span_proj_inflections(AG_SPLINE* span, const double* d, double* roots);
/* Inserts a simple knot at each such point of every span of bs: the
 * number inserted, or -1 when an insertion was refused (the knots made
 * before it stay; the curve is the same). */
int ag_bs_split_at_proj_inflections(AG_SPLINE* bs, const double* d);

#ifdef __cplusplus
}
#endif

#endif
