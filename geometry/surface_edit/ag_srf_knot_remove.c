/* Removal of one copy of a surface knot, the measure of how far a removal
 * would move the surface, and the searches built on it. The knot to remove
 * is the one of the surface's current node in the chosen direction. */
#include "geometry/ag_surface_knot_remove.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

#define NO_REMOVAL 9999999.99
#define MAX_DEGREE 63
#define MAX_LEN (AG_MAX_DIM + 1)

static AG_SNODE* kstep(AG_SNODE* nd, int k, int kdir_u)
{
    return kdir_u ? ag_snode_step_u(nd, k) : ag_snode_step_v(nd, k);
}
static AG_SNODE* cross_next(AG_SNODE* nd, int kdir_u) { return kdir_u ? nd->vnext : nd->unext; }
static double** kptr(AG_SNODE* nd, int kdir_u) { return kdir_u ? &nd->u : &nd->v; }

/* The removal recurrence solved from the left over the points P(-1) ..
 * P(p): Q(i) = a P(i) + (1 - a) Q(i - 1), in homogeneous form for points
 * stored as coordinates plus weight. Q(0) .. Q(last) are written. */
static void remove_row(int d, int len, int cartesian_w, double** P, const double* t, int p, int last,
                       double Q[][MAX_LEN])
{
    double prev[MAX_LEN], cur[MAX_LEN];
    memcpy(prev, P[0], sizeof(double) * (size_t)len);
    if (cartesian_w)
        for (int k = 0; k < d; ++k)
            prev[k] *= prev[d];
    for (int i = 0; i <= last; ++i) {
        double a = (t[i + 1] - t[i - p]) / (t[0] - t[i - p]);
        const double* Pi = P[i + 1];
        double w = cartesian_w ? Pi[d] : 1.0;
        for (int k = 0; k < len; ++k)
            cur[k] = a * (k < d ? w : 1.0) * Pi[k] + (1.0 - a) * prev[k];
        memcpy(prev, cur, sizeof cur);
        memcpy(Q[i], cur, sizeof cur);
        if (cartesian_w && cur[d] != 0.0)
            for (int k = 0; k < d; ++k)
                Q[i][k] = cur[k] / cur[d];
    }
}

double ag_srf_remove_knot(AG_SURFACE* srf, int dir, int mode, int measure, int* err)
{
    int dummy;
    if (!err)
        err = &dummy;
    *err = 0;
    if (!srf || !srf->node || mode != -1) {
        *err = 1;
        return 0.0;
    }
    int kdir_u = dir == 0;
    int p = kdir_u ? srf->mu : srf->mv;
    int d = srf->dim, len = ag_srf_cv_size(srf);
    int cartesian_w = len > d && srf->ratu != -1 && srf->ratv != -1;
    if (p > MAX_DEGREE || len > MAX_LEN) {
        *err = 1;
        return 0.0;
    }
    /* The first line of the knot's run, from its start. */
    AG_SNODE* R = srf->node;
    while (kstep(R, -1, kdir_u) && *kptr(kstep(R, -1, kdir_u), kdir_u) == *kptr(R, kdir_u))
        R = kstep(R, -1, kdir_u);
    AG_SNODE* R_row = R; /* in the current node's row (column) */
    while (kdir_u ? R->vprev : R->uprev)
        R = kdir_u ? R->vprev : R->uprev;
    double knots[2 * MAX_DEGREE + 1];
    double* t = knots + p;
    for (int i = -p; i <= p; ++i) {
        AG_SNODE* q = kstep(R, i, kdir_u);
        if (!q) {
            *err = 1;
            return 0.0;
        }
        t[i] = **kptr(q, kdir_u);
    }
    double worst = 0.0;
    double Q[MAX_DEGREE + 1][MAX_LEN];
    double* P[MAX_DEGREE + 2];
    for (AG_SNODE* g = R; g; g = cross_next(g, kdir_u)) {
        if (!g->Pw || !kstep(g, -1, kdir_u))
            continue;
        int ok = 1;
        for (int i = -1; i <= p && ok; ++i) {
            AG_SNODE* q = kstep(g, i, kdir_u);
            ok = q && q->Pw;
            P[i + 1] = ok ? q->Pw : NULL;
        }
        if (!ok)
            continue;
        if (measure) {
            remove_row(d, len, cartesian_w, P, t, p, p - 1, Q);
            double dist = 0.0;
            for (int k = 0; k < len; ++k)
                dist += fabs(Q[p - 1][k] - P[p + 1][k]);
            if (dist > worst)
                worst = dist;
        } else {
            remove_row(d, len, cartesian_w, P, t, p, p - 2, Q);
            for (int i = 0; i <= p - 2; ++i)
                memcpy(kstep(g, i + 1, kdir_u)->Pw, Q[i], sizeof(double) * (size_t)len);
        }
    }
    if (measure)
        return worst;

    /* Unlink and free the line; its knot double goes when no other line
     * shares it. */
    double* knot = *kptr(R, kdir_u);
    AG_SNODE* above = kstep(R, 1, kdir_u);
    int shared = above && *kptr(above, kdir_u) == knot;
    /* The surviving neighbour in the current node's own row (column): the
     * line's bottom node lies among the knot-only nodes, where no span
     * search may start. */
    srf->node = kstep(R_row, 1, kdir_u);
    for (AG_SNODE* g = R; g;) {
        AG_SNODE* next = cross_next(g, kdir_u);
        AG_SNODE *lo = kstep(g, -1, kdir_u), *hi = kstep(g, 1, kdir_u);
        if (kdir_u) {
            lo->unext = hi;
            hi->uprev = lo;
        } else {
            lo->vnext = hi;
            hi->vprev = lo;
        }
        if (g->Pw)
            ag_free_dbl(&g->Pw, len);
        ag_dealloc((void**)&g, sizeof(AG_SNODE));
        g = next;
    }
    if (!shared)
        ag_free_dbl(&knot, 1);
    if (kdir_u)
        --srf->nu;
    else
        --srf->nv;
    ag_srf_box_invalidate(srf);
    return 0.0;
}

