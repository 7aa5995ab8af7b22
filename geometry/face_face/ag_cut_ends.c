/* Cut ends at one vertex: the sector test on directions and on curves,
 * the angular order of the ends in the face's (u, v) plane, where the
 * cycle starts, and the pairwise joining of the ends. */
#include "geometry/ag_cut_link.h"
#include "geometry/ag_intersect.h"

#include <math.h>
#include <string.h>

/* Puts the cut ends that meet at a vertex into angular order and joins neighbouring ones into
   longer cuts. ag_ends_sort inserts the ends one by one, asking ag_end_cmp which gap an end falls
   in; that question passes through dir_between and ag_crv_dirs_between down to ag_dirs_between,
   which works on plain vectors. ag_ends_first then picks where the cycle opens, and ag_ends_link
   walks the ring from there, so it must be given the ring that sorting returned. Failures travel
   through err, since 0 is also a valid comparison result. */
#define EPS 2.220446049250313e-16
#define SQRT_EPS 1.4901161193847656e-08
#define SIN_HALF_DEGREE 8.726535498373935e-03
#define MODULE 904
#define LEVEL 2

static void report(int code, int detail, int* err) { ag_call_error_fn(code, detail, MODULE, LEVEL, err); }

static double triple(const double* n, const double* a, const double* b)
{
    double c[3];
    ag_v_cross(a, b, c);
    return ag_v_dot(n, c, 3);
}

/* |k - (k.n) n|, negated when n.(d x k_perp) has the sign neg_when. */
static double signed_curvature(const double* d, const double* k, const double* n, int neg_when)
{
    /* Only the part of k perpendicular to n counts, so the bending of a 3D curve is measured
       within the plane of the sector. */
    double kp[3];
    ag_v_add_scaled(k, -ag_v_dot(k, n, 3), n, kp, 3);
    double kappa = ag_v_len(kp, 3);
    double s = triple(n, d, kp);
    return (neg_when > 0 ? s > 0.0 : s < 0.0) ? -kappa : kappa;
}

static void lift(const double* in, double* out, int dim)
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = dim == 3 ? in[2] : 0.0;
}

/* Takes a as the direction arriving at the vertex and b as the one leaving it, and tests whether c
   points to the left of that path, seen against n. Returns 0 outside, 1 inside, 2 when c runs back
   along a, 3 when it runs along b, 4 for both, and -4 for a bad dim. With a = (1,0) and b = (0,1)
   the sector spans 90 to 180 degrees, so c = (-1,1) gives 1 and c = (1,-1) gives 0. */
int ag_dirs_between(const double* a, const double* ka, const double* b, const double* kb, const double* n,
                    const double* c, const double* kc, int sense, int dim)
{
    if (dim != 2 && dim != 3)
        return -4;
    if (sense > 0) {
        double mc[3];
        ag_v_neg(c, mc, dim);
        /* Reversing a curve leaves its curvature vector unchanged, so kc goes through as it is;
           the negated sense ends the recursion after one level. */
        return ag_dirs_between(a, ka, b, kb, n, mc, kc, -sense, dim);
    }
    static const double Z[3] = {0, 0, 1};
    double A[3], B[3], C[3], N[3];
    lift(a, A, dim);
    lift(b, B, dim);
    lift(c, C, dim);
    if (n)
        ag_v_copy(n, N, 3);
    else
        ag_v_copy(Z, N, 3);
    const double tol = SQRT_EPS * 1e-4;
    int pab = ag_v_parallel(A, B, tol, 3);
    int pca = ag_v_parallel(C, A, tol, 3);
    int pcb = ag_v_parallel(C, B, tol, 3);
    double ca = 0.0, cb = 0.0, cc = 0.0;
    /* Curvature only decides ties between directions. If one of the three vectors is absent, all
       the values stay 0 and tied directions count as coincident. */
    if ((pab == -1 || pca == -1 || pcb == 1) && ka && kb && kc) {
        double KA[3], KB[3], KC[3];
        lift(ka, KA, dim);
        lift(kb, KB, dim);
        lift(kc, KC, dim);
        /* The sign rule for a is the opposite of that for b and c because a points into the
           vertex. Afterwards all three values are positive when the curve, followed away from the
           vertex, bends to its left. */
        ca = signed_curvature(A, KA, N, 1);
        cb = signed_curvature(B, KB, N, -1);
        cc = signed_curvature(C, KC, N, -1);
    }
    if (pab == -1) {
        /* The tolerance is relative to the curvatures, so for three straight ends it is 0 and
           their equal zero curvatures still match. */
        double w = SQRT_EPS * (fabs(ca) + fabs(cb) + fabs(cc));
        int along = pca == -1 || pcb == 1;
        if (fabs(cb - ca) <= w)
            return along && (fabs(cc - ca) <= w || fabs(cc - cb) <= w) ? 4 : 1;
        if (along) {
            if (fabs(cc - ca) <= w)
                return 2;
            if (fabs(cc - cb) <= w)
                return 3;
            return (cc > ca && cc < cb) || (cc > cb && cc < ca);
        }
        /* Both bounds leave in the same direction and c does not, so the sector is either a sliver
           or nearly the full turn. It is the full turn when b bends at least as far left as a. */
        return ca <= cb;
    }
    if (pca == -1) {
        if (fabs(cc - ca) <= SQRT_EPS * (fabs(ca) + fabs(cc)))
            return 2;
        /* An end bending further left than a has already passed the sector's last bound: ca = 0
           and cc = 0.5 give 0, while cc = -0.5 gives 1. */
        return ca <= cc ? 0 : 1;
    }
    if (pcb == 1) {
        if (fabs(cc - cb) <= SQRT_EPS * (fabs(cb) + fabs(cc)))
            return 3;
        return cc <= cb ? 0 : 1;
    }
    /* A c parallel to a bound counts as on its inner side, so rounding in the triple product
       cannot throw it out. */
    int inA = pca != 0 || triple(N, A, C) >= 0.0;
    int inB = pcb != 0 || triple(N, B, C) >= 0.0;
    /* On a left turn the sector is under 180 degrees and c must lie left of both directions;
       otherwise it is wider and being left of either one is enough. */
    if (pab == 0 && triple(N, A, B) > 0.0)
        return inA && inB;
    return inA || inB;
}

