/* Exact small geometry on points, lines, segments, planes and
 * parallelograms, and the predicates built on it: shapes of point triples,
 * collinearity and coplanarity, common planes, coincident lines and splines
 * that carry the same geometry. */
#ifndef QM_GEOMETRY_AG_PROXIMITY_H
#define QM_GEOMETRY_AG_PROXIMITY_H

#include "geometry/ag_spline.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Distances, feet and closest parameters -------------------------------- */

double ag_v_dist_line(const double* p, const double* q, const double* d, int n);
double ag_v3_dist_line(const double* p, const double* q, const double* d);
double ag_v_dist_plane(const double* p, const double* q, const double* normal, int n);
double ag_v3_project_plane(const double* p, const double* q, const double* normal, double* out);
double ag_v_project_line(const double* p, const double* q, const double* r, double* out, double* t, int n, int* flag);
double ag_v_project_segment(const double* p, const double* q, const double* r, double* out, double* t, int n,
                            int* flag);
int ag_line_line(const double* P, const double* U, const double* Q, const double* V, double* dist, double* P1,
                 double* Q1, int n);
double ag_seg_seg_dist2(const double* P, const double* U, double la, const double* Q, const double* V, double lb,
                        double* s, double* t, double* s2, double* t2, int* parallel, int* unique, int n);
double ag_pt_pgram_dist2(const double* P, const double* U, const double* V, const double* W, double a, double b,
                         const double* q, double* st);
double ag_seg_pgram_dist(const double* P, const double* W, const double* U, const double* V, double a, double b,
                         const double* Q, const double* D, double length);
int ag_pgram_pgram_near(const double* P1, const double* U1, const double* V1, double a1, double b1, const double* W1,
                        const double* P2, const double* U2, const double* V2, double a2, double b2, const double* W2,
                        double tol);

/* ---- Predicates ---------------------------------------------------------------- */

int ag_v_triangle_class(const double* P, const double* Q, const double* R, double angle, double ratio, int dim);
int ag_v_collinear3(const double* P, const double* Q, const double* R, int dim, int* flag);
int ag_line_coincident(const double* P, const double* D, const double* R, const double* S, const double* E, double tol,
                       int dim);
int ag_v_plane_normal4(const double* P, const double* Q, const double* R, const double* S, double* N);
int ag_v_coplanar4(const double* P, const double* Q, const double* R, const double* S);
int ag_v_on_plane(const double* P, const double* Q, const double* N);
int ag_v_segments_plane(const double* P, const double* Q, const double* R, const double* S, double* N);
int ag_v_quad_planar(const double* P, const double* Q, const double* R, const double* S);
int ag_bs_plane_normal(AG_SPLINE* bs, double* N);
int ag_bs_on_plane(const AG_SPLINE* bs, const double* P, const double* N);
int ag_bs_common_plane(AG_SPLINE* a, AG_SPLINE* b, double* N);
int ag_bs_same_geometry(const AG_SPLINE* a, const AG_SPLINE* b, double tol, int* result);
int ag_bez_same_geometry(const AG_SPLINE* a, const AG_SPLINE* b, double tol, int direction);
double ag_num_rel_diff(double a, double b, double c, double d, int mode, int* code);

#ifdef __cplusplus
}
#endif

#endif
