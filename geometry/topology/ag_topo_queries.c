/* Simple queries the topology builders ask of faces, loops, edges and
 * shells: continuity resets, free and paired edge counts, natural faces,
 * the end nearer a parameter and a shell's start point. */
#include <math.h>

#include "geometry/topology/ag_topo_internal.h"

/* Calls fn on every edge of the face, in face order. */
static void each_face_tedge(AG_FACE* face, void (*fn)(AG_TEDGE*, int), int arg)
{
    /* The count taken beforehand bounds the walk, so a ring that never returns to its first member
       still ends. A null face or an empty loop counts as 0. */
    AG_BOUNDARY* b = face ? face->ob : NULL;
    for (int i = ag_topo_ring_count(b); i > 0 && b; --i, b = b->next) {
        AG_TEDGE* q = b->te0;
        for (int j = ag_topo_ring_count(q); j > 0 && q; --j, q = q->next)
            fn(q, arg);
    }
}

static void reset_one(AG_TEDGE* te, int mode)
{
    /* Mode 1 resets edges without a twin, mode 2 spares those marked -2, and other modes reset the
       edge together with its twin, which may belong to another face. */
    if (mode == 1) {
        if (!te->twin)
            te->gcon = -1;
    } else if (mode == 2) {
        if (te->gcon != -2)
            te->gcon = -1;
    } else {
        te->gcon = -1;
        if (te->twin)
            te->twin->gcon = -1;
    }
}

int ag_face_reset_gcon(AG_FACE* face, int mode)
{
    if (!face)
        return 0;
    each_face_tedge(face, reset_one, mode);
    return 1;
}

int ag_bnd_count_paired(AG_BOUNDARY* bnd, int* other_boundary)
{
    int n = 0;
    if (other_boundary)
        *other_boundary = 0;
    AG_TEDGE* q = bnd ? bnd->te0 : NULL;
    for (int j = ag_topo_ring_count(q); j > 0 && q; --j, q = q->next) {
        if (!q->twin)
            continue;
        ++n;
        /* Loops are compared, not faces, so a twin on another loop of the same face sets the flag
           too. Two edges of this loop paired with each other add 2 to the count and leave it at 0. */
        if (other_boundary && q->twin->owner != bnd)
            *other_boundary = 1;
    }
    return n;
}

/* Owns a 3D curve, has no twin and is not a collapsed side. */
static int is_free(AG_TEDGE* te) { return te->edge && !te->twin && !ag_te_singular_pt(te, 0, NULL); }

int ag_face_count_free_te(AG_FACE* face, int stop_at_first)
{
    int n = 0;
    AG_BOUNDARY* b = face ? face->ob : NULL;
    for (int i = ag_topo_ring_count(b); i > 0 && b; --i, b = b->next) {
        AG_TEDGE* q = b->te0;
        for (int j = ag_topo_ring_count(q); j > 0 && q; --j, q = q->next)
            if (is_free(q)) {
                if (stop_at_first > 0)
                    return 1;
                ++n;
            }
    }
    return n;
}

int ag_shell_count_free_te(AG_SHELL* shell, int stop_at_first)
{
    int n = 0;
    AG_FACE* f = shell ? shell->face0 : NULL;
    for (int i = ag_topo_ring_count(f); i > 0 && f; --i, f = f->next) {
        /* With stop_at_first positive a face answers at most 1, so the result is a yes or no
           instead of a count. */
        n += ag_face_count_free_te(f, stop_at_first);
        if (stop_at_first > 0 && n)
            return 1;
    }
    return n;
}

/* Gives 0 for the start and 1 for the end, after allowing for the edge's and the face's
   orientation. A missing face, curve or domain also gives 0, so a caller cannot tell that from the
   start. */
int ag_te_end_nearer(double x, AG_TEDGE* te)
{
    AG_FACE* face = ag_te_face(te);
    void* crv = te && te->edge ? te->edge : te ? (void*)te->pedge : NULL;
    double d[2];
    if (!face || !crv || ag_domain(crv, d) != 0)
        return 0;
    int nearer_end = fabs(x - d[1]) < fabs(x - d[0]);
    /* On the domain 0 to 10, x = 8 is nearer the end. With revedge set and flipnorm clear the
       answer becomes 0; with both set the two turns cancel and it stays 1. A tie counts as the
       start before this exchange. */
    return te->revedge != face->flipnorm ? !nearer_end : nearer_end;
}

/* Corner code of P among the four corners within tol (L1), or -1. */
static int corner_of(const double* P, double corners[4][3], int dim, double tol)
{
    for (int c = 0; c < 4; ++c) {
        double d = 0.0;
        for (int k = 0; k < dim; ++k)
            d += fabs(P[k] - corners[c][k]);
        /* The lowest matching index wins, so where corners coincide the later ones are not
           reported. */
        if (d <= tol)
            return c;
    }
    return -1;
}

