/* Face loops from curves on the surface, outer and inner loops put into a
 * face with their orientation checked, faces from a surface and (u, v)
 * trimming curves, and the surface clipped and re-parametrised to them. */
#include "geometry/ag_face_loops.h"

#include <math.h>

#include "geometry/ag_spline.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_surface_edit.h"
#include "geometry/ag_surface_prepare.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/face_build/ag_curve_end_point.h"

#define PROJECT_DEPTH 10

int ag_bnd_loop_orientation(AG_BOUNDARY* bnd)
{
    /* Outer loops run counter-clockwise in the parameter plane. An
     * undecided loop is reported through the kernel's error hook. */
    int error = 0;
    int r = bnd ? ag_bnd_ray_orientation(bnd, &error) : -1;
    return r < 0 ? -1 : r == 1 ? 0 : 1;
}

static void srf_domain(AG_SURFACE* srf, double* lo, double* hi)
{
    lo[0] = *srf->node0->u;
    lo[1] = *srf->node0->v;
    hi[0] = *srf->noden->u;
    hi[1] = *srf->noden->v;
}

/* A new tedge appended to the ring that *first heads (its first when the
 * ring is empty). */
static AG_TEDGE* te_append(AG_TEDGE** first, AG_CURVE* edge, double e_tol, AG_CURVE* pedge, double pe_tol)
{
    AG_TEDGE* te = ag_te_new(*first, NULL, NULL, edge, e_tol, 0, -1, 0, pedge, pe_tol, NULL);
    if (te && !*first)
        *first = te;
    return te;
}

/* The one-spline curve of a copy of bs and its projection onto srf; 0, or
 * -1 with nothing made. */
static int project_bs(AG_SPLINE* bs, AG_SURFACE* srf, double tol, AG_CURVE** edge, AG_CURVE** pedge)
{
    *edge = *pedge = NULL;
    AG_SPLINE* copy = ag_bs_copy(bs, NULL, NULL);
    AG_CURVE* c = copy ? ag_crv_from_bs(copy) : NULL;
    if (!c) {
        ag_free((void**)&copy);
        return -1;
    }
    double d[2];
    AG_SPLINE* uv = NULL;
    int r = ag_crv_get_domain(c, d) == 0
                ? ag_crv_project_to_srf(srf, c, d[0], NULL, NULL, d[1], NULL, NULL, tol, PROJECT_DEPTH, &uv)
                : -1;
    if (r < 0 || !uv) {
        ag_free((void**)&uv);
        ag_free((void**)&c);
        return -1;
    }
    *pedge = ag_crv_from_bs(uv);
    if (!*pedge) {
        ag_free((void**)&uv);
        ag_free((void**)&c);
        return -1;
    }
    *edge = c;
    return 0;
}

/* The end of prev's pedge and the start of next's moved to their mean: 0,
 * or -1 when an end cannot be had or moved. */
static int meet_at_mean(AG_CURVE* prev, AG_CURVE* next)
{
    double a[4] = {0}, b[4] = {0}, m[4] = {0};
    if (ag_crv_end_pt(prev, 1, a) != 0 || ag_crv_end_pt(next, 0, b) != 0)
        return -1;
    for (int i = 0; i < 2; ++i)
        m[i] = 0.5 * (a[i] + b[i]);
    return ag_crv_set_end_pt(prev, 1, 0.0, m) < 0 || ag_crv_set_end_pt(next, 0, 0.0, m) < 0 ? -1 : 0;
}

/* The 3D curves of consecutive tedges of the loop that end within 1e-6 of
 * each other made to end at their mean, so that the loop is closed in 3D
 * as well as in (u, v) (images and sides computed apart differ in the last
 * bits). 0, or -1 when an end cannot be had or moved (the loop then only
 * partly closed). */
static int close_3d_gaps(AG_BOUNDARY* loop)
{
    AG_TEDGE* te = loop ? loop->te0 : NULL;
    if (te)
        do {
            AG_TEDGE* nx = te->next;
            AG_CURVE *a = te->edge, *b = nx->edge;
            if (a && b && ag_type(a) == AG_CURVE_ID && ag_type(b) == AG_CURVE_ID) {
                int ea = te->revedge ? 0 : 1, eb = nx->revedge ? 1 : 0;
                double P[4] = {0}, Q[4] = {0}, M[4] = {0}, d2 = 0.0;
                if (ag_crv_end_pt(a, ea, P) != 0 || ag_crv_end_pt(b, eb, Q) != 0)
                    return -1;
                for (int i = 0; i < 3; ++i) {
                    M[i] = 0.5 * (P[i] + Q[i]);
                    d2 += (P[i] - Q[i]) * (P[i] - Q[i]);
                }
                if (d2 > 0.0 && d2 < 1e-12 && (ag_crv_set_end_pt(a, ea, 0.0, M) < 0 || ag_crv_set_end_pt(b, eb, 0.0, M) < 0))
                    return -1;
            }
            te = nx;
        } while (te != loop->te0);
    return 0;
}

