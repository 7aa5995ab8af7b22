/* Splitting a Bezier patch by de Casteljau and joining two surfaces across
 * a common edge by splicing the second grid onto the first. */
#include "geometry/ag_surface_edit.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_forms.h"
#include "geometry/surfaces/ag_srf_internal.h"

static int bezier_split(AG_SURFACE* srf, double x, AG_SURFACE* before, int along_u)
{
    if (ag_srf_has_tag38(srf))
        return ag_srf_evaluator_split(srf, along_u ? 0 : 1, x, before);
    if (!srf || !before || !srf->node0 || !before->node0 || !ag_srf_is_bezier(srf))
        return -1;
    /* The split takes the source's point form; the points must fit. */
    if (before->mu != srf->mu || before->mv != srf->mv || ag_srf_cv_size(before) != ag_srf_cv_size(srf))
        return -1;
    double a = **ag_snode_knot(srf->node0, along_u), b = **ag_snode_knot(srf->noden, along_u);
    double t = srf->stype == AG_BEZIER01 ? a + x * (b - a) : x;
    return (along_u ? ag_bez_srf_split_u : ag_bez_srf_split_v)(srf, t, before);
}

int ag_srf_bezier_split_u(AG_SURFACE* srf, double x, AG_SURFACE* before) { return bezier_split(srf, x, before, 1); }

int ag_srf_bezier_split_v(AG_SURFACE* srf, double x, AG_SURFACE* before) { return bezier_split(srf, x, before, 0); }

static int join(AG_SURFACE* a, AG_SURFACE** pb, int along_u)
{
    AG_SURFACE* b = pb ? *pb : NULL;
    if (!a || !b || a == b || !a->node0 || !b->node0)
        return -1;
    int p = along_u ? a->mu : a->mv;
    int p_across = along_u ? a->mv : a->mu, n_across = along_u ? a->nv : a->nu;
    if ((along_u ? b->mu : b->mv) != p || (along_u ? b->mv : b->mu) != p_across ||
        (along_u ? b->nv : b->nu) != n_across || a->dim != b->dim || ag_srf_cv_size(a) != ag_srf_cv_size(b))
        return -1;
    /* a clamped at its end, b at its start with a first span of length. */
    if (ag_srf_end_mult(a, along_u ? 1 : 2) != p || ag_srf_end_mult(b, along_u ? 3 : 0) != p ||
        *ag_snode_knot(b->node0, along_u) == *ag_snode_knot(ag_snode_next(b->node0, along_u), along_u))
        return -1;
    int len = ag_srf_cv_size(a);

    double end = **ag_snode_knot(a->noden, along_u), start = **ag_snode_knot(b->node0, along_u);
    if (fabs(end - start) > 1e-10)
        (along_u ? ag_srf_shift_u : ag_srf_shift_v)(end, b);
    else
        **ag_snode_knot(b->node0, along_u) = end;

    AG_SNODE* lb = ag_srf_corner(b);
    /* b's knots of its first p columns (rows): one run, freed once. */
    ag_free_dbl(ag_snode_knot(lb, along_u), 1);
    /* b's knots across, each distinct double once. */
    for (AG_SNODE* nd = ag_snode_step(lb, p, along_u); nd; nd = ag_snode_next(nd, !along_u)) {
        AG_SNODE* next = ag_snode_next(nd, !along_u);
        if (!next || *ag_snode_knot(next, !along_u) != *ag_snode_knot(nd, !along_u)) {
            double* k = *ag_snode_knot(nd, !along_u);
            ag_free_dbl(&k, 1);
        }
    }
    /* Line by line: a's last node continues with b's node after node0's
     * column, b's nodes take a's knots across, b's first p nodes go. */
    for (AG_SNODE* la = ag_srf_corner(a); la && lb; la = ag_snode_next(la, !along_u)) {
        AG_SNODE* last = la;
        while (ag_snode_next(last, along_u))
            last = ag_snode_next(last, along_u);
        AG_SNODE* lb_next = ag_snode_next(lb, !along_u);
        AG_SNODE* join_at = ag_snode_step(lb, p, along_u);
        for (AG_SNODE* nd = join_at; nd; nd = ag_snode_next(nd, along_u))
            *ag_snode_knot(nd, !along_u) = *ag_snode_knot(la, !along_u);
        for (AG_SNODE* nd = lb; nd != join_at;) {
            AG_SNODE* next = ag_snode_next(nd, along_u);
            ag_snode_release(&nd, len);
            nd = next;
        }
        if (along_u) {
            last->unext = join_at;
            join_at->uprev = last;
        } else {
            last->vnext = join_at;
            join_at->vprev = last;
        }
        lb = lb_next;
    }
    a->noden = b->noden;
    if (along_u)
        a->nu += b->nu + p - 1;
    else
        a->nv += b->nv + p - 1;
    if (a->box && b->box && ag_box_is_set(a->box) && ag_box_is_set(b->box))
        ag_box_union(a->box, b->box, a->box, a->dim);
    else
        ag_srf_box_invalidate(a);
    ag_attr_clear(&a->attr);
    a->stype = 0;
    a->node = a->node0;
    b->node0 = b->noden = b->node = NULL; /* its grid is a's now */
    ag_free(pb);
    /* Both flag setters always answer 0. */
    (void)ag_srf_set_forms(a);
    (void)ag_srf_set_poles(a);
    return 0;
}

int ag_srf_join_u(AG_SURFACE* a, AG_SURFACE** pb) { return join(a, pb, 1); }

int ag_srf_join_v(AG_SURFACE* a, AG_SURFACE** pb) { return join(a, pb, 0); }
