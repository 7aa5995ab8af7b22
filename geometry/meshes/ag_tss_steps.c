/* Steps that change a tessellation mesh: splitting an edge (and its twin)
 * at a new vertex, splitting a polygon's loop into two polygons, collapsing
 * an edge into one of its vertices, and putting a polygon's loop in order. */
#include <math.h>

#include "geometry/ag_numeric.h"
#include "geometry/ag_tss_mesh.h"

/* The surface point of the pedge of te at s. */
static int pedge_uv(AG_TEDGE* te, double s, double* uv)
{
    AG_CURVE* pedge = te ? ag_te_pedge(te) : NULL;
    return pedge && ag_eval_pt(s, pedge, uv) >= 0 ? 0 : -1;
}

/* Where the new vertex goes: on te's 3D curve at t unless that is farther
 * from the surface point of its pedge at s than te's tolerances allow. */
static int split_position(const AG_TSS_SOURCE* src, AG_TEDGE* te, const double* uv, double s, double t, AG_TSS_PT_FN fn,
                          void* user, double* P)
{
    if (!te)
        return ag_tss_src_pt_cb(uv[0], uv[1], src, P, fn, user) < 0 ? 1 : 0;
    void* curve = ag_te_edge(te);
    if (!curve)
        return ag_tss_src_pt(uv[0], uv[1], src, P) < 0 ? 1 : 0;
    double X[3], S[3], w[2];
    if (ag_eval_pt(t, curve, X) < 0 || pedge_uv(te, s, w) != 0 || ag_tss_src_pt(w[0], w[1], src, S) < 0)
        return 1;
    double d = ag_v_dist(X, S, 3);
    ag_v_copy(d > te->e_tol || d > te->pe_tol ? S : X, P, 3);
    return 0;
}

/* New edge n right after old in polygon p, from w with start data at; n
 * takes old's end and old ends at w. */
static void split_one(AG_TSS_MESH* mesh, AG_TSS_POLYGON* p, AG_TSS_EDGE* old, AG_TSS_EDGE* n, AG_TSS_VERTEX* w,
                      const AG_TSS_END* at, int along)
{
    n->index = mesh->n_edges;
    ag_tss_add_edge(mesh, n);
    ag_tss_poly_add_edge(p, n, old->next_in_poly);
    n->ends[0] = *at;
    ag_tss_edge_set_vertex(n, 0, w);
    ag_tss_edge_copy_end(old, 1, n, 1);
    old->ends[1] = *at;
    ag_tss_edge_set_vertex(old, 1, w);
    n->along_boundary = along;
}

/* The split itself once W's place is known: F from W to E's end after E,
 * and when E has a twin G, H from W to G's end after G. The new start
 * data of F is `at`, of H `twin_at`. */
static int split_with(AG_TSS_MESH* mesh, AG_TSS_POLYGON* p, AG_TSS_EDGE* e, const double* P, const AG_TSS_END* at,
                      const AG_TSS_END* twin_at, int along, int twin_along)
{
    AG_TSS_VERTEX* w = ag_tss_new_vertex(mesh);
    AG_TSS_EDGE* f = ag_tss_new_edge(mesh);
    AG_TSS_EDGE* g = e->twin;
    AG_TSS_EDGE* h = g ? ag_tss_new_edge(mesh) : NULL;
    if (!w || !f || (g && !h))
        return 1;
    ag_v_copy(P, w->P, 3);
    w->index = mesh->n_vertices;
    ag_tss_add_vertex(mesh, w);
    split_one(mesh, p ? p : e->owner, e, f, w, at, along);
    if (g) {
        split_one(mesh, g->owner, g, h, w, twin_at, twin_along);
        ag_tss_edge_set_twin(e, h);
        ag_tss_edge_set_twin(f, g);
    }
    return 0;
}

