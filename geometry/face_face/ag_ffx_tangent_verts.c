/* Vertex records where a boundary edge or vertex of one side touches a
 * face of the other side: the normals are parallel, so the curves through
 * the point follow the directions in which the surfaces' second-order
 * terms agree. A piece of such a curve is kept when it runs into the own
 * face at the boundary point (or along its boundary); which side of the
 * point it lies on fixes whether its record arrives (+2) or leaves (-2). */
#include "geometry/ag_ffx_verts.h"
#include "geometry/ag_snode_deriv.h"
#include "geometry/ag_surface_local.h"
#include "geometry/ag_xss_cnorm.h"
#include "geometry/surface_surface/ag_ssx_frames.h"

#include <math.h>
#include <string.h>

/* Finds the directions in which two touching surfaces can intersect, tests on which sides of the
   point each direction stays in the bounded faces, and files a vertex record for each surviving
   piece. Both builders evaluate the faces to second order, get one or two directions from
   ag_tangent_x_dirs, and pass them to the classifiers, which measure angles in the corner formed
   by the loop's two tangents. tangent handles one face's boundary against the other face's
   surface; ag_ffx_edge_edge_tangent classifies against both boundaries and combines the answers.
   The points' cls fields carry the shared vertex id between calls. */
#define SIN_HALF_DEGREE 0.0087265354983739347
#define HALF_DEGREE 0.0087266462599716477
#define TWO_PI 6.283185307179586
#define MODULE 904
#define LEVEL 2

/* Returns 1 on success and 0 on failure, the reverse of the builders. Only N follows flipnorm; the
   derivatives in grid stay those of the bare surface. Where Su and Sv are parallel or vanish there
   is no normal and the call fails. */
int ag_face_eval_d2(const double* uv, AG_FACE* face, AG_SNODE* grid, double* N)
{
    if (!face || !face->srf || !ag_frame_eval(face->srf, uv, 2, grid))
        return 0;
    AG_FRAME_VIEW f = ag_frame_view(grid);
    ag_v_cross(f.Su, f.Sv, N);
    if (!ag_v_unit(N, 3))
        return 0;
    if (face->flipnorm)
        ag_v_neg(N, N, 3);
    return 1;
}

/* Returns 1 on failure with *err certain to be nonzero, since 1 stands in when the comparison
   gives no code of its own. On success *err is left untouched. */
int ag_ffx_curv_compare(const double* d, int cls, int flipA, const double* uvA, AG_SURFACE* srfA, int flipB,
                        const double* uvB, AG_SURFACE* srfB, int* c1, int* c2, int* err)
{
    int failed = 0;
    if (ag_srf_srf_curv_compare(d, cls, flipA != 0, uvA, srfA, flipB != 0, uvB, srfB, c1, c2, &failed) != 0) {
        *err = failed ? failed : 1;
        return 1;
    }
    return 0;
}

/* The own face's corner at the point: the loop's tangents arriving along
 * te0 and leaving along te1, in the tangent plane of N. */
typedef struct corner {
    double in[3], out[3], N[3];
    /* Above 0 and at most a full turn. Where the boundary passes smoothly through the point, in
       equals out and span is pi. */
    double span; /* the angle from out to -in counter-clockwise about N */
} corner;

static int loop_tangent(AG_TEDGE* te, double t, const double* N, double* T)
{
    AG_FACE* face = ag_te_face(te);
    AG_CURVE* E = ag_te_edge(te);
    if (!face || !E)
        return 2;
    /* The flag is set when exactly one of flipnorm and revedge is, so two reversals cancel. */
    if (ag_crv_eval_tan_signed(face->flipnorm != te->revedge, t, E, T) < 0)
        return 3;
    /* Dropping the part along N puts the tangent in the plane where the angles are measured. A
       tangent parallel to N leaves nothing to normalise and gives 3. */
    double n = ag_v_dot(T, N, 3);
    for (int i = 0; i < 3; ++i)
        T[i] -= n * N[i];
    return ag_v_unit(T, 3) ? 0 : 3;
}

/* w need not have unit length, because atan2 sees its length in both arguments. The result starts
   at 0 along out and stays below a full turn: a quarter turn clockwise comes from atan2 as -pi/2
   and is returned as 3pi/2. */
static double angle_from(const corner* c, const double* w)
{
    double x[3];
    ag_v_cross(c->out, w, x);
    double a = atan2(ag_v_dot(x, c->N, 3), ag_v_dot(c->out, w, 3));
    return a < 0.0 ? a + TWO_PI : a;
}

