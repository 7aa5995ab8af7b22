/* Crossings of two surfaces that continue each other across the faces'
 * shared boundary, away from it: a sheet folding back through the face it
 * continues. The driver refuses the whole surfaces, which touch all along
 * the shared boundary, so it runs on their parts kept off the shared sides
 * of their domains; the margin is where the surfaces have parted by many
 * tolerances, so that nothing the driver misses there could be told from
 * the touching itself. A crossing that runs into a margin is followed on
 * through it by walking it on the whole surfaces; one lying in a margin
 * all along is looked for there, in the strip between the shared side and
 * the part, against the other surface's part, wherever samples of the
 * strip against the whole other surface cannot rule crossing out. One
 * with the other surface's margin, which that search cannot reach (the
 * margins touch along the shared boundary), refuses the pair. */
#include "geometry/ag_xff_driver.h"

#include "geometry/ag_curve.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_edit.h"
#include "geometry/ag_topology.h"

#include <math.h>
#include <string.h>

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

/* Both surfaces' parts, the tolerance, and the edges the pair was given
 * before (along the shared boundary). */
typedef struct {
    xff_part part[2];
    double tol;
    const AG_TEDL* given;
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

/* 1 when (u, v) on surface k lies within a margin (somewhat widened) of
 * one of its shared sides. */
static int uv_in_margin(const xff_parts* ps, int k, const double* uv)
{
    const xff_part* p = &ps->part[k];
    for (int side = 0; side < 4; ++side)
        if (p->shared[side] && fabs(uv[side / 2] - side_value(p, side)) <= 1.5 * p->margin[side])
            return 1;
    return 0;
}

/* 1 when P, placed on the parts srfA and srfB, lies within a margin of a
 * shared side of either surface, 0, -1 when its foot cannot be had; its
 * (u, v) on each in uvA and uvB. */
static int in_margin(const xff_parts* ps, AG_SURFACE* srfA, AG_SURFACE* srfB, const double* P, double* uvA,
                     double* uvB)
{
    int status = 0;
    if (ag_srf_closest_param(srfA, P, uvA, &status) <= 0 || ag_srf_closest_param(srfB, P, uvB, &status) <= 0)
        return -1;
    return uv_in_margin(ps, 0, uvA) || uv_in_margin(ps, 1, uvB);
}

/* The ends of the driver's curves, two a curve (its start, then its end),
 * each with its tangent pointing away from the curve; which lie in a
 * margin; and the walk from each: where it leads (END_FREE not in a
 * margin, END_SIDE a domain side, else the end it meets) and the curve
 * walked, kept at the end it was walked from. */
enum { END_UNWALKED = -3, END_SIDE = -2, END_FREE = -1 };

typedef struct {
    const xff_parts* ps;
    int n;
    AG_CRVS** links;
    AG_XFF_WALK_PT* ends;
    int* in;
    int* lead;
    AG_CURVE** walked;
    double* scale; /* of each curve: its farthest sample from its start */
    int from, met;
} xff_ends;

static void ends_free(xff_ends* e)
{
    if (e->walked)
        for (int i = 0; i < 2 * e->n; ++i)
            ag_free(&e->walked[i]);
    ag_dealloc((void**)&e->links, (size_t)e->n * sizeof *e->links);
    ag_dealloc((void**)&e->ends, (size_t)(2 * e->n) * sizeof *e->ends);
    ag_dealloc((void**)&e->in, (size_t)(2 * e->n) * sizeof *e->in);
    ag_dealloc((void**)&e->lead, (size_t)(2 * e->n) * sizeof *e->lead);
    ag_dealloc((void**)&e->walked, (size_t)(2 * e->n) * sizeof *e->walked);
    ag_dealloc((void**)&e->scale, (size_t)e->n * sizeof *e->scale);
}

static int ends_alloc(xff_ends* e, int n)
{
    e->n = n;
    e->links = ag_alloc((size_t)n * sizeof *e->links);
    e->ends = ag_alloc((size_t)(2 * n) * sizeof *e->ends);
    e->in = ag_alloc((size_t)(2 * n) * sizeof *e->in);
    e->lead = ag_alloc((size_t)(2 * n) * sizeof *e->lead);
    e->walked = ag_alloc((size_t)(2 * n) * sizeof *e->walked);
    e->scale = ag_alloc((size_t)n * sizeof *e->scale);
    if (!e->links || !e->ends || !e->in || !e->lead || !e->walked || !e->scale) {
        if (e->walked)
            memset(e->walked, 0, (size_t)(2 * n) * sizeof *e->walked);
        ends_free(e);
        return -1;
    }
    for (int i = 0; i < 2 * n; ++i) {
        e->in[i] = 0;
        e->lead[i] = END_UNWALKED;
        e->walked[i] = NULL;
    }
    return 0;
}

/* A walk through the margin ends at the end of another curve found on the
 * parts that it runs into, moved onto that end; it is given up when it
 * leaves the margins without meeting one: the driver would have found
 * what lies on there. */
static int walk_stop(void* ctx, AG_XFF_WALK_PT* at, double step, const AG_XFF_WALK_PT* prev)
{
    xff_ends* e = ctx;
    const double reach = 10.0 * e->ps->tol + 1e-2 * step;
    for (int j = 0; j < 2 * e->n; ++j) {
        if (j == e->from || !e->in[j] || e->lead[j] != END_UNWALKED)
            continue;
        double d[3], w[3];
        ag_v_sub(at->P, prev->P, d, 3);
        ag_v_sub(e->ends[j].P, prev->P, w, 3);
        const double len2 = ag_v_dot(d, d, 3);
        const double s = len2 > 0 ? fmin(1.0, fmax(0.0, ag_v_dot(w, d, 3) / len2)) : 0.0;
        double foot[3];
        for (int i = 0; i < 3; ++i)
            foot[i] = prev->P[i] + s * d[i];
        if (ag_v_dist(foot, e->ends[j].P, 3) <= reach) {
            *at = e->ends[j];
            for (int i = 0; i < 3; ++i)
                at->T[i] = -at->T[i];
            e->met = j;
            return 1;
        }
    }
    return uv_in_margin(e->ps, 0, at->uvA) || uv_in_margin(e->ps, 1, at->uvB) ? 0 : -1;
}

/* The ends of the driver's curves; err set (and -1) for a curve that
 * cannot be judged or one that lies in a margin other than by running
 * into it from the parts. */
static int read_ends(xff_ends* e, AG_SURFACE* srfA, AG_SURFACE* srfB, int* err)
{
    const xff_parts* ps = e->ps;
    for (int i = 0; i < e->n; ++i) {
        AG_CURVE* crv = e->links[i]->crv;
        double d[2], first[3], extent = 0.0;
        int inside = 0;
        if (ag_crv_get_domain(crv, d) != 0 || ag_eval_pt(d[0], crv, first) < 0) {
            near_shared(3, err);
            return -1;
        }
        for (int k = 1; k < CURVE_SAMPLES; ++k) {
            double P[3], uvA[2], uvB[2];
            if (ag_eval_pt(d[0] + (d[1] - d[0]) * k / CURVE_SAMPLES, crv, P) < 0) {
                near_shared(3, err);
                return -1;
            }
            const int in = in_margin(ps, srfA, srfB, P, uvA, uvB);
            if (in < 0) {
                near_shared(3, err);
                return -1;
            }
            inside |= in;
            extent = fmax(extent, ag_v_dist(P, first, 3));
        }
        for (int end = 0; end < 2; ++end) {
            AG_XFF_WALK_PT* p = &e->ends[2 * i + end];
            double T[3];
            if (ag_eval_pt(d[end], crv, p->P) < 0 || ag_crv_eval_tan_signed(0, d[end], crv, T) < 0) {
                near_shared(3, err);
                return -1;
            }
            const int in = in_margin(ps, srfA, srfB, p->P, p->uvA, p->uvB);
            if (in < 0) {
                near_shared(3, err);
                return -1;
            }
            for (int k = 0; k < 3; ++k)
                p->T[k] = end ? T[k] : -T[k];
            e->in[2 * i + end] = in;
            if (!in)
                e->lead[2 * i + end] = END_FREE;
        }
        const int open = ag_v_dist(e->ends[2 * i].P, e->ends[2 * i + 1].P, 3) > ps->tol;
        /* A closed curve near a margin, or one running in and out of it
         * between ends outside, may have more of itself there unseen. */
        if ((inside || e->in[2 * i] || e->in[2 * i + 1]) && (!open || (!e->in[2 * i] && !e->in[2 * i + 1]))) {
            near_shared(3, err);
            return -1;
        }
        e->scale[i] = extent;
    }
    return 0;
}
#define WALK_STEPS 32 /* steps of a walk over a curve's own extent */

/* Every end in a margin walked on the whole surfaces until it meets a side
 * of either domain or another end; err set (and -1) when a walk fails:
 * detail 4 where the surfaces grow tangent on the way. */
static int walk_ends(xff_ends* e, AG_SURFACE* srfA, AG_SURFACE* srfB, int* err)
{
    for (int x = 0; x < 2 * e->n; ++x) {
        if (e->lead[x] != END_UNWALKED)
            continue;
        AG_XFF_WALK walk = {NULL, 0, 0};
        e->from = x;
        e->met = -1;
        const double h0 = fmax(e->scale[x / 2], 1e3 * e->ps->tol) / WALK_STEPS;
        const int r = ag_xff_walk_crossing(srfA, srfB, &e->ends[x], h0, e->ps->tol, walk_stop, e, &walk);
        AG_CURVE* crv = r > 0 ? ag_xff_walk_curve(srfA, srfB, &walk, e->ps->tol) : NULL;
        ag_xff_walk_free(&walk);
        if (r == AG_XFF_WALK_MEMORY) {
            ag_call_error_fn(NO_MEMORY, 1, MODULE, LEVEL, err);
            return -1;
        }
        if (!crv) {
            near_shared(r == AG_XFF_WALK_TANGENT ? 4 : 3, err);
            return -1;
        }
        e->walked[x] = crv;
        if (r == AG_XFF_WALK_MET) {
            e->lead[x] = e->met;
            e->lead[e->met] = x;
        } else {
            e->lead[x] = END_SIDE;
        }
    }
    return 0;
}

/* b appended to *chain (taken when the chain is empty), b given up. */
static void chain_add(AG_CURVE** chain, AG_CURVE* b, int reversed)
{
    if (reversed)
        ag_crv_reverse(b);
    if (!*chain) {
        *chain = b;
        return;
    }
    (void)ag_crv_join(*chain, b); /* two curves are relinked: no failure */
    ag_free(&b);
}

/* The curve walked between end x and the end it leads to, running from x. */
static AG_CURVE* take_walked(xff_ends* e, int x, int* reversed)
{
    const int y = e->lead[x];
    AG_CURVE* crv = e->walked[x];
    *reversed = 0;
    e->walked[x] = NULL;
    if (!crv && y >= 0) {
        crv = e->walked[y];
        e->walked[y] = NULL;
        *reversed = 1;
    }
    return crv;
}

/* The curves running into margins joined with their walks into chains,
 * each left in the link of the curve it starts from (the links of the
 * others emptied). A chain starts at an end not in a margin, or one whose
 * walk met a side; else it closes. */
static void join_chains(xff_ends* e)
{
    for (int i = 0; i < e->n; ++i) {
        if (!e->links[i]->crv || (!e->in[2 * i] && !e->in[2 * i + 1]))
            continue;
        /* Back from i's start to where its chain begins. */
        int c = i, a = 0;
        for (int guard = 0; guard <= e->n && e->lead[2 * c + a] >= 0; ++guard) {
            const int y = e->lead[2 * c + a];
            c = y / 2, a = 1 - y % 2;
            if (c == i && a == 0)
                break;
        }
        AG_CRVS* home = e->links[c];
        AG_CURVE* chain = NULL;
        int rev;
        if (e->lead[2 * c + a] == END_SIDE) {
            AG_CURVE* w = take_walked(e, 2 * c + a, &rev);
            chain_add(&chain, w, !rev);
        }
        while (e->links[c]->crv) {
            AG_CURVE* crv = e->links[c]->crv;
            e->links[c]->crv = NULL;
            chain_add(&chain, crv, a == 1);
            const int x = 2 * c + 1 - a, y = e->lead[x];
            if (y == END_FREE)
                break;
            AG_CURVE* w = take_walked(e, x, &rev);
            if (w)
                chain_add(&chain, w, rev);
            if (y < 0)
                break;
            c = y / 2, a = y % 2;
        }
        home->crv = chain;
    }
}

/* A crossing the driver found on the parts that runs into a margin is
 * walked on through it on the whole surfaces, to a side of a domain (the
 * shared one or another) or into another crossing found (or itself), and
 * joined with what it meets into one curve. A crossing that lies in a
 * margin otherwise, a touching point there, or a walk that fails (the
 * surfaces growing tangent on the way among its causes) leaves no answer. */
static void continue_answer(void* ctx, AG_XSS_3D_HEADER* x3d, int* err)
{
    const xff_parts* ps = ctx;
    for (AG_CPOINT* cp = x3d->x_pts ? x3d->x_pts->cp1 : NULL; cp; cp = cp->next) {
        double uvA[2], uvB[2];
        if (in_margin(ps, x3d->srfA, x3d->srfB, cp->P, uvA, uvB)) {
            near_shared(3, err);
            return;
        }
    }
    int n = 0;
    for (AG_CRVS* l = x3d->x_crvs ? x3d->x_crvs->crvs0 : NULL; l; l = l->next)
        ++n;
    if (!n)
        return;
    xff_ends e = {ps, 0, NULL, NULL, NULL, NULL, NULL, NULL, -1, -1};
    if (ends_alloc(&e, n) != 0) {
        ag_call_error_fn(NO_MEMORY, 1, MODULE, LEVEL, err);
        return;
    }
    n = 0;
    for (AG_CRVS* l = x3d->x_crvs->crvs0; l; l = l->next)
        e.links[n++] = l;
    if (read_ends(&e, x3d->srfA, x3d->srfB, err) == 0 &&
        walk_ends(&e, ps->part[0].face->srf, ps->part[1].face->srf, err) == 0)
        join_chains(&e);
    ends_free(&e);
}

/* The strip of surface k's domain between its shared side `side` and that
 * side's cut line, searched against the other surface's part: a crossing
 * lying there all along never reaches the parts. The strips of the u sides
 * take the whole v range, those of the v sides the part's u range, so that
 * no stretch of the margins is searched twice. */
typedef struct {
    const xff_parts* ps;
    int k, side;
} xff_strip;

static void strip_box(const xff_part* p, int side, double* lo, double* hi)
{
    const int across = side / 2, along = 1 - across;
    lo[along] = across ? p->lo[along] : p->dom[along][0];
    hi[along] = across ? p->hi[along] : p->dom[along][1];
    lo[across] = side % 2 ? p->hi[across] : p->dom[across][0];
    hi[across] = side % 2 ? p->dom[across][1] : p->lo[across];
}

/* 1 when P lies on the stretch of the strip's cut line that borders the
 * part of its surface, 0, -1 when its foot on the strip cannot be had. */
static int on_part_border(const xff_strip* s, AG_SURFACE* strip, const double* P)
{
    const xff_part* p = &s->ps->part[s->k];
    const int across = s->side / 2, along = 1 - across;
    const double cut = s->side % 2 ? p->hi[across] : p->lo[across];
    const double reach = 1e-6 * side_width(p, s->side);
    double uv[2];
    int status = 0;
    if (ag_srf_closest_param(strip, P, uv, &status) <= 0)
        return -1;
    return fabs(uv[across] - cut) <= reach && uv[along] >= p->lo[along] - reach && uv[along] <= p->hi[along] + reach;
}

/* The driver's answer on a strip and the other surface's part: a crossing
 * that runs in over the cut line from the part was met by the search on
 * the parts and walked through the strip, so it is dropped here; a closed
 * one lying in the strip all along is new and kept. Any other crossing, or
 * a touching point, leaves no answer: it lies in the margins other than by
 * running into them from the parts. */
static void strip_answer(void* ctx, AG_XSS_3D_HEADER* x3d, int* err)
{
    const xff_strip* s = ctx;
    AG_SURFACE* strip = s->k ? x3d->srfB : x3d->srfA;
    if (x3d->x_pts && x3d->x_pts->cp1) {
        near_shared(3, err);
        return;
    }
    for (AG_CRVS* l = x3d->x_crvs ? x3d->x_crvs->crvs0 : NULL; l; l = l->next) {
        double d[2], P[2][3];
        if (ag_crv_get_domain(l->crv, d) != 0 || ag_eval_pt(d[0], l->crv, P[0]) < 0 ||
            ag_eval_pt(d[1], l->crv, P[1]) < 0) {
            near_shared(3, err);
            return;
        }
        if (ag_v_dist(P[0], P[1], 3) <= s->ps->tol)
            continue;
        const int at0 = on_part_border(s, strip, P[0]);
        const int at1 = at0 < 0 ? -1 : on_part_border(s, strip, P[1]);
        if (at1 < 0 || !(at0 || at1)) {
            near_shared(3, err);
            return;
        }
        ag_free(&l->crv);
    }
}

#define STRIP_ALONG 64 /* samples of a strip along its side, less one */
#define STRIP_ACROSS 8 /* and across it */

/* The distance from srf's point at uv (in P) to the surface other (in
 * dist), in gap signed by other's normal at its foot q; NAN where the foot
 * lies on other's rim off the normal through P, whose side tells nothing.
 * -1 when it cannot be had. */
static int part_gap(AG_SURFACE* srf, const double* uv, AG_SURFACE* other, double* P, double* q, double* gap,
                    double* dist)
{
    double S[3], Su[3], Sv[3], N[3], D[3];
    int status = 0;
    if (ag_srf_eval_pt(uv[0], uv[1], srf, P) < 0 || ag_srf_closest_param(other, P, q, &status) <= 0 ||
        ag_eval_srf_d1(q[0], q[1], other, S, Su, Sv) < 0)
        return -1;
    ag_v_cross(Su, Sv, N);
    ag_v_sub(P, S, D, 3);
    const double d = ag_v_len(D, 3), along = ag_v_dot(D, N, 3), n = ag_v_len(N, 3);
    *gap = fabs(along) < 0.5 * d * n ? NAN : along < 0 ? -d : d;
    *dist = d;
    return 0;
}

/* 1 when P lies within reach of the 3D curve of an edge of ring, 0, -1
 * when a closest point cannot be had. */
static int near_ring(const AG_TEDL* ring, const double* P, double reach)
{
    for (const AG_TEDL* t = ring; t; t = t->next == ring ? NULL : t->next) {
        AG_CURVE* crv = ag_te_edge(t->te);
        double at, Q[3];
        int flag = 0;
        if (!crv || ag_crv_closest_param(crv, P, &at, &flag) < 0 || ag_eval_pt(at, crv, Q) < 0)
            return -1;
        if (ag_v_dist(P, Q, 3) <= reach)
            return 1;
    }
    return 0;
}

/* The same for the edges found so far and those given before. */
static int near_known(const xff_parts* ps, const AG_TEDL* found, const double* P, double reach)
{
    const int near = near_ring(found, P, reach);
    return near ? near : near_ring(ps->given, P, reach);
}

/* A strip's samples: (u, v), point, foot on the other surface, signed
 * gap (part_gap) and distance. */
typedef struct {
    double uv[STRIP_ACROSS + 1][STRIP_ALONG + 1][2], foot[STRIP_ACROSS + 1][STRIP_ALONG + 1][2];
    double P[STRIP_ACROSS + 1][STRIP_ALONG + 1][3];
    double gap[STRIP_ACROSS + 1][STRIP_ALONG + 1], dist[STRIP_ACROSS + 1][STRIP_ALONG + 1];
} strip_grid;

#define CELL_REACH 1.25 /* the farthest a cell's points lie from a corner, in its corners' spread */

/* 1 when the cell of a strip's samples from (i, j) to (i + 1, j + 1) may
 * hold crossing that none of the edges known passes through, 0 when not,
 * -1 (err set) when it cannot be judged. Every corner lies within the
 * cell's reach of any crossing in it, so a corner farther than that from
 * the other surface rules the cell out; else the gap is descended
 * from the nearest corner, and a least gap above the tolerance rules it
 * out. The cell's reach is its corners' spread widened for the surface's
 * bending between them. */
static int cell_unseen(const xff_parts* ps, int k, AG_SURFACE* other, const AG_TEDL* known, const strip_grid* g, int i,
                       int j, int* err)
{
    const xff_part* p = &ps->part[k];
    const int ci[4] = {i, i + 1, i, i + 1}, cj[4] = {j, j, j + 1, j + 1};
    double spread = 0.0, far = 0.0;
    int nearest = 0;
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b)
            spread = fmax(spread, ag_v_dist(g->P[ci[a]][cj[a]], g->P[ci[b]][cj[b]], 3));
        far = fmax(far, g->dist[ci[a]][cj[a]]);
        if (g->dist[ci[a]][cj[a]] < g->dist[ci[nearest]][cj[nearest]])
            nearest = a;
    }
    if (far > CELL_REACH * spread + ps->tol)
        return 0;
    double lo[2], hi[2];
    for (int c = 0; c < 2; ++c) {
        lo[c] = fmin(g->uv[i][j][c], g->uv[i + 1][j + 1][c]);
        hi[c] = fmax(g->uv[i][j][c], g->uv[i + 1][j + 1][c]);
    }
    AG_XFF_GAP_PT at;
    ag_v_copy(g->uv[ci[nearest]][cj[nearest]], at.uv, 2);
    ag_v_copy(g->foot[ci[nearest]][cj[nearest]], at.foot, 2);
    const int r = ag_xff_gap_descent(p->face->srf, lo, hi, other, ps->tol, &at);
    if (r < 0) {
        near_shared(3, err);
        return -1;
    }
    if (r == AG_XFF_GAP_PARTED)
        return 0;
    /* A point within the gap of the crossing lies within a thousand gaps
     * of it where the surfaces cross no flatter than a walk follows; a
     * descent that did not settle is on no crossing, and only an edge
     * through its point explains it. */
    const double off = r == AG_XFF_GAP_MEETS ? at.gap / AG_XFF_WALK_MIN_SIN : 0.0;
    const int near = near_known(ps, known, at.P, 10.0 * ps->tol + off);
    if (near) {
        if (near < 0)
            near_shared(3, err);
        return near < 0 ? -1 : 0;
    }
    /* Crossing outside either face is no edge of theirs; one on the
     * shared boundary is known before its place on the faces is asked. */
    const int inside =
        ag_xff_face_uv_inside(p->face, at.uv, 0, err) && ag_xff_face_uv_inside(ps->part[1 - k].face, at.foot, 0, err);
    return *err ? -1 : inside;
}

