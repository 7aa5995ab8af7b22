/* Crossings of two surfaces that continue each other across the faces'
 * shared boundary, away from it: a sheet folding back through the face it
 * continues. The driver refuses the whole surfaces, which touch all along
 * the shared boundary, so it runs on their parts kept off the shared sides
 * of their domains; the margin is where the surfaces have parted by many
 * tolerances, so that nothing the driver misses there could be told from
 * the touching itself. */
#include "geometry/ag_xff_driver.h"

#include "geometry/ag_curve.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_edit.h"

#include <math.h>

#define MODULE 904
#define LEVEL 2
#define NO_MEMORY 6896

#define PCURVE_SAMPLES 5 /* points of a (u, v) curve tested against a side */
#define SIDE_SAMPLES 16  /* points of a cut line whose parting is measured */
#define CURVE_SAMPLES 16 /* points of a found curve tested against the margins */
#define PART_BY 10.0     /* the parting wanted at a cut line, in tolerances */
#define FIRST_MARGIN 1e-3 /* of the domain's width across the side */
#define LAST_MARGIN 0.1

/* One surface, the sides of its domain shared with the other (0 u at its
 * start, 1 u at its end, 2 and 3 v), each side's margin, and the part of
 * the domain kept. */
typedef struct {
    AG_FACE* face;
    AG_SURFACE* other;
    double dom[2][2];
    int shared[4];
    double margin[4];
    double lo[2], hi[2];
} xff_part;

typedef struct {
    xff_part part[2];
    double tol;
} xff_parts;

static void near_shared(int detail, int* err) { ag_call_error_fn(AG_XFF_ERR_NEAR_SHARED, detail, MODULE, LEVEL, err); }

static double side_value(const xff_part* p, int side) { return p->dom[side / 2][side % 2]; }

static double side_width(const xff_part* p, int side) { return p->dom[side / 2][1] - p->dom[side / 2][0]; }

/* The distance from P to srf: -1 when its foot cannot be had. */
static double srf_dist(AG_SURFACE* srf, const double* P)
{
    double uv[2], S[3];
    int status = 0;
    if (ag_srf_closest_param(srf, P, uv, &status) <= 0 || ag_srf_eval_pt(uv[0], uv[1], srf, S) < 0)
        return -1.0;
    return ag_v_dist(P, S, 3);
}

/* The side of p's domain that the (u, v) curve runs along, or -1. */
static int pcurve_side(const xff_part* p, AG_CURVE* pc)
{
    double d[2];
    if (!pc || ag_crv_get_domain(pc, d) != 0)
        return -1;
    for (int side = 0; side < 4; ++side) {
        const double at = side_value(p, side), reach = 1e-9 * (1.0 + side_width(p, side));
        int along = 1;
        for (int i = 0; i < PCURVE_SAMPLES && along; ++i) {
            double uv[2];
            along = ag_eval_pt(d[0] + (d[1] - d[0]) * i / (PCURVE_SAMPLES - 1), pc, uv) >= 0 &&
                    fabs(uv[side / 2] - at) <= reach;
        }
        if (along)
            return side;
    }
    return -1;
}

/* The sides of p's domain along which an old edge of its face lies on
 * the other surface. -1 when a distance cannot be had. */
static int mark_shared(xff_part* p, double tol)
{
    AG_FACE* f = p->face;
    for (AG_BOUNDARY* bnd = f->ob; bnd; bnd = bnd->next == f->ob ? NULL : bnd->next) {
        AG_TEDGE* te = bnd->te0;
        if (te)
            do {
                AG_CURVE* crv = ag_te_edge(te);
                const int side = pcurve_side(p, te->pedge);
                double d[2], P[3];
                if (crv && side >= 0 && !p->shared[side] && ag_crv_get_domain(crv, d) == 0) {
                    if (ag_eval_pt(0.5 * (d[0] + d[1]), crv, P) < 0)
                        return -1;
                    const double dist = srf_dist(p->other, P);
                    if (dist < 0)
                        return -1;
                    p->shared[side] = dist <= tol;
                }
                te = te->next;
            } while (te != bnd->te0);
    }
    return 0;
}

/* 1 when uv lies on a shared side of p's domain. */
static int on_shared(const xff_part* p, const double* uv)
{
    for (int side = 0; side < 4; ++side)
        if (p->shared[side] && fabs(uv[side / 2] - side_value(p, side)) <= 1e-7 * (1.0 + side_width(p, side)))
            return 1;
    return 0;
}

/* The least distance from the other surface of the iso-line at c across
 * side's direction, or -1 when one cannot be had. */
static double cut_parting(const xff_part* p, int side, double c)
{
    const int across = side / 2, along = 1 - across;
    double least = INFINITY;
    for (int i = 0; i < SIDE_SAMPLES; ++i) {
        double uv[2], P[3];
        uv[across] = c;
        uv[along] = p->dom[along][0] + (p->dom[along][1] - p->dom[along][0]) * (i + 0.5) / SIDE_SAMPLES;
        if (ag_srf_eval_pt(uv[0], uv[1], p->face->srf, P) < 0)
            return -1.0;
        const double dist = srf_dist(p->other, P);
        if (dist < 0)
            return -1.0;
        least = fmin(least, dist);
    }
    return least;
}

/* Each shared side's margin, the narrowest (doubling from FIRST_MARGIN)
 * whose cut line has parted from the other surface by PART_BY tolerances,
 * and the part of the domain kept. 0, 2 when none up to LAST_MARGIN
 * parts, -1 when a distance cannot be had. */
