/* Cutting a 3D curve on a surface into pieces at every seam and pole it
 * crosses, each piece with its (u, v) curve: marching along the curve by
 * seam codes, zooming in on where the code changes, fixing the pieces' end
 * (u, v) on edges, seams and poles, and collecting the pairs in a ring. */
#include <math.h>

#include "geometry/ag_numeric.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_surface_closest.h"

/* Parameter steps below this are a point. */
#define STEP_MIN 1e-10
/* Pieces shorter than this are dropped in strict mode. */
#define STRICT_MIN_LEN 1e-5
/* Depth of the projection and lifting fits. */
#define FIT_DEPTH 10
/* Squared (u, v) length of a line along an edge too short to keep. */
#define SPECK2 1e-12
/* A curve cut into more pieces than this is taken as a runaway march. */
#define MAX_PIECES 1000

int ag_crv_seam_refine(AG_SURFACE* srf, double tol, double t_lo, int c_lo, double t_hi, int c_hi, AG_SPLINE* bs)
{
    if (c_lo == -2 || c_hi == -2)
        return -2;
    int n = 3 * bs->degree;
    for (int pass = 0; pass < 6; ++pass) {
        double h = (t_hi - t_lo) / (n + 1);
        if (h < STEP_MIN)
            break;
        double prev = t_lo;
        int changed = 0;
        for (int i = 1; i <= n && !changed; ++i) {
            double s = t_lo + i * h, uv[2];
            int c = ag_crv_seam_code(bs, s, srf, tol, uv);
            if (c == -2)
                return -2;
            if (c != c_lo) {
                t_lo = prev, t_hi = s, c_hi = c, changed = 1;
            } else
                prev = s;
        }
        if (!changed) {
            if (c_hi == c_lo || pass == 5)
                return c_lo;
            t_lo = prev;
        }
    }
    return c_hi;
}

/* One code sample of the march. */
typedef struct {
    double t, uv[2];
    int c;
} SAMPLE;

static int sample_at(AG_SPLINE* B, double t, AG_SURFACE* srf, double tol, SAMPLE* s)
{
    s->t = t;
    s->c = ag_crv_seam_code(B, t, srf, tol, s->uv);
    return s->c;
}

/* The seam-jump test, in strict mode also taking a changed code with an
 * edge bit as the jump. */
static int jump_between(AG_SURFACE* srf, const SAMPLE* prev, const SAMPLE* cur)
{
    if (ag_state.seam_strict && cur->c != prev->c && cur->c > 0 && (cur->c & 15))
        return cur->c;
    return ag_srf_seam_jump(srf, cur->uv, prev->c, prev->uv);
}

/* Off the surface, inside, or on an edge that is neither a seam nor a
 * pole: codes whose changes are only crossings of the domain's border. */
static int plain_code(int c) { return c == -1 || c == 0 || (c > 0 && !(c & 32) && (c & 5) != 5 && (c & 10) != 10); }

