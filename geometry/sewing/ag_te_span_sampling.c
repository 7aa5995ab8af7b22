/* Whether a piece of one trimming edge lies on another, sampled span by
 * span along the piece's (u, v) curve: a fixed set of points can step over
 * a short span where the curve strays, while every span sampled on its own
 * cannot. An iso line is often a single straight span whose 3D image has
 * many, so there the spans of the 3D curve count as well. The other edge is
 * followed through the image of its (u, v) curve on its surface, so its
 * parameters run along the edge itself. */
#include "geometry/ag_curve.h"
#include "geometry/ag_sewing.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_srf_project.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"

#include <math.h>

#define ISO_TOL 1e-6

/* The k-th coordinate of a control point, divided by its weight. */
static double coord(const AG_SPLINE* bs, const AG_CNODE* q, int k)
{
    return bs->rat && q->Pw[bs->dim] != 0.0 ? q->Pw[k] / q->Pw[bs->dim] : q->Pw[k];
}

static int pcrv_is_iso(AG_CURVE* pcrv, int k)
{
    if (!pcrv || !pcrv->bs0 || pcrv->dim < 2)
        return 0;
    double first = 0.0;
    int seen = 0;
    AG_SPLINE* bs = pcrv->bs0;
    for (int i = 0; i < pcrv->nbs; ++i, bs = bs->next)
        for (AG_CNODE* q = bs->node0; q && q->Pw; q = q->next) {
            double c = coord(bs, q, k);
            if (!seen)
                first = c, seen = 1;
            else if (fabs(c - first) > ISO_TOL)
                return 0;
        }
    return seen;
}

int ag_pcrv_is_iso_u(AG_CURVE* pcrv) { return pcrv_is_iso(pcrv, 0); }
int ag_pcrv_is_iso_v(AG_CURVE* pcrv) { return pcrv_is_iso(pcrv, 1); }

static int knot_count(const AG_SPLINE* bs)
{
    int n = 0;
    for (const AG_CNODE* q = bs->node0; q; q = q->next) {
        ++n;
        if (q == bs->noden)
            break;
    }
    return n;
}

/* The knots node0..noden of bs mapped linearly from [s, e] onto [a, b],
 * appended at br + *n. */
static void take_knots(const AG_SPLINE* bs, double s, double e, double a, double b, double* br, int* n)
{
    for (const AG_CNODE* q = bs->node0; q; q = q->next) {
        double k = *q->t;
        br[(*n)++] = e > s ? a + (k - s) * (b - a) / (e - s) : k;
        if (q == bs->noden)
            break;
    }
}

/* The span breaks of the (u, v) curve, in its parameters; null when memory
 * runs out. */
static double* pcrv_breaks(AG_CURVE* pe, int* n, int* cap)
{
    *n = *cap = 0;
    AG_SPLINE* bs = pe->bs0;
    for (int i = 0; i < pe->nbs; ++i, bs = bs->next)
        *cap += knot_count(bs);
    double* br = *cap > 0 ? ag_alloc_dbl(*cap) : NULL;
    if (!br)
        return NULL;
    bs = pe->bs0;
    for (int i = 0; i < pe->nbs; ++i, bs = bs->next)
        take_knots(bs, 0.0, 0.0, 0.0, 0.0, br, n);
    return br;
}

/* The span breaks of the iso line's (u, v) curve made one spline
 * compatible with its 3D curve (turned to run the tedge's way), taken back
 * to the (u, v) curve's parameters; null when that cannot be made. */
static double* compatible_breaks(AG_TEDGE* te, int* n, int* cap)
{
    *n = *cap = 0;
    AG_SPLINE* b2 = ag_crv_to_bs(te->pedge);
    AG_SPLINE* b3 = ag_crv_to_bs((AG_CURVE*)te->edge);
    double* br = NULL;
    if (b2 && b3 && (!te->revedge || ag_bs_reverse(b3) == 0)) {
        double a = *b2->node0->t, b = *b2->noden->t;
        if (ag_bs_make_compatible_tol(b2, b3) == 0) {
            *cap = knot_count(b2);
            br = ag_alloc_dbl(*cap);
            if (br)
                take_knots(b2, *b2->node0->t, *b2->noden->t, a, b, br, n);
        }
    }
    ag_bs_free((void**)&b2);
    ag_bs_free((void**)&b3);
    return br;
}

/* The walk's state: x's (u, v) curve and surface, y and its first guide,
 * the quadtree of y's surface kept for the piece, the ordering demanded of
 * the parameters found on y. */
typedef struct walk {
    AG_CURVE* pe;
    AG_SURFACE* sx;
    AG_TEDGE* te_y;
    AG_CURVE* guide;
    AG_SRF_QTNODE* tree;
    double tol, lo, hi, worst, last;
    int ordered, rising, have_last;
} walk;

