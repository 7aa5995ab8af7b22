/* The curve/surface intersection entry: a special surface (plane,
 * cylinder, cone, sphere, torus) is solved span by span in closed form,
 * every other surface by the general box-tree route. */
#include "geometry/curve_surface/ag_xcs_internal.h"

#include <math.h>

/* A box that cannot be had rules nothing out: the pair is intersected. */
static int boxes_apart(AG_BOX* a, AG_BOX* b, double tol) { return a && b && !ag_box_overlap(a, b, tol, 3); }

/* a in rising order as ag_sort_dbl leaves it. Its heap sort turns a pair
 * that is not strictly rising, so a pair (the most a segment gives) is
 * turned here on the same test without the call. */
static void sort_params(double* a, int n)
{
    if (n == 2 && !(a[0] < a[1])) {
        double x = a[0];
        a[0] = a[1];
        a[1] = x;
    } else if (n > 2) {
        ag_sort_dbl(a, n);
    }
}

/* The span's points in the local header classified and merged into the
 * header; a clear segment (known distances from its closed form) has its
 * sides read off those distances where they settle them. */
static void finish_span(AG_SPLINE* span, AG_XCS_HEADER* hdr, AG_XCS_HEADER* local, double* roots, int nroots,
                        double* stat, int nstat, const AG_XCS_SIDE_DISTS* known, int* err)
{
    int e = 0;
    sort_params(roots, nroots);
    sort_params(stat, nstat);
    if (!known || !ag_xcs_clear_segment_sides(local->csxd0, hdr->eps, span, roots, nroots, stat, nstat, known))
        ag_xcs_classify_sides_known(local->csxd0, hdr->eps, span, hdr->srf, roots, nroots, stat, nstat, known, &e);
    if (e)
        *err = 4;
    if (local != hdr)
        ag_xcs_take_points(hdr, &local->csxd0);
    ag_xcs_thin_span(span, hdr->srf, &hdr->csxd0, hdr->eps);
}

/* A plain segment that clearly passes through a cylinder (the surface's
 * kind), answered in closed form and merged into the header: 1, or 0 when
 * the span route must decide. */
static int segment_through_cyl(AG_SPLINE* bs, AG_XCS_HEADER* hdr, int kind, int* err)
{
    double roots[AG_XCS_MAX_PARAMS], stat[AG_XCS_MAX_PARAMS];
    int nroots = 0, nstat = 0, on[AG_XCS_MAX_PARAMS], e = 0;
    AG_XCS_SIDE_DISTS dists;
    AG_XCS_HEADER local = {AG_XCS_HEADER_ID, hdr->eps, hdr->crv, hdr->srf, NULL};
    const AG_CYLINDER_DATA* c = ag_xcs_straight_cyl(hdr->srf, kind);
    if (!c || !ag_xcs_segment_cyl_clear_rec(bs, &local, c, roots, &nroots, on, stat, &nstat, &dists))
        return 0;
    /* Only crossings on the surface make points: the stationary point lies
     * clearly off it, and so does a crossing beyond the axial range. All
     * of them still part the segment into its sides. */
    double crossings[AG_XCS_MAX_PARAMS];
    int ncrossings = 0;
    for (int i = 0; i < nroots; ++i)
        if (on[i])
            crossings[ncrossings++] = roots[i];
    /* A header that holds no points yet takes them directly. Moved over
     * from a span header they would meet nothing but each other again,
     * with the same merge and the same order, unless two shared a curve
     * parameter (where the merge reconciles their sides afresh) or lay at
     * the ends of a closed curve: those go the long way. Taken directly,
     * the crossings are made by the cylinder's own steps, which hand back
     * any that needs more. */
    int direct = !hdr->csxd0 && (ncrossings < 2 || fabs(crossings[1] - crossings[0]) > 3.0 * AG_XCS_PARAM_TOL) &&
                 ag_crv_form(hdr->crv) <= 0;
    AG_XCS_HEADER* into = direct ? hdr : &local;
    if (ncrossings > 0 && !(direct && ag_xcs_cyl_crossings(bs, hdr, c, ncrossings, crossings))) {
        ag_xcs_points_from_params_of(bs, into, kind, c, ncrossings, crossings, 0, NULL, &e);
        if (e)
            *err = 1;
    }
    finish_span(bs, hdr, into, roots, nroots, stat, nstat, &dists, err);
    return 1;
}

static void bs_srf_special(AG_SPLINE* bs, AG_XCS_HEADER* hdr, int kind, int try_segment, int* err);
static void bez_srf_special(AG_SPLINE* span, AG_XCS_HEADER* hdr, int kind, int* err);

/* The surface's special kind, or err 1 when its record cannot be made: a
 * special surface taken as a general one would be answered by another
 * route than its own. */
static int special_kind(AG_SURFACE* srf, int* err)
{
    int e = 0;
    int kind = ag_srf_special_kind(srf, &e);
    if (e)
        *err = 1;
    return kind;
}

void ag_x_crv_srf(AG_XCS_HEADER* hdr, int* err) { ag_x_crv_srf_full(hdr, err, NULL, NULL); }

