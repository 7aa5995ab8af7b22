/* Parts (rings of shells) and assemblies (rings of parts with a common
 * box): containers whose methods walk their members. */
#include <string.h>

#include "geometry/topology/ag_topo_internal.h"

/* The position of each text is the code it explains: AG_TOPO_FAIL(3) in part_run_check belongs to
   the entry that starts with "3:". Entry 0 holds the number of codes that follow, so adding a code
   means adding its text at the matching position and raising that number. */
static const char* const part_check_texts[] = {
    "0: 3 (number of valid AG_PART ag_check() messages)",
    "1: The AG_PART class record is corrupt",
    "2: The AG_PART has a bad shell",
    "3: The AG_PART has a shell with shell->owner != part",
};

static const char* const part_compare_texts[] = {
    "0: 2 (number of valid AG_PART ag_compare() messages)",
    "1: Parts have different numbers of shells",
    "2: Parts have different shells",
};

static const char* const asm_check_texts[] = {
    "0: 3 (number of valid AG_ASSEMBLY ag_check() messages)",
    "1: The AG_ASSEMBLY object class record is corrupt.",
    "2: The AG_ASSEMBLY contains a bad part.",
    "3: The AG_ASSEMBLY has a bad bounding box.",
};

static const char* const asm_compare_texts[] = {
    "0: 3 (number of valid AG_ASSEMBLY ag_compare() messages)",
    "1: The AG_ASSEMBLYs have different numbers of parts",
    "2: The AG_ASSEMBLYs have different parts",
    "3: The AG_ASSEMBLYs have different bounding boxes.",
};

/* Check texts come first and compare texts second, in the assembly table below as well. The class
   records hand these tables out as they are, so the order has to stay the same for both. */
static const char* const* const part_messages[] = {part_check_texts, part_compare_texts};
static const char* const* const asm_messages[] = {asm_check_texts, asm_compare_texts};

static int shell_count(AG_PART* part) { return ag_topo_ring_count(part->oshell); }
static int part_count(AG_ASSEMBLY* as) { return ag_topo_ring_count(as->part0); }

/* ---- Part ------------------------------------------------------------------------ */

static int part_run_check(AG_PART* part, int report, int level)
{
    void* ob = part;
    /* Nothing in this body assigns first again directly, so a nonzero result can only come through
       AG_TOPO_FAIL. */
    int first = 0;
    if (ag_check_class(AG_PART_ID, 2, "AG_PART", sizeof(AG_PART)) != 0)
        AG_TOPO_FAIL(1);
    AG_SHELL* s = part->oshell;
    /* Stops at the member count as well as on a null link: the shells form a ring, so following
       next alone would not end. */
    for (int i = shell_count(part); i > 0 && s; --i, s = s->next) {
        if (ag_check(s) != 0)
            AG_TOPO_FAIL(2);
        if (s->owner != part)
            AG_TOPO_FAIL(3);
    }
    return report ? (first ? 100 : 0) : first;
}

/* A null part gives -1 here, which is distinct from the positive failure codes 1 to 3. The
   reporting form has only 100 for failure and uses it for null too. */
int ag_part_check(void* part) { return part ? part_run_check(part, 0, 0) : -1; }
int ag_part_check_report(void* part, int level) { return part ? part_run_check(part, 1, level) : 100; }

int ag_part_compare(void* pa, void* pb)
{
    AG_PART *a = pa, *b = pb;
    /* The counts are compared first so that the loop below can step through both rings together
       without testing for null. Two parts without shells compare equal, because the loop then has
       no turns. */
    int n = shell_count(a);
    if (n != shell_count(b))
        return 1;
    AG_SHELL *p = a->oshell, *q = b->oshell;
    /* Shells are paired by their position from oshell, not searched for. Two parts holding the
       same shells in a different order, or starting at a different shell, can therefore come out
       as different. */
    for (int i = 0; i < n; ++i, p = p->next, q = q->next)
        if (ag_compare(p, q) != 0)
            return 2;
    return 0;
}

/* Returns a zeroed part that belongs to no ring: next, prev, owner and oshell are all null.
   ag_part_copy and ag_part_read then link it to itself as a ring of one. */
void* ag_part_create(void)
{
    AG_PART* part = ag_alloc(sizeof *part);
    if (!part)
        return NULL;
    memset(part, 0, sizeof *part);
    part->type = AG_PART_ID;
    return part;
}

