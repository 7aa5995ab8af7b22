/* Seams and poles of (u, v) points: on a closed surface one 3D point has
 * two parameter values along the seam, and at a pole a whole edge maps to
 * one point. A (u, v) curve that follows a 3D curve must pick the value
 * that keeps it continuous and inside the domain; these routines answer
 * where a point's partner is, which way a tangent leaves it, which side
 * faces the rest of the curve, and reconcile the two ends and the middle. */
#include <math.h>

#include "geometry/ag_srf_project.h"

/* Parameter distance within which a point is on a seam exactly. */
#define SEAM_EXACT 1e-10
/* Fraction of the domain within which a point may be on the seam when the
 * surface points on both sides coincide. */
#define SEAM_NEAR 0.001
/* A tangent component below this runs along the seam. */
#define ALONG 0.01
/* Parameter distance within which a point is on a domain edge outright. */
#define EDGE_EXACT 1e-8
/* Fraction of the domain within which parameters snap onto knots. */
#define KNOT_SNAP 1e-7

/* A failed evaluation at either point counts as not near, so callers then raise no seam flag from
   it. */
int ag_srf_pts_near(double tol, double u, double v, const double* uv, AG_SURFACE* srf)
{
    double P[3], Q[3];
    if (ag_eval_srf_pt(u, v, srf, P) < 0 || ag_eval_srf_pt(uv[0], uv[1], srf, Q) < 0)
        return 0;
    return ag_v_dist(P, Q, 3) <= tol;
}

/* The seam flag of x in one direction: 1 near the minimum, 2 near the
 * maximum; exact tests first, the near test only when asked. */
static int seam_flag(double x, double lo, double hi, int near, const AG_SRF_PROJ* ctx, const double* uv, int along_u)
{
    if (!near) {
        if (fabs(x - lo) < SEAM_EXACT)
            return 1;
        if (fabs(x - hi) < SEAM_EXACT)
            return 2;
        return 0;
    }
    /* The near test runs in space: a point close to one edge is compared with the surface point on
       the opposite edge, the other parameter held. With a domain of 0 to 6 the band is 0.006, so u
       = 0.004 is flagged 1 only if S(6, v) lies within twice the context tolerance of S(0.004, v). */
    double band = SEAM_NEAR * (hi - lo), tol = 2.0 * ctx->tol;
    if (fabs(x - lo) < band && ag_srf_pts_near(tol, along_u ? hi : uv[0], along_u ? uv[1] : hi, uv, ctx->srf))
        return 1;
    if (fabs(x - hi) < band && ag_srf_pts_near(tol, along_u ? lo : uv[0], along_u ? uv[1] : lo, uv, ctx->srf))
        return 2;
    return 0;
}

/* Answers 1 when either direction is flagged; partner, fu and fv may each be null. The two
   directions are judged separately, so at a corner of a surface closed both ways both flags are
   set and the partner is the diagonally opposite corner. */
int ag_uv_seam_partner(const AG_SRF_PROJ* ctx, const double* uv, double* partner, int* fu, int* fv)
{
    int su = 0, sv = 0;
    const AG_SURFACE* srf = ctx->srf;
    if (srf->formu || srf->formv) {
        if (srf->formu)
            su = seam_flag(uv[0], ctx->umin, ctx->umax, 0, ctx, uv, 1);
        if (srf->formv)
            sv = seam_flag(uv[1], ctx->vmin, ctx->vmax, 0, ctx, uv, 0);
        /* The near test costs surface evaluations, so it is tried only where the exact one found
           nothing. */
        if (srf->formu && !su)
            su = seam_flag(uv[0], ctx->umin, ctx->umax, 1, ctx, uv, 1);
        if (srf->formv && !sv)
            sv = seam_flag(uv[1], ctx->vmin, ctx->vmax, 1, ctx, uv, 0);
    }
    /* A flagged coordinate goes to the opposite edge itself, not to a shifted value: with u from 0
       to 6, a flagged u of 0.004 has the partner 6, not 6.004. An unflagged coordinate is copied. */
    if (partner) {
        partner[0] = su == 1 ? ctx->umax : su == 2 ? ctx->umin : uv[0];
        partner[1] = sv == 1 ? ctx->vmax : sv == 2 ? ctx->vmin : uv[1];
    }
    if (fu)
        *fu = su;
    if (fv)
        *fv = sv;
    return su || sv;
}

