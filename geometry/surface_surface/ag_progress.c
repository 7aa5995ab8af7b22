/* The progress report: one active operation at a time in the kernel's
 * state record. */
#include "geometry/ag_progress.h"

#include "geometry/ag_kernel.h"

static void clear_report(void)
{
    /* Only the counters go; progress_fn stays registered, so a later begin can report again. */
    ag_state.progress_id = 0;
    ag_state.progress_total = 0;
    ag_state.progress_done = 0;
}

int ag_set_progress_fn(ag_progress_fn fn)
{
    ag_state.progress_fn = fn;
    clear_report();
    return 0;
}

int ag_progress_begin(int id, int total)
{
    if (!ag_state.progress_fn || ag_state.progress_id != 0) {
        /* A second begin cancels the report under way. */
        ag_state.progress_id = 0;
        return 0;
    }
    if (id <= 0 || total <= 0)
        return -1;
    ag_state.progress_id = id;
    ag_state.progress_total = total;
    ag_state.progress_done = 0;
    ag_state.progress_fn(0, total);
    return 0;
}

int ag_progress_step(int id)
{
    if (!ag_state.progress_fn || ag_state.progress_id == 0)
        return 1;
    /* A step under another id leaves the count alone, yet the callback still runs and may stop the
       active operation. */
    if (id == ag_state.progress_id)
        ++ag_state.progress_done;
    /* A callback result of 0 means go on, and any other value drops the report and gives the
       caller 0. */
    if (ag_state.progress_fn(ag_state.progress_done, ag_state.progress_total) == 0)
        return 1;
    clear_report();
    return 0;
}

int ag_progress_end(int id)
{
    if (id <= 0 || id != ag_state.progress_id)
        return id;
    /* Cleared first, so the callback's closing (0, 0) call finds no operation active and may begin
       a new one. */
    clear_report();
    return ag_state.progress_fn ? ag_state.progress_fn(0, 0) : 0;
}
