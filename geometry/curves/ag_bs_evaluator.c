/* The exact evaluator a spline may carry in its property list: its record,
 * copies that point back at their master, and the services that fall back
 * to sampling where the record leaves an entry empty. */
#include <math.h>
#include <string.h>

#include "geometry/ag_curve.h"
#include "geometry/curves/ag_spline_internal.h"

/* Builds a record and its table of entries but does not attach them to bs; the caller does that
   with ag_attr_set, as ag_bs_evaluator_copy does below. Returns NULL with nothing left allocated
   when either allocation fails. */
AG_BS_EVALUATOR* ag_bs_evaluator_new(AG_SPLINE* bs, double value, int integer, AG_BS_EVALUATOR* master, void* user,
                                     ag_bs_evaluator_fn evaluate, int (*release)(AG_BS_EVALUATOR*))
{
    AG_BS_EVALUATOR* rec = ag_alloc(sizeof *rec);
    AG_BS_EVALUATOR_ENTRIES* entries = rec ? ag_alloc(sizeof *entries) : NULL;
    if (!entries) {
        if (rec)
            ag_dealloc((void**)&rec, sizeof *rec);
        return NULL;
    }
    /* The services below test entries such as copy, exact_box and chord_measures for NULL to
       choose their fallback, so the table must start zeroed. */
    memset(entries, 0, sizeof *entries);
    entries->evaluate = evaluate;
    entries->release = release;
    rec->object = bs;
    rec->value = value;
    rec->integer = integer;
    /* A record that is its own master owns the release call; ag_bs_evaluator_free compares these
       two pointers to decide. */
    rec->master = master ? master : rec;
    rec->user = user;
    rec->entries = entries;
    return rec;
}

static AG_BS_EVALUATOR* record_of(const AG_SPLINE* bs)
{
    if (!bs || !bs->attributes)
        return NULL;
    /* The lookup takes the address of a list head, so it gets a local one and the const spline's
       own head stays out of its reach. */
    AG_ATTR* head = bs->attributes;
    return ag_attr_get(&head, AG_ATTR_BS_EVALUATOR);
}

int ag_bs_has_evaluator(const AG_SPLINE* bs) { return record_of(bs) != NULL; }

ag_bs_evaluator_fn ag_bs_evaluator_entry(const AG_SPLINE* bs)
{
    AG_BS_EVALUATOR* rec = record_of(bs);
    return rec && rec->entries ? rec->entries->evaluate : NULL;
}

/* Returns 2 when there is no record or no evaluate entry; otherwise the result is the evaluator's
   own. */
int ag_bs_evaluator_eval(double t, int n, AG_SPLINE* bs, double** values)
{
    ag_bs_evaluator_fn fn = ag_bs_evaluator_entry(bs);
    return fn ? fn(t, n, bs, values) : 2;
}

/* Returns 0 once other carries a record and 1 on failure, including when bs has none. A copy entry
   in the table takes over the whole job, attaching included. */
int ag_bs_evaluator_copy(AG_SPLINE* bs, AG_SPLINE* other, int mode)
{
    AG_BS_EVALUATOR* src = record_of(bs);
    if (!src || !other)
        return 1;
    if (src->entries && src->entries->copy)
        return src->entries->copy(bs, other, mode);
    AG_BS_EVALUATOR* rec = ag_bs_evaluator_new(other, src->value, src->integer, src, src->user, NULL, NULL);
    if (!rec)
        return 1;
    /* The table is copied by value, which replaces the two NULLs passed above and lets each record
       free its own table. The release pointer comes along too, but the master link keeps the copy
       from calling it. */
    if (src->entries)
        *rec->entries = *src->entries;
    if (ag_attr_set(&other->attributes, rec, AG_ATTR_BS_EVALUATOR, sizeof *rec, 0) < 0) {
        ag_bs_evaluator_free(&rec);
        return 1;
    }
    return 0;
}

void ag_bs_evaluator_free(AG_BS_EVALUATOR** prec)
{
    if (!prec || !*prec)
        return;
    AG_BS_EVALUATOR* rec = *prec;
    /* Release must run before the table is freed, because it is reached through the table and
       receives the whole record. */
    if (rec->master == rec && rec->entries && rec->entries->release)
        rec->entries->release(rec);
    if (rec->entries)
        ag_dealloc((void**)&rec->entries, sizeof *rec->entries);
    ag_dealloc((void**)prec, sizeof *rec);
}

void ag_bs_evaluator_release(void** pdata)
{
    AG_BS_EVALUATOR* rec = *pdata;
    ag_bs_evaluator_free(&rec);
    *pdata = NULL;
}

/* Every point is evaluated before any is written, so a point that cannot
 * be had leaves the control points as they were. */