AG_BOUNDARY* ag_bnd_from_crv(AG_CURVE* crv, AG_FACE* face, double e_tol, double pe_tol, int* status)
{
    if (status)
        *status = 0;
    if (!crv || !face || !face->srf || !crv->bs0)
        return NULL;
    AG_SURFACE* srf = face->srf;
    double tol = e_tol > 1e-6 ? e_tol : 1e-6;
    int separate = ag_crv_form(crv) < 0;
    AG_BOUNDARY* loops = NULL;
    AG_TEDGE* first = NULL;
    AG_SPLINE* bs = crv->bs0;
    int failed = 0;
    for (int i = 0; i < crv->nbs && !failed; ++i, bs = bs->next) {
        AG_CURVE *edge, *pedge;
        if (project_bs(bs, srf, tol, &edge, &pedge) != 0) {
            failed = 1;
            break;
        }
        if (!separate && first && meet_at_mean(first->prev->pedge, pedge) != 0) {
            ag_free((void**)&edge);
            ag_free((void**)&pedge);
            failed = 1;
            break;
        }
        AG_TEDGE* te = te_append(&first, edge, e_tol, pedge, pe_tol);
        if (!te) {
            ag_free((void**)&edge);
            ag_free((void**)&pedge);
            failed = 1;
            break;
        }
        if (separate) {
            /* Each spline a loop of its own. */
            AG_BOUNDARY* b = ag_bnd_new(loops, NULL, NULL, -1, first);
            if (!b) {
                failed = 1;
                break;
            }
            if (!loops)
                loops = b;
            first = NULL;
        } else if (te != first && ag_te_chain_join_ends(te->prev, te, srf, 0) == -2)
            failed = 1;
    }
    if (!failed && !separate && first) {
        int btype = -1;
        if (ag_crv_form(crv) >= 1 && first->prev != first) {
            double a[4] = {0}, b[4] = {0}, lo[2], hi[2];
            if (ag_crv_end_pt(first->prev->pedge, 1, a) != 0 || ag_crv_end_pt(first->pedge, 0, b) != 0)
                failed = 1;
            srf_domain(srf, lo, hi);
            if (!failed && fabs(a[0] - b[0]) < 0.25 * (hi[0] - lo[0]) && fabs(a[1] - b[1]) < 0.25 * (hi[1] - lo[1])) {
                failed = meet_at_mean(first->prev->pedge, first->pedge) != 0;
                btype = -2;
            }
        }
        loops = failed ? NULL : ag_bnd_new(NULL, NULL, NULL, btype, first);
        if (loops) {
            first = NULL;
            failed = close_3d_gaps(loops) != 0;
        } else
            failed = 1;
    }
    if (failed) {
        ag_te_ring_free(&first);
        ag_ring_free(&loops);
        if (status)
            *status = 1;
        return NULL;
    }
    return loops;
}