/* Unit tangent (away from the point) and curvature vector of a curve. */
static int away_frame(void* crv, double t, int ends_here, const double* n, int dim, double* T, double* K)
{
    double P[3];
    /* The side argument takes the derivatives from within the curve at whichever of its ends is
       evaluated. */
    if (ag_eval_frenet(t, crv, ends_here ? -1 : 1, P, T, K) != 0)
        return 1;
    if (ends_here)
        ag_v_neg(T, T, dim);
    if (dim == 3) {
        double lim = SIN_HALF_DEGREE < 0.01 ? SIN_HALF_DEGREE : 0.01;
        /* In 3D the tangent must lie within about half a degree of the plane of n, otherwise
           angles measured around n would mean little. */
        if (fabs(ag_v_dot(T, n, 3)) > lim)
            return 5;
    }
    return 0;
}

/* Flags a coincidence with A or B through coinc_a and coinc_b and still returns 1 for it. On
   failure it returns -1; err is left untouched on success, so the caller has to clear it first. */
int ag_crv_dirs_between(int flag, const double* n, int flipc, double ta, void* A, int fa, double tb, void* B, int fb,
                        double tc, void* C, int* coinc_a, int* coinc_b, int* err)
{
    static const double Z[3] = {0, 0, 1};
    const double* N = n ? n : Z;
    *coinc_a = *coinc_b = 0;
    int dim = ag_dim(A);
    if (dim != ag_dim(B) || dim != ag_dim(C)) {
        *err = 1;
        return -1;
    }
    if (dim < 2 || dim > 3) {
        *err = dim < 2 ? 2 : 3;
        return -1;
    }
    double Ta[3], Ka[3], Tb[3], Kb[3], Tc[3], Kc[3];
    void* crv[3] = {A, B, C};
    double t[3] = {ta, tb, tc};
    int f[3] = {fa, fb, flipc};
    double* T[3] = {Ta, Tb, Tc};
    double* K[3] = {Ka, Kb, Kc};
    for (int i = 0; i < 3; ++i) {
        int r = away_frame(crv[i], t[i], f[i], N, dim, T[i], K[i]);
        if (r) {
            *err = 10 * (i + 1) + r;
            return -1;
        }
    }
    double negA[3];
    /* The tangent of A points away from the vertex, while ag_dirs_between wants its first
       direction arriving. */
    ag_v_neg(Ta, negA, dim);
    int r = ag_dirs_between(negA, Ka, Tb, Kb, N, Tc, Kc, flag, dim);
    switch (r) {
    case 0:
    case 1:
        return r;
    case 2:
        *coinc_a = 1;
        return 1;
    case 3:
        *coinc_b = 1;
        return 1;
    case 4:
        *coinc_a = *coinc_b = 1;
        return 1;
    default:
        *err = 113;
        return -1;
    }
}