int ag_bs_seam_march(AG_SPLINE* B, AG_SURFACE* srf, double tol, double ts, const double* uvs, int cs, double* tc,
                     double* uvc, int* cc)
{
    double d[2];
    if (ag_bs_domain(B, d) < 0)
        return -2;
    SAMPLE lo = {ts, {uvs[0], uvs[1]}, cs}, hi;
    if (sample_at(B, d[1], srf, tol, &hi) == -2)
        return -2;
    int R = (cs == -1 || cs == 0 || (cs > 0 && (cs & 16))) ? cs : ag_crv_seam_refine(srf, tol, ts, cs, d[1], hi.c, B);
    if (R == -2)
        return -2;
    int n = 3 * B->degree, budget = 5;
    for (int windows = 0;; ++windows) {
        if (windows > budget)
            break;
        double h = (hi.t - lo.t) / (n + 1);
        if (h < STEP_MIN)
            break;
        SAMPLE prev = lo, before = lo, s = lo;
        int change = 0;
        for (int i = 1; i <= n; ++i) {
            if (sample_at(B, lo.t + i * h, srf, tol, &s) == -2)
                return -2;
            if (s.c != R && s.c != lo.c)
                change = 1;
            else if (R == 0) {
                int j = jump_between(srf, &prev, &s);
                if (j > 0 && (j & 32)) {
                    change = 1;
                    if (windows == budget)
                        budget = 10;
                } else if (j > 0) {
                    change = 1;
                    s.c = j;
                }
            }
            if (change)
                break;
            before = prev;
            prev = s;
        }
        if (change) {
            lo = prev, hi = s;
            continue;
        }
        /* No change in the window: s is its last sample. */
        if (s.c == R && s.c == hi.c) {
            if (ag_state.seam_strict && jump_between(srf, &s, &hi) != hi.c) {
                hi = s;
            }
            break;
        }
        if (s.c == R) {
            lo = s;
        } else {
            lo = before;
            hi = s;
        }
    }
    /* The windows stop a power of their step short of where the stretch's
     * code changes; halving the last bracket down to the step floor, to
     * where that code ends, makes a piece reach the edge its foot reaches
     * (onto the surface, off it, onto an edge or away from one). */
    if (lo.c == R && hi.c != R && plain_code(lo.c) && plain_code(hi.c))
        for (int i = 0; i < 64 && hi.t - lo.t > STEP_MIN; ++i) {
            SAMPLE m;
            if (sample_at(B, 0.5 * (lo.t + hi.t), srf, tol, &m) == -2)
                return -2;
            if (m.c == lo.c)
                lo = m;
            else
                hi = m;
        }
    *tc = hi.t;
    uvc[0] = hi.uv[0], uvc[1] = hi.uv[1];
    *cc = hi.c;
    return R;
}

int ag_crv_seam_march(AG_CURVE* crv, AG_SURFACE* srf, double tol, double ts, const double* uvs, int cs, double* tc,
                      double* uvc, int* cc)
{
    AG_SPLINE* bs = crv->bs0;
    for (int i = 0; bs && i < crv->nbs; ++i, bs = bs->next) {
        double d[2];
        if (ag_bs_domain(bs, d) < 0)
            return -2;
        if (i == 0)
            d[0] -= STEP_MIN;
        if (ts >= d[0] && ts < d[1])
            return ag_bs_seam_march(bs, srf, tol, ts, uvs, cs, tc, uvc, cc);
    }
    return -2;
}

/* 1 when the piece is a speck at a pole corner: both end (u, v) move to the
 * corner and code receives 32 plus the pole edges' bits there. */
int ag_crv_pole_piece(AG_CURVE* piece, AG_SURFACE* srf, double tol, double* uv0, double* uv1, int* code)
{
    if (!srf->poleu && !srf->polev)
        return 0;
    AG_BOX* box = ag_crv_box(piece);
    double d4[4], P0[3], P1[3], C[3];
    if (!box || ag_domain(srf, d4) < 0 || ag_crv_end_pt(piece, 0, P0) != 0 || ag_crv_end_pt(piece, 1, P1) != 0)
        return 0;
    double diag[3];
    ag_v_sub(box->max, box->min, diag, 3);
    if (ag_v_len(diag, 3) > tol)
        return 0;
    for (int high = 0; high < 2; ++high) {
        int bu = high ? 2 : 1, bv = bu;
        int bits = ((srf->poleu & bu) ? (high ? 4 : 1) : 0) | ((srf->polev & bv) ? (high ? 8 : 2) : 0);
        if (!bits)
            continue;
        double u = d4[high ? 2 : 0], v = d4[high ? 3 : 1];
        if (ag_eval_srf_pt(u, v, srf, C) < 0)
            continue;
        if (ag_v_dist(P0, C, 3) <= tol && ag_v_dist(P1, C, 3) <= tol) {
            uv0[0] = uv1[0] = u, uv0[1] = uv1[1] = v;
            *code = 32 | bits;
            return 1;
        }
    }
    return 0;
}

