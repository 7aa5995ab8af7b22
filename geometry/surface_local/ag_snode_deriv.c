/* Linking triangular derivative grids over caller-owned nodes. */
#include "geometry/ag_snode_deriv.h"

#include <stddef.h>

/* Position of (i, j) in the by-total-order layout. */
static int tri_index(int i, int j)
{
    int s = i + j;
    /* Orders below s fill s(s+1)/2 places, and j counts within the order: (1,1) gives 3 + 1 = 4,
       after 00, 10, 01, 20. */
    return s * (s + 1) / 2 + j;
}

/* nodes and vecs in the by-total-order layout of a grid of order n. */
static AG_SNODE* link_grid(int n, AG_SNODE** nodes, double** vecs)
{
    for (int s = 0; s <= n; ++s)
        for (int j = 0; j <= s; ++j) {
            int i = s - j;
            AG_SNODE* nd = nodes[tri_index(i, j)];
            /* Nodes of the highest order have no successors; the test also keeps the index inside
               the arrays. */
            nd->unext = s < n ? nodes[tri_index(i + 1, j)] : NULL;
            nd->vnext = s < n ? nodes[tri_index(i, j + 1)] : NULL;
            nd->uprev = i > 0 ? nodes[tri_index(i - 1, j)] : NULL;
            nd->vprev = j > 0 ? nodes[tri_index(i, j - 1)] : NULL;
            /* Only the pointer is stored, so the vectors must outlive the grid. */
            nd->Pw = vecs[tri_index(i, j)];
        }
    return nodes[0];
}

/* Links the point and first-derivative nodes and returns n00, the root. The local arrays may
   vanish afterwards, since the nodes keep only the pointers taken from them. */
AG_SNODE* ag_snode_link3(AG_SNODE* n00, AG_SNODE* n10, AG_SNODE* n01, double* v00, double* v10, double* v01)
{
    AG_SNODE* nodes[] = {n00, n10, n01};
    double* vecs[] = {v00, v10, v01};
    return link_grid(1, nodes, vecs);
}

/* The arguments already follow the layout order, so the arrays must keep that sequence. */
AG_SNODE* ag_snode_link6(AG_SNODE* n00, AG_SNODE* n10, AG_SNODE* n01, AG_SNODE* n20, AG_SNODE* n11, AG_SNODE* n02,
                         double* v00, double* v10, double* v01, double* v20, double* v11, double* v02)
{
    AG_SNODE* nodes[] = {n00, n10, n01, n20, n11, n02};
    double* vecs[] = {v00, v10, v01, v20, v11, v02};
    return link_grid(2, nodes, vecs);
}

/* A record of order n whose k-th node takes the k-th vector. */
static AG_SNODE* link_record(int n, AG_SNODE* node, double (*vec)[3])
{
    /* Order 4, the highest passed here, needs 5 * 6 / 2 = 15 entries. */
    AG_SNODE* nodes[15];
    double* vecs[15];
    for (int k = 0; k < (n + 1) * (n + 2) / 2; ++k) {
        nodes[k] = &node[k];
        vecs[k] = vec[k];
    }
    return link_grid(n, nodes, vecs);
}

AG_SNODE* ag_snode_deriv1_init(AG_SNODE_DERIV1* rec) { return link_record(1, rec->node, rec->vec); }
AG_SNODE* ag_snode_deriv2_init(AG_SNODE_DERIV2* rec) { return link_record(2, rec->node, rec->vec); }
AG_SNODE* ag_snode_deriv3_init(AG_SNODE_DERIV3* rec) { return link_record(3, rec->node, rec->vec); }
AG_SNODE* ag_snode_deriv4_init(AG_SNODE_DERIV4* rec) { return link_record(4, rec->node, rec->vec); }

/* The record is stored in rows of six, unlike the triangular records above, so each entry is
   mapped to its place: (2,1) is node[13] in the record and index 7 in the layout. Entries with i +
   j > 5 are left untouched. */
AG_SNODE* ag_snode_tri5_init(AG_SNODE_TRI5* rec)
{
    AG_SNODE* nodes[21];
    double* vecs[21];
    for (int i = 0; i <= 5; ++i)
        for (int j = 0; i + j <= 5; ++j) {
            nodes[tri_index(i, j)] = &rec->node[6 * i + j];
            vecs[tri_index(i, j)] = rec->vec[6 * i + j];
        }
    return link_grid(5, nodes, vecs);
}
