/* Parameter directions at surface poles. Along a collapsed side every
 * parameter value maps to the same point, each with its own tangent: on
 * each Bezier patch beside the pole that tangent is the Bernstein blend of
 * the next row's offsets from the pole, so the value whose tangent lies
 * along a direction is a root of one Bernstein polynomial. */
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_local.h"
#include "geometry/surfaces/ag_srf_internal.h"

/* Finds where on a collapsed side, and in which parameter direction, a surface leaves or reaches
   its pole along a given space direction. ag_srf_pole_dir picks the sides whose pole lies at P,
   walks their spans and turns each into a Bezier patch; ag_srf_patch_pole_dirs solves for
   candidates there, and the first whose tangent on the full surface agrees with d wins. srf->node
   selects the span during the walk and is put back afterwards. Sides are numbered 0 for low v, 1
   for high u, 2 for high v and 3 for low u. */
enum { MAX_DEGREE = 32 };

/* Cartesian point and weight of a patch node. */
static double cv_point(const AG_SURFACE* s, const AG_SNODE* nd, double* X)
{
    int rat = s->ratu || s->ratv;
    double w = rat ? nd->Pw[3] : 1.0;
    double div = rat && (s->ratu == -1 || s->ratv == -1) ? w : 1.0;
    for (int i = 0; i < 3; ++i)
        X[i] = nd->Pw[i] / div;
    return w;
}

/* The pole node of a side and the first node of the line next to it;
 * step walks along that line. */
static void side_nodes(AG_SURFACE* p, int side, AG_SNODE** pole, AG_SNODE** line, int* along_u)
{
    /* The far corner of a one-span patch's control points, mu and mv steps from node0. */
    AG_SNODE* last = ag_snode_step_v(ag_snode_step_u(p->node0, p->mu), p->mv);
    switch (side) {
    case 0:
        *pole = p->node0, *line = p->node0->vnext, *along_u = 1;
        break;
    case 2:
        *pole = ag_snode_step_u(last, -p->mu), *line = (*pole)->vprev, *along_u = 1;
        break;
    case 3:
        *pole = p->node0, *line = p->node0->unext, *along_u = 0;
        break;
    default:
        *pole = ag_snode_step_v(last, -p->mv), *line = (*pole)->uprev, *along_u = 0;
    }
}

/* Returns the number of roots, with one entry in each output array per root, or a value of 0 or
   less when there is nothing to use. Mode 1 seeks tangents at right angles to d, any other mode
   tangents parallel to it. */
