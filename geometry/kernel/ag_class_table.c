/* The class table and the queries that look classes up by id and name. */
#include "geometry/kernel/ag_internal.h"

#include <stdio.h>
#include <string.h>

/* Keeps the classes in an array indexed by type id, and answers every question about a type by
   looking up its record and following parent ids upwards. ag_class_table_init wipes the whole
   table before adding the five base classes, so other classes must be registered after it. The
   check and message functions use the same lookup, which turns an unknown id into NULL. */
AG_CLASS** ag_class_table_init(void)
{
    memset(ag_class_table, 0, sizeof ag_class_table);
    /* A registration only fills its slot and answers the table it was given. */
    (void)ag_register_ob(ag_class_table);
    (void)ag_register_gob(ag_class_table);
    (void)ag_register_pob(ag_class_table);
    (void)ag_register_pob1(ag_class_table);
    (void)ag_register_pob2(ag_class_table);
    return ag_class_table;
}

AG_CLASS** ag_class_register(AG_CLASS** table, AG_CLASS* cls, int id, int parent)
{
    /* The parent is written into the class record itself. The id is used as an index unchecked, so
       it must lie below AG_CLASS_TABLE_SIZE; a second registration under one id replaces the
       first. */
    cls->parent = parent;
    table[id] = cls;
    return table;
}

int ag_install_class_methods(int id, const AG_METHODS* methods, int size)
{
    AG_CLASS* cls = ag_class_of(id);
    if (!cls || !methods)
        return -1;
    /* The whole method set is overwritten, so n_params is saved first and put back. Slots empty in
       the new set become empty in the class, as nothing is merged. */
    int n_params = cls->methods.n_params;
    cls->methods = *methods;
    cls->methods.n_params = n_params;
    cls->size = size;
    return 0;
}

AG_CLASS* ag_class_of(int id)
{
    if (id < 0 || id >= AG_CLASS_TABLE_SIZE)
        return NULL;
    return ag_class_table[id];
}

int ag_type(const void* ob) { return ob ? ((const AG_OB*)ob)->type : 0; }

AG_CLASS* ag_class_of_object(const void* ob) { return ob ? ag_class_of(ag_type(ob)) : NULL; }

AG_CLASS* ag_class_at_level(const void* ob, int level)
{
    if (!ob || !ag_isa(ag_type(ob), level))
        return NULL;
    /* The answer is the object's own class, not the class of the level asked for. */
    return ag_class_of(ag_type(ob));
}

const char* ag_type_name(int id)
{
    if (id < 1 || id >= AG_CLASS_TABLE_SIZE || !ag_class_table[id])
        return NULL;
    return ag_class_table[id]->name;
}

int ag_type_by_name(const char* name)
{
    if (!name)
        return 0;
    for (int id = 1; id < AG_CLASS_TABLE_SIZE; ++id) {
        const AG_CLASS* cls = ag_class_table[id];
        if (cls && cls->name && strcmp(cls->name, name) == 0)
            return id;
    }
    return 0;
}

int ag_isa(int id, int class_id)
{
    if (class_id == 0 || id < 0 || id >= AG_CLASS_TABLE_SIZE)
        return 0;
    /* The parent walk is bounded so that a corrupted parent chain cannot loop. */
    for (int steps = 0; id != 0 && steps < AG_CLASS_TABLE_SIZE; ++steps) {
        /* The id now comes from a parent field, so its range is tested again before it is used as
           an index. */
        if (id < 0 || id >= AG_CLASS_TABLE_SIZE || !ag_class_table[id])
            return 0;
        if (id == class_id)
            return 1;
        id = ag_class_table[id]->parent;
    }
    return 0;
}

int ag_check_class(int id, int parent, const char* name, int size)
{
    const AG_CLASS* cls = ag_class_of(id);
    if (!cls)
        return 4;
    /* The first mismatch decides the code, in the order parent, size, name. */
    if (cls->parent != parent)
        return 1;
    if (cls->size != size)
        return 3;
    if (!cls->name || !name || strcmp(cls->name, name) != 0)
        return 2;
    return 0;
}

/* Number of messages a table announces in its entry 0. */
static int table_count(const char* const* table)
{
    int count = -1;
    if (!table || !table[0] || sscanf(table[0], "0: %d ", &count) != 1)
        return -1;
    return count;
}

/* The texts ag_message composes: one buffer per thread, which the thread's
 * next call overwrites. */
static _Thread_local char message_buffer[AG_MESSAGE_BUFFER_SIZE];

const char* ag_message(const void* ob, int n)
{
    const AG_CLASS* cls = ag_class_of_object(ob);
    int id = ag_type(ob);
    if (id == 0 || !cls)
        return "Unknown object ID.\n";
    int which = 0;
    /* Numbers from 500 up select the compare table: 503 becomes text 3 of that table. */
    if (n >= 500) {
        which = 1;
        n -= 500;
    }
    if (n == 0) {
        snprintf(message_buffer, sizeof message_buffer, "No errors or differences detected in %s object.\n", cls->name);
        return message_buffer;
    }
    const char* const* table = cls->messages ? cls->messages[which] : NULL;
    int count = table_count(table);
    /* A missing or unreadable table has count -1, so no n passes and the fallback text is
       composed. */
    if (n > 0 && n <= count)
        return table[n];
    snprintf(message_buffer, sizeof message_buffer, "No %s message for number %d.\n", cls->name, n);
    return message_buffer;
}

int ag_print_message(const void* ob, int n, int level)
{
    char line[1200];
    size_t used = 0;
    /* Two spaces per level, up to 100 columns: level 3 indents by 6, and levels above 50 add
       nothing. */
    for (int i = 0; i < level && used + 2 <= 100; ++i) {
        line[used++] = ' ';
        line[used++] = ' ';
    }
    const char* text = ag_message(ob, n);
    size_t len = strlen(text);
    /* Composed messages end in a newline and table texts need not; testing len first avoids
       reading before an empty text. */
    int newline = len == 0 || text[len - 1] != '\n';
    snprintf(line + used, sizeof line - used, "\t%s%s", text, newline ? "\n" : "");
    ag_call_print_fn(line);
    return 0;
}
