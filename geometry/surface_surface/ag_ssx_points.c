/* The surface/surface marching code's point records, with their (u, v)
 * boxes, and the kind record of a surface pair. */
#include "geometry/ag_intersect.h"
#include "geometry/ag_intersect_headers.h"

#include <string.h>

/* A new record linked into the ring, or NULL. Its fields are zero except i1 and normal_offset,
   which start at -1. */
AG_SSX_PT* ag_ssx_pt_alloc(AG_SSX_PT* next, AG_SSX_PT* prev)
{
    AG_SSX_PT* pt = ag_ring_insert_new(next, prev, sizeof *pt);
    if (!pt)
        return NULL;
    /* The links were set by the insertion, so they are saved across the memset; clearing them
       would break the ring. */
    AG_SSX_PT* n = pt->next;
    AG_SSX_PT* p = pt->prev;
    memset(pt, 0, sizeof *pt);
    pt->next = n;
    pt->prev = p;
    pt->i1 = -1;
    pt->normal_offset = -1.0;
    return pt;
}

/* Adds a filled record to member's ring. A (u, v) pair that data leaves NULL stays at zero. */
AG_SSX_PT* ag_ssx_pt_new(AG_SSX_PT* member, int i0, int i1, const AG_SSX_PT_DATA* data)
{
    AG_SSX_PT* pt = ag_ssx_pt_alloc(member, NULL);
    if (!pt)
        return NULL;
    pt->i0 = i0;
    pt->i1 = i1;
    ag_v_copy(data->P, pt->P, 3);
    ag_v_copy(data->Q, pt->Q, 3);
    ag_v_copy(data->nP, pt->nP, 3);
    ag_v_copy(data->nQ, pt->nQ, 3);
    double* uv[4] = {pt->uvPA, pt->uvQB, pt->uv3, pt->uv4};
    for (int k = 0; k < 4; ++k)
        if (data->uv[k])
            ag_v_copy(data->uv[k], uv[k], 2);
    /* Both values derive from the copied points and normals, so a later change to P, Q, nP or nQ
       does not update them. */
    pt->normal_offset = ag_v_dot_diff(pt->Q, pt->P, pt->nP, 3);
    /* Perpendicular normals count as 0, like opposed ones. */
    pt->same_side = ag_v_dot(pt->nP, pt->nQ, 3) > 0 ? 1 : 0;
    return pt;
}

/* The head moves only when the ring was empty; otherwise *pring keeps its record and the new one
   is reached through the links. */
AG_SSX_PT* ag_ssx_pt_add(AG_SSX_PT** pring)
{
    if (!pring)
        return NULL;
    AG_SSX_PT* pt = ag_ssx_pt_alloc(*pring, NULL);
    if (pt && !*pring)
        *pring = pt;
    return pt;
}

/* A point box of a (u, v) pair: both corners at the pair. */
static AG_BOX* point_box(const double* uv)
{
    AG_BOX* box = ag_box_new(2);
    if (box) {
        ag_v_copy(uv, box->min, 2);
        ag_v_copy(uv, box->max, 2);
    }
    return box;
}

/* Copies the contents but leaves to's i0 and ring links alone, so it stays in its own ring. The
   source can change too, as it gains any box it lacked. */
void ag_ssx_pt_copy(AG_SSX_PT* from, AG_SSX_PT* to)
{
    if (!from || !to)
        return;
    to->i1 = from->i1;
    ag_v_copy(from->P, to->P, 3);
    ag_v_copy(from->Q, to->Q, 3);
    ag_v_copy(from->nP, to->nP, 3);
    ag_v_copy(from->nQ, to->nQ, 3);
    ag_v_copy(from->uvPA, to->uvPA, 2);
    ag_v_copy(from->uvQB, to->uvQB, 2);
    ag_v_copy(from->uv3, to->uv3, 2);
    ag_v_copy(from->uv4, to->uv4, 2);
    to->same_side = from->same_side;
    to->normal_offset = from->normal_offset;
    AG_SSX_PT* both[2] = {from, to};
    /* This must follow the (u, v) copies, since a box made here is built from the record's own
       pairs. */
    for (int i = 0; i < 2; ++i) {
        if (!both[i]->box1)
            both[i]->box1 = point_box(both[i]->uvPA);
        if (!both[i]->box2)
            both[i]->box2 = point_box(both[i]->uvQB);
    }
    ag_box_copy(from->box1, to->box1, 2);
    ag_box_copy(from->box2, to->box2, 2);
}

void ag_ssx_pt_ring_free(AG_SSX_PT** pring)
{
    if (!pring || !*pring)
        return;
    AG_SSX_PT* pt = *pring;
    /* Cutting the ring open gives the loop a NULL to stop at; a lone record simply gets a NULL
       next. */
    pt->prev->next = NULL;
    while (pt) {
        AG_SSX_PT* next = pt->next;
        ag_box_free(&pt->box1, 2);
        ag_box_free(&pt->box2, 2);
        ag_dealloc((void**)&pt, sizeof *pt);
        pt = next;
    }
    *pring = NULL;
}

/* The unordered pairs of special surface types that the closed forms
 * handle. */
static int closed_form_pair(int a, int b)
{
    /* Ordering the pair lets the cylinder/cone test at the end check one arrangement. This relies
       on the cylinder's type number being below the cone's. */
    if (a > b) {
        int t = a;
        a = b;
        b = t;
    }
    enum { PLANE = AG_SRF_PLANE, CYL = AG_SRF_CYLINDER, CONE = AG_SRF_CONE, SPHERE = AG_SRF_SPHERE };
    enum { TORUS = AG_SRF_TORUS, PLNQUAD = AG_SRF_PLNQUAD };
    if (a == TORUS || b == TORUS) {
        int other = a == TORUS ? b : a;
        return other == TORUS || other == CYL || other == CONE || other == SPHERE || other == PLANE || other == PLNQUAD;
    }
    if (a == SPHERE || b == SPHERE) {
        int other = a == SPHERE ? b : a;
        return other == SPHERE || other == PLANE || other == PLNQUAD || other == CYL || other == CONE;
    }
    /* Tori and spheres are settled by now. Plane pairs with a plane, cylinder or cone fall through
       to 0. */
    if (a == CYL)
        return b == CYL || b == CONE;
    return a == CONE && b == CONE;
}

/* The record is made on the first call and kept in the pair, so later calls return the same
   pointer even if the surfaces have changed since. */
AG_SSX_KIND* ag_ssx_pair_kind(AG_SSX_PAIR* pair)
{
    if (!pair)
        return NULL;
    if (pair->kind)
        return pair->kind;
    AG_SSX_KIND* kind = ag_alloc(sizeof *kind);
    if (!kind)
        return NULL;
    /* A missing surface counts as type 0. */
    int a = pair->srfA ? pair->srfA->stype : 0;
    int b = pair->srfB ? pair->srfB->stype : 0;
    kind->kind = closed_form_pair(a, b) ? 0 : -1;
    kind->pts = NULL;
    pair->kind = kind;
    return kind;
}

void ag_ssx_pair_free(AG_SSX_KIND** pkind)
{
    if (!pkind || !*pkind)
        return;
    /* The points are released as a ring just for kind 1; with other values pts is left untouched. */
    if ((*pkind)->kind == 1)
        ag_ssx_pt_ring_free(&(*pkind)->pts);
    ag_dealloc((void**)pkind, sizeof(AG_SSX_KIND));
}
