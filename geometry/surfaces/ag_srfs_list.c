/* The surface list's own operations: nodes, appending and the list made
 * around one surface. Its class slots are the kernel's shared ones. */
#include "geometry/ag_surface.h"

#include <stddef.h>

/* The shared slots read the list through the kernel's layout. */
_Static_assert(offsetof(AG_SRFS_LIST, srfs) == offsetof(AG_MEMBER_LIST, current) &&
                   offsetof(AG_SRFS, srf) == offsetof(AG_MEMBER_NODE, member),
               "the surface list must keep the shared list layout");

AG_SRFS* ag_srfs_node_new(AG_SRFS* next, AG_SRFS* prev, AG_SURFACE* srf)
{
    AG_SRFS* node = ag_alloc(sizeof *node);
    if (!node)
        return NULL;
    node->next = next;
    node->prev = prev;
    node->srf = srf;
    if (next)
        next->prev = node;
    if (prev)
        prev->next = node;
    return node;
}

void ag_srfs_node_free(AG_SRFS** pnode)
{
    if (!pnode || !*pnode)
        return;
    ag_free(&(*pnode)->srf);
    ag_dealloc((void**)pnode, sizeof(AG_SRFS));
}

void ag_srfs_list_append(AG_SRFS_LIST* list, AG_SURFACE* srf) { ag_member_list_append((AG_MEMBER_LIST*)list, srf, 1); }

AG_SRFS_LIST* ag_srfs_list_new(AG_SURFACE* srf)
{
    AG_SRFS_LIST* list = ag_alloc(sizeof *list);
    if (!list)
        return NULL;
    list->type = AG_SRFS_LIST_ID;
    list->n = 0;
    list->srfs0 = list->srfs = NULL;
    ag_srfs_list_append(list, srf);
    return list;
}

void* ag_srfs_list_create(void) { return ag_srfs_list_new(NULL); }

void ag_srfs_free_surface(AG_SURFACE** psrf) { ag_free(psrf); }