int ag_tss_split_edge(const AG_TSS_SOURCE* src, void* ignored, AG_TSS_MESH* mesh, AG_TSS_POLYGON* p, AG_TSS_EDGE* e,
                      AG_TEDGE* te, const double* uv, double s, double t, AG_TSS_PT_FN fn, void* user)
{
    (void)ignored;
    double P[3];
    if (split_position(src, te, uv, s, t, fn, user, P))
        return 1;
    AG_TSS_END at = {te ? (void*)te : src->object, uv[0], uv[1], s, t};
    AG_TSS_END twin_at = {te && te->twin ? (void*)te->twin : src->object, uv[0], uv[1], s, t};
    if (e->twin) {
        if (e->along_boundary && te && te->twin) {
            double twin_s, w[2];
            if (ag_te_edge_params(te, t, NULL, &twin_s) != 0 || pedge_uv(te->twin, twin_s, w) != 0)
                return 1;
            twin_at.s = twin_s;
            twin_at.u = w[0];
            twin_at.v = w[1];
        } else {
            double w[2] = {uv[0], uv[1]};
            /* Moved across the seam or not, w is where the twin's end lies. */
            (void)ag_tss_seam_flip(src->object, w);
            twin_at.u = w[0];
            twin_at.v = w[1];
        }
    }
    return split_with(mesh, p, e, P, &at, &twin_at, e->along_boundary, e->twin ? e->twin->along_boundary : 0);
}

int ag_tss_split_edge_plain(const AG_TSS_SOURCE* src, void* ignored, AG_TSS_MESH* mesh, AG_TSS_POLYGON* p,
                            AG_TSS_EDGE* e, AG_TEDGE* te, const double* uv, double s, double t)
{
    return ag_tss_split_edge(src, ignored, mesh, p, e, te, uv, s, t, NULL, NULL);
}

int ag_tss_split_edge_grid(void* object, void* ignored, AG_TSS_MESH* mesh, AG_TSS_POLYGON* p, AG_TSS_EDGE* e,
                           const double* uv, int row, int col, double*** grid)
{
    (void)ignored;
    AG_TSS_END at = {object, uv[0], uv[1], e->ends[0].s, e->ends[0].t};
    AG_TSS_END twin_at = at;
    double w[2] = {uv[0], uv[1]};
    /* Moved across the seam or not, w is where the twin's end lies. */
    (void)ag_tss_seam_flip(object, w);
    twin_at.u = w[0];
    twin_at.v = w[1];
    return split_with(mesh, p, e, grid[row][col], &at, &twin_at, 0, 0);
}

AG_TSS_POLYGON* ag_tss_split_polygon(AG_TSS_MESH* mesh, AG_TSS_POLYGON* p, AG_TSS_EDGE* first, AG_TSS_EDGE* last)
{
    AG_TSS_POLYGON* q = ag_tss_new_polygon(mesh);
    if (!q)
        return NULL;
    p->level++;
    q->level = p->level;
    q->index = mesh->n_polygons;
    ag_tss_add_polygon(mesh, q);
    if (mesh->max_level < q->level)
        mesh->max_level = q->level;
    AG_TSS_EDGE* e = first;
    for (;;) {
        AG_TSS_EDGE* next = e->next_in_poly;
        /* e is one of p's edges, first to last, so it leaves p's loop. */
        (void)ag_tss_poly_edge_unlink(p, e);
        ag_tss_poly_add_edge(q, e, NULL);
        if (e == last || !p->first_edge)
            break;
        e = next;
    }
    return q;
}

/* Takes e out of its polygon and the mesh. */
static void drop_edge(AG_TSS_EDGE* e, AG_TSS_MESH* mesh)
{
    /* An edge's owner holds it in its loop, so it leaves that loop. */
    if (e->owner)
        (void)ag_tss_poly_edge_unlink(e->owner, e);
    ag_tss_remove_edge(e, mesh);
    e->owner = NULL;
}

/* Drops e; when its polygon is left with two edges their twins are paired
 * and the polygon goes with both. The removed edges are collected. */
static int drop_with_polygon(AG_TSS_EDGE* e, AG_TSS_MESH* mesh, AG_TSS_EDGE** removed, int* n_removed)
{
    AG_TSS_POLYGON* p = e->owner;
    drop_edge(e, mesh);
    removed[(*n_removed)++] = e;
    if (!p || p->edge_count != 2)
        return 0;
    AG_TSS_EDGE *a = p->first_edge, *b = a->next_in_poly;
    AG_TSS_EDGE *ta = a->twin, *tb = b->twin;
    if (ta)
        ta->twin = tb;
    if (tb)
        tb->twin = ta;
    drop_edge(a, mesh);
    drop_edge(b, mesh);
    removed[(*n_removed)++] = a;
    removed[(*n_removed)++] = b;
    ag_tss_remove_polygon(p, mesh);
    return 1;
}

