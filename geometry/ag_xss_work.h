/* Work records of the surface/surface intersection tracer: points found on
 * pairs of spans and the point segments that chain them, common-normal and
 * inactive points, the span-pair index of the bispan record, the vertex/edge
 * tree of knot crossings, and pole branches. Their makers, the loop
 * operations every tracer step uses, and diagnostic dumps that print
 * through the kernel's print hook. */
#ifndef QM_GEOMETRY_AG_XSS_WORK_H
#define QM_GEOMETRY_AG_XSS_WORK_H

#include "geometry/ag_curve_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Span-pair points and point segments ----------------------------------- */

/* One surface's part of a span-pair point. node: the corner node of the
 * point's span (null when the side has no data); dpV: the unit (du, dv)
 * whose image points along the 3D tangent; pc_on_s: +-1 when u dominates
 * dpV (its sign), else +-2; lhs, rhs: side tags. */
typedef struct AG_SSXD_PT {
    AG_SNODE* node;
    double pV[2];
    double dpV[2];
    int sing, udir, vdir, pc_on_s, lhs, rhs;
} AG_SSXD_PT;

/* s_e_i: -3..-1 entering the span pair, 1..3 leaving, 0 inside; magnitude
 * 2 on the boundary of a whole surface; 4 not yet decided. Points with one
 * V_id are one vertex seen from several span pairs. */
typedef struct AG_SSXD {
    struct AG_SSXD* next;
    struct AG_SSXD* prev;
    struct AG_SPANPAIR* spAspB;
    int V_id;
    int ss_tan;
    int s_e_i;
    double V[3];
    double dV[3];
    int m_seg;
    AG_SSXD_PT A;
    AG_SSXD_PT B;
} AG_SSXD;

/* ssxd0: the points in order of travel, the head the first; ssxd1: the
 * last. Finished when both ends share a V_id, or run from -2 to 2. */
typedef struct AG_PSEG {
    struct AG_PSEG* next;
    struct AG_PSEG* prev;
    AG_SSXD* ssxd0;
    AG_SSXD* ssxd1;
    int lhsA, rhsA, lhsB, rhsB;
} AG_PSEG;

/* ---- Common-normal and inactive points ---------------------------------------- */

/* Both normals lie along Vb - Va. uva/uvb: the (u, v) used at a span corner,
 * on a span edge or on a singular edge; the parameter boxes are made on
 * demand as the single points pVa, pVb. samedir 1: the normals point the
 * same way. */
typedef struct AG_CNORM {
    struct AG_CNORM* next;
    struct AG_CNORM* prev;
    int spare;
    int V_id;
    double Va[3], Vb[3];
    double Na[3], Nb[3];
    double pVa[2], pVb[2];
    double uva[2], uvb[2];
    AG_BOX* uvboxa;
    AG_BOX* uvboxb;
    int samedir;
    double dist;
} AG_CNORM;

/* A corner, knot-line or tangential point kept with its span pair; corner
 * 0..3 with edge -1, corner -1 with edge 0..3, or both -1; type: the class
 * 1..5 of the edge point it came from. */
typedef struct AG_IPT {
    struct AG_IPT* next;
    struct AG_IPT* prev;
    struct AG_SPANPAIR* owner;
    int V_id;
    double Va[3], Vb[3];
    double pVa[2], pVb[2];
    double dist;
    int cornerA, edgeA, cornerB, edgeB;
    int singA, singB;
    int type;
} AG_IPT;

/* ---- Span pairs and the bispan record ------------------------------------------- */

/* One span of A with span pairs; the ring stays ordered by the node's u
 * knot, then its v knot. */
typedef struct AG_SPANA {
    struct AG_SPANA* next;
    struct AG_SPANA* prev;
    struct AG_XSS_BISPAN* owner;
    AG_SNODE* node;
    int spare;
    struct AG_SPANPAIR* pairs;
} AG_SPANA;

/* One span of A (the owner's) against one span of B (node); ordered like
 * the AG_SPANA ring. */
