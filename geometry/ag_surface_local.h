/* Local geometry of a surface at one point: the point frame record that
 * ties a (u, v) point to the buffers of its point, partials and normal,
 * tangent directions in the parameter plane, and the principal curvatures
 * with their principal and asymptotic directions. */
#ifndef QM_GEOMETRY_AG_SURFACE_LOCAL_H
#define QM_GEOMETRY_AG_SURFACE_LOCAL_H

#include "geometry/ag_snode_deriv.h"
#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A surface point frame. It points at caller-owned buffers and frees
 * nothing; node is the corner of a small node grid whose Pw are P, Su and
 * Sv, so that the derivative evaluator writes straight into them. */
typedef struct AG_SSX_REC {
    AG_SURFACE* srf;
    double* uv;
    double* P;
    double* Su;
    double* Sv;
    double* N;
    AG_SNODE* node;
    AG_BOX* uvbox;
} AG_SSX_REC;

AG_SSX_REC* ag_ssx_rec_set(AG_SURFACE* srf, double* uv, double* P, double* Su, double* Sv, double* N, AG_SNODE* node,
                           AG_BOX* uvbox, AG_SSX_REC* rec);
/* The frame of the first patch at node0, taken as bilinear; 1 with a
 * regular normal, 0 otherwise (also for a zero-length first span, after
 * P and uv are written). */
int ag_ssx_rec_plane(AG_SSX_REC* rec);
/* n = unit(a x b), 0; for parallel tangents n = 0 and 1 (same sense) or
 * -1. */
int ag_v_unit_normal(const double* a, const double* b, double* n);
/* The unit (du, dv) whose image du Su + dv Sv runs along T projected onto
 * the tangent plane, snapped to an axis within 10 eps. Status 0, or 1
 * (no direction), 2 (both partials vanish), 3 (parallel partials) through
 * the error hook (5241). */
void ag_srf_tan_to_uv(const double* T, const double* Su, const double* Sv, double* d, int* status);

/* ---- Principal curvatures ----------------------------------------------------- */

/* Unit (du, dv) directions solving the principal (resp. asymptotic)
 * direction equation of the fundamental forms; their number 0..2, 0 with
 * a status when a direction does not normalise. */
int ag_principal_dirs(double E, double F, double G, double L, double M, double N, double* d1, double* d2, int* status);
int ag_asymptotic_dirs(double L, double M, double N, double* d1, double* d2, int* status);
/* At rec's uv (evaluated on std_srf when given, else on rec's surface):
 * curvatures k[2], principal directions in 3D pdir[2][3] and (u, v)
 * puv[2][2], asymptotic ones adir[2][3] and auv[2][2]. Returns 1 when both
 * curvatures share a sign, -1 when they differ, 0 otherwise or with fewer
 * than two principal directions. Status 0, 1 or 2 (a direction equation
 * failed), 3 or 4 (a direction has no 3D image). */
int ag_srf_curvatures(AG_SSX_REC* rec, AG_SURFACE* std_srf, double* k, double (*pdir)[3], double (*puv)[2],
                      double (*adir)[3], double (*auv)[2], int* status);

/* ---- Directions at poles ----------------------------------------------------- */

/* For a point P at a pole of the surface and a 3D direction d: the (u, v)
 * on the collapsed side and the parameter direction leaving the pole (or,
 * with arrive, entering it) whose tangent runs along d within half a
 * degree. 1 when found, 0 otherwise; err is set when a span patch cannot
 * be made. */
int ag_srf_pole_dir(AG_SURFACE* srf, const double* P, const double* d, int arrive, double* uv, double* duv, int* err);
/* Candidate directions of one Bezier patch at its pole side (0 v start, 1
 * u end, 2 v end, 3 u start): the roots of the tangent's component along
 * d (mode 1) or across it in the tangent plane (otherwise). The count,
 * at most 33. */
int ag_srf_patch_pole_dirs(AG_SURFACE* patch, const double* d, int mode, int side, double* u, double* v, double* du,
                           double* dv);

#ifdef __cplusplus
}
#endif

#endif
