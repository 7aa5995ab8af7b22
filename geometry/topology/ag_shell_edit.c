/* Taking a face out of a shell: the pairs it shares with the rest are
 * split, each side keeping a 3D curve of its own. */
#include "geometry/topology/ag_topo_internal.h"

void ag_topo_shell_update(AG_SHELL* shell)
{
    if (!shell->face0 || ag_shell_count_free_te(shell, 1))
        shell->outer = 0;
    else if (shell->outer == 0)
        shell->outer = 1;
}

static int in_ring(AG_FACE* first, AG_FACE* face)
{
    AG_FACE* f = first;
    for (int i = ag_topo_ring_count(f); i > 0 && f; --i, f = f->next)
        if (f == face)
            return 1;
    return 0;
}

/* Every edge of the face whose twin lies in another face: the side
 * without a curve gets a copy, then both forget the pair. -1 when a copy
 * could not be made (the pairs split so far stay split). */
static int split_outside_pairs(AG_FACE* face)
{
    AG_BOUNDARY* b = face->ob;
    for (int i = ag_topo_ring_count(b); i > 0 && b; --i, b = b->next) {
        AG_TEDGE* q = b->te0;
        for (int j = ag_topo_ring_count(q); j > 0 && q; --j, q = q->next) {
            AG_TEDGE* tw = q->twin;
            if (!tw || ag_te_face(tw) == face)
                continue;
            AG_TEDGE* bare = !q->edge ? q : !tw->edge ? tw : NULL;
            AG_TEDGE* holder = bare == q ? tw : q;
            if (bare && holder->edge && !(bare->edge = ag_copy(holder->edge)))
                return -1;
            q->twin = tw->twin = NULL;
            q->gcon = tw->gcon = -1;
        }
    }
    return 0;
}

int ag_shell_remove_face(AG_SHELL* shell, AG_FACE* face)
{
    if (!shell || !face || !in_ring(shell->face0, face))
        return 0;
    /* Answers 0 only for a null face. */
    (void)ag_face_reset_gcon(face, 0);
    if (split_outside_pairs(face) != 0)
        return -1;
    int only = face->next == face || !face->next;
    if (only) {
        shell->face0 = NULL;
    } else {
        face->prev->next = face->next;
        face->next->prev = face->prev;
        if (shell->face0 == face)
            shell->face0 = face->next;
    }
    face->next = face->prev = face;
    face->owner = NULL;
    ag_box_invalidate(shell);
    if (shell->outer)
        ag_topo_shell_update(shell);
    return only ? 0 : 1;
}
