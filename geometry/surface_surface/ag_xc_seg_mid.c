/* The middle of a traced segment: the intersection point found from (u, v)
 * guesses on the cubic through the segment's ends, between two surfaces in
 * the tracer's cutting plane, or between a plane and a surface on the line
 * in the plane across the chord. A guess that leads nowhere is retried
 * nearer the start before the search gives up. */
#include "geometry/ag_xc_segment.h"

#include "geometry/ag_fit_samples.h"
#include "geometry/ag_ssx_newton.h"
#include "geometry/ag_surface_invert.h"
#include "geometry/ag_surface_local.h"

#define SOLVE_TOL 1e-8
#define SHORT_DIRECTION 1e-6

static const double fractions[] = {0.5, 0.25, 0.125, 0.0625};
enum { TRIES = sizeof fractions / sizeof fractions[0] };

/* One surface's (u, v) entries of a segment (1 A, 2 B). */
typedef struct seg_side {
    double *uv0, *d0, *uvm, *dm, *uv1, *d1;
} seg_side;

static seg_side side_of(const AG_XC_SEG* seg, int which)
{
    if (which == 1)
        return (seg_side){seg->uvA0, seg->dA0, seg->uvAm, seg->dAm, seg->uvA1, seg->dA1};
    return (seg_side){seg->uvB0, seg->dB0, seg->uvBm, seg->dBm, seg->uvB1, seg->dB1};
}

static void hermite_guess(const seg_side* s, double f, double* uv)
{
    ag_uv_hermite_at(f, s->uv0, s->d0, s->uv1, s->d1, uv);
}

/* Point, partials and unit normal at the record's (u, v), into its
 * buffers; 0 when the surface cannot be evaluated or has no normal. */
static int rec_normal(AG_SSX_REC* rec)
{
    return ag_srf_eval_normal(rec->uv[0], rec->uv[1], rec->srf, rec->P, rec->Su, rec->Sv, rec->N) >= 0;
}

/* The unit (u, v) direction whose image under the record's partials runs
 * along T; 0 (err set) when the partials give none. */
static int uv_dir(const double* T, const AG_SSX_REC* rec, double* d, int* err)
{
    int status = 0;
    ag_srf_tan_to_uv(T, rec->Su, rec->Sv, d, &status);
    if (status && err)
        *err = status;
    return status == 0;
}

static void copy_uv(double* to, const double* from) { to[0] = from[0], to[1] = from[1]; }

int ag_xc_seg_mid_ssx(const double* p, const double* n, AG_SSX_REC* evalA, AG_SSX_REC* evalB, AG_XC_SEG* seg, int* err)
{
    if (!p || !n || !evalA || !evalB || !seg)
        return 0;
    seg_side a = side_of(seg, 1), b = side_of(seg, 2);
    for (int i = 0; i < TRIES; ++i) {
        double f = fractions[i], out[3], T[3], dA[2], dB[2];
        hermite_guess(&a, f, evalA->uv);
        hermite_guess(&b, f, evalB->uv);
        if (ag_ssx_correct(evalA, evalB, p, n, out, SOLVE_TOL) <= 0)
            continue;
        if (!rec_normal(evalA) || !rec_normal(evalB))
            return 0;
        /* Parallel normals leave the curve no direction here. */
        if (ag_v_unit_normal(evalB->N, evalA->N, T) != 0)
            return 0;
        if (!uv_dir(T, evalA, dA, err) || !uv_dir(T, evalB, dB, err))
            return 0;
        ag_v_mid(evalA->P, evalB->P, seg->Pm, 3);
        ag_v_copy(T, seg->Tm, 3);
        copy_uv(a.uvm, evalA->uv);
        copy_uv(a.dm, dA);
        copy_uv(b.uvm, evalB->uv);
        copy_uv(b.dm, dB);
        *seg->tm = *seg->t0 + f * (*seg->t1 - *seg->t0);
        return 1;
    }
    return 0;
}

