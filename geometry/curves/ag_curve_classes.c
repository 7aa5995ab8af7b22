/* Class records of the curves module, and of the classes built above it,
 * with the start-up of the kernel.
 *
 * Each record names its class and level; the method slots of a class that
 * is not built yet stay empty, and the generic operations treat an empty
 * slot as an absent method. The records of the surface, topology and
 * intersection classes are parked here, at the top of what is built so far,
 * until their own modules take them over.
 *
 * The start-up entry point lives with the topmost module: its table names
 * every module's start-up from the bottom up, so that the kernel's frame
 * never has to know the modules above it. A module added above the curves
 * takes ag_init along and adds its own entry. */
#include "geometry/ag_curve.h"
#include "geometry/kernel/ag_internal.h"

static AG_CLASS sp_array_class = {0, "AG_SP_ARRAY", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_sp_array(AG_CLASS** table)
{
    return ag_class_register(table, &sp_array_class, AG_SP_ARRAY_ID, 2);
}

extern const char* const* const ag_bs_messages[];

static AG_CLASS spline_class = {0,
                                "AG_SPLINE",
                                0,
                                sizeof(AG_SPLINE),
                                ag_bs_messages,
                                {.check = ag_bs_check,
                                 .check_report = ag_bs_check_report,
                                 .compare = ag_bs_compare,
                                 .copy = ag_bs_copy_m,
                                 .create = ag_bs_create,
                                 .free = ag_bs_free,
                                 .print = ag_bs_print,
                                 .read = ag_bs_read,
                                 .write = ag_bs_write,
                                 .next = ag_bs_next,
                                 .prev = ag_bs_prev,
                                 .owner = ag_bs_owner,
                                 .child = ag_bs_child,
                                 .count = ag_bs_count,
                                 .mem_size = ag_bs_mem_size,
                                 .draw = ag_bs_draw,
                                 .box = ag_bs_box,
                                 .box_invalidate = ag_bs_box_invalidate,
                                 .dim = ag_bs_dim,
                                 .domain = ag_bs_domain,
                                 .n_params = 1,
                                 .eval.c = ag_bs_eval_side,
                                 .n_spans.c = ag_bs_n_spans,
                                 .breaks.c = ag_bs_breaks,
                                 .split = ag_bs_split_m,
                                 /* geometry methods */
                                 .get_box = ag_bs_get_box,
                                 .set_box = ag_bs_set_box,
                                 .mirror = ag_bs_mirror,
                                 .scale = ag_bs_scale,
                                 .transform = ag_bs_transform,
                                 .translate = ag_bs_translate,
                                 .closest_param = ag_bs_closest_param_m,
                                 .pt_on = ag_bs_pt_on,
                                 .param_class.c = ag_bs_param_class}};
AG_CLASS** ag_register_spline(AG_CLASS** table) { return ag_class_register(table, &spline_class, AG_SPLINE_ID, 4); }

extern const char* const* const ag_crv_messages[];

static AG_CLASS curve_class = {0,
                               "AG_CURVE",
                               0,
                               sizeof(AG_CURVE),
                               ag_crv_messages,
                               {.check = ag_crv_check,
                                .check_report = ag_crv_check_report,
                                .compare = ag_crv_compare,
                                .print = ag_crv_print,
                                .read = ag_crv_read,
                                .write = ag_crv_write,
                                .copy = ag_crv_copy_m,
                                .create = ag_crv_create,
                                .free = ag_crv_free,
                                .child = ag_crv_child,
                                .count = ag_crv_count,
                                .box = ag_crv_box,
                                .box_invalidate = ag_crv_box_invalidate,
                                .dim = ag_crv_dim,
                                .mirror = ag_crv_mirror,
                                .scale = ag_crv_scale,
                                .transform = ag_crv_transform,
                                .translate = ag_crv_translate,
                                .closest_param = ag_crv_closest_param_m,
                                .domain = ag_crv_domain,
                                .n_params = 1,
                                .param_class.c = ag_crv_param_class,
                                .eval.c = ag_crv_eval,
                                .n_spans.c = ag_crv_n_spans,
                                .breaks.c = ag_crv_breaks,
                                .split = ag_crv_split_m}};
AG_CLASS** ag_register_curve(AG_CLASS** table) { return ag_class_register(table, &curve_class, AG_CURVE_ID, 4); }

static AG_CLASS crvs_list_class = {
    0,    "AG_CRVS_LIST",
    0,    sizeof(AG_CRVS_LIST),
    NULL, {.create = ag_crvs_list_create, .free = ag_crvs_list_free_m, .count = ag_crvs_list_count, .n_params = 0}};
AG_CLASS** ag_register_crvs_list(AG_CLASS** table)
{
    return ag_class_register(table, &crvs_list_class, AG_CRVS_LIST_ID, 2);
}

static AG_CLASS compact_spline_class = {0, "AG_COMPACT_SPLINE", 0, 0, NULL, {.n_params = 1}};
AG_CLASS** ag_register_compact_spline(AG_CLASS** table)
{
    return ag_class_register(table, &compact_spline_class, AG_COMPACT_SPLINE_ID, 4);
}

/* ---- Parked for the surfaces module ----------------------------------------- */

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

static AG_CLASS surface_class = {0, "AG_SURFACE", 0, 0, NULL, {.n_params = 2}};
AG_CLASS** ag_register_surface(AG_CLASS** table) { return ag_class_register(table, &surface_class, AG_SURFACE_ID, 5); }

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

/* ---- Start-up ------------------------------------------------------------ */

void ag_curves_init(AG_CLASS** table)
{
    ag_attr_set_release(AG_ATTR_LENGTH_CACHE, ag_len_cache_release);
    ag_attr_set_release(AG_ATTR_BS_EVALUATOR, ag_bs_evaluator_release);
    ag_register_sp_array(table);
    ag_register_spline(table);
    ag_register_curve(table);
    ag_register_crvs_list(table);
    ag_register_compact_spline(table);
}

static void surfaces_classes_init(AG_CLASS** table)
{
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
    ag_register_xcc_header(table);
    ag_register_xcs_header(table);
    ag_register_xss_3d_header(table);
    ag_register_xss_header(table);
    ag_register_xff_header(table);
}

int ag_init(void)
{
    static const ag_module_init_fn modules[] = {ag_curves_init, surfaces_classes_init, topology_classes_init,
                                                intersect_classes_init};
    return ag_frame_init(modules, (int)(sizeof modules / sizeof modules[0]));
}