typedef struct AG_SPANPAIR {
    struct AG_SPANPAIR* next;
    struct AG_SPANPAIR* prev;
    AG_SPANA* owner;
    AG_SNODE* node;
    void* spare0;
    AG_SSXD* ssxd;
    AG_CNORM* cnorm;
    void* spare1;
    AG_IPT* ipt;
    void* spare2;
} AG_SPANPAIR;

/* state -1: not a special pair (candidates are searched span pair by span
 * pair), 0: to be computed once for the whole surfaces, 1: computed. */
typedef struct AG_XSS_GCNORM {
    int state;
    AG_CNORM* loop;
} AG_XSS_GCNORM;

/* ---- Vertex/edge tree of knot crossings ------------------------------------------- */

/* A point on a surface: the record the curve/surface code fills (at_u_knot
 * is on_u_iso, perp is on_srf, P is S, dP is dist). */
typedef AG_SRF_PT_REPORT AG_PONSRF;

/* The UA, VA and UB levels; first: the head of the next level's ring. */
typedef struct AG_VE_NODE {
    struct AG_VE_NODE* next;
    struct AG_VE_NODE* prev;
    void* spare;
    double* knot;
    void* first;
} AG_VE_NODE;

/* The leaf level. flags packs 2-bit codes: q_VASB bits 0-1, q_VBSA 2-3,
 * q_VAEB[i] 4 + 2i, q_VBEA[i] 8 + 2i, q_EAEB[l][j] 12 + 2 (2l + j),
 * q_EBEA[l][j] 20 + 2 (2l + j); a field counts only with its code set. */
typedef struct AG_VE_VB {
    struct AG_VE_VB* next;
    struct AG_VE_VB* prev;
    void* spare;
    double* knot;
    int flags;
    AG_PONSRF* VAonSB;
    AG_PONSRF* VBonSA;
    AG_PONCRV* VAonEB[2];
    AG_PONCRV* VBonEA[2];
    AG_CCXD* EAxEB[2][2];
    AG_CCXD* EBxEA[2][2];
} AG_VE_VB;

typedef struct AG_VE {
    AG_VE_NODE* root;
    AG_VE_VB* leaf;
} AG_VE;

enum { AG_VE_Q_VASB = 0, AG_VE_Q_VBSA = 2, AG_VE_Q_VAEB = 4, AG_VE_Q_VBEA = 8, AG_VE_Q_EAEB = 12, AG_VE_Q_EBEA = 20 };
/* The 2-bit code at bit shift. */
int ag_ve_code(const AG_VE_VB* vb, int shift);

/* Frees the tree from its root, the points and loops its codes mark, and
 * the record; clears the pointer. */
void ag_ve_free(AG_VE** pve);

/* ---- The bispan record ----------------------------------------------------------------- */

struct AG_XSS_BOX_NODE;
struct AG_SSX_CACHE;

/* cache: the entity-pair cache of the boundary search (its answers stay
 * until the record is freed). */
typedef struct AG_XSS_BISPAN {
    AG_SURFACE* srfA;
    AG_SURFACE* srfB;
    double eps;
    double ftol;
    AG_SPANA* nodeA;
    struct AG_XSS_BOX_NODE* treeA;
    struct AG_XSS_BOX_NODE* treeB;
    AG_VE* ve;
    AG_XSS_GCNORM* gcnorm;
    AG_SSXD* undistributed;
    struct AG_SSX_CACHE* cache;
} AG_XSS_BISPAN;

/* Frees the span-pair index with every loop it holds, both box trees, the
 * V/E record, the undistributed loop, the global common-normal record and
 * the boundary search's cache;
 * the record itself stays with its owner. */
void ag_xss_bispan_free(AG_XSS_BISPAN* bispan);
/* The span pair of a span of A and one of B, made (in its ordered place)
 * when missing; null only when the allocation fails. */
