/* The border of the region where two coincident special surfaces overlap:
 * each surface's four boundary curves are split wherever the other's
 * boundary crosses or touches them, boundary pieces that run along each
 * other are paired, and every piece of either boundary lying on the other
 * surface (with the corners where pieces of the two boundaries meet) goes
 * into the surface/surface header. */
#include <math.h>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_constants.h"
#include "geometry/ag_curve_intersect.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_iso.h"

/* The box is read from the first and last knot nodes, so srf must already have both; nothing is
   checked here. */
void ag_srf_uv_box(AG_SURFACE* srf, double* umin, double* vmin, double* umax, double* vmax)
{
    *umin = *srf->node0->u;
    *vmin = *srf->node0->v;
    *umax = *srf->noden->u;
    *vmax = *srf->noden->v;
}

/* A null curve is passed over and a freed one is set to null, so clean-up can run over all four
   edge slots, including those of edges that do not exist. */
static void free_crv(AG_CURVE** pc)
{
    if (*pc) {
        void* p = *pc;
        ag_free(&p);
        *pc = NULL;
    }
}

/* Edges are numbered 0 for v = v0, 1 for u = u1, 2 for v = v1 and 3 for u = u0. All four slots of
   both arrays are set whatever happens, so the caller can free them after a failure too. An edge
   that does not exist is null and is no failure. */
int ag_srf_bnd_curves(AG_SURFACE* srf, AG_CURVE** pcrvs, AG_CURVE** crvs, int reverse)
{
    int ok = 1;
    double u0, v0, u1, v1;
    ag_srf_uv_box(srf, &u0, &v0, &u1, &v1);
    int du = u1 - u0 > AG_PARAM_TOL, dv = v1 - v0 > AG_PARAM_TOL;
    /* An edge shrunk to a pole has no curve: polev 1 drops the edge at v0, 2 the one at v1, and
       poleu does the same for u0 and u1. An edge is also dropped when its own parameter range is
       no longer than AG_PARAM_TOL. */
    int exists[4] = {(srf->polev == 0 || srf->polev == 2) && du, (srf->poleu == 0 || srf->poleu == 1) && dv,
                     (srf->polev == 0 || srf->polev == 1) && du, (srf->poleu == 0 || srf->poleu == 2) && dv};
    for (int e = 0; e < 4; ++e) {
        crvs[e] = pcrvs[e] = NULL;
        if (!exists[e])
            continue;
        double a[2], b[2];
        switch (e) {
        case 0:
            crvs[e] = ag_srf_iso_crv_v(v0, srf, NULL);
            a[0] = u0, a[1] = v0, b[0] = u1, b[1] = v0;
            /* The line in the uv plane runs over the same parameter range as the edge curve, so
               one t names the same place on both. The later splitting depends on this. */
            pcrvs[e] = ag_crv_line_params(u0, u1, a, b, 2);
            break;
        case 1:
            crvs[e] = ag_srf_iso_crv_u(u1, srf, NULL);
            a[0] = u1, a[1] = v0, b[0] = u1, b[1] = v1;
            pcrvs[e] = ag_crv_line_params(v0, v1, a, b, 2);
            break;
        case 2:
            crvs[e] = ag_srf_iso_crv_v(v1, srf, NULL);
            a[0] = u0, a[1] = v1, b[0] = u1, b[1] = v1;
            pcrvs[e] = ag_crv_line_params(u0, u1, a, b, 2);
            break;
        default:
            crvs[e] = ag_srf_iso_crv_u(u0, srf, NULL);
            a[0] = u0, a[1] = v0, b[0] = u0, b[1] = v1;
            pcrvs[e] = ag_crv_line_params(v0, v1, a, b, 2);
            break;
        }
        if (!crvs[e] || !pcrvs[e]) {
            /* A curve without its partner is of no use, so both go. The loop carries on so that
               the remaining slots are still set. */
            free_crv(&crvs[e]);
            free_crv(&pcrvs[e]);
            ok = 0;
            continue;
        }
        /* Counter-clockwise around the rectangle, or clockwise. */
        if ((!reverse && e >= 2) || (reverse && e < 2)) {
            /* Both are turned together and keep their domains, so one t still fits the pair. */
            ag_crv_reverse_keep_domain(crvs[e]);
            ag_crv_reverse_keep_domain(pcrvs[e]);
        }
    }
    return ok;
}

