/* The face/face intersection of two faces or shells: the crossings of
 * each side's trimming edges with the other side's faces, the crossing
 * vertices built from them, and per face pair the new trimming edges, all
 * gathered in the header's two rings (twins in step). */
#include "geometry/ag_xff_driver.h"

#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_topology.h"

static int is_face_or_shell(const void* ob)
{
    if (!ob)
        return 0;
    int type = *(const int*)ob;
    return type == AG_FACE_ID || type == AG_SHELL_ID;
}

static int count_pairs(const AG_TEDL* ring)
{
    int n = 0;
    for (const AG_TEDL* t = ring; t; t = t->next == ring ? NULL : t->next)
        ++n;
    return n;
}

/* The pair of (fA, fB) in the list, or null. */
static AG_FFX_PAIR* pair_of(AG_FFX_PAIRS* pairs, AG_FACE* fA, AG_FACE* fB)
{
    for (AG_FFX_PAIR* p = pairs->first; p; p = p->next == pairs->first ? NULL : p->next)
        if (p->faceA == fA && p->faceB == fB)
            return p;
    return NULL;
}

int ag_x_face_face_run(AG_XFF_HEADER* xff, int full, int* err)
{
    if (!xff || (void*)xff->fA == (void*)xff->fB)
        return 0;
    if (!is_face_or_shell(xff->fA) || !is_face_or_shell(xff->fB)) {
        *err = -1;
        return 0;
    }
    double box_tol = xff->ftol > 2e-6 ? xff->ftol : 2e-6;
    AG_BOX* boxA = ag_box(xff->fA);
    AG_BOX* boxB = ag_box(xff->fB);
    if (boxA && boxB && !ag_box_overlap(boxA, boxB, box_tol, 3))
        return 0;
    double tol = xff->ftol > 1e-6 ? xff->ftol : 1e-6;

    *err = 0;
    AG_FFX_PAIRS pairs = {NULL, 0};
    int count = 0, made = 0;
    if (ag_xff_face_pairs(xff->fA, xff->fB, tol, full, &count, &pairs, err))
        goto done;

    int faces = *(const int*)xff->fA == AG_FACE_ID && *(const int*)xff->fB == AG_FACE_ID;
    if (faces) {
        /* Two faces meet even without crossing vertices (a closed curve
         * inside both). */
        AG_FFX_PAIR lone = {NULL, NULL, xff->fA, xff->fB, NULL};
        AG_FFX_PAIR* p = pair_of(&pairs, xff->fA, xff->fB);
        if (!p) {
            lone.next = lone.prev = &lone;
            p = &lone;
        }
        /* Failure is told in *err; the edges are counted from the rings. */
        (void)ag_xff_pair_edges(&count, p, xff->ftol, &xff->nteAdp, &xff->nteBdp, err);
    } else {
        for (AG_FFX_PAIR* p = pairs.first; p && !*err; p = p->next == pairs.first ? NULL : p->next)
            (void)ag_xff_pair_edges(&count, p, xff->ftol, &xff->nteAdp, &xff->nteBdp, err);
    }
    made = count_pairs(xff->nteAdp);
done:
    ag_ffx_pairs_free(&pairs);
    return made;
}

int ag_x_face_face(AG_XFF_HEADER* xff, int* err) { return ag_x_face_face_run(xff, 1, err); }
