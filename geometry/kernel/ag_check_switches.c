/* Process-wide switches that relax the validity checks of surfaces,
 * trimming edges and boundary loops. Each is a counter so that nested
 * on/off pairs restore the previous state; their start values are in the
 * process-wide state record. */
#include "geometry/kernel/ag_internal.h"

#define SWITCH(name)                                      \
    int ag_chk_##name(void) { return ag_state.chk.name; } \
    void ag_chk_set_##name(int on) { ag_state.chk.name += on ? 1 : -1; }

SWITCH(relaxed_srf)
SWITCH(relaxed_edges)
SWITCH(spare)
SWITCH(te_srf_dist)
SWITCH(flat_loops_ok)
SWITCH(no_srf_eval)
SWITCH(no_orientation)
SWITCH(pedge_domain)