AG_BOUNDARY* ag_bnd_from_crv_pair(AG_FACE* face, AG_CURVE* edge, AG_CURVE* pcrv, double e_tol, double pe_tol,
                                  int* failed)
{
    if (failed)
        *failed = 0;
    if (!face || !face->srf || !edge || !pcrv || ag_crv_form(edge) < 0 || ag_crv_form(pcrv) < 0 || !edge->bs0 ||
        !pcrv->bs0)
        return NULL;
    AG_CURVE* e = ag_crv_copy(edge, NULL);
    AG_CURVE* p = ag_crv_copy(pcrv, NULL);
    AG_TEDGE* first = NULL;
    int bad = !e || !p;
    while (!bad && e) {
        AG_CURVE *e1 = e, *p1 = p;
        if (e->nbs > 1) {
            double t = *e->bs0->noden->t;
            e1 = ag_crv_split(e, t);
            p1 = e1 && e1 != e ? ag_crv_split(p, t) : NULL;
            if (!p1 || p1 == p) {
                /* The (u, v) curve does not reach past the first spline. */
                if (e1 && e1 != e)
                    ag_free((void**)&e1);
                bad = 1;
                break;
            }
        }
        if (!te_append(&first, e1, e_tol, p1, pe_tol)) {
            if (e1 != e)
                ag_free((void**)&e1);
            if (p1 != p)
                ag_free((void**)&p1);
            bad = 1;
            break;
        }
        if (e1 == e)
            e = p = NULL;
    }
    AG_BOUNDARY* loop = NULL;
    if (!bad && first && ag_te_chain_join_ends(first, first->prev, face->srf, 1) != -2)
        loop = ag_bnd_new(NULL, NULL, NULL, 0, first);
    if (loop && close_3d_gaps(loop) != 0) {
        first = NULL; /* the loop's to free now */
        ag_ring_free(&loop);
    }
    ag_free((void**)&e);
    ag_free((void**)&p);
    if (!loop) {
        ag_te_ring_free(&first);
        if (failed)
            *failed = 1;
    }
    return loop;
}

static int loop_has_twin(AG_BOUNDARY* bnd)
{
    AG_TEDGE* te = bnd ? bnd->te0 : NULL;
    if (te)
        do {
            if (te->twin)
                return 1;
            te = te->next;
        } while (te != bnd->te0);
    return 0;
}

void ag_bnd_own_edges(AG_BOUNDARY* b)
{
    AG_TEDGE* te = b->te0;
    if (te)
        do {
            te->owner = b;
            te = te->next;
        } while (te != b->te0);
    ag_box_invalidate(b);
}

static void adopt_loop(AG_FACE* face, AG_BOUNDARY* loop)
{
    loop->owner = face;
    ag_bnd_own_edges(loop);
    ag_box_invalidate(face);
}

/* loop (a ring of one) put into old's place in its ring; old freed. */
static void swap_in(AG_FACE* face, AG_BOUNDARY* old, AG_BOUNDARY* loop)
{
    if (old->next == old)
        loop->next = loop->prev = loop;
    else {
        loop->next = old->next;
        loop->prev = old->prev;
        old->prev->next = loop;
        old->next->prev = loop;
    }
    old->next = old->prev = old;
    old->owner = NULL;
    face->ob = loop;
    adopt_loop(face, loop);
    ag_free((void**)&old);
}

/* The loop's pedges made to meet and cut where u or v turns back (every
 * tedge of a face's loop is monotone); 0, or 1 when that failed. */
static int make_monotone(AG_FACE* face, AG_BOUNDARY* loop)
{
    int err = 0;
    if (loop->te0 && face->srf)
        ag_te_chain_monotone(loop->te0, loop->te0->prev, face->srf, &err);
    return err != 0;
}

int ag_face_replace_outer(AG_FACE* face, AG_BOUNDARY* loop)
{
    if (!face || !loop)
        return 0;
    if (face->ob && loop_has_twin(face->ob))
        return 1;
    int o = ag_bnd_loop_orientation(loop);
    if (o < 0)
        return 1;
    if (o == 1)
        return 2;
    if (make_monotone(face, loop))
        return 1;
    loop->btype = 0;
    if (face->ob)
        swap_in(face, face->ob, loop);
    else {
        loop->next = loop->prev = loop;
        face->ob = loop;
        adopt_loop(face, loop);
    }
    AG_BOX* box = ag_bnd_box(loop);
    /* Only a plane patch is shrunk onto the loop's box; any other surface,
     * or a box too narrow, keeps the domain that holds the loop already. */
    if (box && face->srf)
        (void)ag_srf_plane_restrict(face->srf, box->min, box->max);
    return 0;
}

int ag_face_add_inner(AG_FACE* face, AG_BOUNDARY* loop)
{
    if (!face || !loop || !face->ob)
        return 3;
    int o = ag_bnd_loop_orientation(loop);
    if (o < 0)
        return 1;
    if (o == 0)
        return 2;
    if (make_monotone(face, loop))
        return 1;
    loop->btype = 1;
    AG_BOUNDARY* ob = face->ob;
    loop->next = ob;
    loop->prev = ob->prev;
    ob->prev->next = loop;
    ob->prev = loop;
    adopt_loop(face, loop);
    return 0;
}

