/* Class records of the kernel-level containers: object lists, points,
 * control-point lists and lists of those. They are built from the kernel's
 * own records (list elements and node chains) and need nothing of the
 * modules above, so their records live here; the method slots stay empty
 * until the classes themselves are implemented. */
#include "geometry/kernel/ag_internal.h"

static AG_CLASS list_class = {0, "AG_LIST", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_list(AG_CLASS** table) { return ag_class_register(table, &list_class, AG_LIST_ID, 2); }

static AG_CLASS point_class = {0, "AG_POINT", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_point(AG_CLASS** table) { return ag_class_register(table, &point_class, AG_POINT_ID, 2); }

static AG_CLASS cp_list_class = {0, "AG_CP_LIST", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_cp_list(AG_CLASS** table) { return ag_class_register(table, &cp_list_class, AG_CP_LIST_ID, 2); }

static AG_CLASS cpl_list_class = {0, "AG_CPL_LIST", 0, 0, NULL, {.n_params = 0}};
AG_CLASS** ag_register_cpl_list(AG_CLASS** table)
{
    return ag_class_register(table, &cpl_list_class, AG_CPL_LIST_ID, 2);
}
