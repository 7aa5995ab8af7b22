/* Splitting a trimmed face by new-edge records: piece ends snapped onto
 * vertices, the crossed boundary edges cut where pieces end on them, and
 * each piece made a pair of twin edges that either cut one loop of the face
 * in two (a new face on the far side) or, as a closed loop inside the face,
 * becomes a hole of the face with an island face inside it. */
#include "geometry/ag_curve.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_edit.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/splitting/ag_alloc_watch.h"
#include "geometry/splitting/ag_x_crv_face.h"

#include <math.h>

#define AT_VERTEX 1e-10
#define SAME_PT 1e-6

static double dist(const double* a, const double* b, int dim)
{
    double s = 0.0;
    for (int i = 0; i < dim; ++i)
        s += (a[i] - b[i]) * (a[i] - b[i]);
    return sqrt(s);
}

/* A point of a piece or edge that could not be evaluated, heard here once:
 * the evaluation itself does not report. */
static void report_end_not_evaluated(void) { ag_call_error_fn(AG_X_CRV_FACE_ERR, AG_X_CRV_FACE_NO_END, 904, 2, NULL); }

/* ---- Ends on vertices -------------------------------------------------------------- */

/* The piece's end onto the nearer end of the crossed edge when within tol:
 * 3D and (u, v) ends moved, the recorded parameters set to the edge's. 0,
 * or -1 when memory ran out moving an end or the edge's (u, v) end could
 * not be evaluated. */
static int snap_end_on_vertex(AG_TEDL* r, int end, double tol)
{
    AG_TEDGE* ote = end ? r->ote1 : r->ote0;
    AG_CURVE* e3 = ote ? ag_te_edge(ote) : NULL;
    AG_CURVE* piece3 = r->te ? r->te->edge : NULL;
    double ed[2], pd[2];
    if (!e3 || !piece3 || !r->te->pedge || !ote->pedge || ag_crv_domain(e3, ed) != 0 ||
        ag_crv_domain(ote->pedge, pd) != 0)
        return 0;
    double P[3] = {0, 0, 0}, E[2][3] = {{0, 0, 0}, {0, 0, 0}};
    if (ag_crv_end_pt(piece3, end, P) != 0 || ag_crv_pt_at(e3, ed[0], E[0]) != 0 || ag_crv_pt_at(e3, ed[1], E[1]) != 0)
        return 0;
    double d0 = dist(P, E[0], 3), d1 = dist(P, E[1], 3);
    int k = d1 < d0 ? 1 : 0; /* the start on a tie */
    if ((k ? d1 : d0) > tol)
        return 0;
    int pk = ote->revedge ? 1 - k : k;
    double uv[3] = {0, 0, 0};
    if (ag_crv_pt_at(ote->pedge, pd[pk], uv) != 0) {
        report_end_not_evaluated();
        return -1;
    }
    if (ag_crv_set_end_pt(piece3, end, 0.0, E[k]) < 0 || ag_crv_set_end_pt(r->te->pedge, end, 0.0, uv) < 0)
        return -1;
    *(end ? &r->pt1 : &r->pt0) = pd[pk];
    *(end ? &r->t1 : &r->t0) = ed[k];
    AG_TEDGE* tw = ote->twin;
    double td[2];
    if (tw && tw->pedge && ag_crv_domain(tw->pedge, td) == 0) {
        int tk = tw->revedge ? 1 - k : k;
        double tuv[3] = {0, 0, 0};
        if (ag_crv_pt_at(tw->pedge, td[tk], tuv) != 0) {
            report_end_not_evaluated();
            return -1;
        }
        *(end ? &r->tw_t1 : &r->tw_t0) = td[tk];
        double* out = end ? r->tw_uv1 : r->tw_uv0;
        out[0] = tuv[0];
        out[1] = tuv[1];
    }
    return 0;
}

/* ---- Free ends together ------------------------------------------------------------- */

/* The piece's length as a 5-segment polyline over its parameters; -1
 * when a point of it could not be evaluated. */
static double piece_length(AG_TEDGE* te)
{
    double d[2], len = 0.0, prev[3] = {0, 0, 0};
    if (!te->edge || ag_crv_domain(te->edge, d) != 0)
        return 0.0;
    if (ag_crv_pt_at(te->edge, d[0], prev) != 0)
        return -1.0;
    for (int i = 1; i <= 5; ++i) {
        double q[3] = {0, 0, 0};
        if (ag_crv_pt_at(te->edge, d[0] + (d[1] - d[0]) * i / 5.0, q) != 0)
            return -1.0;
        len += dist(prev, q, 3);
        prev[0] = q[0], prev[1] = q[1], prev[2] = q[2];
    }
    return len;
}