int ag_srf_srf_orient(int* err, AG_SURFACE* A, AG_SURFACE* B)
{
    /* The caller must clear err first: a code left in it would be taken for a failure here. B is
       not read once A has failed. */
    int kA = ag_srf_special_kind(A, err), kB = *err ? 0 : ag_srf_special_kind(B, err);
    if (*err)
        return 0;
    if (!kA || !kB) {
        double u[2], v[2], P[3], Na[3], Nb[3];
        /* Surfaces whose kinds were just read have their domains. */
        (void)ag_srf_domain(A, u, v);
        if (ag_srf_pt_normal(0.5 * (u[0] + u[1]), 0.5 * (v[0] + v[1]), A, P, Na) < 0)
            return 0;
        (void)ag_srf_domain(B, u, v);
        if (ag_srf_pt_normal(0.5 * (u[0] + u[1]), 0.5 * (v[0] + v[1]), B, P, Nb) < 0)
            return 0;
        return ag_v_dot(Na, Nb, 3) > 0.0 ? 1 : 0;
    }
    const void* a = ag_srf_special_get(A, err);
    const void* b = a ? ag_srf_special_get(B, err) : NULL;
    if (!a || !b)
        return 0;
    int flatA = kA == AG_SRF_PLANE || kA == AG_SRF_PLNQUAD, flatB = kB == AG_SRF_PLANE || kB == AG_SRF_PLNQUAD;
    if (flatA && flatB)
        return ag_v_dot(((const AG_PLANE_DATA*)a)->normal, ((const AG_PLANE_DATA*)b)->normal, 3) > 0.0 ? 1 : -1;
    /* Each record keeps its orientation sign just after its type's kind
     * and owner: read it by type. */
    int sa = 0, sb = 0;
    /* The records, their kinds and the places for their signs are walked in step, so one switch
       serves both surfaces. */
    const void* recs[2] = {a, b};
    int kinds[2] = {kA, kB}, *signs[2] = {&sa, &sb};
    for (int i = 0; i < 2; ++i) {
        switch (kinds[i]) {
        case AG_SRF_CYLINDER:
            *signs[i] = ((const AG_CYLINDER_DATA*)recs[i])->sense;
            break;
        case AG_SRF_CONE:
            *signs[i] = ((const AG_CONE_DATA*)recs[i])->sense;
            break;
        case AG_SRF_SPHERE:
            *signs[i] = ((const AG_SPHERE_DATA*)recs[i])->sense;
            break;
        case AG_SRF_TORUS:
            *signs[i] = ((const AG_TORUS_DATA*)recs[i])->sense;
            break;
        default:
            break;
        }
    }
    /* A sign stays 0 for a kind not listed in the switch, for instance a plane facing a cylinder,
       and no orientation can then be told. */
    if (!sa || !sb)
        return 0;
    return sa == sb ? 1 : -1;
}

/* ---- Splitting boundary curves ------------------------------------------------------------ */

static int split_pair(AG_CURVE* crv, AG_CURVE* pcrv, double t)
{
    /* The space curve and its uv curve are cut at the same t so that their pieces stay matched one
       to one. If the second cut fails the first has already been made, so callers must give the
       curves up on 0. */
    return ag_crv_split_at_params(crv, -1.0, 1, &t) == 0 && ag_crv_split_at_params(pcrv, -1.0, 1, &t) == 0;
}

/* Answers 1 when every edge has been dealt with, even if none needed a cut, 0 when a split failed
   and -1 when an edge could not be judged. The loop goes on after a cut, so one point may split
   several edges. */
int ag_bnd_split_at_pt(double tol, AG_CURVE** crvs, AG_CURVE** pcrvs, const double* P)
{
    for (int e = 0; e < 4; ++e) {
        AG_CURVE* c = crvs[e];
        if (!c || !pcrvs[e])
            continue;
        AG_BOX* box = ag_crv_box(c);
        if (box && !ag_box_pt_near(box, P, tol * tol, 3))
            continue;
        double S[3], E[3];
        if (ag_crv_end_pt(c, 0, S) < 0 || ag_crv_end_pt(c, 1, E) < 0)
            return -1;
        /* A point at an end of the edge needs no cut, which would only leave a piece shorter than
           tol. */
        if (ag_v_dist(S, P, 3) <= tol || ag_v_dist(E, P, 3) <= tol)
            continue;
        double t = 0.0, F[3];
        int flag = 0;
        int found = ag_crv_closest_param(c, P, &t, &flag);
        if (found < 0)
            return -1; /* P may lie on c: not split there is no answer */
        if (!found)
            continue;
        if (ag_eval_pt(t, c, F) < 0)
            return -1;
        if (ag_v_dist(F, P, 3) < tol && !split_pair(c, pcrvs[e], t))
            return 0;
    }
    return 1;
}