/* The point at x of x's (u, v) curve tested on y; 1 passes, -1 not
 * measured (a refused request). */
static int sample(walk* w, double x)
{
    double uv[3] = {0, 0, 0}, P[3], d = 0.0, ty = 0.0;
    if (ag_crv_pt_at(w->pe, x, uv) != 0 || ag_eval_srf_pt(uv[0], uv[1], w->sx, P) != 0)
        return 0;
    int on = ag_te_pt_near_qt(P, w->te_y, w->guide, w->tol, &w->tree, &d, &ty);
    if (on != 1)
        return on == -1 ? -1 : 0;
    if (d > w->worst)
        w->worst = d;
    /* On a closed tedge a foot may jump across the common end point:
     * between the piece's ends the feet must keep to one direction. */
    if (w->ordered && x > w->lo && x < w->hi) {
        if (w->have_last && (w->rising ? ty < w->last - AG_PARAM_TOL : ty > w->last + AG_PARAM_TOL))
            return 0;
        w->last = ty;
        w->have_last = 1;
    }
    return 1;
}

/* Every span's share of [lo, hi] at n + 1 points, the end point when the
 * spans run out first; 1 passes, -1 as sample. */
static int walk_spans(walk* w, const double* br, int nb, int n)
{
    for (int i = 0; i + 1 < nb; ++i) {
        double s = br[i], e = br[i + 1];
        if (!(e > s) || e <= w->lo)
            continue;
        if (s > w->hi)
            return 1;
        double c = s > w->lo ? s : w->lo, f = e < w->hi ? e : w->hi;
        int m = f > c ? n : 0;
        for (int k = 0; k <= m; ++k) {
            int r = sample(w, c + k * (f - c) / (n + 1));
            if (r != 1)
                return r;
        }
    }
    return sample(w, w->hi);
}

int ag_te_piece_on_spans(double t0, double t1, int reversed, double tol, int samples, AG_SURFACE* srf_x,
                         AG_SURFACE* srf_y, int closed_x, int closed_y, double* dmax, AG_TEDGE* te_x, AG_TEDGE* te_y)
{
    AG_SURFACE* sx = srf_x ? srf_x : ag_face_srf(ag_te_face(te_x));
    AG_SURFACE* sy = srf_y ? srf_y : ag_face_srf(ag_te_face(te_y));
    if (!te_x || !te_y || !te_x->edge || !te_y->edge)
        return 0;
    /* Without both (u, v) curves and surfaces there are no spans to walk. */
    if (!te_x->pedge || !te_y->pedge || !sx || !sy)
        return ag_te_piece_on_bisect(t0, t1, reversed, tol, srf_x, srf_y, closed_x, closed_y, dmax, te_x, te_y);
    double p0 = t0, p1 = t1;
    if (ag_te_edge_params(te_x, t0, &p0, NULL) != 0)
        p0 = te_x->revedge ? -t0 : t0;
    if (ag_te_edge_params(te_x, t1, &p1, NULL) != 0)
        p1 = te_x->revedge ? -t1 : t1;
    int nb = 0, cap = 0;
    double* br = NULL;
    if (ag_pcrv_is_iso_u(te_x->pedge) || ag_pcrv_is_iso_v(te_x->pedge))
        br = compatible_breaks(te_x, &nb, &cap);
    if (!br)
        br = pcrv_breaks(te_x->pedge, &nb, &cap);
    if (!br)
        return cap > 0 ? -1 : 0; /* breakpoints refused, or none */
    int status = 0;
    AG_CURVE* image = ag_crv_uv_to_3d(sy, te_y->pedge, tol, &status);
    if (image && status == 1)
        ag_free(&image);
    walk w = {0};
    w.pe = te_x->pedge;
    w.sx = sx;
    w.te_y = te_y;
    w.guide = image ? image : (AG_CURVE*)te_y->edge;
    w.tol = tol;
    w.lo = p0 < p1 ? p0 : p1;
    w.hi = p0 < p1 ? p1 : p0;
    w.ordered = closed_x || closed_y;
    /* reversed tells how the two 3D curves run; the samples follow x's
     * tedge, the feet y's tedge on the image or y's 3D curve without it. */
    int same_te = ((reversed != 0) != (te_x->revedge != 0)) != (te_y->revedge != 0);
    w.rising = image ? same_te : same_te != (te_y->revedge != 0);
    int n = samples > 0 ? samples : 0;
    if (w.ordered && n < 3)
        n = 3;
    int ok = walk_spans(&w, br, nb, n);
    ag_srf_qt_free(&w.tree);
    ag_free(&image);
    ag_free_dbl(&br, cap);
    if (ok == 1 && dmax && w.worst > *dmax)
        *dmax = w.worst;
    return ok;
}
