/* The intersection module's start-up, the records of its classes not built
 * yet (parked here, at the top of what is built so far, until their own
 * code takes them over) and the kernel's start-up.
 *
 * The kernel's start-up lives with the topmost module: its table names
 * every module's start-up from the bottom up, so that the kernel's frame
 * never has to know the modules above it. A module added above the
 * intersections takes ag_init along and adds its own entry. */
#include "geometry/ag_intersect.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_topology.h"
#include "geometry/kernel/ag_internal.h"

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

void ag_intersect_init(AG_CLASS** table)
{
    ag_register_xcc_header(table);
    ag_register_xcs_header(table);
    ag_register_xss_3d_header(table);
    ag_register_xss_header(table);
    ag_register_xff_header(table);
}

int ag_init(void)
{
    static const ag_module_init_fn modules[] = {ag_curves_init, ag_surfaces_init, ag_topology_init, ag_intersect_init};
    return ag_frame_init(modules, (int)(sizeof modules / sizeof modules[0]));
}
