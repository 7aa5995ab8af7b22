/* Pieces of a surface cut out of its node grid: a block of spans copied
 * into a new surface, the grid trimmed in place, the sub-surface or the
 * in-place clip over a box of the parameter domain, and the restriction of
 * a plane patch. Trimming and clipping only free memory, so they cannot
 * fail half-way. */
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_edit.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

static const double BOX_TOL = 1e-10;

/* ---- Blocks ------------------------------------------------------------------------------ */

/* Knots of count nodes along a line of the source from src, into the line
 * of dst from its corner: fresh doubles with the source's sharing. */
static int copy_knot_line(AG_SNODE* src, AG_SNODE* dst, int count, int along_u)
{
    double* prev_src = NULL;
    double* prev_dst = NULL;
    for (int i = 0; i < count && src && dst;
         ++i, src = ag_snode_next(src, along_u), dst = ag_snode_next(dst, along_u)) {
        double* k = *ag_snode_knot(src, along_u);
        double* d = prev_dst;
        if (!d || k != prev_src) {
            if (!(d = ag_alloc_dbl(1)))
                return -1;
            *d = *k;
        }
        *ag_snode_knot(dst, along_u) = d;
        prev_src = k;
        prev_dst = d;
    }
    return 0;
}

AG_SURFACE* ag_srf_copy_block(int nu, int nv, AG_SURFACE* srf)
{
    if (!srf || !srf->node || nu < 1 || nv < 1)
        return NULL;
    AG_SNODE* c = srf->node;
    int mu = srf->mu, mv = srf->mv;
    AG_SNODE* left = ag_snode_step_u(c, 1 - mu);
    AG_SNODE* below = ag_snode_step_v(c, 1 - mv);
    if (!left || !below || !ag_snode_step_u(c, nu + mu - 1) || !ag_snode_step_v(c, nv + mv - 1) ||
        !ag_snode_step_v(ag_snode_step_u(c, nu + mu - 1), nv + mv - 1))
        return NULL;
    AG_SURFACE* out = ag_srf_alloc(srf->dim, srf->stype, mu, mv, nu, nv, srf->ratu, srf->ratv, 0, 0);
    if (!out)
        return NULL;
    AG_SNODE* corner = ag_srf_corner(out);
    if (copy_knot_line(left, corner, nu + 2 * mu - 1, 1) < 0 || copy_knot_line(below, corner, nv + 2 * mv - 1, 0) < 0) {
        ag_free(&out);
        return NULL;
    }
    ag_srf_propagate_knots(out);
    int len = ag_srf_cv_size(srf);
    for (AG_SNODE *rs = c, *rd = out->node0; rs && rd; rs = rs->vnext, rd = rd->vnext)
        for (AG_SNODE *a = rs, *b = rd; a && b; a = a->unext, b = b->unext)
            memcpy(b->Pw, a->Pw, (size_t)len * sizeof(double));
    out->poleu = srf->poleu;
    out->polev = srf->polev;
    /* Both flag setters always answer 0. */
    (void)ag_srf_set_poles(out);
    (void)ag_srf_set_forms(out);
    return out;
}

/* ---- Trimming the grid ----------------------------------------------------------------------- */

static int line_index(AG_SNODE* nd, int along_u)
{
    int i = 0;
    for (; ag_snode_prev(nd, along_u); nd = ag_snode_prev(nd, along_u))
        ++i;
    return i;
}

/* Frees the knot doubles of the lines before first_kept and after
 * last_kept (along one edge line of the grid) that no kept line holds. */
static void free_outer_knots(AG_SNODE* line, int first_kept, int last_kept, int along_u)
{
    double* keep_lo = *ag_snode_knot(ag_snode_step(line, first_kept, along_u), along_u);
    double* keep_hi = *ag_snode_knot(ag_snode_step(line, last_kept, along_u), along_u);
    int i = 0;
    for (AG_SNODE* nd = line; nd; ++i) {
        AG_SNODE* next = ag_snode_next(nd, along_u);
        double* k = *ag_snode_knot(nd, along_u);
        int outside = i < first_kept || i > last_kept;
        int last_of_run = !next || *ag_snode_knot(next, along_u) != k;
        if (outside && k != keep_lo && k != keep_hi && last_of_run)
            ag_free_dbl(&k, 1);
        nd = next;
    }
}

/* Unlinks and frees, in every line across, the nodes before the kept
 * first line (dir -1) or after the kept last one (dir 1). */
static void free_outer_lines(AG_SNODE* kept_edge, int dir, int along_u, int len)
{
    for (AG_SNODE* nd = kept_edge; nd;) {
        AG_SNODE* across = ag_snode_next(nd, !along_u);
        AG_SNODE* out = dir < 0 ? ag_snode_prev(nd, along_u) : ag_snode_next(nd, along_u);
        if (along_u) {
            if (dir < 0)
                nd->uprev = NULL;
            else
                nd->unext = NULL;
        } else {
            if (dir < 0)
                nd->vprev = NULL;
            else
                nd->vnext = NULL;
        }
        while (out) {
            AG_SNODE* further = dir < 0 ? ag_snode_prev(out, along_u) : ag_snode_next(out, along_u);
            ag_snode_release(&out, len);
            out = further;
        }
        nd = across;
    }
}

