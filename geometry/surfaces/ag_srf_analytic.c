/* Special-surface records: the analytic form of planes and quadrics read
 * back from their nets and checked against the surface's point and normal
 * at the centre of the domain, then cached on the property list. Circles
 * are recognised from their rational quadratic spans directly: a span is
 * a circular arc when its control polygon is isosceles and its middle
 * weight is the cosine of the angle between chord and tangent. */
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_vec3.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

/* How closely a span must match a circle. */
#define ARC_TOL 1e-9
#define TEN_EPS (10.0 * AG_EPS)

/* Cartesian point and weight of homogeneous (x w, w). */
static double cart(const double* H, double* X)
{
    double w = H[3];
    for (int i = 0; i < 3; ++i)
        X[i] = H[i] / w;
    return w;
}

void ag_arc_span_prepare(AG_SRF_ARC_SPAN* arc)
{
    for (int i = 0; i < 3; ++i)
        cart(arc->Pw[i], arc->X[i]);
    ag_v3_sub(arc->X[0], arc->X[1], arc->E0);
    ag_v3_sub(arc->X[2], arc->X[1], arc->E2);
    arc->g00 = ag_v3_dot(arc->E0, arc->E0);
    arc->g02 = ag_v3_dot(arc->E0, arc->E2);
    arc->g22 = ag_v3_dot(arc->E2, arc->E2);
    arc->det = arc->g02 * arc->g02 - arc->g00 * arc->g22;
    arc->K = arc->Pw[0][3] * arc->Pw[2][3] / (4.0 * arc->Pw[1][3] * arc->Pw[1][3]);
    arc->apex = 0.0;
    arc->prepared = 1;
}

/* Centre, radius and unit normal of a rational quadratic span when it is a
 * circular arc (then prepared too); 0 otherwise. */
static int arc_of(AG_SRF_ARC_SPAN* arc, double* normal)
{
    double X[3][3], w[3];
    for (int i = 0; i < 3; ++i) {
        if (!(arc->Pw[i][3] > 0.0))
            return 0;
        w[i] = cart(arc->Pw[i], X[i]);
    }
    double a[3], b[3], c[3], m[3], h[3];
    ag_v_sub(X[1], X[0], a, 3);
    ag_v_sub(X[2], X[1], b, 3);
    ag_v_sub(X[2], X[0], c, 3);
    double la = ag_v_len(a, 3), lb = ag_v_len(b, 3), lc = ag_v_len(c, 3);
    if (la < AG_DIST_TOL || lb < AG_DIST_TOL || lc < AG_DIST_TOL || fabs(la - lb) > ARC_TOL * (la + lb))
        return 0;
    double cosine = ag_v_dot(a, c, 3) / (la * lc), weight = w[1] / sqrt(w[0] * w[2]);
    if (fabs(cosine - weight) > ARC_TOL || !(cosine > 0.0))
        return 0;
    ag_v_cross(a, b, normal);
    if (!ag_v_unit(normal, 3))
        return 0;
    /* The centre lies beyond the chord's midpoint, away from the middle
     * control point, where the radii meet the tangents at right angles. */
    ag_v_mid(X[0], X[2], m, 3);
    ag_v_sub(m, X[1], h, 3);
    double lh = ag_v_len(h, 3), half = lc / 2.0;
    ag_v_add_scaled(m, half * half / (lh * lh), h, arc->centre, 3);
    arc->radius = ag_v_dist(arc->centre, X[0], 3);
    ag_arc_span_prepare(arc);
    arc->apex = ag_v_dist(arc->centre, arc->X[1], 3);
    return 1;
}

int ag_bs_arc_spans(AG_SPLINE* bs, AG_SRF_ARC_SPAN* arcs)
{
    if (!bs || bs->degree != 2 || !bs->rat || bs->dim != 3)
        return 0;
    int n = 0;
    double first_normal[3];
    for (AG_CNODE* q = bs->node0; q && q != bs->noden; q = q->next) {
        if (*q->t == *q->next->t)
            continue;
        if (n > AG_MAX_ARC_SPANS)
            return 0;
        AG_SRF_ARC_SPAN* arc = &arcs[n];
        AG_CNODE* r = q;
        for (int i = 0; i < 3; ++i, r = r->next) {
            if (!r)
                return 0;
            double w = r->Pw[3];
            for (int k = 0; k < 3; ++k)
                arc->Pw[i][k] = bs->rat == 1 ? r->Pw[k] * w : r->Pw[k];
            arc->Pw[i][3] = w;
        }
        arc->t0 = *q->t;
        arc->t1 = *q->next->t;
        double normal[3];
        if (!arc_of(arc, normal))
            return 0;
        if (n == 0)
            ag_v_copy(normal, first_normal, 3);
        ++n;
    }
    return n <= AG_MAX_ARC_SPANS ? n : 0;
}