static int set_margins(xff_part* p, double tol)
{
    p->lo[0] = p->dom[0][0], p->hi[0] = p->dom[0][1];
    p->lo[1] = p->dom[1][0], p->hi[1] = p->dom[1][1];
    for (int side = 0; side < 4; ++side) {
        if (!p->shared[side])
            continue;
        const double w = side_width(p, side), inward = side % 2 ? -1.0 : 1.0;
        double m = FIRST_MARGIN * w, parting = 0.0;
        for (; m <= LAST_MARGIN * w; m *= 2.0) {
            parting = cut_parting(p, side, side_value(p, side) + inward * m);
            if (parting < 0)
                return -1;
            if (parting > PART_BY * tol)
                break;
        }
        if (!(parting > PART_BY * tol))
            return 2;
        p->margin[side] = m;
        if (side % 2)
            p->hi[side / 2] = side_value(p, side) - m;
        else
            p->lo[side / 2] = side_value(p, side) + m;
    }
    return p->lo[0] < p->hi[0] && p->lo[1] < p->hi[1] ? 0 : 2;
}

/* 1 when P lies within a margin (somewhat widened) of a shared side of
 * either surface, 0, -1 when its foot cannot be had. */
static int in_margin(const xff_parts* ps, const double* P)
{
    for (int k = 0; k < 2; ++k) {
        const xff_part* p = &ps->part[k];
        double uv[2];
        int status = 0;
        if (ag_srf_closest_param(p->face->srf, P, uv, &status) <= 0)
            return -1;
        for (int side = 0; side < 4; ++side)
            if (p->shared[side] && fabs(uv[side / 2] - side_value(p, side)) <= 1.5 * p->margin[side])
                return 1;
    }
    return 0;
}

/* A crossing the driver found on the parts that reaches a margin is cut
 * off there, what lies beyond unseen: no answer; nor is one with a point
 * that cannot be placed to tell. */
static void check_answer(void* ctx, const AG_XSS_3D_HEADER* x3d, int* err)
{
    const xff_parts* ps = ctx;
    for (AG_CRVS* l = x3d->x_crvs ? x3d->x_crvs->crvs0 : NULL; l; l = l->next) {
        double d[2];
        if (ag_crv_get_domain(l->crv, d) != 0) {
            near_shared(3, err);
            return;
        }
        for (int i = 0; i <= CURVE_SAMPLES; ++i) {
            double P[3];
            const int in = ag_eval_pt(d[0] + (d[1] - d[0]) * i / CURVE_SAMPLES, l->crv, P) < 0 ? -1 : in_margin(ps, P);
            if (in) {
                near_shared(3, err);
                return;
            }
        }
    }
    for (AG_CPOINT* cp = x3d->x_pts ? x3d->x_pts->cp1 : NULL; cp; cp = cp->next)
        if (in_margin(ps, cp->P)) {
            near_shared(3, err);
            return;
        }
}

static int tedl_count(const AG_TEDL* ring)
{
    int n = 0;
    for (const AG_TEDL* t = ring; t; t = t->next == ring ? NULL : t->next)
        ++n;
    return n;
}

int ag_xff_continued_crossings(int* count, AG_XFF_PAIR* pair, double tol, AG_TEDL** ringA, AG_TEDL** ringB,
                               int* err)
{
    const double near = tol > 1e-6 ? tol : 1e-6;
    xff_parts ps = {{{0}}, near};
    AG_FACE* faces[2] = {pair->faceA, pair->faceB};
    for (int k = 0; k < 2; ++k) {
        xff_part* p = &ps.part[k];
        p->face = faces[k];
        p->other = faces[1 - k]->srf;
        if (ag_srf_domain(p->face->srf, p->dom[0], p->dom[1]) != 0) {
            near_shared(1, err);
            return 0;
        }
        if (mark_shared(p, near) < 0) {
            ag_call_error_fn(NO_MEMORY, 1, MODULE, LEVEL, err);
            return 0;
        }
    }
    /* Every vertex where the boundaries meet lies on a shared side of
     * both domains: else part of the shared boundary would stay in the
     * parts, where the driver would meet the touching it refuses. */
    for (AG_XFF_VTX* v = pair->verts; v; v = v->next == pair->verts ? NULL : v->next)
        if (!on_shared(&ps.part[0], v->uvA) || !on_shared(&ps.part[1], v->uvB)) {
            near_shared(1, err);
            return 0;
        }
    for (int k = 0; k < 2; ++k) {
        const int r = set_margins(&ps.part[k], near);
        if (r) {
            if (r < 0)
                ag_call_error_fn(NO_MEMORY, 1, MODULE, LEVEL, err);
            else
                near_shared(2, err);
            return 0;
        }
    }
    AG_SURFACE* subA = ag_srf_sub_uv_box(ps.part[0].lo, ps.part[0].hi, pair->faceA->srf);
    AG_SURFACE* subB = subA ? ag_srf_sub_uv_box(ps.part[1].lo, ps.part[1].hi, pair->faceB->srf) : NULL;
    AG_TEDL* newA = NULL;
    AG_TEDL* newB = NULL;
    if (!subB)
        ag_call_error_fn(NO_MEMORY, 1, MODULE, LEVEL, err);
    else
        ag_xff_pair_general_on(count, pair, subA, subB, check_answer, &ps, tol, &newA, &newB, err);
    ag_srf_release(&subA);
    ag_srf_release(&subB);
    if (*err) {
        ag_tedl_ring_free(&newA);
        ag_tedl_ring_free(&newB);
        return 0;
    }
    /* The pieces run along N_B x N_A of the surfaces; the faces' sides
     * turn them as on the general route. */
    if (pair->faceA->flipnorm != pair->faceB->flipnorm)
        ag_tedl_pairs_reverse(newA, newB);
    const int n = tedl_count(newA);
    ag_tedl_splice(ringA, newA);
    ag_tedl_splice(ringB, newB);
    return n;
}
