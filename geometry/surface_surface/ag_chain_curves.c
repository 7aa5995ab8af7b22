/* Curves from traced chains. A chain is cut into runs of points traced in
 * one span pair; each run is marched into a spline of rational cubic
 * spans, first on the whole surfaces and, when that fails, on the power
 * forms of the run's two patches; the runs' splines make one curve. */
#include "geometry/ag_chain_curves.h"

#include "geometry/ag_snode_deriv.h"
#include "geometry/ag_surface_forms.h"
#include "geometry/ag_xss_driver.h"

/* Points one end's six slots at a chain point's data. */
static void end_slots(AG_SSXD* p, double** P, double** T, double** uvA, double** dA, double** uvB, double** dB)
{
    *P = p->V;
    *T = p->dV;
    *uvA = p->A.pV;
    *dA = p->A.dpV;
    *uvB = p->B.pV;
    *dB = p->B.dpV;
}

void ag_x_chain_step_set(AG_SSXD* p, AG_SSXD* q, AG_X_STEP* step)
{
    end_slots(p, &step->s.P0, &step->s.T0, &step->uvA0, &step->dA0, &step->uvB0, &step->dB0);
    end_slots(q, &step->s.P1, &step->s.T1, &step->uvA1, &step->dA1, &step->uvB1, &step->dB1);
}

/* One surface's marching record with the buffers and node triple it
 * points at. */
typedef struct MARCH {
    double uv[2], P[3], Su[3], Sv[3], N[3];
    AG_SNODE nodes[3];
    AG_SSX_REC rec;
} MARCH;

static void march_set(MARCH* m, AG_SURFACE* srf, const double* uv)
{
    m->uv[0] = uv[0];
    m->uv[1] = uv[1];
    AG_SNODE* grid = ag_snode_link3(&m->nodes[0], &m->nodes[1], &m->nodes[2], m->P, m->Su, m->Sv);
    /* It answers the record it was given. */
    (void)ag_ssx_rec_set(srf, m->uv, m->P, m->Su, m->Sv, m->N, grid, NULL, &m->rec);
}

static AG_SURFACE* patch_power_form(AG_XSS_BOX_NODE* leaf)
{
    return leaf && leaf->forms ? ag_srf_forms_power(leaf->forms) : NULL;
}

static AG_SPLINE* give_up(AG_SPLINE* bs)
{
    ag_bs_free((void**)&bs);
    return NULL;
}

AG_SPLINE* ag_x_chain_run_spline(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_XSS_BOX_NODE* leafA, AG_XSS_BOX_NODE* leafB,
                                 AG_SSXD* first, AG_SSXD* last, double tol, int refine, int forms, int* err)
{
    if (!first || first == last)
        return NULL;
    AG_SURFACE* sa = forms ? patch_power_form(leafA) : srfA;
    AG_SURFACE* sb = forms ? patch_power_form(leafB) : srfB;
    if (!sa || !sb)
        return NULL;
    MARCH ma, mb;
    march_set(&ma, sa, first->A.pV);
    march_set(&mb, sb, first->B.pV);
    AG_X_STEP step = {0};
    double M[3], TM[3], uvA[2], uvB[2], dA[2], dB[2], t0 = 0, tm = 0.5, t1 = 1;
    ag_x_step_mid_set(M, TM, uvA, uvB, dA, dB, &t0, &tm, &t1, &step);

    AG_SPLINE* bs = NULL;
    AG_SSXD* cur = first;
    for (;;) {
        AG_SSXD* end = cur->next;
        ag_x_chain_step_set(cur, end, &step);
        if (!bs) {
            bs = ag_x_chain_span_start(&ma.rec, &mb.rec, &step, tol, err);
            if (*err || !bs)
                return give_up(bs);
        } else if (!ag_x_chain_span_add(bs, &ma.rec, &mb.rec, &step, tol, err) || *err) {
            return give_up(bs);
        }
        if (refine && (!ag_x_chain_span_refine(0, bs, &ma.rec, &mb.rec, tol, &step, err) || *err))
            return give_up(bs);
        ag_bs_box_invalidate(bs);
        if (end == last)
            return bs;
        if (end->s_e_i > 0) {
            /* The step from end is skipped; the run may stop right there. */
            if (end->next == last)
                return bs;
            cur = end->next;
            if (cur->s_e_i >= 0)
                return give_up(bs);
        } else {
            /* A negative mark only says a skipped step came before: the
             * next step starts at the point all the same (staying put
             * would build this step for ever). */
            cur = end;
        }
    }
}

