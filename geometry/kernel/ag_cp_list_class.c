/* The control-point list class: a chain of points of one dimension with a
 * cached box.
 *
 * Draw and the generic edits hand each point to the generic operation in a
 * point record of the call's own that borrows its coordinates. */
#include "geometry/kernel/ag_internal.h"
#include "geometry/kernel/ag_member_edits.h"

/* Implements the methods of a list that owns a chain of n points, each with dim coordinates, and a
   box computed when first asked for and then kept. Edits change the coordinates in place and
   afterwards either mark the box out of date or move it along with the points. Reading and writing
   use one order: count, dimension, points, box. The methods are reached through the class record
   at the end, once it is registered. */
static const char* const check_texts[] = {
    "0: 9 (number of valid AG_CP_LIST ag_check() messages)",
    "1: The AG_CP_LIST object class record is corrupt.",
    "2: ->dim < 0",
    "3: ->n < 0",
    "4: ->n != number of cpoints in list",
    "5: ->cp1->prev is not NULL",
    "6: ->cpn->next is not NULL",
    "7: ->n is zero and ->cp1 is not NULL",
    "8: ->n is zero and ->cpn is not NULL",
    "9: ->box is incorrectly set",
};
/* The position in the array is the number cp_list_compare returns; ag_message reaches these texts
   with 500 added, so 503 gives text 3. */
static const char* const compare_texts[] = {
    "0: 5 (number of valid AG_CP_LIST ag_compare() messages)",
    "1: Different dimensions.",
    "2: Different number of points",
    "3: Points have different values",
    "4: NULL cpoint found",
    "5: Different bounding boxes",
};
static const char* const* const cp_list_messages[] = {check_texts, compare_texts};

static void* cp_list_create(void)
{
    AG_CP_LIST* list = ag_alloc(sizeof *list);
    if (!list)
        return NULL;
    /* Each field is set by hand, which lets cp_list_free and cp_list_read work on a list that has
       no points yet. */
    list->type = AG_CP_LIST_ID;
    list->next = list->prev = NULL;
    list->dim = list->n = 0;
    list->cp1 = list->cpn = NULL;
    list->box = NULL;
    return list;
}

static int cp_list_free(void** pob)
{
    AG_CP_LIST* list = *pob;
    /* The points are released while dim is still at hand, because it gives the size of their
       coordinate arrays; the box needs it too. */
    ag_node_ring_free(&list->cp1, list->dim);
    list->cpn = NULL;
    /* The list may itself sit in a chain of lists, so its neighbours are joined before it goes. */
    if (list->next)
        list->next->prev = list->prev;
    if (list->prev)
        list->prev->next = list->next;
    list->next = list->prev = NULL;
    ag_box_free(&list->box, list->dim);
    ag_dealloc(pob, sizeof *list);
    return 0;
}

static void* cp_list_copy(void* ob)
{
    AG_CP_LIST* src = ob;
    /* An empty list can be copied provided its dimension is positive; without one the answer is
       NULL. */
    if (src->n < 0 || src->dim <= 0)
        return NULL;
    AG_CP_LIST* list = ag_cpl_new(NULL, NULL, src->n, src->dim);
    if (!list)
        return NULL;
    AG_CPOINT *p = src->cp1, *q = list->cp1;
    /* Only coordinates are carried over here, not the source's box or its links to other lists. */
    for (int i = 0; i < src->n && p && q; ++i, p = p->next, q = q->next)
        ag_v_copy(p->P, q->P, src->dim);
    return list;
}

static AG_BOX* cp_list_box(void* ob);

