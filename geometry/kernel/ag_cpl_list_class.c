/* The list of control-point lists: a counted chain of AG_CP_LISTs with a
 * 3D box over them. */
#include "geometry/kernel/ag_internal.h"
#include "geometry/kernel/ag_member_edits.h"

/* Implements the behaviour of AG_CPL_LIST: life cycle, checking, stream input and output, drawing,
   bounding box and geometric edits, all reached through the method table that ag_register_cpl_list
   registers. Members are chained through next and prev from cpl1 to cpln, and n counts them.
   Copying and reading add members through ag_cpl_list_append, which keeps n, both ends and the box
   state in step. The box is a cache: cpl_list_box fills it from the members on demand, mirror and
   transform invalidate it, and scale and translate move it along with the members. */
static const char* const check_texts[] = {
    "0: 9 (number of valid AG_CPL_LIST ag_check() messages)",
    "1: The AG_CPL_LIST object class record is corrupt.",
    "2: ->n < 0",
    "3: ->n == 0 but ->cpl1 != NULL",
    "4: ->n == 0 but ->cpln != NULL",
    "5: fewer than ->n AG_CP_LISTs in list",
    "6: there is a bad AG_CPOINT in the list",
    "7: ->cpl1->prev != NULL",
    "8: ->cpln->next != NULL",
    "9: the n-th AG_CP_LIST != ->cpln",
};
static const char* const compare_texts[] = {
    "0: 4 (number of valid AG_CPL_LIST ag_compare() messages)",
    "1: Different values of ->n",
    "2: Different AG_CP_LISTS the AG_CPL_LISTs",
    "3: The first list has fewer than ->n AG_CP_LISTs",
    "4: The second list has fewer than ->n AG_CP_LISTs",
};
/* Check texts come first and compare texts second. Entry 0 of each table holds the number of
   messages, so a code indexes its text directly: compare code 2 is entry 2. A new code needs its
   text at the same index and a new count in entry 0. */
static const char* const* const cpl_list_messages[] = {check_texts, compare_texts};

#define BOX_DIM 3

static void* cpl_list_create(void)
{
    AG_CPL_LIST* list = ag_alloc(sizeof *list);
    if (!list)
        return NULL;
    list->type = AG_CPL_LIST_ID;
    list->n = 0;
    list->cpl1 = list->cpln = NULL;
    list->box = NULL;
    return list;
}

/* Destroys the member lists as well as the container, so a member must not belong to two
   containers. */
static int cpl_list_free(void** pob)
{
    AG_CPL_LIST* list = *pob;
    ag_box_free(&list->box, BOX_DIM);
    AG_CP_LIST* q = list->cpl1;
    /* A first member with a prev means the chain is closed into a ring. Cutting it there gives the
       walk below a NULL to stop at; otherwise it would come back to members already freed. */
    if (q && q->prev) {
        q->prev->next = NULL;
        q->prev = NULL;
    }
    while (q) {
        AG_CP_LIST* next = q->next;
        /* The successor is saved first, then the links are cleared, so that each member is freed
           as a lone list with no pointers to its neighbours. */
        q->next = q->prev = NULL;
        ag_free(&q);
        q = next;
    }
    ag_dealloc(pob, sizeof *list);
    return 0;
}

/* Makes a deep copy: each member is duplicated and appended, so n is counted anew and the copy is
   an open chain even if the source was a ring. */
static void* cpl_list_copy(void* ob)
{
    AG_CPL_LIST *src = ob, *list = cpl_list_create();
    if (!list)
        return NULL;
    AG_CP_LIST* q = src->cpl1;
    for (int i = 0; i < src->n && q; ++i, q = q->next)
        ag_cpl_list_append(list, ag_copy(q));
    /* The box is copied after the members because every append marks the list's box invalid. */
    if (src->box && (list->box = ag_box_new(BOX_DIM)))
        ag_box_copy(src->box, list->box, BOX_DIM);
    return list;
}

