/* The loop operations of span-pair points and the filing of point chains
 * into point segments, joined where their ends meet. */
#include <math.h>

#include "geometry/ag_xss_work.h"
#include "geometry/surface_surface/ag_xss_internal.h"

#define TEN_EPS 2.220446049250313e-15
#define COS_HALF_DEGREE 0.99996192306417131

/* Folds the finer codes into a direction: -3 to -1 give -1 (entering), 1 to 3 give 1 (leaving).
   NULL, 0 and values beyond that range give 0, so 2 becomes 1 and 4 becomes 0. */
int ag_ssxd_dir(const AG_SSXD* p)
{
    if (!p)
        return 0;
    if (p->s_e_i >= -3 && p->s_e_i <= -1)
        return -1;
    if (p->s_e_i >= 1 && p->s_e_i <= 3)
        return 1;
    return 0;
}

/* Takes first to last out of a circular list and closes the run into a ring of its own. Cutting a
   to b from a, b, c, d with head a leaves c, d with head c. The run must reach last by next links
   from first, or the walk does not end. */
void ag_ssxd_loop_cut(AG_SSXD** phead, AG_SSXD* first, AG_SSXD* last)
{
    AG_SSXD* head = *phead;
    int head_in_run = 0;
    for (AG_SSXD* p = first;; p = p->next) {
        if (p == head)
            head_in_run = 1;
        if (p == last)
            break;
    }
    /* The run is the whole ring: it is closed already, and only the head has to go. */
    if (last->next == first) {
        if (head_in_run)
            *phead = NULL;
        return;
    }
    AG_SSXD* before = first->prev;
    AG_SSXD* after = last->next;
    before->next = after;
    after->prev = before;
    first->prev = last;
    last->next = first;
    if (head_in_run)
        *phead = after;
}

AG_SSXD* ag_ssxd_loop_append(AG_SSXD** phead, AG_SSXD* loop)
{
    AG_SSXD* head = *phead;
    if (!head) {
        *phead = loop;
        return loop;
    }
    if (!loop)
        return head;
    /* Both tails are read before any link changes, since prev of a head is the only way to its
       tail. Rings a, b and c, d become a, b, c, d with head a. */
    AG_SSXD* tail = head->prev;
    AG_SSXD* ltail = loop->prev;
    tail->next = loop;
    loop->prev = tail;
    ltail->next = head;
    head->prev = ltail;
    return head;
}

static const AG_SSXD_PT* side_of(const AG_SSXD* p, int onB) { return onB ? &p->B : &p->A; }

double ag_ssxd_param_at(int deriv, int index, int onB, const AG_SSXD* p)
{
    const AG_SSXD_PT* s = side_of(p, onB);
    return deriv ? s->dpV[index] : s->pV[index];
}

int ag_ssxd_set_pc_on_s(AG_SSXD* p, int onB, int doit)
{
    if (!doit)
        return 0;
    AG_SSXD_PT* s = onB ? &p->B : &p->A;
    double du = s->dpV[0], dv = s->dpV[1];
    /* The larger component decides: 1 or -1 along u, 2 or -2 along v. Equal sizes go to v, so
       (-0.8, 0.6) gives -1 and (0.6, 0.6) gives 2. */
    s->pc_on_s = fabs(du) > fabs(dv) ? (du > 0.0 ? 1 : -1) : (dv > 0.0 ? 2 : -2);
    return s->pc_on_s;
}

double ag_ipt_param_at(const AG_IPT* p, int onB, int second) { return onB ? p->pVb[second] : p->pVa[second]; }

int ag_snode_uv_in_span(double u, double v, double tol, const AG_SNODE* node)
{
    return *node->u - tol <= u && u <= *node->unext->u + tol && *node->v - tol <= v && v <= *node->vnext->v + tol;
}

/* Normalises dV of both points in place, so callers see them changed. A result of 1, 2 or 3 tells
   which vector was too short (a's, b's or the chord, as for coinciding points), and the cosines
   are then not set. */