void ag_srf_trim_grid(AG_SNODE* p, AG_SNODE* q, AG_SURFACE* srf)
{
    if (!srf || !p || !q || !srf->node0)
        return;
    int mu = srf->mu, mv = srf->mv, len = ag_srf_cv_size(srf);
    AG_SNODE* q_last = ag_snode_step_v(ag_snode_step_u(q, mu - 1), mv - 1);
    AG_SNODE* lo = ag_snode_step_v(ag_snode_step_u(p, 1 - mu), 1 - mv); /* new corner */
    if (!q_last || !lo)
        return;
    int c0 = line_index(lo, 1), c1 = line_index(q_last, 1);
    int r0 = line_index(lo, 0), r1 = line_index(q_last, 0);
    AG_SNODE* corner = ag_srf_corner(srf);
    free_outer_knots(corner, c0, c1, 1);
    free_outer_knots(corner, r0, r1, 0);
    /* The lines left of and below p keep their nodes without points. */
    AG_SNODE* row = lo;
    for (int r = r0; row && r <= r1; ++r, row = row->vnext) {
        AG_SNODE* nd = row;
        for (int c = c0; nd && c <= c1; ++c, nd = nd->unext)
            if ((c < c0 + mu - 1 || r < r0 + mv - 1) && nd->Pw)
                ag_free_dbl(&nd->Pw, len);
    }
    /* Columns beyond either side go first, row by row, then the rows
     * beyond, which by then hold only kept columns. */
    AG_SNODE* left_edge = ag_snode_step_v(ag_snode_step_u(corner, c0), 0);
    AG_SNODE* right_edge = ag_snode_step_u(corner, c1);
    free_outer_lines(right_edge, 1, 1, len);
    free_outer_lines(left_edge, -1, 1, len);
    AG_SNODE* bottom_edge = ag_snode_step_v(left_edge, r0);
    AG_SNODE* top_edge = ag_snode_step_v(left_edge, r1);
    free_outer_lines(top_edge, 1, 0, len);
    free_outer_lines(bottom_edge, -1, 0, len);
    srf->node0 = srf->node = p;
    srf->noden = q;
    int nu = 0, nv = 0;
    for (AG_SNODE* nd = p; nd && nd->u != q->u; nd = nd->unext)
        ++nu;
    for (AG_SNODE* nd = p; nd && nd->v != q->v; nd = nd->vnext)
        ++nv;
    srf->nu = nu;
    srf->nv = nv;
}

/* ---- Boxes of the domain ------------------------------------------------------------------- */

/* Along node0's row (column): the span-left line index of lo and the
 * span-right index of hi, counted from node0; a box edge within the
 * tolerance of an interior knot snaps to it (lo up, hi down). */
static void box_lines(AG_SURFACE* srf, int along_u, double* lo, double* hi, int* i_lo, int* i_hi)
{
    int n = along_u ? srf->nu : srf->nv;
    AG_SNODE* first = srf->node0;
#define T(i) (**ag_snode_knot(ag_snode_step(first, (i), along_u), along_u))
    double start = T(0), end = T(n);
    int a = 0;
    for (int i = 0; i < n; ++i)
        if (T(i) <= *lo && T(i) < T(i + 1))
            a = i;
    if (T(a + 1) - *lo < BOX_TOL && T(a + 1) < end) {
        *lo = T(a + 1);
        for (int i = a + 1; i < n && T(i) == *lo; ++i)
            a = i;
    }
    int b = n;
    for (int j = n; j >= 1; --j)
        if (T(j) >= *hi && T(j - 1) < T(j))
            b = j;
    if (*hi - T(b - 1) < BOX_TOL && T(b - 1) > start) {
        *hi = T(b - 1);
        for (--b; b > 0 && T(b - 1) == *hi; --b) {
        }
    }
#undef T
    *i_lo = a;
    *i_hi = b;
}

typedef struct {
    double ulo, uhi, vlo, vhi;
    int cut_u, cut_v;
    int iu0, iu1, iv0, iv1; /* node0-relative lines of the new node0 and noden */
} SRF_BOX;