/* Free ends (on no crossed edge) closer than tol, or than a third of the
 * shortest piece, are made one: the later end moves onto the earlier. 0,
 * or -1 when memory ran out moving an end or an end could not be
 * evaluated. */
static int snap_free_ends(AG_TEDL* ring, double tol)
{
    double x = tol;
    AG_TEDL* r = ring;
    do {
        if (r->te) {
            double len = piece_length(r->te);
            if (len < 0.0) {
                report_end_not_evaluated();
                return -1;
            }
            x = fmin(x, len / 3.0);
        }
        r = r->next;
    } while (r != ring);
    for (AG_TEDL* a = ring;;) {
        for (int ea = 0; ea < 2; ++ea) {
            if ((ea ? a->ote1 : a->ote0) || !a->te || !a->te->edge)
                continue;
            double PA[3] = {0, 0, 0}, uvA[3] = {0, 0, 0};
            if (ag_crv_end_pt(a->te->edge, ea, PA) != 0 || ag_crv_end_pt(a->te->pedge, ea, uvA) != 0) {
                report_end_not_evaluated();
                return -1;
            }
            /* Every later end: the other end of a, then the records after a. */
            for (AG_TEDL* b = a;;) {
                for (int eb = b == a ? ea + 1 : 0; eb < 2; ++eb) {
                    if ((eb ? b->ote1 : b->ote0) || !b->te || !b->te->edge)
                        continue;
                    double PB[3] = {0, 0, 0};
                    if (ag_crv_end_pt(b->te->edge, eb, PB) != 0) {
                        report_end_not_evaluated();
                        return -1;
                    }
                    if (dist(PA, PB, 3) <= x && (ag_crv_set_end_pt(b->te->edge, eb, 0.0, PA) < 0 ||
                                                 ag_crv_set_end_pt(b->te->pedge, eb, 0.0, uvA) < 0))
                        return -1;
                }
                b = b->next;
                if (b == ring)
                    break;
            }
        }
        a = a->next;
        if (a == ring)
            break;
    }
    return 0;
}

/* ---- Cutting crossed edges ----------------------------------------------------------- */

/* After ag_te_split, the new edge beside te (after it when te runs with
 * the 3D curve). */
static AG_TEDGE* split_partner(AG_TEDGE* te) { return te->revedge ? te->prev : te->next; }

/* The meeting ends of two pieces in loop order set exactly onto P; -1
 * when memory ran out moving one. */
static int join_at(AG_CURVE* first, AG_CURVE* second, const double* P)
{
    return ag_crv_set_end_pt(first, 1, 0.0, P) < 0 || ag_crv_set_end_pt(second, 0, 0.0, P) < 0 ? -1 : 0;
}

/* The shared ends of te and its new partner n set exactly: pedges to uv,
 * the 3D pieces to P. 0, or -1 when memory ran out. */
static int seal_cut(AG_TEDGE* te, AG_TEDGE* n, const double* uv, const double* P)
{
    AG_TEDGE* first = te->revedge ? n : te; /* in loop order */
    AG_TEDGE* second = te->revedge ? te : n;
    if (join_at(first->pedge, second->pedge, uv) < 0)
        return -1;
    AG_TEDGE* holder = te->edge ? te : te->twin;
    AG_TEDGE* other = holder == te ? n : n->twin;
    if (holder && holder->edge && ag_crv_set_end_pt(holder->edge, 1, 0.0, P) < 0)
        return -1;
    if (other && other->edge && ag_crv_set_end_pt(other->edge, 0, 0.0, P) < 0)
        return -1;
    return 0;
}

/* Records ending on te (or its twin) beyond the cut move to the new edge. */
static void remap_after_cut(AG_TEDL* ring, AG_TEDGE* te, AG_TEDGE* n, double t)
{
    AG_TEDGE* tw = te->twin;
    AG_TEDGE* n_tw = n->twin;
    AG_TEDL* r = ring;
    do {
        for (int end = 0; end < 2; ++end) {
            AG_TEDGE** ote = end ? &r->ote1 : &r->ote0;
            double rt = end ? r->t1 : r->t0;
            if (rt <= t + AT_VERTEX)
                continue;
            if (*ote == te)
                *ote = n;
            else if (tw && *ote == tw)
                *ote = n_tw;
        }
        r = r->next;
    } while (r != ring);
}

