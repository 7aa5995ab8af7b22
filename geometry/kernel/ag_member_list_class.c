/* The slots of the counted lists that own their members: the curve list
 * and the surface list share one layout and differ only in their names and
 * texts, which the class records above the kernel supply. */
#include "geometry/kernel/ag_internal.h"

static const char* const crvs_check[] = {
    "0: 9 (number of valid AG_CRVS_LIST ag_check() messages)",
    "1: The AG_CRVS_LIST object class record is corrupt.",
    "2: ->n < 0",
    "3: ->n == 0 but ->crvs0 != NULL",
    "4: ->n == 0 but ->crvs != NULL",
    "5: fewer than ->n AG_CRVS in list",
    "6: there is a bad AG_CURVE in the list",
    "7: crvs0->prev != NULL",
    "8: the ->n - th AG_CRVS has ->next != NULL",
    "9: ->crvs is not in the list",
};
static const char* const crvs_compare[] = {
    "0: 4 (number of valid AG_CRVS_LIST ag_compare() messages)",
    "1: Different values of ->n",
    "2: Different AG_CURVEs in lists/loops",
    "3: The first list has fewer than ->n AG_CRVS",
    "4: The second list has fewer than ->n AG_CRVS",
};
const char* const* const ag_crvs_list_messages[] = {crvs_check, crvs_compare};

static const char* const srfs_check[] = {
    "0: 9 (number of valid AG_SRFS_LIST ag_check() messages)",
    "1: The AG_SRFS_LIST object class record is corrupt.",
    "2: ->n < 0",
    "3: ->n == 0 but ->srfs0 != NULL",
    "4: ->n == 0 but ->srfs != NULL",
    "5: fewer than ->n AG_SRFS in list",
    "6: there is a bad AG_SURFACE in the list",
    "7: srfs0->prev != NULL",
    "8: the last AG_SRFS structure has ->next != NULL",
    "9: ->srfs is not in the list",
};
static const char* const srfs_compare[] = {
    "0: 4 (number of valid AG_SRFS_LIST ag_compare() messages)",
    "1: Different values of ->n",
    "2: Different AG_SURFACEs in lists/loops",
    "3: The first list has fewer than ->n AG_SRFS",
    "4: The second list has fewer than ->n AG_SRFS",
};
const char* const* const ag_srfs_list_messages[] = {srfs_check, srfs_compare};

/* Gathers at most this many coordinates in a member's box. */
#define BOX_DIM_MAX 16

static int is_curves(const AG_MEMBER_LIST* list) { return list->type == AG_CRVS_LIST_ID; }

static const char* class_name(const AG_MEMBER_LIST* list) { return is_curves(list) ? "AG_CRVS_LIST" : "AG_SRFS_LIST"; }

void ag_member_list_append(AG_MEMBER_LIST* list, void* member, int set_current)
{
    if (!list || !member)
        return;
    AG_MEMBER_NODE* node = ag_alloc(sizeof *node);
    if (!node)
        return;
    node->next = NULL;
    node->member = member;
    AG_MEMBER_NODE* last = list->first;
    while (last && last->next)
        last = last->next;
    node->prev = last;
    if (last) {
        last->next = node;
    } else {
        list->first = node;
        if (set_current)
            list->current = node;
    }
    ++list->n;
}

static int run_check(AG_MEMBER_LIST* list, int report, int level)
{
    AG_CHECK_RUN run = {list, report, level, 0};
#define FAIL(n) AG_CHECK_FAIL(run, n)
    if (ag_check_class(list->type, AG_GOB_ID, class_name(list), sizeof(AG_MEMBER_LIST)))
        FAIL(1);
    if (list->n < 0)
        FAIL(2);
    if (list->n <= 0) {
        if (list->first)
            FAIL(3);
        if (list->current)
            FAIL(4);
        return ag_check_result(&run);
    }
    if (!list->first) {
        FAIL(5);
        return ag_check_result(&run);
    }
    if (list->first->prev)
        FAIL(7);
    int met = list->current == NULL;
    AG_MEMBER_NODE* q = list->first;
    for (int i = 1; q; ++i, q = q->next) {
        if (ag_check(q->member) != 0)
            FAIL(6);
        if (q == list->current)
            met = 1;
        if (i == list->n) {
            if (q->next)
                FAIL(8);
            else if (!met)
                FAIL(9);
            return ag_check_result(&run);
        }
    }
    FAIL(5);
#undef FAIL
    return ag_check_result(&run);
}

