/* Property lists: optional data hung on splines and surfaces by tag. */
#include <assert.h>

#include "geometry/ag_kernel.h"

/* Tags whose data is a typed record with parts of its own; each record's
 * module installs its release routine at start-up, so this list never has
 * to know the records it carries. */

void ag_attr_set_release(int tag, ag_attr_release_fn release)
{
    assert(tag >= 0 && tag < AG_ATTR_RELEASE_TAGS);
    if (tag >= 0 && tag < AG_ATTR_RELEASE_TAGS)
        ag_state.attr_release[tag] = release;
}

void* ag_attr_get(AG_ATTR** head, int tag)
{
    for (AG_ATTR* a = head ? *head : NULL; a; a = a->next)
        if (a->tag == tag)
            return a->data;
    return NULL;
}

void* ag_attr_take(AG_ATTR** head, int tag)
{
    for (AG_ATTR** link = head; link && *link; link = &(*link)->next) {
        if ((*link)->tag == tag) {
            AG_ATTR* entry = *link;
            void* data = entry->data;
            *link = entry->next;
            ag_dealloc((void**)&entry, sizeof *entry);
            return data;
        }
    }
    return NULL;
}

int ag_attr_set(AG_ATTR** head, void* data, int tag, int size, int mode)
{
    assert(head);
    if (mode < 3) {
        for (AG_ATTR* a = *head; a; a = a->next) {
            if (a->tag != tag)
                continue;
            if (mode == 1)
                return 0;
            ag_attr_free_data(a->tag, &a->data, a->size);
            break;
        }
    }
    AG_ATTR* entry = ag_alloc(sizeof *entry);
    if (!entry)
        return -1;
    entry->next = *head;
    entry->tag = tag;
    entry->size = size;
    entry->data = data;
    *head = entry;
    return 1;
}

void ag_attr_clear(AG_ATTR** head)
{
    while (head && *head) {
        AG_ATTR* entry = *head;
        *head = entry->next;
        ag_attr_free_data(entry->tag, &entry->data, entry->size);
        ag_dealloc((void**)&entry, sizeof *entry);
    }
}

/* A typed record goes through its module's release routine; any other
 * block is released by its recorded size. */
void ag_attr_free_data(int tag, void** pdata, int size)
{
    if (!pdata || !*pdata)
        return;
    ag_attr_release_fn release = tag >= 0 && tag < AG_ATTR_RELEASE_TAGS ? ag_state.attr_release[tag] : NULL;
    if (release) {
        release(pdata);
        return;
    }
    ag_dealloc(pdata, size > 0 ? (size_t)size : 0);
}
