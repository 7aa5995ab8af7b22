/* New edges where two faces touch along an old trimming edge: the pieces
 * of that edge between two crossing vertices, carried by its 3D curve and
 * its own (u, v) curve, with a (u, v) curve fitted on the other face. */
#include "geometry/ag_xff_boundary.h"

#include "geometry/ag_analytic_families.h"
#include "geometry/ag_curve.h"
#include "geometry/ag_face_classify.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"

#include <math.h>

#define COVER_AT 0.63 /* where along a piece its coverage is tested */
#define BORDER_SAMPLES 8 /* points of each old edge tested against the overlap's border */
#define CONTINUE_SAMPLES 8 /* points of each shared old edge where the surfaces are compared */

static const AG_XFF_SIDES boundary_sides = {2, 3, 0, 3, 0};

void ag_tedl_splice(AG_TEDL** a, AG_TEDL* b)
{
    if (!b)
        return;
    if (!*a) {
        *a = b;
        return;
    }
    AG_TEDL* a_tail = (*a)->prev;
    AG_TEDL* b_tail = b->prev;
    a_tail->next = b;
    b->prev = a_tail;
    b_tail->next = *a;
    (*a)->prev = b_tail;
}

static int on_side(const AG_XFF_VTX* v, int side, const AG_TEDGE* te)
{
    return side == 0 ? v->bflagA && v->teA == te : v->bflagB && v->teB == te;
}

AG_XFF_VTX* ag_xff_vtx_next_on_te(const AG_XFF_VTX* v, int side, double t, const AG_XFF_PAIR* pair, AG_TEDGE* te,
                                  int dir)
{
    AG_XFF_VTX* best = NULL;
    AG_XFF_VTX* head = pair->verts;
    if (!head)
        return NULL;
    AG_XFF_VTX* w = head;
    do {
        if (w != v && w->tanflag > 0 && on_side(w, side, te)) {
            double s = side == 0 ? w->tA : w->tB;
            double b = best ? (side == 0 ? best->tA : best->tB) : 0.0;
            if (dir < 0 && s < t - AG_PARAM_TOL && (!best || s > b))
                best = w;
            else if (dir > 0 && s > t + AG_PARAM_TOL && (!best || s < b))
                best = w;
        }
        w = w->next;
    } while (w != head);
    return best;
}

static int unit_tangent(AG_TEDGE* te, double t, double* T)
{
    void* crv = ag_te_edge(te);
    return crv && ag_crv_tangent_at(crv, t, T) == 0 && ag_v_unit(T, 3);
}

static int face_normal(AG_FACE* face, const double* uv, double* N)
{
    double P[3], Su[3], Sv[3];
    if (ag_srf_eval_normal(uv[0], uv[1], face->srf, P, Su, Sv, N) < 0)
        return 0;
    if (face->flipnorm)
        ag_v_neg(N, N, 3);
    return 1;
}

AG_XFF_VTX* ag_xff_vtx_partner(AG_XFF_VTX* v, const AG_XFF_PAIR* pair)
{
    double T[3];
    if (v->bflagA && v->teA && ag_te_edge(v->teA)) {
        if (!unit_tangent(v->teA, v->tA, T))
            return NULL;
        int fwd = v->teA->revedge == pair->faceA->flipnorm;
        for (int i = 0; i < 3; ++i)
            v->T[i] = fwd ? T[i] : -T[i];
        return ag_xff_vtx_next_on_te(v, 0, v->tA, pair, v->teA, fwd ? 1 : -1);
    }
    if (v->bflagB && v->teB && ag_te_edge(v->teB)) {
        double NA[3], NB[3];
        if (!face_normal(pair->faceA, v->uvA, NA) || !face_normal(pair->faceB, v->uvB, NB) ||
            !unit_tangent(v->teB, v->tB, T))
            return NULL;
        double x = ag_v_dot(NA, NB, 3);
        int dir;
        if (fabs(x) > AG_XFF_SIN_TOL) {
            int rev = (x < 0.0) != (pair->faceB->flipnorm == v->teB->revedge);
            for (int i = 0; i < 3; ++i)
                v->T[i] = rev ? -T[i] : T[i];
            dir = rev ? -1 : 1;
        } else {
            dir = ag_v_dot(T, v->T, 3) > 0.0 ? 1 : -1; /* faces nearly tangent: the vertex's sense decides */
        }
        return ag_xff_vtx_next_on_te(v, 1, v->tB, pair, v->teB, dir);
    }
    return NULL;
}

/* The old trimming edge both vertices lie on (face A's first), with the
 * two parameters; null when none. */