/* 1 when surface k's strip along side may hold crossing with other that
 * none of the edges known (found so far, or given) passes through: two
 * neighbouring samples on either side of other and nearer it than to each
 * other, or one within the tolerance, or a cell of the samples that
 * cannot be ruled out (cell_unseen), inside both faces and away from
 * every known edge. 0 when none, -1 (err set) when it cannot be judged. */
static int strip_unseen(const xff_parts* ps, int k, int side, AG_SURFACE* other, const AG_TEDL* known, int* err)
{
    const xff_part* p = &ps->part[k];
    const int across = side / 2, along = 1 - across;
    double lo[2], hi[2];
    strip_grid grid, *g = &grid;
    strip_box(p, side, lo, hi);
    for (int i = 0; i <= STRIP_ACROSS; ++i)
        for (int j = 0; j <= STRIP_ALONG; ++j) {
            g->uv[i][j][across] = lo[across] + (hi[across] - lo[across]) * i / STRIP_ACROSS;
            g->uv[i][j][along] = lo[along] + (hi[along] - lo[along]) * j / STRIP_ALONG;
            if (part_gap(p->face->srf, g->uv[i][j], other, g->P[i][j], g->foot[i][j], &g->gap[i][j], &g->dist[i][j]) <
                0) {
                near_shared(3, err);
                return -1;
            }
        }
    for (int i = 0; i <= STRIP_ACROSS; ++i)
        for (int j = 0; j <= STRIP_ALONG; ++j)
            for (int n = 0; n < 3; ++n) {
                const int i2 = n == 1 ? i + 1 : i, j2 = n == 2 ? j + 1 : j;
                if (i2 > STRIP_ACROSS || j2 > STRIP_ALONG)
                    continue;
                const double g0 = g->gap[i][j], g1 = g->gap[i2][j2], spacing = ag_v_dist(g->P[i][j], g->P[i2][j2], 3);
                /* A side that tells nothing (NAN) takes part in neither. */
                const int opposite = (g0 < 0 && g1 >= 0) || (g1 < 0 && g0 >= 0);
                const int flagged = n ? opposite && fmin(fabs(g0), fabs(g1)) <= spacing : fabs(g0) <= ps->tol;
                if (!flagged)
                    continue;
                double mid[3];
                for (int c = 0; c < 3; ++c)
                    mid[c] = 0.5 * (g->P[i][j][c] + g->P[i2][j2][c]);
                const int near = near_known(ps, known, mid, spacing + 10.0 * ps->tol);
                if (near < 0)
                    near_shared(3, err);
                if (near)
                    continue;
                /* Crossing outside either face is no edge of theirs; one
                 * on the shared boundary is known before its place on the
                 * faces is asked. */
                const int inside = ag_xff_face_uv_inside(p->face, g->uv[i][j], 0, err) &&
                                   ag_xff_face_uv_inside(ps->part[1 - k].face, g->foot[i][j], 0, err);
                if (*err)
                    return -1;
                if (inside)
                    return 1;
            }
    for (int i = 0; i < STRIP_ACROSS; ++i)
        for (int j = 0; j < STRIP_ALONG; ++j) {
            const int r = cell_unseen(ps, k, other, known, g, i, j, err);
            if (r)
                return r;
        }
    return 0;
}