/* The piece's parameter step inward from its ends. */
static double inner_step(AG_CURVE* piece, const double* ab) { return (ab[1] - ab[0]) / (12 * piece->bs0->degree + 1); }

/* The projection of the piece's point at t, or -1. */
static int project_at(AG_CURVE* piece, double t, AG_SURFACE* srf, double* uv)
{
    double P[3];
    if (ag_eval_d1(t, piece, P, NULL) < 0)
        return -1;
    return ag_srf_closest_param_guess(srf, P, 0, uv) < 0 ? -1 : 0;
}

/* On a seam in coordinate k: the side (min or max) where the projection at
 * t_in lies, when it is in the first or last quarter. */
static void seam_side(AG_CURVE* piece, double t_in, AG_SURFACE* srf, const double* d4, int k, double* uv)
{
    double w[2];
    if (project_at(piece, t_in, srf, w) < 0)
        return;
    double lo = d4[k], len = d4[k + 2] - d4[k];
    if (w[k] < lo + len / 4)
        uv[k] = lo;
    else if (w[k] > lo + 3 * len / 4)
        uv[k] = d4[k + 2];
}

/* Both end (u, v) of a piece along the edge or seam of code R: the edge's
 * coordinate set exactly, seam sides taken from inside the piece. */
void ag_pcrv_fix_edge_ends(AG_CURVE* piece, AG_SURFACE* srf, int R, const double* ab, double* uv0, double* uv1)
{
    double d4[4];
    if (ag_domain(srf, d4) < 0)
        return;
    double h = inner_step(piece, ab);
    for (int k = 0; k < 2; ++k) {
        int bits = (R >> k) & 5; /* 1 the minimum, 4 the maximum, 5 the seam */
        if (bits == 1)
            uv0[k] = uv1[k] = d4[k];
        else if (bits == 4)
            uv0[k] = uv1[k] = d4[k + 2];
        else if (bits == 5) {
            seam_side(piece, ab[0] + h, srf, d4, k, uv0);
            seam_side(piece, ab[1] - h, srf, d4, k, uv1);
        }
    }
}

/* One end (step > 0 the start, < 0 the end) of an interior piece: at a pole
 * the coordinate that is undefined there is extrapolated from two inner
 * projections, on a seam the side is taken from inside. */
static void fix_end(AG_CURVE* piece, AG_SURFACE* srf, const double* d4, double t, double step, int code, double* uv)
{
    if (code <= 0)
        return;
    if (code & 32) {
        /* A collapsed u edge leaves v undefined, a v edge u. */
        int k = (code & 5) ? 1 : 0;
        double w1[2], w2[2];
        if (project_at(piece, t + step, srf, w1) == 0 && project_at(piece, t + 2 * step, srf, w2) == 0)
            uv[k] = 2 * w1[k] - w2[k];
        return;
    }
    for (int k = 0; k < 2; ++k)
        if ((((code >> k) & 5) == 5) && (k ? srf->formv : srf->formu) >= 1)
            seam_side(piece, t + step, srf, d4, k, uv);
}

void ag_pcrv_fix_ends(AG_CURVE* piece, AG_SURFACE* srf, const double* ab, int c0, double* uv0, int c1, double* uv1)
{
    double d4[4];
    if (ag_domain(srf, d4) < 0)
        return;
    double h = inner_step(piece, ab);
    fix_end(piece, srf, d4, ab[0], h, c0, uv0);
    fix_end(piece, srf, d4, ab[1], -h, c1, uv1);
}

/* A failure of the pieces that nothing beneath has reported. */
static void pieces_failed(int detail) { ag_call_error_fn(AG_CRV_PIECES_ERR, detail, 904, 2, NULL); }

/* The (u, v) curve of one piece and its pair in the ring; the piece is
 * taken (in a pair or freed). 0, or the AG_CRV_PIECES_ detail of what
 * could not be made. */
