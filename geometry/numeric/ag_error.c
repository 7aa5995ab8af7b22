/* The kernel's error hook: numeric routines report a failure through it,
 * and a host may install its own to log or count them. */
#include "geometry/ag_numeric.h"

static ag_error_fn error_hook = ag_default_error_fn;

void ag_default_error_fn(int code, int a, int b, int c, int* status)
{
    (void)a;
    (void)b;
    (void)c;
    if (status)
        *status = code != 0 ? code : 1;
}

void ag_set_error_fn(ag_error_fn fn) { error_hook = fn ? fn : ag_default_error_fn; }

void ag_call_error_fn(int code, int a, int b, int c, int* status) { error_hook(code, a, b, c, status); }
