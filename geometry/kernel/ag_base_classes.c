/* The five abstract base classes: records that hold only the type id, and
 * the default methods that every level of the hierarchy starts from. */
#include "geometry/kernel/ag_internal.h"

/* Supplies do-nothing defaults for each method slot, gathers them by macro into five static class
   records, and offers one function per record that puts it into a class table. The levels form a
   chain by parent id: AG_OB, AG_GOB, AG_POB, and under AG_POB both AG_POB1 and AG_POB2. Each
   level's check hands its expected parent and name to ag_check_class, so those arguments must
   agree with the ones its registration function passes. The records are writable because
   registration stores the parent id in them. */
#define BASE_MESSAGES(name, corrupt)                                                                             \
    static const char* const name##_check[] = {"0: 1 (number of valid " #name " ag_check() messages)", corrupt}; \
    static const char* const name##_compare[] = {"0: 0 (number of valid " #name " ag_compare() messages)"};      \
    static const char* const* const name##_messages[] = {name##_check, name##_compare};

/* Entry 0 of a messages array is the check table and entry 1 the compare table, the order in which
   ag_message indexes them. The count in each text 0 must match the texts that follow, since
   ag_message refuses larger numbers. */
BASE_MESSAGES(AG_OB, "1: The AG_OB object class record is corrupt.")
BASE_MESSAGES(AG_GOB, "1: The AG_GOB object class record is corrupt.")
BASE_MESSAGES(AG_POB, "1: The AG_POB object class record is corrupt.")
BASE_MESSAGES(AG_POB1, "1: The AG_POB1 class record has been corrupted.")
BASE_MESSAGES(AG_POB2, "1: The AG_POB2 class record has been corrupted.")

static int check_level(void* ob, int parent, const char* name)
{
    /* The class looked up is the object's own, so an object of another id fails on the name at the
       latest. The codes 1 to 4 of ag_check_class all become 1, the one number these check tables
       have a text for. */
    return ag_check_class(ag_type(ob), parent, name, (int)sizeof(AG_OB)) ? 1 : 0;
}

static int check_report_level(void* ob, int level, int parent, const char* name)
{
    /* A failure is printed here and answered as 100, the same value ag_check_result gives in
       report mode, so a caller can tell it from a message number. */
    if (check_level(ob, parent, name) == 0)
        return 0;
    ag_print_message(ob, 1, level);
    return 100;
}

static void* base_create_id(int id)
{
    /* The id is the whole content of a base record, so nothing else needs a start value. A failed
       allocation is passed on as NULL. */
    AG_OB* ob = ag_alloc(sizeof(AG_OB));
    if (ob)
        ob->type = id;
    return ob;
}

/* A create slot takes no argument, so each level needs a function of its own to fix the id. */
static void* ob_create(void) { return base_create_id(AG_OB_ID); }
static void* gob_create(void) { return base_create_id(AG_GOB_ID); }
static void* pob_create(void) { return base_create_id(AG_POB_ID); }
static void* pob1_create(void) { return base_create_id(AG_POB1_ID); }
static void* pob2_create(void) { return base_create_id(AG_POB2_ID); }

static int ob_check(void* ob) { return check_level(ob, 0, "AG_OB"); }
static int gob_check(void* ob) { return check_level(ob, AG_OB_ID, "AG_GOB"); }
static int pob_check(void* ob) { return check_level(ob, AG_GOB_ID, "AG_POB"); }
/* AG_POB1 and AG_POB2 are siblings: both expect AG_POB as parent, not each other. */
static int pob1_check(void* ob) { return check_level(ob, AG_POB_ID, "AG_POB1"); }
static int pob2_check(void* ob) { return check_level(ob, AG_POB_ID, "AG_POB2"); }
static int ob_check_report(void* ob, int l) { return check_report_level(ob, l, 0, "AG_OB"); }
static int gob_check_report(void* ob, int l) { return check_report_level(ob, l, AG_OB_ID, "AG_GOB"); }
static int pob_check_report(void* ob, int l) { return check_report_level(ob, l, AG_GOB_ID, "AG_POB"); }
static int pob1_check_report(void* ob, int l) { return check_report_level(ob, l, AG_POB_ID, "AG_POB1"); }
static int pob2_check_report(void* ob, int l) { return check_report_level(ob, l, AG_POB_ID, "AG_POB2"); }

