/* Whole knot vectors for new splines (uniform, from data points, averaged,
 * lofted, respaced by chord length), Greville abscissae, parameter
 * subdivision, a chord-length estimate and the smooth joining of two
 * spline ends. Builders write into an allocated node list: every new knot
 * value gets its own double, and clamped ends share the end double. */
#include "geometry/ag_spline_repr.h"
#include "geometry/curves/ag_spline_internal.h"

/* Frees every knot double of the node list and clears the pointers. */
static void release_knots(AG_SPLINE* bs)
{
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next) {
        if (!q->t)
            continue;
        /* Nodes holding one double stand next to each other, so a run of equal pointers is one
           allocation. The whole run is cleared before the free, and the outer loop then skips its
           other nodes; without that the double would be freed once per node. */
        double* d = q->t;
        for (AG_CNODE* r = q; r && r->t == d; r = r->next)
            r->t = NULL;
        ag_dealloc((void**)&d, sizeof(double));
    }
}

/* The knot doubles a builder will hand out, all had before the spline's
 * own knots are released, so a refused request leaves the spline as it
 * was. */
typedef struct KNOT_POOL {
    /* Entries from used up to n still belong to the pool; those below used have been handed to
       nodes, which own them from then on. */
    double** d;
    int n, used;
} KNOT_POOL;

/* Reports a refused knot vector through the error hook and answers
 * AG_BS_KNOTS_REFUSED. */
static int refused(int detail)
{
    ag_call_error_fn(AG_BS_KNOTS_ERR, detail, 904, 2, NULL);
    return AG_BS_KNOTS_REFUSED;
}

/* A spline that cannot be evaluated where its points are needed: heard
 * once, and the step ends before anything is written from them. */
static int unreadable(int detail)
{
    ag_call_error_fn(AG_BS_KNOTS_ERR, detail, 0, 0, NULL);
    return -1;
}

/* Frees only what was not handed out, then the table itself. A builder calls it after its last
   pool_set, so doubles left over because nodes share knots are returned here. */
static void pool_release(KNOT_POOL* kp)
{
    if (!kp->d)
        return;
    for (int i = kp->used; i < kp->n; ++i)
        ag_dealloc((void**)&kp->d[i], sizeof(double));
    ag_dealloc((void**)&kp->d, sizeof(double*) * (size_t)kp->n);
}

/* n doubles or none: 0, or -1 when a request is refused. */
static int pool_fill(KNOT_POOL* kp, int n)
{
    kp->n = n;
    kp->used = n;
    kp->d = ag_alloc(sizeof(double*) * (size_t)n);
    if (!kp->d)
        return -1;
    /* used counts down so that entries from used to n are exactly those already obtained, which is
       what pool_release frees. With n = 3 and the third request refused, d[2] and d[1] exist, used
       is 1, and both are freed. A full run ends with used at 0, ready for pool_set. */
    for (kp->used = n; kp->used > 0; --kp->used) {
        kp->d[kp->used - 1] = ag_alloc(sizeof(double));
        if (!kp->d[kp->used - 1])
            break;
    }
    if (kp->used == 0)
        return 0;
    pool_release(kp);
    return -1;
}

/* Gives q the pool's next double, holding value. */
static void pool_set(KNOT_POOL* kp, AG_CNODE* q, double value)
{
    /* There is no bound check here, so the count given to pool_fill must cover every call that
       follows. */
    q->t = kp->d[kp->used++];
    *q->t = value;
}

/* Counts from from up to but not including to; a NULL to counts to the end of the list. Passing
   noden->next therefore includes noden. */
static int count_nodes(const AG_CNODE* from, const AG_CNODE* to)
{
    int n = 0;
    for (const AG_CNODE* q = from; q && q != to; q = q->next)
        ++n;
    return n;
}

/* Gives the nodes before node0 and after noden node0's and noden's doubles. */
static void share_end_knots(AG_SPLINE* bs)
{
    /* The pointer is shared, not the value copied: a later write to the end knot moves all its
       clamped copies, and code that compares pointers sees one knot. */
    for (AG_CNODE* q = bs->node0->prev; q; q = q->prev)
        q->t = bs->node0->t;
    for (AG_CNODE* q = bs->noden->next; q; q = q->next)
        q->t = bs->noden->t;
}