AG_SPANPAIR* ag_xss_spanpair_get(AG_XSS_BISPAN* bispan, AG_SNODE* nodeA, AG_SNODE* nodeB);
/* Makes the global common-normal record once: state 0 for the special
 * pairs that have closed-form common normals, -1 otherwise. */
AG_XSS_GCNORM* ag_xss_gcnorm_init(AG_XSS_BISPAN* bispan);

/* ---- Record makers --------------------------------------------------------------------- */

/* A cleared point: a loop of its own, or linked at the end of *ploop. */
AG_SSXD* ag_ssxd_add(AG_SSXD** ploop);
void ag_ssxd_copy(const AG_SSXD* from, AG_SSXD* to);
void ag_ssxd_loop_free(AG_SSXD** ploop);
int ag_ssxd_loop_has_vid(const AG_SSXD* loop, int V_id);
/* Clears *to, then moves every point with V_id (only the first unless all)
 * from *from to *to; the count moved. */
int ag_ssxd_loop_take_vid(int V_id, int all, AG_SSXD** from, AG_SSXD** to);

/* In front of head (at the end of its loop), or a loop of one. */
AG_PSEG* ag_pseg_new(AG_PSEG* head, AG_SSXD* ssxd0, AG_SSXD* ssxd1, int lhsA, int rhsA, int lhsB, int rhsB);
/* Unlinks the segment, frees its point loop and the record, clears *pseg. */
void ag_pseg_delete(AG_PSEG** pseg);
void ag_pseg_loop_free(AG_PSEG** ploop);

/* V_id -1, dist -1, both boxes null; at the end of *ploop. */
AG_CNORM* ag_cnorm_add(AG_CNORM** ploop);
/* Copies every field but the links and boxes; the boxes of both are made
 * when missing and the corners copied. */
void ag_cnorm_copy(AG_CNORM* from, AG_CNORM* to);
void ag_cnorm_loop_free(AG_CNORM** ploop);
/* Makes the missing parameter boxes as the single points pVa, pVb. */
void ag_cnorm_uvboxes(AG_CNORM* cn);

void ag_ipt_loop_free(AG_IPT** ploop);

/* Pole branches: see ag_xss_branches_at_pole. */
typedef struct AG_XSS_BRANCH {
    double dir[3];
    double uvA[2], uvB[2];
    double duvA[2], duvB[2];
    double sideA[3];
    double nrmB[3];
    struct AG_XSS_BRANCH* next;
    struct AG_XSS_BRANCH* prev;
    int orient;
    int kind;
    int degen;
    int tag, spare, sgnA0, sgnA1, sgnB0, sgnB1, kuA, kvA, kuB, kvB;
} AG_XSS_BRANCH;

/* Linked after `after` and before `before` (a list of one with neither);
 * null when the two given are not neighbours. */
AG_XSS_BRANCH* ag_xss_branch_new(AG_XSS_BRANCH* after, AG_XSS_BRANCH* before);
/* 1 for an empty pointer, else 0 (the record unlinked and freed, or the
 * whole list from any member; the pointer cleared). */
int ag_xss_branch_free(AG_XSS_BRANCH** pbr);
int ag_xss_branch_list_free(AG_XSS_BRANCH** pbr);

/* ---- Loop operations and point segments -------------------------------------------- */

/* -1 entering (s_e_i -3..-1), +1 leaving (1..3), 0 otherwise or null. */
int ag_ssxd_dir(const AG_SSXD* p);
/* Cuts the run first..last (along next) out of *phead's loop into a loop
 * of its own; a head inside the run moves to the member after it (null
 * when the run was the whole loop, which stays linked as it is). */
void ag_ssxd_loop_cut(AG_SSXD** phead, AG_SSXD* first, AG_SSXD* last);
/* Splices the whole of loop in behind the last member of *phead's loop (it
 * becomes the loop when *phead is null); returns the head. */
