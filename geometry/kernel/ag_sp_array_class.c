/* The point array class: a grid of nu x nv points of one dimension, rows
 * linked along u and columns along v, with a cached box.
 *
 * Draw and the generic edits hand each point to the generic operation in
 * the operation's point record, which borrows its coordinates. */
#include "geometry/kernel/ag_internal.h"

#include <stdint.h>

static const char* const check_texts[] = {
    "0: 23 (number of valid AG_SP_ARRAY ag_check() messages)",
    "1: The AG_SP_ARRAY object class record is corrupt.",
    "2: ->dim < 0",
    "3: ->nu < 0",
    "4: ->nv < 0",
    "5: ->nu > 0 but ->nv == 0",
    "6: ->nv > 0 but ->nu == 0",
    "7: ->nu = ->nv = 0 but ->sp1 or ->spn != NULL",
    "8: ->uprev != NULL on left side",
    "9: ->vprev != NULL on bottom",
    "10: ->vprev == NULL when it shouldn't",
    "11: ->vprev->vnext = itself",
    "12: ->vnext != NULL on top",
    "13: ->vnext == NULL when it shouldn't",
    "14: ->vnext->vprev != itselt",
    "15: ->uprev != NULL on left side",
    "16: ->uprev == NULL when it shouldn't",
    "17: ->uprev->unext != itself",
    "18: ->unext != NULL on right side",
    "19: ->unext == NULL when it shouldn't",
    "20: ->unext->uprev != itself",
    "21: ->nu > actual number of columns",
    "22: ->nv > actual number of rows",
    "23: ->box is bad",
};
static const char* const compare_texts[] = {
    "0: 5 (number of valid AG_SP_ARRAY ag_compare() messages)",
    "1: different dimensions",
    "2: different ->nu values",
    "3: different ->nv values",
    "4: different points",
    "5: different ->box values",
};
static const char* const* const sp_array_messages[] = {check_texts, compare_texts};

static void* spa_create(void)
{
    AG_SP_ARRAY* spa = ag_alloc(sizeof *spa);
    if (!spa)
        return NULL;
    spa->type = AG_SP_ARRAY_ID;
    spa->dim = spa->nu = spa->nv = 0;
    spa->sp1 = spa->spn = NULL;
    spa->box = NULL;
    return spa;
}

static int spa_free(void** pob)
{
    AG_SP_ARRAY* spa = *pob;
    ag_spoint_grid_free(&spa->sp1, spa->dim);
    spa->spn = NULL;
    ag_box_free(&spa->box, spa->dim);
    ag_dealloc(pob, sizeof *spa);
    return 0;
}

/* Visits the points row by row from the bottom, each row left to right;
 * stops early when the visitor answers non-zero, and answers that. */
typedef int (*spoint_visit)(AG_SPOINT* sp, void* data);

static int each_spoint(AG_SP_ARRAY* spa, spoint_visit visit, void* data)
{
    AG_SPOINT* row = spa->sp1;
    for (int j = 0; j < spa->nv && row; ++j, row = row->vnext) {
        AG_SPOINT* q = row;
        for (int i = 0; i < spa->nu && q; ++i, q = q->unext) {
            int r = visit(q, data);
            if (r)
                return r;
        }
    }
    return 0;
}

typedef struct COPY_CURSOR {
    AG_SPOINT* row;
    AG_SPOINT* q;
    int dim;
} COPY_CURSOR;

/* Copies into a grid of the same shape, walking it in the same order. */
static int copy_into(AG_SPOINT* sp, void* data)
{
    COPY_CURSOR* c = data;
    if (!c->q)
        return 1;
    ag_v_copy(sp->P, c->q->P, c->dim);
    c->q = c->q->unext;
    if (!c->q) {
        c->row = c->row->vnext;
        c->q = c->row;
    }
    return 0;
}

static void* spa_copy(void* ob)
{
    AG_SP_ARRAY* src = ob;
    AG_SP_ARRAY* spa = ag_spa_new(src->nu, src->nv, src->dim);
    if (!spa)
        return NULL;
    COPY_CURSOR c = {spa->sp1, spa->sp1, src->dim};
    if (spa->sp1)
        each_spoint(src, copy_into, &c);
    return spa;
}

