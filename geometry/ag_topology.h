/* The kernel's trimmed topology: trimming edges, boundary loops, faces,
 * shells, parts and assemblies, their class methods, the constructors that
 * link them into rings and the simple queries the builders ask of them. */
#ifndef QM_GEOMETRY_AG_TOPOLOGY_H
#define QM_GEOMETRY_AG_TOPOLOGY_H

#include "geometry/ag_curve.h"
#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

struct AG_BOUNDARY;
struct AG_FACE;
struct AG_SHELL;
struct AG_PART;
struct AG_ASSEMBLY;

/* One piece of a face's boundary loop: the curve in the surface's (u, v)
 * domain (pedge) and the 3D curve it traces (edge, owned by one of two
 * twins). revedge 1: the 3D curve runs against the pedge, its parameter
 * being the negated tedge parameter. */
typedef struct AG_TEDGE {
    int type;
    struct AG_TEDGE* next;
    struct AG_TEDGE* prev;
    struct AG_BOUNDARY* owner;
    void* edge;
    double e_tol;
    int revedge;
    int gcon;
    AG_CURVE* pedge;
    int mono;
    double pe_tol;
    struct AG_TEDGE* twin;
} AG_TEDGE;

/* A closed loop of trimming edges; btype 0 outer (counter-clockwise in
 * (u, v)), 1 inner (clockwise). The box is 2D, in parameter space. */
typedef struct AG_BOUNDARY {
    int type;
    struct AG_BOUNDARY* next;
    struct AG_BOUNDARY* prev;
    struct AG_FACE* owner;
    int btype;
    AG_TEDGE* te0;
    AG_BOX* box;
} AG_BOUNDARY;

typedef struct AG_FACE {
    int type;
    struct AG_FACE* next;
    struct AG_FACE* prev;
    struct AG_SHELL* owner;
    AG_SURFACE* srf;
    int flipnorm;
    int ftype;
    AG_ATTR* attributes;
    AG_BOUNDARY* ob;
    AG_BOX* box;
} AG_FACE;

/* outer: 1 closed outer shell, -1 closed inner shell, 0 open. */
typedef struct AG_SHELL {
    int type;
    struct AG_SHELL* next;
    struct AG_SHELL* prev;
    struct AG_PART* owner;
    int outer;
    AG_FACE* face0;
    AG_BOX* box;
} AG_SHELL;

typedef struct AG_PART {
    int type;
    struct AG_PART* next;
    struct AG_PART* prev;
    struct AG_ASSEMBLY* owner;
    AG_SHELL* oshell;
} AG_PART;

typedef struct AG_ASSEMBLY {
    int type;
    AG_PART* part0;
    AG_BOX* box;
} AG_ASSEMBLY;

/* ---- Start-up ---------------------------------------------------------------- */

/* The topology's start-up, one entry of the kernel's start-up table. */
void ag_topology_init(AG_CLASS** table);

/* ---- Accessors ----------------------------------------------------------------- */

AG_CURVE* ag_te_pedge(const AG_TEDGE* te);
AG_FACE* ag_te_face(const AG_TEDGE* te);
AG_SURFACE* ag_face_srf(const AG_FACE* face);
/* The tedge's own 3D curve, else its twin's. */
void* ag_te_edge(const AG_TEDGE* te);
/* Edge code 1 v-min, 2 u-max, 3 v-max, 4 u-min when the tedge (no twin, no
 * 3D curve) is a straight pedge on a surface side collapsed to a point,
 * that point into P; else 0. check: the pedge must run with the surface
 * parameter along that side. */
int ag_te_singular_pt(AG_TEDGE* te, int check, double* P);
/* Direction test of the check: 0 or 1 agree (1: an interior sample lies
 * beyond tolerance), 2 the 3D curve runs the wrong way, negative failures. */
int ag_te_dir_test(AG_TEDGE* te);
/* The n-th (from 1) member of the ring the record heads; null past it. */
void* ag_list_nth(int n, void* record);
int ag_te_count_in_face(AG_FACE* face);
/* The next (previous) edge of the ring with a 3D curve, walking the other
 * way on a flipped face; null when the walk comes back. */