/* Entry i is the mean of degree consecutive knots starting at the i-th node of the whole list, one
   entry per control point. A cubic with knots 0, 0, 0, 1, 1, 1 gives 0, 1/3, 2/3, 1. A caller's
   own array is accepted only when *count already equals that number; with a NULL array one is
   allocated and passes to the caller. */
double* ag_bs_greville(const AG_SPLINE* bs, double* array, int* count)
{
    if (!bs || !bs->node0 || !count)
        return NULL;
    int p = bs->degree, N = bs->spans + p;
    if (array && *count != N)
        return NULL;
    if (!array)
        array = ag_alloc_dbl(N);
    if (!array)
        return NULL;
    const AG_CNODE* first = ag_bs_first_node(bs);
    for (int i = 0; i < N; ++i, first = first->next) {
        double sum = 0;
        const AG_CNODE* q = first;
        for (int k = 0; k < p; ++k, q = q->next)
            sum += ag_knot(q);
        array[i] = sum / p;
    }
    *count = N;
    return array;
}

double* ag_params_subdivide(double* array, int* count, const double* values, int n_values, int n)
{
    if (!count || !values || n_values < 1 || n < 1)
        return NULL;
    /* Each gap gives n values and the closing value adds one: values 0, 1, 3 with n = 2 give the
       five results 0, 0.5, 1, 2, 3. */
    int total = n * (n_values - 1) + 1;
    if (array && *count != total)
        return NULL;
    if (!array)
        array = ag_alloc_dbl(total);
    if (!array)
        return NULL;
    int k = 0;
    for (int i = 0; i + 1 < n_values; ++i)
        for (int j = 0; j < n; ++j)
            array[k++] = values[i] + (values[i + 1] - values[i]) * j / n;
    /* The last value is copied and not interpolated, so it is exact. */
    array[k] = values[n_values - 1];
    *count = total;
    return array;
}

int ag_bs_uniform_knots(double a, double b, AG_SPLINE* bs)
{
    if (!bs || !bs->node0 || !bs->noden)
        return -1;
    KNOT_POOL kp;
    /* With form 2 each node of the list gets its own knot and the spacing runs on past both ends;
       otherwise the outer nodes share the end doubles and only node0 to noden need one. */
    int whole = bs->form == 2;
    if (pool_fill(&kp, whole ? count_nodes(ag_bs_first_node(bs), NULL) : count_nodes(bs->node0, bs->noden->next)))
        return refused(1);
    release_knots(bs);
    int s = bs->spans;
    /* For a = 0, b = 2 and four spans the step is 0.5. A whole vector then goes on with -0.5, -1
       before node0 and 2.5, 3 after noden. */
    double e = s > 0 ? (b - a) / s : 0.0;
    int i = 0;
    for (AG_CNODE* q = bs->node0; q != bs->noden; q = q->next, ++i)
        pool_set(&kp, q, a + i * e);
    /* The end takes b itself, since a + s * e could miss it by rounding. */
    pool_set(&kp, bs->noden, b);
    if (whole) {
        i = 1;
        for (AG_CNODE* q = bs->node0->prev; q; q = q->prev, ++i)
            pool_set(&kp, q, a - i * e);
        i = 1;
        for (AG_CNODE* q = bs->noden->next; q; q = q->next, ++i)
            pool_set(&kp, q, b + i * e);
    } else {
        share_end_knots(bs);
    }
    pool_release(&kp);
    bs->node = bs->node0;
    return 0;
}

/* kind picks the step between neighbouring knots: 0 the chord between the points, 1 a unit step, 2
   the square root of the chord, 3 parameters stored after the coordinates in Pw[dim]. The point
   list needs spans + 1 nodes, one for each knot from node0 to noden. */