static int corner_at(AG_TEDGE* te0, AG_XEF_PT* X0, AG_TEDGE* te1, AG_XEF_PT* X1, const double* N_own, corner* c)
{
    /* N and out must be filled before angle_from is called below, since it reads both from the
       corner. */
    ag_v_copy(N_own, c->N, 3);
    int r = loop_tangent(te0, X0->t, N_own, c->in);
    if (!r)
        r = loop_tangent(te1, X1->t, N_own, c->out);
    if (r)
        return r;
    double back[3];
    ag_v_neg(c->in, back, 3);
    /* For a loop arriving along (0, -1) and leaving along (1, 0) with N towards the viewer, back
       is (0, 1) and span is pi/2, the face's angle at that corner. */
    c->span = angle_from(c, back);
    if (c->span < HALF_DEGREE)
        c->span = TWO_PI; /* the loop turns back on itself: all round */
    return 0;
}

/* Whether a piece leaving the point along w lies in the own face: 1
 * inside, 2 along the boundary, 0 outside. */
static int piece_inside(const corner* c, const double* dir, double sense)
{
    double w[3];
    ag_v_scale(sense, dir, w, 3);
    double n = ag_v_dot(w, c->N, 3);
    for (int i = 0; i < 3; ++i)
        w[i] -= n * c->N[i];
    /* A direction along the normal has no trace in the tangent plane and counts as outside. */
    if (!ag_v_unit(w, 3))
        return 0;
    double a = angle_from(c, w);
    /* The boundary tests come before the inside test, so a direction within half a degree of
       either edge is 2 whichever side it falls on. The second test catches directions just
       clockwise of out, whose angle wraps to nearly a full turn. With span pi/2, a = pi/4 gives 1
       and a = 5pi/4 gives 0. */
    if (a < HALF_DEGREE || a > TWO_PI - HALF_DEGREE || fabs(a - c->span) < HALF_DEGREE)
        return 2;
    return a < c->span ? 1 : 0;
}

/* An outside piece leaves the slot all zero, so callers can test value alone. */
static void emit(int where, int value, AG_FFX_SLOT* s)
{
    memset(s, 0, sizeof *s);
    if (!where)
        return;
    s->value = value;
    s->attach = 1;
    s->bflag = where == 2;
}

static int fail(int code, int sub, int* err)
{
    ag_call_error_fn(code, sub, MODULE, LEVEL, err);
    return 1;
}

/* Classifies the two halves of a single direction. A curve running along d arrives from the -d
   side, so out_plus tests -d and out_minus tests +d; both carry value 1 because the direction of
   travel is the same. c1 and c2 only gate the call: values other than 2 and -2 are reported as an
   error. */
int ag_ffx_classify_tangent(int side, AG_TEDGE* te0, AG_XEF_PT* X0, AG_TEDGE* te1, AG_XEF_PT* X1, const double* d,
                            int c1, int c2, const double* N_own, const double* N_other, AG_SNODE* gridOwn,
                            AG_SNODE* gridOther, AG_FFX_OUTCOME* out_plus, AG_FFX_OUTCOME* out_minus, int* err)
{
    (void)side;
    (void)N_other;
    (void)gridOwn;
    (void)gridOther;
    memset(out_plus, 0, sizeof *out_plus);
    memset(out_minus, 0, sizeof *out_minus);
    if ((c1 != 2 && c1 != -2) || (c2 != 2 && c2 != -2))
        return fail(6869, 1, err);
    corner c;
    int r = corner_at(te0, X0, te1, X1, N_own, &c);
    if (r)
        return fail(6869, r, err);
    AG_FFX_SLOT s;
    emit(piece_inside(&c, d, -1.0), 1, &s);
    *out_plus = (AG_FFX_OUTCOME){s.value, s.attach, s.bflag};
    emit(piece_inside(&c, d, 1.0), 1, &s);
    *out_minus = (AG_FFX_OUTCOME){s.value, s.attach, s.bflag};
    return 0;
}

/* Here d1 carries the arriving records and d2 the leaving ones, and value gives the sense of
   travel. The piece on the +d1 side can arrive only by moving along -d1, hence -1 in the second
   slot of o1; the piece on the -d2 side leaves along -d2, hence -1 in the second slot of o2. */
