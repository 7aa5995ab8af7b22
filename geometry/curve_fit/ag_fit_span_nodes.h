/* The control points of a growing chain of rational spans, kept in order
 * while a fit halves its spans, and made into one spline at the end. */
#ifndef QM_GEOMETRY_CURVE_FIT_AG_FIT_SPAN_NODES_H
#define QM_GEOMETRY_CURVE_FIT_AG_FIT_SPAN_NODES_H

#include "geometry/ag_spline.h"

typedef struct AG_FIT_NODE {
    double P[3];
    double w;
    double t;
    int new_knot;
} AG_FIT_NODE;

typedef struct AG_FIT_NODES {
    AG_FIT_NODE* nodes;
    int n, cap, dim;
    int failed; /* memory ran out */
} AG_FIT_NODES;

/* Starts the chain at P0 with knot t0. */
void ag_fit_nodes_start(AG_FIT_NODES* b, int dim, const double* P0, double t0);
/* Appends a node; new_knot 0 repeats the previous node's knot double. */
void ag_fit_nodes_add(AG_FIT_NODES* b, const double* P, double w, double t, int new_knot);
/* Appends a rational cubic span ending at P1 with knot t1. */
void ag_fit_nodes_add_cubic(AG_FIT_NODES* b, const double* C1, double w1, const double* C2, double w2, const double* P1,
                            double t1);
/* The rational spline of the chain (degree 2 or 3), null when memory ran
 * out or the chain has no span. */
AG_SPLINE* ag_fit_nodes_spline(const AG_FIT_NODES* b, int degree);
void ag_fit_nodes_free(AG_FIT_NODES* b);

#endif