/* The 2D curve of a cut end at its vertex, oriented away from it. */
typedef struct end_dir {
    void* crv;
    double t;
    /* Nonzero when t is the upper end of the domain, where the tangent must be reversed to point
       away from the vertex. */
    int ends_here;
} end_dir;

static int curve_end_dir(AG_CURVE* pedge, int at_end, end_dir* d)
{
    double dom[2];
    if (!pedge || ag_crv_domain(pedge, dom) != 0)
        return 0;
    d->crv = pedge;
    d->t = at_end ? dom[1] : dom[0];
    d->ends_here = at_end;
    return 1;
}

static int cut_end_dir(const AG_CUT_END* e, end_dir* d)
{
    const AG_TEDL* r = e->side ? e->cut->tedl1 : e->cut->tedl0;
    return r && r->te && curve_end_dir(r->te->pedge, e->side, d);
}

/* Whether x lies between y and z in the kept order: clockwise in (u, v)
 * (the sector counter-clockwise from z to y), mirrored on a flipped
 * face. */
static int dir_between(const end_dir* x, const end_dir* y, const end_dir* z, int flipnorm, int* err)
{
    const end_dir* a = flipnorm ? z : y;
    const end_dir* b = flipnorm ? y : z;
    int ca = 0, cb = 0, e = 0;
    int r = ag_crv_dirs_between(0, NULL, x->ends_here, a->t, a->crv, a->ends_here, b->t, b->crv, b->ends_here, x->t,
                                x->crv, &ca, &cb, &e);
    if (r < 0) {
        *err = 1;
        return 0;
    }
    int cy = flipnorm ? cb : ca, cz = flipnorm ? ca : cb;
    if (!r)
        return 0;
    return cy && cz ? -3 : cy ? -1 : cz ? -2 : 1;
}

/* A failure also returns 0, the value for "not between", so err must be checked before the result
   is used. */
int ag_end_cmp(AG_CUT_END* x, AG_CUT_END* y, AG_CUT_END* z, int flipnorm, int* err)
{
    end_dir dx, dy, dz;
    int e = 0;
    int r = 0;
    if (!cut_end_dir(x, &dx) || !cut_end_dir(y, &dy) || !cut_end_dir(z, &dz))
        e = 1;
    else
        r = dir_between(&dx, &dy, &dz, flipnorm, &e);
    if (e) {
        report(7740, 1, err);
        return 0;
    }
    return r;
}

/* The ends of a ring from its first, at most n. */
static int ring_array(AG_CUT_END* ring, AG_CUT_END** out, int n)
{
    int m = 0;
    AG_CUT_END* e = ring;
    if (e)
        do {
            out[m++] = e;
            e = e->next;
        } while (e != ring && m < n);
    return m;
}

/* An insertion sort on a circle: each end goes into the first gap between placed neighbours that
   holds it. The first two need no test, as two ends have only one cyclic order. The ring is
   relinked only after every comparison has succeeded. */
AG_CUT_END* ag_ends_sort(int count, AG_CUT_END** ring, AG_TEDGE* before, int flipnorm, int* err)
{
    if (!ring || !*ring || count < 1)
        return ring ? *ring : NULL;
    AG_CUT_END* local[16];
    AG_CUT_END** all = count <= 8 ? local : ag_alloc(2 * (size_t)count * sizeof *all);
    if (!all) {
        report(7737, 1, err);
        return NULL;
    }
    /* One block serves both halves: the ends in their old ring order, then the sorted ones. */
    AG_CUT_END** placed = all + count;
    int n = ring_array(*ring, all, count);
    int m = 0, failed = 0;
    for (int k = 0; k < n && !failed; ++k) {
        AG_CUT_END* x = all[k];
        int pos = m;
        for (int i = 0; m >= 2 && i < m; ++i) {
            int zi = (i + 1) % m, e = 0;
            int r = ag_end_cmp(x, placed[i], placed[zi], flipnorm, &e);
            if (e) {
                failed = 1;
                break;
            }
            if (r == 1) {
                pos = i + 1;
                break;
            }
            if (r == -1 || r == -3) { /* with y: a start after it, a finish before */
                pos = x->side == 0 ? i + 1 : i;
                break;
            }
            if (r == -2) { /* with z */
                /* A finish goes just before z and a start just after it. With m = 3 and i = 2, z
                   is placed[0], so a finish is appended at 3 and a start goes in at 1. */
                pos = x->side == 1 ? i + 1 : zi + 1;
                break;
            }
        }
        memmove(placed + pos + 1, placed + pos, (size_t)(m - pos) * sizeof *placed);
        placed[pos] = x;
        ++m;
    }
    AG_CUT_END* first = NULL;
    if (failed) {
        report(7737, 1, err);
    } else {
        for (int i = 1; i < m; ++i)
            ag_end_move(placed[i], placed[i - 1], 1);
        int e = 0;
        first = ag_ends_first(before, m, placed[0], flipnorm, &e);
        if (e || !first) {
            report(7737, 2, err);
            first = NULL;
        } else {
            *ring = first;
        }
    }
    if (all != local)
        ag_dealloc((void**)&all, 2 * (size_t)count * sizeof *all);
    return first;
}

