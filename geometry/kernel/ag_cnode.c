/* Node helpers: building, linking and freeing the node lists of splines and
 * the output lists of the evaluators, and list elements of object lists. */
#include "geometry/kernel/ag_internal.h"

/* Builds doubly linked nodes that hold pointers to coordinates and to a knot value, and takes them
   apart again. Neighbouring nodes may point at the same knot, so freeing a node first looks at
   both neighbours. The link functions at the end allocate nothing: they thread nodes and buffers
   that the caller supplies. */
AG_CNODE* ag_cnode_new(AG_CNODE* next, AG_CNODE* prev, double* Pw, double* t)
{
    AG_CNODE* node = ag_alloc(sizeof *node);
    if (!node)
        return NULL;
    node->next = next;
    node->prev = prev;
    node->Pw = Pw;
    node->t = t;
    if (next)
        next->prev = node;
    if (prev)
        prev->next = node;
    return node;
}

AG_CNODE* ag_cnode_new_cv(AG_CNODE* next, AG_CNODE* prev, int n, const double* cv)
{
    AG_CNODE* node = ag_cnode_new(next, prev, NULL, NULL);
    /* If the coordinate array can't be allocated the node is still returned, with Pw NULL, so a
       caller has to test both. */
    if (node && cv)
        ag_cnode_set_cv(node, n, cv);
    return node;
}

static int knot_shared(const AG_CNODE* node)
{
    /* Only direct neighbours are compared, so nodes that share a knot must sit side by side. */
    return node->t && ((node->next && node->next->t == node->t) || (node->prev && node->prev->t == node->t));
}

void ag_cnode_free(AG_CNODE** pnode, int n)
{
    if (!pnode || !*pnode)
        return;
    AG_CNODE* node = *pnode;
    /* This has to come before the unlinking, which would hide the neighbours. In a run of nodes
       sharing one knot, the last one freed releases it. */
    if (!knot_shared(node))
        ag_cnode_free_knot(node);
    if (node->next)
        node->next->prev = node->prev;
    if (node->prev)
        node->prev->next = node->next;
    ag_cnode_free_cv(node, n);
    ag_dealloc((void**)pnode, sizeof *node);
}

void ag_cnode_free_chain(AG_CNODE** pnode, int n)
{
    if (!pnode || !*pnode)
        return;
    AG_CNODE* node = *pnode;
    /* Each ag_cnode_free relinks its neighbours, so node->next moves on by itself. In a ring the
       node ends up linked to itself, which is the second stop condition. */
    while (node->next && node->next != node) {
        AG_CNODE* next = node->next;
        ag_cnode_free(&next, n);
    }
    while (node->prev && node->prev != node) {
        AG_CNODE* prev = node->prev;
        ag_cnode_free(&prev, n);
    }
    /* A node left linked to itself would count as sharing its knot with a neighbour, and the knot
       would not be released. */
    node->next = node->prev = NULL;
    ag_cnode_free(pnode, n);
}

void ag_cnode_set_knot(AG_CNODE* node, double value)
{
    node->t = ag_alloc(sizeof(double));
    if (node->t)
        *node->t = value;
}

void ag_cnode_free_knot(AG_CNODE* node) { ag_dealloc((void**)&node->t, sizeof(double)); }
void ag_cnode_clear_knot(AG_CNODE* node) { node->t = NULL; }
void ag_cnode_copy_knot_ptr(AG_CNODE* dst, const AG_CNODE* src) { dst->t = src->t; }

void ag_cnode_set_cv(AG_CNODE* node, int n, const double* cv)
{
    node->Pw = ag_alloc_dbl(n);
    if (node->Pw && cv)
        ag_v_copy(cv, node->Pw, n);
}

void ag_cnode_free_cv(AG_CNODE* node, int n) { ag_free_dbl(&node->Pw, n); }

AG_LIST_ELEM* ag_list_elem_new(AG_LIST_ELEM* next, AG_LIST_ELEM* prev, void* data)
{
    AG_LIST_ELEM* elem = ag_alloc(sizeof *elem);
    if (!elem)
        return NULL;
    elem->next = next;
    elem->prev = prev;
    elem->data = data;
    if (next)
        next->prev = elem;
    if (prev)
        prev->next = elem;
    return elem;
}

void ag_list_elem_free_all(AG_LIST_ELEM** pfirst)
{
    if (!pfirst || !*pfirst)
        return;
    AG_LIST_ELEM* first = *pfirst;
    /* Cuts a ring open so the walk below ends; in an open list the elements before this one stay
       behind, properly terminated. */
    if (first->prev)
        first->prev->next = NULL;
    for (AG_LIST_ELEM* e = first; e;) {
        AG_LIST_ELEM* next = e->next;
        /* The data goes with the element, so it must be owned by the list alone. */
        ag_free(&e->data);
        ag_dealloc((void**)&e, sizeof *e);
        e = next;
    }
    *pfirst = NULL;
}

AG_CNODE* ag_cnode_link_array(AG_CNODE* nodes, double* buffer, int count, int stride)
{
    /* The bound is inclusive: count 2 with stride 3 links three nodes at offsets 0, 3 and 6. */
    for (int i = 0; i <= count; ++i) {
        nodes[i].prev = i > 0 ? &nodes[i - 1] : NULL;
        nodes[i].next = i < count ? &nodes[i + 1] : NULL;
        nodes[i].Pw = buffer + (size_t)i * stride;
    }
    return nodes;
}

static AG_CNODE* link_buffers(AG_CNODE* nodes, double** buffers, int n)
{
    for (int i = 0; i < n; ++i) {
        nodes[i].prev = i > 0 ? &nodes[i - 1] : NULL;
        nodes[i].next = i + 1 < n ? &nodes[i + 1] : NULL;
        nodes[i].Pw = buffers[i];
    }
    return nodes;
}

AG_CNODE* ag_cnode_link2(AG_CNODE* nodes, double* p0, double* p1)
{
    double* b[2] = {p0, p1};
    return link_buffers(nodes, b, 2);
}

AG_CNODE* ag_cnode_link3(AG_CNODE* nodes, double* p0, double* p1, double* p2)
{
    double* b[3] = {p0, p1, p2};
    return link_buffers(nodes, b, 3);
}

AG_CNODE* ag_cnode_link4(AG_CNODE* nodes, double* p0, double* p1, double* p2, double* p3)
{
    double* b[4] = {p0, p1, p2, p3};
    return link_buffers(nodes, b, 4);
}

AG_CNODE* ag_cnode_link_pool(AG_CNODE** node_cursor, double** double_cursor, int count, int stride)
{
    /* The cursors then move past the count + 1 nodes and their doubles, so the next call takes the
       space after them. Capacity is not tested here. */
    AG_CNODE* first = ag_cnode_link_array(*node_cursor, *double_cursor, count, stride);
    *node_cursor += count + 1;
    *double_cursor += (size_t)stride * (count + 1);
    return first;
}