AG_TEDGE* ag_te_next_with_edge(AG_TEDGE* te);
AG_TEDGE* ag_te_prev_with_edge(AG_TEDGE* te);
/* The domain side (0 v-min, 1 u-max, 2 v-max, 3 u-min) whose whole range
 * the pedge covers, or -1. */
int ag_te_seam_check(AG_TEDGE* te);

/* ---- Signed area and orientation in parameter space ------------------------------ */

/* Half the trapezoid sum over points of a 2D curve (k = 0: the control
 * polygon with the true end points; k > 0: k samples spread over the
 * spans); positive counter-clockwise. -1 into *failed on failure. */
double ag_crv_signed_area(AG_CURVE* crv, int k, int* failed);
/* 1 counter-clockwise, -1 clockwise, 0 undecided. */
int ag_bnd_orientation(AG_BOUNDARY* bnd, int k);
int ag_bnd_orientation2(AG_BOUNDARY* bnd);

/* ---- Constructors, release and rings -------------------------------------------- */

AG_PART* ag_part_new(AG_PART* next, AG_PART* prev, AG_ASSEMBLY* owner, AG_SHELL* shells);
AG_SHELL* ag_shell_new(AG_SHELL* next, AG_SHELL* prev, AG_PART* owner, int outer, AG_FACE* faces);
AG_FACE* ag_face_new(AG_FACE* next, AG_FACE* prev, AG_SHELL* owner, AG_SURFACE* srf, int flipnorm, int ftype,
                     AG_BOUNDARY* loops);
AG_BOUNDARY* ag_bnd_new(AG_BOUNDARY* next, AG_BOUNDARY* prev, AG_FACE* owner, int btype, AG_TEDGE* tedges);
AG_TEDGE* ag_te_new(AG_TEDGE* next, AG_TEDGE* prev, AG_BOUNDARY* owner, void* edge, double e_tol, int revedge, int gcon,
                    int mono, AG_CURVE* pedge, double pe_tol, AG_TEDGE* twin);
int ag_face_release(AG_FACE** pface);
int ag_bnd_release(AG_BOUNDARY** pbnd);
int ag_te_release(AG_TEDGE** pte);
int ag_ring_free(void* pmember);
int ag_te_ring_free(void* pmember);

/* The (u, v) line (pedge) and the 3D curve of a domain side of a surface:
 * 0 v-min (u rising), 1 u-max (v rising), 2 v-max, 3 u-min (both running
 * back, parametrised by the rising surface parameter). */
AG_CURVE* ag_srf_uv_edge_crv(AG_SURFACE* srf, int side);
AG_CURVE* ag_srf_edge_crv(AG_SURFACE* srf, int side);
/* The outer loop of the whole domain; with_edges gives the 3D curves. */
AG_BOUNDARY* ag_srf_boundary(AG_SURFACE* srf, int with_edges);
AG_FACE* ag_face_from_srf(AG_SURFACE* srf);

/* ---- Queries ------------------------------------------------------------------------ */

/* A trimming edge found at a point and the parameter of its 3D curve
 * there. */
typedef struct AG_TE_AT_PT {
    AG_TEDGE* te;
    double t;
} AG_TE_AT_PT;

/* The first edge whose 3D curve (its own or its twin's) passes within the
 * distance tolerance of P: 0 none, 1 found inside, 2 found at an end (the
 * parameter snapped to it). error is set when a curve could not be
 * searched. */
int ag_bnd_find_edge_at_pt(const double* P, AG_BOUNDARY* bnd, AG_TE_AT_PT* found, int* error);
int ag_face_find_edge_at_pt(const double* P, AG_FACE* face, AG_TE_AT_PT* found, int* error);

int ag_face_reset_gcon(AG_FACE* face, int mode);
int ag_bnd_count_paired(AG_BOUNDARY* bnd, int* other_boundary);
int ag_face_count_free_te(AG_FACE* face, int stop_at_first);
int ag_shell_count_free_te(AG_SHELL* shell, int stop_at_first);
int ag_te_end_nearer(double x, AG_TEDGE* te);
int ag_bnd_is_domain_rect(AG_BOUNDARY* bnd, AG_SURFACE* srf);
int ag_face_is_natural(AG_FACE* face);
int ag_shell_start_pt(AG_SHELL* shell, double* P);

