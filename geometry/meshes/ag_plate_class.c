/* The plate class: its record and boundary components, check, compare,
 * copy, free, print, the stream, the slab box, and the rigid and
 * projective edits of its frame. */
#include <math.h>
#include <string.h>

#include "geometry/ag_plate.h"
#include "geometry/kernel/ag_internal.h"

static const char* const check_texts[] = {
    "0: 7 (number of valid AG_PLATE ag_check() messages)",
    "1: The AG_PLATE object class record is corrupt.",
    "2: (->P10 - ->P00) and (->P01 - ->P00) are not orthoganal",
    "3: ->thickness <= 0.0",
    "4: ->boundary_count <= 0",
    "5: ->boundary[] array has a NULL boundary",
    "6: ->boundary[] array has a bad boundary component",
    "7: ->nurbs_representation is bad",
};
static const char* const compare_texts[] = {
    "0: 8 (number of valid AG_PLATE ag_compare() messages)",
    "1: Different P00",
    "2: Different P01",
    "3: Different P10",
    "4: Different thickness",
    "5: Different boundary_count",
    "6: Unable to compare boundaries",
    "7: Different boundary components",
    "8: Different shift",
};
static const char* const* const plate_messages[] = {check_texts, compare_texts};

/* The square of the sine of the kernel's 0.5° angle tolerance. */
#define SIN2_HALF_DEGREE 7.6152422e-5

/* Bounds a stream must keep to: counts beyond them are damage. */
#define READ_MAX_BOUNDARIES 4096
#define READ_MAX_SEGMENTS 65536

/* ---- Frame and components ----------------------------------------------------------- */

int ag_plate_normal(const AG_PLATE* plate, double* N)
{
    if (!plate)
        return -1;
    double A[3], B[3];
    ag_v_sub(plate->P10, plate->P00, A, 3);
    ag_v_sub(plate->P01, plate->P00, B, 3);
    double len;
    if (ag_v_cross_check(A, B, N) != 0 || (len = ag_v_len(N, 3)) == 0.0) {
        ag_v_zero(N, 3);
        return -1;
    }
    ag_v_scale(1.0 / len, N, N, 3);
    return 0;
}

int ag_plate_frame(const AG_PLATE* plate, double* P00, double* P10, double* P01)
{
    if (!plate)
        return -1;
    ag_v_copy(plate->P00, P00, 3);
    ag_v_copy(plate->P10, P10, 3);
    ag_v_copy(plate->P01, P01, 3);
    return 0;
}

int ag_plate_n_boundaries(const AG_PLATE* plate) { return plate ? plate->boundary_count : 0; }

AG_PLATE_BND* ag_plate_boundary(const AG_PLATE* plate, int i)
{
    if (!plate || !plate->boundary || i < 0 || i >= plate->boundary_count)
        return NULL;
    return plate->boundary[i];
}

int ag_plate_bnd_n_points(const AG_PLATE_BND* bnd)
{
    if (!bnd || bnd->n_segments <= 0 || !bnd->segment_kind)
        return 0;
    int n = 0;
    for (int k = 0; k < bnd->n_segments; ++k)
        n += bnd->segment_kind[k];
    return bnd->segment_kind[bnd->n_segments - 1] == 0 ? n + 1 : n;
}

void ag_plate_bnd_free(AG_PLATE_BND** pbnd)
{
    AG_PLATE_BND* bnd = pbnd ? *pbnd : NULL;
    if (!bnd)
        return;
    *pbnd = NULL;
    if (bnd->points)
        ag_free_dbl(&bnd->points, 2 * ag_plate_bnd_n_points(bnd));
    if (bnd->segment_kind) {
        void* p = bnd->segment_kind;
        ag_dealloc(&p, (size_t)bnd->n_segments);
    }
    void* p = bnd;
    ag_dealloc(&p, sizeof *bnd);
}