/* One loop from the curve, or null (a ring of several loops is freed). */
static AG_BOUNDARY* one_loop(AG_CURVE* crv, AG_FACE* face, double e_tol, double pe_tol, int* status)
{
    AG_BOUNDARY* loop = ag_bnd_from_crv(crv, face, e_tol, pe_tol, status);
    if (loop && loop->next != loop)
        ag_ring_free(&loop);
    return loop;
}

int ag_face_replace_outer_crv(AG_CURVE* crv, AG_FACE* face, double e_tol, double pe_tol, int* status)
{
    if (!crv || !face)
        return 1;
    AG_BOUNDARY* loop = one_loop(crv, face, e_tol, pe_tol, status);
    if (!loop)
        return 1;
    int r = ag_face_replace_outer(face, loop);
    if (r != 0)
        ag_free((void**)&loop);
    return r;
}

int ag_face_add_inner_crv(AG_CURVE* crv, AG_FACE* face, double e_tol, double pe_tol, int* status)
{
    if (!crv || !face)
        return 0;
    if (!face->ob)
        return 3;
    AG_BOUNDARY* loop = one_loop(crv, face, e_tol, pe_tol, status);
    if (!loop)
        return 1;
    int r = ag_face_add_inner(face, loop);
    if (r != 0) {
        ag_free((void**)&loop);
        return r == 3 ? 3 : 2;
    }
    return 0;
}

void ag_face_reset_outer(AG_FACE* face, int* status)
{
    int s = 0;
    if (!face || !face->ob || face->ob->owner != face || !face->srf)
        s = 1;
    else if (loop_has_twin(face->ob))
        s = 2;
    else {
        AG_BOUNDARY* loop = ag_srf_boundary(face->srf, 1);
        if (!loop || make_monotone(face, loop)) {
            ag_free((void**)&loop);
            s = 1;
        } else {
            loop->btype = 0;
            close_3d_gaps(loop);
            swap_in(face, face->ob, loop);
        }
    }
    if (status)
        *status = s;
}

/* A loop of the (u, v) curve (a copy) and its 3D image on the face's
 * surface; reversed: both turned round first. *inexact set when the image
 * is not within e_tol. */
static AG_BOUNDARY* loop_of_uv(AG_FACE* face, AG_CURVE* uv, int reversed, double e_tol, double pe_tol, int* inexact)
{
    if (!uv || ag_crv_dim(uv) < 2)
        return NULL;
    AG_CURVE* c = ag_crv_copy(uv, NULL);
    if (!c)
        return NULL;
    while (ag_crv_dim(c) > 2)
        if (ag_crv_drop_coord(c, ag_crv_dim(c) - 1) != 0) {
            ag_free(&c);
            return NULL;
        }
    if (reversed)
        ag_crv_reverse(c);
    int st = 0;
    AG_CURVE* img = ag_crv_uv_to_3d(face->srf, c, e_tol > 1e-6 ? e_tol : 1e-6, &st);
    if (st == 1 && inexact)
        *inexact = 1;
    int failed = 0;
    AG_BOUNDARY* loop = img ? ag_bnd_from_crv_pair(face, img, c, e_tol, pe_tol, &failed) : NULL;
    ag_free((void**)&img);
    ag_free((void**)&c);
    return loop;
}

AG_FACE* ag_face_from_crvs(AG_SURFACE* srf, int n, AG_CURVE** crvs, double e_tol, double pe_tol, int fit, int* status)
{
    int s = 0, inexact = 0;
    AG_FACE* face = srf ? ag_face_from_srf(srf) : NULL;
    if (!face || n <= 0 || !crvs) {
        if (status)
            *status = 0;
        return face;
    }
    if (crvs[0]) {
        AG_BOUNDARY* loop = loop_of_uv(face, crvs[0], 0, e_tol, pe_tol, &inexact);
        int r = loop ? ag_face_replace_outer(face, loop) : -1;
        if (r == 2) {
            ag_free((void**)&loop);
            loop = loop_of_uv(face, crvs[0], 1, e_tol, pe_tol, &inexact);
            r = loop ? ag_face_replace_outer(face, loop) : -1;
        }
        if (r < 0)
            s = 2;
        else if (r != 0) {
            ag_free((void**)&loop);
            s = 3;
        }
    }
    for (int i = n - 1; i >= 1; --i) {
        if (!crvs[i])
            continue;
        AG_BOUNDARY* loop = loop_of_uv(face, crvs[i], 0, e_tol, pe_tol, &inexact);
        if (!loop) {
            s = 4;
            continue;
        }
        int r = ag_face_add_inner(face, loop);
        if (r == 2) {
            ag_free((void**)&loop);
            loop = loop_of_uv(face, crvs[i], 1, e_tol, pe_tol, &inexact);
            r = loop ? ag_face_add_inner(face, loop) : -1;
        }
        if (r != 0) {
            ag_free((void**)&loop);
            s = 3;
        }
    }
    if (s == 0 && inexact)
        s = 1;
    /* Whether the domain was re-parametrised or not, the face is whole. */
    if (fit)
        (void)ag_face_fit_domain(face);
    if (status)
        *status = s;
    return face;
}