int ag_srf_patch_pole_dirs(AG_SURFACE* patch, const double* d, int mode, int side, double* u, double* v, double* du,
                           double* dv)
{
    AG_SNODE *pole, *line;
    int along_u;
    side_nodes(patch, side, &pole, &line, &along_u);
    int n = along_u ? patch->mu : patch->mv;
    if (n > MAX_DEGREE)
        return -1;
    double P0[3], Q[MAX_DEGREE + 1][3], wq[MAX_DEGREE + 1];
    cv_point(patch, pole, P0);
    AG_SNODE* nd = line;
    for (int i = 0; i <= n; ++i, nd = along_u ? nd->unext : nd->vnext) {
        wq[i] = cv_point(patch, nd, Q[i]);
        ag_v_sub(Q[i], P0, Q[i], 3);
    }
    double w[3], e[3];
    if (mode == 1) {
        ag_v_copy(d, w, 3);
    } else {
        ag_v_cross(Q[0], Q[n], e);
        /* w lies in the plane of the side's two end tangents, at right angles to d. A tangent in
           that plane with no part along w is therefore parallel to d, but may point either way. */
        ag_v_cross(e, d, w);
    }
    int rational = along_u ? patch->ratu : patch->ratv;
    double bern[MAX_DEGREE + 1], power[MAX_DEGREE + 1], roots[MAX_DEGREE + 1];
    for (int i = 0; i <= n; ++i)
        bern[i] = ag_v_dot(Q[i], w, 3) * (rational ? wq[i] : 1.0);
    /* Bernstein to power coefficients. */
    for (int k = 0; k <= n; ++k) {
        /* For n = 2, Bernstein values 1, 0, -1 become power coefficients 1, -2, 0, that is 1 - 2t
           with its root at 0.5. */
        double c = 0.0;
        for (int i = 0; i <= k; ++i)
            c += bern[i] * ag_binom(n, i) * ag_binom(n - i, k - i) * ((k - i) % 2 ? -1.0 : 1.0);
        power[k] = c;
    }
    int count = ag_poly_roots(power, n, 0.0, 1, 1.0, 1, roots);
    if (count <= 0)
        return count;
    double uu[2], vv[2];
    (void)ag_srf_domain(patch, uu, vv); /* the patch in use, its grid read above */
    double k0 = along_u ? uu[0] : vv[0], k1 = along_u ? uu[1] : vv[1];
    double fixed = side == 0 ? vv[0] : side == 1 ? uu[1] : side == 2 ? vv[1] : uu[0];
    /* Steps from each side into the domain, in the order of the side numbers. */
    static const double dirs[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    for (int r = 0; r < count; ++r) {
        /* A root is a fraction of the patch's range: 0.25 on [2, 6] gives 3. */
        double moving = roots[r] * k1 + (1.0 - roots[r]) * k0;
        u[r] = along_u ? moving : fixed;
        v[r] = along_u ? fixed : moving;
        du[r] = dirs[side][0];
        dv[r] = dirs[side][1];
    }
    return count;
}

/* The node of the span next to a side from which the walk along it
 * starts. */
static AG_SNODE* side_start(AG_SURFACE* srf, int side)
{
    AG_SNODE* nd = srf->noden;
    if (side == 0 || side == 3)
        return srf->node0;
    if (side == 2) {
        /* noden begins no span inside the domain, so the walk backs over the whole run of its knot
           to the start of the last span, then goes along u to node0's column. */
        while (nd->vprev && nd->vprev->v == srf->noden->v)
            nd = nd->vprev;
        nd = nd->vprev;
        while (nd->u != srf->node0->u)
            nd = nd->uprev;
        return nd;
    }
    while (nd->uprev && nd->uprev->u == srf->noden->u)
        nd = nd->uprev;
    nd = nd->uprev;
    while (nd->v != srf->node0->v)
        nd = nd->vprev;
    return nd;
}

static int near_corner(AG_SURFACE* srf, const double* P, double u, double v)
{
    double S[3];
    /* The limit is on the squared distance, so points up to 1e-6 apart match. */
    return ag_srf_eval_pt(u, v, srf, S) >= 0 && ag_v_dist2(S, P, 3) <= 1e-12;
}

/* Returns 1 with uv and duv filled in, or 0 with both untouched. err, if given, tells a patch that
   could not be made (1) from a direction not found (0). */
int ag_srf_pole_dir(AG_SURFACE* srf, const double* P, const double* d, int arrive, double* uv, double* duv, int* err)
{
    if (err)
        *err = 0;
    double uu[2], vv[2];
    if (!srf || (!srf->poleu && !srf->polev) || ag_v_len(d, 3) < 10.0 * AG_EPS || ag_srf_domain(srf, uu, vv) != 0)
        return 0;
    /* One corner per side is enough to test, since a collapsed side is a single point. */
    int marked[4] = {
        (srf->polev == 1 || srf->polev == 3) && near_corner(srf, P, uu[0], vv[0]),
        (srf->poleu == 2 || srf->poleu == 3) && near_corner(srf, P, uu[1], vv[0]),
        (srf->polev == 2 || srf->polev == 3) && near_corner(srf, P, uu[1], vv[1]),
        (srf->poleu == 1 || srf->poleu == 3) && near_corner(srf, P, uu[0], vv[1]),
    };
    double cos_half_degree = cos(0.5 * AG_DEG_TO_RAD), dlen = ag_v_len(d, 3);
    AG_SURFACE* patch = NULL;
    int found = 0;
    AG_SNODE* saved = srf->node;
    for (int side = 0; side < 4 && !found; ++side) {
        if (!marked[side])
            continue;
        int along_u = side == 0 || side == 2;
        const double* end = along_u ? srf->noden->u : srf->noden->v;
        for (AG_SNODE* nd = side_start(srf, side); nd && !found && (along_u ? nd->u : nd->v) != end;
             nd = along_u ? nd->unext : nd->vnext) {
            AG_SNODE* next = along_u ? nd->unext : nd->vnext;
            /* Nodes sharing a knot have no span between them, hence no patch. */
            if (!next || (along_u ? next->u == nd->u : next->v == nd->v))
                continue;
            int status = 0;
            srf->node = nd;
            patch = ag_srf_patch_data(srf, patch, &status);
            if (!patch) {
                if (err)
                    *err = 1;
                srf->node = saved;
                return 0;
            }
            double u[MAX_DEGREE + 1], v[MAX_DEGREE + 1], du[MAX_DEGREE + 1], dv[MAX_DEGREE + 1];
            int count = ag_srf_patch_pole_dirs(patch, d, 2, side, u, v, du, dv);
            for (int r = 0; r < count && !found; ++r) {
                /* Arriving at the pole means moving out of the domain: on side 0, (0, 1) becomes
                   (0, -1). */
                if (arrive) {
                    du[r] = -du[r];
                    dv[r] = -dv[r];
                }
                double S[3], Su[3], Sv[3], T[3];
                if (ag_srf_eval_d1(u[r], v[r], srf, S, Su, Sv) < 0)
                    continue;
                ag_v_lin_comb(du[r], Su, dv[r], Sv, T, 3);
                /* Keeps the root whose tangent is within half a degree of d, dropping those that
                   point the opposite way. The strict comparison also rejects a zero tangent, for
                   which both sides are 0. */
                if (ag_v_dot(T, d, 3) > ag_v_len(T, 3) * dlen * cos_half_degree) {
                    uv[0] = u[r], uv[1] = v[r];
                    duv[0] = du[r], duv[1] = dv[r];
                    found = 1;
                }
            }
        }
    }
    srf->node = saved;
    if (patch)
        ag_srf_free((void**)&patch);
    return found;
}
