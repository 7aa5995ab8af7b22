/* Copies of edge, loop and face rings, faces and shells, and the twin
 * links of a copy recreated by walking the source and the copy side by
 * side: the copy's records stand in the same ring order as the source's. */
#include "geometry/topology/ag_topo_internal.h"

AG_TEDGE* ag_te_list_copy(AG_TEDGE* first, int take_twin_edge)
{
    if (!first || !ag_topo_ring_closed(first))
        return NULL;
    AG_TEDGE* out = NULL;
    AG_TEDGE* q = first;
    do {
        AG_TEDGE* te = ag_te_copy(q);
        if (!te)
            goto fail;
        ag_topo_ring_append(&out, te);
        /* A twin in another face will not come along: its curve does. */
        if (take_twin_edge && !q->edge && q->twin && q->twin->edge && ag_te_face(q->twin) != ag_te_face(q) &&
            !(te->edge = ag_copy(q->twin->edge)))
            goto fail;
        q = q->next;
    } while (q != first);
    return out;
fail:
    ag_topo_ring_free(out);
    return NULL;
}

AG_BOUNDARY* ag_bd_list_copy(AG_BOUNDARY* first, AG_FACE* face, int take_twin_edge)
{
    if (!first || !ag_topo_ring_closed(first))
        return NULL;
    AG_BOUNDARY* out = NULL;
    AG_BOUNDARY* b = first;
    do {
        AG_BOUNDARY* copy = ag_bnd_create();
        if (!copy)
            goto fail;
        copy->owner = face;
        copy->btype = b->btype;
        ag_topo_ring_append(&out, copy);
        if (b->te0 && !(copy->te0 = ag_te_list_copy(b->te0, take_twin_edge)))
            goto fail;
        AG_TEDGE* q = copy->te0;
        for (int j = ag_topo_ring_count(q); j > 0 && q; --j, q = q->next)
            q->owner = copy;
        if (ag_box_is_set(b->box)) {
            if (!(copy->box = ag_box_new(2)))
                goto fail;
            ag_box_copy(b->box, copy->box, 2);
        }
        b = b->next;
    } while (b != first);
    return out;
fail:
    ag_topo_ring_free(out);
    return NULL;
}

/* ---- Twin links of a copy ------------------------------------------------------------ */

/* The copy's record standing where target stands in the source: the face
 * rings from sf and cf (n faces) walked side by side, their loops and
 * edges likewise. */
static AG_TEDGE* counterpart(AG_FACE* sf, AG_FACE* cf, int n, const AG_TEDGE* target)
{
    for (int i = 0; i < n && sf && cf; ++i, sf = sf->next, cf = cf->next) {
        AG_BOUNDARY *sb = sf->ob, *cb = cf->ob;
        for (int j = ag_topo_ring_count(sb); j > 0 && sb && cb; --j, sb = sb->next, cb = cb->next) {
            AG_TEDGE *s = sb->te0, *c = cb->te0;
            for (int k = ag_topo_ring_count(s); k > 0 && s && c; --k, s = s->next, c = c->next)
                if (s == target)
                    return c;
        }
    }
    return NULL;
}

/* Links copy with the counterpart of src's twin; 1 when linked. */
static int link_twin(AG_TEDGE* src, AG_TEDGE* copy, AG_FACE* sf, AG_FACE* cf, int n)
{
    if (!src || !copy || !src->twin || copy->twin)
        return 0;
    AG_TEDGE* other = counterpart(sf, cf, n, src->twin);
    if (!other || other->twin || other == copy)
        return 0;
    copy->twin = other;
    other->twin = copy;
    return 1;
}

int ag_te_copy_twin(AG_TEDGE* src, AG_TEDGE* copy, AG_SHELL* src_shell, AG_SHELL* copy_shell)
{
    if (!src_shell || !copy_shell)
        return 0;
    return link_twin(src, copy, src_shell->face0, copy_shell->face0, ag_topo_ring_count(src_shell->face0));
}

int ag_te_copy_twin_in_face(AG_TEDGE* src, AG_TEDGE* copy, AG_FACE* src_face, AG_FACE* copy_face)
{
    return link_twin(src, copy, src_face, copy_face, 1);
}

/* Every edge of the n faces from sf linked as its source is; the number
 * of pairs made. */
