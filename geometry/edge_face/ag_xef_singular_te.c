/* Intersection points of a tedge lying on a collapsed side of its surface
 * (a pole, no 3D edge) with a face: when the pole lies on the face, every
 * branch of the two surfaces' intersection that leaves the pole from the
 * tedge's stretch of the side becomes a point, at the branch's position
 * along the tedge's parameter curve. */
#include "geometry/ag_face_classify.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_xef.h"
#include "geometry/ag_xss_poles.h"

#include <math.h>

#define BAD_SHAPE_CODE 7396
#define MODULE 904

enum { NO_SURFACE = 91, NO_FOOT = 92, NO_BRANCHES = 93 };

/* The side's varying coordinate: u along v = const sides (codes 1, 3). */
static int side_coord(int code) { return code == 1 || code == 3 ? 0 : 1; }

/* The tedge's curve as one non-rational span from a to b in the side's
 * coordinate; 0 when it has another shape. */
static int side_span(const AG_TEDGE* te, int code, double* a, double* b)
{
    const AG_CURVE* pc = te->pedge;
    const AG_SPLINE* bs = pc ? pc->bs0 : NULL;
    if (!bs || pc->nbs != 1 || bs->rat || bs->spans != 1)
        return 0;
    const int m = side_coord(code), reversed = code >= 3;
    const double* first = bs->node0->Pw;
    const double* last = bs->noden->Pw;
    *a = reversed ? last[m] : first[m];
    *b = reversed ? first[m] : last[m];
    return *bs->node0->t == *a && *bs->noden->t == *b;
}

/* A branch at the tedge's start (end) is taken only when it leaves into
 * the corner formed with the previous (next) tedge's curve: 1 taken, 0
 * not, -1 when that curve has no tangent there, so the corner is unknown. */
static int leaves_inward(const AG_XSS_BRANCH* br, const AG_TEDGE* nb, int at_start)
{
    const AG_CURVE* pc = nb ? nb->pedge : NULL;
    if (!pc || !pc->bs0)
        return 1;
    double T[3] = {0.0, 0.0, 0.0};
    int r;
    if (at_start) {
        const AG_SPLINE* lastbs = pc->bs0->prev ? pc->bs0->prev : pc->bs0;
        r = ag_eval_unit_tan_left(*lastbs->noden->t, (void*)pc, T);
    } else {
        r = ag_eval_unit_tan(*pc->bs0->node0->t, (void*)pc, T);
    }
    if (r < 0 || (T[0] == 0.0 && T[1] == 0.0))
        return -1;
    return br->duvA[1] * T[0] - br->duvA[0] * T[1] >= 0.0;
}

/* Every branch of the list freed: the points made so far are unlinked
 * from theirs first, then freed. */
static void drop_all(AG_XSS_BRANCH** list, AG_XEF_PT** ring)
{
    AG_XEF_PT* p = *ring;
    if (p)
        do {
            p->branch = NULL;
            p = p->next;
        } while (p != *ring);
    ag_xef_pt_ring_free(ring);
    ag_xss_branch_list_free(list);
}

static AG_XEF_PT* branch_point(AG_XSS_BRANCH* br, double s, int reversed, const double* P, AG_FACE* face,
                               const double* uv, int k, AG_TEDGE* bte, double bt, double bdist, AG_XEF_PT* ring)
{
    const int tan[2] = {0, 0};
    int sides[2] = {reversed ? br->sgnA0 : br->sgnA1, reversed ? br->sgnA1 : br->sgnA0};
    if (br->tag > 1) {
        sides[0] *= 2;
        sides[1] *= 2;
    }
    const int inside = k >= 3;
    AG_XEF_CONTACT* c =
        ag_xef_contact_new(NULL, face, uv, tan, sides, inside ? NULL : bte, inside ? AG_XEF_UNSET_D : bt);
    if (!c)
        return NULL;
    c->dist = inside ? 1.0 : bdist;
    for (int i = 0; i < 3; ++i)
        c->vec[i] = br->nrmB[i];
    AG_XEF_PT* p = ag_xef_pt_new(ring, 0, P, NULL, s, s, AG_XEF_UNSET_D, 0, c);
    if (!p) {
        ag_xef_contact_free(&c);
        return NULL;
    }
    p->branch = br;
    for (int i = 0; i < 2; ++i) {
        p->uv_te[i] = br->uvA[i];
        p->uv_tw[i] = AG_XEF_UNSET_D;
    }
    for (int i = 0; i < 3; ++i)
        p->side_vec[i] = br->sideA[i];
    return p;
}