int ag_ffx_classify_tangent2(int side, AG_TEDGE* te0, AG_XEF_PT* X0, AG_TEDGE* te1, AG_XEF_PT* X1, const double* d1,
                             const double* d2, const double* N_own, const double* N_other, AG_SNODE* gridOwn,
                             AG_SNODE* gridOther, AG_FFX_TAN2* o1, AG_FFX_TAN2* o2, int* err)
{
    (void)side;
    (void)N_other;
    (void)gridOwn;
    (void)gridOther;
    memset(o1, 0, sizeof *o1);
    memset(o2, 0, sizeof *o2);
    corner c;
    int r = corner_at(te0, X0, te1, X1, N_own, &c);
    if (r)
        return fail(6870, r, err);
    emit(piece_inside(&c, d1, -1.0), 1, &o1->slot[0]);
    emit(piece_inside(&c, d1, 1.0), -1, &o1->slot[1]);
    emit(piece_inside(&c, d2, 1.0), 1, &o2->slot[0]);
    emit(piece_inside(&c, d2, -1.0), -1, &o2->slot[1]);
    return 0;
}

/* ---- The builders ---------------------------------------------------------- */

static const double* uv_own(const AG_TEDGE* te, const AG_XEF_PT* X) { return te->edge ? X->uv_te : X->uv_tw; }

/* One side's face at the point with its second-order grid. */
typedef struct tan_face {
    AG_FACE* face;
    const double* uv;
    AG_SNODE_DERIV2 rec;
    AG_SNODE* grid;
    double N[3];
} tan_face;

static int eval_tan_face(tan_face* f, AG_FACE* face, const double* uv)
{
    f->face = face;
    f->uv = uv;
    f->grid = ag_snode_deriv2_init(&f->rec);
    return ag_face_eval_d2(uv, face, f->grid, f->N);
}

/* Needs a grid already evaluated at the point, as its Su and Sv are the basis. Returns 1 on
   success. */
static int dir_to_uv(const double* T, const tan_face* f, double* duv)
{
    AG_FRAME_VIEW v = ag_frame_view(f->grid);
    int status = 0;
    ag_srf_tan_to_uv(T, v.Su, v.Sv, duv, &status);
    return status == 0;
}

/* What one builder call files: side 0 the edge is A's, 1 B's; own / other
 * the edge's face and the contact's. */
typedef struct tan_build {
    int side, k;
    tan_face *own, *other;
    AG_TEDGE *te1, *te2;
    AG_XEF_PT *X, *Y;
    AG_XEF_SET* list;
    int* vid_count;
    AG_FFX_PAIRS* pairs;
    /* 0 until the first record is filed. */
    int id;
} tan_build;

/* Runs once per build, when the first record is due, so a contact that yields no piece uses no id.
   Both points are marked, which lets ag_ffx_vid_find return the same id straight away on a later
   visit to the corner. */
static void take_id(tan_build* b)
{
    if (b->id)
        return;
    b->id = ag_ffx_vid_find(b->te1, b->X, b->te2, b->Y, b->list);
    if (!b->id)
        b->id = ++*b->vid_count;
    b->X->cls = b->id;
    b->Y->cls = b->id;
}

/* A record for the piece along dir (its sense value) filed in A's reading
 * with tanflag (+2 arriving along T, -2 leaving); B mirrors T and flag.
 * first: the piece belongs to the tedge before the point (te1). */
static int file(tan_build* b, const double* dir, int value, int tanflag, int first, int attach, int bflag)
{
    take_id(b);
    double T[3];
    int mirror = b->side == 1;
    /* For side 1, value 1 and tanflag 2 become T = -dir and tanflag -2: arriving along dir is the
       same piece as leaving along -dir once the curve is reversed. */
    ag_v_scale(mirror ? -value : value, dir, T, 3);
    if (mirror)
        tanflag = -tanflag;
    /* From here on A and B are in record order, so the own face and its tedge take the second
       place when side is 1. */
    const tan_face* A = mirror ? b->other : b->own;
    const tan_face* B = mirror ? b->own : b->other;
    double duvA[2], duvB[2];
    if (!dir_to_uv(T, A, duvA))
        return 6;
    if (!dir_to_uv(T, B, duvB))
        return 7;
    AG_TEDGE* te = attach ? (first ? b->te1 : b->te2) : NULL;
    double t = first ? b->X->t : b->Y->t;
    int flipA = A->face->flipnorm != 0, flipB = B->face->flipnorm != 0;
    AG_FFX_VERT* v;
    if (!mirror)
        v = ag_ffx_vert_new(NULL, b->id, b->id, b->X->P, T, tanflag, b->k, A->uv, B->uv, duvA, duvB,
                            flipA ^ (bflag == -1), !flipB, te, NULL, t, 0.0, bflag, 0);
    else
        v = ag_ffx_vert_new(NULL, b->id, b->id, b->X->P, T, tanflag, b->k, A->uv, B->uv, duvA, duvB, flipA,
                            (!flipB) ^ (bflag == -1), NULL, te, 0.0, t, 0, bflag);
    ag_ffx_file_vert(A->face, B->face, v, b->pairs);
    return 0;
}