static int add_piece(AG_CURVE* piece, AG_SURFACE* srf, int keep3d, double tol, int R, int c0, double* uv0, int c1,
                     double* uv1, AG_CPAIR** ring)
{
    void* ob = piece;
    double ab[2];
    int bad = ag_crv_get_domain(piece, ab) != 0;
    if (bad || R == -1 || (R > 0 && (R & 32)) ||
        (ag_state.seam_strict && ag_crv_length(piece, tol, NULL) < STRICT_MIN_LEN)) {
        ag_free(&ob);
        return bad ? AG_CRV_PIECES_INPUT : 0;
    }
    AG_CURVE* pcrv = NULL;
    if (R > 0) {
        ag_pcrv_fix_edge_ends(piece, srf, R, ab, uv0, uv1);
        pcrv = ag_crv_line_params(ab[0], ab[1], uv0, uv1, 2);
    } else {
        ag_pcrv_fix_ends(piece, srf, ab, c0, uv0, c1, uv1);
        AG_SPLINE* bs = NULL;
        int rc = ag_crv_project_to_srf(srf, piece, ab[0], uv0, NULL, ab[1], uv1, NULL, tol, FIT_DEPTH, &bs);
        if (rc != 0 || !bs) {
            void* b = bs;
            ag_free(&b);
            ag_free(&ob);
            return AG_CRV_PIECES_NO_FIT;
        }
        pcrv = ag_crv_from_bs(bs);
        if (!pcrv) {
            void* b = bs;
            ag_free(&b);
            ag_free(&ob);
            return AG_CRV_PIECES_RECORD;
        }
    }
    if (pcrv && !keep3d) {
        /* The pair's 3D piece is the lifted image: one that cannot be made
         * fails the cut, never leaves the piece off the surface. */
        AG_SPLINE* lifted = NULL;
        AG_CURVE* c = NULL;
        int fitted =
            ag_srf_uv_crv_image(pcrv, srf, ab[0], NULL, NULL, ab[1], NULL, NULL, tol, FIT_DEPTH, &lifted) == 0 && lifted;
        if (fitted)
            c = ag_crv_from_bs(lifted);
        if (!c) {
            ag_free((void**)&lifted);
            ag_free((void**)&pcrv);
            ag_free(&ob);
            return fitted ? AG_CRV_PIECES_RECORD : AG_CRV_PIECES_NO_FIT;
        }
        ag_free(&ob);
        ob = piece = c;
    }
    /* Only a speck of a line along an edge is dropped; a pcurve or pair
     * that could not be made fails the cut. */
    int made = pcrv && ag_cpair_append(ring, pcrv, piece);
    if (!made) {
        void* p = pcrv;
        ag_free(&p);
        ag_free(&ob);
    }
    if (made || (!pcrv && R > 0 && ag_v_dist2(uv0, uv1, 2) <= SPECK2))
        return 0;
    return AG_CRV_PIECES_RECORD;
}

