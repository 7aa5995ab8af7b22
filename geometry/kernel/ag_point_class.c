/* The point class: a point of any dimension with an optional box, its
 * methods, the constructor over a caller's coordinates and the point-draw
 * hook through which every point is drawn. */
#include "geometry/kernel/ag_internal.h"

static const char* const check_texts[] = {
    "0: 5 (number of valid AG_POINT ag_check() messages)",
    "1: The AG_POINT object class record is corrupt.",
    "2: ->dim < 0",
    "3: ->dim > 0 but ->array is NULL",
    "4: ->dim equals 0, but ->array is not NULL",
    "5: ->box is incorrectly set",
};
static const char* const compare_texts[] = {
    "0: 5 (number of valid AG_POINT ag_compare() messages)",
    "1: Different dimensions.",
    "2: First point has a NULL ->array pointer.",
    "3: Second point has a NULL ->array pointer.",
    "4: Points have different values.",
    "5: Bounding boxes have different values",
};
static const char* const* const point_messages[] = {check_texts, compare_texts};

/* ---- Point-draw hook ----------------------------------------------------- */

ag_point_draw_fn ag_set_point_draw_fn(ag_point_draw_fn fn)
{
    ag_point_draw_fn previous = ag_state.point_draw;
    ag_state.point_draw = fn;
    return previous;
}

int ag_draw_point_cb(void* ob)
{
    AG_POINT* pt = ob;
    if (!ag_state.point_draw || !pt || pt->dim <= 0 || !pt->array)
        return -1;
    double P[4] = {0.0, 0.0, 0.0, 1.0};
    for (int i = 0; i < pt->dim && i < 3; ++i)
        P[i] = pt->array[i];
    return ag_state.point_draw(P);
}

/* ---- Construction -------------------------------------------------------- */

static void* point_create(void)
{
    AG_POINT* pt = ag_alloc(sizeof *pt);
    if (!pt)
        return NULL;
    pt->type = AG_POINT_ID;
    pt->dim = 0;
    pt->box = NULL;
    pt->array = NULL;
    return pt;
}

AG_POINT* ag_point_from_coords(int n, double* coords)
{
    if (n < 0)
        n = 0;
    if (coords && n == 0)
        return NULL;
    AG_POINT* pt = point_create();
    if (!pt)
        return NULL;
    pt->dim = n;
    if (coords) {
        pt->array = coords;
    } else if (n > 0) {
        pt->array = ag_alloc_dbl(n);
        if (!pt->array) {
            ag_dealloc((void**)&pt, sizeof *pt);
            return NULL;
        }
        ag_v_zero(pt->array, n);
    }
    return pt;
}

static int point_valid(const AG_POINT* pt) { return pt->dim > 0 && pt->array; }

/* The box made by `box` borrows the coordinates as both corners (so its
 * corners are one array); a copied box owns two corners of its own. Only
 * what the box owns is released. */
static void free_box(AG_POINT* pt)
{
    AG_BOX* box = pt->box;
    if (!box)
        return;
    if (box->min != box->max) {
        ag_free_dbl(&box->min, pt->dim);
        ag_free_dbl(&box->max, pt->dim);
    }
    ag_dealloc((void**)&pt->box, sizeof(AG_BOX));
}

static int point_free(void** pob)
{
    AG_POINT* pt = *pob;
    free_box(pt);
    if (pt->array)
        ag_free_dbl(&pt->array, pt->dim);
    ag_dealloc(pob, sizeof *pt);
    return 0;
}

static void* point_copy(void* ob)
{
    AG_POINT* src = ob;
    if (src->dim < 0 || (src->dim > 0 && !src->array))
        return NULL;
    AG_POINT* pt = ag_point_from_coords(src->dim, NULL);
    if (!pt)
        return NULL;
    if (src->dim > 0)
        ag_v_copy(src->array, pt->array, src->dim);
    if (src->box && src->dim > 0) {
        pt->box = ag_box_new(src->dim);
        ag_box_copy(src->box, pt->box, src->dim);
    }
    return pt;
}

/* ---- Check, compare, print ----------------------------------------------- */

static int run_check(AG_POINT* pt, int report, int level)
{
    AG_CHECK_RUN run = {pt, report, level, 0};
    if (ag_check_class(AG_POINT_ID, AG_GOB_ID, "AG_POINT", sizeof(AG_POINT)) && ag_check_fail(&run, 1))
        return ag_check_result(&run);
    if (pt->dim < 0 && ag_check_fail(&run, 2))
        return ag_check_result(&run);
    if (pt->dim > 0 && !pt->array && ag_check_fail(&run, 3))
        return ag_check_result(&run);
    if (pt->dim == 0 && pt->array && ag_check_fail(&run, 4))
        return ag_check_result(&run);
    if (ag_box_check(pt->box, pt->dim) && ag_check_fail(&run, 5))
        return ag_check_result(&run);
    return ag_check_result(&run);
}

static int point_check(void* ob) { return run_check(ob, 0, 0); }
static int point_check_report(void* ob, int level) { return run_check(ob, 1, level); }

static int point_compare(void* a, void* b)
{
    AG_POINT *p = a, *q = b;
    if (p->dim != q->dim)
        return 1;
    if (p->dim <= 0)
        return 0;
    if (!p->array)
        return 2;
    if (!q->array)
        return 3;
    return ag_v_equal(p->array, q->array, p->dim) ? 0 : 4;
}