/* Where the line through X along D meets the record's surface, from the
 * (u, v) guess in the record; power forms are met span by span. */
static int line_hit(AG_SSX_REC* rec, const double* X, const double* D)
{
    AG_LSX_REC hit = {0};
    hit.srf = rec->srf;
    hit.box = rec->uvbox;
    copy_uv(hit.uv, rec->uv);
    int power = rec->srf->stype == AG_POWER || rec->srf->stype == AG_POWER01;
    int r = power ? ag_line_srf_newton_span(&hit, X, D, SOLVE_TOL) : ag_line_srf_newton(&hit, X, D, SOLVE_TOL);
    if (r <= 0)
        return 0;
    copy_uv(rec->uv, hit.uv);
    return 1;
}

int ag_xc_seg_mid_plane(int side, AG_SSX_REC* evalA, AG_SSX_REC* evalB, AG_SURFACE* planeA, AG_SURFACE* planeB,
                        double tol, AG_XC_SEG* seg, int* err)
{
    if ((side != 1 && side != 2) || !evalA || !evalB || !seg)
        return 0;
    AG_SSX_REC* flat = side == 1 ? evalA : evalB;
    AG_SSX_REC* other = side == 1 ? evalB : evalA;
    AG_SURFACE* plane = side == 1 ? planeA : planeB;
    if (!plane)
        plane = flat->srf;
    if (!plane || !other->srf)
        return 0;
    seg_side ps = side_of(seg, side), os = side_of(seg, 3 - side);
    const double* NA = side == 1 ? flat->N : other->N;
    const double* NB = side == 1 ? other->N : flat->N;

    /* The search runs in the plane, across the chord. */
    double centre[3], chord[3], D[3];
    if (ag_srf_center_normal(plane, centre, flat->N) < 0)
        return 0;
    ag_v_sub(seg->P1, seg->P0, chord, 3);
    ag_v_cross(flat->N, chord, D);
    double len = ag_v_len(D, 3);
    if (len <= SHORT_DIRECTION)
        return 0;
    ag_v_scale(1.0 / len, D, D, 3);

    double f = 0.0;
    for (int i = 0; i < TRIES && f == 0.0; ++i) {
        double X[3], T[3], dm[2];
        ag_v_add_scaled(seg->P0, fractions[i], chord, X, 3);
        hermite_guess(&os, fractions[i], other->uv);
        if (!line_hit(other, X, D) || !rec_normal(other) || ag_v_unit_normal(NB, NA, T) != 0)
            continue;
        if (!uv_dir(T, other, dm, err))
            return 0;
        ag_v_copy(other->P, seg->Pm, 3);
        ag_v_copy(T, seg->Tm, 3);
        copy_uv(os.uvm, other->uv);
        copy_uv(os.dm, dm);
        /* The class is stored in the segment. */
        (void)ag_xc_seg_bulge_3d(tol, X, seg, D);
        double s0 = ag_v_dist(seg->P0, seg->Pm, 3), s1 = ag_v_dist(seg->Pm, seg->P1, 3);
        *seg->tm = *seg->t0 + (*seg->t1 - *seg->t0) * s0 / (s0 + s1);
        f = fractions[i];
    }
    if (f == 0.0)
        return 0;

    /* The plane's own (u, v) and direction of the middle. */
    double uv[2], duv[2];
    int status = 0;
    hermite_guess(&ps, f, uv);
    if (!ag_srf_param_of_pt(plane, seg->Pm, &uv[0], &uv[1], tol, &status)) {
        if (status && err)
            *err = status;
        return 0;
    }
    int r = ag_srf_dir_to_uv(plane, seg->Tm, uv[0], uv[1], duv, &status);
    if (status) {
        if (err)
            *err = status;
        return 0;
    }
    if (!r)
        return 0;
    copy_uv(ps.uvm, uv);
    copy_uv(ps.dm, duv);
    return r;
}