static int run_check(AG_CPL_LIST* list, int report, int level)
{
    AG_CHECK_RUN run = {list, report, level, 0};
#define FAIL(n) AG_CHECK_FAIL(run, n)
    if (ag_check_class(AG_CPL_LIST_ID, AG_GOB_ID, "AG_CPL_LIST", sizeof(AG_CPL_LIST)))
        FAIL(1);
    if (list->n < 0)
        FAIL(2);
    /* A negative count takes this branch too, so an empty or negative list is checked for stray
       end pointers and its members are not walked. */
    if (list->n <= 0) {
        if (list->cpl1)
            FAIL(3);
        if (list->cpln)
            FAIL(4);
        return ag_check_result(&run);
    }
    AG_CP_LIST *q = list->cpl1, *nth = NULL;
    int i = 0;
    for (; i < list->n && q; ++i) {
        if (ag_check(q) != 0)
            FAIL(6);
        nth = q;
        q = q->next;
    }
    /* A short chain ends the check here, since the tests below dereference cpl1 and nth. With n =
       3 and two members, i stops at 2 and message 5 applies; with no members at all, nth is still
       NULL. */
    if (i < list->n) {
        FAIL(5);
        return ag_check_result(&run);
    }
    if (list->cpl1->prev)
        FAIL(7);
    if (nth->next)
        FAIL(8);
    if (nth != list->cpln)
        FAIL(9);
#undef FAIL
    return ag_check_result(&run);
}

static int cpl_list_check(void* ob) { return run_check(ob, 0, 0); }
static int cpl_list_check_report(void* ob, int level) { return run_check(ob, 1, level); }

/* Returns 0 for equal lists, otherwise the index of the matching entry in compare_texts. Members
   are compared pairwise in order, so the same members in another order count as different. */
static int cpl_list_compare(void* a, void* b)
{
    AG_CPL_LIST *x = a, *y = b;
    if (x->n != y->n)
        return 1;
    AG_CP_LIST *p = x->cpl1, *q = y->cpl1;
    for (int i = 0; i < x->n; ++i, p = p->next, q = q->next) {
        if (!p)
            return 3;
        if (!q)
            return 4;
        if (ag_compare(p, q) != 0)
            return 2;
    }
    return 0;
}

/* Level 0 or less prints nothing, level 1 prints the header and box, and higher levels also print
   the members with the level lowered by two. A failing member turns the result to -1 but the rest
   are still printed. */
static int cpl_list_print(void* ob, int level)
{
    AG_CPL_LIST* list = ob;
    if (level <= 0)
        return 0;
    ag_printf("cpoint list list pointer: %p\n", ob);
    ag_printf("->n                %d\n", list->n);
    ag_printf("->cpl1             %p\n", (void*)list->cpl1);
    ag_printf("->cpln             %p\n", (void*)list->cpln);
    if (list->box)
        ag_box_print(list->box, BOX_DIM);
    if (level == 1)
        return 0;
    int result = 0;
    for (AG_CP_LIST* q = list->cpl1; q; q = q->next == list->cpl1 ? NULL : q->next)
        if (ag_print(q, level - 2) != 0)
            result = -1;
    return result;
}

/* Writes a 1 before each member, a 0 after the last, then the box; two members give 1, A, 1, B, 0,
   box. The count n is not stored, and the walk follows the links, stopping at NULL or on returning
   to cpl1. cpl_list_read depends on this exact layout. */
static int cpl_list_write(void* ob, void* stream)
{
    AG_CPL_LIST* list = ob;
    const int more = 1, end = 0;
    for (AG_CP_LIST* q = list->cpl1; q; q = q->next == list->cpl1 ? NULL : q->next)
        if (ag_write_int32s(&more, 1, stream) != 1 || ag_write(q, stream) != 0)
            return -1;
    if (ag_write_int32s(&end, 1, stream) != 1)
        return -1;
    return ag_box_write(list->box, BOX_DIM, stream);
}