double ag_srf_knot_below(AG_SURFACE* srf, double x, int dir)
{
    double r = x;
    if (!srf || !srf->node0)
        return r;
    for (AG_SNODE* q = srf->node0; q; q = dir ? q->vnext : q->unext) {
        double k = dir ? *q->v : *q->u;
        if (k > x)
            break;
        r = k;
    }
    return r;
}

double ag_srf_knot_above(AG_SURFACE* srf, double x, int dir)
{
    double r = x;
    if (!srf || !srf->noden)
        return r;
    for (AG_SNODE* q = srf->noden; q; q = dir ? q->vprev : q->uprev) {
        double k = dir ? *q->v : *q->u;
        if (k < x)
            break;
        r = k;
    }
    return r;
}

/* The outer loop's (u, v) box into lo, hi; 0, or -1 without one. */
static int outer_box(AG_FACE* face, double* lo, double* hi)
{
    AG_BOX* box = face && face->ob && face->srf ? ag_bnd_box(face->ob) : NULL;
    if (!box)
        return -1;
    for (int i = 0; i < 2; ++i) {
        lo[i] = box->min[i];
        hi[i] = box->max[i];
    }
    return 0;
}

void ag_face_clip_to_loops(AG_FACE* face, int widen_u, int widen_v)
{
    double lo[2], hi[2];
    if (outer_box(face, lo, hi) != 0)
        return;
    int widen[2] = {widen_u, widen_v};
    for (int d = 0; d < 2; ++d) {
        if (widen[d]) {
            double w = 0.02 * (hi[d] - lo[d]);
            lo[d] -= w;
            hi[d] += w;
        } else {
            lo[d] = ag_srf_knot_below(face->srf, lo[d], d);
            hi[d] = ag_srf_knot_above(face->srf, hi[d], d);
        }
    }
    ag_srf_clip_uv_box(lo, hi, face->srf);
    ag_box_invalidate(face);
}

int ag_face_fit_domain(AG_FACE* face)
{
    double lo[2], hi[2], dlo[2], dhi[2];
    if (outer_box(face, lo, hi) != 0)
        return 0;
    srf_domain(face->srf, dlo, dhi);
    ag_srf_clip_uv_box(lo, hi, face->srf);
    ag_box_invalidate(face);
    double nlo[2], nhi[2];
    srf_domain(face->srf, nlo, nhi);
    if (nhi[0] - nlo[0] >= 0.5 * (dhi[0] - dlo[0]) && nhi[1] - nlo[1] >= 0.5 * (dhi[1] - dlo[1]))
        return 0;
    /* Length along u: the curves of constant v, and the other way. */
    double Lu = ag_srf_mean_iso_length(face->srf, 0, 4), Lv = ag_srf_mean_iso_length(face->srf, 1, 4);
    if (!(Lu > 1e-10) || !(Lv > 1e-10))
        return 0;
    /* A refused re-parametrisation leaves the face clipped, as whole as
     * when none is needed: it answers as that case does. */
    return ag_face_reparam(face, 0.0, Lu, 0) && ag_face_reparam(face, 0.0, Lv, 1);
}

/* The splines of the curve re-timed one after another by their lengths,
 * from the curve's first knot; the new domain into t. 0, and the curve
 * untouched, when it has no splines to re-time. */
static int retime_by_length(AG_CURVE* crv, double* t)
{
    double d[2];
    if (ag_crv_get_domain(crv, d) != 0)
        return 0;
    double s = d[0];
    t[0] = s;
    AG_SPLINE* bs = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, bs = bs->next) {
        double len = ag_bs_polygon_length(bs);
        if (!(len > 1e-12))
            len = 1e-12;
        ag_bs_reparam(bs, s, s + len);
        s += len;
    }
    t[1] = s;
    crv->form = -2;
    ag_box_invalidate(crv);
    return 1;
}