/* The circle of a view: its arc spans, centre, radius and normal; 0 when
 * it is not a circle of at most four spans. */
static int view_circle(AG_SPLINE_VIEW* view, AG_SRF_ARC_SPAN* arcs, int* n_arcs, double* centre, double* radius,
                       double* normal)
{
    int n = ag_view_conic_spans(arcs, view);
    if (n == 0)
        return 0;
    *n_arcs = n;
    ag_v_copy(arcs[0].centre, centre, 3);
    *radius = arcs[0].radius;
    double X0[3], X1[3], X2[3], a[3], b[3];
    cart(arcs[0].Pw[0], X0);
    cart(arcs[0].Pw[1], X1);
    cart(arcs[0].Pw[2], X2);
    ag_v_sub(X1, X0, a, 3);
    ag_v_sub(X2, X1, b, 3);
    ag_v_cross(a, b, normal);
    return ag_v_unit(normal, 3);
}

/* Room for the nodes of a row or column that may be a circle: at most
 * four quadratic spans, with room to spare for repeated knots. */
enum { VIEW_ROOM = 4 * AG_MAX_ARC_SPANS + 8 };

/* A view of the row or column through nd, in room when it fits, so that
 * a quadric's record mostly needs no memory beyond its own block; a longer
 * line (no circle of at most four spans but for knots repeated many times)
 * is seen through an allocated view. 1, 0 for a line without nodes, -1
 * when that view's memory is refused. */
static int view_in(AG_SPLINE_VIEW* view, AG_SURFACE* srf, AG_SNODE* nd, int along_u, AG_CNODE* room)
{
    return ag_srf_view_over(view, srf, nd, along_u, room, VIEW_ROOM) ? 1 : ag_srf_view_open(view, srf, nd, along_u);
}

static void view_out(AG_SPLINE_VIEW* view, const AG_CNODE* room)
{
    if (view->nodes != room)
        ag_srf_view_close(view);
}

/* The circle of the row (along_u) or column through nd: 1, 0 when it is
 * none, -1 when the line could not be seen for want of memory. */
static int circle_of(AG_SURFACE* srf, AG_SNODE* nd, int along_u, AG_SRF_ARC_SPAN* arcs, int* n_arcs, double* centre,
                     double* radius, double* normal)
{
    AG_SPLINE_VIEW view;
    AG_CNODE room[VIEW_ROOM];
    int seen = view_in(&view, srf, nd, along_u, room);
    if (seen != 1)
        return seen;
    int ok = view_circle(&view, arcs, n_arcs, centre, radius, normal);
    view_out(&view, room);
    return ok;
}

/* Whether the first span of the row or column through nd is a circle
 * (circle_of's answer). */
static int first_span_circular(AG_SURFACE* srf, AG_SNODE* nd, int along_u)
{
    AG_SRF_ARC_SPAN arcs[AG_MAX_ARC_SPANS + 1];
    double c[3], r, n[3];
    int k = 0;
    return circle_of(srf, nd, along_u, arcs, &k, c, &r, n);
}

/* +1 when the normal component vN is the expected e (within t), -1 when
 * it is -e, 0 (no sense) otherwise. */
static int sense_of(double vN, double e, double t)
{
    if (vN > e + t)
        return 0;
    if (vN > e - t)
        return 1;
    if (vN > -e - t && vN <= t - e)
        return -1;
    return 0;
}