AG_PLATE_BND* ag_plate_bnd_new(int n_segments, const unsigned char* kinds)
{
    AG_PLATE_BND* bnd = ag_alloc(sizeof *bnd);
    if (!bnd)
        return NULL;
    memset(bnd, 0, sizeof *bnd);
    bnd->n_segments = n_segments;
    if (n_segments <= 0 || !kinds)
        return bnd;
    if (!(bnd->segment_kind = ag_alloc((size_t)n_segments))) {
        ag_plate_bnd_free(&bnd);
        return NULL;
    }
    memcpy(bnd->segment_kind, kinds, (size_t)n_segments);
    int n = ag_plate_bnd_n_points(bnd);
    if (n > 0 && !(bnd->points = ag_alloc_dbl(2 * n))) {
        ag_plate_bnd_free(&bnd);
        return NULL;
    }
    return bnd;
}

/* ---- Create, copy, free ---------------------------------------------------------------- */

static void* plate_create(void)
{
    AG_PLATE* plate = ag_alloc(sizeof *plate);
    if (!plate)
        return NULL;
    memset(plate, 0, sizeof *plate);
    plate->type = AG_PLATE_ID;
    return plate;
}

static int plate_free(void** pob)
{
    AG_PLATE* plate = *pob;
    ag_free(&plate->nurbs_representation);
    if (plate->boundary) {
        for (int i = plate->boundary_count - 1; i >= 0; --i)
            ag_plate_bnd_free(&plate->boundary[i]);
        void* p = plate->boundary;
        ag_dealloc(&p, (size_t)plate->boundary_count * sizeof(AG_PLATE_BND*));
    }
    ag_dealloc(pob, sizeof *plate);
    return 0;
}

static AG_PLATE_BND* copy_bnd(const AG_PLATE_BND* src)
{
    int usable = src->n_segments > 0 && src->segment_kind && src->points;
    AG_PLATE_BND* bnd = ag_plate_bnd_new(src->n_segments, usable ? src->segment_kind : NULL);
    if (bnd && usable && bnd->points)
        ag_v_copy(src->points, bnd->points, 2 * ag_plate_bnd_n_points(src));
    return bnd;
}

/* An array of count null component pointers. */
static int new_boundary_array(AG_PLATE* plate, int count)
{
    plate->boundary_count = count;
    if (count <= 0)
        return 0;
    size_t bytes = (size_t)count * sizeof(AG_PLATE_BND*);
    if (!(plate->boundary = ag_alloc(bytes)))
        return -1;
    memset(plate->boundary, 0, bytes);
    return 0;
}

static void* plate_copy(void* ob)
{
    AG_PLATE* src = ob;
    AG_PLATE* plate = ag_create(AG_PLATE_ID);
    if (!plate)
        return NULL;
    ag_v_copy(src->P00, plate->P00, 3);
    ag_v_copy(src->P10, plate->P10, 3);
    ag_v_copy(src->P01, plate->P01, 3);
    plate->thickness = src->thickness;
    plate->shift = src->shift;
    if (new_boundary_array(plate, src->boundary_count) != 0) {
        ag_free(&plate);
        return NULL;
    }
    for (int i = src->boundary_count - 1; i >= 0 && src->boundary; --i) {
        if (src->boundary[i] && !(plate->boundary[i] = copy_bnd(src->boundary[i]))) {
            ag_free(&plate);
            return NULL;
        }
    }
    return plate;
}

/* ---- Check and compare ------------------------------------------------------------------- */

static int axes_orthogonal(const AG_PLATE* plate)
{
    double A[3], B[3], C[3];
    ag_v_sub(plate->P10, plate->P00, A, 3);
    ag_v_sub(plate->P01, plate->P00, B, 3);
    if (ag_v_cross_check(A, B, C) != 0)
        return 0;
    double ab = ag_v_dot(A, B, 3);
    return ab * ab / (ag_v_len2(A, 3) * ag_v_len2(B, 3)) <= SIN2_HALF_DEGREE;
}