/* Every margin strip of both surfaces that may hold crossing not yet
 * known with the other surface searched against the other surface's part,
 * the new pieces appended to ringA and ringB; err set (detail 5) where the
 * search leaves it unexplained, as it does crossing with the other
 * surface's margin. */
static void search_strips(int* count, AG_XFF_PAIR* pair, const xff_parts* ps, AG_SURFACE* const* parts, double tol,
                          AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    for (int k = 0; k < 2 && !*err; ++k)
        for (int side = 0; side < 4 && !*err; ++side) {
            const xff_part* p = &ps->part[k];
            if (!p->shared[side])
                continue;
            if (strip_unseen(ps, k, side, ps->part[1 - k].face->srf, *ringA, err) <= 0)
                continue;
            double lo[2], hi[2];
            strip_box(p, side, lo, hi);
            AG_SURFACE* strip = ag_srf_sub_uv_box(lo, hi, p->face->srf);
            if (!strip) {
                ag_call_error_fn(NO_MEMORY, 1, MODULE, LEVEL, err);
                return;
            }
            xff_strip s = {ps, k, side};
            AG_TEDL* newA = NULL;
            AG_TEDL* newB = NULL;
            ag_xff_pair_general_on(count, pair, k ? parts[0] : strip, k ? strip : parts[1], strip_answer, &s, tol,
                                   &newA, &newB, err);
            ag_srf_release(&strip);
            ag_tedl_splice(ringA, newA);
            ag_tedl_splice(ringB, newB);
            /* The driver refusing the strip leaves what it may hold
             * unexplained; memory it could not have stays the error. */
            if (*err == AG_XFF_ERR_SURFACES)
                near_shared(5, err);
            else if (!*err && strip_unseen(ps, k, side, ps->part[1 - k].face->srf, *ringA, err) > 0)
                near_shared(5, err);
        }
}

