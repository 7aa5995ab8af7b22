/* The intersection module's start-up, which registers its classes, and the
 * kernel's start-up.
 *
 * The kernel's start-up lives with the topmost module that registers
 * classes: its table names every module's start-up from the bottom up, so
 * that the kernel's frame never has to know the modules above it. A module
 * with classes of its own added above this one takes ag_init along and
 * adds its own entry. */
#include "geometry/ag_intersect.h"
#include "geometry/ag_mesh.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_topology.h"
#include "geometry/kernel/ag_internal.h"

void ag_intersect_init(AG_CLASS** table)
{
    /* Registering only fills the table's slot; it cannot fail. */
    (void)ag_register_xcc_header(table);
    (void)ag_register_xcs_header(table);
    (void)ag_register_xss_3d_header(table);
    (void)ag_register_xss_header(table);
    (void)ag_register_xff_header(table);
}

int ag_init(void)
{
    static const ag_module_init_fn modules[] = {ag_curves_init, ag_surfaces_init, ag_topology_init, ag_meshes_init,
                                                ag_intersect_init};
    return ag_frame_init(modules, (int)(sizeof modules / sizeof modules[0]));
}
