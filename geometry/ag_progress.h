/* Progress reports of long kernel operations to one callback that the
 * application installs, which also answers whether to stop. One report is
 * active at a time (process-wide, not re-entrant). */
#ifndef QM_GEOMETRY_AG_PROGRESS_H
#define QM_GEOMETRY_AG_PROGRESS_H

#ifdef __cplusplus
extern "C" {
#endif

/* The callback is told (done, total); a non-zero answer to a step asks the
 * operation to stop. */
typedef int (*ag_progress_fn)(int done, int total);

/* Installs fn (may be null) and clears the report. Returns 0. */
int ag_set_progress_fn(ag_progress_fn fn);
/* Starts the report of operation id with total steps and tells the
 * callback (0, total); 0. Without a callback, or while a report is active
 * (which is then cancelled), nothing starts (0); id or total not positive:
 * -1. */
int ag_progress_begin(int id, int total);
/* Counts a step when id is the active one (id 0 only polls) and asks the
 * callback: 1 to go on, 0 to stop (the report is then cleared). 1 when no
 * report is active. */
int ag_progress_step(int id);
/* Ends the report of the active id: the callback's answer to (0, 0).
 * Any other id is returned unchanged, without a call. */
int ag_progress_end(int id);

#ifdef __cplusplus
}
#endif

#endif