/* Tests that the ring closes within four edges, each with a pedge that is one straight span, and
   that each 3D curve present runs from corner to corner of the surface. An edge without a 3D curve
   is judged by its pedge alone. */
int ag_bnd_is_domain_rect(AG_BOUNDARY* bnd, AG_SURFACE* srf)
{
    double u[2], v[2], corners[4][3];
    if (!bnd || !bnd->te0 || !srf || srf->dim > 3 || ag_srf_domain(srf, u, v) != 0)
        return 0;
    /* The corners are numbered round the rectangle, (u0,v0), (u1,v0), (u1,v1), (u0,v1), so the
       ends of one side differ by 1 modulo 4. */
    const double cu[4] = {u[0], u[1], u[1], u[0]}, cv[4] = {v[0], v[0], v[1], v[1]};
    for (int c = 0; c < 4; ++c)
        if (ag_srf_eval_pt(cu[c], cv[c], srf, corners[c]) < 0)
            return 0;
    double tol = 1e-6;
    /* Reading the model tolerance always succeeds. */
    (void)ag_get_tol(&tol);
    /* Neighbouring numbers are demanded only when none of these flags is positive. Where corners
       coincide, corner_of names just the first of them, and a proper side could then seem to join
       corners that are not neighbours. */
    int simple = srf->formu <= 0 && srf->formv <= 0 && srf->poleu <= 0 && srf->polev <= 0;
    AG_TEDGE* q = bnd->te0;
    for (int i = 0; i < 4; ++i) {
        AG_CURVE* pe = q->pedge;
        if (!pe || ag_type(pe) != AG_CURVE_ID || pe->nbs != 1 || pe->bs0->degree != 1 || pe->bs0->spans != 1)
            return 0;
        AG_CURVE* e = q->edge;
        if (e) {
            if (ag_type(e) != AG_CURVE_ID || e->nbs != 1 || e->bs0->dim != srf->dim)
                return 0;
            double a[3], b[3];
            if (ag_crv_end_pt(e, 0, a) != 0 || ag_crv_end_pt(e, 1, b) != 0)
                return 0;
            int ca = corner_of(a, corners, srf->dim, tol), cb = corner_of(b, corners, srf->dim, tol);
            if (ca < 0 || cb < 0)
                return 0;
            /* Either direction along a side passes: 3 to 0 fits because (3 + 1) % 4 is 0. A
               diagonal such as 0 to 2 fails both tests, and so does a curve that ends at the
               corner it began at. */
            if (simple && (ca + 1) % 4 != cb && (cb + 1) % 4 != ca)
                return 0;
        }
        q = q->next;
        if (q == bnd->te0)
            return 1;
    }
    return 0;
}

int ag_face_is_natural(AG_FACE* face)
{
    /* A loop whose next link is itself is the face's only one; a second loop would cut something
       out of the full domain. */
    if (!face || !face->ob || face->ob->next != face->ob || face->ob->btype != 0)
        return 0;
    return ag_bnd_is_domain_rect(face->ob, face->srf);
}

int ag_shell_start_pt(AG_SHELL* shell, double* P)
{
    AG_FACE* f = shell ? shell->face0 : NULL;
    AG_TEDGE* te = f && f->ob ? f->ob->te0 : NULL;
    if (!te)
        return 0;
    /* The 3D curve's own start is taken, whatever revedge says. Without a usable curve, the start
       of the pedge is mapped through the surface instead. */
    AG_CURVE* e = ag_te_edge(te);
    if (e && ag_type(e) == AG_CURVE_ID && e->bs0)
        return ag_bs_end_pt(e->bs0, 0, P) == 0 ? 1 : 0;
    if (!te->pedge || ag_type(te->pedge) != AG_CURVE_ID || !te->pedge->bs0 || !f->srf)
        return 0;
    double uv[2];
    if (ag_bs_end_pt(te->pedge->bs0, 0, uv) != 0)
        return 0;
    return ag_srf_eval_pt(uv[0], uv[1], f->srf, P) >= 0 ? 1 : 0;
}

/* ---- Edits ------------------------------------------------------------------------ */

int ag_shell_flip(AG_SHELL* shell)
{
    if (!shell)
        return 0;
    AG_FACE* f = shell->face0;
    for (int i = ag_topo_ring_count(f); i > 0 && f; --i, f = f->next)
        f->flipnorm = !f->flipnorm;
    /* Negating keeps an outer value of 0 at 0, and a second flip restores the value. */
    shell->outer = -shell->outer;
    return 1;
}

/* Raises tol until it covers the gaps between consecutive edges of each loop. When an edge cannot
   be evaluated, the value reached so far is returned. */
