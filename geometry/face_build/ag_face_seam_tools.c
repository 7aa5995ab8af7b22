/* Trimming edges that run along the seam of a closed surface, their
 * pairing across it, and the parameter curves of a ring of faces that do
 * not lie along a side of their surface's parameter rectangle. */
#include <math.h>

#include "geometry/ag_face_rebuild.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/face_build/ag_face_walk.h"

/* The (u, v) points at the start and end of the pedge. */
static int pedge_ends(AG_CURVE* pedge, double* a, double* b)
{
    double d[2];
    return pedge && ag_crv_domain(pedge, d) == 0 && ag_crv_pt_at(pedge, d[0], a) == 0 &&
           ag_crv_pt_at(pedge, d[1], b) == 0;
}

int ag_bnd_seam_tedges(AG_FACE* face, AG_LIST* list)
{
    AG_SURFACE* srf = face ? face->srf : NULL;
    double dom[4];
    if (!srf || !list || !(srf->formu || srf->formv) || !face->ob || ag_domain(srf, dom) != 0)
        return list ? list->length : 0;
    AG_TEDGE* te = face->ob->te0;
    while (te) {
        double a[3], b[3];
        if (te->pedge && te->pedge->bs0 && te->pedge->bs0->degree == 1 && pedge_ends(te->pedge, a, b)) {
            for (int k = 0; k < 2; ++k) {
                if (!(k == 0 ? srf->formu : srf->formv) || fabs(a[k] - b[k]) >= AG_PARAM_TOL)
                    continue;
                /* A side left off the list would leave its seam unpaired. */
                if (fabs(a[k] - dom[k]) < AG_PARAM_TOL && !ag_list_add(list, te, 0))
                    return -1;
                if (fabs(a[k] - dom[k + 2]) < AG_PARAM_TOL && !ag_list_add(list, te, 0))
                    return -1;
            }
        }
        te = te->next;
        if (te == face->ob->te0)
            break;
    }
    return list->length;
}

/* The surface points at the pedge's two ends. */
static int image_ends(AG_SURFACE* srf, AG_TEDGE* te, double* P, double* Q)
{
    double a[3], b[3];
    return pedge_ends(te->pedge, a, b) && ag_srf_eval_pt(a[0], a[1], srf, P) == 1 &&
           ag_srf_eval_pt(b[0], b[1], srf, Q) == 1;
}

int ag_seam_tedges_pair(AG_SURFACE* srf, AG_LIST* list1, AG_LIST* list2)
{
    if (!srf || !list1 || !list2 || list1->length <= 0 || list2->length <= 0)
        return 0;
    double t = ag_tol.dist;
    int dim = srf->dim;
    int any = 0;
    int n1 = list1->length;
    AG_LIST_LINK* a = list1->link0;
    for (int i = 0; i < n1 && a && list2->length > 0; ++i) {
        AG_LIST_LINK* next_a = a->next;
        double A0[4], A1[4];
        int paired = 0;
        if (image_ends(srf, a->item, A0, A1)) {
            AG_LIST_LINK* b = list2->link0;
            for (int j = 0, n2 = list2->length; j < n2; ++j, b = b->next) {
                double B0[4], B1[4];
                if (!image_ends(srf, b->item, B0, B1))
                    continue;
                int against = ag_v_dist(A0, B1, dim) < t && ag_v_dist(A1, B0, dim) < t;
                int along = ag_v_dist(A0, B0, dim) < t && ag_v_dist(A1, B1, dim) < t;
                if (against || along) {
                    /* Removing a link of a non-empty list, made current,
                     * cannot fail; so below. */
                    list2->link = b;
                    (void)ag_list_remove(list2);
                    paired = 1;
                    break;
                }
            }
        }
        if (paired) {
            list1->link = a;
            (void)ag_list_remove(list1);
            any = 1;
        }
        a = list1->length > 0 ? next_a : NULL;
    }
    return any;
}

typedef struct pcrv_copies {
    AG_LIST* list;
    AG_SURFACE* srf;
} pcrv_copies;

/* A spline copy of a curve off the rectangle, appended to the list. */
static int copy_off_rectangle(AG_TEDGE* te, AG_BOUNDARY* bnd, void* data)
{
    (void)bnd;
    pcrv_copies* out = data;
    int side = te->pedge ? ag_uv_crv_on_srf_bnd(te->pedge, out->srf) : 1;
    if (side < 0)
        return -1;
    if (side == 0) {
        AG_SPLINE* copy = ag_crv_to_bs(te->pedge);
        if (!copy)
            return -1;
        if (!ag_list_add(out->list, copy, 1)) {
            ag_bs_release(&copy);
            return -1;
        }
    }
    return 0;
}

int ag_faces_bnd_pcrvs(AG_FACE* ring, AG_LIST* list)
{
    if (!ring)
        return -1;
    AG_FACE* f = ring;
    do {
        pcrv_copies out = {list, f->srf};
        if (ag_face_each_te(f, copy_off_rectangle, &out))
            return -1;
        f = f->next;
    } while (f && f != ring);
    return 0;
}