static int mid_pt_normal(AG_SURFACE* srf, double* P, double* N)
{
    double u[2], v[2], Su[3], Sv[3];
    /* A built surface always has its corner nodes, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    return ag_srf_eval_normal((u[0] + u[1]) / 2, (v[0] + v[1]) / 2, srf, P, Su, Sv, N) == 0;
}

int ag_plane_data_make(AG_SURFACE* srf, AG_PLANE_DATA* d)
{
    if (!srf || !d || (srf->stype != AG_SRF_PLANE && srf->stype != AG_SRF_PLNQUAD) || ag_srf_has_tag38(srf) ||
        srf->mu != 1 || srf->mv != 1 || srf->nu != 1 || srf->nv != 1 || srf->ratu || srf->ratv)
        return 0;
    memset(d, 0, sizeof *d);
    d->srf = srf;
    d->kind = 1;
    if (!mid_pt_normal(srf, d->origin, d->normal) || !ag_srf_cvs_near_plane(srf, AG_DIST_TOL, d->origin, d->normal))
        return 0;
    d->is_parallelogram = ag_srf_is_parallelogram(srf);
    if (srf->stype == AG_SRF_PLNQUAD)
        return 1;
    const double *P00 = srf->node0->Pw, *P10 = srf->node0->unext->Pw, *P01 = srf->node0->vnext->Pw,
                 *P11 = srf->noden->Pw;
    double n[3], a[3], b[3];
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            ag_v_sub(P10, P00, d->du, 3);
            ag_v_sub(P01, P00, d->dv, 3);
        } else {
            /* The corner P00 is degenerate: the opposite corner's edges. */
            ag_v_sub(P11, P01, d->du, 3);
            ag_v_sub(P11, P10, d->dv, 3);
        }
        double f = fmax(ag_v_len(d->du, 3), ag_v_len(d->dv, 3));
        if (f < TEN_EPS)
            return 0;
        ag_v_scale(1.0 / f, d->du, a, 3);
        ag_v_scale(1.0 / f, d->dv, b, 3);
        ag_v_cross(a, b, n);
        if (ag_v_len(n, 3) > AG_DIST_TOL)
            break;
        if (pass == 1)
            return 0;
    }
    if (!ag_v_unit_tol(n, n, 3, AG_DIST_TOL))
        return 0;
    ag_v_copy(P00, d->origin, 3);
    ag_v_copy(n, d->normal, 3);
    d->uu = ag_v_dot(d->du, d->du, 3);
    d->vv = ag_v_dot(d->dv, d->dv, 3);
    d->uv = ag_v_dot(d->du, d->dv, 3);
    d->det = d->uv * d->uv - d->uu * d->vv;
    return 1;
}

static void cylinder_rulings(AG_CYLINDER_DATA* d)
{
    const double* a = d->axis;
    for (int k = 0; k <= d->n_arcs; ++k) {
        double H[3], W[3];
        ag_arc_span_point(&d->arcs[k < d->n_arcs ? k : k - 1], k < d->n_arcs ? 0 : 2, H);
        for (int i = 0; i < 3; ++i)
            W[i] = H[i] - d->centre0[i];
        double along = W[0] * a[0] + W[1] * a[1] + W[2] * a[2];
        for (int i = 0; i < 3; ++i)
            d->rulings[k][i] = W[i] - along * a[i];
    }
}

int ag_cylinder_data_make(AG_SURFACE* srf, AG_CYLINDER_DATA* d)
{
    const double t = 0.1 * AG_DIST_TOL;
    if (!srf || !d || srf->stype != AG_SRF_CYLINDER)
        return 0;
    memset(d, 0, sizeof *d);
    d->srf = srf;
    d->kind = srf->mu == 1 ? 1 : 2;
    int circle_u = d->kind == 2;
    AG_SNODE* gen = circle_u ? srf->node0->vnext : srf->node0->unext;
    double normal[3], P[3], N[3], g[3], w[3], v[3];
    int c = circle_of(srf, srf->node0, circle_u, d->arcs, &d->n_arcs, d->centre0, &d->radius, normal);
    if (c != 1)
        return c;
    ag_v_sub(gen->Pw, srf->node0->Pw, g, 3);
    d->height = ag_v_len(g, 3);
    if (!(d->height > 0.0) || !mid_pt_normal(srf, P, N))
        return 0;
    ag_v_add(d->centre0, g, d->centre1, 3);
    ag_v_scale(1.0 / d->height, g, d->axis, 3);
    cylinder_rulings(d);
    ag_v_sub(P, d->centre0, w, 3);
    double b = ag_v_dot(w, d->axis, 3);
    if (fabs(b - d->height / 2) > t)
        return 0;
    ag_v_sub_scaled(w, b, d->axis, v, 3);
    if (fabs(ag_v_len(v, 3) - d->radius) > t)
        return 0;
    d->sense = sense_of(ag_v_dot(v, N, 3), d->radius, t);
    return d->sense != 0;
}