/* Codes: 0 not on a seam, 1 the tangent leads into the domain, 2 it leads out of it, 3 it runs
   along the seam. With x = 0, d = -0.5, L = 3 and lo = 0, y is -1.5 and the code is 2. */
static int dir_code(int flag, double x, double d, double L, double lo, double hi)
{
    if (!flag)
        return 0;
    if (fabs(d) < ALONG)
        return 3;
    double y = x + L * d;
    return y < lo || y > hi ? 2 : 1;
}

void ag_uv_seam_dir(const AG_SRF_PROJ* ctx, const double* uv, const double* duv, int* cu, int* cv)
{
    int fu = 0, fv = 0;
    *cu = *cv = 0;
    if (!ag_uv_seam_partner(ctx, uv, NULL, &fu, &fv))
        return;
    /* Half the shorter span keeps the trial step from reaching the opposite edge while the
       tangent's components are at most 1 in size, so code 2 then means leaving over the near edge. */
    double L = 0.5 * fmin(ctx->umax - ctx->umin, ctx->vmax - ctx->vmin);
    *cu = dir_code(fu, uv[0], duv[0], L, ctx->umin, ctx->umax);
    *cv = dir_code(fv, uv[1], duv[1], L, ctx->vmin, ctx->vmax);
}

/* Moves uv across the seam when uv2 lies in the other half of a closed direction. On a domain of 0
   to 10, uv = 0 with uv2 = 8 becomes 10, while uv2 = 3 leaves it at 0. The jump ends on the edge
   wherever x stood in its half, so it is meant for a coordinate already on the seam. A value
   exactly in the middle decides nothing. */
int ag_uv_seam_side_toward(AG_SURFACE* srf, double* uv, const double* uv2)
{
    double d[4];
    if (ag_domain(srf, d) < 0)
        return 0;
    int moved = 0;
    for (int k = 0; k < 2; ++k) {
        if (!(k == 0 ? srf->formu : srf->formv))
            continue;
        double lo = d[k], hi = d[k + 2], m = 0.5 * (lo + hi), x = uv[k];
        if (x < m && m < uv2[k])
            x = hi;
        else if (x > m && m > uv2[k])
            x = lo;
        if (x != uv[k])
            uv[k] = x, moved = 1;
    }
    return moved;
}

/* The curve's point and tangent at t projected without a guess. */
static int sample(AG_SRF_PROJ* ctx, double t, double* P, double* uv, double* duv)
{
    double T[3];
    if (!ctx->crv || ag_eval_d1(t, ctx->crv, P, T) < 0)
        return -1;
    uv[0] = uv[1] = 0.0;
    return ag_srf_pt_project_ctx(ctx, P, T, 0, uv, duv);
}

int ag_uv_end_side_near(AG_SRF_PROJ* ctx, double t0, double tmid, double t1, int at_end, double* uv)
{
    /* The sample sits a tenth of the way from the chosen end to tmid: for 0, 5, 10 it is 0.5 at
       the start and 9.5 at the end. If it cannot be projected, uv stays as it was. */
    double t = at_end ? t1 - 0.1 * (t1 - tmid) : t0 + 0.1 * (tmid - t0), P[3], s[2], ds[2];
    if (sample(ctx, t, P, s, ds) < 0)
        return 0;
    return ag_uv_seam_side_toward(ctx->srf, uv, s);
}