int ag_crv_project_pieces(AG_CURVE* crv, AG_SURFACE* srf, int keep3d, double tol, AG_CPAIR** ring)
{
    void* rest = crv;
    double d[2], uvs[2];
    int detail = AG_CRV_PIECES_INPUT;
    tol = fmax(tol, 1e-6);
    if (!crv || !srf || !ring || ag_crv_get_domain(crv, d) != 0)
        goto fail;
    double ts = d[0];
    int cs = ag_crv_seam_code(crv, ts, srf, tol, uvs);
    detail = AG_CRV_PIECES_NO_CODE;
    if (cs == -2)
        goto fail;
    for (int pieces = 0; rest; ++pieces) {
        double tc, uvc[2];
        int cc;
        detail = pieces < MAX_PIECES ? AG_CRV_PIECES_NO_CODE : AG_CRV_PIECES_RUNAWAY;
        int R = pieces < MAX_PIECES ? ag_crv_seam_march(crv, srf, tol, ts, uvs, cs, &tc, uvc, &cc) : -2;
        if (R == -2)
            goto fail;
        AG_CURVE* piece = NULL;
        if (tc >= d[1] - STEP_MIN) {
            piece = crv;
            rest = NULL;
        } else {
            if (ag_crv_split_at(crv, tc, &piece) != 0) {
                detail = 0; /* the cut has reported it */
                goto fail;
            }
            detail = AG_CRV_PIECES_RECORD;
            if (!piece)
                goto fail;
            if (piece == crv)
                rest = NULL;
        }
        if (!(R > 0 && (R & 32)) && ag_crv_pole_piece(piece, srf, tol, uvs, uvc, &cc))
            R = cs = cc;
        /* The pair's ends may be moved onto edges; the next piece starts
         * from what was found. */
        double e0[2] = {uvs[0], uvs[1]}, e1[2] = {uvc[0], uvc[1]};
        detail = add_piece(piece, srf, keep3d, tol, R, cs, e0, cc, e1, ring);
        if (detail)
            goto fail;
        ts = tc, cs = cc;
        uvs[0] = uvc[0], uvs[1] = uvc[1];
        /* At a junction of splines the tangent ahead, not the one behind,
         * says whether the next stretch runs along its edge. */
        double w[2];
        int ahead = rest && cs > 0 ? ag_crv_seam_code(crv->bs0, ts, srf, tol, w) : -1;
        if (ahead >= 0 && (ahead | 16) == (cs | 16))
            cs = ahead;
    }
    return 0;
fail:
    if (detail)
        pieces_failed(detail);
    /* The curve is consumed: what is left of it goes too. */
    ag_free(&rest);
    return -1;
}

int ag_crvs_project(AG_CRVS_LIST* list, AG_SURFACE* srf, int keep3d, double tol, AG_CPAIR** ring)
{
    int failed = 0;
    for (AG_CRVS* l = list ? list->crvs0 : NULL; l; l = l->next) {
        if (!l->crv)
            return failed;
        AG_CURVE* copy = ag_crv_copy(l->crv, NULL);
        if (!copy) {
            pieces_failed(AG_CRV_PIECES_RECORD);
            return 1;
        }
        if (ag_crv_project_pieces(copy, srf, keep3d, tol, ring) != 0)
            failed = 1;
    }
    return failed;
}

int ag_pcrv_lift_pair(AG_CURVE* pcrv, AG_SURFACE* srf, double tol, AG_CPAIR** ring)
{
    void* p = pcrv;
    double ab[2];
    AG_SPLINE* bs = NULL;
    if (!pcrv || !srf || ag_crv_get_domain(pcrv, ab) != 0) {
        ag_free(&p);
        pieces_failed(AG_CRV_PIECES_INPUT);
        return 1;
    }
    if (ag_srf_uv_crv_image(pcrv, srf, ab[0], NULL, NULL, ab[1], NULL, NULL, fmax(tol, 1e-6), FIT_DEPTH, &bs) != 0 ||
        !bs) {
        ag_free((void**)&bs);
        ag_free(&p);
        pieces_failed(AG_CRV_PIECES_NO_FIT);
        return 1;
    }
    AG_CURVE* crv = ag_crv_from_bs(bs);
    if (!crv || !ag_cpair_append(ring, pcrv, crv)) {
        void* c = crv;
        if (!crv)
            ag_free((void**)&bs);
        ag_free(&c);
        ag_free(&p);
        pieces_failed(AG_CRV_PIECES_RECORD);
        return 1;
    }
    return 0;
}

int ag_pcrvs_lift(AG_CRVS_LIST* list, AG_SURFACE* srf, double tol, AG_CPAIR** ring)
{
    if (!list)
        return 0;
    if (ag_crvs_list_split_at_kinks(list) < 0)
        return 1; /* the split has reported it */
    int failed = 0;
    for (AG_CRVS* l = list->crvs0; l; l = l->next) {
        if (!l->crv)
            return failed;
        AG_CURVE* copy = ag_crv_copy(l->crv, NULL);
        if (!copy) {
            pieces_failed(AG_CRV_PIECES_RECORD);
            return 1;
        }
        failed |= ag_pcrv_lift_pair(copy, srf, tol, ring) != 0;
    }
    return failed;
}
