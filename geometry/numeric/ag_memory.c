/* The kernel's allocation hooks: every block the kernel owns comes from
 * and goes back through them, so a host may install its own allocator. */
#include "geometry/ag_numeric.h"

#include <stdlib.h>

void ag_default_free(void** pptr, size_t size)
{
    (void)size;
    if (pptr && *pptr) {
        free(*pptr);
        *pptr = NULL;
    }
}

void ag_set_mem_fns(ag_alloc_fn alloc, ag_free_fn release)
{
    if (alloc && release) {
        ag_numeric_state.alloc = alloc;
        ag_numeric_state.release = release;
    } else {
        ag_numeric_state.alloc = malloc;
        ag_numeric_state.release = ag_default_free;
    }
}

void* ag_alloc(size_t size) { return ag_numeric_state.alloc(size); }

void ag_dealloc(void** pptr, size_t size)
{
    if (pptr)
        ag_numeric_state.release(pptr, size);
}

double* ag_alloc_dbl(int n)
{
    if (n <= 0)
        return NULL;
    return ag_numeric_state.alloc((size_t)n * sizeof(double));
}

void ag_free_dbl(double** pptr, int n)
{
    if (!pptr)
        return;
    void* p = *pptr;
    ag_numeric_state.release(&p, n > 0 ? (size_t)n * sizeof(double) : 0);
    *pptr = p;
}