int ag_uv_end_side_from_inside(AG_SRF_PROJ* ctx, int near_start, double t0, double t1, double* uv)
{
    double partner[2];
    int fu = 0, fv = 0;
    if (!ag_uv_seam_partner(ctx, uv, partner, &fu, &fv))
        return 0;
    double s[2] = {0.0, 0.0}, ds[2];
    int code = -1;
    /* Two samples at most, 1% and then 10% into the interval. The first one that projects and that
       edge snapping would not move is taken, since a sample still at an edge says little about the
       side. */
    for (double f = 0.01; f < 0.5; f *= 10.0) {
        double t = near_start ? t0 + f * (t1 - t0) : t1 - f * (t1 - t0), P[3];
        code = sample(ctx, t, P, s, ds);
        /* Snapping works on a copy: only its answer matters here, and s keeps the projected value. */
        double snapped[2] = {s[0], s[1]};
        if (code >= 0 && !ag_uv_snap_edges(ctx->tol, 1, P, snapped, 1, 1, NULL, ctx->srf))
            break;
    }
    s[0] = ag_srf_snap_u(ctx->srf, s[0], KNOT_SNAP);
    s[1] = ag_srf_snap_v(ctx->srf, s[1], KNOT_SNAP);
    /* A positive projection code can end the loop above, but only 0 is good enough to move the
       end. */
    if (code != 0)
        return 0;
    int sfu = 0, sfv = 0, fix_u, fix_v;
    /* A sample that is itself on a seam cannot choose a side in that direction. Only a corner end
       can still be settled, and only in the direction where the sample is off the seam; a sample
       on both seams settles nothing. */
    if (ag_uv_seam_partner(ctx, s, NULL, &sfu, &sfv)) {
        if (!(fu && fv))
            return 0;
        fix_u = sfv && !sfu;
        fix_v = sfu && !sfv;
    } else {
        fix_u = ctx->srf->formu && fu;
        fix_v = ctx->srf->formv && fv;
    }
    int moved = 0;
    /* The partner must be strictly closer to the sample: for uv = 0, partner 10 and sample 9 the
       distances are 1 and 9, so the end moves to 10. */
    for (int k = 0; k < 2; ++k)
        if ((k == 0 ? fix_u : fix_v) && fabs(s[k] - partner[k]) < fabs(s[k] - uv[k]) && uv[k] != partner[k]) {
            uv[k] = partner[k];
            moved = 1;
        }
    return moved;
}

/* One direction of ag_uv_snap_edges: the target value, whether it is a
 * pole, and 1 when there is one. */
static int snap_target(double tol, int exact, const double* p, const double* uv, int along_u, AG_SURFACE* srf,
                       const double* d, double* target, int* pole)
{
    /* In the pole masks bit 1 stands for the minimum edge and bit 2 for the maximum, so *pole is
       zero or nonzero rather than 0 or 1. */
    int k = along_u ? 0 : 1, closed = along_u ? srf->formu : srf->formv, poles = along_u ? srf->poleu : srf->polev;
    double x = uv[k], lo = d[k], hi = d[k + 2], c = fabs(x - lo), e = fabs(x - hi);
    if (closed && exact != 1)
        tol *= 2.0;
    /* Parameters this close to an edge decide by themselves, without looking at p or evaluating
       the surface. */
    if (c < e && c < EDGE_EXACT) {
        *target = lo, *pole = poles & 1;
        return 1;
    }
    if (e < c && e < EDGE_EXACT) {
        *target = hi, *pole = poles & 2;
        return 1;
    }
    double Pmin[3], Pmax[3];
    if (ag_eval_srf_pt(along_u ? lo : uv[0], along_u ? uv[1] : lo, srf, Pmin) < 0 ||
        ag_eval_srf_pt(along_u ? hi : uv[0], along_u ? uv[1] : hi, srf, Pmax) < 0)
        return 0;
    double ends = ag_v_dist(Pmin, Pmax, 3);
    /* On an open direction whose two edges nearly meet, the tolerance shrinks to a tenth of the
       gap so that it cannot reach both: with tol 0.01 and a gap of 0.05 it becomes 0.005. With no
       gap it is 0 and nothing snaps. */
    if (!closed && ends < 10.0 * tol)
        tol = 0.1 * ends;
    double a = ag_v_dist(p, Pmin, 3), b = ag_v_dist(p, Pmax, 3);
    /* The edge must be more than twice as near as the other one both in space and in parameter.
       Where the two edge points coincide, a equals b and neither distance test can pass; only the
       parameter test above then snaps. */
    if (a < 0.5 * b && e > 2.0 * c && a < tol) {
        *target = lo, *pole = poles & 1;
        return 1;
    }
    if (b < 0.5 * a && c > 2.0 * e && b < tol) {
        *target = hi, *pole = poles & 2;
        return 1;
    }
    return 0;
}

/* Answers whether uv changed, not whether it is on an edge: a point already exactly on a pole
   gives 0 while *code is still set. A null p stands for the surface point at uv itself. */
