/* The object list: a circular ring of links with a cursor, each link owning
 * or only referring to its item, and a cached box over the items. */
#include "geometry/kernel/ag_internal.h"
#include "geometry/kernel/ag_member_edits.h"

static const char* const check_texts[] = {
    "0: 12 (number of valid AG_LIST ag_check() messages)",
    "1: The AG_LIST object class record is corrupt.",
    "2: List has length < 0",
    "3: List has length == 0 and ->link0 is not NULL",
    "4: List has length == 0 and ->link is not NULL",
    "5: List has length > 0 and ->link0 is NULL",
    "6: List contains a bad object",
    "7: A link has NULL ->next",
    "8: A link has NULL ->prev",
    "9: link->next->prev != link",
    "10: link->prev->next != link",
    "11: list->length != number of links",
    "12: list->link not in loop beginning with list->link0",
};
static const char* const compare_texts[] = {
    "0: 2 (number of valid AG_LIST ag_compare() messages)",
    "1: Lists have different lengths",
    "2: Lists have different objects",
};
static const char* const* const list_messages[] = {check_texts, compare_texts};

/* The list's dimension as its box sees it: that of the first item. */
static int list_dim(void* ob)
{
    AG_LIST* list = ob;
    return list->link0 ? ag_dim(list->link0->item) : 0;
}

/* The box is sized by the first item's dimension, so it goes whenever the
 * first item may change. */
static void drop_box(AG_LIST* list)
{
    if (list->box)
        ag_box_free(&list->box, list_dim(list));
}

AG_LIST_LINK* ag_list_add(AG_LIST* list, void* ob, int own)
{
    if (!list)
        return NULL;
    AG_LIST_LINK* link = ag_alloc(sizeof *link);
    if (!link)
        return NULL;
    int d = ag_dim(ob);
    if (d > list->dim)
        list->dim = d;
    link->item = ob;
    link->own = own & 1;
    if (!list->link0) {
        drop_box(list);
        link->next = link->prev = link;
        list->link0 = link;
    } else {
        AG_LIST_LINK* after = list->link ? list->link : list->link0->prev;
        link->prev = after;
        link->next = after->next;
        after->next->prev = link;
        after->next = link;
    }
    list->link = link;
    ++list->length;
    return link;
}

int ag_list_remove(AG_LIST* list)
{
    if (!list)
        return -1;
    if (list->length <= 0)
        return list->link ? -1 : 0;
    AG_LIST_LINK* link = list->link;
    if (!link)
        return -1;
    if (link == list->link0)
        drop_box(list);
    if (link->own)
        ag_free(&link->item);
    list->link = link->next;
    if (list->link0 == link)
        list->link0 = link->next;
    link->prev->next = link->next;
    link->next->prev = link->prev;
    ag_dealloc((void**)&link, sizeof *link);
    if (--list->length <= 0)
        list->link0 = list->link = NULL;
    return 0;
}

void* ag_list_next_item(AG_LIST* list)
{
    if (!list || list->length <= 0 || !list->link0 || !list->link)
        return NULL;
    void* item = list->link->item;
    list->link = list->link->next;
    return item;
}

/* The ring runs the other way round afterwards, starting at what was the
 * last link. */
void ag_list_reverse(AG_LIST* list)
{
    if (!list || !list->link0)
        return;
    drop_box(list);
    AG_LIST_LINK* first = list->link0;
    AG_LIST_LINK* q = first;
    do {
        AG_LIST_LINK* next = q->next;
        q->next = q->prev;
        q->prev = next;
        q = next;
    } while (q && q != first);
    list->link0 = first->next;
}

/* ---- Object slots -------------------------------------------------------- */

static void* list_create(void)
{
    AG_LIST* list = ag_alloc(sizeof *list);
    if (!list)
        return NULL;
    list->type = AG_LIST_ID;
    list->dim = 0;
    list->box = NULL;
    list->link0 = list->link = NULL;
    list->length = 0;
    return list;
}

static int list_free(void** pob)
{
    AG_LIST* list = *pob;
    drop_box(list);
    list->link = list->link0;
    for (int n = list->length; n > 0; --n)
        if (ag_list_remove(list) != 0)
            break;
    int left = (list->length > 0 && list->link) || list->link0;
    list->type = 0;
    ag_dealloc(pob, sizeof *list);
    return left ? -1 : 0;
}

