/* Single grid nodes: made with a copied point, freed out of their grid,
 * whole rows or columns freed, and the knot setters. */
#include "geometry/ag_surface_edit.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

/* Makes, unlinks and frees grid nodes, and changes which doubles their u and v point to. Several
   nodes may share one knot double, so ag_snode_release frees just the point and the node, while
   ag_snode_free takes the knots too. A shared knot has to be cleared before that call, or the
   other nodes keep a pointer to freed memory. */
AG_SNODE* ag_snode_new_pw(AG_SNODE* unext, AG_SNODE* uprev, AG_SNODE* vnext, AG_SNODE* vprev, int n, const double* Pw)
{
    double* copy = NULL;
    if (Pw && n > 0) {
        if (!(copy = ag_alloc_dbl(n)))
            return NULL;
        memcpy(copy, Pw, (size_t)n * sizeof(double));
    }
    AG_SNODE* nd = ag_snode_new(unext, uprev, vnext, vprev, copy, NULL, NULL);
    /* No node took the copy, so it is still owned here. */
    if (!nd && copy)
        ag_free_dbl(&copy, n);
    return nd;
}

void ag_snode_release(AG_SNODE** pnd, int n)
{
    if (!pnd || !*pnd)
        return;
    if ((*pnd)->Pw)
        ag_free_dbl(&(*pnd)->Pw, n);
    ag_dealloc((void**)pnd, sizeof(AG_SNODE));
}

void ag_snode_free(AG_SNODE** pnd, int n)
{
    AG_SNODE* nd = pnd ? *pnd : NULL;
    if (!nd)
        return;
    if (nd->uprev)
        nd->uprev->unext = nd->unext;
    if (nd->unext)
        nd->unext->uprev = nd->uprev;
    if (nd->vprev)
        nd->vprev->vnext = nd->vnext;
    if (nd->vnext)
        nd->vnext->vprev = nd->vprev;
    if (nd->u)
        ag_free_dbl(&nd->u, 1);
    if (nd->v)
        ag_free_dbl(&nd->v, 1);
    ag_snode_release(pnd, n);
}

/* Mode 1 frees the row through nd, any other mode the column. Knots and the links of neighbouring
   lines stay untouched, so the caller sees to both. */
void ag_snode_free_line(AG_SNODE* nd, int mode, int n)
{
    if (!nd)
        return;
    int along_u = mode == 1;
    while (ag_snode_prev(nd, along_u))
        nd = ag_snode_prev(nd, along_u);
    while (nd) {
        AG_SNODE* next = ag_snode_next(nd, along_u);
        ag_snode_release(&nd, n);
        nd = next;
    }
}

/* The old double is not freed, as other nodes may still hold it. If the allocation fails, the node
   keeps its old knot and x is returned all the same. */
static double set_knot(double** knot, double x)
{
    double* fresh = ag_alloc_dbl(1);
    if (fresh) {
        *fresh = x;
        *knot = fresh;
    }
    return x;
}

double ag_snode_set_u(AG_SNODE* nd, double x) { return nd ? set_knot(&nd->u, x) : x; }
double ag_snode_set_v(AG_SNODE* nd, double x) { return nd ? set_knot(&nd->v, x) : x; }

void ag_snode_free_u(AG_SNODE* nd)
{
    if (nd && nd->u)
        ag_free_dbl(&nd->u, 1);
}

void ag_snode_free_v(AG_SNODE* nd)
{
    if (nd && nd->v)
        ag_free_dbl(&nd->v, 1);
}

void ag_snode_clear_u(AG_SNODE* nd)
{
    if (nd)
        nd->u = NULL;
}

void ag_snode_clear_v(AG_SNODE* nd)
{
    if (nd)
        nd->v = NULL;
}

void ag_snode_clear_uv(AG_SNODE* nd)
{
    ag_snode_clear_u(nd);
    ag_snode_clear_v(nd);
}

/* Shares the pointer, not just the value, so that pointer comparisons take both nodes for one
   knot. */
void ag_snode_share_u(AG_SNODE* nd, const AG_SNODE* from)
{
    if (nd && from)
        nd->u = from->u;
}

void ag_snode_share_v(AG_SNODE* nd, const AG_SNODE* from)
{
    if (nd && from)
        nd->v = from->v;
}