int ag_ssxd_chord_cosines(AG_SSXD* a, AG_SSXD* b, double* ca, double* cb, double* cab)
{
    double chord[3];
    ag_v_sub(b->V, a->V, chord, 3);
    if (!ag_v_unit_tol(a->dV, a->dV, 3, TEN_EPS))
        return 1;
    if (!ag_v_unit_tol(b->dV, b->dV, 3, TEN_EPS))
        return 2;
    if (!ag_v_unit_tol(chord, chord, 3, TEN_EPS))
        return 3;
    *ca = ag_v_dot(a->dV, chord, 3);
    *cb = ag_v_dot(b->dV, chord, 3);
    *cab = ag_v_dot(a->dV, b->dV, 3);
    return 0;
}

/* Mode 0 tests the chain's start against the segment's end, mode 1 the chain's end against the
   segment's start. Returns 1 for the same V_id, 2 for points that are merely near with directions
   within half a degree, which relies on unit dV, and 0 for no join. */
int ag_pseg_join_test(int mode, const AG_SSXD* chain, const AG_PSEG* seg, double* dist)
{
    const AG_SSXD* c = mode ? chain->prev : chain;
    const AG_SSXD* s = mode ? seg->ssxd0 : seg->ssxd1;
    if (!c || !s)
        return 0;
    /* Only the codes -1 and 1 can join, and they must be opposite; ends coded 2 or 3 in size stay
       ends. */
    int want_c = mode ? 1 : -1;
    if (c->s_e_i != want_c || s->s_e_i != -want_c || c->ss_tan || s->ss_tan)
        return 0;
    if (c->V_id == s->V_id) {
        *dist = 0.0;
        return 1;
    }
    *dist = sqrt(ag_v_dist2(c->V, s->V, 3));
    return *dist < ag_tol.dist && ag_v_dot(c->dV, s->dV, 3) > COS_HALF_DEGREE ? 2 : 0;
}

/* Takes the tags of the first point that is not tangential or has code 0, and returns 0 with all
   tags 0 if the chain has none. */
int ag_ssxd_chain_sides(const AG_SSXD* chain, int* lhsA, int* rhsA, int* lhsB, int* rhsB)
{
    for (const AG_SSXD* p = chain; p; p = p->next == chain ? NULL : p->next)
        if (p->ss_tan == 0 || p->s_e_i == 0) {
            *lhsA = p->A.lhs;
            *rhsA = p->A.rhs;
            *lhsB = p->B.lhs;
            *rhsB = p->B.rhs;
            return 1;
        }
    *lhsA = *rhsA = *lhsB = *rhsB = 0;
    return 0;
}

/* A join held by the walk: exact (result 1) or the nearest candidate. */
typedef struct join {
    AG_PSEG* seg;
    int exact;
    /* Meaningful only for a near candidate; an exact join does not set it. */
    double dist;
} join;

static void consider(join* j, int mode, AG_SSXD* chain, AG_PSEG* seg)
{
    if (j->exact)
        return;
    double d = 0.0;
    int r = ag_pseg_join_test(mode, chain, seg, &d);
    if (r == 1) {
        /* An exact join replaces a near candidate found earlier, and later segments are no longer
           looked at for this end. */
        j->seg = seg;
        j->exact = 1;
    } else if (r == 2 && (!j->seg || d < j->dist)) {
        j->seg = seg;
        j->dist = d;
    }
}

/* Takes over the chain: it ends up in a segment, or is freed when 0 is returned. before is the
   segment whose end meets the chain's start, after the one whose start meets its end. */