static void* list_copy(void* ob)
{
    AG_LIST *src = ob, *list = list_create();
    if (!list)
        return NULL;
    AG_LIST_LINK* q = src->link0;
    for (int i = 0; q && i < src->length; ++i, q = q->next) {
        /* A copy short of an item is no copy: what was made goes back. */
        void* item = q->item ? ag_copy(q->item) : NULL;
        if ((q->item && !item) || !ag_list_add(list, item, 1)) {
            ag_free(&item);
            ag_free(&list);
            return NULL;
        }
    }
    return list;
}

static int run_check(AG_LIST* list, int report, int level)
{
    AG_CHECK_RUN run = {list, report, level, 0};
#define FAIL(n) AG_CHECK_FAIL(run, n)
    if (ag_check_class(AG_LIST_ID, AG_GOB_ID, "AG_LIST", sizeof(AG_LIST)))
        FAIL(1);
    if (list->length < 0)
        FAIL(2);
    if (list->length <= 0) {
        if (list->link0)
            FAIL(3);
        if (list->link)
            FAIL(4);
        return ag_check_result(&run);
    }
    if (!list->link0) {
        FAIL(5);
        return ag_check_result(&run);
    }
    int walked = 0, met_current = 0;
    AG_LIST_LINK* q = list->link0;
    /* A damaged ring may never return to its start: stop one past length. */
    while (q && walked <= list->length) {
        ++walked;
        if (q == list->link)
            met_current = 1;
        if (q->item && ag_check(q->item) != 0)
            FAIL(6);
        if (!q->next)
            FAIL(7);
        if (!q->prev)
            FAIL(8);
        if (q->next && q->next->prev != q)
            FAIL(9);
        if (q->prev && q->prev->next != q)
            FAIL(10);
        q = q->next;
        if (q == list->link0)
            break;
    }
    if (walked != list->length || q != list->link0)
        FAIL(11);
    if (list->link && !met_current)
        FAIL(12);
#undef FAIL
    return ag_check_result(&run);
}

static int list_check(void* ob) { return run_check(ob, 0, 0); }
static int list_check_report(void* ob, int level) { return run_check(ob, 1, level); }

static int list_compare(void* a, void* b)
{
    AG_LIST *x = a, *y = b;
    if (x->length != y->length)
        return 1;
    AG_LIST_LINK *p = x->link0, *q = y->link0;
    for (int i = 0; p && q && i < x->length; ++i, p = p->next, q = q->next)
        if (ag_compare(p->item, q->item) != 0)
            return 2;
    return 0;
}

static int list_print(void* ob, int level)
{
    AG_LIST* list = ob;
    if (level <= 0)
        return 0;
    ag_printf("The list has %d links and dimension %d.\n", list->length, list->dim);
    if (level == 1)
        return 0;
    int result = 0;
    AG_LIST_LINK* q = list->link0;
    for (int i = 0; q && i < list->length; ++i, q = q->next) {
        ag_printf("List %d ", i);
        if (ag_print(q->item, level - 1) != 0)
            result = -1;
    }
    return result;
}

static int list_write(void* ob, void* stream)
{
    AG_LIST* list = ob;
    if (list->length < 0 || ag_write_int32s(&list->length, 1, stream) != 1)
        return -1;
    AG_LIST_LINK* q = list->link0;
    for (int i = 0; i < list->length; ++i, q = q->next)
        if (!q || !q->item || ag_write(q->item, stream) != 0)
            return -1;
    return 0;
}

/* Items arrive one by one, so a damaged count allocates nothing ahead. */
static int list_read(void* stream, void* ob)
{
    AG_LIST* list = ob;
    int length = 0;
    if (ag_read_int32s(&length, 1, stream) != 1 || length < 0)
        return -1;
    for (int i = 0; i < length; ++i) {
        void* item = ag_read(stream);
        if (!item)
            return -1;
        if (!ag_list_add(list, item, 1)) {
            ag_free(&item);
            return -1;
        }
    }
    return 0;
}

static void* list_none(void* ob)
{
    (void)ob;
    return NULL;
}

static void* list_child(void* ob, int i)
{
    AG_LIST* list = ob;
    if (list->length <= 0 || !list->link0)
        return NULL;
    if (i >= list->length || i <= -list->length) {
        i %= list->length;
        if (i < 0)
            i += list->length;
    }
    AG_LIST_LINK* q = list->link0;
    for (; i > 0 && q; --i)
        q = q->next;
    for (; i < 0 && q; ++i)
        q = q->prev;
    return q ? q->item : NULL;
}

static int list_count(void* ob) { return ((AG_LIST*)ob)->length; }