static AG_TEDGE* shared_te(const AG_XFF_VTX* end, const AG_XFF_VTX* start, double* t_end, double* t_start)
{
    if (on_side(end, 0, start->teA) && start->bflagA) {
        *t_end = end->tA;
        *t_start = start->tA;
        return start->teA;
    }
    if (on_side(end, 1, start->teB) && start->bflagB) {
        *t_end = end->tB;
        *t_start = start->tB;
        return start->teB;
    }
    return NULL;
}

/* Whether P lies within tol of one of the ring's edges; -1 when an edge's
 * closest point could not be looked for. */
static int near_ring(const double* P, AG_TEDL* ring, double tol)
{
    AG_TEDL* a = ring;
    if (a)
        do {
            AG_CURVE* c = ag_te_edge(a->te);
            double t, Q[3];
            int flag = 0;
            int found = c ? ag_crv_closest_param(c, P, &t, &flag) : 0;
            if (found < 0)
                return -1;
            if (found && ag_eval_pt(t, c, Q) >= 0 && ag_v_dist(P, Q, 3) < tol)
                return 1;
            a = a->next;
        } while (a != ring);
    return 0;
}

int ag_xff_seg_covered(const AG_XFF_VTX* end, const AG_XFF_VTX* start, AG_TEDL* outA, AG_TEDL* outB, double tol)
{
    double te_, ts;
    AG_TEDGE* te = shared_te(end, start, &te_, &ts);
    void* crv = te ? ag_te_edge(te) : NULL;
    double P[3];
    if (!crv || !outA || !outB || ag_eval_pt((1.0 - COVER_AT) * ts + COVER_AT * te_, crv, P) < 0)
        return 0;
    return near_ring(P, outA, tol);
}

/* The curve's end control points moved onto the vertices' points (the
 * extraction reproduces them only within its own accuracy). */
static void pin_ends(AG_CURVE* crv, const double* P0, const double* P1)
{
    AG_SPLINE* first = crv->bs0;
    AG_SPLINE* last = first ? first->prev : NULL;
    if (!first || first->rat || last->rat)
        return;
    for (int i = 0; i < 3; ++i) {
        first->node0->Pw[i] = P0[i];
        last->noden->Pw[i] = P1[i];
    }
}

/* The piece of crv between a and b, from a to b. */
static AG_CURVE* piece_of(AG_CURVE* crv, double a, double b)
{
    AG_CURVE* p = ag_xff_crv_piece(crv, fmin(a, b), fmax(a, b));
    if (p && b < a)
        ag_crv_reverse(p);
    return p;
}

/* A piece that cannot be made an edge ends the pair (detail 2: its (u, v)
 * curves, 3: its 3D curve or records). */
static int unfitted(int detail, int* err)
{
    ag_call_error_fn(AG_XFF_ERR_UNFITTED, detail, 904, 2, err);
    return 0;
}

int ag_xff_boundary_edge_make(const AG_XFF_PAIR* pair, double tol, AG_TEDL** tedlA, AG_TEDL** tedlB, int* err,
                              AG_XFF_VTX* end, AG_XFF_VTX* start)
{
    int onA = start->bflagA && on_side(end, 0, start->teA) && ag_te_edge(start->teA);
    int onB = start->bflagB && on_side(end, 1, start->teB) && ag_te_edge(start->teB);
    if (onA && onB && start->teB->e_tol <= start->teA->e_tol)
        onA = 0;
    if (!onA && !onB)
        return 0;
    AG_TEDGE* carrier = onA ? start->teA : start->teB;
    AG_FACE* own = onA ? pair->faceA : pair->faceB;
    AG_FACE* other = onA ? pair->faceB : pair->faceA;
    double t0 = onA ? start->tA : start->tB, t1 = onA ? end->tA : end->tB;
    AG_CURVE* edge = piece_of(ag_te_edge(carrier), t0, t1);
    if (!edge)
        return unfitted(3, err);
    pin_ends(edge, start->P, end->P);
    double d[2];
    if (ag_domain(edge, d) != 0) {
        ag_free(&edge);
        return unfitted(3, err);
    }

    /* The carrier's own (u, v) curve over the same stretch; it runs over
     * the negated parameters when the tedge runs against its curve. */
    double s = carrier->revedge ? -1.0 : 1.0;
    AG_CURVE* pc_own = carrier->pedge ? piece_of(carrier->pedge, s * t0, s * t1) : NULL;
    const double* uv_other0 = onA ? start->uvB : start->uvA;
    const double* uv_other1 = onA ? end->uvB : end->uvA;
    /* A stretch along a seam of its own face's closed surface, where that
     * face goes on across the seam, is no border. */
    int seam = pc_own && ag_face_crosses_seam_at(own, pc_own);
    AG_CURVE* pc_other = pc_own && !seam ? ag_srf_pcurve_fit(tol, other->srf, edge, uv_other0, uv_other1) : NULL;
    if (!pc_other) {
        ag_free(&edge);
        ag_free(&pc_own);
        return seam ? 0 : unfitted(2, err);
    }
    ag_crv_set_start_param(d[0], pc_own);
    ag_crv_set_start_param(d[0], pc_other);
    AG_CURVE* pcA = onA ? pc_own : pc_other;
    AG_CURVE* pcB = onA ? pc_other : pc_own;
    if (ag_crv_end_pt(pcA, 0, start->uvA) < 0 || ag_crv_end_pt(pcA, 1, end->uvA) < 0 ||
        ag_crv_end_pt(pcB, 0, start->uvB) < 0 || ag_crv_end_pt(pcB, 1, end->uvB) < 0) {
        ag_free(&edge);
        ag_free(&pcA);
        ag_free(&pcB);
        return unfitted(2, err);
    }
    AG_XFF_EDGE e = {edge, pcA, pcB, tol, tol, tol, tol, 2};
    return ag_xff_edge_add(&e, start, end, &boundary_sides, tedlA, tedlB) ? 1 : unfitted(3, err);
}

