/* The surface record: its nodes, the whole grid with its knots and control
 * points, copying, sizing and freeing. */
#include "geometry/ag_surface_evaluator.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

/* Builds, copies, measures and frees a surface held as a rectangular grid of linked nodes, where
   nodes share knot doubles by pointer and own their control points. Walks over the whole grid
   start at the corner found from node0, while control points start at node0 itself. Allocation
   leaves the knot pointers null, so knots must be set along the first row and column and then
   spread to the other nodes. Copying chooses between refilling a given surface, a Bezier patch and
   a general grid; freeing relies on the same sharing pattern to release each knot once. */
int ag_srf_cv_size(const AG_SURFACE* srf) { return srf->dim + ((srf->ratu || srf->ratv) ? 1 : 0); }

/* Walks back along u first, then down v, which works from any linked node because the first nodes
   of the rows are linked to each other. A null surface or one without node0 gives NULL, so loops
   starting here simply do not run. */
AG_SNODE* ag_srf_corner(const AG_SURFACE* srf)
{
    AG_SNODE* nd = srf ? srf->node0 : NULL;
    while (nd && nd->uprev)
        nd = nd->uprev;
    while (nd && nd->vprev)
        nd = nd->vprev;
    return nd;
}

void* ag_srf_create(void)
{
    AG_SURFACE* srf = ag_alloc(sizeof *srf);
    if (!srf)
        return NULL;
    /* Zeroing makes the record a valid empty surface: ag_srf_alloc tests node0 for null, and the
       grid walks find no corner. */
    memset(srf, 0, sizeof *srf);
    srf->type = AG_SURFACE_ID;
    return srf;
}

int ag_srf_dim(void* srf) { return srf ? ((AG_SURFACE*)srf)->dim : 0; }

/* Links both ways: each neighbour given has its pointer back to this side overwritten. Pw, u and v
   are stored as pointers, not copied. On failure no neighbour has been touched and the caller
   still holds Pw. */
AG_SNODE* ag_snode_new(AG_SNODE* unext, AG_SNODE* uprev, AG_SNODE* vnext, AG_SNODE* vprev, double* Pw, double* u,
                       double* v)
{
    AG_SNODE* nd = ag_alloc(sizeof *nd);
    if (!nd)
        return NULL;
    nd->unext = unext;
    nd->uprev = uprev;
    nd->vnext = vnext;
    nd->vprev = vprev;
    nd->Pw = Pw;
    nd->u = u;
    nd->v = v;
    if (unext)
        unext->uprev = nd;
    if (uprev)
        uprev->unext = nd;
    if (vnext)
        vnext->vprev = nd;
    if (vprev)
        vprev->vnext = nd;
    return nd;
}

/* Makes nu + 2mu - 1 nodes per row, of which the nu + mu from index 0 on can carry control points.
   With mu = 3 and nu = 1, i runs from -2 to 3: six nodes, four of them with points. The same holds
   along v. */
AG_SURFACE* ag_srf_alloc(int dim, int stype, int mu, int mv, int nu, int nv, int ratu, int ratv, int formu, int formv)
{
    AG_SURFACE* srf = ag_create(AG_SURFACE_ID);
    if (!srf)
        return NULL;
    srf->dim = dim;
    srf->stype = stype;
    srf->mu = mu;
    srf->mv = mv;
    srf->nu = nu;
    srf->nv = nv;
    srf->ratu = ratu;
    srf->ratv = ratv;
    srf->formu = formu;
    srf->formv = formv;
    int c = ag_srf_cv_size(srf);
    AG_SNODE* below = NULL; /* first node of the row below */
    AG_SNODE* origin = NULL;
    for (int j = 1 - mv; j <= nv + mv - 1; ++j) {
        AG_SNODE* left = NULL;
        AG_SNODE* under = below;
        AG_SNODE* first = NULL;
        for (int i = 1 - mu; i <= nu + mu - 1; ++i) {
            double* Pw = NULL;
            if (i >= 0 && j >= 0 && !(Pw = ag_alloc_dbl(c)))
                goto fail;
            AG_SNODE* nd = ag_snode_new(NULL, left, NULL, under, Pw, NULL, NULL);
            if (!nd) {
                /* The new point belongs to no node yet, so freeing the grid would not reach it. */
                ag_free_dbl(&Pw, c);
                goto fail;
            }
            if (!first)
                first = nd;
            if (!origin)
                origin = nd;
            if (!srf->node0 && i == 0 && j == 0)
                srf->node0 = nd;
            left = nd;
            /* Moves along the row below in step with i; in the lowest row it stays null. */
            under = under ? under->unext : NULL;
        }
        below = first;
    }
    srf->node = srf->node0;
    /* The domain runs from node0 to noden, nu and nv steps further on; the nodes outside it carry
       only the extra end knots. */
    srf->noden = ag_snode_step_v(ag_snode_step_u(srf->node0, nu), nv);
    return srf;
fail:
    /* The free method finds the partial grid from any of its nodes. */
    if (!srf->node0)
        srf->node0 = origin;
    ag_free(&srf);
    return NULL;
}