AG_CUT_END* ag_ends_first(AG_TEDGE* before, int count, AG_CUT_END* ring, int flipnorm, int* err)
{
    if (!ring)
        return NULL;
    if (count == 1)
        return ring;
    /* Without a boundary the cycle must open on a finish, because ag_ends_link pairs a finish with
       the start that follows it. */
    if (!before)
        return ring->side == 1 ? ring : ring->next;
    AG_CUT_END* e = ring;
    for (int i = 0; i < count; ++i, e = e->next) {
        /* A finish with eonf1 set opens the cycle and a start with eonf0 set closes it, so
           ag_ends_link ties neither of them to the boundary tedges. */
        if (e->side == 1 && e->cut->tedl1 && e->cut->tedl1->eonf1)
            return e;
        if (e->side == 0 && e->cut->tedl0 && e->cut->tedl0->eonf0)
            return e->next;
    }
    /* The boundary tedge before the vertex, turned away from it: the
     * cycle starts at the first end past it. */
    end_dir bd;
    if (!curve_end_dir(before->pedge, !flipnorm, &bd)) {
        report(7741, 1, err);
        return NULL;
    }
    e = ring;
    for (int i = 0; i < count; ++i, e = e->next) {
        end_dir dy, dz;
        int fail = 0;
        if (!cut_end_dir(e, &dy) || !cut_end_dir(e->next, &dz)) {
            report(7741, 1, err);
            return NULL;
        }
        int r = dir_between(&bd, &dy, &dz, flipnorm, &fail);
        if (fail) {
            report(7741, 1, err);
            return NULL;
        }
        if (r == 0)
            continue;
        /* An end that coincides with the boundary tedge belongs last in the cycle, so the cycle
           opens just after it; a start in that place is refused. */
        AG_CUT_END* at = r == -2 ? e->next : e;
        if (r < 0 && at->side == 0) {
            report(7741, 2, err);
            return NULL;
        }
        return r == -2 ? e->next->next : e->next;
    }
    report(7741, 3, err);
    return NULL;
}

int ag_ends_link(AG_CUT_END* ring, AG_CUT** cuts, int count, AG_TEDGE* before, AG_TEDGE* after, int* err)
{
    if (!ring || count < 1)
        return 0;
    AG_CUT_END* local[8];
    AG_CUT_END** all = count <= 8 ? local : ag_alloc((size_t)count * sizeof *all);
    if (!all) {
        report(7738, 1, err);
        return -1;
    }
    int n = ring_array(ring, all, count);
    int lo = 0, hi = n - 1, result = 0;
    /* A leading start and a trailing finish have no partner and take the boundary tedges instead.
       Sides 0, 1, 0, 1 leave lo = 1 and hi = 2, a single pair to join. */
    if (all[0]->side == 0) {
        ag_tedl_set_ote(all[0]->cut->tedl0, 0, before, 1);
        lo = 1;
    }
    if (hi >= lo && all[hi]->side == 1) {
        ag_tedl_set_ote(all[hi]->cut->tedl1, 1, after, 0);
        --hi;
    }
    if ((hi - lo + 1) % 2 != 0)
        result = -1;
    /* All pairs are checked before the first join, so a wrong order leaves the cuts unjoined. */
    for (int i = lo; i + 1 <= hi && !result; i += 2)
        if (all[i]->side != 1 || all[i + 1]->side != 0)
            result = -1;
    for (int i = lo; i + 1 <= hi && !result; i += 2) {
        AG_CUT* A = all[i]->cut;
        AG_CUT* freed = ag_cut_join(A, all[i + 1]->cut, A, cuts);
        /* The join may free the second cut while later ends still refer to it; they are redirected
           to the surviving cut before the loop reaches them. */
        for (int j = i + 2; freed && j < n; ++j)
            if (all[j]->cut == freed)
                all[j]->cut = A;
    }
    if (result)
        report(7738, 1, err);
    if (all != local)
        ag_dealloc((void**)&all, (size_t)count * sizeof *all);
    return result;
}