/* The loop shared by both entries: one piece per start vertex and the
 * next vertex along its old edge, covered stretches skipped (on one surface
 * a stretch can be described twice, from both sides of a seam); the new
 * records given their ends and orientation when fix_up is set. */
static int boundary_loop(const AG_XFF_PAIR* pair, double tol, int fix_up, AG_TEDL** outA, AG_TEDL** outB, int* err)
{
    AG_XFF_VTX* head = pair->verts;
    if (!head)
        return 0;
    int n = 0;
    AG_XFF_VTX* s = head;
    do {
        AG_XFF_VTX* p = s->tanflag < 0 ? ag_xff_vtx_partner(s, pair) : NULL;
        int covered = p ? ag_xff_seg_covered(p, s, *outA, *outB, tol) : 1;
        if (covered < 0) {
            /* Not known to be covered: made again it could be described
             * twice. */
            unfitted(3, err);
            break;
        }
        if (!covered) {
            AG_TEDL* a = NULL;
            AG_TEDL* b = NULL;
            int made = ag_xff_boundary_edge_make(pair, tol, &a, &b, err, p, s);
            if (*err) {
                ag_tedl_ring_free(&a);
                ag_tedl_ring_free(&b);
                break;
            }
            if (made) {
                if (fix_up) {
                    ag_tedl_set_ends(pair, a, b);
                    ag_tedl_orient(pair, a, b);
                }
                ag_tedl_splice(outA, a);
                ag_tedl_splice(outB, b);
                ++n;
            }
        }
        s = s->next;
    } while (s != head);
    return n;
}

int ag_xff_boundary_edges(const AG_XFF_PAIR* pair, double tol, AG_TEDL** outB, int* err, AG_TEDL** outA)
{
    return boundary_loop(pair, tol, 1, outA, outB, err);
}


/* Whether every point of own's old edges that lies on other (its inside
 * or its edges) is on one of the ring's edges: faces on one surface share
 * a region whose border is made of such stretches, and one that meets the
 * other face's boundary at no crossing vertex (a rim inside the other
 * cylinder, meeting only its seam) gets no edge from the loop. Stretches
 * along own's seam, where own goes on across it, are no border. */
static int border_covered(AG_FACE* own, AG_FACE* other, AG_TEDL* ring, double tol)
{
    for (AG_BOUNDARY* bnd = own->ob; bnd; bnd = bnd->next == own->ob ? NULL : bnd->next) {
        AG_TEDGE* te = bnd->te0;
        if (te)
            do {
                AG_CURVE* crv = ag_te_edge(te);
                double d[2];
                if (crv && ag_crv_get_domain(crv, d) == 0 && !(te->pedge && ag_face_crosses_seam_at(own, te->pedge)))
                    for (int i = 0; i < BORDER_SAMPLES; ++i) {
                        double P[3], uv[2], S[3], C[3], t = 0, t2d = 0, dist = 0;
                        int code = 0, cerr = 0;
                        AG_TEDGE* bte = NULL;
                        if (ag_eval_pt(d[0] + (d[1] - d[0]) * (i + 0.5) / BORDER_SAMPLES, crv, P) < 0 ||
                            !ag_face_closest_pt(other, P, uv) || ag_srf_eval_pt(uv[0], uv[1], other->srf, S) < 0)
                            return 0;
                        if (ag_v_dist(P, S, 3) > tol)
                            continue;
                        /* Its answer is the code, written to code as well. */
                        (void)ag_face_classify_uv(other, uv, tol, &code, C, &bte, &t, &t2d, &dist, &cerr);
                        if (cerr)
                            return 0;
                        if (code >= 1 && !near_ring(P, ring, tol))
                            return 0;
                    }
                te = te->next;
            } while (te != bnd->te0);
    }
    return 1;
}

