/* Where an intersection branch of two faces starts at a point where a
 * trimming edge of one face crosses the other face transversally: the
 * decision for the two senses of the intersection line, shared by the
 * edge-crossing records and the edge/face points of the vertex builders. */
#ifndef QM_GEOMETRY_AG_XFF_STARTS_H
#define QM_GEOMETRY_AG_XFF_STARTS_H

#include "geometry/ag_ffx_verts.h"
#include "geometry/ag_te_crossing.h"
#include "geometry/ag_uv_trim.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The answer for one sense: make 1 when a branch starts, ote 1 when its
 * vertex refers to the trimming edge, on 0, 1 (the branch runs along the
 * boundary) or -1 (it ends there; the vertex's orientation flips). */
typedef struct AG_XFF_START {
    int make;
    int ote;
    int on;
} AG_XFF_START;

/* What the decision reads at the crossing: the end codes of the piece
 * arriving along the first edge and of the one leaving along the second
 * (0 already read as 3), the turn between the edges, the edges' oriented
 * tangents against the line (D1, D2), the end sides e1, e2 (0 unless the
 * code is 4), and the wedge tests S1, S2 (which 1 / 2; primed: the other
 * face turned over) with whether each edge has a twin face. */
typedef struct AG_XFF_CROSS_CASE {
    int code1, code2, turn, e1, e2;
    double D1, D2;
    int tw1, tw2;
    int (*wedge)(void* ctx, int which, int primed);
    void* ctx;
} AG_XFF_CROSS_CASE;

/* The edges at a crossing: te1 at t1 arriving, te2 at t2 leaving (equal
 * for one edge), the end codes of their partners on the crossed face
 * Fp (null when a partner is missing) with the boundary edges they name. */
typedef struct AG_XFF_CROSS_EDGES {
    AG_TEDGE *te1, *te2;
    double t1, t2;
    const int *ends1, *ends2;
    AG_TE_AT_PT at1, at2;
    AG_FACE* Fp;
} AG_XFF_CROSS_EDGES;

/* The case of a transversal crossing read from its edges: the line
 * N = unit(nB x nA), the edges' oriented tangents T1, T2 and turn, the end
 * codes in loop order (0 read as 3), the end sides where a code is 4, D1,
 * D2 and the twin flags; wedge and ctx are left to the caller. 0, else 1
 * with kernel error 6866 (sub-codes as for ag_xff_cross_starts) or, for
 * a turn or end side that failed, without a report. */
int ag_xff_cross_case_read(const double* nA, const double* nB, const AG_XFF_CROSS_EDGES* in, double* T1, double* T2,
                           AG_XFF_CROSS_CASE* cs, int* err);

/* Fills fwd (+N) and bwd (-N), both cleared first, from the case table;
 * wedge tests are called only where the table needs them, S before S'. */
void ag_xff_start_table(const AG_XFF_CROSS_CASE* c, AG_XFF_START* fwd, AG_XFF_START* bwd);

/* Branch starts at a transversal crossing: te1 / te2 with their crossings
 * c1 / c2 (equal for one edge's crossing; else the edges meeting at a
 * boundary vertex), the first partner of each read; nA the unit normal of
 * te1's face, nB of the crossed face at the partner's (u, v). 1 with
 * kernel error 6866 (sub-code 1 parallel normals, 2 a turn out of range,
 * 3 / 5 / 7 / 8 the turn's tangents failed, 10 an end code out of range,
 * 13 / 14 te1 / te2 without 3D curve), or when a turn or end side failed
 * without report, or when a wedge test set err; else 0. strict_off goes
 * to every unprimed wedge test. */
int ag_xff_cross_starts(int strict_off, AG_TEDGE* te1, AG_TE_CROSSING* c1, AG_TEDGE* te2, AG_TE_CROSSING* c2,
                        const double* nA, const double* nB, AG_XFF_START* fwd, AG_XFF_START* bwd, int* err);

/* Branch starts at a crossing where the faces touch (parallel normals),
 * with the direction r of the touching branches (b, c its two side codes,
 * each +-2): fwd / bwd for the caller's dir 2 / dir -2 vertices, make the
 * sign by which r is multiplied. nodesA / nodesB the derivative nodes of
 * te1's face and of the crossed face at the point. Errors through the
 * hook (6869: 2 the turn failed, 3 a wedge test failed, 4 an end side
 * failed); answers set before an error stay. */
void ag_xff_tangent_starts1(int strict_off, AG_TEDGE* te1, AG_TE_CROSSING* c1, AG_TEDGE* te2, AG_TE_CROSSING* c2,
                            const double* r, int b, int c, const double* nA, const double* nB, AG_SNODE* nodesA,
                            AG_SNODE* nodesB, AG_XFF_START* fwd, AG_XFF_START* bwd, int* err);
/* The same with two directions r and s: X[0], X[1] the starts along r, Y[0],
 * Y[1] along s. Errors 6870: 1 an end code still 0 after reading it from
 * the other side, 2 to 4 as above. */
void ag_xff_tangent_starts2(int strict_off, AG_TEDGE* te1, AG_TE_CROSSING* c1, AG_TEDGE* te2, AG_TE_CROSSING* c2,
                            const double* r, const double* s, const double* nA, const double* nB, AG_SNODE* nodesA,
                            AG_SNODE* nodesB, AG_XFF_START* X, AG_XFF_START* Y, int* err);

#ifdef __cplusplus
}
#endif

#endif