int ag_member_list_check(void* ob) { return run_check(ob, 0, 0); }
int ag_member_list_check_report(void* ob, int level) { return run_check(ob, 1, level); }

int ag_member_list_compare(void* a, void* b)
{
    AG_MEMBER_LIST *x = a, *y = b;
    if (x->n != y->n)
        return 1;
    AG_MEMBER_NODE *p = x->first, *q = y->first;
    for (int i = 0; i < x->n; ++i, p = p->next, q = q->next) {
        if (!p)
            return 3;
        if (!q)
            return 4;
        if (ag_compare(p->member, q->member) != 0)
            return 2;
    }
    return 0;
}

static AG_MEMBER_LIST* empty_like(const AG_MEMBER_LIST* src)
{
    AG_MEMBER_LIST* list = ag_alloc(sizeof *list);
    if (!list)
        return NULL;
    list->type = src->type;
    list->n = 0;
    list->first = list->current = NULL;
    return list;
}

void* ag_member_list_copy(void* ob)
{
    AG_MEMBER_LIST* src = ob;
    AG_MEMBER_LIST* list = empty_like(src);
    if (!list)
        return NULL;
    AG_MEMBER_NODE* q = src->first;
    for (int i = 0; i < src->n && q; ++i, q = q->next)
        ag_member_list_append(list, ag_copy(q->member), !is_curves(list));
    return list;
}

int ag_member_list_free(void** pob)
{
    AG_MEMBER_LIST* list = *pob;
    AG_MEMBER_NODE* q = list->first;
    if (q && q->prev) {
        q->prev->next = NULL;
        q->prev = NULL;
    }
    while (q) {
        AG_MEMBER_NODE* next = q->next;
        ag_free(&q->member);
        ag_dealloc((void**)&q, sizeof *q);
        q = next;
    }
    ag_dealloc(pob, sizeof *list);
    return 0;
}

int ag_member_list_print(void* ob, int level)
{
    AG_MEMBER_LIST* list = ob;
    if (level <= 0)
        return 0;
    if (is_curves(list)) {
        ag_printf("curve list pointer: %p\n", ob);
        ag_printf("->n                 %d\n", list->n);
        ag_printf("->crvs0             %p\n", (void*)list->first);
        ag_printf("->crvs              %p\n", (void*)list->current);
    } else {
        ag_printf("surface list pointer: %p\n", ob);
        ag_printf("->n                   %d\n", list->n);
        ag_printf("->srfs0               %p\n", (void*)list->first);
        ag_printf("->srfs                %p\n", (void*)list->current);
    }
    if (level == 1)
        return 0;
    int result = 0;
    for (AG_MEMBER_NODE* q = list->first; q; q = q->next)
        if (ag_print(q->member, level - 2) != 0)
            result = -1;
    return result;
}

int ag_member_list_write(void* ob, void* stream)
{
    AG_MEMBER_LIST* list = ob;
    const int more = 1, end = 0;
    for (AG_MEMBER_NODE* q = list->first; q; q = q->next)
        if (ag_write_int32s(&more, 1, stream) != 1 || ag_write(q->member, stream) != 0)
            return -1;
    return ag_write_int32s(&end, 1, stream) == 1 ? 0 : -1;
}

/* Members arrive one by one after a 1 each; one that cannot be read is
 * left out and the list goes on. */
int ag_member_list_read(void* stream, void* ob)
{
    AG_MEMBER_LIST* list = ob;
    for (;;) {
        int flag = 0;
        if (ag_read_int32s(&flag, 1, stream) != 1)
            return -1;
        if (flag == 0)
            return 0;
        if (flag != 1)
            return -1;
        void* member = ag_read(stream);
        if (member)
            ag_member_list_append(list, member, !is_curves(list));
    }
}