/* Cuts the crossed edge at the record's end; 0 done or nothing to do, 1
 * failure. */
static int cut_at_end(AG_TEDL* ring, AG_TEDL* r, int end)
{
    AG_TEDGE* ote = end ? r->ote1 : r->ote0;
    if (!r->te || !r->te->edge || !r->te->pedge)
        return 1;
    if (!ote)
        return 0;
    double pd[2];
    if (!ote->pedge || ag_crv_domain(ote->pedge, pd) != 0)
        return 1;
    double pe_t = end ? r->pt1 : r->pt0;
    if (fabs(pe_t - pd[0]) <= AT_VERTEX || fabs(pe_t - pd[1]) <= AT_VERTEX)
        return 0;
    double t = end ? r->t1 : r->t0;
    double P[3] = {0, 0, 0}, uv[3] = {0, 0, 0};
    if (ag_crv_end_pt(r->te->edge, end, P) != 0 || ag_crv_end_pt(r->te->pedge, end, uv) != 0)
        return 1;
    int flag = 0;
    if (!ag_te_split(ote, t, &flag))
        return 1;
    AG_TEDGE* n = split_partner(ote);
    if (seal_cut(ote, n, uv, P) < 0)
        return 1;
    if (ote->twin) {
        const double* tuv = end ? r->tw_uv1 : r->tw_uv0;
        AG_TEDGE* tw = ote->twin;
        AG_TEDGE* n_tw = n->twin;
        AG_TEDGE* first = tw->revedge ? n_tw : tw;
        AG_TEDGE* second = tw->revedge ? tw : n_tw;
        const double* use = (ote->gcon == -2 && tw->gcon == -2) ? uv : tuv;
        if (join_at(first->pedge, second->pedge, use) < 0)
            return 1;
    }
    remap_after_cut(ring, ote, n, t);
    return 0;
}

/* ---- Straight edges at poles ---------------------------------------------------------- */

/* On a surface with a pole, the first loop's lone straight edges without a
 * 3D curve (the pole sides) run over the range of the coordinate that
 * changes along them, so that their parameter reads as that coordinate. */
static void reparam_pole_tedges(AG_FACE* face)
{
    if (!face->srf || !(face->srf->poleu || face->srf->polev) || !face->ob || !face->ob->te0)
        return;
    AG_TEDGE* te = face->ob->te0;
    do {
        AG_CURVE* p = te->pedge;
        AG_SPLINE* bs = p ? p->bs0 : NULL;
        if (!te->twin && !te->edge && bs && p->nbs == 1 && bs->degree == 1 && bs->spans == 1 && bs->dim == 2 &&
            !bs->rat && bs->node0->next == bs->noden) {
            const double* a = bs->node0->Pw;
            const double* b = bs->noden->Pw;
            int k = fabs(b[0] - a[0]) > fabs(b[1] - a[1]) ? 0 : 1;
            double lo = fmin(a[k], b[k]), hi = fmax(a[k], b[k]);
            if (hi > lo) {
                *bs->node0->t = lo;
                *bs->noden->t = hi;
            }
        }
        te = te->next;
    } while (te != face->ob->te0);
}

/* ---- Rebuilding the faces ----------------------------------------------------------- */

static int in_face(AG_FACE* f, const double* uv)
{
    int err = 0;
    return ag_face_pt_in(f, uv[0], uv[1], &err) == 1 && !err;
}

/* Unlinks the run from a to b (inclusive, in ring order) out of its ring
 * and closes it on itself. */
static void cut_run(AG_TEDGE* a, AG_TEDGE* b)
{
    AG_TEDGE* before = a->prev;
    AG_TEDGE* after = b->next;
    before->next = after;
    after->prev = before;
    a->prev = b;
    b->next = a;
}

static void append_te(AG_TEDGE* ring, AG_TEDGE* te)
{
    te->prev = ring->prev;
    te->next = ring;
    ring->prev->next = te;
    ring->prev = te;
}

static void set_owner(AG_BOUNDARY* b)
{
    AG_TEDGE* te = b->te0;
    do {
        te->owner = b;
        te = te->next;
    } while (te != b->te0);
    ag_box_invalidate(b);
}

/* A new face after f in its ring, on a copy of f's surface, bounded by the
 * loop of tedges from te0. */