/* The lists arrive one by one after a 1 each, so nothing is sized ahead. */
static int cpl_list_read(void* stream, void* ob)
{
    AG_CPL_LIST* list = ob;
    for (;;) {
        int flag = 0;
        if (ag_read_int32s(&flag, 1, stream) != 1)
            return -1;
        /* The box comes last in the stream, which also keeps the appends above from invalidating
           it once read. */
        if (flag == 0)
            return ag_box_read_dim(stream, BOX_DIM, &list->box);
        if (flag != 1)
            return -1;
        void* cpl = ag_read(stream);
        /* An object of another type is freed and skipped, and reading goes on with the next flag. */
        if (ag_type(cpl) == AG_CP_LIST_ID)
            ag_cpl_list_append(list, cpl);
        else
            ag_free(&cpl);
    }
}

static void* cpl_list_none(void* ob)
{
    (void)ob;
    return NULL;
}

static void* cpl_list_child(void* ob, int i)
{
    AG_CPL_LIST* list = ob;
    if (list->n <= 0)
        return NULL;
    /* The index wraps around in both directions. With n = 3, index 4 becomes 1, and index -1
       leaves a remainder of -1, which the next step lifts to 2, the last member. */
    i %= list->n;
    if (i < 0)
        i += list->n;
    AG_CP_LIST* q = list->cpl1;
    for (; i > 0 && q; --i)
        q = q->next;
    return q;
}

static int cpl_list_count(void* ob) { return ((AG_CPL_LIST*)ob)->n; }

static int cpl_list_mem_size(void* ob)
{
    AG_CPL_LIST* list = ob;
    int size = (int)sizeof(AG_CPL_LIST) + ag_box_mem_size(list->box, BOX_DIM);
    AG_CP_LIST* q = list->cpl1;
    for (int i = 0; i < list->n && q; ++i, q = q->next)
        size += ag_mem_size(q);
    return size;
}

static int cpl_list_draw(void* ob)
{
    AG_CPL_LIST* list = ob;
    int result = 0;
    AG_CP_LIST* q = list->cpl1;
    for (int i = 0; i < list->n && q; ++i, q = q->next)
        if (ag_draw(q) != 0)
            result = -1;
    return result;
}

/* Returns the cached box if it is set, otherwise rebuilds it from the members' boxes. The result
   belongs to the list, so callers must not free it. NULL means no members, no member with a box,
   or no memory. */
static AG_BOX* cpl_list_box(void* ob)
{
    AG_CPL_LIST* list = ob;
    if (!list->cpl1)
        return NULL;
    if (ag_box_is_set(list->box))
        return list->box;
    if (!list->box && !(list->box = ag_box_new(BOX_DIM)))
        return NULL;
    int found = 0;
    AG_CP_LIST* q = list->cpl1;
    for (int i = 0; i < list->n && q; ++i, q = q->next) {
        AG_BOX* box = ag_box(q);
        if (!box)
            continue;
        /* Only axes that both boxes have are combined: a member of dimension 4 contributes its
           first three, one of dimension 2 just two. */
        int k = q->dim < BOX_DIM ? q->dim : BOX_DIM;
        /* The first box found is copied, not united, because the list's own box holds no usable
           bounds yet. */
        if (!found)
            ag_box_copy(box, list->box, k);
        else
            ag_box_union(list->box, box, list->box, k);
        found = 1;
    }
    return found ? list->box : NULL;
}

static int cpl_list_box_invalidate(void* ob)
{
    ag_box_mark_invalid(((AG_CPL_LIST*)ob)->box);
    return 0;
}

/* Copies the bounds out, computing them if needed, so min and max must each have room for three
   doubles. */
static int cpl_list_get_box(void* ob, double* min, double* max)
{
    if (!min || !max)
        return -1;
    AG_BOX* box = cpl_list_box(ob);
    if (!box)
        return -1;
    ag_v_copy(box->min, min, BOX_DIM);
    ag_v_copy(box->max, max, BOX_DIM);
    return 0;
}