/* Whether the old edge te lies on other all along, the two surfaces
 * agreeing to second order at every sample: 1, 0, or -1 when a
 * comparison could not be made (a record refused). */
static int edge_continues(AG_TEDGE* te, AG_SURFACE* own, AG_SURFACE* other, int own_is_A, double tol)
{
    AG_CURVE* crv = ag_te_edge(te);
    double d[2];
    if (!crv || ag_crv_get_domain(crv, d) != 0)
        return 0;
    for (int i = 0; i < CONTINUE_SAMPLES; ++i) {
        double P[3], uv_own[2], uv_other[2], S[3];
        int status = 0, cerr = 0;
        if (ag_eval_pt(d[0] + (d[1] - d[0]) * (i + 0.5) / CONTINUE_SAMPLES, crv, P) < 0 ||
            ag_srf_closest_param(own, P, uv_own, &status) <= 0 ||
            ag_srf_closest_param(other, P, uv_other, &status) <= 0 ||
            ag_srf_eval_pt(uv_other[0], uv_other[1], other, S) < 0 || ag_v_dist(P, S, 3) > tol)
            return 0;
        const int agree = own_is_A ? ag_srf_srf_coincide(uv_own, own, uv_other, other, tol, &cerr)
                                   : ag_srf_srf_coincide(uv_other, other, uv_own, own, tol, &cerr);
        if (cerr)
            return -1;
        if (!agree)
            return 0;
    }
    return 1;
}

/* Whether surfaces that do not lie on each other (the sample test finds
 * none of either on the other) continue each other across the faces'
 * shared boundary: every vertex where the boundaries meet lies on both,
 * and one of its two old edges lies on the other surface all along, the
 * surfaces agreeing to second order there (one cylinder cut into two
 * bands that meet in a rim). Such faces meet in those edges, which the
 * border loop makes as it does for one surface: the general route would
 * find surfaces touching all along a curve and refuse them. 1, 0, or -1
 * when a comparison could not be made. */
static int continue_across(const AG_XFF_PAIR* pair, double tol)
{
    AG_XFF_VTX* head = pair->verts;
    if (!head)
        return 0;
    AG_XFF_VTX* v = head;
    do {
        if (!v->bflagA || !v->bflagB || !v->teA || !v->teB)
            return 0;
        int r = edge_continues(v->teA, pair->faceA->srf, pair->faceB->srf, 1, tol);
        if (r == 0)
            r = edge_continues(v->teB, pair->faceB->srf, pair->faceA->srf, 0, tol);
        if (r != 1)
            return r;
        v = v->next;
    } while (v != head);
    return 1;
}

int ag_xff_same_srf_edges(const AG_XFF_PAIR* pair, double tol, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    *ringA = *ringB = NULL;
    double dist = 0;
    int same = ag_srf_srf_same(pair->faceA->srf, pair->faceB->srf, 1e-6, &dist, err);
    if (*err) {
        /* A surface's record could not be made. */
        *err = 0;
        ag_call_error_fn(6896, 1, 904, 2, err);
        return 0;
    }
    /* Surfaces that are not both special: whether they lie on each other,
     * or continue each other across the faces' shared boundary. */
    int continued = 0;
    if (same < 0) {
        same = ag_srf_srf_lie_on(pair->faceA->srf, pair->faceB->srf, 1e-6);
        if (!same)
            continued = same = continue_across(pair, 1e-6);
        if (same < 0) {
            ag_call_error_fn(6896, 1, 904, 2, err);
            return 0;
        }
    }
    if (same != 1)
        return 0;
    /* The border is built from the vertices where the boundaries meet;
     * faces on one surface whose boundaries meet nowhere (one inside the
     * other, or the same boundary) would get no edge at all. */
    if (!pair->verts) {
        ag_call_error_fn(AG_XFF_ERR_OVERLAP, 1, 904, 2, err);
        return 1;
    }
    boundary_loop(pair, tol, 0, ringA, ringB, err);
    if (!*err && (!border_covered(pair->faceA, pair->faceB, *ringA, tol) ||
                  !border_covered(pair->faceB, pair->faceA, *ringA, tol))) {
        /* Part of the shared region's border has no edge: less than the
         * whole overlap is no answer. */
        ag_tedl_ring_free(ringA);
        ag_tedl_ring_free(ringB);
        ag_call_error_fn(AG_XFF_ERR_OVERLAP, 2, 904, 2, err);
    }
    return continued == 1 ? 2 : 1;
}
