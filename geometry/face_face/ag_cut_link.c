/* Linking the ends of the cuts of a face at their vertices: a lone end
 * takes the boundary tedges around its vertex; several ends are sorted by
 * angle and joined, each side of a seam apart, and at a singular boundary
 * point (a pole) per boundary tedge they touch. */
#include "geometry/ag_cut_link.h"
#include "geometry/ag_ffx_verts.h"
#include "geometry/ag_intersect.h"

#include <math.h>

#define MODULE 904
#define LEVEL 2

static void report(int code, int detail, int* err) { ag_call_error_fn(code, detail, MODULE, LEVEL, err); }

#define EACH_CUT(c, first) for (AG_CUT* c = (first); c; c = c->next == (first) ? NULL : c->next)

/* 1 when t is the end of te in its face's loop order, -1 its start, 0
 * between, LOOP_END_UNKNOWN when te's curve has no domain to tell by.
 * Parameters on boundary tedges are those of the 3D curve (its own or its
 * twin's), else of the 2D curve, as everywhere here. */
#define LOOP_END_UNKNOWN 2
static int loop_end(double t, AG_TEDGE* te, int flipnorm)
{
    int e = ag_te_param_end(t, te);
    if (e == AG_PARAM_END_UNKNOWN)
        return LOOP_END_UNKNOWN;
    if (e == 2)
        return 0;
    return te->revedge == flipnorm ? e : -e;
}

static AG_TEDGE* loop_next(AG_TEDGE* te, int flipnorm) { return flipnorm ? te->prev : te->next; }
static AG_TEDGE* loop_prev(AG_TEDGE* te, int flipnorm) { return flipnorm ? te->next : te->prev; }

/* The boundary tedges before and after a vertex met on r at t. */
static void around(AG_TEDGE* r, double t, int flipnorm, AG_TEDGE** before, AG_TEDGE** after)
{
    if (ag_ffx_at_loop_end(t, r)) {
        *before = r;
        *after = loop_next(r, flipnorm);
    } else {
        *after = r;
        *before = loop_prev(r, flipnorm);
    }
}

static int singular(const AG_TEDGE* te) { return te && te->pedge && !ag_te_edge(te); }

int ag_vtx_ends(int id, AG_CUT* cuts, int flipnorm, AG_TEDGE** before, AG_TEDGE** after, int* seam, int* info, int* err)
{
    *before = *after = NULL;
    *seam = *info = 0;
    if (!cuts) {
        report(7745, 1, err);
        return -1;
    }
    int n = 0;
    AG_TEDGE *r0 = NULL, *r1 = NULL;
    double t0 = 0.0, t1 = 0.0;
    int got0 = 0, got1 = 0;
    EACH_CUT(c, cuts)
    {
        if (!c->tedl0 || !c->tedl1) {
            report(7745, 2, err);
            return -1;
        }
        if (c->tedl0->V_id0 == id) {
            ++n;
            if (!got0) {
                got0 = 1;
                r0 = c->tedl0->ote0;
                t0 = c->tedl0->t0;
            }
        }
        if (c->tedl1->V_id1 == id) {
            ++n;
            if (!got1) {
                got1 = 1;
                r1 = c->tedl1->ote1;
                t1 = c->tedl1->t1;
            }
        }
    }
    if (r0)
        around(r0, t0, flipnorm, before, after);
    else if (r1)
        around(r1, t1, flipnorm, before, after);
    *info = singular(*before) || singular(*after);
    AG_FACE* face = *before ? ag_te_face(*before) : NULL;
    AG_SURFACE* srf = face ? face->srf : NULL;
    double P[2], u[2], v[2];
    if (srf && (*before)->pedge && ag_crv_end_pt((*before)->pedge, 1, P) == 0 && ag_srf_domain(srf, u, v) == 0) {
        if (srf->formu > 0 && (fabs(P[0] - u[0]) <= AG_PARAM_TOL || fabs(P[0] - u[1]) <= AG_PARAM_TOL))
            *seam += 1;
        if (srf->formv > 0 && (fabs(P[1] - v[0]) <= AG_PARAM_TOL || fabs(P[1] - v[1]) <= AG_PARAM_TOL))
            *seam += 2;
    }
    return n;
}

