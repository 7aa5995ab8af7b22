/* Generic operations that every object has: check, compare, copy, create,
 * free, ring navigation, counts and the recursive data-check report. */
#include "geometry/kernel/ag_internal.h"

#include <string.h>

/* Records that live in rings begin with their type id and the two links. */
typedef struct ring_record {
    int type;
    void* next;
    void* prev;
} ring_record;

void ag_set_check_hooks(ag_check_before_fn before, ag_check_after_fn after)
{
    ag_state.check_before = before;
    ag_state.check_after = after;
}

/* Registered class of an id, accepted only when its name maps back to it. */
static AG_CLASS* registered_class(int id)
{
    AG_CLASS* cls = ag_class_of(id);
    if (!cls || ag_type_by_name(ag_type_name(id)) != id)
        return NULL;
    return cls;
}

int ag_check(void* ob)
{
    if (ag_state.check_before)
        ag_state.check_before(ob);
    int result;
    AG_CLASS* cls = NULL;
    if (!ob)
        result = -1;
    else if (ag_type(ob) == 0)
        result = -2;
    else if (!(cls = registered_class(ag_type(ob))))
        result = -3;
    else if (!cls->methods.check)
        result = -4;
    else
        result = cls->methods.check(ob);
    if (ag_state.check_after)
        ag_state.check_after(ob, result);
    return result;
}

int ag_check_report(void* ob, int level)
{
    if (!ob) {
        ag_print_message(ob, -1, level);
        return 100;
    }
    int failed = 0;
    if (ag_type(ob) == 0) {
        ag_print_message(ob, -2, level);
        failed = 1;
    }
    AG_CLASS* cls = registered_class(ag_type(ob));
    if (!cls) {
        ag_print_message(ob, -3, level);
        failed = 1;
    }
    if (failed)
        return 100;
    if (!cls->methods.check_report) {
        ag_print_message(ob, -4, level);
        return 100;
    }
    return cls->methods.check_report(ob, level);
}

int ag_compare(void* a, void* b)
{
    if (!a && !b)
        return 0;
    if (!a)
        return -1;
    if (!b)
        return -2;
    AG_CLASS* cls = ag_class_of_object(a);
    if (!cls)
        return -3;
    if (ag_type(a) != ag_type(b))
        return -4;
    if (!cls->methods.compare)
        return -3;
    int r = cls->methods.compare(a, b);
    return r > 0 ? r + 500 : r;
}

void* ag_copy(void* ob)
{
    AG_CLASS* cls = ag_class_of_object(ob);
    return cls && cls->methods.copy ? cls->methods.copy(ob) : NULL;
}

void* ag_create(int id)
{
    AG_CLASS* cls = id > 0 ? ag_class_of(id) : NULL;
    return cls && cls->methods.create ? cls->methods.create() : NULL;
}

int ag_free(void* pob)
{
    void** p = pob;
    if (!p || !*p)
        return 0;
    AG_CLASS* cls = ag_class_of_object(*p);
    if (!cls || !cls->methods.free)
        return -1;
    int r = cls->methods.free(p);
    *p = NULL;
    return r;
}

void* ag_next(void* ob)
{
    AG_CLASS* cls = ag_class_of_object(ob);
    return cls && cls->methods.next ? cls->methods.next(ob) : NULL;
}

void* ag_prev(void* ob)
{
    AG_CLASS* cls = ag_class_of_object(ob);
    return cls && cls->methods.prev ? cls->methods.prev(ob) : NULL;
}

void* ag_owner(void* ob)
{
    AG_CLASS* cls = ag_class_of_object(ob);
    return cls && cls->methods.owner ? cls->methods.owner(ob) : NULL;
}

void* ag_child(void* ob, int i)
{
    AG_CLASS* cls = ag_class_of_object(ob);
    return cls && cls->methods.child ? cls->methods.child(ob, i) : NULL;
}

int ag_count(void* ob)
{
    AG_CLASS* cls = ag_class_of_object(ob);
    return cls && cls->methods.count ? cls->methods.count(ob) : 0;
}

int ag_mem_size(void* ob)
{
    AG_CLASS* cls = ag_class_of_object(ob);
    return cls && cls->methods.mem_size ? cls->methods.mem_size(ob) : 0;
}