static int was_removed(const AG_TSS_EDGE* e, AG_TSS_EDGE* const* removed, int n)
{
    for (int i = 0; i < n; ++i)
        if (removed[i] == e)
            return 1;
    return 0;
}

/* A vertex whose incident edge went takes another one of the mesh, and
 * leaves the mesh when it has none left. */
static void repoint(AG_TSS_VERTEX* v, AG_TSS_MESH* mesh, AG_TSS_EDGE* const* removed, int n)
{
    if (!v || (v->first_edge && !was_removed(v->first_edge, removed, n)))
        return;
    AG_TSS_EDGE* x = mesh->edges;
    for (int i = 0; x && i < mesh->n_edges; ++i, x = x->next)
        if (x->start == v || x->end == v) {
            v->first_edge = x;
            return;
        }
    v->first_edge = NULL;
    ag_tss_remove_vertex(v, mesh);
}

int ag_tss_collapse_edge(AG_TSS_EDGE* e, int b, AG_TSS_MESH* mesh)
{
    b = b ? 1 : 0;
    AG_TSS_VERTEX* keep = b ? e->end : e->start;
    AG_TSS_VERTEX* gone = b ? e->start : e->end;
    AG_TSS_EDGE* twin = e->twin;
    /* The kept end's data, as seen from e's side and from the twin's,
     * which may lie across a seam. */
    AG_TSS_END kept = e->ends[b];
    AG_TSS_END kept_twin = twin ? twin->ends[1 - b] : kept;
    if (gone != keep) {
        AG_TSS_EDGE* x = mesh->edges;
        for (int i = 0; x && i < mesh->n_edges; ++i, x = x->next) {
            const AG_TSS_END* data = twin && x->owner == twin->owner ? &kept_twin : &kept;
            if (x->start == gone) {
                x->start = keep;
                x->ends[0] = *data;
            }
            if (x->end == gone) {
                x->end = keep;
                x->ends[1] = *data;
            }
        }
        ag_tss_remove_vertex(gone, mesh);
    }
    AG_TSS_EDGE* removed[6];
    int n_removed = 0, result = 1;
    AG_TSS_VERTEX* touched[7] = {keep};
    int n_touched = 1;
    if (twin) {
        e->twin = twin->twin = NULL;
        AG_TSS_POLYGON* q = twin->owner;
        if (q && q->edge_count == 3)
            touched[n_touched++] = twin->next_in_poly->end;
        result += 1 + 2 * drop_with_polygon(twin, mesh, removed, &n_removed);
    }
    /* e went already when it shared the twin's polygon and that closed. */
    AG_TSS_POLYGON* p = e->owner;
    if (p && p->edge_count == 3)
        touched[n_touched++] = e->next_in_poly->end;
    if (p)
        result += 2 * drop_with_polygon(e, mesh, removed, &n_removed);
    for (int i = 0; i < n_touched; ++i)
        repoint(touched[i], mesh, removed, n_removed);
    return result;
}

int ag_tss_poly_fix_order(AG_TSS_POLYGON* p, AG_TSS_EDGE** last)
{
    AG_TSS_EDGE* first = p->first_edge;
    if (!first || p->edge_count <= 0) {
        *last = NULL;
        return 0;
    }
    int chains = 1;
    AG_TSS_EDGE *cur = first, *end_of_first = NULL;
    for (int k = 1; k < p->edge_count; ++k) {
        AG_TSS_EDGE* next = cur->next_in_poly;
        if (!ag_tss_edge_follows(next, cur)) {
            AG_TSS_EDGE* found = NULL;
            for (AG_TSS_EDGE* x = next->next_in_poly; x != first; x = x->next_in_poly)
                if (ag_tss_edge_follows(x, cur)) {
                    found = x;
                    break;
                }
            if (found) {
                /* Out of its place, into the one after cur. */
                found->prev_in_poly->next_in_poly = found->next_in_poly;
                found->next_in_poly->prev_in_poly = found->prev_in_poly;
                found->prev_in_poly = cur;
                found->next_in_poly = next;
                cur->next_in_poly = found;
                next->prev_in_poly = found;
                next = found;
            } else {
                ++chains;
                if (!end_of_first)
                    end_of_first = cur;
            }
        }
        cur = next;
    }
    *last = end_of_first ? end_of_first : cur;
    double gap = fabs((*last)->ends[1].u - first->ends[0].u) + fabs((*last)->ends[1].v - first->ends[0].v);
    return gap > 1e-10 ? -1 : chains;
}