/* Knots go first, since finding them needs the nodes. Only the first row and first column are
   searched, so every other node must share its pointers with them. The surface itself must not be
   null. */
void ag_srf_free_grid(AG_SURFACE* srf)
{
    AG_SNODE* corner = ag_srf_corner(srf);
    int c = ag_srf_cv_size(srf);
    /* Each distinct knot double once: the last node of a run frees it. */
    for (AG_SNODE* nd = corner; nd; nd = nd->unext)
        if (nd->u && !(nd->unext && nd->unext->u == nd->u))
            ag_free_dbl(&nd->u, 1);
    for (AG_SNODE* nd = corner; nd; nd = nd->vnext)
        if (nd->v && !(nd->vnext && nd->vnext->v == nd->v))
            ag_free_dbl(&nd->v, 1);
    for (AG_SNODE* row = corner; row;) {
        /* The link to the next row is read before this row's first node is freed. */
        AG_SNODE* up = row->vnext;
        for (AG_SNODE* nd = row; nd;) {
            AG_SNODE* next = nd->unext;
            if (nd->Pw)
                ag_free_dbl(&nd->Pw, c);
            ag_dealloc((void**)&nd, sizeof(AG_SNODE));
            nd = next;
        }
        row = up;
    }
    srf->node0 = srf->noden = srf->node = NULL;
}

int ag_srf_free(void** psrf)
{
    AG_SURFACE* srf = psrf ? *psrf : NULL;
    if (!srf)
        return 0;
    /* The box is released with srf->dim, so the record itself has to go last. */
    ag_box_free(&srf->box, srf->dim);
    ag_attr_clear(&srf->attr);
    ag_srf_free_grid(srf);
    ag_dealloc(psrf, sizeof(AG_SURFACE));
    return 0;
}

void ag_srf_geometry_changed(AG_SURFACE* srf)
{
    if (srf->box && srf->box->min && srf->box->max) {
        /* An interval from 1 down to -1 is empty, which marks the box as out of date while keeping
           its memory for reuse. */
        srf->box->min[0] = 1.0;
        srf->box->max[0] = -1.0;
    }
    ag_attr_clear(&srf->attr);
}

/* Copies pointers, not values: afterwards a column has one u double and a row one v double, as
   ag_srf_free_grid expects. The first row and first column must already hold their knots. */
void ag_srf_propagate_knots(AG_SURFACE* srf)
{
    AG_SNODE* corner = ag_srf_corner(srf);
    for (AG_SNODE* col = corner; col; col = col->unext)
        for (AG_SNODE* nd = col->vnext; nd; nd = nd->vnext)
            nd->u = col->u;
    for (AG_SNODE* row = corner; row; row = row->vnext)
        for (AG_SNODE* nd = row->unext; nd; nd = nd->unext)
            nd->v = row->v;
}

/* Fresh doubles for dst's knots along one edge of the grid, with the
 * source's values and sharing pattern. */