/* A curve's end points: 0, or -1 when either cannot be evaluated. */
static int crv_ends(AG_CURVE* c, double* S, double* E)
{
    return ag_crv_end_pt(c, 0, S) < 0 || ag_crv_end_pt(c, 1, E) < 0 ? -1 : 0;
}

/* Answers 1 to split at the crossing, 0 to pass it over and -1 when a curve's end cannot be
   evaluated. The tolerance used is never below 1e-6, even when the caller's is. */
int ag_x_bnd_cross_ok(const AG_XCC_HEADER* hdr, const AG_CCXD* pt, double tol)
{
    double t = fmax(tol, 1e-6), SA[3], EA[3], SB[3], EB[3];
    if (pt->dist > t || !pt->md_A_to_B || pt->parallel)
        return 0;
    if (crv_ends(hdr->crvA, SA, EA) < 0 || crv_ends(hdr->crvB, SB, EB) < 0)
        return -1;
    /* Crossings at an end of either curve are left out, since the corners of each surface have
       already split the other's edges by then. */
    if (ag_v_dist(pt->A, SA, 3) <= t || ag_v_dist(pt->A, EA, 3) <= t || ag_v_dist(pt->B, SB, 3) <= t ||
        ag_v_dist(pt->B, EB, 3) <= t)
        return 0;
    const AG_CCXD* nb[2] = {pt->next, pt->prev};
    /* The points form a ring: a lone point is its own neighbour, and in a ring of two next and
       prev are the same, so it is compared once. A neighbour at the same place on both curves wins
       only if strictly closer; on a tie both are accepted. */
    int count = pt->next == pt ? 0 : pt->next == pt->prev ? 1 : 2;
    for (int i = 0; i < count; ++i)
        if (ag_v_dist(nb[i]->A, pt->A, 3) <= t && ag_v_dist(nb[i]->B, pt->B, 3) <= t && nb[i]->dist < pt->dist)
            return 0;
    return 1;
}

/* ---- The pairing ring ------------------------------------------------------------------------ */

int ag_bnd_overlap_add(AG_BND_OVERLAP** ring, int ia, int ib, AG_SPLINE* bsA, AG_SPLINE* bsB, AG_SPLINE* pbsA,
                       AG_SPLINE* pbsB, int dir)
{
    /* The record borrows the four splines and owns none of them, so it is good only while the edge
       curves live and are not split again. The ring's head is set by the first record and stays. */
    AG_BND_OVERLAP* r = ag_ring_insert_new(*ring, NULL, sizeof *r);
    if (!r)
        return 0;
    if (!*ring)
        *ring = r;
    r->ia = ia;
    r->ib = ib;
    r->bsA = bsA;
    r->bsB = bsB;
    r->pbsA = pbsA;
    r->pbsB = pbsB;
    r->dir = dir;
    return 1;
}

/* Pieces are matched by address, not by shape, and the first record with the wanted direction is
   returned. side 0 looks among A's pieces, any other value among B's. */
AG_BND_OVERLAP* ag_bnd_overlap_find(AG_BND_OVERLAP* ring, const AG_SPLINE* bs, int side, int dir)
{
    AG_BND_OVERLAP* r = ring;
    if (!r)
        return NULL;
    do {
        if ((side == 0 ? r->bsA : r->bsB) == bs && r->dir == dir)
            return r;
        r = r->next;
    } while (r != ring);
    return NULL;
}

void ag_bnd_overlap_free(AG_BND_OVERLAP** ring)
{
    if (!ring || !*ring)
        return;
    AG_BND_OVERLAP* r = *ring;
    /* Cutting the ring open at its last record gives the walk an end. The splines the records
       point to are left alone. */
    r->prev->next = NULL;
    while (r) {
        AG_BND_OVERLAP* next = r->next;
        ag_dealloc((void**)&r, sizeof *r);
        r = next;
    }
    *ring = NULL;
}

/* ---- Splitting and pairing ---------------------------------------------------------------------- */

/* Splits the curves of one surface at the other's rectangle corners that
 * lie within tol of this surface's box. */
/* A corner of `of` or a split at it that cannot be had answers 0 with err
 * AG_XSS_ERR_UNTRACED (a corner not split is a border perhaps cut wrong), a
 * split that failed 0 with err AG_XSS_ERR_MEMORY. */