int ag_bs_cvs_from_eval(AG_SPLINE* bs)
{
    if (!bs)
        return -1;
    int dim = bs->dim, count = 0;
    /* Both passes below repeat this test, so the buffer holds exactly one point per counted node,
       in list order. With no such node, points stays NULL and the function succeeds without
       writing. */
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        count += q->t && q->Pw;
    double* points = count ? ag_alloc_dbl(count * dim) : NULL;
    if (count && !points) {
        ag_call_error_fn(AG_BS_EVALUATOR_ERR, 2, 904, 2, NULL);
        return -1;
    }
    double* P = points;
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        if (q->t && q->Pw) {
            if (ag_eval_pt(*q->t, bs, P) < 0) {
                ag_free_dbl(&points, count * dim);
                ag_call_error_fn(AG_BS_EVALUATOR_ERR, 1, 0, 0, NULL);
                return -1;
            }
            P += dim;
        }
    P = points;
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        if (q->t && q->Pw) {
            ag_v_copy(P, q->Pw, dim);
            P += dim;
        }
    if (points)
        ag_free_dbl(&points, count * dim);
    return 0;
}

/* Boxes of the spans by sampling when the evaluator gives no exact box. */
int ag_bs_exact_box(AG_SPLINE* bs, int one_span, AG_BOX* box)
{
    AG_BS_EVALUATOR* rec = record_of(bs);
    if (!rec)
        return 1;
    if (rec->entries && rec->entries->exact_box)
        return rec->entries->exact_box(bs, one_span, box);
    int dim = bs->dim;
    /* For one span the caller must have set bs->node to it beforehand. */
    AG_CNODE* start = one_span ? bs->node : bs->node0;
    if (!start || !start->next || ag_knot(start) == ag_knot(start->next))
        return 1;
    AG_BOX* span_box = ag_box_new(dim);
    if (!span_box)
        return 1;
    int first = 1, failed = 0;
    /* The first sampled span goes straight into box, later ones into span_box and then the union.
       With knots 0, 1, 1, 3, the span 0 to 1 fills box, the empty one is skipped, and 1 to 3 is
       united with it. */
    for (AG_CNODE* q = start; q && q != bs->noden; q = q->next) {
        double a = ag_knot(q), b = ag_knot(q->next);
        if (a == b)
            continue;
        /* A span that cannot be sampled leaves no box at all. */
        if (ag_bs_sample_box(bs, a, b, dim, NULL, NULL, AG_DIST_TOL, first ? box : span_box, NULL) < 0) {
            failed = 1;
            break;
        }
        if (!first)
            ag_box_union(box, span_box, box, dim);
        first = 0;
        if (one_span)
            break;
    }
    ag_box_free(&span_box, dim);
    /* What the spans before the failure bounded is no box of the curve, and
     * a cached box left set would be taken for one when asked again. */
    if (failed)
        ag_box_mark_invalid(box);
    return failed;
}

/* Returns 0 both when no parameter is found and when there is no record or domain, so a caller
   cannot tell these apart. */
int ag_bs_perp_params_all(const double* P, const double* dir, AG_SPLINE* bs, double* out, int n)
{
    AG_BS_EVALUATOR* rec = record_of(bs);
    if (!rec)
        return 0;
    if (rec->entries && rec->entries->perp_params_all)
        return rec->entries->perp_params_all(P, dir, bs, out, n);
    double d[2];
    if (ag_bs_domain(bs, d) != 0)
        return 0;
    return ag_bs_param_roots(bs, ag_perp_fn, (void*)P, d[0], d[1], n, out);
}

/* The signed height of the curve's point at t over the plane {P, N}. */
static double plane_height(void* bs, double t, void* plane)
{
    const double* const* PN = plane;
    double C[AG_MAX_DIM];
    int dim = ag_dim(bs);
    /* The return value is a plain double with no room for an error code, so NAN marks a height
       that could not be computed. */
    if (dim > AG_MAX_DIM || ag_eval_pt(t, bs, C) < 0)
        return NAN;
    return ag_v_dot_diff(C, PN[0], PN[1], dim);
}

int ag_bs_ev_plane_params(const double* P, const double* N, AG_SPLINE* bs, double* out, int max)
{
    double d[2];
    if (!bs || !P || !N || !out || max < 1 || bs->dim > AG_MAX_DIM || ag_bs_domain(bs, d) != 0)
        return -1;
    /* The order here must match plane_height, which reads the point from slot 0 and the normal
       from slot 1. */
    const double* plane[2] = {P, N};
    return ag_bs_param_roots(bs, plane_height, (void*)plane, d[0], d[1], max, out);
}

/* Answers 1 or -1 for the side of the plane on which the curve's middle parameter lies, and 0 when
   that cannot be decided. A middle point exactly on the plane gives -1. */