static AG_FACE* face_beside(AG_FACE* f, AG_TEDGE* te0, int btype)
{
    AG_SURFACE* srf = ag_copy(f->srf);
    AG_BOUNDARY* b = srf ? ag_bnd_new(NULL, NULL, NULL, btype, te0) : NULL;
    AG_FACE* nf = b ? ag_face_new(NULL, f, f->owner, srf, f->flipnorm, f->ftype, b) : NULL;
    if (!nf) {
        if (b) {
            b->te0 = NULL;
            ag_free(&b);
        }
        if (srf)
            ag_free(&srf);
        return NULL;
    }
    ag_box_invalidate(b);
    return nf;
}

/* The face record swaps its region with nf. */
static void swap_regions(AG_FACE* f, AG_FACE* nf)
{
    AG_SURFACE* s = f->srf;
    f->srf = nf->srf;
    nf->srf = s;
    AG_BOUNDARY* b = f->ob;
    f->ob = nf->ob;
    nf->ob = b;
    AG_BOX* x = f->box;
    f->box = nf->box;
    nf->box = x;
    for (AG_FACE* g = f;; g = nf) {
        for (AG_BOUNDARY* q = g->ob; q;) {
            q->owner = g;
            q = q->next;
            if (q == g->ob)
                break;
        }
        ag_box_invalidate(g);
        if (g == nf)
            break;
    }
}

/* The piece N and its reverse R (twins, R without a 3D curve). */
static int make_pair(AG_TEDGE* piece, AG_TEDGE** pN, AG_TEDGE** pR)
{
    AG_CURVE* e = ag_copy(piece->edge);
    AG_CURVE* p = ag_copy(piece->pedge);
    AG_CURVE* q = ag_copy(piece->pedge);
    AG_TEDGE* N = e && p ? ag_te_new(NULL, NULL, NULL, e, piece->e_tol, 0, -2, 0, p, piece->pe_tol, NULL) : NULL;
    if (q)
        ag_crv_reverse(q); /* runs back, its parameter the negated 3D one */
    AG_TEDGE* R = N && q ? ag_te_new(NULL, NULL, NULL, NULL, piece->e_tol, 1, -2, 0, q, piece->pe_tol, N) : NULL;
    if (!R) {
        if (N)
            ag_free(&N);
        else {
            ag_free(&e);
            ag_free(&p);
        }
        ag_free(&q);
        return 0;
    }
    N->twin = R;
    N->next = N->prev = N;
    R->next = R->prev = R;
    *pN = N;
    *pR = R;
    return 1;
}

/* Cuts the loop of E_c (ending at the piece's start) and E_d (ending at
 * its end) in two: f keeps E_d->next .. E_c closed by N, the new face gets
 * E_c->next .. E_d closed by R. Returns the new face. */
static AG_FACE* split_loop(AG_FACE* f, AG_TEDGE* Ec, AG_TEDGE* Ed, AG_TEDGE* N, AG_TEDGE* R)
{
    if (Ec == Ed)
        return NULL; /* a loop through one vertex of the boundary */
    AG_BOUNDARY* b = Ec->owner;
    AG_TEDGE* a = Ec->next;
    cut_run(a, Ed);
    append_te(a, R); /* after Ed */
    AG_FACE* nf = face_beside(f, a, b->btype);
    if (!nf) { /* put the run back */
        R->prev->next = R->next;
        R->next->prev = R->prev;
        R->next = R->prev = R;
        AG_TEDGE* after = Ec->next;
        Ed->next = after;
        after->prev = Ed;
        Ec->next = a;
        a->prev = Ec;
        return NULL;
    }
    append_te(Ec->next, N); /* between Ec and what followed Ed */
    b->te0 = N;
    set_owner(b);
    return nf;
}

/* A point of the loop: the middle of its first pedge. */
static int loop_point(AG_BOUNDARY* b, double* uv)
{
    double d[2];
    AG_CURVE* p = b->te0 ? b->te0->pedge : NULL;
    return p && ag_crv_domain(p, d) == 0 && ag_crv_pt_at(p, 0.5 * (d[0] + d[1]), uv) == 0;
}

/* The loops of f other than its outer one and the new hole that lie
 * inside the island (nf, bounded by its outer loop alone so far) go over
 * to nf: a hole inside the new loop belongs to the island. */