static int bnd_bad(const AG_PLATE_BND* bnd)
{
    if (bnd->n_segments < 2 || !bnd->segment_kind || !bnd->points)
        return 1;
    for (int k = bnd->n_segments - 1; k >= 0; --k)
        if (bnd->segment_kind[k] == 0 || bnd->segment_kind[k] > 2)
            return 1;
    return 0;
}

static int run_check(AG_PLATE* plate, int report, int level)
{
    AG_CHECK_RUN run = {plate, report, level, 0};
#define FAIL(n)                           \
    do {                                  \
        if (ag_check_fail(&run, (n)))     \
            return ag_check_result(&run); \
    } while (0)
    if (ag_check_class(AG_PLATE_ID, AG_GOB_ID, "AG_PLATE", sizeof(AG_PLATE)))
        FAIL(1);
    if (!axes_orthogonal(plate))
        FAIL(2);
    if (!(plate->thickness > 0.0))
        FAIL(3);
    if (plate->boundary_count <= 0)
        FAIL(4);
    for (int i = 0; i < plate->boundary_count && plate->boundary; ++i) {
        if (!plate->boundary[i])
            FAIL(5);
        else if (bnd_bad(plate->boundary[i]))
            FAIL(6);
    }
    if (plate->nurbs_representation && ag_check(plate->nurbs_representation) != 0)
        FAIL(7);
#undef FAIL
    return ag_check_result(&run);
}

static int plate_check(void* ob) { return run_check(ob, 0, 0); }
static int plate_check_report(void* ob, int level) { return run_check(ob, 1, level); }

static int compare_bnd(const AG_PLATE_BND* a, const AG_PLATE_BND* b)
{
    if (!a || !b)
        return 6;
    if (a->n_segments != b->n_segments)
        return 7;
    if (a->n_segments < 2 || !a->segment_kind || !b->segment_kind)
        return 6;
    for (int k = a->n_segments - 1; k >= 0; --k)
        if (a->segment_kind[k] != b->segment_kind[k])
            return 7;
    int n = ag_plate_bnd_n_points(a);
    if (!a->points || !b->points || n < 3)
        return 6;
    for (int i = 0; i < n; ++i)
        if (!ag_v_equal(a->points + 2 * i, b->points + 2 * i, 2))
            return 7;
    return 0;
}

static int plate_compare(void* pa, void* pb)
{
    AG_PLATE *a = pa, *b = pb;
    if (!ag_v_equal(a->P00, b->P00, 3))
        return 1;
    if (!ag_v_equal(a->P10, b->P10, 3))
        return 3;
    if (!ag_v_equal(a->P01, b->P01, 3))
        return 2;
    if (!ag_v_equal(&a->thickness, &b->thickness, 1))
        return 4;
    if (a->boundary_count != b->boundary_count)
        return 5;
    if (a->boundary_count < 1 || !a->boundary || !b->boundary)
        return 6;
    for (int i = a->boundary_count - 1; i >= 0; --i) {
        int r = compare_bnd(a->boundary[i], b->boundary[i]);
        if (r)
            return r;
    }
    return ag_v_equal(&a->shift, &b->shift, 1) ? 0 : 8;
}

/* ---- Print --------------------------------------------------------------------------------- */

static void print_bnd(const AG_PLATE_BND* bnd, int i)
{
    if (i == 0)
        ag_call_print_fn("  OUTER PLATE BOUNDARY\n");
    else
        ag_printf("  INNER PLATE BOUNDARY %d\n", i);
    if (!bnd || !bnd->segment_kind || !bnd->points)
        return;
    int n = ag_plate_bnd_n_points(bnd), p = 0;
    for (int k = 0; k < bnd->n_segments && p < n; ++k) {
        ag_printf("    point %d:  %g %g\n", p, bnd->points[2 * p], bnd->points[2 * p + 1]);
        int kind = bnd->segment_kind[k];
        if (kind == AG_PLATE_LINE) {
            ag_call_print_fn("      line segment\n");
        } else if (kind == AG_PLATE_ARC && p + 1 < n) {
            ag_printf("      arc segment through %g %g\n", bnd->points[2 * p + 2], bnd->points[2 * p + 3]);
        } else {
            ag_printf("      unknown segment ( %d )\n", kind);
        }
        p += kind > 0 ? kind : 1;
    }
    ag_printf("    point 0:  %g %g\n", bnd->points[0], bnd->points[1]);
}

