/* The parameter-plane size of a distance tolerance along a pcurve, and one
 * edge's crossing rings from its parameter-space and 3D intersections
 * combined into one. */
#include "geometry/ag_curve.h"
#include "geometry/ag_surface.h"
#include "geometry/splitting/ag_trimpt.h"

#include <math.h>

#define SQRT_EPS 1.4901161193847656e-08 /* 2^-26 */
#define TOL_SAMPLES 11

/* Takes the largest sqrt(|Su|^2 + |Sv|^2) over 11 evenly spaced points, so the result suits the
   fastest-moving sample: with |Su| = 3, |Sv| = 4 and tol 0.01 it is 0.01 / 5 = 0.002. Samples that
   cannot be evaluated are skipped; if all are, m stays 0 and flat is set. */
double ag_pcrv_param_tol(AG_CURVE* pcrv, AG_SURFACE* srf, double tol, int* flat)
{
    int dummy = 0;
    if (!flat)
        flat = &dummy;
    double d[2];
    if (!pcrv || !srf || ag_crv_dim(pcrv) != 2 || ag_crv_domain(pcrv, d) != 0) {
        *flat = 1;
        return tol;
    }
    double m2 = 0.0;
    for (int i = 0; i < TOL_SAMPLES; ++i) {
        double t = d[0] + (d[1] - d[0]) * i / (TOL_SAMPLES - 1);
        double uv[3] = {0, 0, 0}, S[3], Su[3], Sv[3];
        if (ag_crv_pt_at(pcrv, t, uv) != 0 || ag_srf_eval_d1(uv[0], uv[1], srf, S, Su, Sv) < 0)
            continue;
        double s = 0.0;
        for (int k = 0; k < 3; ++k)
            s += Su[k] * Su[k] + Sv[k] * Sv[k];
        if (s > m2)
            m2 = s;
    }
    double m = sqrt(m2);
    if (m < SQRT_EPS) {
        *flat = 1;
        return fmax(SQRT_EPS, tol);
    }
    *flat = 0;
    return fmax(SQRT_EPS, tol / m);
}

/* Leaves the record linked to itself, which free_one relies on: it frees the whole ring it is
   given. */
static AG_TRIMPT* take_head(AG_TRIMPT** ring)
{
    AG_TRIMPT* r = *ring;
    if (!r)
        return NULL;
    *ring = r->next == r ? NULL : r->next;
    r->prev->next = r->next;
    r->next->prev = r->prev;
    r->next = r->prev = r;
    return r;
}

static void free_one(AG_TRIMPT* r)
{
    AG_TRIMPT* ring = r;
    ag_trimpt_ring_free(&ring);
}

static double step_at(double pt, AG_CURVE* pcrv, AG_SURFACE* srf, double eps3)
{
    return pcrv ? ag_pcrv_param_tol_at(pt, eps3, pcrv, srf) : eps3;
}

/* Takes over both rings and clears the callers' pointers. If one is empty the other comes back
   unfiltered; otherwise the 3D ring is reduced to curve ends and overlap pairs, which are worked
   into the parameter-space ring. */
AG_TRIMPT* ag_trimpt_rings_combine(AG_TRIMPT** r2, AG_TRIMPT** r3, AG_CURVE* pcrv, AG_SURFACE* srf, double eps3)
{
    AG_TRIMPT* base = r2 ? *r2 : NULL;
    AG_TRIMPT* from3d = r3 ? *r3 : NULL;
    if (r2)
        *r2 = NULL;
    if (r3)
        *r3 = NULL;
    if (!base || !from3d)
        return base ? base : from3d;

    /* Isolated 3D crossings are left to the parameter-space ring; keep the
     * overlap ends and the trimming curve's own ends. */
    AG_TRIMPT* kept = NULL;
    while (from3d) {
        AG_TRIMPT* r = take_head(&from3d);
        if (r->before != 0 && r->after != 0 && r->before != 5 && r->after != 5) {
            free_one(r);
            continue;
        }
        if (!kept) {
            kept = r;
        } else {
            /* Linking before the head appends at the tail, so the 3D order survives for the
               pairing below. */
            r->next = kept;
            r->prev = kept->prev;
            kept->prev->next = r;
            kept->prev = r;
        }
    }
    AG_TRIMPT* start = NULL;
    AG_TRIMPT* end = NULL;
    /* A curve start that also opens an overlap (after 0) stays in the ring as the first half of a
       pair. */
    if (kept && kept->before == 5 && kept->after != 0)
        start = take_head(&kept);
    if (kept && kept->prev->after == 5 && kept->prev->before != 0) {
        end = kept->prev;
        if (end == kept)
            kept = NULL;
        end->prev->next = end->next;
        end->next->prev = end->prev;
        end->next = end->prev = end;
    }
    while (kept) {
        AG_TRIMPT* s = take_head(&kept);
        AG_TRIMPT* e = take_head(&kept);
        /* An odd record out, a pair shorter than SQRT_EPS or one whose inner sides are not both 0
           is dropped whole. */
        if (!e || fabs(e->pt - s->pt) < SQRT_EPS || s->after != 0 || e->before != 0) {
            free_one(s);
            if (e)
                free_one(e);
            continue;
        }
        s->next = s->prev = e;
        e->next = e->prev = s;
        AG_TRIMPT* pair = s;
        /* Merging and inserting answer the head they leave in base. */
        (void)ag_trimpt_merge_overlap(&pair, &base, step_at(s->pt, pcrv, srf, eps3), step_at(e->pt, pcrv, srf, eps3));
    }
    /* The curve's ends go in after the overlaps, since merging an overlap frees the base records
       it covers. */
    if (start)
        (void)ag_trimpt_insert(start, &base, step_at(start->pt, pcrv, srf, eps3));
    if (end)
        (void)ag_trimpt_insert(end, &base, step_at(end->pt, pcrv, srf, eps3));
    return base;
}
