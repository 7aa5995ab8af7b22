/* The kernel's error hook: numeric routines report a failure through it,
 * and a host may install its own to log or count them. */
#include "geometry/ag_numeric.h"

void ag_default_error_fn(int code, int a, int b, int c, int* status)
{
    (void)a;
    (void)b;
    (void)c;
    if (status)
        *status = code != 0 ? code : 1;
}

void ag_set_error_fn(ag_error_fn fn) { ag_numeric_state.error = fn ? fn : ag_default_error_fn; }

void ag_call_error_fn(int code, int a, int b, int c, int* status) { ag_numeric_state.error(code, a, b, c, status); }
