/* The topology's start-up, the records of the classes built above it
 * (parked here, at the top of what is built so far, until their own
 * modules take them over) and the kernel's start-up.
 *
 * The start-up entry point lives with the topmost module: its table names
 * every module's start-up from the bottom up, so that the kernel's frame
 * never has to know the modules above it. A module added above the
 * topology takes ag_init along and adds its own entry. */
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

void ag_topology_init(AG_CLASS** table)
{
    ag_state.unit_tan_at_end = ag_topo_unit_tan_at_end;
    ag_state.blamed_part = blamed_part;
    ag_state.crv_from_topology = ag_topo_crv_from_obj;
    ag_register_tedge(table);
    ag_register_boundary(table);
    ag_register_face(table);
    ag_register_shell(table);
    ag_register_part(table);
    ag_register_assembly(table);
}

/* ---- Parked for the intersection module ------------------------------------- */

static AG_CLASS xcc_header_class = {0, "AG_XCC_HEADER", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_xcc_header(AG_CLASS** table)
{
    return ag_class_register(table, &xcc_header_class, AG_XCC_HEADER_ID, 1);
}

static AG_CLASS xcs_header_class = {0, "AG_XCS_HEADER", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_xcs_header(AG_CLASS** table)
{
    return ag_class_register(table, &xcs_header_class, AG_XCS_HEADER_ID, 1);
}

static AG_CLASS xss_3d_header_class = {0, "AG_XSS_3D_HEADER", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_xss_3d_header(AG_CLASS** table)
{
    return ag_class_register(table, &xss_3d_header_class, AG_XSS_3D_HEADER_ID, 1);
}

static AG_CLASS xss_header_class = {0, "AG_XSS_HEADER", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_xss_header(AG_CLASS** table)
{
    return ag_class_register(table, &xss_header_class, AG_XSS_HEADER_ID, 1);
}

static AG_CLASS xff_header_class = {0, "AG_XFF_HEADER", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_xff_header(AG_CLASS** table)
{
    return ag_class_register(table, &xff_header_class, AG_XFF_HEADER_ID, 1);
}

static void intersect_classes_init(AG_CLASS** table)
{
    ag_register_xcc_header(table);
    ag_register_xcs_header(table);
    ag_register_xss_3d_header(table);
    ag_register_xss_header(table);
    ag_register_xff_header(table);
}

int ag_init(void)
{
    static const ag_module_init_fn modules[] = {ag_curves_init, ag_surfaces_init, ag_topology_init,
                                                intersect_classes_init};
    return ag_frame_init(modules, (int)(sizeof modules / sizeof modules[0]));
}