int ag_uv_snap_edges(double tol, int exact, const double* p, double* uv, int do_u, int do_v, int* code, AG_SURFACE* srf)
{
    if (code)
        *code = 0;
    double d[4];
    if (!srf || ag_domain(srf, d) < 0)
        return 0;
    double S[3];
    if (!p) {
        if (ag_eval_srf_pt(uv[0], uv[1], srf, S) < 0)
            return 0;
        p = S;
    }
    double tu = 0.0, tv = 0.0;
    int pu = 0, pv = 0;
    int su = do_u && snap_target(tol, exact, p, uv, 1, srf, d, &tu, &pu);
    int sv = do_v && snap_target(tol, exact, p, uv, 0, srf, d, &tv, &pv);
    double u = uv[0], v = uv[1];
    /* When both directions have a target but one is a pole, only the pole's coordinate is snapped,
       u first if both are. Away from poles both snap, into the corner. */
    if (su && (!sv || pu))
        u = tu;
    else if (su && sv) {
        if (!pv)
            u = tu;
        v = tv;
    } else if (sv)
        v = tv;
    /* Pole codes: 1 at the u minimum, 2 at the v maximum, 3 at the u maximum, 4 at the v minimum,
       0 for none. */
    if (code) {
        if (su && pu)
            *code = tu == d[0] ? 1 : 3;
        else if (sv && pv)
            *code = tv == d[1] ? 4 : 2;
    }
    int changed = u != uv[0] || v != uv[1];
    uv[0] = u;
    uv[1] = v;
    return changed;
}

/* Merges the two direction codes into one and names the coordinate it came from, 1 for u and 2 for
   v. At the start the larger code wins. At the finish 3 wins, otherwise the smaller nonzero code.
   Ties go to u. For cu = 1 and cv = 2 the start gives code 2 from v, the finish code 1 from u. */
void ag_seam_codes_combine(int cv, int cu, int at_start, int* code, int* coord)
{
    /* (code, coord) by rows cu and columns cv, 0..3. */
    static const int start[4][4][2] = {{{0, 0}, {1, 2}, {2, 2}, {3, 2}},
                                       {{1, 1}, {1, 1}, {2, 2}, {3, 2}},
                                       {{2, 1}, {2, 1}, {2, 1}, {3, 2}},
                                       {{3, 1}, {3, 1}, {3, 1}, {3, 1}}};
    static const int finish[4][4][2] = {{{0, 0}, {1, 2}, {2, 2}, {3, 2}},
                                        {{1, 1}, {1, 1}, {1, 1}, {3, 2}},
                                        {{2, 1}, {1, 2}, {2, 1}, {3, 2}},
                                        {{3, 1}, {3, 1}, {3, 1}, {3, 1}}};
    if (cu < 0 || cu > 3 || cv < 0 || cv > 3) {
        *code = 0;
        if (coord)
            *coord = 0;
        return;
    }
    const int* r = at_start ? start[cu][cv] : finish[cu][cv];
    *code = r[0];
    if (coord)
        *coord = r[1];
}

void ag_seam_codes_combine2(const int* start_codes, const int* end_codes, int* codes, int* coords)
{
    /* The code pairs are stored u first, but the combiner takes v first, hence the swapped
       indices. */
    ag_seam_codes_combine(start_codes[1], start_codes[0], 1, &codes[0], coords ? &coords[0] : NULL);
    ag_seam_codes_combine(end_codes[1], end_codes[0], 0, &codes[1], coords ? &coords[1] : NULL);
}

void ag_uv_corner_fix_end(const AG_SRF_PROJ* ctx, double* end, const double* start, int efu, int efv, int fu, int fv)
{
    /* Equal flags mean the start is at the min-min or max-max corner. An end on the start's u edge
       then goes to the opposite one: from a start at (0, 0) with u up to 6, it gets u = 6. */
    if (fu == fv) {
        if (efv && efv != fv)
            end[1] = start[1];
        if (efu == fu)
            end[0] = fu == 1 ? ctx->umax : ctx->umin;
    } else {
        if (efu && efu != fu)
            end[0] = start[0];
        if (efv == fv)
            end[1] = fv == 1 ? ctx->vmin : ctx->vmax;
    }
}

