/* Cylinder/plane and cylinder/cylinder faces: the classifiers say how the
 * surfaces meet; generator lines become straight edges, a plane's ellipse
 * or circle goes to the conic edges, and cylinders meeting in general
 * curves are left to the general surface/surface intersection. */
#include <string.h>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_xff.h"

/* Side values +-2 for both sides of each face along a touching line. */
static void touch_sides(int hA, int hB, AG_XFF_SIDES* s) { *s = (AG_XFF_SIDES){1, hA, hA, hB, hB}; }

/* The touching generator P..Q, followed in the direction of the pair's
 * first crossing vertex. */
void ag_xff_touch_line(const AG_XFF_PAIR* pair, const AG_PAIR_LINES* lines, const AG_XFF_SIDES* sides, AG_TEDL** ringA,
                       AG_TEDL** ringB, int* err)
{
    if (ag_v_dist(lines->P, lines->Q, 3) < ag_tol.dist)
        return;
    ag_xff_line_edges(pair, lines->P, pair->verts->T, ag_tol.dist, AG_XFF_COS_TOL, sides, ringA, ringB, err);
}

/* The two generators P (along R) and S (along P3), both turned with flip. */
void ag_xff_two_lines(const AG_XFF_PAIR* pair, AG_PAIR_LINES* lines, int flip, AG_TEDL** ringA, AG_TEDL** ringB,
                      int* err)
{
    if (flip) {
        ag_v_neg(lines->R, lines->R, 3);
        ag_v_neg(lines->P3, lines->P3, 3);
    }
    ag_xff_line_edges(pair, lines->P, lines->R, ag_tol.dist, AG_XFF_COS_TOL, &ag_xff_transversal, ringA, ringB, err);
    ag_xff_line_edges(pair, lines->S, lines->P3, ag_tol.dist, AG_XFF_COS_TOL, &ag_xff_transversal, ringA, ringB, err);
}

void ag_xff_cyl_plane(const AG_XFF_PAIR* pair, double ftol, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    *ringA = *ringB = NULL;
    AG_FACE *fA = pair->faceA, *fB = pair->faceB;
    if (!pair->verts || ag_xff_special_kind(fA->srf, err) != AG_SRF_CYLINDER ||
        !ag_xff_srf_is_plane(fB->srf, err))
        return;
    const AG_CYLINDER_DATA* cyl = ag_xff_special_record(fA->srf, err);
    const AG_PLANE_DATA* pln = cyl && !*err ? ag_xff_special_record(fB->srf, err) : NULL;
    if (!pln || *err)
        return;
    AG_PAIR_LINES lines;
    memset(&lines, 0, sizeof lines);
    const int kind = ag_x_pln_cyl_class(pln, cyl, ag_tol.dist, &lines);
    if (kind == 1 || kind == 2) {
        AG_XFF_CONIC cc = {pair, {0}, kind, ftol, cyl, pln, ringA, ringB, err};
        ag_v_copy(lines.P4, cc.C, 3);
        ag_xff_cyl_plane_conic(&cc);
    } else if (kind == 3 || kind == 4) {
        const int h = (cyl->sense == 1) == (fA->flipnorm != 0) ? 2 : -2;
        const int l = (kind == 3) == (fA->flipnorm == fB->flipnorm) ? -h : h;
        AG_XFF_SIDES sides;
        touch_sides(h, l, &sides);
        ag_xff_touch_line(pair, &lines, &sides, ringA, ringB, err);
    } else if (kind == 5) {
        ag_xff_two_lines(pair, &lines, fA->flipnorm == fB->flipnorm, ringA, ringB, err);
    }
}

/* The side value of a face on a line where two cylinders touch. */
static int cyl_touch_sides(int kind, int cA, int cB, int small, int* sB)
{
    if (kind == 4) {
        const int s = cA && cB ? -2 : cA ? (small ? 2 : -2) : cB ? (small ? -2 : 2) : 2;
        *sB = s;
        return s;
    }
    if (cA == cB) {
        const int s = cA ? (small ? 2 : -2) : (small ? -2 : 2);
        *sB = -s;
        return s;
    }
    *sB = cA ? 2 : -2;
    return -*sB;
}

int ag_xff_cyl_cyl(const AG_XFF_PAIR* pair, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    *ringA = *ringB = NULL;
    AG_FACE *fA = pair->faceA, *fB = pair->faceB;
    const AG_CYLINDER_DATA* A = ag_xff_special_record(fA->srf, err);
    const AG_CYLINDER_DATA* B = A && !*err ? ag_xff_special_record(fB->srf, err) : NULL;
    if (!B || *err)
        return 1;
    AG_PAIR_LINES lines;
    memset(&lines, 0, sizeof lines);
    double dist = 0.0;
    const int kind = ag_x_cyl_cyl_class(A, B, ag_tol.dist, &lines, &dist);
    if (kind == 1)
        return 0;
    if (!pair->verts)
        return 1;
    if (kind == 3 || kind == 4) {
        const int cA = (fA->flipnorm != 0) != (A->sense == 1), cB = (fB->flipnorm != 0) != (B->sense == 1);
        int sB;
        const int sA = cyl_touch_sides(kind, cA, cB, B->radius < A->radius, &sB);
        AG_XFF_SIDES sides;
        touch_sides(sA, sB, &sides);
        ag_xff_touch_line(pair, &lines, &sides, ringA, ringB, err);
    } else if (kind == 5) {
        ag_xff_two_lines(pair, &lines, fA->flipnorm != fB->flipnorm, ringA, ringB, err);
    }
    return 1;
}
