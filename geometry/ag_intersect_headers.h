/* Result and work records of the surface intersections: the curve/surface
 * header with its ring of data points, the surface/surface result and work
 * headers with the tracer's rings, the face/face header with its rings of
 * new trimming edges, and the marching code's point and pair-kind records.
 * None of the headers can be streamed. */
#ifndef QM_GEOMETRY_AG_INTERSECT_HEADERS_H
#define QM_GEOMETRY_AG_INTERSECT_HEADERS_H

#include "geometry/ag_surface.h"
#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Curve/surface results ---------------------------------------------- */

/* One curve/surface intersection point. from/to: 0 within the surface, 1
 * above, -1 below, -2 the curve's left (from) or right (to) end. */
typedef struct AG_CSXD {
    struct AG_CSXD* next;
    struct AG_CSXD* prev;
    double t;
    double uv[2];
    double C[3];
    double S[3];
    double dist;
    int at_t_knot, at_u_knot, at_v_knot;
    int md_C_to_su, md_C_to_sv, md_S_to_C;
    int parallel;
    int from, to;
} AG_CSXD;

typedef struct AG_XCS_HEADER {
    int type;
    double eps;
    AG_CURVE* crv;
    AG_SURFACE* srf;
    AG_CSXD* csxd0;
} AG_XCS_HEADER;

/* A new point inserted before next in its ring (a ring of one for null). */
AG_CSXD* ag_csxd_new(AG_CSXD* next, double t, const double uv[2], const double C[3], const double S[3]);
void ag_csxd_ring_free(AG_CSXD** pring);

/* ---- Surface/surface results -------------------------------------------- */

typedef struct AG_XSS_3D_HEADER {
    int type;
    AG_SURFACE* srfA;
    AG_SURFACE* srfB;
    double ftol;
    AG_CRVS_LIST* x_crvs;
    AG_CP_LIST* x_pts;
    AG_CRVS_LIST* x_crvs_ov;
} AG_XSS_3D_HEADER;

/* The surface/surface intersection's refusals. UNTRACED: part of the
 * answer could not be traced (or no route handles the pair), so the pair
 * is refused rather than answered without it. MEMORY: a work record (a
 * point segment, a curve's link) could not be allocated. */
enum { AG_XSS_ERR_UNTRACED = -2, AG_XSS_ERR_MEMORY = -3 };

/* ---- The surface/surface tracer's rings ---------------------------------- */

/* A record of a ring of the marching code's work items; the marching code
 * keeps its own data behind these links. */
typedef struct AG_SSX_ITEM {
    struct AG_SSX_ITEM* next;
    struct AG_SSX_ITEM* prev;
} AG_SSX_ITEM;

typedef struct AG_XSS_PSEG {
    struct AG_XSS_PSEG* next;
    struct AG_XSS_PSEG* prev;
    AG_SSX_ITEM* items;
    void* data;
    int i0, i1;
    void* data0;
    void* data1;
} AG_XSS_PSEG;

typedef struct AG_XSS_CSEG {
    struct AG_XSS_CSEG* next;
    struct AG_XSS_CSEG* prev;
    int V_id0, V_id1;
    AG_CURVE* crv;
    AG_CURVE* pcrvA;
    AG_CURVE* pcrvB;
    int tan0, tan1, lhsA, rhsA, lhsB, rhsB;
} AG_XSS_CSEG;

typedef struct AG_XSS_REFPT {
    struct AG_XSS_REFPT* next;
    struct AG_XSS_REFPT* prev;
    int V_id;
    double Va[3], Vb[3];
    double pVa[2], pVb[2];
    double dist;
    int ptype;
} AG_XSS_REFPT;

typedef struct AG_XSS_HEADER {
    int type;
    AG_SURFACE* srfA;
    AG_SURFACE* srfB;
    double eps;
    double ftol;
    AG_XSS_PSEG* pseg0;
    AG_XSS_CSEG* cseg0;
    AG_XSS_REFPT* refpt0;
} AG_XSS_HEADER;

/* The sixth to eighth arguments of cseg_new, and the coded ints after the
 * curves, travel together. */
typedef struct AG_XSS_CSEG_CODES {
    int tan0, tan1, lhsA, rhsA, lhsB, rhsB;
} AG_XSS_CSEG_CODES;

AG_XSS_HEADER* ag_xss_header_new(AG_SURFACE* srfA, AG_SURFACE* srfB, double eps, double ftol, AG_XSS_PSEG* pseg0,
                                 AG_XSS_CSEG* cseg0, AG_XSS_REFPT* refpt0);
AG_XSS_PSEG* ag_xss_pseg_new(AG_XSS_PSEG* member, AG_SSX_ITEM* items, void* data, int i0, int i1, void* data0,
                             void* data1);
