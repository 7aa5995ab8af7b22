/* Class records of the surfaces module and of the surface-like classes
 * whose methods a module above installs later (the compact surface from the
 * compact wrappers, the tessellation mesh from the meshes module), and the
 * module's start-up.
 *
 * Until its module installs them, a class's method slots stay empty, and
 * the generic operations treat an empty slot as an absent method. */
#include "geometry/ag_curve.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_forms.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/kernel/ag_internal.h"
#include "geometry/surfaces/ag_srf_internal.h"

/* Declared in this file by hand, so a change of type at the definition has to be repeated here. */
extern const char* const* const ag_srf_messages[];

/* Slots are set by name, and those left out, such as child and count, start out as zero and so
   read as absent methods. The param_class, eval, n_spans and breaks slots are filled through their
   s member, so a reader has to go through s as well. The record has static storage because its
   address is handed to the registration. */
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
                                  .closest_param = ag_srf_closest_param_m,
                                  .domain = ag_srf_domain_m,
                                  .n_params = 2,
                                  .pt_on = ag_srf_pt_on,
                                  .param_class.s = ag_srf_param_class,
                                  .eval.s = ag_srf_eval_m,
                                  .n_spans.s = ag_srf_n_spans_m,
                                  .breaks.s = ag_srf_breaks_m,
                                  .isocurve = ag_srf_isocurve_m,
                                  .draw = ag_srf_draw}};
/* The id names the class in the table, and the result of ag_class_register is passed straight on.
   The last argument is the same 5 that the compact surface gives. */
AG_CLASS** ag_register_surface(AG_CLASS** table) { return ag_class_register(table, &surface_class, AG_SURFACE_ID, 5); }

/* ---- Surface-like classes whose methods a module above installs ---------------- */

static AG_CLASS compact_surface_class = {0, "AG_COMPACT_SURFACE", 0, 0, NULL, {.n_params = 2}};
/* The record registered here has size 0, no messages and no method, just n_params = 2 as for the
   full surface. The class therefore has its id and name in the table before it can do anything. */
AG_CLASS** ag_register_compact_surface(AG_CLASS** table)
{
    return ag_class_register(table, &compact_surface_class, AG_COMPACT_SURFACE_ID, 5);
}

/* The list's slots are the kernel's, shared with the curve list. */
static AG_CLASS srfs_list_class = {0,
                                   "AG_SRFS_LIST",
                                   0,
                                   sizeof(AG_SRFS_LIST),
                                   ag_srfs_list_messages,
                                   {.check = ag_member_list_check,
                                    .check_report = ag_member_list_check_report,
                                    .compare = ag_member_list_compare,
                                    .copy = ag_member_list_copy,
                                    .create = ag_srfs_list_create,
                                    .free = ag_member_list_free,
                                    .print = ag_member_list_print,
                                    .read = ag_member_list_read,
                                    .write = ag_member_list_write,
                                    .child = ag_member_list_child,
                                    .count = ag_member_list_count,
                                    .mem_size = ag_member_list_mem_size,
                                    .draw = ag_member_list_draw,
                                    .box = ag_member_list_box,
                                    .box_invalidate = ag_member_list_refuse,
                                    .get_box = ag_member_list_get_box,
                                    .set_box = ag_member_list_refuse_set_box,
                                    .dim = ag_member_list_dim,
                                    .mirror = ag_member_list_mirror,
                                    .scale = ag_member_list_scale,
                                    .transform = ag_member_list_transform,
                                    .translate = ag_member_list_translate,
                                    .n_params = 0}};
/* Unlike the two surface classes, the list has n_params = 0 and names no evaluation, domain or
   closest-point slot, so it cannot be evaluated as one surface through its record. */
AG_CLASS** ag_register_srfs_list(AG_CLASS** table)
{
    return ag_class_register(table, &srfs_list_class, AG_SRFS_LIST_ID, 2);
}

/* Nothing but the name and the leading number is set to a value other than zero here, so until its
   methods are installed each method slot of the mesh reads as absent. */
static AG_CLASS tss_mesh_class = {2, "AG_TSS_MESH", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_tss_mesh(AG_CLASS** table)
{
    /* The last argument comes from the record's own parent field, where the other registrations
       write a number, so the record and the call cannot disagree. */
    return ag_class_register(table, &tss_mesh_class, AG_TSS_MESH_ID, tss_mesh_class.parent);
}

/* The caller owns the table and passes it in; the same pointer goes to all four registrations. The
   hook and the release functions are set first, so they are in place by the time the classes can
   be found in the table. */
void ag_surfaces_init(AG_CLASS** table)
{
    /* Code that holds no direct reference to the surfaces module can reach ag_srf_is_g1 through
       this pointer in the shared state, which makes the call depend on this function having run. */
    ag_state.is_g1_2 = ag_srf_is_g1;
    /* Both kinds of property hang on a surface's property list, which for_each_point clears before
       it moves control points. The release function for a kind has to be known before a surface
       carrying that kind is changed or freed. */
    ag_attr_set_release(AG_ATTR_SRF_EVALUATOR, ag_srf_evaluator_release);
    ag_attr_set_release(AG_ATTR_SRF_REV_DATA, ag_srf_rev_record_release);
    /* A registration only fills its slot and answers the table it was given. */
    (void)ag_register_surface(table);
    (void)ag_register_compact_surface(table);
    (void)ag_register_srfs_list(table);
    (void)ag_register_tss_mesh(table);
}