static int tangent(int side, AG_XEF_PT* X, AG_TEDGE* te1, AG_TEDGE* te2, AG_XEF_PT* Y, AG_XEF_SET* list, int* vid_count,
                   AG_FFX_PAIRS* pairs, int* err)
{
    AG_XEF_CONTACT* ct = X->contacts;
    if (!ct || !te1 || !te2)
        return 1;
    /* The following tedge's point is read against the same face. */
    AG_XEF_CONTACT* cn = ag_ffx_contact_find(ct->face, ct->uv, Y);
    /* This changes Y itself: its contact head moves to the entry for the face that X touches. When
       none is found the head stays as it was. */
    if (cn && cn != Y->contacts)
        Y->contacts = cn;
    tan_face own, other;
    if (!eval_tan_face(&own, ag_te_face(te1), uv_own(te1, X)) || !eval_tan_face(&other, ct->face, ct->uv))
        return 1;
    /* The directions are worked out in A, B order whichever face owns the edge, so both sides use
       the same convention. */
    tan_face* A = side ? &other : &own;
    tan_face* B = side ? &own : &other;
    int k = te1->edge ? ct->tan_te : ct->tan_tw;
    double d1[3], d2[3];
    int e = 0;
    int n = ag_tangent_x_dirs(A->grid, B->grid, d1, d2, &e);
    if (e) {
        *err = e;
        return 2;
    }
    if (n == 0)
        return 0; /* the surfaces part in every direction: a touching point */
    if (n < 0)
        return 4; /* they agree to second order: nothing decides */
    const double* first = d1;
    const double* second = d2;
    /* When just one face is flipped the two directions swap roles, so the one that arrives and the
       one that leaves trade places. Both arrays are read for every positive n, here and in the
       cross product below. */
    if ((A->face->flipnorm != 0) != (B->face->flipnorm != 0)) {
        first = d2;
        second = d1;
    }
    tan_build b = {side, k, &own, &other, te1, te2, X, Y, list, vid_count, pairs, 0};
    double c[3];
    ag_v_cross(d1, d2, c);
    /* For unit directions in the tangent plane the product is the sine of the angle between them.
       Two directions 0.3 degrees apart give about 0.0052, below the limit, and are handled as one;
       fabs does the same for nearly opposite ones. */
    if (n == 2 && fabs(ag_v_dot(A->N, c, 3)) >= SIN_HALF_DEGREE) {
        AG_FFX_TAN2 o1, o2;
        if (ag_ffx_classify_tangent2(side, te1, X, te2, Y, first, second, own.N, other.N, own.grid, other.grid, &o1,
                                     &o2, err) != 0)
            return 9;
        /* Up to four records result: first arrives on te1 and second leaves on te2, each in either
           sense. A filing error stops the loop, but records already filed remain. */
        for (int s = 0; s < 2; ++s) {
            const AG_FFX_SLOT* a = &o1.slot[s];
            const AG_FFX_SLOT* z = &o2.slot[s];
            int r = 0;
            if (a->value)
                r = file(&b, first, a->value, 2, 1, a->attach, a->bflag);
            if (!r && z->value)
                r = file(&b, second, z->value, -2, 0, z->attach, z->bflag);
            if (r)
                return r;
        }
        return 0;
    }
    int c1 = 0, c2 = 0;
    if (ag_ffx_curv_compare(first, k, A->face->flipnorm, A->uv, A->face->srf, B->face->flipnorm, B->uv, B->face->srf,
                            &c1, &c2, err) != 0)
        return 3;
    /* Any other answer leaves the side undecided, so no record is made from it. */
    if ((c1 != 2 && c1 != -2) || (c2 != 2 && c2 != -2))
        return 4;
    AG_FFX_OUTCOME plus, minus;
    if (ag_ffx_classify_tangent(side, te1, X, te2, Y, first, c1, c2, own.N, other.N, own.grid, other.grid, &plus,
                                &minus, err) != 0)
        return 5;
    int r = 0;
    /* Both halves lie along first: the arriving one is tied to te1 at X, the leaving one to te2 at
       Y. */
    if (plus.emit)
        r = file(&b, first, plus.emit, 2, 1, plus.attach, plus.bflag);
    if (!r && minus.emit)
        r = file(&b, first, minus.emit, -2, 0, minus.attach, minus.bflag);
    return r;
}

