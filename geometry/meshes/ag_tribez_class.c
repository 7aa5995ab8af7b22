/* The triangular Bezier patch's record methods: create, copy, free, check,
 * compare, print, the stream, the inline box, the rigid and projective
 * transforms of the control net, and the two-parameter slots. */
#include <math.h>
#include <string.h>

#include "geometry/ag_tribezier.h"
#include "geometry/kernel/ag_internal.h"

/* The number opening each text is its index and the code passed to AG_CHECK_FAIL. Entry 0 carries
   the count, so a new text also needs that number raised. */
static const char* const check_texts[] = {
    "0: 1 (number of valid AG_TRIBEZIER ag_check() messages)",
    "1: The AG_TRIBEZIER class record has been corrupted.",
};
/* Numbered like the results of tribez_compare, so the two have to change together. */
static const char* const compare_texts[] = {
    "0: 5 (number of valid AG_TRIBEZIER ag_compare() messages)",
    "1: Different ->degree values",
    "2: Different ->dim values",
    "3: Different ->rat values",
    "4: Different ->type values",
    "5: Different control point values",
};
static const char* const* const tribez_messages[] = {check_texts, compare_texts};

/* Row s of the net holds s + 1 points, which adds up to a triangular number: degree 3 gives 4 · 5
   / 2 = 10, degree 6 gives 28. */
int ag_tribez_n_points(int n) { return (n + 1) * (n + 2) / 2; }

/* Counts doubles, not points. A rational cubic in space has (3 + 1) · 10 = 40. */
int ag_tribez_n_values(const AG_TRIBEZIER* tb)
{
    return ((int)tb->dim + (int)tb->rat) * ag_tribez_n_points(tb->degree);
}

/* A minimum above the maximum on the first axis is the sign tribez_get_box looks for. The other
   axes can keep old values, because recompute_box overwrites every axis it uses. */
static void mark_box_stale(AG_TRIBEZIER* tb)
{
    tb->box_min[0] = 1.0;
    tb->box_max[0] = -1.0;
}

/* The record starts zeroed, so P is null until a net is attached and tribez_free can take it at
   any stage. The box starts out stale. */
static void* tribez_create(void)
{
    AG_TRIBEZIER* tb = ag_alloc(sizeof *tb);
    if (!tb)
        return NULL;
    memset(tb, 0, sizeof *tb);
    tb->type = AG_TRIBEZIER_ID;
    tb->box_min[0] = tb->box_min[1] = 1.0;
    tb->box_max[0] = tb->box_max[1] = tb->box_max[2] = -1.0;
    return tb;
}

/* Gives a patch with room for its net, whose values the caller has to fill in. Degree and
   dimension are tested before they go into the unsigned fields, where a negative value would turn
   into a positive one. */
AG_TRIBEZIER* ag_tribez_new(int degree, int dim, int rational)
{
    if (degree < 1 || degree > AG_TRIBEZ_MAX_DEGREE || dim < 1 || dim > AG_TRIBEZ_MAX_DIM)
        return NULL;
    AG_TRIBEZIER* tb = ag_create(AG_TRIBEZIER_ID);
    if (!tb)
        return NULL;
    tb->degree = (unsigned)degree;
    tb->dim = (unsigned)dim;
    tb->rat = rational != 0;
    tb->P = ag_alloc_dbl(ag_tribez_n_values(tb));
    if (!tb->P) {
        /* P is still null here, so there is no net to release, just the record. */
        ag_free(&tb);
        return NULL;
    }
    return tb;
}

/* The net's size is worked out again from degree, dim and rat, so these must not change while P is
   held. */
static int tribez_free(void** pob)
{
    AG_TRIBEZIER* tb = *pob;
    if (tb->P)
        ag_free_dbl(&tb->P, ag_tribez_n_values(tb));
    ag_dealloc(pob, sizeof *tb);
    return 0;
}

/* The copy gets its own net, so either patch can be changed or freed alone. The box is copied as
   it stands, stale mark included. A source without a net gives a copy without one. */