static int plate_print(void* ob, int level)
{
    AG_PLATE* plate = ob;
    if (level <= 0)
        return 0;
    ag_printf("  P00            %g %g %g\n", plate->P00[0], plate->P00[1], plate->P00[2]);
    ag_printf("  P10            %g %g %g\n", plate->P10[0], plate->P10[1], plate->P10[2]);
    ag_printf("  P01            %g %g %g\n", plate->P01[0], plate->P01[1], plate->P01[2]);
    ag_printf("  thickness      %g\n", plate->thickness);
    ag_printf("  shift          %g\n", plate->shift);
    ag_printf("  boundary_count %d\n", plate->boundary_count);
    const char* name = plate->nurbs_representation ? ag_type_name(ag_type(plate->nurbs_representation)) : NULL;
    ag_printf("  nurbs_representation: %s\n", name ? name : "NULL");
    if (level == 1)
        return 0;
    for (int i = 0; i < plate->boundary_count && plate->boundary; ++i)
        print_bnd(plate->boundary[i], i);
    return 0;
}

/* ---- Stream ------------------------------------------------------------------------------- */

static int plate_write(void* ob, void* stream)
{
    AG_PLATE* plate = ob;
    ag_stream_fn write = ag_current_write_fn();
    double head[11];
    memcpy(head, plate->P00, sizeof plate->P00);
    memcpy(head + 3, plate->P10, sizeof plate->P10);
    memcpy(head + 6, plate->P01, sizeof plate->P01);
    head[9] = plate->thickness;
    head[10] = plate->shift;
    if (ag_write_doubles(head, 11, stream) != 11 || ag_write_int32s(&plate->boundary_count, 1, stream) != 1)
        return -1;
    for (int i = 0; i < plate->boundary_count; ++i) {
        const AG_PLATE_BND* bnd = plate->boundary ? plate->boundary[i] : NULL;
        if (!bnd || bnd->n_segments < 2 || !bnd->segment_kind || !bnd->points)
            return -1;
        int m = 0;
        for (int k = 0; k < bnd->n_segments; ++k)
            m += 2 * bnd->segment_kind[k];
        if (ag_write_int32s(&bnd->n_segments, 1, stream) != 1 || !write ||
            write(bnd->segment_kind, 1, (size_t)bnd->n_segments, stream) != (size_t)bnd->n_segments ||
            ag_write_int32s(&m, 1, stream) != 1 || ag_write_doubles(bnd->points, m, stream) != m)
            return -1;
    }
    return 0;
}

/* A component as stored: its point count must be the one its kinds give,
 * so that the arrays it is read into are the ones it is freed with. */
static AG_PLATE_BND* read_bnd(void* stream)
{
    ag_stream_fn read = ag_current_read_fn();
    int n;
    if (!read || ag_read_int32s(&n, 1, stream) != 1 || n < 2 || n > READ_MAX_SEGMENTS)
        return NULL;
    unsigned char local[256];
    unsigned char* kinds = n <= (int)sizeof local ? local : ag_alloc((size_t)n);
    AG_PLATE_BND* bnd = NULL;
    int m, sum = 0;
    if (kinds && read(kinds, 1, (size_t)n, stream) == (size_t)n && ag_read_int32s(&m, 1, stream) == 1) {
        for (int k = 0; k < n; ++k)
            sum += kinds[k];
        if (kinds[n - 1] != 0 && m == 2 * sum && (bnd = ag_plate_bnd_new(n, kinds)) != NULL &&
            (!bnd->points || ag_read_doubles(bnd->points, m, stream) != m))
            ag_plate_bnd_free(&bnd);
    }
    if (kinds && kinds != local) {
        void* p = kinds;
        ag_dealloc(&p, (size_t)n);
    }
    return bnd;
}