static int run_check(AG_CP_LIST* list, int report, int level)
{
    /* The last field is the number of the first failure, still 0. ag_check_result answers that
       number in a plain check, and 100 for any failure in report mode. */
    AG_CHECK_RUN run = {list, report, level, 0};
#define FAIL(n) AG_CHECK_FAIL(run, n)
    /* This tests the class record in the table, not the list, so one bad registration makes every
       list fail with 1. */
    if (ag_check_class(AG_CP_LIST_ID, AG_GOB_ID, "AG_CP_LIST", sizeof(AG_CP_LIST)))
        FAIL(1);
    if (list->dim < 0)
        FAIL(2);
    if (list->n < 0)
        FAIL(3);
    /* An empty list must have no end pointers, and its stored box is checked as it is, since there
       are no points to compute one from. */
    if (list->n <= 0) {
        if (list->cp1)
            FAIL(7);
        if (list->cpn)
            FAIL(8);
        if (ag_box_check(list->box, list->dim))
            FAIL(9);
        return ag_check_result(&run);
    }
    if (!list->cp1)
        FAIL(10);
    if (!list->cpn)
        FAIL(11);
    if (list->cp1 && list->cpn) {
        /* Walks to cpn while counting: with n = 3, q must be the third point when i reaches 3. A
           chain that meets cpn early stops with i below n, and one that is too long stops with q
           short of cpn; both give 4. */
        AG_CPOINT* q = list->cp1;
        int i = 1;
        for (; i < list->n && q && q != list->cpn; ++i)
            q = q->next;
        if (i != list->n || q != list->cpn)
            FAIL(4);
    }
    /* The chain has to be open at both ends; a ring fails here. */
    if (list->cp1 && list->cp1->prev)
        FAIL(5);
    if (list->cpn && list->cpn->next)
        FAIL(6);
    /* Going through cp_list_box means an outdated box is recomputed first, so a check can allocate
       and change the list's cached box. */
    if (ag_box_check(cp_list_box(list), list->dim))
        FAIL(9);
#undef FAIL
    return ag_check_result(&run);
}

static int cp_list_check(void* ob) { return run_check(ob, 0, 0); }
static int cp_list_check_report(void* ob, int level) { return run_check(ob, 1, level); }

/* Returns the number of the first difference found. Dimension and count are compared first because
   the loop relies on both being equal; the cached boxes play no part. */
static int cp_list_compare(void* a, void* b)
{
    AG_CP_LIST *x = a, *y = b;
    if (x->dim != y->dim)
        return 1;
    if (x->n != y->n)
        return 2;
    AG_CPOINT *p = x->cp1, *q = y->cp1;
    for (int i = 0; i < x->n; ++i, p = p->next, q = q->next) {
        /* Tested before P and next are used, so a chain shorter than n ends with 4 and not with a
           NULL access. */
        if (!p || !q)
            return 4;
        if (!ag_v_equal(p->P, q->P, x->dim))
            return 3;
    }
    return 0;
}

static int cp_list_print(void* ob, int level)
{
    AG_CP_LIST* list = ob;
    /* Level 0 prints nothing, level 1 the header fields, and higher levels add the box and the
       points. */
    if (level <= 0)
        return 0;
    ag_printf("cpl pointer: %p\n", ob);
    ag_printf("->next       %p\n", (void*)list->next);
    ag_printf("->prev       %p\n", (void*)list->prev);
    ag_printf("->dim        %d\n", list->dim);
    ag_printf("->n          %d\n", list->n);
    if (level == 1)
        return 0;
    /* Only a box already held is printed; printing does not compute one. */
    if (list->box)
        ag_box_print(list->box, list->dim);
    AG_CPOINT* q = list->cp1;
    for (int i = 0; i < list->n && q; ++i, q = q->next) {
        ag_printf("%3d: (", i);
        for (int k = 0; k < list->dim; ++k)
            ag_printf(" %g", q->P[k]);
        ag_call_print_fn(" )\n");
    }
    return 0;
}

static int cp_list_write(void* ob, void* stream)
{
    AG_CP_LIST* list = ob;
    /* Refuses what cp_list_read would reject, a negative count or a dimension below 1, before
       anything reaches the stream. */
    if (list->n < 0 || list->dim <= 0)
        return -1;
    if (ag_write_int32s(&list->n, 1, stream) != 1 || ag_write_int32s(&list->dim, 1, stream) != 1)
        return -1;
    AG_CPOINT* q = list->cp1;
    /* A chain that ends before n points is an error, because the count already written promises
       more. The stream then holds a partial record. */
    for (int i = 0; i < list->n; ++i, q = q->next)
        if (!q || ag_write_doubles(q->P, list->dim, stream) != list->dim)
            return -1;
    return ag_box_write(list->box, list->dim, stream);
}

/* Each point is allocated as it arrives: a damaged count costs nothing
 * beyond the data that is really there. */