int ag_cone_data_make(AG_SURFACE* srf, AG_CONE_DATA* d)
{
    const double t = AG_DIST_TOL;
    if (!srf || !d || srf->stype != AG_SRF_CONE)
        return 0;
    memset(d, 0, sizeof *d);
    d->srf = srf;
    int gen_u = srf->mu == 1, circle_u = !gen_u;
    d->kind = gen_u ? 3 : 0;
    AG_SNODE* first = srf->node0;
    AG_SNODE* last =
        gen_u ? ag_snode_step_u(first, srf->nu + srf->mu - 1) : ag_snode_step_v(first, srf->nv + srf->mv - 1);
    int pole = gen_u ? srf->poleu : srf->polev;
    double c[2][3], r[2], normal[3];
    /* The arcs come from the end circle with the strictly larger box, else
     * from the other; a pole end is its singular point with radius 0. */
    AG_SPLINE_VIEW views[2];
    AG_CNODE room[2][VIEW_ROOM];
    int seen = view_in(&views[0], srf, first, circle_u, room[0]);
    if (seen != 1)
        return seen;
    if ((seen = view_in(&views[1], srf, last, circle_u, room[1])) != 1) {
        view_out(&views[0], room[0]);
        return seen;
    }
    double e0 = ag_box_max_extent(3, views[0].box_min, views[0].box_max);
    double e1 = ag_box_max_extent(3, views[1].box_min, views[1].box_max);
    int from = e0 > e1 ? 0 : 1, other = 1 - from, ok = 1;
    ok = view_circle(&views[from], d->arcs, &d->n_arcs, c[from], &r[from], normal);
    if (ok && (pole & (other == 0 ? 1 : 2))) {
        ag_v_copy((other == 0 ? first : last)->Pw, c[other], 3);
        r[other] = 0.0;
    } else if (ok) {
        AG_SRF_ARC_SPAN arcs[AG_MAX_ARC_SPANS + 1];
        int n = 0;
        ok = view_circle(&views[other], arcs, &n, c[other], &r[other], normal);
    }
    view_out(&views[0], room[0]);
    view_out(&views[1], room[1]);
    if (!ok)
        return 0;
    ag_v_copy(c[0], d->centre0, 3);
    ag_v_copy(c[1], d->centre1, 3);
    d->radius0 = r[0];
    d->radius1 = r[1];
    ag_v_sub(d->centre1, d->centre0, d->axis, 3);
    d->height = ag_v_len(d->axis, 3);
    if (d->height < AG_DIST_TOL)
        return 0;
    ag_v_scale(1.0 / d->height, d->axis, d->axis, 3);
    if (d->radius0 > d->radius1) {
        double tmp = d->radius0;
        d->radius0 = d->radius1;
        d->radius1 = tmp;
        ag_v_copy(c[1], d->centre0, 3);
        ag_v_copy(c[0], d->centre1, 3);
        ag_v_neg(d->axis, d->axis, 3);
        d->kind = d->kind == 3 ? 1 : 2;
    }
    if (fabs(d->radius0 - d->radius1) < TEN_EPS)
        return 0;
    double P[3], N[3], w[3], v[3];
    if (!mid_pt_normal(srf, P, N))
        return 0;
    ag_v_sub(P, d->centre0, w, 3);
    double b = ag_v_dot(w, d->axis, 3);
    if (fabs(b - d->height / 2) > t)
        return 0;
    ag_v_sub_scaled(w, b, d->axis, v, 3);
    double dr = (d->radius1 - d->radius0) / d->height;
    double e = ((d->radius0 + d->radius1) / 2) / sqrt(dr * dr + 1);
    d->sense = sense_of(ag_v_dot(v, N, 3), e, t);
    return d->sense != 0;
}

