/* Start-up, shutdown and the process-wide hooks of the kernel. The frame
 * knows no module above it: the start-up entry point, which lives with the
 * topmost module, hands in their start-ups. */
#include "geometry/kernel/ag_internal.h"

int ag_frame_init(const ag_module_init_fn* modules, int count)
{
    if (ag_state.started)
        return 0;
    ag_state.started = 1;
    ag_state_init();
    AG_CLASS** table = ag_class_table_init();
    /* The kernel's own containers. A registration only fills its slot and
     * answers the table it was given. */
    (void)ag_register_list(table);
    (void)ag_register_point(table);
    (void)ag_register_cp_list(table);
    (void)ag_register_cpl_list(table);
    (void)ag_register_sp_array(table);
    /* Every module above the kernel, from the bottom up. */
    for (int i = 0; i < count; ++i)
        modules[i](table);
    return 0;
}

int ag_cleanup(void)
{
    ag_state_clean();
    return 0;
}

void ag_set_bs_pool(ag_pool_fn enter, ag_pool_fn leave)
{
    ag_state.pool_enter = enter;
    ag_state.pool_leave = enter ? (leave ? leave : ag_pool_nothing) : NULL;
}

void ag_bs_pool_enter(void)
{
    if (ag_state.pool_enter)
        ag_state.pool_enter();
}
void ag_bs_pool_leave(void)
{
    if (ag_state.pool_leave)
        ag_state.pool_leave();
}
int ag_bs_pool_active(void) { return ag_state.pool_enter != NULL; }

ag_draw_fn ag_set_draw_fn(ag_draw_fn fn)
{
    ag_draw_fn previous = ag_state.draw;
    ag_state.draw = fn;
    return previous;
}

int ag_call_draw_fn(int n, double** points) { return ag_state.draw ? ag_state.draw(n, points) : -1; }

void* ag_call_user_hook(void) { return ag_state.user_hook ? ag_state.user_hook() : NULL; }

ag_user_hook_fn ag_set_user_hook(ag_user_hook_fn fn)
{
    ag_user_hook_fn previous = ag_state.user_hook;
    ag_state.user_hook = fn;
    return previous;
}

int ag_get_bs_g1_check(void) { return ag_state.bs_g1_check; }
void ag_g1_check_off(void) { ag_state.bs_g1_check = 0; }
void ag_g1_check_on(void) { ag_state.bs_g1_check = 1; }