void ag_xef_singular_te(int* status, int code, const double* P, AG_TEDGE* te, AG_FACE* face, double tol,
                        AG_XEF_PT** ring, int* err)
{
    *status = 0;
    *ring = NULL;
    AG_FACE* own = ag_te_face(te);
    AG_SURFACE* A = own ? own->srf : NULL;
    AG_SURFACE* B = face ? face->srf : NULL;
    if (!B || !A) {
        *status = NO_SURFACE;
        return;
    }
    double uv[2], S[3];
    int st = 0;
    /* A surface always has a nearest point: a search that finds none
     * failed, whether or not it says why. */
    if (!ag_srf_closest_param(B, P, uv, &st)) {
        *status = NO_FOOT;
        if (st)
            *err = st;
        return;
    }
    B->node = B->node0;
    if (ag_srf_eval_pt(uv[0], uv[1], B, S) < 0) {
        *status = NO_FOOT;
        return;
    }
    if (!(ag_v_dist2(P, S, 3) < tol * tol))
        return;
    /* A pole of the face's surface too: that surface has no normal there
     * to start branches from, nor the face a class (the pole lies on its
     * boundary's collapsed side). The curves through the shared pole are
     * made from their other ends, as for an edge collapsed onto both
     * surfaces' poles, so no point is due here. */
    if (ag_xef_srf_pole_at(B, P))
        return;

    int k = 0, cerr = 0;
    double C[3], bt = AG_XEF_UNSET_D, t2d = 0.0, bdist = 0.0;
    AG_TEDGE* bte = NULL;
    /* Its answer is the code, written to code as well. */
    (void)ag_face_classify_uv(face, uv, tol, &k, C, &bte, &bt, &t2d, &bdist, &cerr);
    /* -4: the face's surface gave no point at (u, v), so no class. */
    if (cerr || k == 0 || k <= -4 || k > 3) {
        *status = NO_FOOT;
        return;
    }
    if (k <= -3 || ((k == -2 || k == -1) && fabs(bdist) > tol))
        return;

    double a, b;
    if (!side_span(te, code, &a, &b)) {
        ag_call_error_fn(BAD_SHAPE_CODE, 1, MODULE, 2, err);
        return;
    }
    const int m = side_coord(code), reversed = code >= 3;
    double du[2], dv[2];
    /* A built surface always has its corner nodes, so its domain. */
    (void)ag_srf_domain(A, du, dv);
    double lo = m ? dv[0] : du[0], hi = m ? dv[1] : du[1];
    const double H = 1e-10 * (hi - lo);
    lo = fmax(lo, a - H);
    hi = fmin(hi, b + H);

    int bst = 0;
    AG_XSS_BRANCH* list = ag_xss_branches_at_pole(A, code - 1, B, uv[0], uv[1], &bst);
    if (bst) {
        ag_xss_branch_list_free(&list);
        *status = NO_BRANCHES;
        return;
    }
    while (list && list->uvA[m] < lo) {
        AG_XSS_BRANCH* next = list->next;
        ag_xss_branch_free(&list);
        list = next;
    }
    for (AG_XSS_BRANCH* br = list; br; br = br->next)
        if (br->uvA[m] > hi) {
            if (br == list)
                list = NULL;
            else
                br->prev->next = NULL;
            br->prev = NULL;
            ag_xss_branch_list_free(&br);
            break;
        }
    if (!list)
        return;

    AG_XSS_BRANCH* last = list;
    while (last->next)
        last = last->next;
    for (AG_XSS_BRANCH* br = reversed ? last : list; br; br = reversed ? br->prev : br->next) {
        if (br->kind != 1)
            continue;
        const double s = reversed ? a + b - br->uvA[m] : br->uvA[m];
        int take = 1;
        if (s < a + H)
            take = leaves_inward(br, te->prev, 1);
        else if (s > b - H)
            take = leaves_inward(br, te->next, 0);
        if (take < 0) {
            drop_all(&list, ring);
            *status = NO_BRANCHES;
            return;
        }
        if (!take) {
            br->kind = 2;
            continue;
        }
        AG_XEF_PT* p = branch_point(br, s, reversed, P, face, uv, k, bte, bt, bdist, *ring);
        if (!p) {
            drop_all(&list, ring);
            *status = NO_BRANCHES;
            return;
        }
        if (!*ring)
            *ring = p;
    }
    /* The taken branches now belong to their points. */
    AG_XSS_BRANCH* br = list;
    while (br) {
        AG_XSS_BRANCH* next = br->next;
        br->next = br->prev = NULL;
        if (br->kind != 1)
            ag_xss_branch_free(&br);
        br = next;
    }
}