double ag_face_gap_tol(AG_FACE* face, double tol)
{
    AG_BOUNDARY* b = face ? face->ob : NULL;
    for (int i = ag_topo_ring_count(b); i > 0 && b; --i, b = b->next) {
        AG_TEDGE* q = b->te0;
        int n = ag_topo_ring_count(q), dim = ag_dim(q);
        double first[AG_MAX_DIM], prev_end[AG_MAX_DIM];
        if (dim <= 0 || dim > AG_MAX_DIM)
            continue;
        for (int j = 0; j < n && q; ++j, q = q->next) {
            double d[2], S[AG_MAX_DIM], E[AG_MAX_DIM];
            if (!q->pedge || ag_domain(q->pedge, d) != 0)
                return tol;
            if (ag_eval_pt(d[0], q, S) != 0 || ag_eval_pt_left(d[1], q, E) != 0)
                return tol;
            if (j == 0) {
                ag_v_copy(S, first, dim);
            } else {
                double gap = ag_v_dist(prev_end, S, dim);
                /* The doubled value becomes the new threshold, so the result depends on order:
                   from 0.001, a gap of 0.004 gives 0.008, and a later gap of 0.006 changes
                   nothing. */
                if (gap > tol)
                    tol = 2.0 * gap;
            }
            ag_v_copy(E, prev_end, dim);
        }
        /* The last edge must also meet the first; for a loop of one edge this compares its end
           with its own start. */
        double gap = ag_v_dist(prev_end, first, dim);
        if (gap > tol)
            tol = 2.0 * gap;
    }
    return tol;
}

/* Joins copies of the loop's pedge pieces into a new curve that the caller must free. Edges
   without a plain curve as pedge are passed over, and the loop itself is not changed. */
AG_CURVE* ag_bd_crv2d(AG_BOUNDARY* bnd)
{
    AG_TEDGE* q = bnd ? bnd->te0 : NULL;
    if (!q)
        return NULL;
    AG_CURVE* out = ag_crv_new(2);
    if (!out)
        return NULL;
    for (int j = ag_topo_ring_count(q); j > 0 && q; --j, q = q->next) {
        if (!q->pedge || ag_type(q->pedge) != AG_CURVE_ID)
            continue;
        AG_SPLINE* bs = q->pedge->bs0;
        for (int k = 0; k < q->pedge->nbs && bs; ++k, bs = bs->next) {
            AG_SPLINE* copy = ag_copy(bs);
            if (!copy) {
                ag_free(&out);
                return NULL;
            }
            /* The copy has to be a ring of one before it is appended, not tied to the neighbours
               of its source. */
            copy->next = copy->prev = copy;
            ag_crv_append_bs(out, copy);
        }
    }
    if (ag_box_is_set(bnd->box)) {
        out->box = ag_box_new(2);
        /* The box is an extra: if it cannot be allocated, the curve is still returned without one. */
        if (out->box)
            ag_box_copy(bnd->box, out->box, 2);
    }
    return out;
}

/* Returns 2 for a hit at an end of an edge, 1 for a hit inside it and 0 for none. The first edge
   in ring order within tolerance wins, even if a later one is closer, and found is written only on
   a hit. */
int ag_bnd_find_edge_at_pt(const double* P, AG_BOUNDARY* bnd, AG_TE_AT_PT* found, int* error)
{
    if (error)
        *error = 0;
    double D = AG_DIST_TOL;
    /* Reading the model tolerance always succeeds. */
    (void)ag_get_tol(&D);
    AG_TEDGE* q = bnd ? bnd->te0 : NULL;
    for (int j = ag_topo_ring_count(q); j > 0 && q; --j, q = q->next) {
        void* edge = ag_te_edge(q);
        double d[2], t = 0.0, C[3];
        if (!edge || ag_dim(edge) != 3 || ag_domain(edge, d) != 0)
            continue;
        if (ag_closest_param(edge, P, &t) != 0 || ag_eval_pt(t, edge, C) != 0) {
            if (error)
                *error = 1;
            /* A failed projection is noted but does not end the search, so error can be 1 together
               with a hit on a later edge. */
            continue;
        }
        if (ag_v_dist(C, P, 3) > D)
            continue;
        int at_end = 0;
        /* A parameter this close to an end is snapped onto it, so callers get the exact domain
           value along with the result 2. */
        if (fabs(t - d[0]) <= AG_PARAM_TOL)
            t = d[0], at_end = 1;
        else if (fabs(t - d[1]) <= AG_PARAM_TOL)
            t = d[1], at_end = 1;
        if (found) {
            found->te = q;
            found->t = t;
        }
        return at_end ? 2 : 1;
    }
    return 0;
}

int ag_face_find_edge_at_pt(const double* P, AG_FACE* face, AG_TE_AT_PT* found, int* error)
{
    if (error)
        *error = 0;
    AG_BOUNDARY* b = face ? face->ob : NULL;
    for (int i = ag_topo_ring_count(b); i > 0 && b; --i, b = b->next) {
        /* The loop search clears its error argument on entry, so a local is used; otherwise a
           later loop would wipe out an earlier failure. */
        int e = 0;
        int r = ag_bnd_find_edge_at_pt(P, b, found, &e);
        if (e && error)
            *error = 1;
        if (r)
            return r;
    }
    return 0;
}
