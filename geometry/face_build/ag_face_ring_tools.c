/* Small operations on rings of faces: counting a ring and letting its faces
 * share, copy, take or clip one surface. */
#include "geometry/ag_face_rebuild.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_surface_edit.h"
#include "geometry/face_build/ag_face_walk.h"

/* Common head through which ag_ring_count reads any record: what it is given must begin with an
   int followed by its next pointer. */
typedef struct ring_record {
    int type;
    struct ring_record* next;
} ring_record;

int ag_ring_count(void* first)
{
    int n = 0;
    /* Null counts 0 and a record linked to itself counts 1. An open chain ends at null, a closed
       ring on returning to first. */
    for (ring_record* q = first; q; q = q->next) {
        ++n;
        if (q->next == first)
            break;
    }
    return n;
}

int ag_face_ring_share_srf(AG_FACE* face)
{
    if (!face)
        return 0;
    for (AG_FACE* f = face->next; f && f != face; f = f->next) {
        if (f->srf == face->srf)
            continue;
        AG_SURFACE* old = f->srf;
        /* A later face may still hold the surface being dropped: it takes the
         * first face's too, so nothing is freed twice. */
        for (AG_FACE* g = f->next; g && g != face; g = g->next)
            if (g->srf == old)
                g->srf = face->srf;
        if (old)
            ag_free(&old);
        f->srf = face->srf;
        ag_box_invalidate(f);
    }
    return 0;
}

int ag_face_ring_copy_srf(AG_FACE** pface)
{
    if (!pface || !*pface)
        return -1;
    AG_FACE* face = *pface;
    /* Overwriting a surface of a face's own would lose it. */
    for (AG_FACE* f = face->next; f && f != face; f = f->next)
        if (f->srf && f->srf != face->srf)
            return -2;
    /* The check above finishes before anything is written, so -2 leaves the ring as it was. A
       failed copy, -3, leaves earlier faces with their new copies. */
    for (AG_FACE* f = face->next; f && f != face; f = f->next) {
        AG_SURFACE* copy = face->srf ? ag_copy(face->srf) : NULL;
        if (face->srf && !copy)
            return -3;
        f->srf = copy;
        ag_box_invalidate(f);
    }
    return 0;
}

AG_SURFACE* ag_face_ring_set_srf(AG_FACE* face, AG_SURFACE* srf, int free_old)
{
    if (!face)
        return NULL;
    AG_SURFACE* old = face->srf;
    AG_FACE* f = face;
    do {
        f->srf = srf;
        ag_box_invalidate(f);
        f = f->next;
    } while (f && f != face);
    /* Only the first face's former surface is freed or handed back. Null after a free keeps the
       caller from using a dead pointer. */
    if (free_old && old && old != srf) {
        ag_free(&old);
        return NULL;
    }
    return old;
}

int ag_face_ring_clip_srf(AG_FACE* face)
{
    if (!face || !face->srf)
        return 0;
    double lo[2] = {0.0, 0.0}, hi[2] = {0.0, 0.0};
    int any = 0;
    AG_FACE* f = face;
    do {
        AG_BOX* box = f->ob ? ag_bnd_box(f->ob) : NULL;
        if (box) {
            for (int k = 0; k < 2; ++k) {
                /* The first box found sets the bounds, since the starting zeros are not data:
                   boxes spanning 2 to 3 and 5 to 6 give 2 to 6, not 0 to 6. */
                if (!any || box->min[k] < lo[k])
                    lo[k] = box->min[k];
                if (!any || box->max[k] > hi[k])
                    hi[k] = box->max[k];
            }
            any = 1;
        }
        f = f->next;
    } while (f && f != face);
    if (any) {
        ag_srf_clip_uv_box(lo, hi, face->srf);
        ag_box_invalidate(face);
    }
    return 0;
}

int ag_face_each_te(AG_FACE* face, ag_face_te_fn fn, void* data)
{
    AG_BOUNDARY* b = face ? face->ob : NULL;
    while (b) {
        AG_TEDGE* te = b->te0;
        while (te) {
            /* The successor is read before the call but te0 is compared after it, so a callback
               that changes te0 also changes where the walk of this loop ends. */
            AG_TEDGE* next = te->next;
            int r = fn(te, b, data);
            /* A nonzero result stops the whole walk and is passed on unchanged. */
            if (r)
                return r;
            te = next == b->te0 ? NULL : next;
        }
        b = b->next == face->ob ? NULL : b->next;
    }
    return 0;
}
