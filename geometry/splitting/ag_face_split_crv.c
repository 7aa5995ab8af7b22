/* Splitting faces by curves: the pieces of the curve inside each face made
 * new edges that split it, and a point inside a closed plane curve found
 * by splitting a plane face with it. */
#include "geometry/ag_curve.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_spline.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/splitting/ag_alloc_watch.h"
#include "geometry/splitting/ag_x_crv_face.h"

#include <math.h>

static double knot(const AG_CNODE* n) { return *n->t; }

#define CORNER_COS 0.99619469809174555 /* cos 5 degrees */

/* The unit tangent of bs at t from the side (-1 left, 1 right); for a (u, v)
 * spline its image's on srf. 0 when it vanishes, -1 when evaluation fails. */
static int unit_tangent(AG_SPLINE* bs, double t, int side, AG_SURFACE* srf, double* T)
{
    double P[3] = {0, 0, 0}, D[3] = {0, 0, 0};
    double* out[2] = {P, D};
    if (ag_eval(t, bs, side, 1, out) < 0)
        return -1;
    if (srf) {
        double S[3], Su[3], Sv[3];
        if (ag_srf_eval_d1(P[0], P[1], srf, S, Su, Sv) < 0)
            return -1;
        double du = D[0], dv = D[1];
        for (int i = 0; i < 3; ++i)
            D[i] = Su[i] * du + Sv[i] * dv;
    }
    int dim = srf ? 3 : bs->dim;
    double len = 0.0;
    for (int i = 0; i < dim; ++i)
        len += D[i] * D[i];
    len = sqrt(len);
    if (len < 1e-14)
        return 0;
    for (int i = 0; i < 3; ++i)
        T[i] = i < dim ? D[i] / len : 0.0;
    return 1;
}

/* 1 when the turn from a (at ta, left) to b (at tb, right) is sharper than
 * 5 degrees or cannot be evaluated. */
static int sharp(AG_SPLINE* a, double ta, AG_SPLINE* b, double tb, AG_SURFACE* srf)
{
    double A[3], B[3];
    int ra = unit_tangent(a, ta, -1, srf, A), rb = unit_tangent(b, tb, 1, srf, B);
    if (ra < 0 || rb < 0)
        return 1;
    if (!ra || !rb)
        return 0;
    return A[0] * B[0] + A[1] * B[1] + A[2] * B[2] < CORNER_COS;
}

/* The first corner of the curve (an inner knot or a spline junction); 1
 * with its parameter, else 0. A (u, v) curve is judged by its image on srf. */
static int first_corner(AG_CURVE* crv, AG_SURFACE* srf, double* t)
{
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, q = q->next) {
        if (i > 0 && sharp(q->prev, knot(q->prev->noden), q, knot(q->node0), srf)) {
            *t = knot(q->node0);
            return 1;
        }
        double lo = knot(q->node0), hi = knot(q->noden);
        for (AG_CNODE* n = q->node0->next; n && n != q->noden; n = n->next) {
            double k = *n->t;
            if (k > lo && k < hi && (n->prev == q->node0 || *n->prev->t != k) && sharp(q, k, q, k, srf)) {
                *t = k;
                return 1;
            }
        }
    }
    return 0;
}

static AG_CURVE* cut(AG_CURVE* c, double a, double b, int* err) { return c ? ag_crv_extract(c, a, b, err) : NULL; }

/* The new-edge records of the curve on the face, the curve cut at its
 * corners and each piece imprinted on its own, the first first. */
static void build_split(AG_FACE* face, AG_CURVE* pcrv, AG_CURVE* crv3, double tol, AG_TEDL** ring, int* err)
{
    double t, d[2];
    AG_CURVE* ref = crv3 ? crv3 : pcrv;
    if (ag_crv_domain(ref, d) == 0 && first_corner(ref, crv3 ? NULL : face->srf, &t)) {
        int cut_err = 0;
        AG_CURVE *p0 = cut(pcrv, d[0], t, &cut_err), *p1 = cut(pcrv, t, d[1], &cut_err);
        AG_CURVE *c0 = cut(crv3, d[0], t, &cut_err), *c1 = cut(crv3, t, d[1], &cut_err);
        if (cut_err || (pcrv && (!p0 || !p1)) || (crv3 && (!c0 || !c1))) {
            *err = 1;
        } else {
            build_split(face, p0, c0, tol, ring, err);
            build_split(face, p1, c1, tol, ring, err);
        }
        AG_CURVE* all[4] = {p0, p1, c0, c1};
        for (int i = 0; i < 4; ++i)
            if (all[i])
                ag_free(&all[i]);
        return;
    }
    int e = 0;
    AG_TEDL* more = ag_x_crv_face_pieces(face, pcrv, crv3, tol, crv3 ? 1 : 0, &e);
    if (e)
        *err = 1;
    if (!more)
        return;
    if (!*ring) {
        *ring = more;
        return;
    }
    AG_TEDL* a_last = (*ring)->prev;
    AG_TEDL* b_last = more->prev;
    a_last->next = more;
    more->prev = a_last;
    b_last->next = *ring;
    (*ring)->prev = b_last;
}

