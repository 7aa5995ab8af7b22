/* Newton projection of a point onto a surface inside a parameter box: the
 * gradient and Hessian of half the squared distance, a coordinate held on
 * the box's edge while the descent points out of it, and halved steps when
 * a full one would move away from the point. */
#include "geometry/ag_surface_closest.h"
#include "geometry/surfaces/ag_srf_internal.h"

enum { MAX_STEPS = 40, MAX_HALVINGS = 12 };

static const double DISTANCE_TOL = 1e-6;

typedef struct {
    double S[3], Su[3], Sv[3], Suu[3], Suv[3], Svv[3];
} second_order;

static int eval2(AG_SURFACE* srf, double u, double v, second_order* e)
{
    return ag_srf_eval_d2(u, v, srf, e->S, e->Su, e->Sv, e->Suu, e->Suv, e->Svv) < 0 ? -1 : 0;
}

/* The Newton step of f = |S - P|^2 / 2 over the coordinates still free;
 * the Gauss-Newton matrix stands in where the full one is not positive. */
static void newton_step(const second_order* e, const double* l, int free_u, int free_v, double* du, double* dv)
{
    double gu = ag_v_dot(e->Su, l, 3), gv = ag_v_dot(e->Sv, l, 3);
    double a = ag_v_dot(e->Su, e->Su, 3), b = ag_v_dot(e->Su, e->Sv, 3), d = ag_v_dot(e->Sv, e->Sv, 3);
    double A = a + ag_v_dot(e->Suu, l, 3), B = b + ag_v_dot(e->Suv, l, 3), D = d + ag_v_dot(e->Svv, l, 3);
    *du = *dv = 0.0;
    if (free_u && free_v) {
        double det = A * D - B * B;
        if (!(A > 0.0 && det > 1e-14 * A * D)) {
            A = a, B = b, D = d;
            det = A * D - B * B;
        }
        if (det > 1e-14 * A * D && det > 0.0) {
            *du = (-gu * D + gv * B) / det;
            *dv = (-gv * A + gu * B) / det;
            return;
        }
        /* Singular even so (a pole or a degenerate point): move along
         * whichever partial is longer. */
        if (a >= d)
            free_v = 0;
        else
            free_u = 0;
    }
    if (free_u) {
        double h = A > 0.0 ? A : a;
        *du = h > 0.0 ? -gu / h : 0.0;
    } else if (free_v) {
        double h = D > 0.0 ? D : d;
        *dv = h > 0.0 ? -gv / h : 0.0;
    }
}

int ag_srf_closest_in_box(AG_SURFACE* srf, const double* P, double* u, double* v, const double* uvmin,
                          const double* uvmax, double* Q, double tol)
{
    if (!srf || srf->dim != 3 || !P || !u || !v)
        return 0;
    int refine = tol < 0.0;
    double t = fabs(tol);
    if ((!refine && t < DISTANCE_TOL) || (refine && (t > DISTANCE_TOL || t == 0.0)))
        t = DISTANCE_TOL;
    double lo[2] = {uvmin[0], uvmin[1]}, hi[2] = {uvmax[0], uvmax[1]};
    double x = ag_clamp(*u, lo[0], hi[0]), y = ag_clamp(*v, lo[1], hi[1]);
    second_order e;
    double l[3], prev_step = -1.0;
    int converged = 0, steps = 0;
    if (eval2(srf, x, y, &e) < 0)
        return 0;
    ag_v_sub(e.S, P, l, 3);
    double f = ag_v_dot(l, l, 3);
    while (steps < MAX_STEPS && !converged) {
        ++steps;
        double gu = ag_v_dot(e.Su, l, 3), gv = ag_v_dot(e.Sv, l, 3);
        int free_u = !((x <= lo[0] && gu > 0.0) || (x >= hi[0] && gu < 0.0));
        int free_v = !((y <= lo[1] && gv > 0.0) || (y >= hi[1] && gv < 0.0));
        double du, dv;
        newton_step(&e, l, free_u, free_v, &du, &dv);
        /* A coordinate the full step takes out of the box stops on its
         * edge; from there the other one goes on alone. */
        double nx = ag_clamp(x + du, lo[0], hi[0]), ny = ag_clamp(y + dv, lo[1], hi[1]);
        second_order trial;
        double tl[3], tf = f;
        int moved = 0;
        for (int h = 0; h <= MAX_HALVINGS; ++h) {
            if (nx == x && ny == y)
                break;
            if (eval2(srf, nx, ny, &trial) < 0)
                return 0;
            ag_v_sub(trial.S, P, tl, 3);
            tf = ag_v_dot(tl, tl, 3);
            /* Near the foot the distance changes less than its rounding;
             * a slack keeps those last steps. */
            if (tf <= f * (1.0 + 1e-10) + 1e-24) {
                moved = 1;
                break;
            }
            nx = x + 0.5 * (nx - x);
            ny = y + 0.5 * (ny - y);
        }
        double step3[3];
        for (int i = 0; i < 3; ++i)
            step3[i] = e.Su[i] * (nx - x) + e.Sv[i] * (ny - y);
        double s = moved ? ag_v_len(step3, 3) : 0.0;
        if (moved) {
            x = nx, y = ny, e = trial, f = tf;
            ag_v_copy(tl, l, 3);
        }
        if (s < t) {
            /* Within tolerance; a refining call takes further steps while
             * they still shrink by more than half. */
            converged = !refine || s == 0.0 || (prev_step >= 0.0 && 4.0 * s * s >= prev_step * prev_step);
        }
        prev_step = s;
    }
    if (!converged && prev_step >= 0.0 && prev_step < t)
        converged = 1;
    *u = x;
    *v = y;
    if (Q)
        ag_v_copy(e.S, Q, 3);
    return converged;
}

int ag_srf_closest_param_in(AG_SURFACE* srf, const double* P, double* u, double* v, double* Q, double tol)
{
    if (!srf || !srf->node0)
        return 0;
    double lo[2] = {*srf->node0->u, *srf->node0->v}, hi[2] = {*srf->noden->u, *srf->noden->v};
    return ag_srf_closest_in_box(srf, P, u, v, lo, hi, Q, tol) > 0;
}
