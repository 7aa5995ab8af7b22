/* The meshes module's start-up: the class records of the objects built
 * beside the trimmed topology, registered in the order their parents need. */
#include "geometry/ag_mesh.h"
#include "geometry/ag_plate.h"
#include "geometry/ag_tribezier.h"
#include "geometry/ag_tss_mesh.h"

void ag_meshes_init(AG_CLASS** table)
{
    /* A registration only fills its slot and answers the table it was given. */
    (void)ag_register_tribezier(table);
    (void)ag_register_mesh(table);
    (void)ag_register_meshvertex(table);
    (void)ag_register_meshedge(table);
    (void)ag_register_meshface(table);
    (void)ag_register_plate(table);
    ag_tss_install_class();
}