double ag_srf_best_removal(AG_SURFACE* srf, int which, int* dir)
{
    double best = NO_REMOVAL;
    if (!srf || !srf->node0)
        return best;
    AG_SNODE* keep = srf->node;
    AG_SNODE* found = NULL;
    for (int kd = 0; kd < 2; ++kd) {
        if (!(which & (kd == 0 ? 1 : 2)))
            continue;
        int kdir_u = kd == 0;
        double* end = *kptr(srf->noden, kdir_u);
        for (AG_SNODE* nd = kstep(srf->node0, 1, kdir_u); nd && *kptr(nd, kdir_u) != end; nd = kstep(nd, 1, kdir_u)) {
            if (*kptr(nd, kdir_u) == *kptr(kstep(nd, -1, kdir_u), kdir_u))
                continue;
            srf->node = nd;
            int err = 0;
            double e = ag_srf_remove_knot(srf, kd, -1, 1, &err);
            if (!err && e < best) {
                best = e;
                found = nd;
                if (dir)
                    *dir = kd;
            }
        }
    }
    srf->node = found ? found : keep;
    return best;
}

int ag_srf_remove_knots_tol(AG_SURFACE* srf, double tol, int which, int* err)
{
    int dummy;
    if (!err)
        err = &dummy;
    *err = 0;
    if (!srf || !srf->node0)
        return 0;
    int removed = 0;
    for (int kd = 0; kd < 2 && !*err; ++kd) {
        if (!(which & (kd == 0 ? 1 : 2)))
            continue;
        int kdir_u = kd == 0;
        AG_SNODE* w = kstep(srf->node0, 1, kdir_u);
        while (w && *kptr(w, kdir_u) != *kptr(srf->noden, kdir_u)) {
            srf->node = w;
            double e = ag_srf_remove_knot(srf, kd, -1, 1, err);
            if (*err)
                break;
            if (!(e < tol)) {
                double* k = *kptr(w, kdir_u);
                while (w && *kptr(w, kdir_u) == k)
                    w = kstep(w, 1, kdir_u);
                continue;
            }
            /* The walker stays on the next line, which survives and may
             * hold the next copy of the same knot. */
            AG_SNODE* next = kstep(w, 1, kdir_u);
            srf->node = w;
            ag_srf_remove_knot(srf, kd, -1, 0, err);
            if (*err)
                break;
            ++removed;
            w = next;
        }
    }
    srf->node = srf->node0;
    return removed;
}

int ag_srf_remove_knots_auto(AG_SURFACE* srf)
{
    if (!srf || !srf->node0)
        return -1;
    AG_BOX* box = ag_srf_box(srf);
    if (!box)
        return -1;
    double e = 1e-4 * ag_v_dist(box->min, box->max, srf->dim);
    for (;;) {
        int dir = 0;
        double best = ag_srf_best_removal(srf, 3, &dir);
        if (!(best < e) || !(best > -1.0))
            return 0;
        int err = 0;
        ag_srf_remove_knot(srf, dir, -1, 0, &err);
        if (err)
            return -1;
    }
}
