/* Process-wide switches that relax the validity checks of surfaces,
 * trimming edges and boundary loops. Each is a counter so that nested
 * on/off pairs restore the previous state. */
#include "geometry/kernel/ag_internal.h"

#define SWITCH(name, initial)                        \
    static int name##_count = initial;               \
    int ag_chk_##name(void) { return name##_count; } \
    void ag_chk_set_##name(int on) { name##_count += on ? 1 : -1; }

SWITCH(relaxed_srf, 0)
SWITCH(relaxed_edges, 0)
SWITCH(spare, 0)
SWITCH(te_srf_dist, 1)
SWITCH(flat_loops_ok, 0)
SWITCH(no_srf_eval, 0)
SWITCH(no_orientation, 0)
SWITCH(pedge_domain, 1)
