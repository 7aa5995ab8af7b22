/* The new trimming edges of two shells, face pair by face pair, gathered
 * per face and strung into chains and loops for the face splitter. */
#include "geometry/ag_face_rebuild.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_progress.h"
#include "geometry/ag_xff_driver.h"

/* The listed pair of the two faces, or null. */
static AG_FFX_PAIR* listed_pair(AG_FFX_PAIRS* list, AG_FACE* fA, AG_FACE* fB)
{
    AG_FFX_PAIR* first = list ? list->first : NULL;
    for (AG_FFX_PAIR* p = first; p; p = p->next == first ? NULL : p->next)
        if (p->faceA == fA && p->faceB == fB)
            return p;
    return NULL;
}

int ag_x_shell_shell_edges(AG_SHELL* A, AG_SHELL* B, AG_FFX_PAIRS* list, int* count, double tol,
                           AG_TEDL_GROUP** groupsA, AG_TEDL_GROUP** groupsB, int* err)
{
    *err = 0;
    *groupsA = *groupsB = NULL;
    int made = 0;
    AG_FACE* FA = A ? A->face0 : NULL;
    while (FA) {
        AG_FACE* FB = B ? B->face0 : NULL;
        while (FB) {
            AG_BOX* ba = ag_box(FA);
            AG_BOX* bb = ag_box(FB);
            if (!ba || !bb || ag_box_overlap(ba, bb, 2e-6, 3)) {
                /* Faces meet even without crossing vertices (a closed curve
                 * inside both): a pair of their own then. */
                AG_FFX_PAIR lone = {NULL, NULL, FA, FB, NULL};
                AG_FFX_PAIR* pair = listed_pair(list, FA, FB);
                if (!pair) {
                    lone.next = lone.prev = &lone;
                    pair = &lone;
                }
                AG_TEDL *outA = NULL, *outB = NULL;
                made += ag_xff_pair_edges(count, pair, tol, &outA, &outB, err);
                int lostA = outA && ag_tedl_group_collect(outA, ag_tedl_group_find(FA, groupsA)) != 0;
                int lostB = outB && ag_tedl_group_collect(outB, ag_tedl_group_find(FB, groupsB)) != 0;
                if (lostA || lostB) {
                    /* Edges no group can take would be lost: the run fails. */
                    if (lostA)
                        ag_tedl_ring_free(&outA);
                    if (lostB)
                        ag_tedl_ring_free(&outB);
                    if (!*err)
                        ag_call_error_fn(6896, 1, 904, 2, err);
                    return made;
                }
                if (*err)
                    return made;
                if (!ag_progress_step(0)) {
                    *err = 1;
                    return made;
                }
            }
            FB = FB->next != B->face0 ? FB->next : NULL;
        }
        FA = FA->next != A->face0 ? FA->next : NULL;
    }
    if (ag_tedl_groups_chain(groupsA) || ag_tedl_groups_chain(groupsB))
        ag_call_error_fn(6896, 1, 904, 2, err);
    return made;
}