int ag_bs_knots_from_points(AG_SPLINE* bs, AG_CNODE* points, int kind)
{
    if (!bs || !bs->node0 || !points)
        return -1;
    int s = bs->spans, dim = bs->dim;
    /* With a single span the rescaling of kind 2 would give back the plain chord, so kind 0 has
       the same result. */
    if (kind == 2 && s == 1)
        kind = 0;
    if (kind == 3) {
        const AG_CNODE* q = points;
        /* Stored parameters are used only when each rises by at least ag_tol.param; one that does
           not sends the whole vector to unit steps. This must be settled before the first knot is
           written. */
        for (int j = 0; j < s && q && q->next; ++j, q = q->next)
            if (q->next->Pw[dim] - q->Pw[dim] < ag_tol.param)
                kind = 1;
    }
    KNOT_POOL kp;
    if (pool_fill(&kp, count_nodes(bs->node0, bs->noden->next)))
        return refused(2);
    release_knots(bs);
    pool_set(&kp, bs->node0, kind == 3 ? points->Pw[dim] : 0.0);
    double sum = 0;
    const AG_CNODE* p = points;
    AG_CNODE* q = bs->node0->next;
    for (int j = 1; j <= s; ++j, q = q->next, p = p->next) {
        double prev = ag_knot(q->prev), step = 1.0;
        if (kind == 3) {
            pool_set(&kp, q, p->next->Pw[dim]);
            continue;
        }
        if (kind == 0 || kind == 2) {
            /* The floor keeps the knots rising when two neighbouring points coincide. */
            double d = fmax(ag_v_dist(p->Pw, p->next->Pw, dim), ag_tol.dist);
            sum += d;
            step = kind == 2 ? sqrt(d) : d;
        }
        pool_set(&kp, q, prev + step);
    }
    pool_release(&kp);
    if (kind == 2) {
        /* Square-root steps are stretched so that the vector ends at the total chord length.
           Chords 1 and 4 give knots 0, 1, 3, and the factor 5/3 turns them into 0, 1.667, 5. */
        double last = ag_knot(bs->noden), f = last != 0.0 ? sum / last : 1.0;
        for (q = bs->node0->next; q != bs->noden; q = q->next)
            *q->t *= f;
        *bs->noden->t = sum;
    }
    share_end_knots(bs);
    bs->node = bs->node0;
    return 0;
}

/* Walks all source lists in step with the target's whole node list; each target step is the mean
   of the sources' steps, so steps 1 and 3 give 2. The target must not be one of the sources,
   because its knots are released before theirs are read. */
int ag_bs_average_knots(int count, AG_SPLINE** splines, AG_SPLINE* target)
{
    if (count < 1 || !splines || !target || !target->node0)
        return -1;
    AG_CNODE** at = ag_alloc(sizeof(AG_CNODE*) * (size_t)count);
    KNOT_POOL kp;
    if (!at || pool_fill(&kp, count_nodes(ag_bs_first_node(target), NULL))) {
        if (at)
            ag_dealloc((void**)&at, sizeof(AG_CNODE*) * (size_t)count);
        return refused(3);
    }
    for (int k = 0; k < count; ++k)
        at[k] = ag_bs_first_node(splines[k]);
    release_knots(target);
    AG_CNODE* q = ag_bs_first_node(target);
    pool_set(&kp, q, 0.0);
    for (q = q->next; q; q = q->next) {
        int ok = 1;
        for (int k = 0; k < count; ++k)
            ok = ok && at[k]->next;
        if (!ok)
            break;
        /* Multiplicity follows the first spline: where its next node shares the double, the target
           node shares too and the other splines' steps at that place are not added. */
        if (at[0]->next->t == at[0]->t) {
            q->t = q->prev->t;
        } else {
            double sum = 0;
            for (int k = 0; k < count; ++k)
                sum += ag_knot(at[k]->next) - ag_knot(at[k]);
            pool_set(&kp, q, ag_knot(q->prev) + sum / count);
        }
        for (int k = 0; k < count; ++k)
            at[k] = at[k]->next;
    }
    /* Once any source runs out, the remaining target nodes repeat the last knot. */
    for (; q; q = q->next)
        q->t = q->prev->t;
    pool_release(&kp);
    for (int k = 0; k < count; ++k)
        splines[k]->node = splines[k]->node0;
    ag_dealloc((void**)&at, sizeof(AG_CNODE*) * (size_t)count);
    target->node = target->node0;
    return 0;
}