/* The (u, v) of a cut's end at its vertex. */
static int end_uv(AG_CUT* c, int side, double* uv)
{
    AG_TEDL* r = side ? c->tedl1 : c->tedl0;
    double P[3];
    if (!r || !r->te || !r->te->pedge || ag_crv_end_pt(r->te->pedge, side, P) != 0)
        return 0;
    uv[0] = P[0];
    uv[1] = P[1];
    return 1;
}

static int on_side(double x, const double* range, int side)
{
    return side < 0 || fabs(x - range[side ? 1 : 0]) <= AG_PARAM_TOL;
}

/* The boundary tedges (with 3D curves) around a vertex met on r at t. */
static void around_with_edge(AG_TEDGE* r, double t, AG_TEDGE** before, AG_TEDGE** after)
{
    if (ag_ffx_at_loop_end(t, r)) {
        *before = r;
        *after = ag_te_next_with_edge(r);
    } else {
        *after = r;
        *before = ag_te_prev_with_edge(r);
    }
}

AG_CUT_END* ag_vtx_ends_on_side(AG_FACE* face, int id, AG_CUT* cuts, int uside, int vside, int* count,
                                AG_TEDGE** before, AG_TEDGE** after)
{
    AG_CUT_END* ring = NULL;
    *count = 0;
    *before = *after = NULL;
    double u[2], v[2];
    if (!face || ag_srf_domain(face->srf, u, v) != 0)
        return NULL;
    AG_TEDGE *b0 = NULL, *a0 = NULL, *b1 = NULL, *a1 = NULL;
    int got0 = 0, got1 = 0;
    EACH_CUT(c, cuts)
    {
        for (int side = 0; side < 2; ++side) {
            AG_TEDL* r = side ? c->tedl1 : c->tedl0;
            double uv[2];
            if (!r || (side ? r->V_id1 : r->V_id0) != id || !end_uv(c, side, uv))
                continue;
            if (!on_side(uv[0], u, uside) || !on_side(uv[1], v, vside))
                continue;
            if (!ag_end_add(&ring, side, c))
                continue;
            ++*count;
            AG_TEDGE* ote = side ? r->ote1 : r->ote0;
            if (ote && !(side ? got1 : got0)) {
                if (side) {
                    got1 = 1;
                    around_with_edge(ote, r->t1, &b1, &a1);
                } else {
                    got0 = 1;
                    around_with_edge(ote, r->t0, &b0, &a0);
                }
            }
        }
    }
    *before = b0 ? b0 : b1;
    *after = a0 ? a0 : a1;
    return ring;
}

/* The boundary tedge beside a cut end: the one that ends at the end's
 * point in the loop order (the tedge itself for a point inside it), so
 * that the ends at one point of a split boundary share it; null when
 * where the point lies on ote cannot be told. */
static AG_TEDGE* beside(AG_TEDGE* ote, double t, int flipnorm)
{
    const int e = loop_end(t, ote, flipnorm);
    if (e == LOOP_END_UNKNOWN)
        return NULL;
    return e == -1 ? loop_prev(ote, flipnorm) : ote;
}

int ag_vtx_ends_at_uv(int flipnorm, int id, int side, AG_CUT* cut, AG_CUT* cuts, double* uv, AG_TEDGE** after,
                      AG_TEDGE** before)
{
    AG_TEDL* r = side ? cut->tedl1 : cut->tedl0;
    AG_TEDGE* ote = r ? (side ? r->ote1 : r->ote0) : NULL;
    if (!ote || !end_uv(cut, side, uv))
        return -1;
    double t = side ? r->t1 : r->t0;
    *before = beside(ote, t, flipnorm);
    if (!*before)
        return -1;
    *after = loop_end(t, ote, flipnorm) == 0 ? ote : loop_next(*before, flipnorm);
    int n = 0, e = 0;
    EACH_CUT(c, cuts)
    for (int s = 0; s < 2 && !e; ++s)
        n += ag_end_is_te(c, id, flipnorm, *before, s, &e) == 1;
    return e ? -1 : n;
}