void* ag_member_list_child(void* ob, int i)
{
    AG_MEMBER_LIST* list = ob;
    if (list->n <= 0)
        return NULL;
    i %= list->n;
    if (i < 0)
        i += list->n;
    AG_MEMBER_NODE* q = list->first;
    for (; i > 0 && q; --i)
        q = q->next;
    return q ? q->member : NULL;
}

int ag_member_list_count(void* ob) { return ((AG_MEMBER_LIST*)ob)->n; }

int ag_member_list_mem_size(void* ob)
{
    AG_MEMBER_LIST* list = ob;
    int size = (int)sizeof(AG_MEMBER_LIST);
    for (AG_MEMBER_NODE* q = list->first; q; q = q->next)
        size += ag_mem_size(q->member) + 4;
    return size;
}

int ag_member_list_draw(void* ob)
{
    AG_MEMBER_LIST* list = ob;
    int result = 0;
    for (AG_MEMBER_NODE* q = list->first; q; q = q->next)
        if (ag_draw(q->member) != 0)
            result = -1;
    return result;
}

AG_BOX* ag_member_list_box(void* ob)
{
    (void)ob;
    return NULL;
}

int ag_member_list_refuse(void* ob)
{
    (void)ob;
    return -1;
}

int ag_member_list_refuse_set_box(void* ob, const double* min, const double* max)
{
    (void)ob;
    (void)min;
    (void)max;
    return -1;
}

int ag_member_list_get_box(void* ob, double* min, double* max)
{
    AG_MEMBER_LIST* list = ob;
    if (!min || !max)
        return -1;
    min[0] = 1.0;
    max[0] = -1.0;
    int gathered = 0;
    for (int i = 0; i < list->n; ++i) {
        void* member = ag_child(list, i);
        int d = ag_dim(member);
        if (d <= 0 || d > BOX_DIM_MAX)
            continue;
        double lo[BOX_DIM_MAX], hi[BOX_DIM_MAX];
        if (ag_get_box(member, lo, hi) != 0)
            continue;
        for (int k = gathered; k < d; ++k) {
            min[k] = lo[k];
            max[k] = hi[k];
        }
        int common = gathered < d ? gathered : d;
        for (int k = 0; k < common; ++k) {
            if (lo[k] < min[k])
                min[k] = lo[k];
            if (hi[k] > max[k])
                max[k] = hi[k];
        }
        if (d > gathered)
            gathered = d;
    }
    return gathered > 0 ? 0 : -1;
}

int ag_member_list_dim(void* ob)
{
    AG_MEMBER_LIST* list = ob;
    int d = 0;
    for (AG_MEMBER_NODE* q = list->first; q; q = q->next) {
        int k = ag_dim(q->member);
        if (k > d)
            d = k;
    }
    return d;
}

int ag_member_list_mirror(void* ob, const double* p, const double* n)
{
    int result = 0;
    for (AG_MEMBER_NODE* q = ((AG_MEMBER_LIST*)ob)->first; q; q = q->next)
        if (ag_mirror(q->member, p, n) != 0)
            result = -1;
    return result;
}

int ag_member_list_scale(void* ob, const double* p, double s)
{
    int result = 0;
    for (AG_MEMBER_NODE* q = ((AG_MEMBER_LIST*)ob)->first; q; q = q->next)
        if (ag_scale(q->member, p, s) != 0)
            result = -1;
    return result;
}

int ag_member_list_transform(void* ob, double** rows)
{
    int result = 0;
    for (AG_MEMBER_NODE* q = ((AG_MEMBER_LIST*)ob)->first; q; q = q->next)
        if (ag_transform(q->member, rows) != 0)
            result = -1;
    return result;
}

int ag_member_list_translate(void* ob, const double* v)
{
    int result = 0;
    for (AG_MEMBER_NODE* q = ((AG_MEMBER_LIST*)ob)->first; q; q = q->next)
        if (ag_translate(q->member, v) != 0)
            result = -1;
    return result;
}
