/* Start-up, shutdown and the process-wide hooks of the kernel. The frame
 * knows no module above it: the start-up entry point, which lives with the
 * topmost module, hands in their start-ups. */
#include "geometry/kernel/ag_internal.h"

static int initialised;
/* Pooling is on from the start: both pool hooks begin as empty functions. */
static void pool_nothing(void) {}
static ag_pool_fn pool_enter = pool_nothing;
static ag_pool_fn pool_leave = pool_nothing;
static ag_draw_fn draw_hook = NULL;
static int bs_g1_check = 1;

typedef struct cleanup_node {
    struct cleanup_node* next;
    ag_cleanup_fn fn;
} cleanup_node;

static cleanup_node* cleanup_head;

static size_t stdio_read(void* buf, size_t size, size_t count, void* stream)
{
    return fread(buf, size, count, (FILE*)stream);
}

static size_t stdio_write(void* buf, size_t size, size_t count, void* stream)
{
    return fwrite(buf, size, count, (FILE*)stream);
}

int ag_frame_init(const ag_module_init_fn* modules, int count)
{
    if (initialised)
        return 0;
    initialised = 1;
    ag_tol_init();
    AG_CLASS** table = ag_class_table_init();
    /* The kernel's own containers, whose methods come later. */
    ag_register_list(table);
    ag_register_point(table);
    ag_register_cp_list(table);
    ag_register_cpl_list(table);
    /* Every module above the kernel, from the bottom up. */
    for (int i = 0; i < count; ++i)
        modules[i](table);
    ag_set_read_fn(stdio_read);
    ag_set_write_fn(stdio_write);
    ag_set_print_fn(ag_default_print);
    return 0;
}

int ag_cleanup(void)
{
    cleanup_node* node = cleanup_head;
    cleanup_head = NULL;
    while (node) {
        cleanup_node* next = node->next;
        node->fn();
        void* p = node;
        ag_dealloc(&p, sizeof *node);
        node = next;
    }
    return 0;
}

int ag_add_cleanup(ag_cleanup_fn fn)
{
    cleanup_node* node = ag_alloc(sizeof *node);
    if (!node)
        return -1;
    node->next = NULL;
    node->fn = fn;
    cleanup_node** tail = &cleanup_head;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;
    return 0;
}

void ag_set_bs_pool(ag_pool_fn enter, ag_pool_fn leave)
{
    pool_enter = enter;
    pool_leave = enter ? (leave ? leave : pool_nothing) : NULL;
}

void ag_bs_pool_enter(void)
{
    if (pool_enter)
        pool_enter();
}
void ag_bs_pool_leave(void)
{
    if (pool_leave)
        pool_leave();
}
int ag_bs_pool_active(void) { return pool_enter != NULL; }

ag_draw_fn ag_set_draw_fn(ag_draw_fn fn)
{
    ag_draw_fn previous = draw_hook;
    draw_hook = fn;
    return previous;
}

int ag_call_draw_fn(int n, double** points) { return draw_hook ? draw_hook(n, points) : -1; }

void* ag_call_user_hook(void) { return NULL; }

int ag_get_bs_g1_check(void) { return bs_g1_check; }
void ag_g1_check_off(void) { bs_g1_check = 0; }
void ag_g1_check_on(void) { bs_g1_check = 1; }