/* The seam direction: p - centre without its axial part, unit. */
static int ref_direction(const double* p, const double* centre, const double* axis, double* out)
{
    double w[3];
    ag_v_sub(p, centre, w, 3);
    ag_v_sub_scaled(w, ag_v_dot(w, axis, 3), axis, w, 3);
    return ag_v_unit_tol(w, out, 3, AG_DIST_TOL);
}

/* The circles' orientation: 1 when the u rows circle the axis, 2 when the
 * v columns do, chosen by the poles first. */
static void pole_kind(AG_SURFACE* srf, int* kind, AG_SNODE** urow, AG_SNODE** vcol)
{
    *urow = *vcol = srf->node0;
    *kind = 0;
    if (srf->polev >= 1) {
        *kind = 1;
        *urow = srf->node0->vnext;
    } else if (srf->poleu >= 1) {
        *kind = 2;
        *vcol = srf->node0->unext;
    }
}

int ag_sphere_data_make(AG_SURFACE* srf, AG_SPHERE_DATA* d)
{
    const double t = AG_DIST_TOL;
    if (!srf || !d || srf->stype != AG_SRF_SPHERE)
        return 0;
    memset(d, 0, sizeof *d);
    d->srf = srf;
    AG_SNODE *urow, *vcol;
    pole_kind(srf, &d->kind, &urow, &vcol);
    double nu[3], nv[3];
    int c = circle_of(srf, urow, 1, d->arcs_u, &d->n_arcs_u, d->centre_u, &d->radius_u, nu);
    if (c == 1)
        c = circle_of(srf, vcol, 0, d->arcs_v, &d->n_arcs_v, d->centre_v, &d->radius_v, nv);
    if (c != 1)
        return c;
    if (d->kind == 0) {
        if ((c = first_span_circular(srf, srf->node0->vnext, 1)) < 0)
            return c;
        d->kind = c ? 1 : 2;
    }
    const double* seam;
    if (d->kind == 1) {
        ag_v_copy(d->centre_v, d->centre, 3);
        ag_v_copy(nu, d->axis, 3);
        d->radius = d->radius_v;
        seam = srf->node0->vnext->Pw;
    } else {
        ag_v_copy(d->centre_u, d->centre, 3);
        ag_v_copy(nv, d->axis, 3);
        d->radius = d->radius_u;
        seam = srf->node0->unext->Pw;
    }
    if (!ref_direction(seam, d->centre, d->axis, d->ref_dir))
        return 0;
    double P[3], N[3], e[3];
    if (!mid_pt_normal(srf, P, N))
        return 0;
    ag_v_sub(P, d->centre, e, 3);
    if (fabs(ag_v_len(e, 3) - d->radius) > t)
        return 0;
    d->sense = sense_of(ag_v_dot(e, N, 3), d->radius, t);
    return d->sense != 0;
}

int ag_torus_data_make(AG_SURFACE* srf, AG_TORUS_DATA* d)
{
    const double t = AG_DIST_TOL;
    if (!srf || !d || srf->stype != AG_SRF_TORUS)
        return 0;
    memset(d, 0, sizeof *d);
    d->srf = srf;
    double nu[3], nv[3], a[3], c[3];
    int got = circle_of(srf, srf->node0, 1, d->arcs_u, &d->n_arcs_u, d->centre_u, &d->radius_u, nu);
    if (got == 1)
        got = circle_of(srf, srf->node0, 0, d->arcs_v, &d->n_arcs_v, d->centre_v, &d->radius_v, nv);
    if (got != 1)
        return got;
    int first = first_span_circular(srf, srf->node0->vnext, 1);
    if (first < 0)
        return first;
    if (first) {
        d->kind = 1;
        ag_v_copy(nu, d->axis, 3);
        ag_v_copy(d->centre_u, a, 3);
        ag_v_copy(d->centre_v, c, 3);
        d->minor_radius = d->radius_v;
    } else {
        d->kind = 2;
        ag_v_copy(nv, d->axis, 3);
        ag_v_copy(d->centre_v, a, 3);
        ag_v_copy(d->centre_u, c, 3);
        d->minor_radius = d->radius_u;
    }
    ag_v_add_scaled(a, ag_v_dot_diff(c, a, d->axis, 3), d->axis, d->centre, 3);
    ag_v_sub(c, d->centre, d->major_dir, 3);
    d->major_radius = ag_v_len(d->major_dir, 3);
    if (d->major_radius < AG_DIST_TOL)
        return 0;
    ag_v_scale(1.0 / d->major_radius, d->major_dir, d->major_dir, 3);
    double P[3], N[3], dir[3], q[3], e[3];
    if (!mid_pt_normal(srf, P, N) || !ref_direction(P, d->centre, d->axis, dir))
        return 0;
    ag_v_add_scaled(d->centre, d->major_radius, dir, q, 3);
    ag_v_sub(P, q, e, 3);
    if (fabs(ag_v_len(e, 3) - d->minor_radius) > t)
        return 0;
    d->sense = sense_of(ag_v_dot(e, N, 3), d->minor_radius, t);
    return d->sense != 0;
}

