/* Class records of the surfaces module, the records of the classes built
 * above it (parked here, at the top of what is built so far, until their
 * own modules take them over) and the surfaces' start-up entry.
 *
 * A method slot of a class that is not built yet stays empty, and the
 * generic operations treat an empty slot as an absent method. The kernel's
 * start-up (ag_init) lives with the topmost module, the intersections,
 * whose table names every module's start-up from the bottom up. */
#include "geometry/ag_curve.h"
#include "geometry/ag_surface.h"
#include "geometry/kernel/ag_internal.h"

extern const char* const* const ag_srf_messages[];

static AG_CLASS surface_class = {0,
                                 "AG_SURFACE",
                                 0,
                                 sizeof(AG_SURFACE),
                                 ag_srf_messages,
                                 {.check = ag_srf_check,
                                  .check_report = ag_srf_check_report,
                                  .compare = ag_srf_compare,
                                  .copy = ag_srf_copy,
                                  .create = ag_srf_create,
                                  .free = ag_srf_free,
                                  .print = ag_srf_print,
                                  .read = ag_srf_read,
                                  .write = ag_srf_write,
                                  .mem_size = ag_srf_mem_size,
                                  .dim = ag_srf_dim,
                                  .box = ag_srf_box,
                                  .box_invalidate = ag_srf_box_invalidate,
                                  .get_box = ag_srf_get_box,
                                  .set_box = ag_srf_set_box,
                                  .mirror = ag_srf_mirror,
                                  .scale = ag_srf_scale,
                                  .transform = ag_srf_transform,
                                  .translate = ag_srf_translate,
                                  .domain = ag_srf_domain_m,
                                  .n_params = 2,
                                  .eval.s = ag_srf_eval_m,
                                  .n_spans.s = ag_srf_n_spans_m,
                                  .breaks.s = ag_srf_breaks_m}};
AG_CLASS** ag_register_surface(AG_CLASS** table) { return ag_class_register(table, &surface_class, AG_SURFACE_ID, 5); }

/* ---- Surface-like classes not built yet ---------------------------------------- */

static AG_CLASS mesh_class = {0, "AG_MESH", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_mesh(AG_CLASS** table) { return ag_class_register(table, &mesh_class, AG_MESH_ID, 2); }

static AG_CLASS meshvertex_class = {0, "AG_MESHVERTEX", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_meshvertex(AG_CLASS** table)
{
    return ag_class_register(table, &meshvertex_class, AG_MESHVERTEX_ID, 2);
}

static AG_CLASS meshedge_class = {0, "AG_MESHEDGE", 0, 0, NULL, {.n_params = 1}};
AG_CLASS** ag_register_meshedge(AG_CLASS** table)
{
    return ag_class_register(table, &meshedge_class, AG_MESHEDGE_ID, 4);
}

static AG_CLASS meshface_class = {0, "AG_MESHFACE", 0, 0, NULL, {.n_params = 2}};
AG_CLASS** ag_register_meshface(AG_CLASS** table)
{
    return ag_class_register(table, &meshface_class, AG_MESHFACE_ID, 5);
}

static AG_CLASS tribezier_class = {0, "AG_TRIBEZIER", 0, 0, NULL, {.n_params = 2}};
AG_CLASS** ag_register_tribezier(AG_CLASS** table)
{
    return ag_class_register(table, &tribezier_class, AG_TRIBEZIER_ID, 5);
}

static AG_CLASS compact_surface_class = {0, "AG_COMPACT_SURFACE", 0, 0, NULL, {.n_params = 2}};
AG_CLASS** ag_register_compact_surface(AG_CLASS** table)
{
    return ag_class_register(table, &compact_surface_class, AG_COMPACT_SURFACE_ID, 5);
}

static AG_CLASS srfs_list_class = {0, "AG_SRFS_LIST", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_srfs_list(AG_CLASS** table)
{
    return ag_class_register(table, &srfs_list_class, AG_SRFS_LIST_ID, 2);
}

static AG_CLASS plate_class = {2, "AG_PLATE", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_plate(AG_CLASS** table)
{
    return ag_class_register(table, &plate_class, AG_PLATE_ID, plate_class.parent);
}

static AG_CLASS tss_mesh_class = {2, "AG_TSS_MESH", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_tss_mesh(AG_CLASS** table)
{
    return ag_class_register(table, &tss_mesh_class, AG_TSS_MESH_ID, tss_mesh_class.parent);
}

/* ---- Parked for the topology module ----------------------------------------- */

static AG_CLASS tedge_class = {0, "AG_TEDGE", 0, 0, NULL, {.n_params = 1}};
AG_CLASS** ag_register_tedge(AG_CLASS** table) { return ag_class_register(table, &tedge_class, AG_TEDGE_ID, 4); }

static AG_CLASS boundary_class = {0, "AG_BOUNDARY", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_boundary(AG_CLASS** table)
{
    return ag_class_register(table, &boundary_class, AG_BOUNDARY_ID, 2);
}

static AG_CLASS face_class = {0, "AG_FACE", 0, 0, NULL, {.n_params = 2}};
AG_CLASS** ag_register_face(AG_CLASS** table) { return ag_class_register(table, &face_class, AG_FACE_ID, 5); }

static AG_CLASS shell_class = {0, "AG_SHELL", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_shell(AG_CLASS** table) { return ag_class_register(table, &shell_class, AG_SHELL_ID, 2); }

static AG_CLASS part_class = {0, "AG_PART", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_part(AG_CLASS** table) { return ag_class_register(table, &part_class, AG_PART_ID, 2); }

static AG_CLASS assembly_class = {0, "AG_ASSEMBLY", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_assembly(AG_CLASS** table)
{
    return ag_class_register(table, &assembly_class, AG_ASSEMBLY_ID, 2);
}

/* ---- Parked for the intersection module ------------------------------------- */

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

static void surfaces_classes_init(AG_CLASS** table)
{
    ag_state.is_g1_2 = ag_srf_is_g1;
    ag_register_mesh(table);
    ag_register_meshvertex(table);
    ag_register_meshedge(table);
    ag_register_meshface(table);
    ag_register_tribezier(table);
    ag_register_surface(table);
    ag_register_compact_surface(table);
    ag_register_srfs_list(table);
    ag_register_plate(table);
    ag_register_tss_mesh(table);
}

static void topology_classes_init(AG_CLASS** table)
{
    ag_register_tedge(table);
    ag_register_boundary(table);
    ag_register_face(table);
    ag_register_shell(table);
    ag_register_part(table);
    ag_register_assembly(table);
}

static void intersect_classes_init(AG_CLASS** table)
{
    ag_register_xcs_header(table);
    ag_register_xss_3d_header(table);
    ag_register_xss_header(table);
    ag_register_xff_header(table);
}

/* The surfaces' start-up entry, with the records parked here; the
 * intersection module above holds the kernel's start-up. */
void ag_surfaces_init(AG_CLASS** table)
{
    surfaces_classes_init(table);
    topology_classes_init(table);
    intersect_classes_init(table);
}