/* A copy of the curve's i-th spline as a curve of its own; null for a null
 * curve (or when the copy cannot be made: *err 1). */
static AG_CURVE* spline_curve(AG_CURVE* crv, int i, int* err)
{
    if (!crv)
        return NULL;
    AG_SPLINE* bs = crv->bs0;
    for (int k = 0; k < i; ++k)
        bs = bs->next;
    AG_CURVE* one = ag_crv_from_bs(ag_bs_copy(bs, NULL, NULL));
    if (!one)
        *err = 1;
    return one;
}

/* A curve whose splines are separate strokes: each spline (of both curves,
 * paired by position) imprinted as a curve of its own, in order. */
static void build_split_each(AG_FACE* face, AG_CURVE* pcrv, AG_CURVE* crv3, double tol, AG_TEDL** ring, int* err)
{
    int n = ag_crv_count_bs(crv3 ? crv3 : pcrv);
    for (int i = 0; i < n; ++i) {
        AG_CURVE* p = spline_curve(pcrv, i, err);
        AG_CURVE* c = spline_curve(crv3, i, err);
        if ((!pcrv || p) && (!crv3 || c))
            build_split(face, p, c, tol, ring, err);
        if (p)
            ag_free(&p);
        if (c)
            ag_free(&c);
    }
}

static int split_by_crv(AG_FACE* face, AG_CURVE* crv3, AG_CURVE* pcrv, int clip, double tol, int* nfaces, int* nseams,
                        int* err)
{
    if (nfaces)
        *nfaces = 0;
    if (nseams)
        *nseams = 0;
    if (err)
        *err = 0;
    if (!face || (!pcrv && !crv3))
        return -1;
    /* A curve with an end that cannot be evaluated (heard from its form)
     * would be imprinted as one stroke it is not. */
    int pform = pcrv ? ag_crv_form(pcrv) : 0, form3 = crv3 ? ag_crv_form(crv3) : 0;
    if (pform == -2 || form3 == -2)
        return -1;
    int strokes = pform == -1 || form3 == -1;
    if (crv3 && pcrv && strokes && ag_crv_count_bs(crv3) != ag_crv_count_bs(pcrv))
        return -1;
    AG_TEDL* ring = NULL;
    int cut_err = 0;
    if (strokes)
        build_split_each(face, pcrv, crv3, tol, &ring, &cut_err);
    else
        build_split(face, pcrv, crv3, tol, &ring, &cut_err);
    if (cut_err) {
        /* Pieces missing from the cut would split the face wrongly: the
         * face is left as it was. */
        ag_tedl_ring_free(&ring);
        if (err)
            *err = 1;
        return -2;
    }
    if (!ring)
        return -1;
    int result = ag_face_split_by_tedls(face, tol, ring, clip, nfaces, nseams, err);
    ag_tedl_ring_free(&ring);
    return result;
}

int ag_face_split_by_crv(AG_FACE* face, AG_CURVE* crv3, AG_CURVE* pcrv, int clip, double tol, int trim, int* nfaces,
                         int* nseams, int* err)
{
    (void)trim;
    /* Some steps below carry on past a refused allocation: any refusal
     * fails the split. */
    int watching = ag_alloc_watch();
    int result = split_by_crv(face, crv3, pcrv, clip, tol, nfaces, nseams, err);
    if (ag_alloc_unwatch(watching)) {
        if (err)
            *err = 1;
        return -2;
    }
    return result;
}

int ag_face_split_by_crv_clip(AG_FACE* face, AG_CURVE* crv3, AG_CURVE* pcrv, double tol, int trim, int* nfaces,
                              int* nseams, int* err)
{
    return ag_face_split_by_crv(face, crv3, pcrv, 1, tol, trim, nfaces, nseams, err);
}

