/* The kernel's process-wide state record with its start values, and its
 * start-up and clean-up. The record and what is not safe to run on two
 * threads at once are described in ag_kernel.h. */
#include "geometry/kernel/ag_internal.h"

#include <stdio.h>

typedef struct AG_CLEANUP {
    struct AG_CLEANUP* next;
    ag_cleanup_fn fn;
} AG_CLEANUP;

void ag_pool_nothing(void) {}

/* Pooling is on from the start: both pool hooks begin as empty functions.
 * The stream hooks stay unset until start-up. */
AG_KERNEL_STATE ag_state = {
    .numeric = &ag_numeric_state,
    .model_tol = 0.001,
    .model_tol_max = 0.01,
    .knot_tol = AG_PARAM_TOL,
    .angle_tol = 0.5,
    .chk = {.te_srf_dist = 1, .pedge_domain = 1},
    .bs_g1_check = 1,
    .print = ag_default_print,
    .pool_enter = ag_pool_nothing,
    .pool_leave = ag_pool_nothing,
};

static size_t stdio_read(void* buf, size_t size, size_t count, void* stream)
{
    return fread(buf, size, count, (FILE*)stream);
}

static size_t stdio_write(void* buf, size_t size, size_t count, void* stream)
{
    return fwrite(buf, size, count, (FILE*)stream);
}

void ag_state_init(void)
{
    ag_tol_init();
    /* The hooks answer the ones they replace; at start-up there are none to keep. */
    (void)ag_set_read_fn(stdio_read);
    (void)ag_set_write_fn(stdio_write);
    ag_set_print_fn(ag_default_print);
}

void ag_state_clean(void)
{
    AG_CLEANUP* node = ag_state.cleanups;
    ag_state.cleanups = NULL;
    while (node) {
        AG_CLEANUP* next = node->next;
        node->fn();
        void* p = node;
        ag_dealloc(&p, sizeof *node);
        node = next;
    }
}

int ag_add_cleanup(ag_cleanup_fn fn)
{
    AG_CLEANUP* node = ag_alloc(sizeof *node);
    if (!node)
        return -1;
    node->next = NULL;
    node->fn = fn;
    AG_CLEANUP** tail = &ag_state.cleanups;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;
    return 0;
}