/* ---- Continuity across a paired edge ---------------------------------------------- */

/* Newton steps on (u, v) until the surface normal there passes through p;
 * 1 converged, 0 not. */
int ag_srf_foot_refine(AG_SURFACE* srf, double* uv, const double* p);
/* gcon of the edge and its twin computed and stored: 0 a crease, 1 the
 * normals agree; -1 without a twin or when it cannot be decided. */
int ag_te_compute_gcon(AG_TEDGE* te, int* flag);
/* The stored gcon, computed first when it is -1. */
int ag_te_gcon(AG_TEDGE* te, int* flag);
/* A twin in the same loop marked -2. */
int ag_te_is_seam(AG_TEDGE* te);

/* ---- Conversions ------------------------------------------------------------------ */

/* 0 with a new face (or shell) in out; -1 no out pointer, -2 no object,
 * -3 an unsupported type, -4 no face from a surface, -5 a failed copy, -6
 * and -7 a shell whose one member is not a face or gives nothing. */
int ag_face_from_obj(void* ob, AG_FACE** out);
int ag_shell_from_obj(void* ob, AG_SHELL** out);
/* One outer loop along the whole domain of its surface. */
int ag_face_is_untrimmed(AG_FACE* face);
/* 0 with a new surface in out: a surface copied, an untrimmed face's
 * surface (u and v swapped when flipnorm is set), a one-face shell's;
 * -1 no out pointer, -2 no object, -3 an unsupported type or a trimmed
 * face, -4 a shell of another face count, -5 a shell whose member is not a
 * face. */
int ag_srf_from_obj(void* ob, AG_SURFACE** out);

/* ---- Edits and copies ---------------------------------------------------------------- */

int ag_shell_flip(AG_SHELL* shell);
/* The ring and every edge reversed (revedge toggled), btype 0 <-> 1. */
int ag_bd_reverse(AG_BOUNDARY* bnd);
/* Swaps the first two coordinates of both corners of a set box; 0 for a
 * box that is not set. */
int ag_box_swap_uv(AG_BOX* box);
/* u and v exchanged on the surface, every pedge and loop box; every ring
 * and edge reversed so that the loops keep their sense; continuity codes
 * of the face and its twins reset. */
int ag_face_swap_uv(AG_FACE* face);
/* The same loop changes, the surface swapped only when asked, flipnorm
 * toggled. */
int ag_face_transpose(AG_FACE* face, int also_surface);
/* The face mirrored in u (direction 0) or v (1): every pedge coordinate c
 * of that direction becomes (a + b) - c over the domain [a, b], rings and
 * edges reversed, flipnorm toggled; with also_surface the surface is
 * reversed onto its old range. 0 for a face without surface. */
int ag_face_reverse_dir(AG_FACE* face, int direction, int also_surface);
/* Every face with flipnorm set: u and v swapped and flipnorm cleared. */
int ag_shell_unflip_faces(AG_SHELL* shell);
/* Takes the face out of the shell, splitting its pairs with other faces
 * (each side keeps a 3D curve of its own); the face becomes a lone ring
 * without owner. 1 done; 0 when the face is not in the shell or was its
 * only face (the shell is then empty); -1 when a curve copy failed. */
int ag_shell_remove_face(AG_SHELL* shell, AG_FACE* face);
/* Ring copies (no twins; with take_twin_edge an edge whose twin lies in
 * another face gets a copy of the twin's curve); loops get face as
 * owner. */
AG_TEDGE* ag_te_list_copy(AG_TEDGE* first, int take_twin_edge);
AG_BOUNDARY* ag_bd_list_copy(AG_BOUNDARY* first, AG_FACE* face, int take_twin_edge);
/* Copies with the twin pairs inside the face (or shell) paired again. */
AG_FACE* ag_face_copy(AG_FACE* face, int take_twin_edge);
AG_SHELL* ag_shell_copy(AG_SHELL* shell);
/* A face copy (twins of other faces replaced by their curves) appended to
 * the ring *list. */