static void* tribez_copy(void* ob)
{
    AG_TRIBEZIER* src = ob;
    AG_TRIBEZIER* tb = ag_create(AG_TRIBEZIER_ID);
    if (!tb)
        return NULL;
    /* The size fields go in before the net is allocated, because freeing the copy derives the
       net's length from them. */
    tb->degree = src->degree;
    tb->dim = src->dim;
    tb->rat = src->rat;
    tb->ptype = src->ptype;
    memcpy(tb->box_min, src->box_min, sizeof tb->box_min);
    memcpy(tb->box_max, src->box_max, sizeof tb->box_max);
    if (src->P) {
        int n = ag_tribez_n_values(src);
        if (n > 0 && !(tb->P = ag_alloc_dbl(n))) {
            ag_free(&tb);
            return NULL;
        }
        if (n > 0)
            ag_v_copy(src->P, tb->P, n);
    }
    return tb;
}

/* Serves both the silent and the reporting check. It tests the class record alone: degree,
   dimension and net are not looked at. */
static int run_check(void* ob, int report, int level)
{
    AG_CHECK_RUN run = {ob, report, level, 0};
    if (ag_check_class(AG_TRIBEZIER_ID, AG_POB2_ID, "AG_TRIBEZIER", sizeof(AG_TRIBEZIER)))
        AG_CHECK_FAIL(run, 1);
    return ag_check_result(&run);
}

static int tribez_check(void* ob) { return run_check(ob, 0, 0); }
static int tribez_check_report(void* ob, int level) { return run_check(ob, 1, level); }

/* Answers the number of the first difference found, or 0. Degree, dim and rat are settled first,
   so that by the time the nets are read both have the same length and stride. The boxes take no
   part. */
static int tribez_compare(void* pa, void* pb)
{
    AG_TRIBEZIER *a = pa, *b = pb;
    if (a->degree != b->degree)
        return 1;
    if (a->dim != b->dim)
        return 2;
    if (a->rat != b->rat)
        return 3;
    if (a->ptype != b->ptype)
        return 4;
    /* Two patches without nets count as equal; a net on one side only is reported as a control
       point difference. */
    if (!a->P || !b->P)
        return a->P == b->P ? 0 : 5;
    int k = (int)a->dim + (int)a->rat, count = ag_tribez_n_points(a->degree);
    /* Homogeneous values are compared as stored: (x, y, z, 1) and (2x, 2y, 2z, 2) are the same
       point in space but give 5. */
    for (int i = 0; i < count; ++i)
        if (!ag_v_equal(a->P + (size_t)i * k, b->P + (size_t)i * k, k))
            return 5;
    return 0;
}

/* Level 0 or below prints nothing, level 1 the fields, and higher levels the net as well. */
static int tribez_print(void* ob, int level)
{
    AG_TRIBEZIER* tb = ob;
    if (level <= 0)
        return 0;
    ag_printf("triangle pointer: %p\n", ob);
    ag_printf("->dim             %d\n", (int)tb->dim);
    ag_printf("->type            %d\n", (int)tb->ptype);
    ag_printf("->degree          %d\n", (int)tb->degree);
    ag_printf("->rat             %d%s", (int)tb->rat, tb->rat ? "  (homogeneous rational)\n" : "  (not rational)\n");
    ag_printf("->P              %p\n", (void*)tb->P);
    if (level == 1 || !tb->P)
        return 0;
    int k = (int)tb->dim + (int)tb->rat;
    const double* P = tb->P;
    /* One printed line per row of the triangle: a cubic shows 1, 2, 3 and 4 points. P moves on in
       the inner loop and runs through the net once, without an index. */
    for (int s = 0; s <= (int)tb->degree; ++s) {
        for (int j = 0; j <= s; ++j, P += k) {
            ag_call_print_fn("[");
            for (int x = 0; x < k; ++x)
                ag_printf(" %g", P[x]);
            ag_call_print_fn(" ]");
        }
        ag_call_print_fn("\n");
    }
    return 0;
}

/* ---- Stream -------------------------------------------------------------- */

static int tribez_write(void* ob, void* stream)
{
    AG_TRIBEZIER* tb = ob;
    /* Refuses what tribez_read would refuse, before anything reaches the stream. */
    if (tb->dim == 0 || tb->degree == 0 || !tb->P)
        return -1;
    /* The order dim, degree, rat, ptype is the stream format and has to match tribez_read. The
       number of doubles is not written, since it follows from the first three. */
    int header[4] = {(int)tb->dim, (int)tb->degree, (int)tb->rat, (int)tb->ptype};
    int n = ag_tribez_n_values(tb);
    if (ag_write_int32s(header, 4, stream) != 4 || ag_write_doubles(tb->P, n, stream) != n)
        return -1;
    return 0;
}

/* The header's bit widths bound the array a stream can ask for (at most
 * 16 × 33 153 doubles); a patch of degree or dimension 0 could not be
 * written again, so it is refused. */