int ag_end_is_te(AG_CUT* cut, int id, int flipnorm, AG_TEDGE* te, int end, int* err)
{
    AG_TEDL* r = end ? cut->tedl1 : cut->tedl0;
    if (!r) {
        report(7793, 1, err);
        return 0;
    }
    if ((end ? r->V_id1 : r->V_id0) != id)
        return 0;
    AG_TEDGE* ote = end ? r->ote1 : r->ote0;
    if (!ote) {
        report(7793, 2, err);
        return 0;
    }
    AG_TEDGE* b = beside(ote, end ? r->t1 : r->t0, flipnorm);
    if (!b) {
        report(7793, 3, err);
        return 0;
    }
    return b == te;
}

/* Sorts the ring and links it between before and after; 1 sorting
 * failed, 2 linking failed. */
static int sort_and_link(AG_CUT_END** ring, int n, AG_CUT** cuts, AG_TEDGE* before, AG_TEDGE* after, int flipnorm,
                         int* err)
{
    int e = 0, r = 0;
    AG_CUT_END* first = ag_ends_sort(n, ring, before, flipnorm, &e);
    if (e || !first)
        r = 1;
    else if (ag_ends_link(first, cuts, n, before, after, &e) != 0 || e)
        r = 2;
    if (e)
        *err = e;
    return r;
}

int ag_cut_link_vertex(int id, AG_CUT** cuts, int count, AG_TEDGE* before, AG_TEDGE* after, int flipnorm, int* err)
{
    AG_CUT_END* ring = NULL;
    int n = 0;
    AG_CUT *ending = NULL, *starting = NULL;
    EACH_CUT(c, *cuts)
    {
        if (c->tedl0 && c->tedl0->V_id0 == id) {
            n += ag_end_add(&ring, 0, c) != NULL;
            if (!starting)
                starting = c;
        }
        if (c->tedl1 && c->tedl1->V_id1 == id) {
            n += ag_end_add(&ring, 1, c) != NULL;
            if (!ending)
                ending = c;
        }
    }
    int detail = 0;
    if (n != count) {
        detail = 1;
    } else if (n == 2 && !before) {
        /* Two ends inside the face: joined directly, a cut through the
         * vertex twice closed on itself. */
        if (!ending || !starting)
            detail = 4;
        else
            (void)ag_cut_join(ending, starting, ending, cuts); /* it only names the cut it freed */
    } else {
        int r = sort_and_link(&ring, n, cuts, before, after, flipnorm, err);
        detail = r == 1 ? 2 : r == 2 ? 3 : 0;
    }
    ag_ends_free(&ring);
    if (detail) {
        report(7734, detail, err);
        return -1;
    }
    return 0;
}

int ag_cut_link_seam(int seam, AG_CUT** cuts, int* err, AG_FACE* face, int id)
{
    int sides[4][2], m = 0;
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            if (seam == 1 && b == 0) {
                sides[m][0] = a;
                sides[m++][1] = -1;
            } else if (seam == 2 && b == 0) {
                sides[m][0] = -1;
                sides[m++][1] = a;
            } else if (seam == 3) {
                sides[m][0] = a;
                sides[m++][1] = b;
            }
        }
    for (int i = 0; i < m; ++i) {
        int n = 0;
        AG_TEDGE *before, *after;
        AG_CUT_END* ring = ag_vtx_ends_on_side(face, id, *cuts, sides[i][0], sides[i][1], &n, &before, &after);
        int r = n ? sort_and_link(&ring, n, cuts, before, after, face->flipnorm, err) : 0;
        ag_ends_free(&ring);
        if (r) {
            report(7735, r + 1, err);
            return -1;
        }
    }
    return 0;
}

int ag_cut_link_ends(AG_TEDGE* before, int id, int flipnorm, AG_CUT** cuts, int count, AG_TEDGE* after, int* err)
{
    AG_CUT_END* ring = NULL;
    int n = 0, detail = 0;
    EACH_CUT(c, *cuts)
    {
        for (int s = 0; s < 2 && !detail; ++s) {
            int e = 0;
            int is = ag_end_is_te(c, id, flipnorm, before, s, &e);
            if (e)
                detail = 1;
            else if (is)
                n += ag_end_add(&ring, s, c) != NULL;
        }
        if (detail)
            break;
    }
    if (!detail && n != count)
        detail = 2;
    if (!detail) {
        int r = sort_and_link(&ring, n, cuts, before, after, flipnorm, err);
        detail = r == 1 ? 3 : r == 2 ? 4 : 0;
    }
    ag_ends_free(&ring);
    if (detail) {
        report(7790, detail, err);
        return -1;
    }
    return 0;
}