AG_FACE* ag_face_copy_append(AG_FACE* face, AG_FACE** list);
/* Copies of a ring of faces; pairs across faces are left to the caller. */
AG_FACE* ag_face_list_copy(AG_FACE* first);
/* Twin links of a copy made again from its source, the two walked side by
 * side in ring order; a copy that has a twin already is left alone. 1 (or
 * the number of pairs) linked. */
int ag_te_copy_twin(AG_TEDGE* src, AG_TEDGE* copy, AG_SHELL* src_shell, AG_SHELL* copy_shell);
int ag_te_copy_twin_in_face(AG_TEDGE* src, AG_TEDGE* copy, AG_FACE* src_face, AG_FACE* copy_face);
int ag_face_copy_twins(AG_FACE* src, AG_FACE* copy);
int ag_shell_copy_twins(AG_SHELL* src, AG_SHELL* copy);
/* The pedge parameters (own, and the twin's when asked) of the point at x
 * of the edge's 3D curve; without a 3D curve own = x, twin = -x and -1
 * when the twin's is asked. 0 or -1. */
int ag_te_edge_params(AG_TEDGE* te, double x, double* own, double* twin);
/* The closest parameter of P on the edge's 3D curve, then the pedge
 * parameters when asked. 0 or -1. */
int ag_te_closest_params(AG_TEDGE* te, const double* P, double* t, double* own, double* twin);
/* Splits the edge, and its twin, at parameter t of the 3D curve: the edge
 * keeps the first part, a new edge beside it takes the second. 1 done; 0
 * with *flag set when a copy or split failed (nothing changed then). */
int ag_te_split(AG_TEDGE* te, double t, int* flag);
/* The point of te's start (end 0) or end, in the tedge's own direction;
 * 1, or 0 when it cannot be evaluated. */
int ag_te_end_pt(AG_TEDGE* te, int end, double* P);
double ag_face_gap_tol(AG_FACE* face, double tol);
AG_CURVE* ag_bd_crv2d(AG_BOUNDARY* bnd);
/* The loop's 3D curves (a twin's when an edge has none and is not a marked
 * seam) joined into one new curve; a reversed edge's curve is turned round
 * in place first. Null for a loop without curves. */
AG_CURVE* ag_bd_crv3d(AG_BOUNDARY* bnd);

/* ---- Class methods ---------------------------------------------------------------------- */

int ag_te_check(void* te);
int ag_te_check_report(void* te, int level);
int ag_te_compare(void* a, void* b);
void* ag_te_copy(void* te);
void* ag_te_create(void);
int ag_te_free(void** pte);
int ag_te_print(void* te, int level);
int ag_te_read(void* stream, void* te);
int ag_te_write(void* te, void* stream);
int ag_te_eval(double t, void* te, int side, int n, double** out);

int ag_bnd_check(void* bnd);
int ag_bnd_check_report(void* bnd, int level);
int ag_bnd_compare(void* a, void* b);
void* ag_bnd_copy(void* bnd);
void* ag_bnd_create(void);
int ag_bnd_free(void** pbnd);
int ag_bnd_print(void* bnd, int level);
int ag_bnd_read(void* stream, void* bnd);
int ag_bnd_write(void* bnd, void* stream);
AG_BOX* ag_bnd_box(void* bnd);

int ag_face_check(void* face);
int ag_face_check_report(void* face, int level);
int ag_face_compare(void* a, void* b);
void* ag_face_copy_m(void* face);
void* ag_face_create(void);
int ag_face_free(void** pface);
int ag_face_print(void* face, int level);
int ag_face_read(void* stream, void* face);
int ag_face_write(void* face, void* stream);
AG_BOX* ag_face_box(void* face);

int ag_shell_check(void* shell);
int ag_shell_check_report(void* shell, int level);
int ag_shell_compare(void* a, void* b);
void* ag_shell_copy_m(void* shell);
void* ag_shell_create(void);
int ag_shell_free(void** pshell);
int ag_shell_print(void* shell, int level);
int ag_shell_read(void* stream, void* shell);
int ag_shell_write(void* shell, void* stream);
AG_BOX* ag_shell_box(void* shell);