/* 0 for an empty or inverted box or one that misses the domain. */
static int box_of(AG_SURFACE* srf, const double* uv0, const double* uv1, SRF_BOX* box)
{
    if (!srf || !srf->node0 || !srf->noden || !uv0 || !uv1)
        return 0;
    if (uv0[0] + BOX_TOL > uv1[0] || uv1[1] < uv0[1] + BOX_TOL)
        return 0;
    double U0 = *srf->node0->u, V0 = *srf->node0->v, U1 = *srf->noden->u, V1 = *srf->noden->v;
    box->ulo = uv0[0] > U0 ? uv0[0] : U0;
    box->vlo = uv0[1] > V0 ? uv0[1] : V0;
    box->uhi = uv1[0] < U1 ? uv1[0] : U1;
    box->vhi = uv1[1] < V1 ? uv1[1] : V1;
    if (box->ulo + BOX_TOL > box->uhi || box->vlo + BOX_TOL > box->vhi)
        return 0;
    box->cut_u = U0 + BOX_TOL < box->ulo || box->uhi < U1 - BOX_TOL;
    box->cut_v = V0 + BOX_TOL < box->vlo || box->vhi < V1 - BOX_TOL;
    box_lines(srf, 1, &box->ulo, &box->uhi, &box->iu0, &box->iu1);
    box_lines(srf, 0, &box->vlo, &box->vhi, &box->iv0, &box->iv1);
    return box->iu0 < box->iu1 && box->iv0 < box->iv1;
}

static AG_SNODE* node_at(AG_SURFACE* srf, int i, int j) { return ag_snode_step_v(ag_snode_step_u(srf->node0, i), j); }

/* Clamps where the box cuts the domain; forms and poles made afresh. */
static void finish_piece(AG_SURFACE* piece, const SRF_BOX* box)
{
    /* The piece is a copy with its grid, all a clamp needs. */
    if (box->cut_u) {
        (void)ag_srf_clamp_u(box->ulo, box->uhi, piece);
        piece->formu = 0;
    }
    if (box->cut_v) {
        (void)ag_srf_clamp_v(box->vlo, box->vhi, piece);
        piece->formv = 0;
    }
    ag_srf_box_invalidate(piece);
    /* Both flag setters always answer 0. */
    (void)ag_srf_set_poles(piece);
    (void)ag_srf_set_forms(piece);
}

AG_SURFACE* ag_srf_sub_uv_box(const double* uv0, const double* uv1, AG_SURFACE* srf)
{
    SRF_BOX box;
    if (!box_of(srf, uv0, uv1, &box))
        return NULL;
    srf->node = node_at(srf, box.iu0, box.iv0);
    AG_SURFACE* sub = ag_srf_copy_block(box.iu1 - box.iu0, box.iv1 - box.iv0, srf);
    if (sub)
        finish_piece(sub, &box);
    return sub;
}

void ag_srf_clip_uv_box(const double* uv0, const double* uv1, AG_SURFACE* srf)
{
    SRF_BOX box;
    if (!box_of(srf, uv0, uv1, &box))
        return;
    ag_srf_trim_grid(node_at(srf, box.iu0, box.iv0), node_at(srf, box.iu1, box.iv1), srf);
    finish_piece(srf, &box);
    if (srf->stype != 0 && fabs(uv1[0] - uv0[0]) + fabs(uv1[1] - uv0[1]) <= 100.0 * BOX_TOL)
        srf->stype = 0;
}

/* ---- Plane patches ----------------------------------------------------------------------------- */

int ag_srf_plane_restrict(AG_SURFACE* srf, const double* uv0, const double* uv1)
{
    if (!srf || !srf->node0 || !uv0 || !uv1 || srf->mu != 1 || srf->mv != 1 || srf->nu != 1 || srf->nv != 1 ||
        srf->dim != 3 || srf->ratu || srf->ratv || ag_srf_special(srf) != AG_SRF_PLANE)
        return -1;
    if (uv1[0] - uv0[0] < 1e-6 || uv1[1] - uv0[1] < 1e-6)
        return -1;
    double* P00 = srf->node0->Pw;
    double* P10 = srf->node0->unext->Pw;
    double* P01 = srf->node0->vnext->Pw;
    double* P11 = srf->noden->Pw;
    double U0 = *srf->node0->u, V0 = *srf->node0->v;
    double du = *srf->noden->u - U0, dv = *srf->noden->v - V0;
    double hu[3], hv[3];
    for (int i = 0; i < 3; ++i) {
        hu[i] = (P10[i] - P00[i]) / du;
        hv[i] = (P01[i] - P00[i]) / dv;
    }
    for (int i = 0; i < 3; ++i) {
        P00[i] += (uv0[0] - U0) * hu[i] + (uv0[1] - V0) * hv[i];
        P10[i] = P00[i] + (uv1[0] - uv0[0]) * hu[i];
        P01[i] = P00[i] + (uv1[1] - uv0[1]) * hv[i];
        P11[i] = P10[i] + (uv1[1] - uv0[1]) * hv[i];
    }
    *srf->node0->u = uv0[0];
    *srf->node0->v = uv0[1];
    *srf->noden->u = uv1[0];
    *srf->noden->v = uv1[1];
    ag_srf_box_invalidate(srf);
    return 0;
}
