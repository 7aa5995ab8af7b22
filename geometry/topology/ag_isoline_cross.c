/* Where an isoline u = X (or v = Y) of a face's surface meets the face's
 * trimming loops: a sorted list of the values where a loop passes from one
 * side of the line to the other, and a second list of the values where it
 * runs along the line or touches it and turns back. A loop vertex is judged
 * at the spline that arrives there. */
#include <math.h>

#include "geometry/topology/ag_uv_trim_internal.h"

static const double VERTEX_TOL = 1e-10;

/* Axis a: the line is coordinate a = X and the other coordinate o is
 * filed. The v twin mirrors the vertex rule's orientation tests: exchanging
 * the coordinates reverses the sense of turning. */
typedef struct iso_line {
    int a;
    int o;
    double X;
    double b;
    double c;
} iso_line;

static double line_tol(double X)
{
    double tol = 10.0 * ldexp(1.0, -52);
    return fabs(X) > 1.0 ? tol * fabs(X) : tol;
}

static int near_ref(const iso_line* L, double value) { return fabs(value - L->c) < L->b; }

static int bs_cross_add(const iso_line* L, AG_SPLINE* bs, AG_CP_LIST** list, int* status)
{
    *status = 0;
    if (!list)
        return 0;
    double v = 0.0, t = 0.0;
    int st = 0;
    int found = L->a == 0 ? ag_bs_mono_v_at_u(L->X, bs, &v, &t, &st) : ag_bs_mono_u_at_v(L->X, bs, &v, &t, &st);
    if (st)
        *status = 1;
    if (!found)
        return 0;
    if (!ag_cpl_insert_value(v, list))
        *status = 1;
    return near_ref(L, v);
}

/* A crossing that cannot be filed (memory) sets *status: the list would
 * otherwise pair the wrong values into stretches. */
static int file_pair(const iso_line* L, double p, double q, AG_CP_LIST** list, int* status)
{
    if (!ag_cpl_insert_value(p, list) || !ag_cpl_insert_value(q, list))
        *status = 1;
    return near_ref(L, p) || near_ref(L, q);
}

static int bs_end_cross_add(const iso_line* L, double x, AG_SPLINE* bs, AG_TEDGE* te, AG_CP_LIST** cross,
                            AG_CP_LIST** touch, int* status)
{
    int a = L->a, o = L->o;
    double F[2], E[2];
    if (!ag_uv_ends(bs, F, E) || fabs(x - E[a]) >= VERTEX_TOL)
        return 0;
    if (fabs(x - F[a]) < VERTEX_TOL)
        return file_pair(L, F[o], E[o], touch, status);
    int inc = F[a] < E[a];
    AG_TEDGE* at = NULL;
    AG_SPLINE* S = ag_uv_walk_past(te, bs, a, E[a], VERTEX_TOL, &at);
    double G[2], H[2];
    /* A loop that cannot be walked on past the vertex (a missing edge or
     * curve) leaves the vertex unjudged: the lists would pair wrongly. */
    if (!S || !ag_uv_ends(S, G, H)) {
        *status = 1;
        return 0;
    }
    double mirror = a == 0 ? 1.0 : -1.0;
    if ((inc && H[a] <= E[a]) || (!inc && H[a] > E[a])) {
        double run = mirror * (inc ? E[o] - G[o] : G[o] - E[o]);
        if (run > VERTEX_TOL)
            return file_pair(L, E[o], G[o], cross, status);
        if (run < -VERTEX_TOL)
            return 0;
        double TA[3], TB[3];
        int st = 0;
        int k = ag_crv_joint_turn(NULL, 0, *bs->noden->t, te->pedge, 0, *S->node0->t, at->pedge, TA, TB, &st);
        if (k == 99) {
            /* No tangent to judge the turn by. */
            *status = 1;
            return 0;
        }
        int up = TA[o] > VERTEX_TOL;
        /* The u member crosses when the arriving tangent is not rising
         * (rising when not inc); the v twin the other way round. */
        int crossing = k == -1 || (k == 0 && (a == 0 ? (inc ? !up : up) : (inc ? up : !up)));
        file_pair(L, E[o], G[o], crossing ? cross : touch, status);
        return near_ref(L, E[o]);
    }
    double value = (inc == (a == 0)) ? fmax(E[o], G[o]) : fmin(E[o], G[o]);
    if (!ag_cpl_insert_value(value, cross))
        *status = 1;
    return near_ref(L, value);
}

static int te_cross_list(const iso_line* L, AG_TEDGE* te, AG_CP_LIST** cross, AG_CP_LIST** touch, int* status)
{
    double tol = line_tol(L->X);
    int a = L->a;
    *status = 0;
    if (!te || !te->pedge)
        return 0;
    AG_SPLINE* bs = te->pedge->bs0;
    for (int i = 0; i < te->pedge->nbs && bs; ++i, bs = bs->next) {
        double mn[2], mx[2];
        int meets = ag_uv_line_meets(bs, a, L->X, tol, mn, mx), r;
        if (meets == 1) {
            int st = 0;
            r = bs_cross_add(L, bs, cross, &st);
            if (st)
                *status = 1;
        } else if (meets) {
            int st = 0;
            r = bs_end_cross_add(L, meets == 2 ? mn[a] : mx[a], bs, te, cross, touch, &st);
            if (st)
                *status = 1;
        } else {
            continue;
        }
        if (r)
            return r;
    }
    return 0;
}