AG_SSXD* ag_ssxd_loop_append(AG_SSXD** phead, AG_SSXD* loop);
/* pV[index] (deriv 0) or dpV[index] of the A (onB 0) or B point data. */
double ag_ssxd_param_at(int deriv, int index, int onB, const AG_SSXD* p);
/* With doit, pc_on_s of that side from its dpV, stored and returned; else 0. */
int ag_ssxd_set_pc_on_s(AG_SSXD* p, int onB, int doit);
double ag_ipt_param_at(const AG_IPT* p, int onB, int second);
int ag_snode_uv_in_span(double u, double v, double tol, const AG_SNODE* node);
/* 1, 2, 3 when a.dV, b.dV or the chord b.V - a.V is shorter than ten
 * machine epsilons; else 0 with the three cosines (both tangents and the
 * chord are normalised in place). */
int ag_ssxd_chord_cosines(AG_SSXD* a, AG_SSXD* b, double* ca, double* cb, double* cab);
/* Can chain join seg? Mode 0: the chain's first point after the segment's
 * last; mode 1: the chain's last before the segment's first. 1 same V_id,
 * 2 within 1e-6 with tangents within 0.5 degrees (dist set), else 0. */
int ag_pseg_join_test(int mode, const AG_SSXD* chain, const AG_PSEG* seg, double* dist);
/* Side tags of the first point with ss_tan 0 or s_e_i 0; 0 (all tags 0)
 * when there is none. */
int ag_ssxd_chain_sides(const AG_SSXD* chain, int* lhsA, int* rhsA, int* lhsB, int* rhsB);
/* Files the chain (first = chain, last = chain->prev) into *psegs: joined
 * in front of, behind or between segments, or a new segment (the head).
 * 1; 0 when a new segment cannot be allocated (the chain is then freed). */
int ag_pseg_add_chain(AG_PSEG** psegs, AG_SSXD* chain);
/* Cuts the run first..last out of *ploop and files it; as above. */
int ag_ssxd_pair_to_pseg(AG_SSXD** ploop, AG_SSXD* first, AG_SSXD* last, AG_PSEG** psegs);
/* The segment with an entering point idIn followed later in its loop by a
 * leaving point idOut; seg null when none. */
void ag_pseg_find_between(AG_PSEG* psegs, int idIn, int idOut, AG_PSEG** seg, AG_SSXD** pin, AG_SSXD** pout);
AG_SSXD* ag_ssxd_find_nearest_partner(AG_SSXD* p, AG_SSXD* loop);

/* ---- Dumps (through the kernel's print hook) ----------------------------------------- */

/* The segments given as psegs: the header's own pseg0 ring holds the
 * marching code's records, whose layout differs. */
void ag_xss_print_segs(const char* name, const AG_XSS_HEADER* xss, const AG_PSEG* psegs);
void ag_pseg_print(const AG_PSEG* pseg, int n);
void ag_ssxd_print(const AG_SSXD* ssxd, const char* label);
void ag_pseg_print_unfinished(const AG_PSEG* psegs);
void ag_ssxd_loop_print(const AG_SSXD* loop);
void ag_cnorm_print(const char* label, const AG_CNORM* cn);
void ag_cnorm_loop_print(const AG_CNORM* loop);
void ag_ipt_print(const char* label, const AG_IPT* ip);
void ag_ipt_loop_print(const AG_IPT* loop);
void ag_spanpair_print(const AG_SPANPAIR* sp, const char* label);
void ag_spa_print(const AG_SPANA* spa, const char* label);
void ag_bispan_print(const char* name, const AG_XSS_BISPAN* bs);
void ag_ccxd_print(const AG_CCXD* loop, int dim);
void ag_poncrv_print(const AG_PONCRV* p, int dim);
void ag_ponsrf_print(const AG_PONSRF* p);
/* The census of the tree (printed with print set, its summary always);
 * returns the bytes the counted records take. */
int ag_ve_print(const AG_VE* ve, int print);
void ag_tree_print_pairs(const AG_XSS_BISPAN* bispan);

/* 1 when the segment is finished (see AG_PSEG). */
int ag_pseg_finished(const AG_PSEG* seg);

#ifdef __cplusplus
}
#endif

#endif