static int tribez_read(void* stream, void* ob)
{
    AG_TRIBEZIER* tb = ob;
    int header[4];
    if (ag_read_int32s(header, 4, stream) != 4)
        return -1;
    /* The masks cut each value to its field's width before the zero test, so a stored degree of
       256 becomes 0 and is refused. */
    tb->dim = (unsigned)header[0] & 0xFu;
    tb->degree = (unsigned)header[1] & 0xFFu;
    tb->rat = (unsigned)header[2] & 1u;
    tb->ptype = (unsigned char)(header[3] & 0xFF);
    if (tb->dim == 0 || tb->degree == 0)
        return -1;
    int n = ag_tribez_n_values(tb);
    if (!(tb->P = ag_alloc_dbl(n)))
        return -1;
    /* After a short read the net stays attached to ob, and freeing ob releases it. The box is not
       in the stream: a record fresh from tribez_create still has it marked stale. */
    return ag_read_doubles(tb->P, n, stream) == n ? 0 : -1;
}

static int tribez_mem_size(void* ob)
{
    AG_TRIBEZIER* tb = ob;
    return (int)sizeof *tb + 8 * ag_tribez_n_values(tb);
}

/* ---- Box ------------------------------------------------------------------ */

static int box_dim(const AG_TRIBEZIER* tb) { return tb->dim < 3 ? (int)tb->dim : 3; }

/* Takes the extent of the control points after division by their weights, on at most three axes.
   The surface lies within it when all weights are positive, by the convex hull property. */
static void recompute_box(AG_TRIBEZIER* tb)
{
    int k = box_dim(tb), stride = (int)tb->dim + (int)tb->rat, count = ag_tribez_n_points(tb->degree);
    if (!tb->P || k == 0)
        return;
    for (int i = 0; i < count; ++i) {
        const double* P = tb->P + (size_t)i * stride;
        double w = tb->rat ? P[tb->dim] : 1.0;
        /* A zero weight would divide by zero, so the point's coordinates are used as they stand. */
        if (w == 0.0)
            w = 1.0;
        for (int x = 0; x < k; ++x) {
            double c = P[x] / w;
            /* The first point sets both ends whatever was there, so the inverted values of the
               stale mark cannot leak into the result. */
            if (i == 0 || c < tb->box_min[x])
                tb->box_min[x] = c;
            if (i == 0 || c > tb->box_max[x])
                tb->box_max[x] = c;
        }
    }
}

/* Code that writes to P directly needs this afterwards, as tribez_get_box otherwise keeps
   answering the old box. */
static int tribez_box_invalidate(void* ob)
{
    mark_box_stale(ob);
    return 0;
}

/* The box is computed on the first request after a change and kept in the record. Without a net
   there is nothing to compute from, and the inverted box is handed out with result 0. Either
   output may be null. */
static int tribez_get_box(void* ob, double* min, double* max)
{
    AG_TRIBEZIER* tb = ob;
    if (tb->box_min[0] > tb->box_max[0])
        recompute_box(tb);
    int k = box_dim(tb);
    if (min)
        memcpy(min, tb->box_min, (size_t)k * sizeof(double));
    if (max)
        memcpy(max, tb->box_max, (size_t)k * sizeof(double));
    return 0;
}

/* A null end keeps its present value. If the result has min[0] above max[0] it reads as stale, and
   the next tribez_get_box replaces it. */
static int tribez_set_box(void* ob, const double* min, const double* max)
{
    AG_TRIBEZIER* tb = ob;
    int k = box_dim(tb);
    if (min)
        memcpy(tb->box_min, min, (size_t)k * sizeof(double));
    if (max)
        memcpy(tb->box_max, max, (size_t)k * sizeof(double));
    return 0;
}

/* The weight is not counted: a rational patch in space answers 3 although its points hold four
   values. */
static int tribez_dim(void* ob) { return (int)((AG_TRIBEZIER*)ob)->dim; }

/* ---- Transforms of the control net ------------------------------------------ */

/* Every control point through fn; the weight a homogeneous point carries
 * is passed along, so that affine maps act on w·x as they act on x. */
typedef void (*point_fn)(double* P, double w, int dim, const void* data);

/* Changes the net in place and marks the box stale afterwards, so the transforms need not do so
   themselves. A patch without a net gives -1. */