/* Mean distance between corresponding control points of two splines. */
static double mean_cv_distance(const AG_SPLINE* a, const AG_SPLINE* b)
{
    /* Coordinates are compared as stored, without the weight that follows them. The walk ends with
       the shorter list, and no pairs give 0. */
    double sum = 0;
    int n = 0;
    for (const AG_CNODE *p = a->node0, *q = b->node0; p && q; p = p->next, q = q->next, ++n)
        sum += ag_v_dist(p->Pw, q->Pw, a->dim);
    return n ? sum / n : 0.0;
}

/* The splines form a ring through next, and each knot step is the mean control point distance to
   the following spline. Distances 2 and 3 between three splines give knots 0, 2, 5. */
int ag_bs_loft_knots(AG_SPLINE* splines, AG_SPLINE* target)
{
    if (!splines || !target || !target->node0)
        return -1;
    KNOT_POOL kp;
    if (pool_fill(&kp, count_nodes(target->node0, target->noden->next)))
        return refused(4);
    release_knots(target);
    pool_set(&kp, target->node0, 0.0);
    AG_SPLINE* a = splines;
    AG_CNODE* q = target->node0->next;
    for (; q != target->noden->next; q = q->next, a = a->next) {
        /* The link from the last spline back to the first is not a gap of the loft, so it adds
           nothing. */
        double step = a->next != splines ? mean_cv_distance(a, a->next) : 0.0;
        pool_set(&kp, q, ag_knot(q->prev) + step);
    }
    pool_release(&kp);
    share_end_knots(target);
    target->node = target->node0;
    return 0;
}

/* Respaces the a knots after the cursor bs->node, between that node and the one a + 1 steps on,
   whose knots stay fixed. The caller must set the cursor first, and points should hold one point
   for each moved knot. */
int ag_bs_chord_knots_range(AG_SPLINE* bs, int a, AG_CNODE* points)
{
    if (!bs || !bs->node || a < 1 || !points)
        return -1;
    int dim = bs->dim;
    AG_CNODE *start = bs->node, *end = ag_cnode_step(start, a + 1);
    if (!end)
        return -1;
    double t0 = ag_knot(start), t1 = ag_knot(end);
    double *P0 = ag_alloc_dbl(2 * dim), *cum = ag_alloc_dbl(a + 1);
    if (!P0 || !cum) {
        ag_free_dbl(&P0, 2 * dim);
        ag_free_dbl(&cum, a + 1);
        return refused(5);
    }
    double* P1 = P0 + dim;
    /* Both end points are evaluated before any knot is written, so a failure leaves the knots as
       they were. */
    if (ag_eval_pt(t0, bs, P0) < 0 || ag_eval_pt(t1, bs, P1) < 0) {
        ag_free_dbl(&P0, 2 * dim);
        ag_free_dbl(&cum, a + 1);
        return unreadable(8);
    }
    const double* prev = P0;
    const AG_CNODE* p = points;
    double sum = 0;
    for (int i = 0; i < a && p; ++i, p = p->next) {
        sum += ag_v_dist(prev, p->Pw, dim);
        cum[i] = sum;
        prev = p->Pw;
    }
    sum += ag_v_dist(prev, P1, dim);
    AG_CNODE* q = start->next;
    /* Each knot lies at its share of the chord sum, which includes the last leg to P1. Legs 1, 2,
       1 over the range 0 to 1 give 0.25 and 0.75. When all points coincide the knots fall on t0,
       avoiding a division by zero. */
    for (int i = 0; i < a; ++i, q = q->next)
        *q->t = sum > 0 ? t0 + (t1 - t0) * cum[i] / sum : t0;
    ag_free_dbl(&cum, a + 1);
    ag_free_dbl(&P0, 2 * dim);
    bs->node = start;
    ag_attr_clear(&bs->attributes);
    return 0;
}

/* Adds two chords per non-empty span, through the point at its middle parameter, so a closed curve
   of one span does not measure zero merely because its ends meet. Failure also answers 0.0. */