static int list_mem_size(void* ob)
{
    AG_LIST* list = ob;
    int size = (int)sizeof(AG_LIST);
    AG_LIST_LINK* q = list->link0;
    for (int i = 0; q && i < list->length; ++i, q = q->next)
        size += (int)sizeof(AG_LIST_LINK) + ag_mem_size(q->item);
    return size;
}

static int list_draw(void* ob)
{
    AG_LIST* list = ob;
    int result = 0;
    AG_LIST_LINK* q = list->link0;
    for (int i = 0; q && i < list->length; ++i, q = q->next)
        if (ag_draw(q->item) != 0)
            result = -1;
    return result;
}

static AG_BOX* list_box(void* ob)
{
    AG_LIST* list = ob;
    int d = list_dim(list);
    if (d < 1)
        return NULL;
    if (ag_box_is_set(list->box))
        return list->box;
    if (!list->box && !(list->box = ag_box_new(d)))
        return NULL;
    int found = 0;
    AG_LIST_LINK* q = list->link0;
    for (int i = 0; q && i < list->length; ++i, q = q->next) {
        AG_BOX* item_box = ag_box(q->item);
        if (!item_box)
            continue;
        int k = ag_dim(q->item);
        if (k > d)
            k = d;
        if (!found) {
            ag_box_copy(item_box, list->box, k);
            found = 1;
        } else {
            ag_box_union(list->box, item_box, list->box, k);
        }
    }
    return found ? list->box : NULL;
}

static int list_box_invalidate(void* ob)
{
    AG_LIST* list = ob;
    if (list->box) {
        list->box->min[0] = 1.0;
        list->box->max[0] = -1.0;
    }
    return 0;
}

static int list_get_box(void* ob, double* min, double* max)
{
    AG_BOX* box = list_box(ob);
    if (!box)
        return -1;
    int d = list_dim(ob);
    if (min)
        ag_v_copy(box->min, min, d);
    if (max)
        ag_v_copy(box->max, max, d);
    return 0;
}

static int list_set_box(void* ob, const double* min, const double* max)
{
    AG_LIST* list = ob;
    int d = list_dim(list);
    if (d < 1 || !min || !max)
        return -1;
    if (!list->box && !(list->box = ag_box_new(d)))
        return -1;
    ag_v_copy(min, list->box->min, d);
    ag_v_copy(max, list->box->max, d);
    return 0;
}

/* The generic edits never change a caller's object: an item the list only
 * refers to is replaced by a copy that the list owns first. */

static int each_item(AG_LIST* list, ag_member_edit op, const void* a, const void* b, double s)
{
    int result = 0;
    AG_LIST_LINK* q = list->link0;
    for (int i = 0; q && i < list->length; ++i, q = q->next) {
        if (!q->own) {
            q->item = ag_copy(q->item);
            q->own = 1;
        }
        if (op(q->item, a, b, s) != 0)
            result = -1;
    }
    list_box_invalidate(list);
    return result;
}

static int list_mirror(void* ob, const double* p, const double* n) { return each_item(ob, ag_member_mirror, p, n, 0); }
static int list_scale(void* ob, const double* p, double s) { return each_item(ob, ag_member_scale, p, NULL, s); }
static int list_transform(void* ob, double** rows) { return each_item(ob, ag_member_transform, rows, NULL, 0); }
static int list_translate(void* ob, const double* v) { return each_item(ob, ag_member_translate, v, NULL, 0); }

static AG_CLASS list_class = {0,
                              "AG_LIST",
                              0,
                              sizeof(AG_LIST),
                              list_messages,
                              {.check = list_check,
                               .check_report = list_check_report,
                               .compare = list_compare,
                               .copy = list_copy,
                               .create = list_create,
                               .free = list_free,
                               .print = list_print,
                               .read = list_read,
                               .write = list_write,
                               .next = list_none,
                               .prev = list_none,
                               .owner = list_none,
                               .child = list_child,
                               .count = list_count,
                               .mem_size = list_mem_size,
                               .draw = list_draw,
                               .box = list_box,
                               .box_invalidate = list_box_invalidate,
                               .get_box = list_get_box,
                               .set_box = list_set_box,
                               .dim = list_dim,
                               .mirror = list_mirror,
                               .scale = list_scale,
                               .transform = list_transform,
                               .translate = list_translate,
                               .n_params = 0}};

AG_CLASS** ag_register_list(AG_CLASS** table) { return ag_class_register(table, &list_class, AG_LIST_ID, 2); }