static void move_loops_inside(AG_FACE* f, AG_BOUNDARY* hole, AG_FACE* nf)
{
    AG_BOUNDARY* b = f->ob->next;
    while (b != f->ob) {
        AG_BOUNDARY* next = b->next;
        double uv[3] = {0, 0, 0};
        if (b != hole && b->btype != 0 && loop_point(b, uv) && in_face(nf, uv)) {
            b->prev->next = b->next;
            b->next->prev = b->prev;
            b->prev = nf->ob->prev;
            b->next = nf->ob;
            nf->ob->prev->next = b;
            nf->ob->prev = b;
            b->owner = nf;
        }
        b = next;
    }
    ag_box_invalidate(f);
    ag_box_invalidate(nf);
}

/* A closed piece inside the face: a hole of f with an island face, one of
 * them bounded by N, the other by R; the loops' tedges get gcon 1. */
static AG_FACE* hole_and_island(AG_FACE* f, AG_TEDGE* N, AG_TEDGE* R, int clip)
{
    AG_BOUNDARY* probe = ag_bnd_new(NULL, NULL, NULL, 1, N);
    if (!probe)
        return NULL;
    int ccw = ag_bnd_orientation(probe, 0) > 0;
    probe->te0 = NULL;
    ag_free(&probe);
    AG_TEDGE* hole = ccw ? R : N;
    AG_TEDGE* island = ccw ? N : R;
    AG_FACE* nf = face_beside(f, island, 0);
    if (!nf)
        return NULL;
    AG_BOUNDARY* hb = ag_bnd_new(f->ob, NULL, f, 1, hole); /* last of f's loops */
    if (!hb) {
        nf->ob->te0 = NULL;
        ag_free(&nf);
        return NULL;
    }
    ag_box_invalidate(hb);
    move_loops_inside(f, hb, nf);
    if (clip) { /* the island's own surface copy cut down to its loop's box */
        AG_BOX* box = ag_bnd_box(nf->ob);
        if (box) {
            ag_srf_clip_uv_box(box->min, box->max, nf->srf);
            ag_box_invalidate(nf);
        }
    }
    N->gcon = R->gcon = 1;
    return nf;
}

/* N from the vertex where Ec ends, on a loop A, to the one where Ed ends,
 * on another loop B of the face: one loop Ec->next .. Ec, N, Ed->next ..
 * Ed, R. The outer of the two boundary records (or A's) keeps it. */
static int join_loops(AG_FACE* f, AG_TEDGE* Ec, AG_TEDGE* Ed, AG_TEDGE* N, AG_TEDGE* R)
{
    AG_BOUNDARY* A = Ec->owner;
    AG_BOUNDARY* B = Ed->owner;
    AG_BOUNDARY* keep = B->btype == 0 ? B : A;
    AG_BOUNDARY* drop = keep == A ? B : A;
    AG_TEDGE* X = Ec->next;
    AG_TEDGE* Y = Ed->next;
    Ec->next = N, N->prev = Ec;
    N->next = Y, Y->prev = N;
    Ed->next = R, R->prev = Ed;
    R->next = X, X->prev = R;
    keep->te0 = N;
    set_owner(keep);
    if (f->ob == drop)
        f->ob = keep;
    drop->prev->next = drop->next;
    drop->next->prev = drop->prev;
    drop->next = drop->prev = drop;
    drop->te0 = NULL;
    ag_free(&drop);
    return 1;
}

/* A piece with one end on the loop at the vertex where E ends (at_start:
 * the piece's start) and the other free: a slit E, N, R, E->next (or E, R,
 * N, E->next when the piece ends on the loop). */
static void slit(AG_TEDGE* E, AG_TEDGE* N, AG_TEDGE* R, int at_start)
{
    AG_TEDGE* first = at_start ? N : R;
    AG_TEDGE* second = at_start ? R : N;
    AG_TEDGE* X = E->next;
    E->next = first, first->prev = E;
    first->next = second, second->prev = first;
    second->next = X, X->prev = second;
    set_owner(E->owner);
}

/* A piece touching no loop: a boundary of its own (N and R, type -1). */
static int separate_boundary(AG_FACE* f, AG_TEDGE* N, AG_TEDGE* R)
{
    N->next = N->prev = R;
    R->next = R->prev = N;
    AG_BOUNDARY* b = ag_bnd_new(f->ob, NULL, f, -1, N);
    if (!b)
        return 0;
    ag_box_invalidate(b);
    return 1;
}

static int count_seam_tedges(AG_FACE* first, int n)
{
    int count = 0;
    AG_FACE* f = first;
    for (int i = 0; i < n; ++i, f = f->next)
        for (AG_BOUNDARY* b = f->ob; b;) {
            AG_TEDGE* te = b->te0;
            if (te)
                do {
                    count += te->gcon == -2;
                    te = te->next;
                } while (te != b->te0);
            b = b->next;
            if (b == f->ob)
                break;
        }
    return count;
}