/* Unit normal of the plane through three control points; 0 when they are
 * in line. */
static int cv_normal(AG_SURFACE* srf, int i0, int j0, int i1, int j1, int i2, int j2, double* n)
{
    double X[3][3], a[3], b[3];
    int idx[3][2] = {{i0, j0}, {i1, j1}, {i2, j2}};
    for (int k = 0; k < 3; ++k) {
        AG_SNODE* nd = ag_snode_step_v(ag_snode_step_u(srf->node0, idx[k][0]), idx[k][1]);
        if (!nd || !nd->Pw)
            return 0;
        double w = (srf->ratu || srf->ratv) && (srf->ratu == -1 || srf->ratv == -1) ? nd->Pw[3] : 1.0;
        ag_v_scale(1.0 / w, nd->Pw, X[k], 3);
    }
    ag_v_sub(X[0], X[1], a, 3);
    ag_v_sub(X[2], X[1], b, 3);
    ag_v_cross(a, b, n);
    return ag_v_unit_tol(n, n, 3, AG_DIST_TOL);
}

void ag_srf_rev_data_release(AG_SRF_REV_DATA* d)
{
    if (!d)
        return;
    ag_srf_view_close(&d->view_u);
    ag_srf_view_close(&d->view_v);
}

/* 1 made, 0 not a revolution, -1 a view's node array refused. */
static int rev_make(AG_SURFACE* srf, AG_SRF_REV_DATA* d)
{
    AG_SNODE *urow, *vcol;
    pole_kind(srf, &d->kind, &urow, &vcol);
    int seen = ag_srf_view_open(&d->view_u, srf, urow, 1);
    if (seen == 1)
        seen = ag_srf_view_open(&d->view_v, srf, vcol, 0);
    if (seen != 1)
        return seen;
    AG_SRF_ARC_SPAN arcs[AG_MAX_ARC_SPANS + 1];
    if (ag_view_conic_spans(arcs, &d->view_u) == 0)
        d->kind = 2;
    if (ag_view_conic_spans(arcs, &d->view_v) == 0)
        d->kind = 1;
    if (d->kind == 0) {
        double n1[3], n2[3], n3[3], n4[3];
        if (!cv_normal(srf, 0, 0, 1, 0, 2, 0, n1) || !cv_normal(srf, 0, 1, 1, 1, 2, 1, n2) ||
            !cv_normal(srf, 0, 0, 0, 1, 0, 2, n3) || !cv_normal(srf, 1, 0, 1, 1, 1, 2, n4))
            return 0;
        d->kind = ag_v_dist2(n3, n4, 3) > ag_v_dist2(n1, n2, 3) ? 1 : 2;
    }
    int along_u = d->kind == 1;
    if (!view_circle(along_u ? &d->view_u : &d->view_v, d->arcs, &d->n_arcs, d->centre, &d->radius, d->axis))
        return 0;
    AG_SNODE* ref = along_u ? srf->node0->vnext : srf->node0->unext;
    double X[3];
    double w = (srf->ratu == -1 || srf->ratv == -1) ? ref->Pw[3] : 1.0;
    ag_v_scale(1.0 / w, ref->Pw, X, 3);
    return ref_direction(X, d->centre, d->axis, d->ref_dir);
}

int ag_srf_rev_data_make(AG_SURFACE* srf, AG_SRF_REV_DATA* d)
{
    if (!srf || !d || srf->stype != AG_SRF_REV)
        return 0;
    memset(d, 0, sizeof *d);
    d->srf = srf;
    d->sense = 0;
    /* A record that cannot be made keeps no node arrays. */
    int made = rev_make(srf, d);
    if (made != 1)
        ag_srf_rev_data_release(d);
    return made;
}

