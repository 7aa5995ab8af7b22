/* The cuts of every face from its group of new edges: each chain of the
 * face's group becomes one cut, from the chain's first record to its last. */
#include "geometry/ag_cut_link.h"

#include "geometry/ag_face_rebuild.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"

#define CUTS_ERR 6128

int ag_cut_list_from_groups(AG_TEDL_GROUP** groups, AG_FACE_CUTS** plist, int* err)
{
    AG_FACE_CUTS* list = NULL;
    AG_TEDL_GROUP* head = groups ? *groups : NULL;
    for (AG_TEDL_GROUP* g = head; g; g = g->link1 != head ? g->link1 : NULL) {
        AG_FACE_CUTS* e = ag_alloc(sizeof *e);
        if (!e)
            goto fail;
        e->next = list;
        e->face = g->face;
        e->cuts = NULL;
        list = e;
        while (g->chains) {
            AG_TEDL_CHAIN* c = g->chains;
            AG_CUT* cut = ag_cut_node_new(e->cuts, c->first, c->last);
            if (!cut)
                goto fail;
            if (!e->cuts)
                e->cuts = cut;
            /* The chain's records now belong to the cut. */
            g->chains = c->link1;
            c->first = c->last = NULL;
            ag_tedl_chain_free(&c, 0);
        }
    }
    ag_tedl_groups_free(groups, 0);
    *plist = list;
    return 0;
fail:
    /* Nothing is handed on: the cuts made and the chains left go with
     * their new edges. */
    ag_cut_list_free(&list, 1);
    ag_tedl_groups_free(groups, 1);
    *plist = NULL;
    ag_call_error_fn(CUTS_ERR, 1, 904, 2, err);
    return 1;
}