int ag_bs_plane_side(const double* P, const double* N, AG_SPLINE* bs, int end)
{
    double feet[5], d[2], M[AG_MAX_DIM];
    int dim = bs ? bs->dim : 0;
    if (dim < 1 || dim > AG_MAX_DIM || ag_bs_domain(bs, d) != 0)
        return 0;
    int k = ag_bs_perp_params_all(P, N, bs, feet, 5);
    if (k < 0 || k > 1)
        return 0;
    /* A single foot is tolerated at the end the caller names: on the domain 0 to 4 with end 1, a
       foot at 4 passes, while one at 2 gives 0. */
    if (k == 1) {
        int at_start = end == -1 && fabs(feet[0] - d[0]) <= AG_PARAM_TOL;
        int at_end = end == 1 && fabs(feet[0] - d[1]) <= AG_PARAM_TOL;
        if (!at_start && !at_end)
            return 0;
    }
    if (ag_eval_pt(0.5 * (d[0] + d[1]), bs, M) < 0)
        return 0;
    double s = 0.0;
    for (int i = 0; i < dim; ++i)
        s += (M[i] - P[i]) * N[i];
    return s > 0.0 ? 1 : -1;
}

/* A scalar function as a one-coordinate point for the sampled box; a value
 * the function cannot give fails the sample. */
static int scalar_point(void* ob, double t, void* fn, double* out)
{
    (void)ob;
    out[0] = ag_scalar_fn_eval(t, fn);
    return isnan(out[0]) ? -1 : 0;
}

/* Fills nine slots: start point in 0 to 2, unit chord direction in 3 to 5, chord length in 6,
   largest distance from the chord in 7, largest ag_tan_dev_fn value in 8. On a return of 1 some
   may already be written, so none should be used. */
int ag_bs_chord_measures(AG_SPLINE* bs, double a, double b, double* out)
{
    AG_BS_EVALUATOR* rec = record_of(bs);
    if (!rec)
        return 1;
    if (rec->entries && rec->entries->chord_measures)
        return rec->entries->chord_measures(bs, a, b, out);
    int dim = bs->dim;
    /* The zeros pad curves of one or two dimensions, so the loops over three coordinates below
       need no special case. */
    double d[2], A[3] = {0, 0, 0}, B[3] = {0, 0, 0};
    if (dim < 1 || dim > 3 || ag_bs_domain(bs, d) != 0)
        return 1;
    /* Parameters outside the domain are clamped: on 0 to 2, a = -1 becomes 0 and b = 5 becomes 2. */
    a = a < d[0] ? d[0] : a > d[1] ? d[1] : a;
    b = b < d[0] ? d[0] : b > d[1] ? d[1] : b;
    if (ag_eval_pt(a, bs, A) < 0 || ag_eval_pt(b, bs, B) < 0) {
        ag_call_error_fn(AG_BS_EVALUATOR_ERR, 3, 0, 0, NULL);
        return 1;
    }
    double len = 0.0;
    for (int i = 0; i < 3; ++i) {
        out[i] = A[i];
        len += (B[i] - A[i]) * (B[i] - A[i]);
    }
    len = sqrt(len);
    out[6] = len;
    /* A chord shorter than the tolerance gets the direction (1, 0, 0) instead of a division by
       nearly zero. A chord (3, 4, 0) has length 5 and gives (0.6, 0.8, 0). */
    for (int i = 0; i < 3; ++i)
        out[3 + i] = len < AG_DIST_TOL ? (i == 0) : (B[i] - A[i]) / len;

    AG_BOX* box = ag_box_new(1);
    if (!box)
        return 1;
    /* The function reads the direction through out + 3, so those slots must be filled before
       sampling starts. */
    AG_SCALAR_FN dev = {bs, ag_tan_dev_fn, out + 3};
    const int on = 1;
    const double floor_value = 0.75;
    AG_BOX_LIMITS stop_low = {&on, NULL, &floor_value, NULL};
    /* 1 is the early stop at the floor, which still bounds what it saw. */
    int r = ag_bs_sample_box(bs, a, b, 1, scalar_point, &dev, 0.001, box, &stop_low);
    /* Read now, because the second sampling reuses the same box. */
    out[8] = box->max[0];
    const double* segment[2] = {A, B};
    AG_SCALAR_FN dist2 = {bs, ag_seg_dist2_fn, (void*)segment};
    if (r >= 0)
        r = ag_bs_sample_box(bs, a, b, 1, scalar_point, &dist2, 1e-12, box, NULL);
    /* The box holds squared distances, so 0.25 becomes 0.5; fmax keeps a slightly negative bound
       from turning into NAN. */
    out[7] = sqrt(fmax(0.0, box->max[0]));
    ag_box_free(&box, 1);
    if (r < 0) {
        ag_call_error_fn(AG_BS_EVALUATOR_ERR, 3, 0, 0, NULL);
        return 1;
    }
    return 0;
}