static int base_compare(void* a, void* b)
{
    (void)a;
    (void)b;
    /* Zero means no difference, and with no fields besides the type there is nothing more to
       compare. */
    return 0;
}
/* Taking the id from the source lets one function serve all five levels. Only an AG_OB is
   allocated, so a class with a larger record needs its own copy method. */
static void* base_copy(void* ob) { return base_create_id(ag_type(ob)); }
static int base_free(void** pob)
{
    /* The size must match the allocation in base_create_id; a class that owns more memory has to
       install its own free. */
    ag_dealloc(pob, sizeof(AG_OB));
    return 0;
}
static int base_print(void* ob, int level)
{
    (void)ob;
    (void)level;
    return 0;
}
static int base_read(void* stream, void* ob)
{
    (void)stream;
    (void)ob;
    return 0;
}
static int base_write(void* ob, void* stream)
{
    (void)ob;
    (void)stream;
    return 0;
}
static void* base_none(void* ob)
{
    (void)ob;
    return NULL;
}
static void* base_child(void* ob, int i)
{
    (void)ob;
    (void)i;
    return NULL;
}
/* Shared by the slots that take just the object and answer an int: count, draw, box_invalidate,
   dim and the one-parameter n_spans. */
static int base_zero(void* ob)
{
    (void)ob;
    return 0;
}
static int base_mem_size(void* ob)
{
    (void)ob;
    return (int)sizeof(AG_OB);
}
static AG_BOX* base_box(void* ob)
{
    (void)ob;
    return NULL;
}
static int base_get_box(void* ob, double* a, double* b)
{
    (void)ob;
    (void)a;
    (void)b;
    return 0;
}
static int base_set_box(void* ob, const double* a, const double* b)
{
    (void)ob;
    (void)a;
    (void)b;
    return 0;
}
static int base_mirror(void* ob, const double* p, const double* n)
{
    (void)ob;
    (void)p;
    (void)n;
    return 0;
}
static int base_scale(void* ob, const double* p, double s)
{
    (void)ob;
    (void)p;
    (void)s;
    return 0;
}
static int base_transform(void* ob, double** rows)
{
    (void)ob;
    (void)rows;
    return 0;
}
static int base_translate(void* ob, const double* v)
{
    (void)ob;
    (void)v;
    return 0;
}
static int base_closest(void* ob, const double* p, double* t)
{
    (void)ob;
    (void)p;
    (void)t;
    /* The result is negative because t is left unwritten; base_domain and base_pt_on follow the
       same rule for their outputs. */
    return -1;
}
static int base_domain(void* ob, double* out)
{
    (void)ob;
    (void)out;
    return -1;
}
static int base_pt_on(void* ob, const double* p, double tol, double* t)
{
    (void)ob;
    (void)p;
    (void)tol;
    (void)t;
    return -1;
}
static int pob1_param_class(void* ob, double t)
{
    (void)ob;
    (void)t;
    return 0;
}
static int pob2_param_class(void* ob, double u, double v)
{
    (void)ob;
    (void)u;
    (void)v;
    return 0;
}
static int pob1_eval(double t, void* ob, int side, int n, double** out)
{
    (void)t;
    (void)ob;
    (void)side;
    (void)n;
    (void)out;
    /* Nothing is written through out, so the caller must test the result before reading any value. */
    return -1;
}
static int pob2_eval(double u, double v, void* ob, int q, int nu, int nv, double** out)
{
    (void)u;
    (void)v;
    (void)ob;
    (void)q;
    (void)nu;
    (void)nv;
    (void)out;
    return 0;
}
static int pob2_n_spans(void* ob, int* nu, int* nv)
{
    (void)ob;
    /* Either output may be NULL, and one that is given is set to 0 so the caller never reads an
       unset count. */
    if (nu)
        *nu = 0;
    if (nv)
        *nv = 0;
    return 0;
}
static int pob1_breaks(void* ob, double* out)
{
    (void)ob;
    (void)out;
    return 0;
}
static int pob2_breaks(void* ob, double* u, double* v)
{
    (void)ob;
    (void)u;
    (void)v;
    return -1;
}
static void* pob1_split(void* ob, double t)
{
    (void)ob;
    (void)t;
    return NULL;
}
static void* pob2_isocurve(void* ob, double value, int direction)
{
    (void)ob;
    (void)value;
    (void)direction;
    return NULL;
}