int ag_faces_split_by_crv(AG_FACE* first, AG_CURVE* crv3, AG_CURVE* pcrv, double tol, int trim, int* nfaces,
                          int* nseams, int* err)
{
    if (nfaces)
        *nfaces = 0;
    if (nseams)
        *nseams = 0;
    if (err)
        *err = 0;
    if (!first)
        return -1;
    /* The faces of the ring as it stands; new ones come in after each. */
    int n = 0;
    AG_FACE* f = first;
    do {
        ++n;
        f = f->next;
    } while (f && f != first);
    int any = 0, total = 0, seams = 0;
    f = first;
    for (int i = 0; i < n && f; ++i) {
        int made = 0, pairs = 0, e = 0;
        int r = ag_face_split_by_crv(f, crv3, pcrv, 0, tol, trim, &made, &pairs, &e);
        if (e) {
            if (err)
                *err = e;
            return -2;
        }
        if (r >= 0) {
            any = 1;
            total += made;
            seams += pairs;
        }
        for (int k = 0; k <= made; ++k)
            f = f->next; /* past the faces split off this one */
    }
    if (nfaces)
        *nfaces = total;
    if (nseams)
        *nseams = seams;
    return any ? total : -1;
}

/* The smallest u of the face's outer loop. */
static double loop_min_u(AG_FACE* f)
{
    double m = HUGE_VAL;
    AG_TEDGE* te = f->ob ? f->ob->te0 : NULL;
    if (te)
        do {
            AG_BOX* b = te->pedge ? ag_crv_box(te->pedge) : NULL;
            if (b && b->min[0] < m)
                m = b->min[0];
            te = te->next;
        } while (te != f->ob->te0);
    return m;
}

int ag_crv2d_interior_pt(AG_CURVE* crv, double* pt)
{
    AG_BOX* box = crv && pt && ag_crv_dim(crv) == 2 ? ag_crv_box(crv) : NULL;
    if (!box)
        return 2;
    double dx = box->max[0] - box->min[0], dy = box->max[1] - box->min[1];
    double a = 0.5 * fmax(dx, dy);
    if (!(dx > 0.0) || !(dy > 0.0))
        return 2;
    /* A plane z = 0 parametrised by x and y over the enlarged box. */
    const double uk[2] = {box->min[0] - a, box->max[0] + a}, vk[2] = {box->min[1] - a, box->max[1] + a};
    double P[12];
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            double* q = P + 3 * (2 * j + i);
            q[0] = uk[i];
            q[1] = vk[j];
            q[2] = 0.0;
        }
    int err = 0;
    AG_SURFACE* srf = ag_srf_build(1, 1, uk, 1, 1, vk, 0, 0, P, 3, 0, &err);
    AG_FACE* face = srf ? ag_face_new(NULL, NULL, NULL, srf, 0, 0, ag_srf_boundary(srf, 1)) : NULL;
    AG_CURVE* c3 = ag_copy(crv);
    if (c3 && !ag_crv_add_coord(c3, 0.0))
        ag_free(&c3);
    int result = 2;
    int made = 0, seams = 0;
    if (face && c3 && ag_face_split_by_crv(face, c3, crv, 1, fmin(dx, dy) / 1000.0, 0, &made, &seams, &err) >= 0 &&
        made == 1) {
        AG_FACE* other = face->next;
        int first_inside = loop_min_u(face) > loop_min_u(other);
        double u = 0.0, v = 0.0;
        int e = 0;
        double tol = first_inside ? 0.2 * fmax(dx, dy) : fmin(dx, dy);
        if (ag_face_inner_pt(face, &u, &v, tol, &e) && !e) {
            pt[0] = u;
            pt[1] = v;
            result = first_inside ? 1 : 0;
        }
    }
    if (c3)
        ag_free(&c3);
    if (!face && srf)
        ag_free(&srf);
    while (face) {
        AG_FACE* next = face->next != face ? face->next : NULL;
        ag_free(&face);
        face = next;
    }
    return result;
}

int ag_faces_split_by_pairs(AG_FACE* face, AG_CPAIR* pairs, double tol, int* nfaces, int* err)
{
    if (nfaces)
        *nfaces = 0;
    if (err)
        *err = 0;
    if (!face || !pairs)
        return -1;
    /* Worked on alone: the faces split off it follow it in a ring of their
     * own, which goes back in its place at the end. */
    AG_FACE* before = face->prev && face->prev != face ? face->prev : NULL;
    AG_FACE* after = face->next && face->next != face ? face->next : NULL;
    if (before) {
        before->next = after;
        after->prev = before;
    }
    face->next = face->prev = face;
    int total = 0, any = 0, result = 0;
    AG_CPAIR* p = pairs;
    do {
        int made = 0, seams = 0, e = 0;
        int r = ag_faces_split_by_crv(face, p->crv, p->pcrv, tol, 1, &made, &seams, &e);
        if (r == -2) {
            if (err)
                *err = e ? e : 1;
            result = -2;
            break;
        }
        if (r >= 0) {
            any = 1;
            total += made;
        }
        p = p->next;
    } while (p != pairs);
    if (before) {
        AG_FACE* last = face->prev;
        before->next = face;
        face->prev = before;
        last->next = after;
        after->prev = last;
    }
    if (nfaces)
        *nfaces = total;
    if (result)
        return result;
    return any ? total : -1;
}