static int for_each_point(AG_TRIBEZIER* tb, point_fn fn, const void* data)
{
    if (!tb->P || tb->dim == 0)
        return -1;
    int d = (int)tb->dim, k = d + (int)tb->rat, count = ag_tribez_n_points(tb->degree);
    for (int i = 0; i < count; ++i) {
        double* P = tb->P + (size_t)i * k;
        fn(P, tb->rat ? P[d] : 1.0, d, data);
    }
    mark_box_stale(tb);
    return 0;
}

/* For a mirror, p lies on the plane and n is its normal; for a scaling, p is the centre and s the
   factor. The members a map does not use are null or 0. */
typedef struct {
    const double *p, *n;
    double s;
} PLANE_OR_CENTRE;

/* The plane's offset is multiplied by w because P holds w·x. With plane x = 1, w = 2 and P = 6 (x
   = 3), the step is 2 · (2 - 6) = -8, giving P = -2, or x = -1. The normal has to be of unit
   length. */
static void mirror_point(double* P, double w, int d, const void* data)
{
    const PLANE_OR_CENTRE* m = data;
    ag_v_inc_scaled(2.0 * (w * ag_v_dot(m->p, m->n, d) - ag_v_dot(P, m->n, d)), m->n, P, d);
}

/* With s = 2, centre 1, w = 2 and P = 6 (x = 3) this gives 2 · (6 - 2) + 2 = 10, so x = 5. The
   weight itself is left alone. */
static void scale_point(double* P, double w, int d, const void* data)
{
    const PLANE_OR_CENTRE* m = data;
    for (int x = 0; x < d; ++x)
        P[x] = m->s * (P[x] - w * m->p[x]) + w * m->p[x];
}

static void translate_point(double* P, double w, int d, const void* data) { ag_v_inc_scaled(w, data, P, d); }

static int tribez_mirror(void* ob, const double* p, const double* n)
{
    PLANE_OR_CENTRE m = {p, n, 0.0};
    return for_each_point(ob, mirror_point, &m);
}

static int tribez_scale(void* ob, const double* p, double s)
{
    PLANE_OR_CENTRE m = {p, NULL, s};
    return for_each_point(ob, scale_point, &m);
}

static int tribez_translate(void* ob, const double* v) { return for_each_point(ob, translate_point, v); }

/* rows is a square matrix of dim + 1 rows. s is the factor for a polynomial point, or 0 for a
   rational one, and transform_point chooses its branch by that. */
typedef struct {
    double** rows;
    double s;
} MATRIX;

/* A homogeneous point is multiplied as it stands; a polynomial one as
 * (x, 1), divided by the (constant) last row's result. */
static void transform_point(double* P, double w, int d, const void* data)
{
    const MATRIX* m = data;
    /* Every row needs the whole old point, so the product is gathered in y and P is written last. */
    double x[AG_TRIBEZ_MAX_DIM + 1], y[AG_TRIBEZ_MAX_DIM + 1];
    ag_v_copy(P, x, d);
    x[d] = w;
    for (int i = 0; i <= d; ++i)
        y[i] = ag_v_dot(m->rows[i], x, d + 1);
    /* A rational point has room for its new weight and takes d + 1 values. A polynomial one has
       just d, so the weight is divided out: a last row ending in 2 gives s = 0.5. */
    if (m->s == 0.0)
        ag_v_copy(y, P, d + 1);
    else
        ag_v_scale(m->s, y, P, d);
}

/* A polynomial patch has no weights to take a projective map's varying
 * denominator, so such a map is refused before any point moves. */
static int tribez_transform(void* ob, double** rows)
{
    AG_TRIBEZIER* tb = ob;
    int d = (int)tb->dim;
    MATRIX m = {rows, 0.0};
    if (!tb->rat) {
        /* The last row may hold nothing but its corner value, up to 1e-6, or the denominator would
           vary from point to point. */
        for (int j = 0; j < d; ++j)
            if (fabs(rows[d][j]) > 1e-6)
                return -1;
        /* The corner value is about to be a divisor. */
        if (rows[d][d] == 0.0)
            return -1;
        m.s = 1.0 / rows[d][d];
    }
    return for_each_point(tb, transform_point, &m);
}

/* ---- Two-parameter slots ----------------------------------------------------- */

static int tribez_domain(void* ob, double* out)
{
    (void)ob;
    /* Lower ends of u and v first, then the upper ends. This square is larger than the patch,
       which covers u + v <= 1; ag_tribez_param_class tells the two apart. */
    out[0] = out[1] = 0.0;
    out[2] = out[3] = 1.0;
    return 0;
}