/* Unlinks the part from its ring and its owner, then frees its shells and at last the record. A
   null handle or a null part counts as success, and otherwise the result is that of freeing the
   shells. */
int ag_part_free(void** ppart)
{
    AG_PART* part = ppart ? *ppart : NULL;
    if (!part)
        return 0;
    /* A part linked to itself has no real neighbours, so it is treated like one with null links.
       In a ring of two, next and prev are both the other part, and the two assignments below leave
       that part linked to itself. */
    AG_PART* next = part->next == part ? NULL : part->next;
    AG_PART* prev = part->prev == part ? NULL : part->prev;
    /* Only the part at the head of the owner's ring is named by part0. The head moves on to the
       next part, or becomes null when the last one goes. */
    if (part->owner && part->owner->part0 == part)
        part->owner->part0 = next;
    if (next)
        next->prev = prev;
    if (prev)
        prev->next = next;
    /* The shells go before the part record because their owner pointers refer to it. */
    int result = ag_topo_ring_free(part->oshell);
    part->oshell = NULL;
    ag_dealloc(ppart, sizeof(AG_PART));
    return result;
}

/* Makes a deep copy: each shell is copied and owned by the new part. The copy has no owner and
   stands in a ring of its own, so the caller has to place it in an assembly, as ag_asm_copy does. */
void* ag_part_copy(void* ob)
{
    AG_PART* src = ob;
    AG_PART* part = ag_part_create();
    if (!part)
        return NULL;
    part->next = part->prev = part;
    AG_SHELL* s = src->oshell;
    for (int i = shell_count(src); i > 0 && s; --i, s = s->next) {
        AG_SHELL* copy = ag_copy(s);
        if (!copy) {
            /* The shells copied so far already hang on the new part, so freeing it releases them
               as well. */
            ag_part_free((void**)&part);
            return NULL;
        }
        copy->owner = part;
        ag_topo_ring_append(&part->oshell, copy);
    }
    return part;
}

/* Level 1 prints the part's own fields and the shell count only. Shells are printed two levels
   lower, so at level 3 each shell is printed with level 1. A shell that fails does not stop the
   others, but makes the result -1. */
int ag_part_print(void* ob, int level)
{
    AG_PART* part = ob;
    if (!part || level <= 0)
        return 0;
    int n = shell_count(part);
    ag_topo_sayf("part pointer: %p\n", ob);
    ag_topo_sayf("->next        %p\n", (void*)part->next);
    ag_topo_sayf("->prev        %p\n", (void*)part->prev);
    ag_topo_sayf("->owner       %p\n", (void*)part->owner);
    ag_topo_sayf("->oshell      %p\n", (void*)part->oshell);
    ag_topo_sayf("Part has %d shell(s)\n", n);
    if (!n || level == 1)
        return 0;
    int result = 0;
    AG_SHELL* s = part->oshell;
    for (int i = 0; i < n && s; ++i, s = s->next)
        if (ag_print(s, level - 2) != 0)
            result = -1;
    return result;
}

/* Writes the shell count and then the shells in ring order, which is the layout ag_part_read
   expects. A failure part way leaves the stream with the count and only some of the shells. */
int ag_part_write(void* ob, void* stream)
{
    AG_PART* part = ob;
    int n = shell_count(part);
    if (ag_write_int32s(&n, 1, stream) != 1)
        return -1;
    AG_SHELL* s = part->oshell;
    for (int i = 0; i < n; ++i, s = s->next)
        if (ag_write(s, stream) != 0)
            return -1;
    return 0;
}

/* Fills a part that already exists and has no shells yet. On failure the shells read so far stay
   in its ring with their owner set, so that freeing the part releases them too. */
int ag_part_read(void* stream, void* ob)
{
    AG_PART* part = ob;
    part->next = part->prev = part;
    int n = 0;
    /* A negative count is refused, while zero is valid and gives a part without shells. */
    if (ag_read_int32s(&n, 1, stream) != 1 || n < 0)
        return -1;
    /* Each shell must arrive in full; nothing is sized by the count. */
    for (int i = 0; i < n; ++i) {
        AG_SHELL* s = ag_read(stream);
        if (!s)
            return -1;
        /* The stream decides what type of object arrives, so it is tested before being used as a
           shell. A wrong object is not in the ring yet and has to be freed here. */
        if (ag_type(s) != AG_SHELL_ID) {
            ag_free(&s);
            return -1;
        }
        s->owner = part;
        ag_topo_ring_append(&part->oshell, s);
    }
    return 0;
}