static int run_check(AG_SP_ARRAY* spa, int report, int level)
{
    AG_CHECK_RUN run = {spa, report, level, 0};
#define FAIL(n) AG_CHECK_FAIL(run, n)
    if (ag_check_class(AG_SP_ARRAY_ID, AG_GOB_ID, "AG_SP_ARRAY", sizeof(AG_SP_ARRAY)))
        FAIL(1);
    if (spa->dim < 0)
        FAIL(2);
    if (spa->nu < 0)
        FAIL(3);
    if (spa->nv < 0)
        FAIL(4);
    if (spa->nu > 0 && spa->nv == 0)
        FAIL(5);
    if (spa->nu == 0 && spa->nv != 0)
        FAIL(6);
    if (spa->nu <= 0 || spa->nv <= 0) {
        if (spa->nu == 0 && spa->nv == 0 && (spa->sp1 || spa->spn))
            FAIL(7);
        return ag_check_result(&run);
    }
    AG_SPOINT* row = spa->sp1;
    for (int j = 0; j < spa->nv; ++j) {
        if (!row) {
            FAIL(22);
            break;
        }
        if (row->uprev)
            FAIL(8);
        int bottom = j == 0, top = j == spa->nv - 1;
        AG_SPOINT* q = row;
        int k = 0;
        for (; k < spa->nu && q; ++k, q = q->unext) {
            if (bottom && q->vprev)
                FAIL(9);
            if (!bottom && !q->vprev)
                FAIL(10);
            if (!bottom && q->vprev && q->vprev->vnext != q)
                FAIL(11);
            if (top && q->vnext)
                FAIL(12);
            if (!top && !q->vnext)
                FAIL(13);
            if (!top && q->vnext && q->vnext->vprev != q)
                FAIL(14);
            if (k == 0 && q->uprev)
                FAIL(15);
            if (k > 0 && !q->uprev)
                FAIL(16);
            if (k > 0 && q->uprev && q->uprev->unext != q)
                FAIL(17);
            if (k == spa->nu - 1 && q->unext)
                FAIL(18);
            if (k < spa->nu - 1 && !q->unext)
                FAIL(19);
            if (k < spa->nu - 1 && q->unext && q->unext->uprev != q)
                FAIL(20);
        }
        if (k < spa->nu)
            FAIL(21);
        row = row->vnext;
    }
    if (ag_box_check(spa->box, spa->dim))
        FAIL(23);
#undef FAIL
    return ag_check_result(&run);
}

static int spa_check(void* ob) { return run_check(ob, 0, 0); }
static int spa_check_report(void* ob, int level) { return run_check(ob, 1, level); }

static int spa_compare(void* a, void* b)
{
    AG_SP_ARRAY *x = a, *y = b;
    if (x->dim != y->dim)
        return 1;
    if (x->nu != y->nu)
        return 2;
    if (x->nv != y->nv)
        return 3;
    AG_SPOINT *r = x->sp1, *s = y->sp1;
    for (int j = 0; j < x->nv && r && s; ++j, r = r->vnext, s = s->vnext) {
        AG_SPOINT *p = r, *q = s;
        for (int i = 0; i < x->nu && p && q; ++i, p = p->unext, q = q->unext)
            if (!ag_v_equal(p->P, q->P, x->dim))
                return 4;
    }
    return 0;
}

static int spa_print(void* ob, int level)
{
    AG_SP_ARRAY* spa = ob;
    if (level <= 0)
        return 0;
    ag_printf("spary pointer: %p\n", ob);
    ag_printf("->dim          %d\n", spa->dim);
    ag_printf("->nu           %d\n", spa->nu);
    ag_printf("->nv           %d\n", spa->nv);
    if (spa->box)
        ag_box_print(spa->box, spa->dim);
    if (level == 1)
        return 0;
    /* The top row first: find it by going up from the first point. */
    AG_SPOINT* row = spa->sp1;
    for (int j = 1; j < spa->nv && row; ++j)
        row = row->vnext;
    for (int j = spa->nv - 1; j >= 0; --j, row = row->vprev) {
        if (!row)
            return -1;
        for (int k = 0; k < spa->dim; ++k) {
            AG_SPOINT* q = row;
            for (int i = 0; i < spa->nu && q; ++i, q = q->unext)
                ag_printf("%10g ", q->P[k]);
            ag_call_print_fn("\n");
        }
        if (j > 0)
            ag_call_print_fn("\n");
    }
    ag_call_print_fn("     (->sp1)\n");
    return 0;
}

typedef struct WRITE_CURSOR {
    void* stream;
    int dim;
} WRITE_CURSOR;

static int write_point(AG_SPOINT* sp, void* data)
{
    WRITE_CURSOR* w = data;
    return ag_write_doubles(sp->P, w->dim, w->stream) == w->dim ? 0 : 1;
}

static int spa_write(void* ob, void* stream)
{
    AG_SP_ARRAY* spa = ob;
    if (spa->dim <= 0 || spa->nu <= 0 || spa->nv <= 0)
        return -1;
    if (ag_write_int32s(&spa->dim, 1, stream) != 1 || ag_write_int32s(&spa->nu, 1, stream) != 1 ||
        ag_write_int32s(&spa->nv, 1, stream) != 1)
        return -1;
    WRITE_CURSOR w = {stream, spa->dim};
    if (each_spoint(spa, write_point, &w) != 0)
        return -1;
    return ag_box_write(spa->box, spa->dim, stream);
}