/* The argument is pasted into the names of check, check_report and create, so OB_SLOTS(gob) needs
   gob_check, gob_check_report and gob_create. The other slots are the same for every level. */
#define OB_SLOTS(lower)                                                                                       \
    .check = lower##_check, .check_report = lower##_check_report, .compare = base_compare, .copy = base_copy, \
    .create = lower##_create, .free = base_free, .print = base_print, .read = base_read, .write = base_write, \
    .next = base_none, .prev = base_none, .owner = base_none, .child = base_child, .count = base_zero,        \
    .mem_size = base_mem_size, .draw = base_zero

#define GOB_SLOTS                                                                                                     \
    .box = base_box, .box_invalidate = base_zero, .get_box = base_get_box, .set_box = base_set_box, .dim = base_zero, \
    .mirror = base_mirror, .scale = base_scale, .transform = base_transform, .translate = base_translate

#define POB_SLOTS .closest_param = base_closest, .domain = base_domain, .pt_on = base_pt_on

/* Slots not named in an initializer are NULL by the rules of C, so this record has no box, edit or
   evaluation methods at all. */
static AG_CLASS ob_class = {0, "AG_OB", 0, sizeof(AG_OB), AG_OB_messages, {OB_SLOTS(ob)}};
static AG_CLASS gob_class = {0, "AG_GOB", 0, sizeof(AG_OB), AG_GOB_messages, {OB_SLOTS(gob), GOB_SLOTS}};
static AG_CLASS pob_class = {
    0, "AG_POB", 0, sizeof(AG_OB), AG_POB_messages, {OB_SLOTS(pob), GOB_SLOTS, POB_SLOTS, .n_params = 0}};
/* With n_params 1 the c members are filled; the two-parameter record below fills the s members
   instead. Code that picks a member has to go by n_params. */
static AG_CLASS pob1_class = {
    0,
    "AG_POB1",
    0,
    sizeof(AG_OB),
    AG_POB1_messages,
    {OB_SLOTS(pob1), GOB_SLOTS, POB_SLOTS, .n_params = 1, .param_class.c = pob1_param_class, .eval.c = pob1_eval,
     .n_spans.c = base_zero, .breaks.c = pob1_breaks, .split = pob1_split}};
static AG_CLASS pob2_class = {
    0,
    "AG_POB2",
    0,
    sizeof(AG_OB),
    AG_POB2_messages,
    {OB_SLOTS(pob2), GOB_SLOTS, POB_SLOTS, .n_params = 2, .param_class.s = pob2_param_class, .eval.s = pob2_eval,
     .n_spans.s = pob2_n_spans, .breaks.s = pob2_breaks, .isocurve = pob2_isocurve}};

/* Only the parent's id is stored and its record is not looked up, so the five registrations work
   in any order. */
AG_CLASS** ag_register_ob(AG_CLASS** t) { return ag_class_register(t, &ob_class, AG_OB_ID, 0); }
AG_CLASS** ag_register_gob(AG_CLASS** t) { return ag_class_register(t, &gob_class, AG_GOB_ID, AG_OB_ID); }
AG_CLASS** ag_register_pob(AG_CLASS** t) { return ag_class_register(t, &pob_class, AG_POB_ID, AG_GOB_ID); }
AG_CLASS** ag_register_pob1(AG_CLASS** t) { return ag_class_register(t, &pob1_class, AG_POB1_ID, AG_POB_ID); }
AG_CLASS** ag_register_pob2(AG_CLASS** t)
{
    /* OB_SLOTS has set draw to base_zero; it is replaced before the record enters the table, so no
       lookup through the table finds the empty draw. */
    pob2_class.methods.draw = ag_srf_draw_isos;
    return ag_class_register(t, &pob2_class, AG_POB2_ID, AG_POB_ID);
}