/* Finds the box over all shells on each call, since a part stores none. A part without shells
   returns 0 and leaves min and max untouched, so a caller cannot take 0 alone as proof that they
   were filled. Either output may be null. */
int ag_part_get_box(void* ob, double* min, double* max)
{
    AG_PART* part = ob;
    if (!part->oshell)
        return 0;
    double lo[3], hi[3];
    if (ag_get_box(part->oshell, lo, hi) != 0)
        return -1;
    /* The box u only points at lo and hi, so each union writes straight into these arrays.
       Starting from copied values keeps the first shell's own box unchanged. With x ranges 0 to 2
       and 5 to 6, lo[0] stays 0 and hi[0] becomes 6. */
    AG_BOX u = {lo, hi};
    AG_SHELL* s = part->oshell->next;
    /* The first shell is already in lo and hi, hence one turn fewer than the count. A later shell
       that gives no box is passed over without an error. */
    for (int i = shell_count(part) - 1; i > 0 && s; --i, s = s->next) {
        AG_BOX* b = ag_box(s);
        if (b)
            ag_box_union(&u, b, &u, 3);
    }
    if (min)
        memcpy(min, lo, sizeof lo);
    if (max)
        memcpy(max, hi, sizeof hi);
    return 0;
}

static void* part_next(void* ob) { return ((AG_PART*)ob)->next; }
static void* part_prev(void* ob) { return ((AG_PART*)ob)->prev; }
static void* part_owner(void* ob) { return ((AG_PART*)ob)->owner; }
static void* part_child(void* ob, int i) { return ag_topo_ring_child(((AG_PART*)ob)->oshell, i); }
static int part_count_m(void* ob) { return shell_count(ob); }
static int part_dim(void* ob) { return ag_dim(((AG_PART*)ob)->oshell); }

static int part_mem_size(void* ob)
{
    AG_PART* part = ob;
    int size = (int)sizeof(AG_PART);
    AG_SHELL* s = part->oshell;
    for (int i = shell_count(part); i > 0 && s; --i, s = s->next)
        size += ag_mem_size(s);
    return size;
}

/* A part has no box field to point to, so the answer is null. Callers that need the extent use
   ag_part_get_box, which writes to their own arrays. */
static AG_BOX* part_box(void* ob)
{
    (void)ob;
    return NULL;
}

/* Stands in for box_invalidate: with no stored box there is nothing to mark, and the caller is
   told so by -1. part_set_box refuses for the same reason. */
static int part_unsupported(void* ob)
{
    (void)ob;
    return -1;
}

static int part_set_box(void* ob, const double* min, const double* max)
{
    (void)ob;
    (void)min;
    (void)max;
    return -1;
}

/* Every member of a closed ring, also after a failure; -1 without members,
 * for an open ring or when one failed. */
#define EACH_MEMBER(first, count, call)                   \
    int failed = !(first) || !ag_topo_ring_closed(first); \
    if (!failed) {                                        \
        __typeof__(first) m = (first);                    \
        for (int i_ = (count); i_ > 0; --i_, m = m->next) \
            if ((call) != 0)                              \
                failed = 1;                               \
    }

/* EACH_MEMBER declares failed in the function's own scope and names the current member m for the
   call expression, so it can be used once per function. A part without shells gives -1. */
static int part_draw(void* ob)
{
    AG_PART* part = ob;
    EACH_MEMBER(part->oshell, shell_count(part), ag_draw(m))
    return failed ? -1 : 0;
}

static int part_mirror(void* ob, const double* p, const double* n)
{
    AG_PART* part = ob;
    EACH_MEMBER(part->oshell, shell_count(part), ag_mirror(m, p, n))
    return failed ? -1 : 0;
}

/* There is no rollback. If the second of three shells fails, the first and third are still
   transformed and the result is -1, so after a failure the part may be in a mixed state. The other
   moving methods behave alike. */
static int part_transform(void* ob, double** rows)
{
    AG_PART* part = ob;
    EACH_MEMBER(part->oshell, shell_count(part), ag_transform(m, rows))
    return failed ? -1 : 0;
}

static int part_scale(void* ob, const double* p, double s)
{
    AG_PART* part = ob;
    EACH_MEMBER(part->oshell, shell_count(part), ag_scale(m, p, s))
    return failed ? -1 : 0;
}

static int part_translate(void* ob, const double* v)
{
    AG_PART* part = ob;
    EACH_MEMBER(part->oshell, shell_count(part), ag_translate(m, v))
    return failed ? -1 : 0;
}

