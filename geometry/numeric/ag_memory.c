/* The kernel's allocation hooks: every block the kernel owns comes from
 * and goes back through them, so a host may install its own allocator. */
#include "geometry/ag_numeric.h"

#include <stdlib.h>

static ag_alloc_fn alloc_hook = malloc;
static ag_free_fn free_hook = ag_default_free;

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
        alloc_hook = alloc;
        free_hook = release;
    } else {
        alloc_hook = malloc;
        free_hook = ag_default_free;
    }
}

void* ag_alloc(size_t size) { return alloc_hook(size); }

void ag_dealloc(void** pptr, size_t size)
{
    if (pptr)
        free_hook(pptr, size);
}

double* ag_alloc_dbl(int n)
{
    if (n <= 0)
        return NULL;
    return alloc_hook((size_t)n * sizeof(double));
}

void ag_free_dbl(double** pptr, int n)
{
    if (!pptr)
        return;
    void* p = *pptr;
    free_hook(&p, n > 0 ? (size_t)n * sizeof(double) : 0);
    *pptr = p;
}