static int plate_read(void* stream, void* ob)
{
    AG_PLATE* plate = ob;
    double head[11];
    int count;
    if (ag_read_doubles(head, 11, stream) != 11 || ag_read_int32s(&count, 1, stream) != 1)
        return -1;
    memcpy(plate->P00, head, sizeof plate->P00);
    memcpy(plate->P10, head + 3, sizeof plate->P10);
    memcpy(plate->P01, head + 6, sizeof plate->P01);
    plate->thickness = head[9];
    plate->shift = head[10];
    if (count < 0 || count > READ_MAX_BOUNDARIES || new_boundary_array(plate, count) != 0)
        return -1;
    for (int i = 0; i < count; ++i)
        if (!(plate->boundary[i] = read_bnd(stream)))
            return -1;
    return 0;
}

static int plate_mem_size(void* ob)
{
    AG_PLATE* plate = ob;
    int size = (int)sizeof *plate;
    if (plate->boundary_count > 0 && plate->boundary) {
        size += (int)sizeof(AG_PLATE_BND*) * plate->boundary_count;
        for (int i = 0; i < plate->boundary_count; ++i) {
            const AG_PLATE_BND* bnd = plate->boundary[i];
            if (bnd)
                size += (int)sizeof *bnd + bnd->n_segments + 16 * ag_plate_bnd_n_points(bnd);
        }
    }
    int rep = plate->nurbs_representation ? ag_mem_size(plate->nurbs_representation) : 0;
    return rep > 0 ? size + rep : size;
}

/* ---- Slab box ---------------------------------------------------------------------------- */

static int plate_get_box(void* ob, double* min, double* max)
{
    AG_PLATE* plate = ob;
    double N[3], lo[3], hi[3], corners[4][3];
    if (ag_plate_normal(plate, N) != 0)
        return -1;
    ag_v_copy(plate->P00, corners[0], 3);
    ag_v_copy(plate->P10, corners[1], 3);
    ag_v_add(plate->P10, plate->P01, corners[2], 3);
    ag_v_dec_scaled(1.0, plate->P00, corners[2], 3);
    ag_v_copy(plate->P01, corners[3], 3);
    for (int face = 0; face < 2; ++face) {
        double depth = plate->shift + (face ? plate->thickness : 0.0);
        for (int c = 0; c < 4; ++c) {
            double P[3];
            ag_v_add_scaled(corners[c], -depth, N, P, 3);
            for (int x = 0; x < 3; ++x) {
                if ((face == 0 && c == 0) || P[x] < lo[x])
                    lo[x] = P[x];
                if ((face == 0 && c == 0) || P[x] > hi[x])
                    hi[x] = P[x];
            }
        }
    }
    if (min)
        ag_v_copy(lo, min, 3);
    if (max)
        ag_v_copy(hi, max, 3);
    return 0;
}

/* ---- Edits ---------------------------------------------------------------------------------- */

int ag_plate_shift_by(double d, AG_PLATE* plate)
{
    double N[3];
    if (ag_plate_normal(plate, N) != 0)
        return -1;
    /* The slab's upper face lies shift below the plane: the plane rises
     * by d as the shift grows by d. */
    plate->shift += d;
    ag_v_inc_scaled(d, N, plate->P00, 3);
    ag_v_inc_scaled(d, N, plate->P10, 3);
    ag_v_inc_scaled(d, N, plate->P01, 3);
    return 0;
}

/* The frame with the plane moved onto the slab's upper face (shift 0), in
 * a scratch copy: an edit computes all three new points there before any
 * of the plate changes. */
static int unshifted_frame(const AG_PLATE* plate, double frame[3][3])
{
    double N[3];
    if (ag_plate_normal(plate, N) != 0)
        return -1;
    const double* P[3] = {plate->P00, plate->P10, plate->P01};
    for (int i = 0; i < 3; ++i)
        ag_v_add_scaled(P[i], -plate->shift, N, frame[i], 3);
    return 0;
}