int ag_part_check(void* part);
int ag_part_check_report(void* part, int level);
int ag_part_compare(void* a, void* b);
void* ag_part_copy(void* part);
void* ag_part_create(void);
int ag_part_free(void** ppart);
int ag_part_print(void* part, int level);
int ag_part_read(void* stream, void* part);
int ag_part_write(void* part, void* stream);
int ag_part_get_box(void* part, double* min, double* max);

int ag_asm_check(void* as);
int ag_asm_check_report(void* as, int level);
int ag_asm_compare(void* a, void* b);
void* ag_asm_copy(void* as);
void* ag_asm_create(void);
int ag_asm_free(void** pas);
int ag_asm_print(void* as, int level);
int ag_asm_read(void* stream, void* as);
int ag_asm_write(void* as, void* stream);
/* The assembly box from the first shell of each part, united. */
AG_BOX* ag_asm_box_calc(AG_ASSEMBLY* as);
AG_BOX* ag_asm_box(void* as);

/* ---- Dividing a trimming edge ------------------------------------------------------ */

/* Divides the edge at x of its 3D curve into two edges of its loop (its
 * twin is left as it is): the new edge, returned, takes the part before x
 * of the 3D curve and lies before the edge in the loop (after it when the
 * edge runs against its 3D curve). With a pe_tol above the machine epsilon
 * the two pedges are made to meet at the surface point of the split. An
 * edge whose twin holds the 3D curve keeps sharing it; the new edge gets
 * its own copy of the part. Null with status 1 when x cuts nothing off or
 * a step fails; the edge is unchanged then. */
AG_TEDGE* ag_te_divide(double x, AG_TEDGE* te, int* status);
/* The trimming edge's split slot: ag_te_divide. */
void* ag_te_split_m(void* ob, double t);

/* ---- Boundary rings while faces are rebuilt ------------------------------------------- */

/* The k-th edge of the loop (k steps from its first) gets the surface's
 * edge curve k (null for a collapsed side) as its own 3D curve, e_tol 0
 * and revedge 0; the curve is returned. */
AG_CURVE* ag_bnd_te_set_srf_edge(int k, AG_BOUNDARY* bnd, AG_SURFACE* srf);
/* A lone boundary holding the edge ring: the first of the spares (its box
 * invalidated, no face, btype kept, the spares' head moved on) or a new one
 * with btype -1 whose edges it owns. */
AG_BOUNDARY* ag_bnd_take(AG_TEDGE* tedges, AG_BOUNDARY** spare);
/* Unlinks any ring member from its ring and appends it to *target (it
 * becomes the head of an empty one); returns it. */
void* ag_ring_move(void* m, void** target);
/* Frees the boundaries of the ring, not their edges; *ring becomes null. */
void ag_bnd_ring_free(AG_BOUNDARY** ring);
/* Moves b out of the ring headed by head into the spares (without its
 * edges); the ring's new head. A b not in the ring changes nothing. */
AG_BOUNDARY* ag_bnd_retire(AG_BOUNDARY* b, AG_BOUNDARY* head, AG_BOUNDARY** spare);
/* Splits every edge not yet monotone into monotone pedges; the number of
 * edges done, 0 with *status set on an error. */
int ag_bnd_make_mono(AG_BOUNDARY* bnd, int* status);
int ag_face_mono_pedges(AG_FACE* face, int* status);
/* Makes the face's pedges monotone, then puts every edge on its standard
 * range: a 3D curve that runs against its pedge and has no twin is turned
 * round, every 3D curve starts at 0, and every pedge (and its twin's) runs
 * over [0, L], or [-L, 0] where its 3D curve runs against it. 0, or -1 with
 * err set through the error hook. */
int ag_face_align_edges(AG_FACE* face, int* err);
void ag_face_set_te_tols(AG_FACE* face, double e_tol, double pe_tol);
/* A point a tiny step to the left (right) of the middle of the loop's
 * first pedge span, in the direction the pedge runs. */
