/* Makers and freers of the curve/surface and surface/surface result
 * headers, single points off a curve/surface ring, and the sorted
 * parameter lists of the tracers. */
#include "geometry/ag_curve_surface.h"

/* Builds and releases the result headers of the two intersections, and edits two kinds of linked
   data: the ring of curve/surface points and the rising lists of single values. Headers are
   created by class id, and each maker stores the lists or ring it is given without copying them.
   ag_param_list_add makes its list on first use and leaves the placing to ag_cpl_insert_sorted. */
AG_XCS_HEADER* ag_xcs_header_new(AG_CURVE* crv, AG_SURFACE* srf, double eps, AG_CSXD* csxd0)
{
    AG_XCS_HEADER* hdr = ag_create(AG_XCS_HEADER_ID);
    if (!hdr)
        return NULL;
    hdr->crv = crv;
    hdr->srf = srf;
    hdr->eps = eps;
    hdr->csxd0 = csxd0;
    return hdr;
}

void ag_xcs_header_free(AG_XCS_HEADER** phdr)
{
    if (phdr && *phdr)
        ag_free(phdr);
}

AG_XSS_3D_HEADER* ag_xss3d_header_new(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_CRVS_LIST* x_crvs, AG_CP_LIST* x_pts,
                                      AG_CRVS_LIST* x_crvs_ov, double ftol)
{
    AG_XSS_3D_HEADER* hdr = ag_create(AG_XSS_3D_HEADER_ID);
    if (!hdr)
        return NULL;
    hdr->srfA = srfA;
    hdr->srfB = srfB;
    hdr->ftol = ftol;
    /* An empty point list needs a dimension: the larger of the two surfaces', or 3 when either is
       missing. */
    int dim = 3;
    if (srfA && srfB)
        dim = srfA->dim > srfB->dim ? srfA->dim : srfB->dim;
    hdr->x_crvs = x_crvs ? x_crvs : ag_crvs_list_new(NULL);
    hdr->x_pts = x_pts ? x_pts : ag_cpl_new(NULL, NULL, 0, dim);
    hdr->x_crvs_ov = x_crvs_ov ? x_crvs_ov : ag_crvs_list_new(NULL);
    if (!hdr->x_crvs || !hdr->x_pts || !hdr->x_crvs_ov)
        ag_free(&hdr);
    return hdr;
}

void ag_xss3d_header_free(AG_XSS_3D_HEADER** phdr)
{
    if (phdr && *phdr)
        ag_free(phdr);
}

/* Only the neighbours are joined up; a header whose csxd0 is this point must be moved on by the
   caller first. */
void ag_csxd_unlink_free(AG_CSXD** ppt)
{
    if (!ppt || !*ppt)
        return;
    AG_CSXD* p = *ppt;
    if (p->prev)
        p->prev->next = p->next;
    if (p->next)
        p->next->prev = p->prev;
    ag_dealloc((void**)ppt, sizeof(AG_CSXD));
}

void ag_param_list_add(double x, AG_CP_LIST** plist)
{
    if (!plist)
        return;
    if (!*plist && !(*plist = ag_cpl_new(NULL, NULL, 0, 1)))
        return;
    ag_cpl_insert_sorted(x, *plist);
}

void ag_cpl_insert_sorted(double x, AG_CP_LIST* list)
{
    if (!list)
        return;
    AG_CPOINT* first = list->cp1;
    if (!first) {
        AG_CPOINT* cp = ag_cpoint_new(NULL, NULL, 1);
        if (!cp)
            return;
        cp->P[0] = x;
        list->cp1 = list->cpn = cp;
        list->n = 1;
        return;
    }
    AG_CPOINT* at = NULL;
    if (x < first->P[0]) {
        at = first;
    } else {
        /* The search stops at the first later value not below x, so an equal value is added, not
           merged: 3 into 1, 3, 5 gives 1, 3, 3, 5. For 6 none is found and it goes to the end. */
        for (AG_CPOINT* c = first->next; c; c = c->next)
            if (c->P[0] >= x) {
                at = c;
                break;
            }
    }
    AG_CPOINT* cp = at ? ag_cpoint_new(at, at->prev, 1) : ag_cpoint_new(NULL, list->cpn, 1);
    if (!cp)
        return;
    cp->P[0] = x;
    if (at == first)
        list->cp1 = cp;
    if (!at)
        list->cpn = cp;
    ++list->n;
}