static int cp_list_read(void* stream, void* ob)
{
    /* The points are appended, so the list should be newly created and empty. */
    AG_CP_LIST* list = ob;
    int n = 0, dim = 0;
    if (ag_read_int32s(&n, 1, stream) != 1 || n < 0)
        return -1;
    /* The upper limit guards the fixed array P below, which every point is read into. */
    if (ag_read_int32s(&dim, 1, stream) != 1 || dim <= 0 || dim > AG_READ_MAX_DIM)
        return -1;
    /* Set before the first point arrives, so that freeing the list after a failed read uses the
       right size. On failure the points read so far stay in the list for the caller to release. */
    list->dim = dim;
    double P[AG_READ_MAX_DIM];
    for (int i = 0; i < n; ++i) {
        if (ag_read_doubles(P, dim, stream) != dim)
            return -1;
        if (!ag_cp_add_pt(list, P, dim))
            return -1;
    }
    /* A stored box of another dimension makes the read fail, while an absent one is accepted and
       leaves box NULL. */
    return ag_box_read_dim(stream, dim, &list->box);
}

static void* cp_list_next(void* ob) { return ((AG_CP_LIST*)ob)->next; }
static void* cp_list_prev(void* ob) { return ((AG_CP_LIST*)ob)->prev; }
static void* cp_list_none(void* ob)
{
    (void)ob;
    return NULL;
}
static void* cp_list_child(void* ob, int i)
{
    (void)ob;
    (void)i;
    return NULL;
}
static int cp_list_count(void* ob) { return ((AG_CP_LIST*)ob)->n; }
static int cp_list_dim(void* ob) { return ((AG_CP_LIST*)ob)->dim; }

static int cp_list_mem_size(void* ob)
{
    AG_CP_LIST* list = ob;
    /* Counts 8 bytes per coordinate: four points of dimension 3 add four AG_CPOINT records and 96
       bytes. */
    return (int)sizeof(AG_CP_LIST) + list->n * ((int)sizeof(AG_CPOINT) + 8 * list->dim) +
           ag_box_mem_size(list->box, list->dim);
}

/* Returns the list's own box, which the caller must not free. It is NULL for an empty list or when
   allocation fails. */
static AG_BOX* cp_list_box(void* ob)
{
    AG_CP_LIST* list = ob;
    if (ag_box_is_set(list->box))
        return list->box;
    if (list->n <= 0 || list->dim <= 0 || !list->cp1)
        return NULL;
    /* A box marked out of date keeps its memory and is filled again in place. */
    if (!list->box && !(list->box = ag_box_new(list->dim)))
        return NULL;
    AG_CPOINT* q = list->cp1;
    /* Both corners start at the first point and then grow: (1,5) and (4,2) give min (1,2) and max
       (4,5). */
    ag_v_copy(q->P, list->box->min, list->dim);
    ag_v_copy(q->P, list->box->max, list->dim);
    for (int i = 1; i < list->n && (q = q->next); ++i)
        ag_box_add_pt(list->box, q->P, list->box, list->dim);
    return list->box;
}

static int cp_list_box_invalidate(void* ob)
{
    ag_box_mark_invalid(((AG_CP_LIST*)ob)->box);
    return 0;
}

static int cp_list_get_box(void* ob, double* min, double* max)
{
    AG_CP_LIST* list = ob;
    /* Brings the box up to date first; either output may be NULL if the caller wants just one
       corner. */
    AG_BOX* box = cp_list_box(list);
    if (!box)
        return -1;
    if (min)
        ag_v_copy(box->min, min, list->dim);
    if (max)
        ag_v_copy(box->max, max, list->dim);
    return 0;
}

static int cp_list_set_box(void* ob, const double* min, const double* max)
{
    AG_CP_LIST* list = ob;
    /* The dimension has to be set beforehand, as it decides how many values are copied. The
       corners are stored as given, without a comparison with the points. */
    if (list->dim <= 0 || !min || !max)
        return -1;
    if (!list->box && !(list->box = ag_box_new(list->dim)))
        return -1;
    ag_v_copy(min, list->box->min, list->dim);
    ag_v_copy(max, list->box->max, list->dim);
    return 0;
}

/* ---- Point by point ------------------------------------------------------ */

/* Each member goes to the generic operation as a point record of the
 * caller's that borrows its coordinates; a box that the operation's hooks
 * made on it borrows them too and goes with the record. */
static int each_point(AG_CP_LIST* list, AG_POINT* pt, ag_member_edit op, const void* a, const void* b, double s)
{
    /* The generic operation is given a plain point, so the record needs a type and dimension
       before the first call. */
    pt->type = AG_POINT_ID;
    pt->dim = list->dim;
    int result = 0;
    AG_CPOINT* q = list->cp1;
    for (int i = 0; i < list->n && q; ++i, q = q->next) {
        /* The record points at the list's own coordinates, so whatever the operation writes lands
           in the list. */
        pt->array = q->P;
        /* A failure is remembered but does not stop the walk, so after -1 the other points may
           still have been changed. */
        if (op(pt, a, b, s) != 0)
            result = -1;
    }
    /* Drops the borrowed pointer so the record no longer refers to the list's memory. */
    pt->array = NULL;
    if (pt->box)
        ag_dealloc((void**)&pt->box, sizeof(AG_BOX));
    return result;
}

