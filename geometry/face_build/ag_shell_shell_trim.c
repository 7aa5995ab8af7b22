/* The topological half of a Boolean of two shells run whole: the face
 * pairs with their crossing vertices, the new edges of every pair chained
 * per face, one cut per chain, the cuts tied to the old boundaries with
 * their ends pinned, then the faces trimmed and the kept ones joined. */
#include "geometry/ag_face_trim.h"

#include "geometry/ag_xff_driver.h"

AG_SHELL* ag_shell_shell_trim_join(AG_SHELL* A, AG_SHELL* B, double tol, int mode, int* err)
{
    *err = 0;
    int count = 0;
    AG_FFX_PAIRS pairs = {NULL, 0};
    if (ag_xff_face_pairs(A, B, tol, 1, &count, &pairs, err)) {
        ag_ffx_pairs_free(&pairs);
        return NULL;
    }
    AG_TEDL_GROUP *gA = NULL, *gB = NULL;
    /* It answers the number of edge pairs; its failures come in *err. */
    (void)ag_x_shell_shell_edges(A, B, &pairs, &count, tol, &gA, &gB, err);
    ag_ffx_pairs_free(&pairs);
    if (*err) {
        ag_tedl_groups_free(&gA, 1);
        ag_tedl_groups_free(&gB, 1);
        return NULL;
    }
    AG_FACE_CUTS *listA = NULL, *listB = NULL;
    if (ag_cut_list_from_groups(&gA, &listA, err) || ag_cut_list_from_groups(&gB, &listB, err) ||
        ag_cut_list_tie_to_boundary(listA, err) || ag_cut_list_tie_to_boundary(listB, err) ||
        ag_cut_ends_pin(A, B, listA, listB, err)) {
        ag_tedl_groups_free(&gB, 1);
        ag_cut_list_free(&listA, 1);
        ag_cut_list_free(&listB, 1);
        return NULL;
    }
    AG_SHELL* joined = ag_shell_trim_join(A, B, &listA, &listB, mode, err);
    /* The faces took the edges of the cuts they were trimmed along; after a
     * failure, the edges of the cuts not reached are freed with them. */
    ag_cut_list_free(&listA, joined ? 0 : 1);
    ag_cut_list_free(&listB, joined ? 0 : 1);
    return joined;
}