/* Returns 0 on success, including when the surfaces merely touch. Otherwise 1 means unusable input
   or a failed evaluation, 2 no directions, 3 a failed comparison, 4 an undecided contact, 5 or 9 a
   failed classification, and 6 or 7 a direction with no uv form on A or B. */
int ag_ffx_tangent_A(AG_XEF_PT* X, AG_TEDGE* te1, AG_TEDGE* te2, AG_XEF_PT* Y, AG_XEF_SET* list, int* vid_count,
                     AG_FFX_PAIRS* pairs, int* err)
{
    return tangent(0, X, te1, te2, Y, list, vid_count, pairs, err);
}

/* The edge's own face is B here, so each record is built with T and tanflag reversed. */
int ag_ffx_tangent_B(AG_XEF_PT* X, AG_TEDGE* te1, AG_TEDGE* te2, AG_XEF_PT* Y, AG_XEF_SET* list, int* vid_count,
                     AG_FFX_PAIRS* pairs, int* err)
{
    return tangent(1, X, te1, te2, Y, list, vid_count, pairs, err);
}

/* ---- Boundaries of both sides at a tangential contact ---------------------- */

typedef struct ee_build {
    tan_face *A, *B;
    /* pA and pB come before the point in their loops, pA2 and pB2 after it; X, X2, Y and Y2 are
       the matching points. */
    AG_TEDGE *pA, *pA2, *pB, *pB2;
    AG_XEF_PT *X, *X2, *Y, *Y2;
    AG_XEF_SET* list;
    int* vid_count;
    AG_FFX_PAIRS* pairs;
    int k;
} ee_build;

/* May be called for each piece: the first call marks all four points, so later ones get the same
   id back from X->cls and the count rises at most once. */
static int ee_id(ee_build* b)
{
    int id = ag_ffx_vid_find(b->pA, b->X, b->pA2, b->X2, b->list);
    if (!id)
        id = ++*b->vid_count;
    b->X->cls = b->X2->cls = b->Y->cls = b->Y2->cls = id;
    return id;
}

/* A +2 record (the curve arriving along T: teA pA, teB pB2) or a -2 one
 * (leaving: teA pA2, teB pB). */
static int ee_file(ee_build* b, int id, const double* dir, int value, int plus, int bflagA, int bflagB)
{
    double T[3], duvA[2], duvB[2];
    ag_v_scale(value < 0 ? -1.0 : 1.0, dir, T, 3);
    if (!dir_to_uv(T, b->A, duvA))
        return 10;
    if (!dir_to_uv(T, b->B, duvB))
        return 11;
    int flipA = b->A->face->flipnorm != 0, flipB = b->B->face->flipnorm != 0;
    AG_FFX_VERT* v =
        ag_ffx_vert_new(NULL, id, id, b->X->P, T, plus ? 2 : -2, b->k, b->A->uv, b->B->uv, duvA, duvB,
                        flipA ^ (bflagA == -1), (!flipB) ^ (bflagB == -1), plus ? b->pA : b->pA2, plus ? b->pB2 : b->pB,
                        plus ? b->X->t : b->X2->t, plus ? b->Y2->t : b->Y->t, bflagA, bflagB);
    ag_ffx_file_vert(b->A->face, b->B->face, v, b->pairs);
    return 0;
}

/* One piece seen from both sides: made when both faces hold it, or one
 * holds it along its boundary. 0 or a filing error. */
static int ee_piece(ee_build* b, const double* dir, int plus, const AG_FFX_OUTCOME* a, const AG_FFX_OUTCOME* z)
{
    /* If both faces emit, the piece is filed. If one emits, it must run along that face's
       boundary: an interior piece of A that B rejects is dropped. */
    if (!(a->emit && (z->emit || a->bflag)) && !(!a->emit && z->emit && z->bflag))
        return 0;
    int value = a->emit ? a->emit : z->emit;
    return ee_file(b, ee_id(b), dir, value, plus, a->emit ? a->bflag : 0, z->emit ? z->bflag : 0);
}

