/* Trimming-edge pairs from traced branches. A branch is cut into runs of
 * points of one span pair; each run's 3D curve comes from the chain
 * marcher, its (u, v) curves from fitting the curve on each face's
 * surface between the run's end parameters, so that all three agree at
 * the run's ends. */
#include "geometry/ag_tedl_from_ssx.h"

#include "geometry/ag_chain_curves.h"
#include "geometry/ag_topology.h"
#include "geometry/ag_xff.h"

/* Null when the point carries no span pair; same_pair then treats two such points as belonging
   together. */
static AG_SNODE* node_a(const AG_SSXD* p) { return p->spAspB && p->spAspB->owner ? p->spAspB->owner->node : NULL; }
static AG_SNODE* node_b(const AG_SSXD* p) { return p->spAspB ? p->spAspB->node : NULL; }

static int same_pair(const AG_SSXD* p, const AG_SSXD* q) { return node_a(p) == node_a(q) && node_b(p) == node_b(q); }

static void free_curves(AG_CURVE** a, AG_CURVE** b, AG_CURVE** c)
{
    AG_CURVE** all[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        if (*all[i])
            ag_crv_free((void**)all[i]);
}

/* Makes one run's twin records, one for each face, and returns 1; on 0 both outputs are null and
   whatever was built has been released. *err must be 0 on entry, since it is tested after the
   first trace. */
int ag_tedl_pair_trace(AG_FACE* fB, AG_XSS_BOX_NODE* leafA, AG_XSS_BOX_NODE* leafB, AG_SSXD* first, double tol,
                       AG_TEDL** newA, AG_TEDL** newB, AG_FACE* fA, AG_SSXD* last, int* err)
{
    *newA = *newB = NULL;
    AG_SURFACE* srfA = fA->srf;
    AG_SURFACE* srfB = fB->srf;
    AG_SPLINE* bs = ag_x_chain_run_spline(srfA, srfB, leafA, leafB, first, last, tol, 1, 0, err);
    /* The second attempt, with the last flag set, is made only when the first gave neither a
       spline nor an error. */
    if (!bs && !*err)
        bs = ag_x_chain_run_spline(srfA, srfB, leafA, leafB, first, last, tol, 1, 1, err);
    if (!bs || *err) {
        ag_bs_release(&bs);
        return 0;
    }
    AG_CURVE* edge = ag_crv_from_bs(bs);
    if (!edge) {
        ag_bs_release(&bs);
        return 0;
    }
    /* The end points' own (u, v) values are passed as fixed feet, so the fit does not search for
       them. Each step below runs only if the one before succeeded, so a non-null teB proves that
       all of them did. */
    AG_CURVE* pcA = ag_srf_pcurve_fit(tol, srfA, edge, first->A.pV, last->A.pV);
    AG_CURVE* pcB = pcA ? ag_srf_pcurve_fit(tol, srfB, edge, first->B.pV, last->B.pV) : NULL;
    AG_TEDGE* teA = pcB ? ag_te_new(NULL, NULL, NULL, edge, tol, 0, 0, 0, pcA, tol, NULL) : NULL;
    AG_TEDGE* teB = teA ? ag_te_new(NULL, NULL, NULL, NULL, tol, 0, 0, 0, pcB, tol, teA) : NULL;
    if (!teB) {
        /* A tedge made owns its curves; what none took is freed here. */
        if (teA) {
            ag_free((void**)&teA);
            /* teA has taken these two, so only pcB is left for free_curves. */
            edge = pcA = NULL;
        }
        free_curves(&edge, &pcA, &pcB);
        return 0;
    }
    *newA = ag_tedl_append(NULL, NULL, first->V_id, last->V_id, teA, first->ss_tan, last->ss_tan, 1, -1);
    *newB = *newA ? ag_tedl_append(NULL, NULL, first->V_id, last->V_id, teB, first->ss_tan, last->ss_tan, -1, 1) : NULL;
    /* teA is freed directly only while no record holds it; teB has no record here in either case. */
    if (!*newB) {
        if (*newA)
            ag_tedl_free(0, newA);
        else
            ag_free((void**)&teA);
        ag_free((void**)&teB);
        return 0;
    }
    return 1;
}

static void rings_free(AG_TEDL** ringA, AG_TEDL** ringB)
{
    ag_tedl_ring_free(ringA);
    ag_tedl_ring_free(ringB);
}

/* Walks the branch's circular point list run by run. Points with the pairs X X X Y Y give two
   runs, of three and two points, and so two twin records. A branch of a single point gives 0. */
int ag_tedl_pairs_from_branch(AG_XSS_BISPAN* work, AG_FACE* fA, AG_FACE* fB, AG_PSEG* branch, double tol,
                              AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    *ringA = *ringB = NULL;
    AG_SSXD* first = branch ? branch->ssxd0 : NULL;
    if (!first || first->next == first)
        return 0;
    AG_SSXD* start = first;
    do {
        AG_SSXD* last = start;
        /* The test against first ends the run when the whole branch lies on one pair, where
           same_pair alone would circle for ever. */
        while (last->next != first && same_pair(last->next, start))
            last = last->next;
        /* A run of one point has no stretch to trace and ends the walk; pairs made before it are
           kept and reported with 1. */
        if (last == start) {
            if (*ringA)
                return 1;
            return 0;
        }
        AG_XSS_BOX_NODE *leafA = NULL, *leafB = NULL;
        /* The leaves only start the trace's search: one not found stays
         * null, as without trees. */
        if (work && work->treeA && node_a(start))
            (void)ag_box_tree_find_leaf(work->treeA, node_a(start), &leafA);
        if (work && work->treeB && node_b(start))
            (void)ag_box_tree_find_leaf(work->treeB, node_b(start), &leafB);
        AG_TEDL *newA = NULL, *newB = NULL;
        if (!ag_tedl_pair_trace(fB, leafA, leafB, start, tol, &newA, &newB, fA, last, err)) {
            /* A failed run discards the pairs of the whole branch. *err may still be 0 then, and
               the caller goes on to the next branch. */
            rings_free(ringA, ringB);
            return 0;
        }
        if (ag_tedl_pair_join(ringA, &newA, ringB, &newB) != 0) {
            rings_free(ringA, ringB);
            return 0;
        }
        start = last->next;
    } while (start != first);
    return 1;
}

/* Splices ring *add in behind the last record of *ring; *add cleared. */
static void ring_concat(AG_TEDL** ring, AG_TEDL** add)
{
    if (!*add)
        return;
    if (!*ring) {
        *ring = *add;
    } else {
        /* Both tails are read before any link changes, since each is reached through a prev that
           is rewritten here. */
        AG_TEDL* tail = (*ring)->prev;
        AG_TEDL* addTail = (*add)->prev;
        tail->next = *add;
        (*add)->prev = tail;
        addTail->next = *ring;
        (*ring)->prev = addTail;
    }
    *add = NULL;
}

/* Returns how many branches gave edges, not how many edges. *err must be 0 on entry, because the
   loop stops after the first branch that leaves it set. A positive count can come with an error,
   so callers check both. */
int ag_tedl_pairs_from_ssx(AG_FACE* fA, AG_FACE* fB, AG_XSS_BISPAN* work, AG_XSS_HEADER* hdr, AG_PSEG* psegs,
                           AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    if (!psegs || !fA || !fB || !hdr)
        return 0;
    ag_xss_cseg_ring_free(&hdr->cseg0);
    *ringA = *ringB = NULL;
    int formsA[2], formsB[2] = {0, 0};
    ag_srf_forms_closed(fA->srf, formsA);
    /* When both faces lie on one surface, it is handled once, through formsA; the restoring below
       repeats this test to stay in step. */
    if (fB->srf != fA->srf)
        ag_srf_forms_closed(fB->srf, formsB);
    int count = 0;
    AG_PSEG* g = psegs;
    do {
        AG_TEDL *bA = NULL, *bB = NULL;
        if (ag_tedl_pairs_from_branch(work, fA, fB, g, hdr->ftol, &bA, &bB, err)) {
            ++count;
            ring_concat(ringA, &bA);
            ring_concat(ringB, &bB);
        }
        /* Leaves the loop rather than the function, so that the surfaces' forms are still
           restored. */
        if (*err)
            break;
        g = g->next;
    } while (g != psegs);
    if (fB->srf != fA->srf)
        ag_srf_forms_restore(fB->srf, formsB);
    ag_srf_forms_restore(fA->srf, formsA);
    if (!count)
        rings_free(ringA, ringB);
    else if (ag_tedl_pairs_finish(*ringB, *ringA) != 0 && !*err)
        *err = -1;
    return count;
}