static int copy_twins(AG_FACE* sf, AG_FACE* cf, int n)
{
    int pairs = 0;
    AG_FACE *f = sf, *g = cf;
    for (int i = 0; i < n && f && g; ++i, f = f->next, g = g->next) {
        AG_BOUNDARY *sb = f->ob, *cb = g->ob;
        for (int j = ag_topo_ring_count(sb); j > 0 && sb && cb; --j, sb = sb->next, cb = cb->next) {
            AG_TEDGE *s = sb->te0, *c = cb->te0;
            for (int k = ag_topo_ring_count(s); k > 0 && s && c; --k, s = s->next, c = c->next)
                pairs += link_twin(s, c, sf, cf, n);
        }
    }
    return pairs;
}

int ag_face_copy_twins(AG_FACE* src, AG_FACE* copy) { return src && copy ? copy_twins(src, copy, 1) : 0; }

int ag_shell_copy_twins(AG_SHELL* src, AG_SHELL* copy)
{
    if (!src || !copy)
        return 0;
    return copy_twins(src->face0, copy->face0, ag_topo_ring_count(src->face0));
}

/* ---- Faces and shells ---------------------------------------------------------------- */

AG_FACE* ag_face_copy(AG_FACE* src, int take_twin_edge)
{
    if (!src || !src->ob || !ag_topo_ring_closed(src->ob))
        return NULL;
    AG_FACE* face = ag_face_create();
    if (!face)
        return NULL;
    face->next = face->prev = face;
    face->flipnorm = src->flipnorm;
    face->ftype = src->ftype;
    if (src->srf && !(face->srf = ag_copy(src->srf)))
        goto fail;
    if (!(face->ob = ag_bd_list_copy(src->ob, face, take_twin_edge)))
        goto fail;
    if (ag_box_is_set(src->box)) {
        int dim = ag_dim(src);
        if (!(face->box = ag_box_new(dim)))
            goto fail;
        ag_box_copy(src->box, face->box, dim);
    }
    /* The count of pairs linked: a twin outside the face has no partner
     * in the copy, and that is no failure. */
    (void)ag_face_copy_twins(src, face);
    /* A partner left behind in another face leaves nothing to be
     * continuous with; resetting answers 0 only for a null face. */
    (void)ag_face_reset_gcon(face, 1);
    return face;
fail:
    ag_face_free((void**)&face);
    return NULL;
}

AG_FACE* ag_face_copy_append(AG_FACE* face, AG_FACE** list)
{
    AG_FACE* copy = ag_face_copy(face, 1);
    if (copy && list)
        ag_topo_ring_append(list, copy);
    return copy;
}

AG_FACE* ag_face_list_copy(AG_FACE* first)
{
    if (!first || !ag_topo_ring_closed(first))
        return NULL;
    AG_FACE* out = NULL;
    AG_FACE* f = first;
    do {
        /* The curves of twins in other faces stay with their owners: the
         * caller pairs the copies again. */
        AG_FACE* copy = ag_face_copy(f, 0);
        if (!copy) {
            ag_topo_ring_free(out);
            return NULL;
        }
        ag_topo_ring_append(&out, copy);
        f = f->next;
    } while (f != first);
    return out;
}

/* gcon of every paired copy taken from its source. */
static void copy_gcon(AG_FACE* sf, AG_FACE* cf, int n)
{
    for (int i = 0; i < n && sf && cf; ++i, sf = sf->next, cf = cf->next) {
        AG_BOUNDARY *sb = sf->ob, *cb = cf->ob;
        for (int j = ag_topo_ring_count(sb); j > 0 && sb && cb; --j, sb = sb->next, cb = cb->next) {
            AG_TEDGE *s = sb->te0, *c = cb->te0;
            for (int k = ag_topo_ring_count(s); k > 0 && s && c; --k, s = s->next, c = c->next)
                if (c->twin)
                    c->gcon = s->gcon;
        }
    }
}

AG_SHELL* ag_shell_copy(AG_SHELL* src)
{
    if (!src || !src->face0)
        return NULL;
    AG_SHELL* shell = ag_shell_create();
    if (!shell)
        return NULL;
    shell->next = shell->prev = shell;
    shell->owner = src->owner;
    shell->outer = src->outer;
    if (!(shell->face0 = ag_face_list_copy(src->face0)))
        goto fail;
    AG_FACE* f = shell->face0;
    for (int i = ag_topo_ring_count(f); i > 0 && f; --i, f = f->next)
        f->owner = shell;
    /* The count of pairs linked, wanted by no one here. */
    (void)ag_shell_copy_twins(src, shell);
    copy_gcon(src->face0, shell->face0, ag_topo_ring_count(src->face0));
    if (ag_box_is_set(src->box)) {
        if (!(shell->box = ag_box_new(3)))
            goto fail;
        ag_box_copy(src->box, shell->box, 3);
    }
    return shell;
fail:
    ag_shell_free((void**)&shell);
    return NULL;
}