static int split_by_tedls(AG_FACE* face, double tol, AG_TEDL* ring, int clip, int* nfaces, int* nseams, int* err)
{
    if (nfaces)
        *nfaces = 0;
    if (nseams)
        *nseams = 0;
    if (err)
        *err = 0;
    if (!face || !ring)
        return -1;
    /* Only the pieces are moved so far: a refusal leaves the face as it was. */
    int snapped = 0;
    AG_TEDL* r = ring;
    do {
        snapped |= snap_end_on_vertex(r, 0, tol) | snap_end_on_vertex(r, 1, tol);
        r = r->next;
    } while (r != ring && snapped == 0);
    if (snapped < 0 || snap_free_ends(ring, tol) < 0 || ag_tedl_snap_on_te(ring, tol) < 0) {
        if (err)
            *err = 2;
        return -2;
    }
    r = ring;
    do {
        if (cut_at_end(ring, r, 0) || cut_at_end(ring, r, 1))
            return -1;
        r = r->next;
    } while (r != ring);

    reparam_pole_tedges(face);

    if (face->next == NULL || face->prev == NULL)
        face->next = face->prev = face;
    int made = 0;
    r = ring;
    do {
        AG_FACE* f = NULL;
        const int located = r->te ? ag_tedl_locate_face(face, made + 1, r->te, &f) : 0;
        AG_TEDGE *N = NULL, *R = NULL;
        if (f && make_pair(r->te, &N, &R)) {
            int prep = 0;
            ag_te_chain_monotone(N, N, f->srf, &prep);
            if (!prep)
                ag_te_chain_monotone(R, R, f->srf, &prep);
            if (prep) {
                ag_free(&R);
                ag_free(&N);
                if (err)
                    *err = 1;
                return -2;
            }
            double P0[3] = {0, 0, 0}, P1[3] = {0, 0, 0};
            if (ag_crv_end_pt(N->edge, 0, P0) != 0 || ag_crv_end_pt(N->edge, 1, P1) != 0) {
                ag_free(&R);
                ag_free(&N);
                if (err)
                    *err = 2;
                report_end_not_evaluated();
                return -2;
            }
            int closed = dist(P0, P1, 3) <= SAME_PT;
            /* Where the face was found by the inside test and the boundary
             * passes an end twice, the corner the piece leaves into decides. */
            const int tangent = located == 1;
            AG_TEDGE* Ec = ag_face_find_te_at(tangent, f, N, 0);
            AG_TEDGE* Ed = ag_face_find_te_at(tangent, f, N, 1);
            AG_FACE* nf = NULL;
            int kept = 0;
            if (Ec && Ed && Ec->owner == Ed->owner)
                nf = split_loop(f, Ec, Ed, N, R);
            else if (Ec && Ed)
                kept = join_loops(f, Ec, Ed, N, R);
            else if (Ec || Ed) {
                slit(Ec ? Ec : Ed, N, R, Ec != NULL);
                kept = 1;
            } else if (closed)
                nf = hole_and_island(f, N, R, clip);
            else
                kept = separate_boundary(f, N, R);
            if (!nf && !kept) {
                ag_free(&R);
                ag_free(&N);
            } else if (nf) {
                ++made;
                /* The split face's record keeps the region on N's side. */
                if (N->owner && N->owner->owner == nf)
                    swap_regions(f, nf);
            }
        }
        r = r->next;
    } while (r != ring);

    int seams = count_seam_tedges(face, made + 1) / 2;
    if (nfaces)
        *nfaces = made;
    if (nseams)
        *nseams = seams;
    return made || seams ? made : -1;
}

int ag_face_split_by_tedls(AG_FACE* face, double tol, AG_TEDL* ring, int clip, int* nfaces, int* nseams, int* err)
{
    /* Making the pairs and loops carries on past a refused allocation in
     * places: any refusal fails the split. */
    int watching = ag_alloc_watch();
    int result = split_by_tedls(face, tol, ring, clip, nfaces, nseams, err);
    if (ag_alloc_unwatch(watching)) {
        if (err)
            *err = 2;
        return -2;
    }
    return result;
}

int ag_face_split_by_tedls_clip(AG_FACE* face, double tol, AG_TEDL* ring, int* nfaces, int* nseams, int* err)
{
    return ag_face_split_by_tedls(face, tol, ring, 1, nfaces, nseams, err);
}
