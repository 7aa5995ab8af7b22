/* Inside/outside classification of the stretches of a trimming curve
 * between its crossings with a face's boundary, and snapping a crossing
 * exactly onto an end of the edge it crosses. */
#include "geometry/ag_curve.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/splitting/ag_trimpt.h"

#include <math.h>

#define SAME_END 1e-9

/* 1 inside, -1 outside, 0 when the pcurve's point at t is on the boundary,
 * 2 when the point could not be had, 3 when its test failed. */
static int side_at(double t, AG_CURVE* pcrv, AG_FACE* face)
{
    double uv[3] = {0, 0, 0};
    if (ag_crv_pt_at(pcrv, t, uv) != 0)
        return 2;
    int err = 0;
    int in = ag_face_pt_in(face, uv[0], uv[1], &err);
    if (err)
        return 3;
    if (in < 0)
        return 0;
    return in ? 1 : -1;
}

int ag_trimpt_classify(AG_TRIMPT* ring, AG_CURVE* pcrv, AG_FACE* face)
{
    if (!ring || ring->next == ring)
        return -1;
    /* Weights of R in the samples: near the curve's own end records first,
     * where the stretch is least likely to reach another crossing. */
    static const double from_start[3] = {0.9, 0.7, 0.3};
    static const double to_end[3] = {0.1, 0.3, 0.7};
    static const double middle[3] = {0.5, 0.75, 0.25};
    int result = 0;
    for (AG_TRIMPT* r = ring; r != ring->prev; r = r->next) {
        if (r->after == 0)
            continue;
        AG_TRIMPT* n = r->next;
        const double* w = r->before == -3 ? from_start : n->after == 3 ? to_end : middle;
        int side = 0;
        for (int k = 0; k < 3 && !side; ++k)
            side = side_at(w[k] * r->pt + (1.0 - w[k]) * n->pt, pcrv, face);
        if (side >= 2) {
            ag_call_error_fn(AG_TRIMPT_CLASSIFY_ERR, side - 1, 904, 2, NULL);
            return -3;
        }
        if (!side) {
            side = -1;
            result = -2;
        }
        r->after = side;
        n->before = side;
    }
    return result;
}

/* The first dim coordinates of crv's point at t; -1 when it cannot be
 * evaluated (out then untouched). */
static int curve_pt(AG_CURVE* crv, double t, double* out, int dim)
{
    double p[3] = {0, 0, 0};
    if (ag_crv_pt_at(crv, t, p) != 0)
        return -1;
    for (int i = 0; i < dim; ++i)
        out[i] = p[i];
    return 0;
}

/* Sets rec onto the tedge's start (end 0) or end (end 1); -1, rec left
 * alone, when a point there cannot be evaluated. */
static int set_at_end(AG_TRIMPT* rec, AG_CURVE* edge, const double* ed, int end)
{
    AG_TRIMPT at = *rec;
    AG_TEDGE* te = rec->te;
    at.te_t = ed[end];
    if (curve_pt(edge, ed[end], at.te_P, 3) != 0)
        return -1;
    double pd[2];
    if (te->pedge && ag_crv_domain(te->pedge, pd) == 0) {
        at.pe_t = pd[te->revedge ? 1 - end : end];
        if (curve_pt(te->pedge, at.pe_t, at.pe_uv, 2) != 0)
            return -1;
    }
    AG_TEDGE* tw = te->twin;
    double td[2];
    if (tw && tw->pedge && ag_crv_domain(tw->pedge, td) == 0) {
        at.tw_t = td[tw->revedge ? 1 - end : end];
        if (curve_pt(tw->pedge, at.tw_t, at.tw_uv, 2) != 0)
            return -1;
    }
    *rec = at;
    return 0;
}

/* 1 when rec matches the tedge's end (0 start, 1 end) by a parameter or
 * by its edge point, 0 when not, -1 when that point cannot be evaluated. */
static int matches_end(const AG_TRIMPT* rec, AG_CURVE* edge, const double* ed, int end, double tol)
{
    if (fabs(rec->te_t - ed[end]) <= SAME_END)
        return 1;
    double pd[2];
    AG_TEDGE* te = rec->te;
    if (te->pedge && ag_crv_domain(te->pedge, pd) == 0 && fabs(rec->pe_t - pd[te->revedge ? 1 - end : end]) <= SAME_END)
        return 1;
    double E[3];
    if (curve_pt(edge, ed[end], E, 3) != 0)
        return -1;
    double d2 = 0.0;
    for (int i = 0; i < 3; ++i)
        d2 += (rec->te_P[i] - E[i]) * (rec->te_P[i] - E[i]);
    return sqrt(d2) <= tol;
}

int ag_trimpt_snap_te_end(AG_TRIMPT* rec, double tol)
{
    if (!rec || !rec->te)
        return 0;
    AG_CURVE* edge = ag_te_edge(rec->te);
    double ed[2];
    if (!edge || ag_crv_domain(edge, ed) != 0)
        return 0;
    for (int end = 0; end < 2; ++end) {
        int m = matches_end(rec, edge, ed, end, tol);
        if (m > 0 && set_at_end(rec, edge, ed, end) == 0)
            return 0;
        if (m != 0) {
            /* Not known to be off this end, or not to be set onto it: the
             * record stays as it came, and the host hears why. */
            ag_call_error_fn(AG_TRIMPT_CLASSIFY_ERR, 3, 904, 2, NULL);
            return -1;
        }
    }
    return 0;
}