void ag_x_crv_srf_full(AG_XCS_HEADER* hdr, int* err, AG_BOX_TREE** pcroot, AG_SRF_BOX_NODE** psroot)
{
    *err = 0;
    if (!hdr || !hdr->srf || !hdr->crv || !hdr->crv->bs0)
        return;
    /* A lone segment that clearly passes through or by a cylinder is
     * answered before any box is made: the boxes rule out only segments
     * that clearly miss the surface, where the closed form finds no point
     * either. */
    AG_SPLINE* bs0 = hdr->crv->bs0;
    int kind = special_kind(hdr->srf, err);
    if (*err)
        return;
    int tried = hdr->crv->nbs == 1 && ag_bs_is_plain_segment(bs0);
    if (tried) {
        int e = 0;
        bs0->node = bs0->node0;
        int answered = segment_through_cyl(bs0, hdr, kind, &e);
        if (e)
            *err = 1;
        if (answered) {
            ag_xcs_mark_curve_ends(hdr);
            return;
        }
    }
    double tol = hdr->eps + 1e-6;
    AG_BOX* sbox = ag_srf_box(hdr->srf);
    if (boxes_apart(sbox, ag_crv_box(hdr->crv), tol))
        return;
    if (sbox && hdr->crv->nbs == 1 && ag_bs_is_plain_segment(bs0) &&
        !ag_box_seg_hit(sbox, bs0->node0->Pw, bs0->noden->Pw, 3, tol))
        return;
    int handed = 0;
    if ((kind >= AG_SRF_PLANE && kind <= AG_SRF_TORUS) || kind == AG_SRF_PLNQUAD) {
        AG_SPLINE* bs = bs0;
        do {
            if (!boxes_apart(sbox, ag_bs_box(bs), tol)) {
                int e = 0;
                handed = 1;
                bs_srf_special(bs, hdr, kind, !tried, &e);
                if (e)
                    *err = 1;
            }
            bs = bs->next;
        } while (bs && bs != bs0);
    }
    if (!handed) {
        int e = 0;
        ag_x_crv_srf_general(hdr, pcroot, psroot, pcroot != NULL, psroot != NULL, &e);
        ag_xcs_boundary_sides(hdr);
        if (e)
            *err = 2;
    }
    ag_xcs_mark_curve_ends(hdr);
}

void ag_x_bs_srf_special(AG_SPLINE* bs, AG_XCS_HEADER* hdr, int* err)
{
    *err = 0;
    int kind = special_kind(hdr->srf, err);
    if (!*err)
        bs_srf_special(bs, hdr, kind, 1, err);
}

/* ag_x_bs_srf_special on a surface of the given kind, with the closed form
 * of a segment through a cylinder skipped when the caller has asked it
 * already. */
static void bs_srf_special(AG_SPLINE* bs, AG_XCS_HEADER* hdr, int kind, int try_segment, int* err)
{
    *err = 0;
    double tol = hdr->eps + 1e-6;
    AG_BOX* sbox = ag_srf_box(hdr->srf);
    for (AG_CNODE* n = bs->node0; n && n != bs->noden; n = n->next) {
        while (n->next != bs->noden && *n->t == *n->next->t)
            n = n->next;
        if (*n->t == *n->next->t)
            continue;
        bs->node = n;
        if (try_segment && segment_through_cyl(bs, hdr, kind, err))
            continue;
        AG_SPLINE* span = ag_bs_span_bezier(bs, NULL);
        if (!span) {
            *err = 1;
            continue;
        }
        if (!boxes_apart(sbox, ag_bs_box(span), tol)) {
            int e = 0;
            bez_srf_special(span, hdr, kind, &e);
            if (e)
                *err = 1;
        }
        ag_bs_release(&span);
    }
    bs->node = bs->node0;
}

void ag_x_bez_srf_special(AG_SPLINE* span, AG_XCS_HEADER* hdr, int* err)
{
    *err = 0;
    int kind = special_kind(hdr->srf, err);
    if (!*err)
        bez_srf_special(span, hdr, kind, err);
}

static void bez_srf_special(AG_SPLINE* span, AG_XCS_HEADER* hdr, int kind, int* err)
{
    *err = 0;
    AG_XCS_HEADER local = {AG_XCS_HEADER_ID, hdr->eps, hdr->crv, hdr->srf, NULL};
    double roots[AG_XCS_MAX_PARAMS], stat[AG_XCS_MAX_PARAMS];
    int nroots = 0, nstat = 0, e = 0;
    void (*solve)(AG_SPLINE*, AG_XCS_HEADER*, double*, int*, double*, int*, int*) = NULL;
    switch (kind) {
    case AG_SRF_PLANE:
    case AG_SRF_PLNQUAD:
        solve = ag_x_bez_plane;
        break;
    case AG_SRF_CYLINDER:
        solve = ag_x_bez_cyl;
        break;
    case AG_SRF_CONE:
        solve = ag_x_bez_cone;
        break;
    case AG_SRF_SPHERE:
        solve = ag_x_bez_sphere;
        break;
    case AG_SRF_TORUS:
        solve = ag_x_bez_torus;
        break;
    default:
        return;
    }
    solve(span, &local, roots, &nroots, stat, &nstat, &e);
    if (e)
        *err = 1;
    ag_xcs_isoline_points(span, &local, &e);
    if (e)
        *err = 2;
    ag_xcs_end_points(span, &local, &e);
    if (e)
        *err = 3;
    finish_span(span, hdr, &local, roots, nroots, stat, nstat, NULL, err);
}