static int tedl_count(const AG_TEDL* ring)
{
    int n = 0;
    for (const AG_TEDL* t = ring; t; t = t->next == ring ? NULL : t->next)
        ++n;
    return n;
}

int ag_xff_continued_crossings(int* count, AG_XFF_PAIR* pair, double tol, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    const double near = tol > 1e-6 ? tol : 1e-6;
    xff_parts ps = {{{0}}, near, *ringA};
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
    else {
        ag_xff_pair_general_on(count, pair, subA, subB, continue_answer, &ps, tol, &newA, &newB, err);
        AG_SURFACE* parts[2] = {subA, subB};
        if (!*err)
            search_strips(count, pair, &ps, parts, tol, &newA, &newB, err);
    }
    ag_srf_release(&subA);
    ag_srf_release(&subB);
    if (*err) {
        ag_tedl_ring_free(&newA);
        ag_tedl_ring_free(&newB);
        return 0;
    }
    /* The pieces run along N_B x N_A of the surfaces; the faces' sides
     * turn them as on the general route. */
    /* Its answer is the last tangency flag moved, not a status. */
    if (pair->faceA->flipnorm != pair->faceB->flipnorm)
        (void)ag_tedl_pairs_reverse(newA, newB);
    const int n = tedl_count(newA);
    ag_tedl_splice(ringA, newA);
    ag_tedl_splice(ringB, newB);
    return n;
}