/* The cut ends at a singular vertex, per (u, v) point. Restarted after
 * every join, since a join frees a cut of the ring. */
int ag_cut_link_pole(AG_CUT** cuts, int id, int flipnorm, int* err)
{
    AG_UV_SET* done = NULL;
    int detail = 0, again = 1;
    while (again && !detail) {
        again = 0;
        EACH_CUT(c, *cuts)
        {
            for (int s = 0; s < 2 && !again && !detail; ++s) {
                AG_TEDL* r = s ? c->tedl1 : c->tedl0;
                if (!r) {
                    detail = 2;
                    break;
                }
                if ((s ? r->V_id1 : r->V_id0) != id)
                    continue;
                double uv[2];
                AG_TEDGE *before = NULL, *after = NULL;
                int n = ag_vtx_ends_at_uv(flipnorm, id, s, c, *cuts, uv, &after, &before);
                if (n < 0) {
                    detail = 1;
                } else if (ag_uv_set_add(&done, uv) == 1) {
                    if (n == 1) {
                        if (!before || !after)
                            detail = 3;
                        else
                            ag_tedl_set_ote(r, s, s ? after : before, !s);
                    } else {
                        if (ag_cut_link_ends(before, id, flipnorm, cuts, n, after, err) != 0)
                            detail = 4;
                        again = 1;
                    }
                }
            }
            if (again || detail)
                break;
        }
    }
    ag_uv_set_free(&done);
    if (detail) {
        report(7733, detail, err);
        return -1;
    }
    return 0;
}

/* The first end of a face's cuts at a vertex not yet handled. */
static AG_CUT* next_open_end(AG_CUT* cuts, const AG_INT_SET* done, int* side, int* id)
{
    EACH_CUT(c, cuts)
    for (int s = 0; s < 2; ++s) {
        AG_TEDL* r = s ? c->tedl1 : c->tedl0;
        if (!r)
            continue;
        int d = s ? r->V_id1 : r->V_id0;
        if (ag_int_set_lacks(done, d)) {
            *side = s;
            *id = d;
            return c;
        }
    }
    return NULL;
}

int ag_cut_link_vertices(AG_FACE_CUTS* list, int* count, int* err)
{
    int allow = count && *count > 0;
    if (count)
        *count = 0;
    for (AG_FACE_CUTS* f = list; f; f = f->next) {
        AG_INT_SET* done = NULL;
        int flip = f->face ? f->face->flipnorm : 0;
        int side, d, detail = 0;
        AG_CUT* c;
        /* Every vertex once; after a join the merged cut's ends come up
         * again by their own numbers. */
        while (!detail && (c = next_open_end(f->cuts, done, &side, &d))) {
            AG_TEDGE *before, *after;
            int seam, info, e = 0;
            int n = ag_vtx_ends(d, f->cuts, flip, &before, &after, &seam, &info, &e);
            if (n < 0 || ag_int_set_add(&done, d) < 0) {
                detail = 2;
            } else if (n == 1) {
                if (!before || !after) {
                    if (allow)
                        ++*count;
                    else
                        detail = 4;
                } else {
                    ag_tedl_set_ote(side ? c->tedl1 : c->tedl0, side, side ? after : before, !side);
                }
            } else if (info) {
                detail = ag_cut_link_pole(&f->cuts, d, flip, err) ? 3 : 0;
            } else if (seam) {
                detail = ag_cut_link_seam(seam, &f->cuts, err, f->face, d) ? 5 : 0;
            } else {
                detail = ag_cut_link_vertex(d, &f->cuts, n, before, after, flip, err) ? 6 : 0;
            }
        }
        ag_int_set_free(&done);
        if (detail) {
            report(7732, detail, err);
            return -1;
        }
    }
    return 0;
}
