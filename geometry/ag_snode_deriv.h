/* Triangular grids of surface nodes that receive a surface's point and
 * partial derivatives: node (i, j), i steps along unext and j along vnext
 * from the first, holds the partial of order i in u and j in v. The caller
 * owns every node and vector; the records below keep both together and
 * must not move once initialised, since their links point into them. */
#ifndef QM_GEOMETRY_AG_SNODE_DERIV_H
#define QM_GEOMETRY_AG_SNODE_DERIV_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Vectors, then nodes, both by total order ascending and within one order
 * by the u order descending: (0,0); (1,0), (0,1); (2,0), (1,1), (0,2); ... */
typedef struct AG_SNODE_DERIV1 {
    double vec[3][3];
    AG_SNODE node[3];
} AG_SNODE_DERIV1;
typedef struct AG_SNODE_DERIV2 {
    double vec[6][3];
    AG_SNODE node[6];
} AG_SNODE_DERIV2;
typedef struct AG_SNODE_DERIV3 {
    double vec[10][3];
    AG_SNODE node[10];
} AG_SNODE_DERIV3;
typedef struct AG_SNODE_DERIV4 {
    double vec[15][3];
    AG_SNODE node[15];
} AG_SNODE_DERIV4;
/* A 6 x 6 array, entry (i, j) at 6 i + j; only i + j <= 5 is linked. */
typedef struct AG_SNODE_TRI5 {
    double vec[36][3];
    AG_SNODE node[36];
} AG_SNODE_TRI5;

/* Grids of order 1 and 2 over the caller's nodes and vectors, given in the
 * order above; the first node is returned. */
AG_SNODE* ag_snode_link3(AG_SNODE* n00, AG_SNODE* n10, AG_SNODE* n01, double* v00, double* v10, double* v01);
AG_SNODE* ag_snode_link6(AG_SNODE* n00, AG_SNODE* n10, AG_SNODE* n01, AG_SNODE* n20, AG_SNODE* n11, AG_SNODE* n02,
                         double* v00, double* v10, double* v01, double* v20, double* v11, double* v02);
AG_SNODE* ag_snode_deriv1_init(AG_SNODE_DERIV1* rec);
AG_SNODE* ag_snode_deriv2_init(AG_SNODE_DERIV2* rec);
AG_SNODE* ag_snode_deriv3_init(AG_SNODE_DERIV3* rec);
AG_SNODE* ag_snode_deriv4_init(AG_SNODE_DERIV4* rec);
AG_SNODE* ag_snode_tri5_init(AG_SNODE_TRI5* rec);

#ifdef __cplusplus
}
#endif

#endif