static AG_SNODE* patch_of_a(const AG_SSXD* p) { return p->spAspB && p->spAspB->owner ? p->spAspB->owner->node : NULL; }
static AG_SNODE* patch_of_b(const AG_SSXD* p) { return p->spAspB ? p->spAspB->node : NULL; }

static AG_SPLINE* fit_run(AG_XSS_BISPAN* work, AG_SSXD* first, AG_SSXD* last, double tol, int refine, int* err)
{
    AG_XSS_BOX_NODE *leafA = NULL, *leafB = NULL;
    /* The leaf also comes back through the out-slot, null when none; that is checked. */
    if (work->treeA && patch_of_a(first))
        (void)ag_box_tree_find_leaf(work->treeA, patch_of_a(first), &leafA);
    if (work->treeB && patch_of_b(first))
        (void)ag_box_tree_find_leaf(work->treeB, patch_of_b(first), &leafB);
    AG_SPLINE* bs = ag_x_chain_run_spline(work->srfA, work->srfB, leafA, leafB, first, last, tol, refine, 0, err);
    if (!bs && !*err)
        bs = ag_x_chain_run_spline(work->srfA, work->srfB, leafA, leafB, first, last, tol, refine, 1, err);
    return bs;
}

AG_CURVE* ag_x_chain_curve(AG_XSS_BISPAN* work, double tol, AG_PSEG* pseg, int refine, int* err)
{
    AG_SSXD* first = pseg ? pseg->ssxd0 : NULL;
    if (!work || !first || first->next == first)
        return NULL;
    AG_CURVE* crv = NULL;
    AG_SSXD* start = first;
    do {
        AG_SNODE *a = patch_of_a(start), *b = patch_of_b(start);
        AG_SSXD* last = start;
        while (last->next != first && patch_of_a(last->next) == a && patch_of_b(last->next) == b)
            last = last->next;
        AG_SPLINE* bs = last == start ? NULL : fit_run(work, start, last, tol, refine, err);
        if (!bs && !*err)
            ag_xss_refuse_untraced(AG_XSS_UNTRACED_UNFITTED, err);
        if (*err) {
            ag_crv_free((void**)&crv);
            return NULL;
        }
        if (!crv && !(crv = ag_crv_new(3))) {
            ag_bs_free((void**)&bs);
            *err = -1;
            return NULL;
        }
        ag_crv_append_bs(crv, bs);
        start = last->next;
    } while (start != first);
    if (crv && ag_crv_join_splines(0.0, crv) == AG_CRV_JOIN_REFUSED) {
        ag_crv_free((void**)&crv);
        *err = -1;
        return NULL;
    }
    if (crv)
        crv->form = -2;
    return crv;
}

void ag_srf_forms_closed(AG_SURFACE* srf, int saved[2])
{
    saved[0] = srf->formu;
    saved[1] = srf->formv;
    if (srf->formu == 2)
        srf->formu = 1;
    if (srf->formv == 2)
        srf->formv = 1;
}

void ag_srf_forms_restore(AG_SURFACE* srf, const int saved[2])
{
    srf->formu = saved[0];
    srf->formv = saved[1];
}

int ag_x_chains_to_csegs(AG_XSS_BISPAN* work, AG_XSS_HEADER* hdr, AG_PSEG* psegs, int refine, int* err)
{
    if (!work || !hdr)
        return 0;
    ag_xss_cseg_ring_free(&hdr->cseg0);
    if (!psegs)
        return 0;
    int formsA[2], formsB[2] = {0, 0};
    ag_srf_forms_closed(work->srfA, formsA);
    if (work->srfB != work->srfA)
        ag_srf_forms_closed(work->srfB, formsB);
    int count = 0;
    AG_PSEG* seg = psegs;
    do {
        AG_CURVE* crv = ag_x_chain_curve(work, hdr->ftol, seg, refine, err);
        if (*err)
            break;
        if (crv) {
            AG_SSXD* first = seg->ssxd0;
            AG_SSXD* last = seg->ssxd1 ? seg->ssxd1 : first->prev;
            AG_XSS_CSEG_CODES codes = {first->ss_tan, last->ss_tan, seg->lhsA, seg->rhsA, seg->lhsB, seg->rhsB};
            AG_XSS_CSEG* cs = ag_xss_cseg_new(hdr->cseg0, first->V_id, last->V_id, crv, NULL, NULL, codes);
            if (!cs) {
                ag_crv_free((void**)&crv);
                *err = -1;
                break;
            }
            if (!hdr->cseg0)
                hdr->cseg0 = cs;
            ++count;
        }
        seg = seg->next;
    } while (seg && seg != psegs);
    if (work->srfB != work->srfA)
        ag_srf_forms_restore(work->srfB, formsB);
    ag_srf_forms_restore(work->srfA, formsA);
    return count;
}