static int tribez_refuse_closest(void* ob, const double* p, double* t)
{
    (void)ob, (void)p, (void)t;
    return -1;
}

static int tribez_refuse_pt_on(void* ob, const double* p, double tol, double* t)
{
    (void)ob, (void)p, (void)tol, (void)t;
    return -1;
}

/* Places (u, v) in the triangle by its third coordinate w = 1 - u - v. (0.25, 0.25) is inside and
   gives 1, (0.7, 0.7) has w = -0.4 and gives 0, and (0.5, 0.5) lies on an edge and gives 2. */
int ag_tribez_param_class(void* ob, double u, double v)
{
    (void)ob;
    const double t = 1e-10;
    double w = 1.0 - u - v;
    if (u > t && v > t && w > t)
        return 1;
    if (u < -t || v < -t || w < -t || u > 1.0 + t || v > 1.0 + t || w > 1.0 + t)
        return 0;
    /* Only points within the tolerance of the boundary get this far. A slightly negative
       coordinate, such as u = -1e-11, gives 3 instead of 2. */
    if (u < 0.0 || v < 0.0 || w < 0.0)
        return 3;
    return 2;
}

static int tribez_n_spans(void* ob, int* nu, int* nv)
{
    (void)ob;
    if (nu)
        *nu = 1;
    if (nv)
        *nv = 1;
    return 0;
}

static int tribez_breaks(void* ob, double* u, double* v)
{
    (void)ob;
    if (u)
        u[0] = 0.0, u[1] = 1.0;
    if (v)
        v[0] = 0.0, v[1] = 1.0;
    return 0;
}

static void* tribez_isocurve(void* ob, double x, int direction) { return ag_tribez_iso_bs(ob, x, direction, NULL); }

/* The three edges, then k iso-curves in each direction when the kernel
 * asks for k > 0, all through one reused spline. */
static int tribez_draw(void* ob)
{
    AG_TRIBEZIER* tb = ob;
    AG_SPLINE* bs = NULL;
    int failed = 0;
    int k = ag_get_iso_count();
    for (int i = 0; i <= (k > 0 ? k : 0); ++i) {
        /* x = 0 gives the three edges, and k = 3 adds 0.25, 0.5 and 0.75. x = 1 is left out, since
           the curve there shrinks to a corner. */
        double x = (double)i / (k + 1);
        for (int direction = 2; direction >= 0; --direction) {
            /* A failure is remembered but does not stop the loop, so the remaining curves are
               still drawn. */
            if (!ag_tribez_iso_bs(tb, x, direction, &bs) || ag_draw(bs) != 0)
                failed = 1;
        }
    }
    ag_free(&bs);
    return failed ? -1 : 0;
}

/* Slots not named here are null. The .s members take functions of two parameters, in line with
   n_params = 2. */
static AG_CLASS tribezier_class = {0,
                                   "AG_TRIBEZIER",
                                   0,
                                   sizeof(AG_TRIBEZIER),
                                   tribez_messages,
                                   {.check = tribez_check,
                                    .check_report = tribez_check_report,
                                    .compare = tribez_compare,
                                    .copy = tribez_copy,
                                    .create = tribez_create,
                                    .free = tribez_free,
                                    .print = tribez_print,
                                    .read = tribez_read,
                                    .write = tribez_write,
                                    .mem_size = tribez_mem_size,
                                    .draw = tribez_draw,
                                    .box_invalidate = tribez_box_invalidate,
                                    .get_box = tribez_get_box,
                                    .set_box = tribez_set_box,
                                    .dim = tribez_dim,
                                    .mirror = tribez_mirror,
                                    .scale = tribez_scale,
                                    .transform = tribez_transform,
                                    .translate = tribez_translate,
                                    .closest_param = tribez_refuse_closest,
                                    .domain = tribez_domain,
                                    .n_params = 2,
                                    .pt_on = tribez_refuse_pt_on,
                                    .param_class.s = ag_tribez_param_class,
                                    .eval.s = ag_tribez_eval_m,
                                    .n_spans.s = tribez_n_spans,
                                    .breaks.s = tribez_breaks,
                                    .isocurve = tribez_isocurve}};

/* The pair of IDs has to be the one run_check tests the class record against. */
AG_CLASS** ag_register_tribezier(AG_CLASS** table)
{
    return ag_class_register(table, &tribezier_class, AG_TRIBEZIER_ID, AG_POB2_ID);
}