static int split_at_corners(AG_SURFACE* of, AG_SURFACE* at, AG_CURVE** crvs, AG_CURVE** pcrvs, double tol, int* err)
{
    double u0, v0, u1, v1;
    ag_srf_uv_box(of, &u0, &v0, &u1, &v1);
    double corners[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    AG_BOX* box = ag_srf_box(at);
    for (int k = 0; k < 4; ++k) {
        double P[3];
        if (ag_srf_eval_pt(corners[k][0], corners[k][1], of, P) < 0) {
            *err = AG_XSS_ERR_UNTRACED;
            return 0;
        }
        if (box && !ag_box_pt_near(box, P, tol * tol, 3))
            continue;
        int split = ag_bnd_split_at_pt(tol, crvs, pcrvs, P);
        if (split <= 0) {
            *err = split < 0 ? AG_XSS_ERR_UNTRACED : AG_XSS_ERR_MEMORY;
            return 0;
        }
    }
    return 1;
}

/* Splits a's and b's curves at their accepted crossings. */
static int split_at_crossings(AG_CURVE* ca, AG_CURVE* pa, AG_CURVE* cb, AG_CURVE* pb, double tol, int* err)
{
    AG_XCC_HEADER* hdr = ag_xcc_header_new(ca, cb, tol, NULL);
    if (!hdr) {
        *err = 1;
        return 0;
    }
    int status = 0;
    ag_xcc_intersect(hdr, &status);
    if (status) {
        *err = status;
        ag_xcc_header_free(&hdr);
        return 0;
    }
    double s[256], t[256];
    int n = 0;
    /* All points are judged and their parameters copied out while both curves are still uncut and
       the header exists; the cuts follow once it has been freed. */
    const AG_CCXD* p = hdr->ccxd0;
    if (p) {
        do {
            int ok = n < 256 ? ag_x_bnd_cross_ok(hdr, p, tol) : 0;
            if (ok < 0) {
                /* A crossing not judged is a split perhaps missed. */
                *err = AG_XSS_ERR_UNTRACED;
                ag_xcc_header_free(&hdr);
                return 0;
            }
            if (ok) {
                s[n] = p->s;
                t[n] = p->t;
                ++n;
            }
            p = p->next;
        } while (p != hdr->ccxd0);
    }
    ag_xcc_header_free(&hdr);
    for (int i = 0; i < n; ++i)
        if (!split_pair(ca, pa, s[i]) || !split_pair(cb, pb, t[i])) {
            *err = AG_XSS_ERR_MEMORY;
            return 0;
        }
    return 1;
}

/* The four arrays are filled for the caller, who frees them on failure as well. A null answer has
   two meanings: with err 0 no pieces run along each other, otherwise a step failed. */
AG_BND_OVERLAP* ag_x_bnd_bnd_overlap(AG_SURFACE* A, AG_SURFACE* B, AG_CURVE** crvsA, AG_CURVE** crvsB,
                                     AG_CURVE** pcrvsA, AG_CURVE** pcrvsB, double tol, void* scratch, int* err)
{
    (void)scratch;
    int made = ag_srf_bnd_curves(A, pcrvsA, crvsA, 0);
    int orient = ag_srf_srf_orient(err, A, B);
    /* The call stands before made in the condition so that B's slots are set even when A's curves
       failed; the caller's clean-up reads them all. */
    made = ag_srf_bnd_curves(B, pcrvsB, crvsB, orient == 0) && made;
    if (*err) {
        /* A surface's special record could not be made. */
        *err = AG_XSS_ERR_MEMORY;
        return NULL;
    }
    if (!made) {
        *err = AG_XSS_ERR_MEMORY;
        return NULL;
    }
    /* Corners come before crossings, because the test of a crossing turns down those at the ends
       of an edge and relies on these cuts. */
    if (!split_at_corners(B, A, crvsA, pcrvsA, tol, err) || !split_at_corners(A, B, crvsB, pcrvsB, tol, err))
        return NULL;
    AG_BOX* boxB = ag_srf_box(B);
    for (int i = 0; i < 4; ++i) {
        if (!crvsA[i])
            continue;
        AG_BOX* bi = ag_crv_box(crvsA[i]);
        if (bi && boxB && !ag_box_overlap(bi, boxB, tol, 3))
            continue;
        for (int j = 0; j < 4; ++j)
            if (crvsB[j] && !split_at_crossings(crvsA[i], pcrvsA[i], crvsB[j], pcrvsB[j], tol, err))
                return NULL;
    }
    AG_BND_OVERLAP* ring = NULL;
    for (int i = 0; i < 4; ++i) {
        if (!crvsA[i])
            continue;
        /* Pairing starts only after the last split, as the ring keeps pointers to the pieces. f
           and pf, like m and pm, advance together, which needs equally many pieces in each space
           curve and its uv curve. */
        AG_SPLINE *f = crvsA[i]->bs0, *pf = pcrvsA[i]->bs0;
        for (int fi = 0; fi < crvsA[i]->nbs; ++fi, f = f->next, pf = pf->next) {
            for (int j = 0; j < 4; ++j) {
                if (!crvsB[j])
                    continue;
                AG_SPLINE *m = crvsB[j]->bs0, *pm = pcrvsB[j]->bs0;
                for (int mj = 0; mj < crvsB[j]->nbs; ++mj, m = m->next, pm = pm->next) {
                    int status = 0, dir = ag_bs_bs_same(f, m, tol, &status);
                    if (status) {
                        *err = status;
                        ag_bnd_overlap_free(&ring);
                        return NULL;
                    }
                    if (dir && !ag_bnd_overlap_add(&ring, i, j, f, m, pf, pm, dir)) {
                        *err = AG_XSS_ERR_MEMORY;
                        ag_bnd_overlap_free(&ring);
                        return NULL;
                    }
                }
            }
        }
    }
    return ring;
}

/* ---- The entry ------------------------------------------------------------------------------------ */

int ag_bnd_end_near(const double* P, double tol, AG_CURVE** crvs, AG_CURVE** pcrvs, double* P3, double* uv)
{
    /* Answers 1 at the first piece end within tol, which need not be the nearest, 0 when there is
       none and -1 when an end cannot be evaluated. P3 and uv may be null, and uv is left as it was
       where the edge has no uv curve. */
    for (int e = 0; e < 4; ++e) {
        if (!crvs[e])
            continue;
        AG_SPLINE *bs = crvs[e]->bs0, *pbs = pcrvs[e] ? pcrvs[e]->bs0 : NULL;
        for (int k = 0; k < crvs[e]->nbs; ++k, bs = bs->next, pbs = pbs ? pbs->next : NULL) {
            for (int end = 0; end < 2; ++end) {
                double X[3];
                if (ag_bs_end_pt(bs, end, X) < 0)
                    return -1;
                if (ag_v_dist(X, P, 3) <= tol) {
                    if (P3)
                        ag_v_copy(X, P3, 3);
                    if (uv && pbs && ag_bs_end_pt(pbs, end, uv) < 0)
                        return -1;
                    return 1;
                }
            }
        }
    }
    return 0;
}

/* The start of each curve and then the end of each of its pieces are tested, which covers the
   joints between pieces as well. Answers 1, 0 or -1 as for the edges; a null list has no ends and
   gives 0. */
int ag_crvs_end_near(double tol, const AG_CRVS_LIST* list, const double* P)
{
    if (!list)
        return 0;
    for (AG_CRVS* l = list->crvs0; l; l = l->next) {
        AG_CURVE* c = l->crv;
        double S[3];
        if (ag_crv_end_pt(c, 0, S) < 0)
            return -1;
        if (ag_v_dist(S, P, 3) <= tol)
            return 1;
        AG_SPLINE* bs = c->bs0;
        for (int k = 0; k < c->nbs; ++k, bs = bs->next) {
            double E[3];
            if (ag_bs_end_pt(bs, 1, E) < 0)
                return -1;
            if (ag_v_dist(E, P, 3) <= tol)
                return 1;
        }
    }
    return 0;
}

/* A copy of bs to the overlap border: 1, or 0 with err AG_XSS_ERR_MEMORY
 * when the copy or its curve cannot be kept. */
static int add_overlap_crv(AG_XSS_3D_HEADER* hdr, AG_SPLINE* bs, int* err)
{
    /* The border needs its own copy, because the edge curves are freed when the overlap has been
       worked out. */
    AG_SPLINE* copy = ag_bs_copy(bs, NULL, NULL);
    AG_CURVE* c = copy ? ag_crv_from_bs(copy) : NULL;
    if (!c) {
        ag_bs_release(&copy);
        *err = AG_XSS_ERR_MEMORY;
        return 0;
    }
    return ag_xss_crv_add(&hdr->x_crvs_ov, c, err);
}

/* The point of bs at the middle of its range lies on srf within tol. */
static int middle_on(AG_SPLINE* bs, AG_SURFACE* srf, double tol, int* err)
{
    /* One point can speak for a whole piece because the edges were already split where the other
       boundary meets them. A 0 means either off the surface or failed, so callers look at err to
       tell which; err must be 0 on entry. */
    double M[3], uv[2] = {0, 0};
    AG_SRF_PT_REPORT report;
    if (ag_eval_pt(0.5 * (*bs->node0->t + *bs->noden->t), bs, M) < 0) {
        *err = 1;
        return 0;
    }
    /* Its failure is read from *err; the report is filled either way. */
    (void)ag_srf_pt_report(M, srf, tol, uv, &report, err);
    return !*err && report.on_srf == 1 && fabs(report.dist) < tol;
}

/* Answers 1 when the border was worked out, even if it is empty, and 0 with err set on failure.
   A's pieces go first, then those of B that A has not covered, and last the single points, which
   depend on the curves already kept. */
int ag_x_ss_overlap_bnd(AG_XSS_3D_HEADER* hdr, double tol, int* err)
{
    AG_CURVE *ca[4], *cb[4], *pa[4], *pb[4];
    *err = 0;
    AG_BND_OVERLAP* ring = ag_x_bnd_bnd_overlap(hdr->srfA, hdr->srfB, ca, cb, pa, pb, tol, NULL, err);
    int ok = !*err;
    for (int i = 0; i < 4 && ok; ++i) {
        if (!ca[i])
            continue;
        AG_SPLINE* d = ca[i]->bs0;
        for (int k = 0; k < ca[i]->nbs && ok; ++k, d = d->next) {
            AG_BND_OVERLAP* opp = ag_bnd_overlap_find(ring, d, 0, -1);
            if (ag_bnd_overlap_find(ring, d, 0, 1)) {
                ok = add_overlap_crv(hdr, d, err);
            } else if (!opp) {
                /* An unpaired piece belongs to the border only if it lies on B. Being off B is no
                   failure, so ok then depends on err alone. */
                ok = middle_on(d, hdr->srfB, tol, err) ? add_overlap_crv(hdr, d, err) : !*err;
            } else if (!ag_bnd_overlap_find(ring, opp->bsB, 1, 1)) {
                /* This piece is paired only in the opposite direction. It is kept unless its
                   partner on B also runs along another piece of A in the same direction, since
                   that piece is added by the first branch and would double the border here. */
                ok = add_overlap_crv(hdr, d, err);
            }
        }
    }
    for (int j = 0; j < 4 && ok; ++j) {
        if (!cb[j])
            continue;
        AG_SPLINE* e = cb[j]->bs0;
        for (int k = 0; k < cb[j]->nbs && ok; ++k, e = e->next) {
            /* A piece of B paired either way is left to the pass over A, so a shared stretch is
               not entered once from each surface. */
            if (ag_bnd_overlap_find(ring, e, 1, 1) || ag_bnd_overlap_find(ring, e, 1, -1))
                continue;
            ok = middle_on(e, hdr->srfA, tol, err) ? add_overlap_crv(hdr, e, err) : !*err;
        }
    }
    for (int i = 0; i < 4 && ok; ++i) {
        if (!ca[i])
            continue;
        AG_SPLINE* g = ca[i]->bs0;
        for (int k = 0; k < ca[i]->nbs && ok; ++k, g = g->next) {
            double E[3];
            /* A corner where pieces of both boundaries end becomes a point only if no kept curve
               starts or ends there. Squares from (0, 0) to (1, 1) and from (1, 1) to (2, 2) share
               no edge, so (1, 1) is added alone. */
            int meets = ag_bs_end_pt(g, 1, E) < 0 ? -1 : ag_bnd_end_near(E, tol, cb, pb, NULL, NULL);
            int kept = meets > 0 ? ag_crvs_end_near(tol, hdr->x_crvs_ov, E) : 0;
            if (meets < 0 || kept < 0) {
                /* A corner not judged may be a corner lost. */
                *err = AG_XSS_ERR_UNTRACED;
                ok = 0;
            } else if (meets && !kept) {
                ok = ag_xss_pt_add(hdr, E, err);
            }
        }
    }
    /* Reached after success and failure alike, since the loops above stop on ok instead of
       returning. Freeing the ring after the curves does no harm, as that never follows its spline
       pointers. */
    for (int i = 0; i < 4; ++i) {
        free_crv(&ca[i]);
        free_crv(&cb[i]);
        free_crv(&pa[i]);
        free_crv(&pb[i]);
    }
    ag_bnd_overlap_free(&ring);
    return ok;
}