/* Splits by the pairs that making them (result made) produced, then frees
 * them: -2 when making failed, -1 when none came out. */
static int split_by_new_pairs(AG_FACE* face, int made, AG_CPAIR* pairs, double tol, int* nfaces, int* err)
{
    int r = made != 0 ? -2 : !pairs ? -1 : ag_faces_split_by_pairs(face, pairs, tol, nfaces, err);
    ag_cpair_ring_free(&pairs, 1);
    return r;
}

int ag_faces_split_by_crvs3d(AG_FACE* face, AG_CRVS_LIST* crvs, double tol, int keep3d, int* nfaces, int* err)
{
    if (nfaces)
        *nfaces = 0;
    if (err)
        *err = 0;
    if (!face || !crvs)
        return -1;
    AG_CPAIR* pairs = NULL;
    int made = ag_crvs_project(crvs, face->srf, keep3d, tol, &pairs);
    return split_by_new_pairs(face, made, pairs, tol, nfaces, err);
}

int ag_faces_split_by_crvs2d(AG_FACE* face, AG_CRVS_LIST* crvs, double tol, int* nfaces, int* err)
{
    if (nfaces)
        *nfaces = 0;
    if (err)
        *err = 0;
    if (!face || !crvs)
        return -1;
    AG_CPAIR* pairs = NULL;
    int made = ag_pcrvs_lift(crvs, face->srf, tol, &pairs);
    return split_by_new_pairs(face, made, pairs, tol, nfaces, err);
}

/* The distance from the tedge (its 3D edge's middle point, or the surface
 * point at its pedge's start) to the curve's nearest point; -1 on failure. */
static double te_curve_dist(AG_TEDGE* te, AG_SURFACE* srf, AG_CURVE* crv)
{
    double P[3] = {0, 0, 0}, d[2];
    AG_CURVE* edge = ag_te_edge(te);
    if (edge) {
        if (ag_crv_domain(edge, d) != 0 || ag_crv_pt_at(edge, 0.5 * (d[0] + d[1]), P) != 0)
            return -1.0;
    } else {
        double uv[3] = {0, 0, 0};
        if (!te->pedge || ag_crv_end_pt(te->pedge, 0, uv) != 0 || ag_srf_eval_pt(uv[0], uv[1], srf, P) < 0)
            return -1.0;
    }
    double t = 0.0, Q[3] = {0, 0, 0};
    int flag = 0;
    if (ag_crv_closest_param(crv, P, &t, &flag) != 1 || ag_crv_pt_at(crv, t, Q) != 0)
        return -1.0;
    return sqrt((P[0] - Q[0]) * (P[0] - Q[0]) + (P[1] - Q[1]) * (P[1] - Q[1]) + (P[2] - Q[2]) * (P[2] - Q[2]));
}

AG_FACE* ag_face_find_nearest(AG_FACE* faces, AG_CURVE* crv)
{
    AG_BOX* box = crv ? ag_crv_box(crv) : NULL;
    if (!faces || !box)
        return NULL;
    double diag2 = 0.0;
    for (int i = 0; i < ag_crv_dim(crv); ++i)
        diag2 += (box->max[i] - box->min[i]) * (box->max[i] - box->min[i]);
    double limit = 1000.0 * sqrt(diag2);
    AG_FACE* best = NULL;
    AG_FACE* f = faces;
    do {
        AG_TEDGE* te = f->ob ? f->ob->te0 : NULL;
        double worst = 0.0;
        int ok = te != NULL;
        if (te)
            do {
                double d = te_curve_dist(te, f->srf, crv);
                if (d < 0.0 || d > limit) {
                    ok = 0;
                    break;
                }
                worst = fmax(worst, d);
                te = te->next;
            } while (te != f->ob->te0);
        if (ok) {
            best = f;
            limit = worst;
        }
        f = f->next;
    } while (f && f != faces);
    return best;
}
