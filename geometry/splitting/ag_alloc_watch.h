/* A watch over the kernel's allocation hook for operations whose steps do
 * not all report running out of memory: every request between the watch
 * and its end is checked, and the operation gives up when one came back
 * empty. */
#ifndef QM_GEOMETRY_SPLITTING_AG_ALLOC_WATCH_H
#define QM_GEOMETRY_SPLITTING_AG_ALLOC_WATCH_H

/* Starts watching (the caller's hook still serves every request); 0, or -1
 * when a watch is on already (the outer one then sees every failure). */
int ag_alloc_watch(void);
/* Ends the watch that ag_alloc_watch answered `watching` for: 1 when a
 * request failed while it was on, else 0 (always 0 for a nested one). */
int ag_alloc_unwatch(int watching);

#endif