/* The name, the size and the 2 given at registration are repeated in the ag_check_class call of
   part_run_check. A change to one of them belongs in both places. */
static AG_CLASS part_class = {0,
                              "AG_PART",
                              0,
                              sizeof(AG_PART),
                              part_messages,
                              {.check = ag_part_check,
                               .check_report = ag_part_check_report,
                               .compare = ag_part_compare,
                               .copy = ag_part_copy,
                               .create = ag_part_create,
                               .free = ag_part_free,
                               .print = ag_part_print,
                               .read = ag_part_read,
                               .write = ag_part_write,
                               .next = part_next,
                               .prev = part_prev,
                               .owner = part_owner,
                               .child = part_child,
                               .count = part_count_m,
                               .mem_size = part_mem_size,
                               .draw = part_draw,
                               .box = part_box,
                               .box_invalidate = part_unsupported,
                               .get_box = ag_part_get_box,
                               .set_box = part_set_box,
                               .dim = part_dim,
                               .mirror = part_mirror,
                               .scale = part_scale,
                               .transform = part_transform,
                               .translate = part_translate,
                               .n_params = 0}};

AG_CLASS** ag_register_part(AG_CLASS** table) { return ag_class_register(table, &part_class, AG_PART_ID, 2); }

/* ---- Assembly ------------------------------------------------------------------------ */

AG_BOX* ag_asm_box_calc(AG_ASSEMBLY* as)
{
    if (!as)
        return NULL;
    if (!as->box && !(as->box = ag_box_new(3)))
        return NULL;
    int got = 0;
    AG_PART* p = as->part0;
    for (int i = part_count(as); i > 0 && p; --i, p = p->next) {
        /* A part stands in with the box of its first shell, read directly because the part's own
           box method answers null. The result covers the whole part only if that shell's box
           encloses the other shells. */
        AG_BOX* b = p->oshell ? ag_box(p->oshell) : NULL;
        if (!b)
            continue;
        /* The first box found replaces what was stored, since a union with old contents would keep
           stale extents. Later ones widen it: x ranges 0 to 2 and then 5 to 6 give 0 to 6. */
        if (got)
            ag_box_union(as->box, b, as->box, 3);
        else
            ag_box_copy(b, as->box, 3);
        got = 1;
    }
    return as->box;
}

/* Returns the stored box while it is set and calculates it otherwise. The pointer belongs to the
   assembly. Code that changes parts directly has to invalidate the box first, or the old extents
   are returned. */
AG_BOX* ag_asm_box(void* ob)
{
    AG_ASSEMBLY* as = ob;
    return ag_box_is_set(as->box) ? as->box : ag_asm_box_calc(as);
}

static int asm_run_check(AG_ASSEMBLY* as, int report, int level)
{
    void* ob = as;
    int first = 0;
    if (ag_check_class(AG_ASSEMBLY_ID, 2, "AG_ASSEMBLY", sizeof(AG_ASSEMBLY)) != 0)
        AG_TOPO_FAIL(1);
    AG_PART* p = as->part0;
    for (int i = part_count(as); i > 0 && p; --i, p = p->next)
        if (ag_check(p) != 0)
            AG_TOPO_FAIL(2);
    /* This can calculate and store the box, so a check may change the assembly it looks at. */
    AG_BOX* box = ag_asm_box(as);
    if (!box || ag_box_check(box, 3) != 0)
        AG_TOPO_FAIL(3);
    return report ? (first ? 100 : 0) : first;
}

int ag_asm_check(void* as) { return as ? asm_run_check(as, 0, 0) : -1; }
int ag_asm_check_report(void* as, int level) { return as ? asm_run_check(as, 1, level) : 100; }

int ag_asm_compare(void* pa, void* pb)
{
    AG_ASSEMBLY *a = pa, *b = pb;
    int n = part_count(a);
    if (n != part_count(b))
        return 1;
    AG_PART *p = a->part0, *q = b->part0;
    for (int i = 0; i < n; ++i, p = p->next, q = q->next)
        if (ag_compare(p, q) != 0)
            return 2;
    return 0;
}

void* ag_asm_create(void)
{
    AG_ASSEMBLY* as = ag_alloc(sizeof *as);
    if (!as)
        return NULL;
    memset(as, 0, sizeof *as);
    as->type = AG_ASSEMBLY_ID;
    return as;
}

/* The parts go first and the record last, because ag_part_free reads and updates part0 through
   each part's owner. */