int ag_draw(void* ob)
{
    AG_CLASS* cls = ag_class_of_object(ob);
    return cls && cls->methods.draw ? cls->methods.draw(ob) : 0;
}

int ag_free_chain(void* phead)
{
    void** head = phead;
    if (!head)
        return 0;
    ring_record* ob = *head;
    int result = 0;
    if (ob && ob->prev)
        ((ring_record*)ob->prev)->next = NULL;
    while (ob) {
        ring_record* next = ob->next;
        ob->next = NULL;
        ob->prev = NULL;
        void* p = ob;
        if (ag_free(&p) != 0)
            result = -1;
        ob = next;
    }
    *head = NULL;
    return result;
}

int ag_free_ring_n(void* phead, int n)
{
    void** head = phead;
    if (!head || !*head)
        return 0;
    ring_record* first = *head;
    int result = 0;
    for (int i = 1; i < n; ++i) {
        ring_record* next = first->next;
        if (!next || next == first)
            break;
        /* Unlink the successor before freeing it so the ring stays consistent. */
        first->next = next->next;
        if (next->next)
            ((ring_record*)next->next)->prev = first;
        next->next = next->prev = NULL;
        void* p = next;
        if (ag_free(&p) != 0)
            result = -1;
    }
    /* Close what remains of the ring around the head before it goes, so that
   * no survivor keeps a link to freed memory. */
    ring_record *before = first->prev, *after = first->next;
    if (before && before != first)
        before->next = after != first ? after : NULL;
    if (after && after != first)
        after->prev = before != first ? before : NULL;
    first->next = first->prev = NULL;
    if (ag_free(head) != 0)
        result = -1;
    *head = NULL;
    return result;
}

/* Which sub-objects a failed check blames, by class and message number. */
static const char* blamed_label(int type, int message)
{
    switch (type) {
    case AG_CURVE_ID:
        return message >= 8 && message <= 10 ? "Bspline" : NULL;
    case AG_BOUNDARY_ID:
        return message == 2 ? "Tedge" : NULL;
    case AG_FACE_ID:
        return message == 2 ? "Boundary" : NULL;
    case AG_SHELL_ID:
        return (message >= 2 && message <= 6) || (message >= 15 && message <= 17) ? "Face" : NULL;
    case AG_PART_ID:
        return message == 2 ? "Shell" : NULL;
    case AG_ASSEMBLY_ID:
        return message == 2 ? "Part" : NULL;
    default:
        return NULL;
    }
}

static void report_children(void* ob, int indent, const char* label, FILE* out)
{
    int n = ag_count(ob);
    void* child = ag_child(ob, 0);
    for (int i = 0; i < n && child; ++i) {
        ag_print_errors(child, indent, label, i, out);
        child = ag_next(child);
    }
}

int ag_print_errors(void* ob, int indent, const char* label, int index, FILE* out)
{
    if (indent > 40)
        indent = 40;
    if (indent < 0)
        indent = 0;
    char prefix[41];
    memset(prefix, ' ', (size_t)indent);
    prefix[indent] = '\0';
    int r = ag_check(ob);
    if (r == 0)
        return 0;
    const char* m = ag_message(ob, r);
    if (!label)
        label = "";
    if (indent == 0) {
        const char* name = ag_type_name(ag_type(ob));
        fprintf(out, "\nERROR IN %s DATA: %s\n", name ? name : "", m);
    } else if (index < 0) {
        fprintf(out, "%s%s: %s\n", prefix, label, m);
    } else {
        fprintf(out, "%s%s %d: %s\n", prefix, label, index, m);
    }
    const char* children = blamed_label(ag_type(ob), r);
    if (children)
        report_children(ob, indent + 2, children, out);
    const char* part_label = NULL;
    void* part = ag_state.blamed_part ? ag_state.blamed_part(ob, r, &part_label) : NULL;
    if (part)
        ag_print_errors(part, indent + 2, part_label, -1, out);
    return 1;
}

int ag_print_errors_top(void* ob, FILE* out) { return ag_print_errors(ob, 0, NULL, -1, out ? out : stdout); }
