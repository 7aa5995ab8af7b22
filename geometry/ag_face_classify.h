/* Points against trimmed faces in 3D: the signed distance of a surface
 * point from a trimming edge, the classification of a (u, v) point with the
 * nearest edge, and the closest points of a face and of a shell. */
#ifndef QM_GEOMETRY_AG_FACE_CLASSIFY_H
#define QM_GEOMETRY_AG_FACE_CLASSIFY_H

#include "geometry/ag_uv_trim.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The work record of ag_te_signed_dist; the caller sets te, uv and tol. */
typedef struct AG_TE_DIST {
    AG_TEDGE* te;
    int flag;     /* 1 when dist is valid */
    double uv[2]; /* the query point on te's surface */
    double tol;
    AG_FACE* face;
    AG_SURFACE* srf;
    double S[3]; /* surface point at uv */
    double t;    /* closest point's parameter on the 3D curve */
    double t2d;  /* ... on te's pedge */
    double ttw;  /* ... on the twin's pedge */
    double C[3]; /* the closest point */
    double T[3]; /* unit tangent there, along the 3D curve */
    double dist; /* positive when S - C points along N x T' (T' in te's direction): the inner side */
    int end;     /* 0 interior; -1 / +1 the start / end of te in its own direction */
} AG_TE_DIST;

/* Fills the record for a surface point within the edge's tolerances of its
 * 3D curve (flag 0 when it is farther). *status 0, or 1 an unknown edge
 * class, 3 a zero tangent, 4 an evaluation failure, 5 the nearest point
 * on the edge could not be had (a box or segment refused). */
void ag_te_signed_dist(AG_TE_DIST* rec, int* status);

/* The code of (u, v) on the face: -4 no surface point, -3 outside by
 * parity, -2 outside beyond tol of the nearest edge, -1 on an edge on its
 * outer side, 1 on an edge or on its inner side, 2 inside beyond tol, 3
 * inside by parity, 4 on a loop by parity without an edge near enough. For
 * a point near an edge, that edge, the parameters on its 3D curve and pedge,
 * the closest 3D point and the signed distance (clamped to -1 / 1 beyond
 * tol; parity answers give 1, -1 or 0). *err 0, 1 on a loop by parity, 2 a
 * distance failed, 3 the parity test reported a problem, 4 an edge's box
 * or its nearest point could not be had (the code then -4). Returns the
 * code. */
int ag_face_classify_uv(AG_FACE* face, const double* uv, double tol, int* code, double* C, AG_TEDGE** te_out,
                        double* t_out, double* t2d_out, double* dist, int* err);

/* The (u, v) of the face's point nearest P: the surface's when it lies on
 * the face, else the nearest edge point's. 1 on success. */
int ag_face_closest_pt(AG_FACE* face, const double* P, double* uv);

/* The face of the shell nearest P (*face_io in: a start face), its (u, v),
 * point Q and distance (-1 when none). 1 when one was found. */
int ag_shell_closest_pt(AG_SHELL* shell, const double* P, AG_FACE** face_io, double* uv, double* Q, double* dist);

#ifdef __cplusplus
}
#endif

#endif