void ag_uv_corner_fix_start(const AG_SRF_PROJ* ctx, double* start, const double* end, int sfu, int sfv, int fu, int fv)
{
    /* Here it is v that changes edge at such a corner, where the end's routine changes u. */
    if (fu == fv) {
        if (sfu && sfu != fu)
            start[0] = end[0];
        if (sfv == fv)
            start[1] = fv == 1 ? ctx->vmax : ctx->vmin;
    } else {
        if (sfv && sfv != fv)
            start[1] = end[1];
        if (sfu == fu)
            start[0] = fu == 1 ? ctx->umin : ctx->umax;
    }
}

/* The combined code of one end from its direction codes. */
static int end_code(const AG_SRF_PROJ* ctx, const double* uv, const double* duv, int at_start)
{
    int cu, cv, code;
    ag_uv_seam_dir(ctx, uv, duv, &cu, &cv);
    ag_seam_codes_combine(cv, cu, at_start, &code, NULL);
    return code;
}

/* Answers 2 when the whole curve runs along a seam, 1 when an end given by the caller was moved,
   else 0. Points and codes in r are updated in place, and a free end can move without showing in
   the result. */
int ag_uv_ends_reconcile(AG_UV_ENDS* r)
{
    AG_SRF_PROJ* ctx = r->ctx;
    int mfu = 0, mfv = 0;
    /* The flags carry the whole answer; the result is only their union. */
    (void)ag_uv_seam_partner(ctx, r->uvm, NULL, &mfu, &mfv);
    /* Both ends are fixed here, so only the middle point may change sides, and it follows the
       start. */
    if (r->code0 && r->codem && r->code1 && r->given0 && r->given1) {
        if (mfu)
            r->uvm[0] = r->uv0[0];
        else if (mfv)
            r->uvm[1] = r->uv0[1];
    }
    if (r->code0 == 3 && r->codem == 3 && r->code1 == 3) {
        if (r->given0 && r->given1)
            return 2;
        int sfu = 0, sfv = 0, efu = 0, efv = 0;
        (void)ag_uv_seam_partner(ctx, r->uv0, NULL, &sfu, &sfv);
        (void)ag_uv_seam_partner(ctx, r->uv1, NULL, &efu, &efv);
        /* The given end decides: the other end and the middle take its seam coordinate, so all
           three lie on one edge. The moved end's code is then computed anew. */
        if (r->given0) {
            if (sfu && sfv)
                ag_uv_corner_fix_end(ctx, r->uv1, r->uv0, efu, efv, sfu, sfv);
            else if (sfu)
                r->uv1[0] = r->uvm[0] = r->uv0[0];
            else if (sfv)
                r->uv1[1] = r->uvm[1] = r->uv0[1];
            r->code1 = end_code(ctx, r->uv1, r->duv1, 0);
        } else if (r->given1) {
            if (efu && efv)
                ag_uv_corner_fix_start(ctx, r->uv0, r->uv1, sfu, sfv, efu, efv);
            else if (efu)
                r->uv0[0] = r->uvm[0] = r->uv1[0];
            else if (efv)
                r->uv0[1] = r->uvm[1] = r->uv1[1];
            r->code0 = end_code(ctx, r->uv0, r->duv0, 1);
        } else if (mfu) {
            /* With neither end given, the edge is chosen so that the domain lies to the left of
               the curve: rising v takes the u maximum, and rising u below takes the v minimum. */
            double u = r->uv1[1] > r->uv0[1] ? ctx->umax : ctx->umin;
            r->uv0[0] = r->uvm[0] = r->uv1[0] = u;
        } else if (mfv) {
            double v = r->uv1[0] > r->uv0[0] ? ctx->vmin : ctx->vmax;
            r->uv0[1] = r->uvm[1] = r->uv1[1] = v;
        }
        return 2;
    }
    /* An end off the seam needs no choice of side, and two given ends leave none to make. */
    if (r->code0 == 0 || r->code1 == 0 || (r->given0 && r->given1))
        return 0;
    int result = 0;
    if (ag_uv_end_side_near(ctx, r->t0, r->tm, r->t1, 0, r->uv0)) {
        r->code0 = end_code(ctx, r->uv0, r->duv0, 1);
        result = r->given0 ? 1 : 0;
    }
    if (ag_uv_end_side_near(ctx, r->t0, r->tm, r->t1, 1, r->uv1)) {
        r->code1 = end_code(ctx, r->uv1, r->duv1, 0);
        if (r->given1)
            return 1;
    }
    return result;
}
