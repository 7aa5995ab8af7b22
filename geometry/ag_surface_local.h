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

/* ---- Directions between 3D and the parameter plane ------------------------------ */

/* Least-squares a, b with p ~ a r + b q; 0 (a = b = 0) when the normal
 * equations are refused, else 1. */
int ag_v_decompose2(const double* p, const double* q, const double* r, double* a, double* b);
/* The unit (du, dv) whose image runs along p, a component below 10 eps
 * cleared; flag 1 reverses it. 0 done, 1 p has no tangential part, 2 both
 * partials vanish; err is cleared. */
int ag_srf_uv_dir(int flag, const double* p, const double* Su, const double* Sv, double* duv, int* err);
/* At (u, v): 0 (duv untouched) when p is normal to the surface or the
 * evaluation fails, else 1 with the unit direction of ag_srf_tan_to_uv
 * (its status in err). */
int ag_srf_dir_to_uv(AG_SURFACE* srf, const double* p, double u, double v, double* duv, int* err);
/* At (u, v) of any surface object: duv with du Su + dv Sv ~ p; 0 (duv
 * zero) when refused, else 1. */
int ag_srf_vec_to_uv(void* srf, const double* p, double u, double v, double* duv);
/* P and the unit tangent T of du Su + dv Sv at (u, v); 0 when it
 * vanishes. */
int ag_srf_uv_to_dir(AG_SURFACE* srf, double u, double v, const double* duv, double* P, double* T);

/* ---- Planar maps and the local height form ---------------------------------------- */

/* J's (1,0) and (0,1) vectors hold (x_u, y_u) and (x_v, y_v) of a map
 * (u, v) -> (x, y); Jinv's receive (u_x, v_x) and (u_y, v_y). 1 when the
 * determinant is exactly 0, else 0. */
int ag_jac2_inverse(AG_SNODE* J, AG_SNODE* Jinv);
/* The same with the second partials of order-2 grids: Jinv's (2,0), (1,1)
 * and (0,2) vectors receive those of the inverse map. 1 when singular. */
int ag_jac2_inverse_d2(AG_SNODE* J, AG_SNODE* Jinv);
/* From an order-2 partials grid D and a tangent frame e1, e2 with normal
 * n: the second derivatives of the surface as a height z(x, y) over the
 * tangent plane, z_xx into out[2][0], z_xy into out[1][1] (out[1][0]
 * cleared), z_yy into out[0][2] (out[0][0..1] cleared); 0. Partials whose
 * projections onto the frame do not span it give no height: 1, all five
 * 0, heard once (AG_LOCAL_HESSIAN_ERR / 1). */
enum { AG_LOCAL_HESSIAN_ERR = 7456 };
int ag_srf_local_hessian(AG_SNODE* D, const double* e1, const double* e2, const double* n, double** out);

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