void ag_srf_rev_record_release(void** pdata)
{
    if (!pdata || !*pdata)
        return;
    ag_srf_rev_data_release(*pdata);
    ag_dealloc(pdata, sizeof(AG_SRF_REV_DATA));
}

typedef int (*maker_fn)(AG_SURFACE*, void*);

/* Tag, record size and maker of a type with special data. */
static int special_kind(int stype, int* tag, size_t* size, maker_fn* make)
{
    switch (stype) {
    case AG_SRF_PLANE:
    case AG_SRF_PLNQUAD:
        *tag = AG_ATTR_PLANE_DATA, *size = sizeof(AG_PLANE_DATA), *make = (maker_fn)ag_plane_data_make;
        return 1;
    case AG_SRF_CYLINDER:
        *tag = AG_ATTR_CYLINDER_DATA, *size = sizeof(AG_CYLINDER_DATA), *make = (maker_fn)ag_cylinder_data_make;
        return 1;
    case AG_SRF_CONE:
        *tag = AG_ATTR_CONE_DATA, *size = sizeof(AG_CONE_DATA), *make = (maker_fn)ag_cone_data_make;
        return 1;
    case AG_SRF_SPHERE:
        *tag = AG_ATTR_SPHERE_DATA, *size = sizeof(AG_SPHERE_DATA), *make = (maker_fn)ag_sphere_data_make;
        return 1;
    case AG_SRF_TORUS:
        *tag = AG_ATTR_TORUS_DATA, *size = sizeof(AG_TORUS_DATA), *make = (maker_fn)ag_torus_data_make;
        return 1;
    case AG_SRF_REV:
        *tag = AG_ATTR_SRF_REV_DATA, *size = sizeof(AG_SRF_REV_DATA), *make = (maker_fn)ag_srf_rev_data_make;
        return 1;
    default:
        return 0;
    }
}

void* ag_srf_special_get(AG_SURFACE* srf, int* err)
{
    int scratch;
    if (!err)
        err = &scratch;
    *err = 0;
    int tag;
    size_t size;
    maker_fn make;
    if (!srf || !special_kind(srf->stype, &tag, &size, &make))
        return NULL;
    void* data = ag_attr_get(&srf->attr, tag);
    if (data)
        return data;
    if (!(data = ag_alloc(size))) {
        *err = 1;
        return NULL;
    }
    int made = make(srf, data);
    if (made != 1) {
        ag_dealloc(&data, size);
        *err = made < 0;
        return NULL;
    }
    if (ag_attr_set(&srf->attr, data, tag, (int)size, 2) < 0) {
        ag_attr_free_data(tag, &data, (int)size);
        *err = 1;
        return NULL;
    }
    return data;
}

int ag_srf_special_fill(AG_SURFACE* srf, AG_SPECIAL_DATA* out)
{
    if (!srf || !out)
        return 0;
    out->stype = srf->stype;
    int tag;
    size_t size;
    maker_fn make;
    return special_kind(srf->stype, &tag, &size, &make) ? make(srf, &out->data) : 0;
}

int ag_srf_special(AG_SURFACE* srf)
{
    int err;
    return ag_srf_special_kind(srf, &err);
}

int ag_srf_special_kind(AG_SURFACE* srf, int* err)
{
    *err = 0;
    if (!srf)
        return 0;
    int tag;
    size_t size;
    maker_fn make;
    if (!special_kind(srf->stype, &tag, &size, &make))
        return ag_srf_has_tag38(srf) ? 0 : srf->stype;
    /* One pass over the property list answers both questions: an attached
     * evaluator (none is special) and a record already made. */
    const AG_ATTR *evaluator = NULL, *record = NULL;
    for (const AG_ATTR* a = srf->attr; a; a = a->next) {
        if (a->tag == AG_ATTR_SRF_EVALUATOR && !evaluator)
            evaluator = a;
        else if (a->tag == tag && !record)
            record = a;
    }
    if (evaluator && evaluator->data)
        return 0;
    return (record && record->data) || ag_srf_special_get(srf, err) ? srf->stype : 0;
}
