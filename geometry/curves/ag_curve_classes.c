/* Class records of the curves module, and of the classes built above it,
 * with the start-up of the kernel.
 *
 * The start-up entry point (ag_init) lives with the topmost module, which
 * names every module's start-up from the bottom up; this one's is
 * ag_curves_init. */
#include "geometry/ag_curve.h"
#include "geometry/kernel/ag_internal.h"

/* Fills one static class record for each of four object kinds and enters them into a class table
   the caller supplies. A record ties a type's name, instance size and message table to the
   functions that act on it, so general code can work on an object through its class without naming
   the curve module. Each record is private here and reaches the table through its own register
   function. ag_curves_init is the single entry that runs all four, after it has set the release
   routines for two kinds of attribute. */
extern const char* const* const ag_bs_messages[];

/* The initializer names its slots, so their order does not matter, and a slot left out is null by
   the rules of C. A newly added slot therefore compiles without a word here and stays null until
   it is named. Slots ending in _m take a separate entry point: ag_bs_copy, for one, is called with
   three arguments elsewhere in this module, and the slot holds ag_bs_copy_m instead. */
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
/* The record is static, so this function is the way for code outside to get the spline class into
   a table. The id passed here is the value that ag_type is compared with when code such as
   ag_crv_from_obj branches on an object's kind. */
AG_CLASS** ag_register_spline(AG_CLASS** table) { return ag_class_register(table, &spline_class, AG_SPLINE_ID, 4); }

extern const char* const* const ag_crv_messages[];

/* Fewer slots are filled than for the spline: next, prev, owner, mem_size, draw, get_box, set_box
   and pt_on are null here. Code that calls one of them through the class must test it first, even
   if it works for a spline. With n_params at 1, the parametric slots are set through their c
   member, as in the spline's record. */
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

/* The list's slots are the kernel's, shared with the surface list; next,
 * prev and owner stay null (a list stands alone). */
static AG_CLASS crvs_list_class = {0,
                                   "AG_CRVS_LIST",
                                   0,
                                   sizeof(AG_CRVS_LIST),
                                   ag_crvs_list_messages,
                                   {.check = ag_member_list_check,
                                    .check_report = ag_member_list_check_report,
                                    .compare = ag_member_list_compare,
                                    .copy = ag_member_list_copy,
                                    .create = ag_crvs_list_create,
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
/* Create is the one slot with a function of the list's own, and it gives an empty list with a
   count of 0. With n_params at 0 the record sets no domain, eval, n_spans, breaks or split, so a
   list cannot be evaluated through its class; its member curves have to be taken one by one. */
AG_CLASS** ag_register_crvs_list(AG_CLASS** table)
{
    return ag_class_register(table, &crvs_list_class, AG_CRVS_LIST_ID, 2);
}

/* Carries a name and a parameter count but no methods, no messages and an instance size of 0. An
   object cannot be sized, created, copied or freed from what this record holds, and n_params at 1
   does not mean that eval is present. */
static AG_CLASS compact_spline_class = {0, "AG_COMPACT_SPLINE", 0, 0, NULL, {.n_params = 1}};
AG_CLASS** ag_register_compact_spline(AG_CLASS** table)
{
    return ag_class_register(table, &compact_spline_class, AG_COMPACT_SPLINE_ID, 4);
}

/* ---- Start-up ------------------------------------------------------------ */

void ag_curves_init(AG_CLASS** table)
{
    /* The release routines are set before the classes are entered, so they are in place by the
       time a spline can be found through the table. Splines carry attributes that
       ag_crv_reverse_params, for one, clears before it shifts the knots. */
    ag_attr_set_release(AG_ATTR_LENGTH_CACHE, ag_len_cache_release);
    /* Neither of these two calls takes the table: the setting is made per kind of attribute, and
       running the start-up for a second table sets the same pair again. */
    ag_attr_set_release(AG_ATTR_BS_EVALUATOR, ag_bs_evaluator_release);
    /* Each answers the table it was given. */
    (void)ag_register_spline(table);
    (void)ag_register_curve(table);
    (void)ag_register_crvs_list(table);
    (void)ag_register_compact_spline(table);
}