static int point_print(void* ob, int level)
{
    AG_POINT* pt = ob;
    if (level <= 0)
        return 0;
    ag_printf("point pointer: %p\n", ob);
    ag_printf("->dim          %d\n", pt->dim);
    ag_printf("->array        %p\n", (void*)pt->array);
    ag_printf("->box          %p\n", (void*)pt->box);
    if (level == 1)
        return 0;
    if (pt->box)
        ag_box_print(pt->box, pt->dim);
    if (point_valid(pt)) {
        ag_call_print_fn("(");
        for (int i = 0; i < pt->dim; ++i)
            ag_printf(" %g", pt->array[i]);
        ag_call_print_fn(" )\n");
    }
    return 0;
}

/* ---- Streams ------------------------------------------------------------- */

static int point_write(void* ob, void* stream)
{
    AG_POINT* pt = ob;
    if (pt->dim < 0 || (pt->dim > 0 && !pt->array))
        return -1;
    if (ag_write_int32s(&pt->dim, 1, stream) != 1)
        return -1;
    if (pt->dim == 0)
        return 0;
    if (ag_write_doubles(pt->array, pt->dim, stream) != pt->dim)
        return -1;
    int has_box = pt->box != NULL;
    return ag_write_int32s(&has_box, 1, stream) == 1 ? 0 : -1;
}

static AG_BOX* point_box(void* ob);

static int point_read(void* stream, void* ob)
{
    AG_POINT* pt = ob;
    int dim = 0, has_box = 0;
    if (ag_read_int32s(&dim, 1, stream) != 1 || dim < 0 || dim > AG_READ_MAX_DIM)
        return -1;
    if (dim == 0)
        return 0;
    pt->array = ag_alloc_dbl(dim);
    if (!pt->array)
        return -1;
    pt->dim = dim;
    if (ag_read_doubles(pt->array, dim, stream) != dim)
        return -1;
    if (ag_read_int32s(&has_box, 1, stream) != 1 || (has_box != 0 && has_box != 1))
        return -1;
    if (has_box)
        point_box(pt);
    return 0;
}

/* ---- Geometry ------------------------------------------------------------ */

static void* point_none(void* ob)
{
    (void)ob;
    return NULL;
}
static void* point_child(void* ob, int i)
{
    (void)ob;
    (void)i;
    return NULL;
}
static int point_dim(void* ob) { return ((AG_POINT*)ob)->dim; }

static int point_mem_size(void* ob)
{
    AG_POINT* pt = ob;
    int size = (int)sizeof(AG_POINT);
    if (pt->array && pt->dim > 0)
        size += 8 * pt->dim;
    if (pt->box)
        size += (int)sizeof(AG_BOX);
    return size;
}

static AG_BOX* point_box(void* ob)
{
    AG_POINT* pt = ob;
    if (!pt->box && point_valid(pt)) {
        pt->box = ag_alloc(sizeof(AG_BOX));
        if (pt->box)
            pt->box->min = pt->box->max = pt->array;
    }
    return pt->box;
}

static int point_zero(void* ob)
{
    (void)ob;
    return 0;
}

static int point_get_box(void* ob, double* min, double* max)
{
    AG_POINT* pt = ob;
    if (!point_valid(pt))
        return -1;
    if (min)
        ag_v_copy(pt->array, min, pt->dim);
    if (max)
        ag_v_copy(pt->array, max, pt->dim);
    return 0;
}

static int point_set_box(void* ob, const double* min, const double* max)
{
    (void)ob;
    (void)min;
    (void)max;
    return -1;
}

static int point_mirror(void* ob, const double* p, const double* n)
{
    AG_POINT* pt = ob;
    if (!point_valid(pt))
        return -1;
    double d = 2.0 * ag_v_dot_diff(p, pt->array, n, pt->dim);
    ag_v_add_scaled(pt->array, d, n, pt->array, pt->dim);
    return 0;
}

static int point_scale(void* ob, const double* p, double s)
{
    AG_POINT* pt = ob;
    if (!point_valid(pt))
        return -1;
    for (int i = 0; i < pt->dim; ++i)
        pt->array[i] = p[i] + s * (pt->array[i] - p[i]);
    return 0;
}

static int point_transform(void* ob, double** rows)
{
    AG_POINT* pt = ob;
    if (!point_valid(pt))
        return -1;
    return ag_transform_pt(rows, pt->array, pt->array, pt->dim, pt->dim);
}

static int point_translate(void* ob, const double* v)
{
    AG_POINT* pt = ob;
    if (!point_valid(pt))
        return -1;
    ag_v_add(pt->array, v, pt->array, pt->dim);
    return 0;
}

static AG_CLASS point_class = {0,
                               "AG_POINT",
                               0,
                               sizeof(AG_POINT),
                               point_messages,
                               {.check = point_check,
                                .check_report = point_check_report,
                                .compare = point_compare,
                                .copy = point_copy,
                                .create = point_create,
                                .free = point_free,
                                .print = point_print,
                                .read = point_read,
                                .write = point_write,
                                .next = point_none,
                                .prev = point_none,
                                .owner = point_none,
                                .child = point_child,
                                .count = point_dim,
                                .mem_size = point_mem_size,
                                .draw = ag_draw_point_cb,
                                .box = point_box,
                                .box_invalidate = point_zero,
                                .get_box = point_get_box,
                                .set_box = point_set_box,
                                .dim = point_dim,
                                .mirror = point_mirror,
                                .scale = point_scale,
                                .transform = point_transform,
                                .translate = point_translate,
                                .n_params = 0}};

AG_CLASS** ag_register_point(AG_CLASS** table) { return ag_class_register(table, &point_class, AG_POINT_ID, 2); }