int ag_asm_free(void** pas)
{
    AG_ASSEMBLY* as = pas ? *pas : NULL;
    if (!as)
        return 0;
    int result = ag_topo_ring_free(as->part0);
    ag_box_free(&as->box, 3);
    ag_dealloc(pas, sizeof(AG_ASSEMBLY));
    return result;
}

void* ag_asm_copy(void* ob)
{
    AG_ASSEMBLY* src = ob;
    AG_ASSEMBLY* as = ag_asm_create();
    if (!as)
        return NULL;
    /* Asking the source for its box may calculate and store it there, so copying is not purely a
       read of the source. The copy gets its own storage through asm_set_box. */
    AG_BOX* box = ag_box(src);
    if (box && ag_set_box(as, box->min, box->max) != 0)
        goto fail;
    AG_PART* p = src->part0;
    for (int i = part_count(src); i > 0 && p; --i, p = p->next) {
        AG_PART* copy = ag_copy(p);
        if (!copy)
            goto fail;
        copy->owner = as;
        ag_topo_ring_append(&as->part0, copy);
    }
    return as;
/* Both the box and the parts appended so far belong to the new assembly, so freeing it covers a
   failure at either step. */
fail:
    ag_asm_free((void**)&as);
    return NULL;
}

/* Parts are printed two levels lower. Level 2 thus shows the box and the count but no part, level
   3 adds each part's fields, and the shells are first called with a level above zero at 5. */
int ag_asm_print(void* ob, int level)
{
    AG_ASSEMBLY* as = ob;
    if (!as || level <= 0)
        return 0;
    ag_topo_sayf("assembly pointer: %p\n", ob);
    ag_topo_sayf("->part0           %p\n", (void*)as->part0);
    ag_topo_sayf("->box             %p\n", (void*)as->box);
    if (level == 1)
        return 0;
    if (as->box)
        ag_box_print(as->box, 3);
    int n = part_count(as);
    ag_topo_sayf("Assembly has %d parts.\n", n);
    int result = 0;
    AG_PART* p = as->part0;
    for (int i = 0; i < n && p; ++i, p = p->next)
        if (ag_print(p, level - 2) != 0)
            result = -1;
    return result;
}

int ag_asm_write(void* ob, void* stream)
{
    AG_ASSEMBLY* as = ob;
    int n = part_count(as);
    if (ag_write_int32s(&n, 1, stream) != 1)
        return -1;
    AG_PART* p = as->part0;
    for (int i = 0; i < n; ++i, p = p->next)
        if (ag_write(p, stream) != 0)
            return -1;
    /* Only a box that is already set is written; none is calculated for the purpose. Otherwise a
       null box with dimension 0 goes out, so that a box record still follows the parts, where
       ag_asm_read looks for it. */
    AG_BOX* box = ag_box_is_set(as->box) ? as->box : NULL;
    return ag_box_write(box, box ? 3 : 0, stream);
}

int ag_asm_read(void* stream, void* ob)
{
    AG_ASSEMBLY* as = ob;
    int n = 0;
    if (ag_read_int32s(&n, 1, stream) != 1 || n < 0)
        return -1;
    for (int i = 0; i < n; ++i) {
        AG_PART* p = ag_read(stream);
        if (!p)
            return -1;
        if (ag_type(p) != AG_PART_ID) {
            ag_free(&p);
            return -1;
        }
        p->owner = as;
        ag_topo_ring_append(&as->part0, p);
    }
    /* The box record comes after the last part, so it can only be read once all parts have
       arrived. Its result decides the whole read. */
    return ag_topo_read_box(stream, &as->box, 3);
}

/* Serves next, prev and owner alike: an assembly is in no ring and has no container above it. */
static void* asm_none(void* ob)
{
    (void)ob;
    return NULL;
}
static void* asm_child(void* ob, int i) { return ag_topo_ring_child(((AG_ASSEMBLY*)ob)->part0, i); }
static int asm_count(void* ob) { return part_count(ob); }

static int asm_dim(void* ob)
{
    (void)ob;
    return 3;
}

static int asm_mem_size(void* ob)
{
    AG_ASSEMBLY* as = ob;
    /* The parts add their shells in turn, so the total covers the whole tree below the assembly,
       its box included. */
    int size = (int)sizeof(AG_ASSEMBLY) + ag_box_mem_size(as->box, 3);
    AG_PART* p = as->part0;
    for (int i = part_count(as); i > 0 && p; --i, p = p->next)
        size += ag_mem_size(p);
    return size;
}

