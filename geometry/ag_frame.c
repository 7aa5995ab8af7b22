/* Start-up, shutdown and the process-wide hooks of the kernel. */
#include "geometry/ag_internal.h"

#include <stdlib.h>

/* Holds the process-wide state behind start-up, shutdown, allocation, pooling, error reports and
   drawing, all in static variables without locking. Start-up sets the tolerances, then passes one
   class table through the registrations and installs the stdio stream functions. Other code
   reaches the hooks through small forwarding calls, so a replaced hook takes effect from the next
   call. Cleanup records come from the same allocation hooks, so memory hooks should change only
   while no block from the old pair is still held. */
static int initialised;
static ag_alloc_fn alloc_hook = malloc;
static ag_free_fn free_hook = ag_default_free;
/* Pooling is on from the start: both pool hooks begin as empty functions. */
static void pool_nothing(void) {}
static ag_pool_fn pool_enter = pool_nothing;
static ag_pool_fn pool_leave = pool_nothing;
static ag_error_fn error_hook = ag_default_error_fn;
static ag_draw_fn draw_hook = NULL;
static int bs_g1_check = 1;

typedef struct cleanup_node {
  struct cleanup_node *next;
  ag_cleanup_fn fn;
} cleanup_node;

static cleanup_node *cleanup_head;

void ag_default_free(void **pptr, size_t size) {
  (void)size;
  if (pptr && *pptr) {
    free(*pptr);
    *pptr = NULL;
  }
}

/* A code of 0 is stored as 1, so a reported error leaves a nonzero status; 1349 is stored
   unchanged. */
void ag_default_error_fn(int code, int a, int b, int c, int *status) {
  (void)a; (void)b; (void)c;
  if (status) *status = code != 0 ? code : 1;
}

static size_t stdio_read(void *buf, size_t size, size_t count, void *stream) {
  return fread(buf, size, count, (FILE *)stream);
}

static size_t stdio_write(void *buf, size_t size, size_t count, void *stream) {
  return fwrite(buf, size, count, (FILE *)stream);
}

int ag_init(void) {
  if (initialised) return 0;
  /* Set before the work starts, so a nested or repeated call returns 0 at once and registers
     nothing twice. */
  initialised = 1;
  ag_tol_init();
  AG_CLASS **table = ag_class_table_init();
  /* The remaining classes in their fixed registration order. */
  ag_register_list(table);
  ag_register_point(table);
  ag_register_cp_list(table);
  ag_register_cpl_list(table);
  ag_register_sp_array(table);
  ag_register_spline(table);
  ag_register_curve(table);
  ag_register_crvs_list(table);
  ag_register_xcc_header(table);
  ag_register_mesh(table);
  ag_register_meshvertex(table);
  ag_register_meshedge(table);
  ag_register_meshface(table);
  ag_register_tribezier(table);
  ag_register_surface(table);
  ag_register_compact_surface(table);
  ag_register_compact_spline(table);
  ag_register_srfs_list(table);
  ag_register_xcs_header(table);
  ag_register_xss_3d_header(table);
  ag_register_xss_header(table);
  ag_register_tedge(table);
  ag_register_boundary(table);
  ag_register_face(table);
  ag_register_shell(table);
  ag_register_part(table);
  ag_register_assembly(table);
  ag_register_xff_header(table);
  ag_register_plate(table);
  ag_register_tss_mesh(table);
  ag_set_read_fn(stdio_read);
  ag_set_write_fn(stdio_write);
  ag_set_print_fn(ag_default_print);
  return 0;
}

int ag_cleanup(void) {
  cleanup_node *node = cleanup_head;
  /* Detached before the walk: a function that registers another during cleanup starts a new list,
     which this pass does not run. */
  cleanup_head = NULL;
  while (node) {
    /* Read first, because the node is released before the loop advances. */
    cleanup_node *next = node->next;
    node->fn();
    void *p = node;
    free_hook(&p, sizeof *node);
    node = next;
  }
  return 0;
}

int ag_add_cleanup(ag_cleanup_fn fn) {
  cleanup_node *node = ag_alloc(sizeof *node);
  if (!node) return -1;
  node->next = NULL;
  node->fn = fn;
  /* Walks to the last link, so functions run in the order they were added, and one added twice
     runs twice. */
  cleanup_node **tail = &cleanup_head;
  while (*tail) tail = &(*tail)->next;
  *tail = node;
  return 0;
}

void ag_set_mem_fns(ag_alloc_fn alloc, ag_free_fn release) {
  /* The hooks change only as a pair; if either argument is null, both defaults return. */
  if (alloc && release) {
    alloc_hook = alloc;
    free_hook = release;
  } else {
    alloc_hook = malloc;
    free_hook = ag_default_free;
  }
}

void ag_set_bs_pool(ag_pool_fn enter, ag_pool_fn leave) {
  pool_enter = enter;
  /* A null enter switches pooling off and drops leave too; a null leave beside a real enter
     becomes the empty function. */
  pool_leave = enter ? (leave ? leave : pool_nothing) : NULL;
}

void ag_bs_pool_enter(void) { if (pool_enter) pool_enter(); }
void ag_bs_pool_leave(void) { if (pool_leave) pool_leave(); }
int ag_bs_pool_active(void) { return pool_enter != NULL; }

void ag_set_error_fn(ag_error_fn fn) { error_hook = fn ? fn : ag_default_error_fn; }

void ag_call_error_fn(int code, int a, int b, int c, int *status) {
  error_hook(code, a, b, c, status);
}

ag_draw_fn ag_set_draw_fn(ag_draw_fn fn) {
  ag_draw_fn previous = draw_hook;
  draw_hook = fn;
  return previous;
}

int ag_call_draw_fn(int n, double **points) {
  return draw_hook ? draw_hook(n, points) : -1;
}

void *ag_call_user_hook(void) { return NULL; }

void *ag_alloc(size_t size) { return alloc_hook(size); }

void ag_dealloc(void **pptr, size_t size) {
  if (pptr) free_hook(pptr, size);
}

double *ag_alloc_dbl(int n) {
  /* Zero or negative counts give null without reaching the hook. */
  if (n <= 0) return NULL;
  return alloc_hook((size_t)n * sizeof(double));
}

void ag_free_dbl(double **pptr, int n) {
  if (!pptr) return;
  /* The hook takes a void**, so a copy is passed and written back, letting the caller see the
     pointer the hook nulled. */
  void *p = *pptr;
  free_hook(&p, n > 0 ? (size_t)n * sizeof(double) : 0);
  *pptr = p;
}

int ag_get_bs_g1_check(void) { return bs_g1_check; }
void ag_g1_check_off(void) { bs_g1_check = 0; }
void ag_g1_check_on(void) { bs_g1_check = 1; }
