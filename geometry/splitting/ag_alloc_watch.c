/* Watching the allocation hook: the wrapped hook and the failure mark live
 * in the kernel's state record. */
#include "geometry/splitting/ag_alloc_watch.h"

#include "geometry/ag_kernel.h"

static void* watched_alloc(size_t size)
{
    void* p = ag_state.imprint_alloc(size);
    if (!p)
        ag_state.imprint_alloc_failed = 1;
    return p;
}

int ag_alloc_watch(void)
{
    if (ag_state.imprint_alloc)
        return -1;
    ag_state.imprint_alloc = ag_numeric_state.alloc;
    ag_state.imprint_alloc_failed = 0;
    ag_numeric_state.alloc = watched_alloc;
    return 0;
}

int ag_alloc_unwatch(int watching)
{
    if (watching != 0)
        return 0;
    ag_numeric_state.alloc = ag_state.imprint_alloc;
    ag_state.imprint_alloc = NULL;
    return ag_state.imprint_alloc_failed;
}