/* 1 when the pedge is one straight 2D segment running along dir, 0 when
 * not, -1 when its ends cannot be had. */
static int straight_along(AG_CURVE* pedge, int dir)
{
    AG_SPLINE* bs = pedge->bs0;
    if (pedge->nbs != 1 || !bs || bs->degree != 1 || bs->spans != 1 || bs->dim != 2 || bs->rat)
        return 0;
    double a[4] = {0}, b[4] = {0};
    if (ag_crv_end_pt(pedge, 0, a) < 0 || ag_crv_end_pt(pedge, 1, b) < 0)
        return -1;
    return fabs(a[1 - dir] - b[1 - dir]) <= 1e-10;
}

/* The tedge after te (the first when te is null) going through face's
 * loops in turn, *bnd the loop holding it; null after the last. */
static AG_TEDGE* next_tedge(const AG_FACE* face, AG_BOUNDARY** bnd, AG_TEDGE* te)
{
    if (te && te->next != (*bnd)->te0)
        return te->next;
    AG_BOUNDARY* b = te ? (*bnd)->next : face->ob;
    if (!b || (te && b == face->ob))
        return NULL;
    do {
        if (b->te0) {
            *bnd = b;
            return b->te0;
        }
        b = b->next;
    } while (b != face->ob);
    return NULL;
}

/* 1 when every pedge that ag_face_reparam would judge straight or not has
 * ends to judge it by; else 0, heard once, before anything is changed. */
static int straight_pedges_readable(const AG_FACE* face)
{
    AG_BOUNDARY* bnd = NULL;
    for (AG_TEDGE* te = next_tedge(face, &bnd, NULL); te; te = next_tedge(face, &bnd, te))
        if (!te->edge && te->pedge && straight_along(te->pedge, 0) < 0) {
            ag_call_error_fn(AG_TE_EVAL_ERR, 4, 904, 2, NULL);
            return 0;
        }
    return 1;
}

/* Coordinate dir of every control point of the curve mapped from [l, h]
 * onto [a, b]. */
static void map_coord(AG_CURVE* crv, int dir, double l, double h, double a, double b)
{
    AG_SPLINE* bs = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, bs = bs->next) {
        for (AG_CNODE* q = bs->node0; q; q = q->next) {
            double w = bs->rat == -1 ? q->Pw[bs->dim] : 1.0;
            q->Pw[dir] = (a + (q->Pw[dir] / w - l) * (b - a) / (h - l)) * w;
        }
        ag_box_invalidate(bs);
    }
    ag_box_invalidate(crv);
}

int ag_face_reparam(AG_FACE* face, double a, double b, int dir)
{
    if (!face || !face->srf)
        return 0;
    double lo[2], hi[2];
    srf_domain(face->srf, lo, hi);
    double l = lo[dir], h = hi[dir];
    if (h - l < 1e-10 || !straight_pedges_readable(face))
        return 0;
    /* The mapping fails only on a surface without the domain just read. */
    (void)ag_srf_reparam(face->srf, dir, a, b);
    AG_BOUNDARY* bnd = face->ob;
    if (bnd)
        do {
            AG_TEDGE* te = bnd->te0;
            if (te)
                do {
                    double t[2];
                    int ranged = 0;
                    if (te->edge && ag_type(te->edge) == AG_CURVE_ID) {
                        /* An edge left as it was keeps its pedge's parameters
                         * matching it. */
                        ranged = retime_by_length(te->edge, t);
                    } else if (!te->edge && te->pedge && straight_along(te->pedge, dir) > 0) {
                        t[0] = a;
                        t[1] = b;
                        ranged = 1;
                    }
                    if (te->pedge) {
                        map_coord(te->pedge, dir, l, h, a, b);
                        if (ranged) {
                            /* Remapping answers null only for a curve without splines: never a pedge's. */
                            if (te->revedge)
                                (void)ag_crv_reparam(te->pedge, -t[1], -t[0]);
                            else
                                (void)ag_crv_reparam(te->pedge, t[0], t[1]);
                        }
                    }
                    te = te->next;
                } while (te != bnd->te0);
            ag_box_invalidate(bnd);
            bnd = bnd->next;
        } while (bnd != face->ob);
    ag_box_invalidate(face);
    return 1;
}