AG_XSS_CSEG* ag_xss_cseg_new(AG_XSS_CSEG* member, int V_id0, int V_id1, AG_CURVE* crv, AG_CURVE* pcrvA, AG_CURVE* pcrvB,
                             AG_XSS_CSEG_CODES codes);
AG_XSS_REFPT* ag_xss_refpt_new(AG_XSS_REFPT* member, int V_id, const double Va[3], const double Vb[3],
                               const double pVa[2], const double pVb[2], double dist, int ptype);
void ag_xss_cseg_free(AG_XSS_CSEG** pcseg);
void ag_xss_refpt_free(AG_XSS_REFPT** prefpt);
void ag_xss_pseg_free(AG_XSS_PSEG** ppseg);
void ag_xss_cseg_ring_free(AG_XSS_CSEG** pring);
void ag_xss_refpt_ring_free(AG_XSS_REFPT** pring);
void ag_xss_pseg_ring_free(AG_XSS_PSEG** pring);
void ag_xss_rings_free(AG_XSS_HEADER* hdr);
void ag_xss_header_free(AG_XSS_HEADER** phdr);
void ag_ssx_item_ring_free(AG_SSX_ITEM** pring);

/* ---- The marching code's points and surface-pair kinds ------------------- */

typedef struct AG_SSX_PT {
    struct AG_SSX_PT* next;
    struct AG_SSX_PT* prev;
    int i0;
    int i1; /* -1 on allocation */
    double P[3], Q[3], nP[3], nQ[3];
    double uvPA[2], uvQB[2], uv3[2], uv4[2];
    AG_BOX* box1;
    AG_BOX* box2;
    int same_side;        /* 1 when nP . nQ > 0 */
    double normal_offset; /* (Q - P) . nP; -1 on allocation */
} AG_SSX_PT;

/* The 3D vectors and (u, v) pairs of a new point travel together. */
typedef struct AG_SSX_PT_DATA {
    const double* P;
    const double* Q;
    const double* nP;
    const double* nQ;
    const double* uv[4];
} AG_SSX_PT_DATA;

AG_SSX_PT* ag_ssx_pt_new(AG_SSX_PT* member, int i0, int i1, const AG_SSX_PT_DATA* data);
AG_SSX_PT* ag_ssx_pt_alloc(AG_SSX_PT* next, AG_SSX_PT* prev);
AG_SSX_PT* ag_ssx_pt_add(AG_SSX_PT** pring);
void ag_ssx_pt_copy(AG_SSX_PT* from, AG_SSX_PT* to);
void ag_ssx_pt_ring_free(AG_SSX_PT** pring);

/* kind: 0 the special types of the two surfaces are a pair the closed forms
 * know, -1 otherwise; 1 marks a record that owns a ring of points. */
typedef struct AG_SSX_KIND {
    int kind;
    AG_SSX_PT* pts;
} AG_SSX_KIND;

typedef struct AG_SSX_PAIR {
    AG_SURFACE* srfA;
    AG_SURFACE* srfB;
    AG_SSX_KIND* kind;
} AG_SSX_PAIR;

AG_SSX_KIND* ag_ssx_pair_kind(AG_SSX_PAIR* pair);
void ag_ssx_pair_free(AG_SSX_KIND** pkind);

/* ---- Face/face results ---------------------------------------------------- */

/* One new trimming edge: its end identifiers and codes, the edge itself
 * (owned) and the existing edges it starts and ends on (referred to). */
typedef struct AG_TEDL {
    struct AG_TEDL* next;
    struct AG_TEDL* prev;
    int V_id0, V_id1;
    int eonf0, eonf1;
    AG_TEDGE* te;
    int ff_tan0, ff_tan1;
    int lhs, rhs;
    /* Where the edge meets an existing trimming edge at its start: the
     * parameter on that edge's (u, v) curve, t0 on its 3D edge, the
     * parameter and the (u, v) point on its twin's (u, v) curve. */
    AG_TEDGE* ote0;
    double pt0, t0, tw_t0;
    double tw_uv0[2];
    AG_TEDGE* ote1;
    double pt1, t1, tw_t1;
    double tw_uv1[2];
} AG_TEDL;

typedef struct AG_XFF_HEADER {
    int type;
    AG_FACE* fA;
    AG_FACE* fB;
    double ftol;
    AG_TEDL* nteAdp;
    AG_TEDL* nteBdp;
} AG_XFF_HEADER;

/* A new entry inserted before next in its ring (a ring of one for null). */
AG_TEDL* ag_tedl_new(AG_TEDL* next, AG_TEDGE* te);
void ag_tedl_ring_free(AG_TEDL** pring);

#ifdef __cplusplus
}
#endif

#endif