static int copy_knots(const AG_SURFACE* src, AG_SURFACE* dst, int along_u)
{
    AG_SNODE* s = ag_srf_corner(src);
    AG_SNODE* d = ag_srf_corner(dst);
    double* prev_src = NULL;
    double* prev_dst = NULL;
    for (; s && d; s = along_u ? s->unext : s->vnext, d = along_u ? d->unext : d->vnext) {
        double* sk = along_u ? s->u : s->v;
        double* dk = prev_dst;
        /* Doubles already handed to dst stay there on failure; ag_srf_copy_data then releases them
           with the grid. */
        if (!sk)
            return -1;
        /* Compares addresses, not values. Source pointers a, a, a, b, b, b give two new doubles,
           each shared by three nodes; equal values in separate doubles stay separate. */
        if (sk != prev_src) {
            if (!(dk = ag_alloc_dbl(1)))
                return -1;
            *dk = *sk;
        }
        if (along_u)
            d->u = dk;
        else
            d->v = dk;
        prev_src = sk;
        prev_dst = dk;
    }
    return 0;
}

/* Handles one direction at a time, so spreading u leaves the v pointers alone, which may still be
   null at that point. */
static void spread_column_knots(AG_SURFACE* dst, int along_u)
{
    AG_SNODE* corner = ag_srf_corner(dst);
    if (along_u) {
        for (AG_SNODE* col = corner; col; col = col->unext)
            for (AG_SNODE* nd = col->vnext; nd; nd = nd->vnext)
                nd->u = col->u;
    } else {
        for (AG_SNODE* row = corner; row; row = row->vnext)
            for (AG_SNODE* nd = row->unext; nd; nd = nd->unext)
                nd->v = row->v;
    }
}

int ag_srf_copy_knots_u(const AG_SURFACE* src, AG_SURFACE* dst)
{
    if (copy_knots(src, dst, 1) < 0)
        return -1;
    spread_column_knots(dst, 1);
    return 0;
}

int ag_srf_copy_knots_v(const AG_SURFACE* src, AG_SURFACE* dst)
{
    if (copy_knots(src, dst, 0) < 0)
        return -1;
    spread_column_knots(dst, 0);
    return 0;
}

/* Writes the source's knot values into the destination's existing doubles,
 * keeping the destination's sharing. */
static void write_knot_values(const AG_SURFACE* src, AG_SURFACE* dst)
{
    AG_SNODE* s = ag_srf_corner(src);
    AG_SNODE* d = ag_srf_corner(dst);
    /* The first row is enough because columns share their u double. Where dst shares a double
       across several nodes, the last value written stands. */
    for (AG_SNODE *a = s, *b = d; a && b; a = a->unext, b = b->unext)
        if (a->u && b->u)
            *b->u = *a->u;
    for (AG_SNODE *a = s, *b = d; a && b; a = a->vnext, b = b->vnext)
        if (a->v && b->v)
            *b->v = *a->v;
}

/* True when the k nodes beyond nd point to the very same knot double; equal values in different
   doubles do not count. With k = 0, as for degree 1, it holds at once. */
static int clamped_end(AG_SNODE* nd, int k, int along_u, int forward)
{
    double* knot = along_u ? nd->u : nd->v;
    for (int i = 0; i < k; ++i) {
        nd = along_u ? (forward ? nd->unext : nd->uprev) : (forward ? nd->vnext : nd->vprev);
        if (!nd || (along_u ? nd->u : nd->v) != knot)
            return 0;
    }
    return 1;
}

/* One span each way with every end knot shared mu or mv times: for mu = 3, node0 and the two nodes
   before it. */
int ag_srf_is_bezier(const AG_SURFACE* s)
{
    return s && s->node0 && s->noden && s->nu == 1 && s->nv == 1 && clamped_end(s->node0, s->mu - 1, 1, 0) &&
           clamped_end(s->noden, s->mu - 1, 1, 1) && clamped_end(s->node0, s->mv - 1, 0, 0) &&
           clamped_end(s->noden, s->mv - 1, 0, 1);
}