void ag_bnd_pt_left(double* uv, AG_BOUNDARY* bnd);
void ag_bnd_pt_right(double* uv, AG_BOUNDARY* bnd);
/* Spans of non-zero length over every pedge spline of the loop. */
int ag_bnd_n_pedge_spans(AG_BOUNDARY* bnd);
/* 1 when the loop's four straight pedges run counter-clockwise round its
 * face's domain rectangle, -1 clockwise, doubled when an edge has a pe_tol;
 * 0 for anything else. */
int ag_bnd_domain_rect_sense(AG_BOUNDARY* bnd);
/* 1 when loop a lies inside the region of loop b (outer or inner), by
 * their boxes and a point just off a's first pedge towards its region;
 * 0 otherwise or with *status set on an error. */
int ag_bnd_inside_bnd(AG_BOUNDARY* a, AG_BOUNDARY* b, int* status);

/* ---- Loop orientation by a ray -------------------------------------------------------- */

/* The loop's orientation in parameter space from the first crossing of a
 * line across its box (its pedges are made monotone first): 1 counter-
 * clockwise, 0 clockwise, -1 when it cannot be decided, which is also
 * reported through the kernel's error hook (code 7760, detail 1 the search
 * failed, 2 the box has no extent, 3 no clean crossing) into *error. */
int ag_bnd_ray_orientation(AG_BOUNDARY* bnd, int* error);
/* The same without the report. */
int ag_bnd_ray_orientation1(AG_BOUNDARY* bnd);

/* ---- Face iso-parameter curves ------------------------------------------------------ */

/* The face's iso-curve at u (at v): the surface's iso-curve cut to the
 * stretches inside the loops (boundary ring bnds), one spline each in
 * increasing parameter order, form -2; null when none lies inside, when the
 * value is outside the surface's domain (status 0) or when the crossing
 * search fails (status set). */
AG_CURVE* ag_face_isocurve_u(double u, AG_SURFACE* srf, AG_BOUNDARY* bnds, int* status);
AG_CURVE* ag_face_isocurve_v(double v, AG_SURFACE* srf, AG_BOUNDARY* bnds, int* status);
/* The face class's iso-curve slot: direction 1 fixes u, any other v. */
void* ag_face_isocurve_m(void* face, double x, int direction);

/* A breakpoint along an iso-line: its value and the states on either side
 * (-1 outside the face, 1 inside, 0 along a loop, 2 beyond the domain). */
typedef struct AG_BRK {
    double value;
    int before, after;
    struct AG_BRK* next;
    struct AG_BRK* prev;
} AG_BRK;

/* The same pieces by splitting the whole iso-spline at breakpoints:
 * direction 0 fixes u, any other v. */
typedef struct AG_ISOCURVE_CUT {
    double x;
    AG_SURFACE* srf;
    AG_BOUNDARY* boundaries;
    int direction;
    int* status;
} AG_ISOCURVE_CUT;
AG_CURVE* ag_face_isocurve_cut(const AG_ISOCURVE_CUT* in);
/* The breakpoint ring of the crossings (alternately entering and leaving),
 * the touching intervals merged in as along-the-loop stretches, and the
 * domain's ends; null when memory runs out. */
AG_BRK* ag_brk_list(AG_CP_LIST* cross, AG_CP_LIST* touch, const double* domain);
/* A new breakpoint in order in the ring *head (searched from at when
 * given); null when memory runs out. */
AG_BRK* ag_brk_insert(double value, int before, int after, AG_BRK** head, AG_BRK* at);
/* The touching interval starting at first (and its partner) made an
 * along-the-loop stretch, reusing breakpoints within 1e-10. */
void ag_brk_merge_touch(AG_BRK** head, AG_CPOINT* first);
/* The inside stretches of *iso (consumed) as a curve of pieces; null with
 * *status 1 when a piece cannot be made. */
AG_CURVE* ag_brk_cut_spline(AG_BRK* head, AG_CURVE** iso, int* status);
void ag_brk_free(AG_BRK** head);

#ifdef __cplusplus
}
#endif

#endif
