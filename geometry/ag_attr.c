/* Property lists: optional data hung on splines and surfaces by tag. */
#include "geometry/ag_curve.h"
#include "geometry/ag_internal.h"

void *ag_attr_get(AG_ATTR **head, int tag) {
  for (AG_ATTR *a = head ? *head : NULL; a; a = a->next)
    if (a->tag == tag) return a->data;
  return NULL;
}

void *ag_attr_take(AG_ATTR **head, int tag) {
  for (AG_ATTR **link = head; link && *link; link = &(*link)->next) {
    if ((*link)->tag == tag) {
      AG_ATTR *entry = *link;
      void *data = entry->data;
      *link = entry->next;
      ag_dealloc((void **)&entry, sizeof *entry);
      return data;
    }
  }
  return NULL;
}

int ag_attr_set(AG_ATTR **head, void *data, int tag, int size, int mode) {
  if (mode < 3) {
    for (AG_ATTR *a = *head; a; a = a->next) {
      if (a->tag != tag) continue;
      if (mode == 1) return 0;
      ag_attr_free_data(a->tag, &a->data, a->size);
      break;
    }
  }
  AG_ATTR *entry = ag_alloc(sizeof *entry);
  if (!entry) return -1;
  entry->next = *head;
  entry->tag = tag;
  entry->size = size;
  entry->data = data;
  *head = entry;
  return 1;
}

void ag_attr_clear(AG_ATTR **head) {
  while (head && *head) {
    AG_ATTR *entry = *head;
    *head = entry->next;
    ag_attr_free_data(entry->tag, &entry->data, entry->size);
    ag_dealloc((void **)&entry, sizeof *entry);
  }
}

/* Blocks whose tags carry their own release routine get it once those
 * records exist; every other block is released by its recorded size. */
void ag_attr_free_data(int tag, void **pdata, int size) {
  if (!pdata || !*pdata) return;
  if (tag == AG_ATTR_LENGTH_CACHE) {
    ag_len_cache_free((AG_LENGTH_CACHE **)pdata);
    return;
  }
  if (tag == AG_ATTR_BS_EVALUATOR) {
    ag_bs_evaluator_free((AG_BS_EVALUATOR **)pdata);
    return;
  }
  ag_dealloc(pdata, size > 0 ? (size_t)size : 0);
}
