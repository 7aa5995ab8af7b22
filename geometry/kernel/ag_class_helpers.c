/* Small helpers the class methods share: the bookkeeping of a check, the
 * formatted print line and marking a cached box out of date. */
#include "geometry/kernel/ag_internal.h"

#include <stdarg.h>
#include <stdio.h>

void ag_printf(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    ag_call_print_fn(line);
}

int ag_check_fail(AG_CHECK_RUN* run, int n)
{
    if (!run->first)
        run->first = n;
    if (!run->report)
        return 1;
    ag_print_message(run->ob, n, run->level);
    return 0;
}

int ag_check_result(const AG_CHECK_RUN* run)
{
    if (run->report)
        return run->first ? 100 : 0;
    return run->first;
}

void ag_box_mark_invalid(AG_BOX* box)
{
    if (box && box->min && box->max) {
        box->min[0] = 1.0;
        box->max[0] = -1.0;
    }
}