static int has_points(const AG_CP_LIST* list) { return list->dim > 0 && list->n > 0 && list->cp1; }

static int cp_list_draw(void* ob)
{
    AG_POINT draw_pt = {0};
    AG_CP_LIST* list = ob;
    /* Drawing an empty list succeeds with 0, whereas the edits below answer -1 for one. */
    return has_points(list) ? each_point(list, &draw_pt, ag_member_draw, NULL, NULL, 0) : 0;
}

static int cp_list_mirror(void* ob, const double* p, const double* n)
{
    AG_POINT mirror_pt = {0};
    AG_CP_LIST* list = ob;
    if (!has_points(list))
        return -1;
    int r = each_point(list, &mirror_pt, ag_member_mirror, p, n, 0);
    /* The box is not mirrored but marked out of date, even if a point failed, and cp_list_box
       rebuilds it from the new coordinates when next asked. */
    ag_box_mark_invalid(list->box);
    return r;
}

static int cp_list_transform(void* ob, double** rows)
{
    AG_POINT transform_pt = {0};
    AG_CP_LIST* list = ob;
    if (!has_points(list))
        return -1;
    /* The matrix rows travel in the first untyped argument, and ag_member_transform has to read
       them back as such. */
    int r = each_point(list, &transform_pt, ag_member_transform, rows, NULL, 0);
    ag_box_mark_invalid(list->box);
    return r;
}

static int cp_list_scale(void* ob, const double* p, double s)
{
    AG_POINT scale_pt = {0};
    AG_CP_LIST* list = ob;
    if (!has_points(list))
        return -1;
    int r = each_point(list, &scale_pt, ag_member_scale, p, NULL, s);
    /* The box is scaled about the same point by the same factor instead of being recomputed. If
       that fails the result is -1 although the points have already been changed. */
    if (list->box && ag_box_scale(list->box, p, s, list->dim) != 0)
        r = -1;
    return r;
}

static int cp_list_translate(void* ob, const double* v)
{
    AG_POINT translate_pt = {0};
    AG_CP_LIST* list = ob;
    if (!has_points(list))
        return -1;
    int r = each_point(list, &translate_pt, ag_member_translate, v, NULL, 0);
    /* A shift moves the box by exactly the vector that moves the points, so it can be kept without
       visiting them again. */
    if (list->box && ag_box_translate(list->box, v, list->dim) != 0)
        r = -1;
    return r;
}

static AG_CLASS cp_list_class = {0,
                                 "AG_CP_LIST",
                                 0,
                                 sizeof(AG_CP_LIST),
                                 cp_list_messages,
                                 {.check = cp_list_check,
                                  .check_report = cp_list_check_report,
                                  .compare = cp_list_compare,
                                  .copy = cp_list_copy,
                                  .create = cp_list_create,
                                  .free = cp_list_free,
                                  .print = cp_list_print,
                                  .read = cp_list_read,
                                  .write = cp_list_write,
                                  .next = cp_list_next,
                                  .prev = cp_list_prev,
                                  .owner = cp_list_none,
                                  .child = cp_list_child,
                                  .count = cp_list_count,
                                  .mem_size = cp_list_mem_size,
                                  .draw = cp_list_draw,
                                  .box = cp_list_box,
                                  .box_invalidate = cp_list_box_invalidate,
                                  .get_box = cp_list_get_box,
                                  .set_box = cp_list_set_box,
                                  .dim = cp_list_dim,
                                  .mirror = cp_list_mirror,
                                  .scale = cp_list_scale,
                                  .transform = cp_list_transform,
                                  .translate = cp_list_translate,
                                  .n_params = 0}};

/* The parent 2 must equal AG_GOB_ID, which run_check expects; otherwise every list fails with 1.
   ag_class_table_init does not add this class and clears the table, so this call has to come after
   it. */
AG_CLASS** ag_register_cp_list(AG_CLASS** table) { return ag_class_register(table, &cp_list_class, AG_CP_LIST_ID, 2); }