int ag_pseg_add_chain(AG_PSEG** psegs, AG_SSXD* chain)
{
    AG_SSXD* s = chain;
    AG_SSXD* e = chain->prev;
    join before = {NULL, 0, 0.0}, after = {NULL, 0, 0.0};
    /* A chain closed on one V_id stays a segment of its own, and so does one whose two end codes
       both rule out a join, such as -2 and 2. With -1 and 2 the start may still join. */
    int joinable = s->V_id != e->V_id && !(s->s_e_i < -1 && e->s_e_i >= 2) && *psegs;
    if (joinable)
        for (AG_PSEG* g = *psegs; g && !(before.exact && after.exact); g = g->next == *psegs ? NULL : g->next) {
            consider(&before, 0, chain, g);
            consider(&after, 1, chain, g);
        }
    AG_PSEG* B = before.seg;
    AG_PSEG* A = after.seg;
    if (B) {
        /* Splicing cannot fail; the head stays in the pointer passed. */
        (void)ag_ssxd_loop_append(&B->ssxd0, chain);
        if (A && A != B) {
            (void)ag_ssxd_loop_append(&B->ssxd0, A->ssxd0);
            B->ssxd1 = A->ssxd1;
            /* The points now belong to B, so A must let go of them before it is deleted, and the
               list head must not stay on A. */
            A->ssxd0 = A->ssxd1 = NULL;
            if (*psegs == A)
                *psegs = B;
            ag_pseg_delete(&A);
        } else {
            /* Either nothing follows, or A is B itself and the chain closes that segment; in both
               cases the chain's last point is the new end. */
            B->ssxd1 = e;
        }
        return 1;
    }
    if (A) {
        /* The chain leads, so its points come before A's, and A's end stays as it was. */
        AG_SSXD* loop = chain;
        /* Splicing cannot fail; the head stays in the pointer passed. */
        (void)ag_ssxd_loop_append(&loop, A->ssxd0);
        A->ssxd0 = loop;
        return 1;
    }
    int lhsA, rhsA, lhsB, rhsB;
    /* No such point leaves every tag 0, a new segment's default. */
    (void)ag_ssxd_chain_sides(chain, &lhsA, &rhsA, &lhsB, &rhsB);
    AG_PSEG* seg = ag_pseg_new(*psegs, chain, e, lhsA, rhsA, lhsB, rhsB);
    if (!seg) {
        /* No segment to hold the chain: it goes rather than being lost. */
        ag_ssxd_loop_free(&chain);
        return 0;
    }
    *psegs = seg;
    return 1;
}

int ag_ssxd_pair_to_pseg(AG_SSXD** ploop, AG_SSXD* first, AG_SSXD* last, AG_PSEG** psegs)
{
    ag_ssxd_loop_cut(ploop, first, last);
    return ag_pseg_add_chain(psegs, first);
}

void ag_pseg_find_between(AG_PSEG* psegs, int idIn, int idOut, AG_PSEG** seg, AG_SSXD** pin, AG_SSXD** pout)
{
    *seg = NULL;
    *pin = *pout = NULL;
    for (AG_PSEG* g = psegs; g; g = g->next == psegs ? NULL : g->next) {
        AG_SSXD* head = g->ssxd0;
        for (AG_SSXD* p = head; p; p = p->next == head ? NULL : p->next) {
            if (ag_ssxd_dir(p) != -1 || p->V_id != idIn)
                continue;
            *seg = g;
            *pin = p;
            *pout = NULL;
            /* The search stops at the head without wrapping round, so the exit must come after the
               entry in the segment's order. Without one, the next segment is tried. */
            for (AG_SSXD* q = p->next; q != head; q = q->next)
                if (ag_ssxd_dir(q) == 1 && q->V_id == idOut) {
                    *pout = q;
                    return;
                }
            break;
        }
    }
    if (!*pout) {
        *seg = NULL;
        *pin = NULL;
    }
}

/* The partner must have the opposite direction code, and the chord from entry to exit must run
   forward along both dV. For an entry at x = 0 heading along +x, an exit at x = -1 with the same
   heading is passed over for one at x = 3. Both dV are normalised on the way. */
AG_SSXD* ag_ssxd_find_nearest_partner(AG_SSXD* p, AG_SSXD* loop)
{
    int d = ag_ssxd_dir(p);
    if (!d)
        return NULL;
    AG_SSXD* best = NULL;
    double best_d2 = 0.0;
    for (AG_SSXD* q = loop; q; q = q->next == loop ? NULL : q->next) {
        if (q == p || ag_ssxd_dir(q) != -d)
            continue;
        AG_SSXD* entry = d < 0 ? p : q;
        AG_SSXD* exit = d < 0 ? q : p;
        double ca, cb, cab, chord[3];
        if (ag_ssxd_chord_cosines(entry, exit, &ca, &cb, &cab) || ca <= 0.0 || cb <= 0.0)
            continue;
        ag_v_sub(exit->V, entry->V, chord, 3);
        if (ag_v_dot(chord, p->dV, 3) <= 0.0)
            continue;
        double d2 = ag_v_dist2(q->V, p->V, 3);
        if (!best || d2 < best_d2) {
            best = q;
            best_d2 = d2;
        }
    }
    return best;
}