static int cpl_list_set_box(void* ob, const double* min, const double* max)
{
    AG_CPL_LIST* list = ob;
    if (!min || !max)
        return -1;
    if (!list->box && !(list->box = ag_box_new(BOX_DIM)))
        return -1;
    ag_v_copy(min, list->box->min, BOX_DIM);
    ag_v_copy(max, list->box->max, BOX_DIM);
    return 0;
}

/* The largest dimension among the members, or 0 for an empty list. ag_scale, ag_translate and
   ag_transform refuse a dimension of 0, so they return -1 for an empty list. */
static int cpl_list_dim(void* ob)
{
    AG_CPL_LIST* list = ob;
    int d = 0;
    AG_CP_LIST* q = list->cpl1;
    for (int i = 0; i < list->n && q; ++i, q = q->next)
        if (q->dim > d)
            d = q->dim;
    return d;
}

/* Applies one edit to each member; a, b and s are passed through and their meaning depends on op.
   A failure does not stop the loop, so after -1 some members may be changed and others not. */
static int each_list(AG_CPL_LIST* list, ag_member_edit op, const void* a, const void* b, double s)
{
    int result = 0;
    AG_CP_LIST* q = list->cpl1;
    for (int i = 0; i < list->n && q; ++i, q = q->next)
        if (op(q, a, b, s) != 0)
            result = -1;
    return result;
}

/* The box is invalidated even when a member failed, since others may already have moved. */
static int cpl_list_mirror(void* ob, const double* p, const double* n)
{
    int r = each_list(ob, ag_member_mirror, p, n, 0);
    cpl_list_box_invalidate(ob);
    return r;
}

static int cpl_list_transform(void* ob, double** rows)
{
    int r = each_list(ob, ag_member_transform, rows, NULL, 0);
    cpl_list_box_invalidate(ob);
    return r;
}

/* An existing box is scaled by the same centre and factor as the members, which saves rebuilding
   it; cpl_list_translate does likewise with its vector. */
static int cpl_list_scale(void* ob, const double* p, double s)
{
    AG_CPL_LIST* list = ob;
    int r = each_list(list, ag_member_scale, p, NULL, s);
    if (list->box && ag_box_scale(list->box, p, s, BOX_DIM) != 0)
        r = -1;
    return r;
}

static int cpl_list_translate(void* ob, const double* v)
{
    AG_CPL_LIST* list = ob;
    int r = each_list(list, ag_member_translate, v, NULL, 0);
    if (list->box && ag_box_translate(list->box, v, BOX_DIM) != 0)
        r = -1;
    return r;
}

static AG_CLASS cpl_list_class = {0,
                                  "AG_CPL_LIST",
                                  0,
                                  sizeof(AG_CPL_LIST),
                                  cpl_list_messages,
                                  {.check = cpl_list_check,
                                   .check_report = cpl_list_check_report,
                                   .compare = cpl_list_compare,
                                   .copy = cpl_list_copy,
                                   .create = cpl_list_create,
                                   .free = cpl_list_free,
                                   .print = cpl_list_print,
                                   .read = cpl_list_read,
                                   .write = cpl_list_write,
                                   .next = cpl_list_none,
                                   .prev = cpl_list_none,
                                   .owner = cpl_list_none,
                                   .child = cpl_list_child,
                                   .count = cpl_list_count,
                                   .mem_size = cpl_list_mem_size,
                                   .draw = cpl_list_draw,
                                   .box = cpl_list_box,
                                   .box_invalidate = cpl_list_box_invalidate,
                                   .get_box = cpl_list_get_box,
                                   .set_box = cpl_list_set_box,
                                   .dim = cpl_list_dim,
                                   .mirror = cpl_list_mirror,
                                   .scale = cpl_list_scale,
                                   .transform = cpl_list_transform,
                                   .translate = cpl_list_translate,
                                   .n_params = 0}};

/* ag_frame_init calls this at start-up. The class record is static, so it lasts as long as the
   process. */
AG_CLASS** ag_register_cpl_list(AG_CLASS** table)
{
    return ag_class_register(table, &cpl_list_class, AG_CPL_LIST_ID, 2);
}