static int commit_frame(AG_PLATE* plate, double frame[3][3])
{
    ag_v_copy(frame[0], plate->P00, 3);
    ag_v_copy(frame[1], plate->P10, 3);
    ag_v_copy(frame[2], plate->P01, 3);
    plate->shift = 0.0;
    return 0;
}

static int plate_mirror(void* ob, const double* Q, const double* U)
{
    AG_PLATE* plate = ob;
    double frame[3][3];
    if (unshifted_frame(plate, frame) != 0)
        return -1;
    for (int i = 0; i < 3; ++i)
        ag_v_inc_scaled(2.0 * ag_v_dot_diff(Q, frame[i], U, 3), U, frame[i], 3);
    commit_frame(plate, frame);
    return plate->nurbs_representation ? ag_mirror(plate->nurbs_representation, Q, U) : 0;
}

static int plate_scale(void* ob, const double* Q, double f)
{
    AG_PLATE* plate = ob;
    double frame[3][3];
    if (unshifted_frame(plate, frame) != 0)
        return -1;
    for (int i = 0; i < 3; ++i)
        ag_v_lin_comb(f, frame[i], 1.0 - f, Q, frame[i], 3);
    commit_frame(plate, frame);
    plate->thickness *= f;
    return plate->nurbs_representation ? ag_scale(plate->nurbs_representation, Q, f) : 0;
}

static int plate_translate(void* ob, const double* V)
{
    AG_PLATE* plate = ob;
    double frame[3][3];
    if (unshifted_frame(plate, frame) != 0)
        return -1;
    for (int i = 0; i < 3; ++i)
        ag_v_add(frame[i], V, frame[i], 3);
    commit_frame(plate, frame);
    return plate->nurbs_representation ? ag_translate(plate->nurbs_representation, V) : 0;
}

/* Every point is mapped before any is stored, so a point sent to infinity
 * leaves the plate as it was. */
static int plate_transform(void* ob, double** rows)
{
    AG_PLATE* plate = ob;
    double frame[3][3];
    if (unshifted_frame(plate, frame) != 0)
        return -1;
    for (int i = 0; i < 3; ++i) {
        double x[4] = {frame[i][0], frame[i][1], frame[i][2], 1.0};
        double w = ag_v_dot(rows[3], x, 4);
        if (w == 0.0)
            return -1;
        for (int r = 0; r < 3; ++r)
            frame[i][r] = ag_v_dot(rows[r], x, 4) / w;
    }
    commit_frame(plate, frame);
    return plate->nurbs_representation ? ag_transform(plate->nurbs_representation, rows) : 0;
}

static AG_BOX* plate_no_box(void* ob)
{
    (void)ob;
    return NULL;
}

static int plate_box_invalidate(void* ob)
{
    (void)ob;
    return 0;
}

static int plate_refuse_set_box(void* ob, const double* min, const double* max)
{
    (void)ob, (void)min, (void)max;
    return -1;
}

static int plate_dim(void* ob)
{
    (void)ob;
    return 3;
}

static AG_CLASS plate_class = {AG_GOB_ID,
                               "AG_PLATE",
                               0,
                               sizeof(AG_PLATE),
                               plate_messages,
                               {.check = plate_check,
                                .check_report = plate_check_report,
                                .compare = plate_compare,
                                .copy = plate_copy,
                                .create = plate_create,
                                .free = plate_free,
                                .print = plate_print,
                                .read = plate_read,
                                .write = plate_write,
                                .mem_size = plate_mem_size,
                                .draw = ag_plate_draw,
                                .box = plate_no_box,
                                .box_invalidate = plate_box_invalidate,
                                .get_box = plate_get_box,
                                .set_box = plate_refuse_set_box,
                                .dim = plate_dim,
                                .mirror = plate_mirror,
                                .scale = plate_scale,
                                .transform = plate_transform,
                                .translate = plate_translate,
                                .n_params = 0}};

AG_CLASS** ag_register_plate(AG_CLASS** table)
{
    return ag_class_register(table, &plate_class, AG_PLATE_ID, plate_class.parent);
}