double ag_bs_chord_length(AG_SPLINE* bs)
{
    if (!bs || !bs->node0)
        return 0.0;
    int dim = bs->dim;
    double* P = ag_alloc_dbl(2 * dim);
    if (!P)
        return 0.0;
    double *Q = P + dim, len = 0;
    int ok = ag_eval_pt(ag_knot(bs->node0), bs, P) >= 0;
    for (AG_CNODE* q = bs->node0; ok && q != bs->noden; q = q->next) {
        double a = ag_knot(q), b = ag_knot(q->next);
        if (!(b > a))
            continue;
        for (int k = 0; k < 2 && ok; ++k) {
            ok = ag_eval_pt(k ? b : (a + b) / 2, bs, Q) >= 0;
            len += ag_v_dist(P, Q, dim);
            /* The end of this chord becomes the start of the next. */
            ag_v_copy(Q, P, dim);
        }
    }
    ag_free_dbl(&P, 2 * dim);
    if (!ok) {
        unreadable(9);
        return 0.0;
    }
    return len;
}

/* Sets an end control point to the point m, keeping the weight. */
static void set_end_cv(AG_SPLINE* bs, int end, const double* m)
{
    double* cv = end ? ag_bs_last_cv(bs) : bs->node0->Pw;
    /* With rat -1 the stored coordinates are already multiplied by the weight, so m must be too:
       weight 2 and m = (1, 3) store (2, 6). */
    if (bs->rat == -1)
        ag_v_scale(cv[bs->dim], m, cv, bs->dim);
    else
        ag_v_copy(m, cv, bs->dim);
    ag_attr_clear(&bs->attributes);
    if (bs->box)
        ag_bs_box_invalidate(bs);
}

/* Answers 0 when the ends were trimmed to meet, 1 when an end derivative is too short to give a
   direction, 2 when the needed shift is too large, and -1 on failure. With 1 and 2 the end control
   points are still moved to the midpoint. */
int ag_bs_join_ends(AG_SPLINE* first, AG_SPLINE* second)
{
    if (!first || !second || first->dim != second->dim)
        return -1;
    int dim = first->dim;
    if (dim > AG_MAX_DIM)
        return -1;
    /* Clamping comes first because set_end_cv moves the curve's end by moving its end control
       point, which holds only for a clamped end. */
    if (ag_bs_clamp_ends(first, 1) == 4 || ag_bs_clamp_ends(second, -1) == 4)
        return -1;
    double q[AG_MAX_DIM], dq[AG_MAX_DIM], r[AG_MAX_DIM], dr[AG_MAX_DIM], m[AG_MAX_DIM];
    double e1 = ag_knot(first->noden), s2 = ag_knot(second->node0);
    if (ag_eval_d1_left(e1, first, q, dq) < 0 || ag_eval_d1(s2, second, r, dr) < 0)
        return unreadable(10);
    ag_v_mid(q, r, m, dim);
    double lq = ag_v_len2(dq, dim), lr = ag_v_len2(dr, dim);
    int result = 0;
    if (lq < ag_tol.dist2 || lr < ag_tol.dist2) {
        result = 1;
    } else {
        /* Projects the way from each end to the midpoint onto the derivative there, giving a
           parameter shift to first order. For q = (0, 0), m = (0.5, 0) and dq = (2, 0) it is 1 / 4
           = 0.25. */
        double d1 = ag_v_dot_diff(m, q, dq, dim) / lq, d2 = ag_v_dot_diff(m, r, dr, dim) / lr;
        double last = e1 - ag_knot(first->noden->prev), firstspan = ag_knot(second->node0->next) - s2;
        /* The linear estimate holds only near the end, so a shift of more than a quarter of the
           end span is turned down. */
        if (fabs(d1) > last / 4 || fabs(d2) > firstspan / 4) {
            result = 2;
        } else {
            /* Trimming moves the end knots by d1 and d2; writing e1 and s2 back afterwards keeps
               both parameter ranges as they were. */
            if (ag_bs_trim_end(first, e1 + d1) < 0 || ag_bs_trim_start(second, s2 + d2) < 0)
                return -1;
            *first->noden->t = e1;
            *second->node0->t = s2;
            if (ag_bs_end_pt(first, 1, q) < 0 || ag_bs_end_pt(second, 0, r) < 0)
                return unreadable(10);
            double h = ag_v_dist(r, m, dim), l = ag_v_dist(q, m, dim);
            if (h + l <= ag_tol.eps10)
                ag_v_mid(q, r, m, dim);
            else
                ag_v_lin_comb(h / (h + l), q, l / (h + l), r, m, dim);
        }
    }
    set_end_cv(first, 1, m);
    set_end_cv(second, 0, m);
    return result;
}