/* The coordinates are gathered first, in a buffer that grows only as data
 * arrives; the grid is built once they are all there. So a damaged count
 * never sizes an allocation beyond what the stream really holds. */
static int spa_read(void* stream, void* ob)
{
    AG_SP_ARRAY* spa = ob;
    int head[3];
    if (ag_read_int32s(head, 3, stream) != 3)
        return -1;
    int dim = head[0], nu = head[1], nv = head[2];
    if (dim <= 0 || dim > AG_READ_MAX_DIM || nu <= 0 || nv <= 0)
        return -1;
    /* Counted in 64 bits and bounded at each step, so that no product
     * overflows on the way. */
    int64_t points = (int64_t)nu * nv;
    if (points > INT32_MAX / 8)
        return -1;
    int64_t total = points * dim;
    if (total > INT32_MAX / 8)
        return -1;
    int have = 0, capacity = 0;
    double* values = NULL;
    while (have < total) {
        if (have == capacity) {
            int grown = capacity ? capacity * 2 : 1024;
            if (grown > total)
                grown = (int)total;
            double* more = ag_alloc_dbl(grown);
            if (!more) {
                ag_free_dbl(&values, capacity);
                return -1;
            }
            ag_v_copy(values, more, have);
            ag_free_dbl(&values, capacity);
            values = more;
            capacity = grown;
        }
        int chunk = capacity - have;
        if (ag_read_doubles(values + have, chunk, stream) != chunk) {
            ag_free_dbl(&values, capacity);
            return -1;
        }
        have += chunk;
    }
    AG_SP_ARRAY* grid = ag_spa_new(nu, nv, dim);
    if (!grid) {
        ag_free_dbl(&values, capacity);
        return -1;
    }
    spa->dim = dim;
    spa->nu = nu;
    spa->nv = nv;
    spa->sp1 = grid->sp1;
    spa->spn = grid->spn;
    grid->sp1 = grid->spn = NULL;
    grid->nu = grid->nv = 0;
    ag_free(&grid);
    const double* v = values;
    for (AG_SPOINT* row = spa->sp1; row; row = row->vnext)
        for (AG_SPOINT* q = row; q; q = q->unext, v += dim)
            ag_v_copy(v, q->P, dim);
    ag_free_dbl(&values, capacity);
    return ag_box_read_dim(stream, dim, &spa->box);
}

static void* spa_none(void* ob)
{
    (void)ob;
    return NULL;
}
static void* spa_child(void* ob, int i)
{
    (void)ob;
    (void)i;
    return NULL;
}
static int spa_zero(void* ob)
{
    (void)ob;
    return 0;
}
static int spa_dim(void* ob) { return ((AG_SP_ARRAY*)ob)->dim; }

static int spa_mem_size(void* ob)
{
    AG_SP_ARRAY* spa = ob;
    int size = (int)sizeof(AG_SP_ARRAY) + ag_box_mem_size(spa->box, spa->dim);
    if (spa->nu > 0 && spa->nv > 0)
        size += spa->nu * spa->nv * ((int)sizeof(AG_SPOINT) + 8 * spa->dim);
    return size;
}

typedef struct BOX_CURSOR {
    AG_BOX* box;
    int dim;
    int first;
} BOX_CURSOR;

static int add_to_box(AG_SPOINT* sp, void* data)
{
    BOX_CURSOR* b = data;
    if (b->first) {
        ag_v_copy(sp->P, b->box->min, b->dim);
        ag_v_copy(sp->P, b->box->max, b->dim);
        b->first = 0;
    } else {
        ag_box_add_pt(b->box, sp->P, b->box, b->dim);
    }
    return 0;
}

static AG_BOX* spa_box(void* ob)
{
    AG_SP_ARRAY* spa = ob;
    if (ag_box_is_set(spa->box))
        return spa->box;
    if (!spa->box && spa->dim > 0)
        spa->box = ag_box_new(spa->dim);
    if (!spa->sp1 || !spa->box)
        return spa->box;
    BOX_CURSOR b = {spa->box, spa->dim, 1};
    each_spoint(spa, add_to_box, &b);
    return spa->box;
}

static int spa_box_invalidate(void* ob)
{
    ag_box_mark_invalid(((AG_SP_ARRAY*)ob)->box);
    return 0;
}

static int spa_get_box(void* ob, double* min, double* max)
{
    AG_SP_ARRAY* spa = ob;
    AG_BOX* box = spa_box(spa);
    if (!ag_box_is_set(box))
        return -1;
    if (min)
        ag_v_copy(box->min, min, spa->dim);
    if (max)
        ag_v_copy(box->max, max, spa->dim);
    return 0;
}

