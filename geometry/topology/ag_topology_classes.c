/* The topology's start-up: its class records and the kernel hooks through
 * which lower modules reach trimming edges and faces. */
#include "geometry/topology/ag_topo_internal.h"

/* What the data-check report descends into below a failed trimming edge
 * or face besides their member rings. */
static void* blamed_part(void* ob, int message, const char** label)
{
    if (ag_type(ob) == AG_TEDGE_ID) {
        AG_TEDGE* te = ob;
        if (message == 13 || message == 14 || message == 35) {
            *label = "Edge";
            return ag_te_edge(te);
        }
        if (message == 16 || message == 17) {
            *label = "Pedge";
            return te->pedge;
        }
    } else if (ag_type(ob) == AG_FACE_ID && message == 11) {
        *label = "Surface";
        return ((AG_FACE*)ob)->srf;
    }
    return NULL;
}

static void* tedge_curve(void* ob, int* reversed)
{
    AG_TEDGE* te = ob;
    *reversed = te->revedge ? 1 : 0;
    return ag_te_edge(te);
}

void ag_topology_init(AG_CLASS** table)
{
    ag_state.unit_tan_at_end = ag_topo_unit_tan_at_end;
    ag_state.blamed_part = blamed_part;
    ag_state.crv_from_topology = ag_topo_crv_from_obj;
    ag_state.tedge_curve = tedge_curve;
    /* Registering only fills the table's slot; it cannot fail. */
    (void)ag_register_tedge(table);
    (void)ag_register_boundary(table);
    (void)ag_register_face(table);
    (void)ag_register_shell(table);
    (void)ag_register_part(table);
    (void)ag_register_assembly(table);
}