int ag_ffx_edge_edge_tangent(AG_TEDGE* pA, AG_XEF_PT* X, AG_TEDGE* pA2, AG_XEF_PT* X2, AG_XEF_SET* list, AG_TEDGE* pB,
                             AG_XEF_PT* Y, AG_TEDGE* pB2, AG_XEF_PT* Y2, int* vid_count, AG_FFX_PAIRS* pairs, int* err)
{
    AG_XEF_CONTACT* ct = X->contacts;
    if (!ct)
        return 1;
    tan_face A, B;
    if (!eval_tan_face(&A, ag_te_face(pA), uv_own(pA, X)) || !eval_tan_face(&B, ag_te_face(pB), uv_own(pB, Y)))
        return 1;
    int k = pA->edge ? ct->tan_te : ct->tan_tw;
    double d1[3], d2[3];
    int e = 0;
    int n = ag_tangent_x_dirs(A.grid, B.grid, d1, d2, &e);
    if (e) {
        *err = e;
        return 2;
    }
    if (n == 0)
        return 0;
    if (n < 0)
        return 4;
    const double* first = d1;
    const double* second = d2;
    if ((A.face->flipnorm != 0) != (B.face->flipnorm != 0)) {
        first = d2;
        second = d1;
    }
    double c[3];
    ag_v_cross(d1, d2, c);
    /* Directions closer than half a degree are merged, which sends them through the
       single-direction path below. */
    if (n == 2 && fabs(ag_v_dot(A.N, c, 3)) < SIN_HALF_DEGREE)
        n = 1;
    ee_build b = {&A, &B, pA, pA2, pB, pB2, X, X2, Y, Y2, list, vid_count, pairs, k};
    if (n == 1) {
        int c1 = 0, c2 = 0;
        if (ag_ffx_curv_compare(first, k, A.face->flipnorm, A.uv, A.face->srf, B.face->flipnorm, B.uv, B.face->srf, &c1,
                                &c2, err) != 0)
            return 3;
        if ((c1 != 2 && c1 != -2) || (c2 != 2 && c2 != -2))
            return 4;
        AG_FFX_OUTCOME ap, am, bp, bm;
        if (ag_ffx_classify_tangent(0, pA, X, pA2, X2, first, c1, c2, A.N, B.N, A.grid, B.grid, &ap, &am, err) != 0)
            return 5;
        /* The comparison is repeated from B's point of view, overwriting c1 and c2, so A's
           classification has to be finished first. */
        if (ag_ffx_curv_compare(first, k, B.face->flipnorm, B.uv, B.face->srf, A.face->flipnorm, A.uv, A.face->srf, &c1,
                                &c2, err) != 0)
            return 6;
        if ((c1 != 2 && c1 != -2) || (c2 != 2 && c2 != -2))
            return 7;
        if (ag_ffx_classify_tangent(1, pB, Y, pB2, Y2, first, c1, c2, B.N, A.N, B.grid, A.grid, &bp, &bm, err) != 0)
            return 8;
        /* ap and bp both describe the half on the -first side, and am and bm the other half, so
           each call compares the same piece of curve on the two faces. */
        int r = ee_piece(&b, first, 1, &ap, &bp);
        return r ? r : ee_piece(&b, first, 0, &am, &bm);
    }
    AG_FFX_TAN2 a1, a2, b1, b2;
    if (ag_ffx_classify_tangent2(0, pA, X, pA2, X2, first, second, A.N, B.N, A.grid, B.grid, &a1, &a2, err) != 0)
        return 12;
    /* The directions are passed in swapped order, so on B second arrives and first leaves, the
       opposite of A. */
    if (ag_ffx_classify_tangent2(1, pB, Y, pB2, Y2, second, first, B.N, A.N, B.grid, A.grid, &b1, &b2, err) != 0)
        return 13;
    for (int s = 0; s < 2; ++s)
        for (int j = 0; j < 2; ++j) {
            int r = 0;
            int v = a1.slot[s].value;
            /* Opposite values pick out the same half. a1.slot[0] is the -first side with value 1,
               and on B that side is b2.slot[1] with value -1. The test on v keeps two empty slots
               from matching, and here both faces must hold the piece, even along a boundary. */
            if (v && b2.slot[j].value == -v)
                r = ee_file(&b, ee_id(&b), first, v, 1, a1.slot[s].bflag, b2.slot[j].bflag);
            v = a2.slot[s].value;
            if (!r && v && b1.slot[j].value == -v)
                r = ee_file(&b, ee_id(&b), second, v, 0, a2.slot[s].bflag, b1.slot[j].bflag);
            if (r)
                return r;
        }
    return 0;
}