/* Marks the box as unset by an inverted x range, from 1 to -1, and keeps its storage. The next
   ag_asm_box call then calculates it again. Without a box there is nothing to mark, and that is
   also success. */
static int asm_box_invalidate(void* ob)
{
    AG_ASSEMBLY* as = ob;
    if (as->box && as->box->min && as->box->max) {
        as->box->min[0] = 1.0;
        as->box->max[0] = -1.0;
    }
    return 0;
}

static int asm_get_box(void* ob, double* min, double* max)
{
    AG_BOX* box = ag_box(ob);
    if (!box)
        return -1;
    if (min)
        memcpy(min, box->min, 3 * sizeof(double));
    if (max)
        memcpy(max, box->max, 3 * sizeof(double));
    return 0;
}

/* Copies three values from each array, so neither min nor max may be null, unlike in asm_get_box.
   The given extents are stored as they are and not compared with the parts. */
static int asm_set_box(void* ob, const double* min, const double* max)
{
    AG_ASSEMBLY* as = ob;
    if (!as->box && !(as->box = ag_box_new(3)))
        return -1;
    memcpy(as->box->min, min, 3 * sizeof(double));
    memcpy(as->box->max, max, 3 * sizeof(double));
    return 0;
}

static int asm_draw(void* ob)
{
    AG_ASSEMBLY* as = ob;
    EACH_MEMBER(as->part0, part_count(as), ag_draw(m))
    return failed ? -1 : 0;
}

/* The box is invalidated even when a part failed, because other parts may have moved by then.
   asm_transform does the same, and the extents are found again from the parts when next asked for. */
static int asm_mirror(void* ob, const double* p, const double* n)
{
    AG_ASSEMBLY* as = ob;
    EACH_MEMBER(as->part0, part_count(as), ag_mirror(m, p, n))
    asm_box_invalidate(as);
    return failed ? -1 : 0;
}

static int asm_transform(void* ob, double** rows)
{
    AG_ASSEMBLY* as = ob;
    EACH_MEMBER(as->part0, part_count(as), ag_transform(m, rows))
    asm_box_invalidate(as);
    return failed ? -1 : 0;
}

static int asm_scale(void* ob, const double* p, double s)
{
    AG_ASSEMBLY* as = ob;
    EACH_MEMBER(as->part0, part_count(as), ag_scale(m, p, s))
    AG_BOX* box = ag_box(as);
    /* A box that cannot be moved with the parts is dropped, to be found again. */
    if (box && ag_box_scale(box, p, s, 3) != 0)
        asm_box_invalidate(as);
    return failed ? -1 : 0;
}

static int asm_translate(void* ob, const double* v)
{
    AG_ASSEMBLY* as = ob;
    EACH_MEMBER(as->part0, part_count(as), ag_translate(m, v))
    AG_BOX* box = ag_box(as);
    if (box && ag_box_translate(box, v, 3) != 0)
        asm_box_invalidate(as);
    return failed ? -1 : 0;
}

/* Unlike the part's record, this one has working box methods, because an assembly stores its box.
   The name, size and 2 must agree with the ag_check_class call in asm_run_check. */
static AG_CLASS assembly_class = {0,
                                  "AG_ASSEMBLY",
                                  0,
                                  sizeof(AG_ASSEMBLY),
                                  asm_messages,
                                  {.check = ag_asm_check,
                                   .check_report = ag_asm_check_report,
                                   .compare = ag_asm_compare,
                                   .copy = ag_asm_copy,
                                   .create = ag_asm_create,
                                   .free = ag_asm_free,
                                   .print = ag_asm_print,
                                   .read = ag_asm_read,
                                   .write = ag_asm_write,
                                   .next = asm_none,
                                   .prev = asm_none,
                                   .owner = asm_none,
                                   .child = asm_child,
                                   .count = asm_count,
                                   .mem_size = asm_mem_size,
                                   .draw = asm_draw,
                                   .box = ag_asm_box,
                                   .box_invalidate = asm_box_invalidate,
                                   .get_box = asm_get_box,
                                   .set_box = asm_set_box,
                                   .dim = asm_dim,
                                   .mirror = asm_mirror,
                                   .scale = asm_scale,
                                   .transform = asm_transform,
                                   .translate = asm_translate,
                                   .n_params = 0}};

AG_CLASS** ag_register_assembly(AG_CLASS** table)
{
    return ag_class_register(table, &assembly_class, AG_ASSEMBLY_ID, 2);
}