static int in_range(const AG_BOX* box, int a, double X, double tol)
{
    return box && box->min[a] - X <= tol && X - box->max[a] <= tol;
}

static int bnds_cross_list(const iso_line* L, AG_BOUNDARY* first, AG_CP_LIST** cross, AG_CP_LIST** touch, int* status)
{
    double tol = line_tol(L->X);
    *status = 0;
    AG_BOUNDARY* bnd = first;
    while (bnd) {
        /* A box that cannot be made (memory) would pass its loop over. */
        const AG_BOX* bb = ag_box(bnd);
        if (!bb)
            *status = 1;
        if (in_range(bb, L->a, L->X, tol)) {
            AG_TEDGE* te = bnd->te0;
            while (te) {
                const AG_BOX* eb = te->pedge ? ag_box(te->pedge) : NULL;
                if (te->pedge && !eb)
                    *status = 1;
                if (te->pedge && in_range(eb, L->a, L->X, tol)) {
                    int st = 0;
                    int r = te_cross_list(L, te, cross, touch, &st);
                    if (st)
                        *status = 1;
                    if (r)
                        return r;
                }
                te = te->next;
                if (te == bnd->te0)
                    break;
            }
        }
        bnd = bnd->next;
        if (bnd == first)
            break;
    }
    /* The count of values moved is not wanted here. */
    (void)ag_bnd_clamp_params(cross ? *cross : NULL, first, L->o);
    (void)ag_bnd_clamp_params(touch ? *touch : NULL, first, L->o);
    return 0;
}

int ag_bnd_clamp_params(AG_CP_LIST* list, AG_BOUNDARY* bnd, int direction)
{
    if (!list || !bnd || !bnd->owner || !bnd->owner->srf)
        return 0;
    double u[2], v[2];
    /* The owning face's surface, known non-null: it has a domain. */
    (void)ag_srf_domain(bnd->owner->srf, u, v);
    const double* r = direction ? v : u;
    int changed = 0;
    /* Every value is clamped, zero included. */
    for (AG_CPOINT* p = list->cp1; p; p = p->next) {
        if (p->P[0] < r[0]) {
            p->P[0] = r[0];
            ++changed;
        } else if (p->P[0] > r[1]) {
            p->P[0] = r[1];
            ++changed;
        }
        if (p == list->cpn)
            break;
    }
    return changed;
}

int ag_bnds_cross_u_list(double X, AG_BOUNDARY* first, AG_CP_LIST** cross, AG_CP_LIST** touch, double b, double c,
                         int* status)
{
    iso_line L = {0, 1, X, b, c};
    return bnds_cross_list(&L, first, cross, touch, status);
}

int ag_bnds_cross_v_list(double Y, AG_BOUNDARY* first, AG_CP_LIST** cross, AG_CP_LIST** touch, double b, double c,
                         int* status)
{
    iso_line L = {1, 0, Y, b, c};
    return bnds_cross_list(&L, first, cross, touch, status);
}

int ag_bnds_isoline_u(double X, AG_BOUNDARY* first, AG_CP_LIST** cross, AG_CP_LIST** touch, int* status)
{
    /* A zero reach never stops early: the answer is 0, trouble in *status. */
    (void)ag_bnds_cross_u_list(X, first, cross, touch, 0.0, 1e10, status);
    return 0;
}

int ag_bnds_isoline_v(double Y, AG_BOUNDARY* first, AG_CP_LIST** cross, AG_CP_LIST** touch, int* status)
{
    (void)ag_bnds_cross_v_list(Y, first, cross, touch, 0.0, 1e10, status);
    return 0;
}

int ag_te_cross_u_list(double X, AG_TEDGE* te, AG_CP_LIST** cross, AG_CP_LIST** touch, double b, double c, int* status)
{
    iso_line L = {0, 1, X, b, c};
    return te_cross_list(&L, te, cross, touch, status);
}

int ag_te_cross_v_list(double Y, AG_TEDGE* te, AG_CP_LIST** cross, AG_CP_LIST** touch, double b, double c, int* status)
{
    iso_line L = {1, 0, Y, b, c};
    return te_cross_list(&L, te, cross, touch, status);
}

int ag_bs_cross_u_add(double X, AG_SPLINE* bs, AG_CP_LIST** list, double b, double c, int* status)
{
    iso_line L = {0, 1, X, b, c};
    return bs_cross_add(&L, bs, list, status);
}

int ag_bs_cross_v_add(double Y, AG_SPLINE* bs, AG_CP_LIST** list, double b, double c, int* status)
{
    iso_line L = {1, 0, Y, b, c};
    return bs_cross_add(&L, bs, list, status);
}

int ag_bs_end_cross_u_add(double x, AG_SPLINE* bs, AG_TEDGE* te, AG_CP_LIST** cross, AG_CP_LIST** touch, double b,
                          double c, int* status)
{
    iso_line L = {0, 1, x, b, c};
    *status = 0;
    return bs_end_cross_add(&L, x, bs, te, cross, touch, status);
}

int ag_bs_end_cross_v_add(double y, AG_SPLINE* bs, AG_TEDGE* te, AG_CP_LIST** cross, AG_CP_LIST** touch, double b,
                          double c, int* status)
{
    iso_line L = {1, 0, y, b, c};
    *status = 0;
    return bs_end_cross_add(&L, y, bs, te, cross, touch, status);
}