static int spa_set_box(void* ob, const double* min, const double* max)
{
    AG_SP_ARRAY* spa = ob;
    if (spa->dim <= 0 || !min || !max)
        return -1;
    if (!spa->box && !(spa->box = ag_box_new(spa->dim)))
        return -1;
    ag_v_copy(min, spa->box->min, spa->dim);
    ag_v_copy(max, spa->box->max, spa->dim);
    return 0;
}

/* ---- Point by point, through the operation's point record ---------------- */

typedef struct POINT_OP {
    int kind; /* 0 draw, 1 mirror, 2 scale, 3 transform, 4 translate */
    const void* a;
    const void* b;
    double s;
    int failed;
    /* Borrows each member's coordinates in turn (and a box a hook made on
     * it borrows them too, released with the operation). */
    AG_POINT pt;
} POINT_OP;

static int apply_op(AG_SPOINT* sp, void* data)
{
    POINT_OP* op = data;
    op->pt.array = sp->P;
    int r = 0;
    switch (op->kind) {
    case 0:
        r = ag_draw(&op->pt);
        break;
    case 1:
        r = ag_mirror(&op->pt, op->a, op->b);
        break;
    case 2:
        r = ag_scale(&op->pt, op->a, op->s);
        break;
    case 3:
        r = ag_transform(&op->pt, (double**)op->a);
        break;
    default:
        r = ag_translate(&op->pt, op->a);
        break;
    }
    if (r != 0)
        op->failed = 1;
    return 0;
}

static int run_points(AG_SP_ARRAY* spa, POINT_OP* op)
{
    if (!spa->sp1)
        return 0;
    if (spa->dim <= 0 || spa->nu <= 0 || spa->nv <= 0)
        return op->kind == 0 ? 0 : -1;
    op->pt.type = AG_POINT_ID;
    op->pt.dim = spa->dim;
    each_spoint(spa, apply_op, op);
    op->pt.array = NULL;
    if (op->pt.box)
        ag_dealloc((void**)&op->pt.box, sizeof(AG_BOX));
    return op->failed ? -1 : 0;
}

static int spa_draw(void* ob)
{
    POINT_OP op = {0, NULL, NULL, 0, 0, {0}};
    return run_points(ob, &op);
}

static int spa_mirror(void* ob, const double* p, const double* n)
{
    POINT_OP op = {1, p, n, 0, 0, {0}};
    int r = run_points(ob, &op);
    spa_box_invalidate(ob);
    return r;
}

static int spa_transform(void* ob, double** rows)
{
    POINT_OP op = {3, rows, NULL, 0, 0, {0}};
    int r = run_points(ob, &op);
    spa_box_invalidate(ob);
    return r;
}

static int spa_scale(void* ob, const double* p, double s)
{
    AG_SP_ARRAY* spa = ob;
    POINT_OP op = {2, p, NULL, s, 0, {0}};
    int r = run_points(spa, &op);
    if (r == 0 && spa->sp1 && spa->box && ag_box_scale(spa->box, p, s, spa->dim) != 0)
        r = -1;
    return r;
}

static int spa_translate(void* ob, const double* v)
{
    AG_SP_ARRAY* spa = ob;
    POINT_OP op = {4, v, NULL, 0, 0, {0}};
    int r = run_points(spa, &op);
    if (r == 0 && spa->sp1 && spa->box && ag_box_translate(spa->box, v, spa->dim) != 0)
        r = -1;
    return r;
}

static AG_CLASS sp_array_class = {0,
                                  "AG_SP_ARRAY",
                                  0,
                                  sizeof(AG_SP_ARRAY),
                                  sp_array_messages,
                                  {.check = spa_check,
                                   .check_report = spa_check_report,
                                   .compare = spa_compare,
                                   .copy = spa_copy,
                                   .create = spa_create,
                                   .free = spa_free,
                                   .print = spa_print,
                                   .read = spa_read,
                                   .write = spa_write,
                                   .next = spa_none,
                                   .prev = spa_none,
                                   .owner = spa_none,
                                   .child = spa_child,
                                   .count = spa_zero,
                                   .mem_size = spa_mem_size,
                                   .draw = spa_draw,
                                   .box = spa_box,
                                   .box_invalidate = spa_box_invalidate,
                                   .get_box = spa_get_box,
                                   .set_box = spa_set_box,
                                   .dim = spa_dim,
                                   .mirror = spa_mirror,
                                   .scale = spa_scale,
                                   .transform = spa_transform,
                                   .translate = spa_translate,
                                   .n_params = 0}};

AG_CLASS** ag_register_sp_array(AG_CLASS** table)
{
    return ag_class_register(table, &sp_array_class, AG_SP_ARRAY_ID, 2);
}