AG_SURFACE* ag_srf_copy_data(AG_SURFACE* src, AG_SURFACE* dst)
{
    if (!src || !src->node0)
        return NULL;
    const int made = !dst;
    /* A given dst keeps its nodes, degrees and span counts, so it must already be sized like src,
       with room for src's coordinates in each control point. */
    if (dst) {
        dst->formu = src->formu;
        dst->formv = src->formv;
        dst->ratu = src->ratu;
        dst->ratv = src->ratv;
        dst->stype = src->stype;
        dst->dim = src->dim;
        write_knot_values(src, dst);
    } else if (ag_srf_is_bezier(src)) {
        /* Only four knot values are written below, which relies on ag_srf_new sharing one double
           across each clamped end. */
        if (!(dst = ag_srf_new(src->mu, src->mv, src->ratu, src->ratv, src->dim)))
            return NULL;
        dst->formu = src->formu;
        dst->formv = src->formv;
        dst->stype = src->stype;
        *dst->node0->u = *src->node0->u;
        *dst->node0->v = *src->node0->v;
        *dst->noden->u = *src->noden->u;
        *dst->noden->v = *src->noden->v;
    } else {
        dst = ag_srf_alloc(src->dim, src->stype, src->mu, src->mv, src->nu, src->nv, src->ratu, src->ratv, src->formu,
                           src->formv);
        if (!dst)
            return NULL;
        if (ag_srf_copy_knots_u(src, dst) < 0 || ag_srf_copy_knots_v(src, dst) < 0) {
            ag_free(&dst);
            return NULL;
        }
    }
    dst->poleu = src->poleu;
    dst->polev = src->polev;
    /* Any nonzero rational flag, -1 included, adds one coordinate: dim 3 then copies 4 doubles per
       point. */
    int c = ag_srf_cv_size(src);
    for (AG_SNODE *rs = src->node0, *rd = dst->node0; rs && rd; rs = rs->vnext, rd = rd->vnext)
        for (AG_SNODE *a = rs, *b = rd; a && b; a = a->unext, b = b->unext)
            if (a->Pw && b->Pw)
                memcpy(b->Pw, a->Pw, (size_t)c * sizeof(double));
    dst->node = dst->node0;
    /* Has to come before the box is copied, or it would mark the fresh box as empty. */
    ag_srf_geometry_changed(dst);
    /* A copy that lost the exact evaluator would answer with the proxy net
     * alone. */
    if (ag_srf_evaluator_of(src) && ag_srf_evaluator_copy(src, dst, 0) != 0) {
        /* Only a surface made here is freed; one passed in stays with its caller, already
           overwritten. */
        if (made)
            ag_free(&dst);
        return NULL;
    }
    if (src->box && ag_box_is_set(src->box)) {
        if (!dst->box)
            dst->box = ag_box_new(dst->dim);
        /* If no box could be allocated, the copy is still returned, just without one. */
        if (dst->box)
            ag_box_copy(src->box, dst->box, dst->dim);
    }
    return dst;
}

void* ag_srf_copy(void* srf) { return ag_srf_copy_data(srf, NULL); }

int ag_srf_mem_size(void* ob)
{
    AG_SURFACE* srf = ob;
    if (!srf)
        return 0;
    int size = (int)sizeof(AG_SURFACE);
    int c = ag_srf_cv_size(srf);
    AG_SNODE* corner = ag_srf_corner(srf);
    for (AG_SNODE* row = corner; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext) {
            size += (int)sizeof(AG_SNODE);
            /* Every column shares its u double and every row its v double:
             * each change of knot is counted once, along the first row and
             * up the first column, as a spline counts its own. */
            if (row == corner && nd->uprev && nd->uprev->u != nd->u)
                size += (int)sizeof(double);
            if (nd == row && nd->vprev && nd->vprev->v != nd->v)
                size += (int)sizeof(double);
            if (nd->Pw)
                size += (int)sizeof(double) * c;
        }
    if (srf->box)
        size += ag_box_mem_size(srf->box, srf->dim);
    return size;
}
