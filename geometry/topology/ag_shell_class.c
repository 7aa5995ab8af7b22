/* The shell's class: a ring of faces joined along twin trimming edges,
 * closed (outer 1 or -1) when every edge is paired. Its stream records
 * every twin pair by shell-order position, across faces and within them. */
#include <string.h>

#include "geometry/topology/ag_topo_internal.h"

/* Implements the shell object behind a class table, so that generic calls such as ag_check, ag_box
   and ag_free can act on a ring of faces. Most operations walk that ring from face0 and hand the
   work to each face, then deal with what the shell itself holds: its outer flag and a cached
   bounding box. The box is filled on demand, and moving the faces either moves it along or marks
   it unset. Writing and reading rely on the same walk order, because twin edges are stored as
   positions in it. The table has to be registered before generic calls can find these functions. */
static const char* const check_texts[] = {
    "0: 17 (number of valid AG_SHELL ag_check() messages)",
    "1: The AG_SHELL object class record is corrupt.",
    "2: The shell has a bad face.",
    "3: The shell has a face with a NULL ->prev.",
    "4: The shell has a face with a NULL ->next.",
    "5: The shell has a face with face->prev->next != face.",
    "6: The shell has a face with face->next->prev != face.",
    "7: The shell has a face with face->owner != shell.",
    "8: The shell's ->outer flag is < -1.",
    "9: The shell's ->outer flag is > 1",
    "10: The ->outer flag is > 0 and there are unpaired tedges.",
    "11: The ->outer flag is < 0 and there are unpaired tedges.",
    "12: The ->outer flag is 0 but there are no unpaired tedges.",
    "13: The shell's bounding box may be incorrectly set.",
    "14: The shell's faces have inconsistant normals.",
    "15: The shell has a face with a bad boundary.",
    "16: The shell has a boundary with a bad tedge.",
    "17: The shell has a bad face, but the problem is subtle.",
};

static const char* const compare_texts[] = {
    "0: 4 (number of valid AG_SHELL ag_compare() messages)",
    "1: Shells have different ->outer flags",
    "2: Shells have different numbers of faces",
    "3: Shells have different faces",
    "4: Shells have different bounding boxes",
};

/* Row 0 serves checks and row 1 compares. Entry 0 of each row holds the count, so a result code is
   itself the index of its text: check result 12 is check_texts[12]. A new code needs its text at
   that index and a new count in entry 0. */
static const char* const* const messages[] = {check_texts, compare_texts};

static int face_count(AG_SHELL* shell) { return ag_topo_ring_count(shell->face0); }

/* An edge that owns a 3D curve and has no twin. */
static int face_has_unpaired(AG_FACE* face)
{
    AG_BOUNDARY* b = face->ob;
    /* A closed ring never reaches NULL, so the count taken beforehand is what ends the walk; the
       pointer test covers a chain that stops early. */
    for (int i = ag_topo_ring_count(b); i > 0 && b; --i, b = b->next) {
        AG_TEDGE* q = b->te0;
        for (int j = ag_topo_ring_count(q); j > 0 && q; --j, q = q->next)
            if (q->edge && !q->twin)
                return 1;
    }
    return 0;
}

/* What a face's failure of 2 (a bad loop) comes down to: 14, 15, 16 or
 * 17; a report prints each finding. */
static int deeper(AG_FACE* face, AG_SHELL* shell, int report, int level)
{
    int found = 0;
    AG_BOUNDARY* b = face->ob;
    for (int i = ag_topo_ring_count(b); i > 0 && b; --i, b = b->next) {
        int rb = ag_check(b);
        if (rb == 0)
            continue;
        /* Only a loop failing with 2 is followed down to its edges; another failure code is put
           down to the boundary itself, as 15. */
        if (rb != 2) {
            if (!report)
                return 15;
            ag_print_message(shell, 15, level);
            found = 1;
            continue;
        }
        AG_TEDGE* q = b->te0;
        for (int j = ag_topo_ring_count(q); j > 0 && q; --j, q = q->next) {
            int rt = ag_check(q);
            if (rt == 0)
                continue;
            /* A plain check stops at the first bad edge. An edge result of 9 becomes 14, the text
               about normals, and other edge failures become 16. */
            if (!report)
                return rt == 9 ? 14 : 16;
            if (rt == 9)
                ag_print_message(shell, 14, level);
            ag_print_message(shell, 16, level);
            found = 1;
        }
    }
    if (report)
        ag_print_message(shell, 17, level);
    (void)found;
    /* A plain check gets here when no loop or edge owned up to the face's failure. The result is
       never 0, so a face that failed with 2 cannot pass in run_check. */
    return 17;
}

/* Shared by the plain check, which returns a message number, and the report, which prints findings
   and goes on. Faces come first, because the tests of the outer flag further down need to know
   whether some edge lacks a twin. */
static int run_check(AG_SHELL* shell, int report, int level)
{
    void* ob = shell;
    int first = 0;
    if (ag_check_class(AG_SHELL_ID, 2, "AG_SHELL", sizeof(AG_SHELL)) != 0)
        AG_TOPO_FAIL(1);
    int unpaired = 0;
    AG_FACE* f = shell->face0;
    for (int i = face_count(shell); i > 0 && f; --i, f = f->next) {
        int r = ag_check(f);
        if (r != 0) {
            if (r != 2) {
                AG_TOPO_FAIL(2);
                deeper(f, shell, 1, level);
            } else {
                /* Result 2 from a face means a bad loop, which is too coarse for the shell, so
                   deeper picks one of 14 to 17 in its place. */
                int d = deeper(f, shell, report, level);
                if (!first)
                    first = d;
                if (!report)
                    return d;
            }
        }
        if (!f->prev)
            AG_TOPO_FAIL(3);
        if (!f->next)
            AG_TOPO_FAIL(4);
        if (f->prev && f->prev->next != f)
            AG_TOPO_FAIL(5);
        if (f->next && f->next->prev != f)
            AG_TOPO_FAIL(6);
        if (f->owner != shell)
            AG_TOPO_FAIL(7);
        /* One unpaired edge settles the question, so later faces are not searched once it is
           found. */
        if (!unpaired)
            unpaired = face_has_unpaired(f);
    }
    if (shell->outer < -1)
        AG_TOPO_FAIL(8);
    if (shell->outer > 1)
        AG_TOPO_FAIL(9);
    /* The flag and the pairing must agree: 1 or -1 demands that no edge is unpaired, 0 that at
       least one is. A shell whose edges are all paired but whose outer is still 0 gives 12. */
    if (unpaired && shell->outer > 0)
        AG_TOPO_FAIL(10);
    else if (unpaired && shell->outer < 0)
        AG_TOPO_FAIL(11);
    else if (!unpaired && shell->outer == 0)
        AG_TOPO_FAIL(12);
    /* Having no box is valid, since ag_shell_box makes one when asked. A box that is present must
       pass its own check and be set. */
    if (shell->box && ag_box_check(shell->box, 3) != 0)
        AG_TOPO_FAIL(13);
    else if (shell->box && !ag_box_is_set(shell->box))
        AG_TOPO_FAIL(13);
    /* A report gives only 100 for findings or 0 for none; the plain check returns the message
       number. */
    return report ? (first ? 100 : 0) : first;
}

/* A NULL shell gives -1 here, which is no message number, and 100 from the report below. */
int ag_shell_check(void* shell) { return shell ? run_check(shell, 0, 0) : -1; }
int ag_shell_check_report(void* shell, int level) { return shell ? run_check(shell, 1, level) : 100; }

/* Both shells must be non-NULL. The cheap tests go first, and equal face counts let the two rings
   be walked in step without NULL tests. Faces are matched by position from face0, so the order and
   the starting face matter. */
int ag_shell_compare(void* pa, void* pb)
{
    AG_SHELL *a = pa, *b = pb;
    if (a->outer != b->outer)
        return 1;
    int n = face_count(a);
    if (n != face_count(b))
        return 2;
    AG_FACE *p = a->face0, *q = b->face0;
    for (int i = 0; i < n; ++i, p = p->next, q = q->next)
        if (ag_compare(p, q) != 0)
            return 3;
    return 0;
}

/* Zeroing leaves a shell with no faces, no box, no owner, outer 0 and NULL ring links. */
void* ag_shell_create(void)
{
    AG_SHELL* shell = ag_alloc(sizeof *shell);
    if (!shell)
        return NULL;
    memset(shell, 0, sizeof *shell);
    shell->type = AG_SHELL_ID;
    return shell;
}

int ag_shell_free(void** pshell)
{
    AG_SHELL* shell = pshell ? *pshell : NULL;
    if (!shell)
        return 0;
    ag_box_free(&shell->box, 3);
    /* A shell alone in its ring links to itself; treating that as no neighbour keeps the code
       below from writing links into the shell being freed. In a ring of two, next and prev are the
       same shell, which ends up linked to itself. */
    AG_SHELL* next = shell->next == shell ? NULL : shell->next;
    AG_SHELL* prev = shell->prev == shell ? NULL : shell->prev;
    if (next)
        next->prev = prev;
    if (prev)
        prev->next = next;
    /* The owner must not keep pointing at freed memory, so its first shell becomes the next one,
       or NULL if this was the last. */
    if (shell->owner && shell->owner->oshell == shell)
        shell->owner->oshell = next;
    shell->next = shell->prev = NULL;
    int result = ag_topo_ring_free(shell->face0);
    shell->face0 = NULL;
    ag_dealloc(pshell, sizeof(AG_SHELL));
    return result;
}

/* Every trimming edge of the shell in shell order into list (room n). */
static int shell_tedges(AG_SHELL* shell, AG_TEDGE** list, int n)
{
    int count = 0;
    AG_FACE* f = shell->face0;
    /* Callers run this twice, first with a NULL list to get the count and then to fill a list of
       that size. Each face writes behind the earlier ones: after a face with 4 edges the next
       starts at list + 4 with room n - 4. */
    for (int i = face_count(shell); i > 0 && f; --i, f = f->next)
        count += ag_topo_face_tedges(f, list ? list + count : NULL, list ? n - count : 0);
    return count;
}

void* ag_shell_copy_m(void* shell) { return ag_shell_copy(shell); }

/* Level 1 prints only the shell's own lines. From level 2 the box and faces follow, the faces at
   level - 2, so level 3 prints them at level 1. A face that fails makes the result -1 but the rest
   are still printed. */
int ag_shell_print(void* ob, int level)
{
    AG_SHELL* shell = ob;
    if (!shell || level <= 0)
        return 0;
    int n = face_count(shell);
    ag_topo_sayf("->owner %p  ->prev %p  ->next %p\n", (void*)shell->owner, (void*)shell->prev, (void*)shell->next);
    ag_topo_sayf("->outer %d\n", shell->outer);
    ag_topo_sayf("Shell has %d face%s", n, n == 1 ? ".\n" : "s.\n");
    if (level == 1)
        return 0;
    if (shell->box)
        ag_box_print(shell->box, 3);
    int result = 0;
    AG_FACE* f = shell->face0;
    for (int i = 0; i < n && f; ++i, f = f->next) {
        ag_topo_sayf("\nShell Face %d of %d: ", i + 1, n);
        if (ag_print(f, level - 2) != 0)
            result = -1;
    }
    return result;
}

int ag_shell_write(void* ob, void* stream)
{
    AG_SHELL* shell = ob;
    /* The loop below ends only on coming back to face0, so an open chain has to be refused first.
       The flag's range is tested here too, before anything is written, because ag_shell_read
       rejects other values. */
    if (!shell->face0 || !ag_topo_ring_closed(shell->face0) || shell->outer < -1 || shell->outer > 1)
        return -1;
    AG_FACE* f = shell->face0;
    do {
        int one = 1;
        /* A 1 goes before each face and a 0 after the last, so the reader needs no face count in
           advance. */
        if (ag_write_int32s(&one, 1, stream) != 1 || ag_write(f, stream) != 0)
            return -1;
        f = f->next;
    } while (f != shell->face0);
    int zero = 0;
    if (ag_write_int32s(&zero, 1, stream) != 1)
        return -1;
    int n = shell_tedges(shell, NULL, 0);
    /* ag_shell_read refuses a count of zero, so a shell without trimming edges is an error here as
       well. */
    if (n <= 0)
        return -1;
    AG_TEDGE* local[AG_TOPO_STACK_POSITIONS];
    AG_TEDGE** list = ag_topo_tedge_list(local, n);
    if (!list)
        return -1;
    shell_tedges(shell, list, n);
    int r = ag_topo_write_twins(list, n, 0, stream);
    /* The list is released before the result is tested, so a failed write does not leak it. */
    ag_topo_tedge_list_free(list, local, n);
    if (r != 0 || ag_write_int32s(&shell->outer, 1, stream) != 1)
        return -1;
    /* An unset box is passed as NULL with dimension 0, so stale bounds never reach the stream. */
    AG_BOX* box = ag_box_is_set(shell->box) ? shell->box : NULL;
    return ag_box_write(box, box ? 3 : 0, stream);
}

/* Takes the stream in the order ag_shell_write made it: flagged faces, edge count, twin pairs,
   outer flag, box. On failure, faces already read stay in the shell's ring, where freeing the
   shell releases them. */
int ag_shell_read(void* stream, void* ob)
{
    AG_SHELL* shell = ob;
    shell->next = shell->prev = shell;
    int flag = 0;
    /* The first flag must be 1, so a shell without faces is rejected. */
    if (ag_read_int32s(&flag, 1, stream) != 1 || flag != 1)
        return -1;
    while (flag) {
        AG_FACE* f = ag_read(stream);
        if (!f)
            return -1;
        /* ag_read can return an object of another class. It is not in the ring yet, so it has to
           be freed here. */
        if (ag_type(f) != AG_FACE_ID) {
            ag_free(&f);
            return -1;
        }
        f->owner = shell;
        ag_topo_ring_append(&shell->face0, f);
        if (ag_read_int32s(&flag, 1, stream) != 1 || (flag != 0 && flag != 1))
            return -1;
    }
    int n = 0;
    /* The count must match the edges read, which bounds the list. */
    if (ag_read_int32s(&n, 1, stream) != 1 || n <= 0 || n != shell_tedges(shell, NULL, 0))
        return -1;
    AG_TEDGE* local[AG_TOPO_STACK_POSITIONS];
    AG_TEDGE** list = ag_topo_tedge_list(local, n);
    if (!list)
        return -1;
    /* The twin records are positions in this list, so shell_tedges must visit edges in the same
       order as when the shell was written. */
    shell_tedges(shell, list, n);
    int r = ag_topo_read_twins(stream, list, n);
    ag_topo_tedge_list_free(list, local, n);
    if (r != 0 || ag_read_int32s(&shell->outer, 1, stream) != 1 || shell->outer < -1 || shell->outer > 1)
        return -1;
    return ag_topo_read_box(stream, &shell->box, 3);
}

/* Returns the shell's own box, which the caller must not free. A set box is returned as it is;
   otherwise it is rebuilt from the faces, so x ranges 0 to 2 and 1 to 5 give 0 to 5. Faces without
   a box are passed over, and if none has one the result is NULL. */
AG_BOX* ag_shell_box(void* ob)
{
    AG_SHELL* shell = ob;
    if (ag_box_is_set(shell->box))
        return shell->box;
    if (!shell->box && !(shell->box = ag_box_new(3)))
        return NULL;
    int got = 0;
    AG_FACE* f = shell->face0;
    for (int i = face_count(shell); i > 0 && f; --i, f = f->next) {
        AG_BOX* b = ag_box(f);
        if (!b)
            continue;
        /* The first box found is copied, not united, because the shell's box is new or marked
           unset and its bounds mean nothing yet. */
        if (got)
            ag_box_union(shell->box, b, shell->box, 3);
        else
            ag_box_copy(b, shell->box, 3);
        got = 1;
    }
    return got ? shell->box : NULL;
}

static void mark_invalid(AG_BOX* box)
{
    /* An x range running backwards, from 1 to -1, marks the whole box as unset. Its storage is
       kept for ag_shell_box to fill again. */
    if (box && box->min && box->max) {
        box->min[0] = 1.0;
        box->max[0] = -1.0;
    }
}

static int shell_box_invalidate(void* ob)
{
    mark_invalid(((AG_SHELL*)ob)->box);
    return 0;
}

/* Goes through ag_box, so the bounds are worked out first if need be. Either output may be NULL if
   it is not wanted. */
static int shell_get_box(void* ob, double* min, double* max)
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

/* Both min and max must point to three doubles. The values are stored without comparing them to
   the faces, and last until the box is next marked unset. */
static int shell_set_box(void* ob, const double* min, const double* max)
{
    AG_SHELL* shell = ob;
    if (!shell->box && !(shell->box = ag_box_new(3)))
        return -1;
    memcpy(shell->box->min, min, 3 * sizeof(double));
    memcpy(shell->box->max, max, 3 * sizeof(double));
    return 0;
}

static void* shell_next(void* ob) { return ((AG_SHELL*)ob)->next; }
static void* shell_prev(void* ob) { return ((AG_SHELL*)ob)->prev; }
static void* shell_owner(void* ob) { return ((AG_SHELL*)ob)->owner; }
static void* shell_child(void* ob, int i) { return ag_topo_ring_child(((AG_SHELL*)ob)->face0, i); }
static int shell_count(void* ob) { return face_count(ob); }
/* Taken from the first face alone. */
static int shell_dim(void* ob) { return ag_dim(((AG_SHELL*)ob)->face0); }

static int shell_mem_size(void* ob)
{
    AG_SHELL* shell = ob;
    int size = (int)sizeof(AG_SHELL) + ag_box_mem_size(shell->box, 3);
    AG_FACE* f = shell->face0;
    for (int i = face_count(shell); i > 0 && f; --i, f = f->next)
        size += ag_mem_size(f);
    return size;
}

static int shell_draw(void* ob)
{
    AG_SHELL* shell = ob;
    /* The loop has no NULL test, so the ring must be closed. A shell without faces returns -1. */
    if (!shell->face0 || !ag_topo_ring_closed(shell->face0))
        return -1;
    int result = 0;
    AG_FACE* f = shell->face0;
    for (int i = face_count(shell); i > 0; --i, f = f->next)
        if (ag_draw(f) != 0)
            result = -1;
    return result;
}

/* Every face, also after a failure. */
#define EACH_FACE(shell, call)                                       \
    int failed = 0;                                                  \
    AG_FACE* f = (shell)->face0;                                     \
    for (int i_ = face_count(shell); i_ > 0 && f; --i_, f = f->next) \
        if ((call) != 0)                                             \
            failed = 1;

/* Faces can turn in a mirror or a general transform, and an axis-aligned box cannot simply follow,
   so it is marked unset. That happens even after a failure, since other faces may have moved. */
static int shell_mirror(void* ob, const double* p, const double* n)
{
    AG_SHELL* shell = ob;
    /* The macro declares failed and f in this function, so it can be used only once in each body. */
    EACH_FACE(shell, ag_mirror(f, p, n))
    mark_invalid(shell->box);
    return failed ? -1 : 0;
}

static int shell_transform(void* ob, double** rows)
{
    AG_SHELL* shell = ob;
    EACH_FACE(shell, ag_transform(f, rows))
    mark_invalid(shell->box);
    return failed ? -1 : 0;
}

/* Scaling keeps the box aligned with the axes, so it is scaled along with the faces instead of
   being rebuilt; translation below does the same. */
static int shell_scale(void* ob, const double* p, double s)
{
    AG_SHELL* shell = ob;
    EACH_FACE(shell, ag_scale(f, p, s))
    /* A box that cannot be moved with the faces is dropped, to be found again. */
    if (shell->box && ag_box_scale(shell->box, p, s, 3) != 0)
        mark_invalid(shell->box);
    return failed ? -1 : 0;
}

static int shell_translate(void* ob, const double* v)
{
    AG_SHELL* shell = ob;
    EACH_FACE(shell, ag_translate(f, v))
    if (shell->box && ag_box_translate(shell->box, v, 3) != 0)
        mark_invalid(shell->box);
    return failed ? -1 : 0;
}

static AG_CLASS shell_class = {0,
                               "AG_SHELL",
                               0,
                               sizeof(AG_SHELL),
                               messages,
                               {.check = ag_shell_check,
                                .check_report = ag_shell_check_report,
                                .compare = ag_shell_compare,
                                .copy = ag_shell_copy_m,
                                .create = ag_shell_create,
                                .free = ag_shell_free,
                                .print = ag_shell_print,
                                .read = ag_shell_read,
                                .write = ag_shell_write,
                                .next = shell_next,
                                .prev = shell_prev,
                                .owner = shell_owner,
                                .child = shell_child,
                                .count = shell_count,
                                .mem_size = shell_mem_size,
                                .draw = shell_draw,
                                .box = ag_shell_box,
                                .box_invalidate = shell_box_invalidate,
                                .get_box = shell_get_box,
                                .set_box = shell_set_box,
                                .dim = shell_dim,
                                .mirror = shell_mirror,
                                .scale = shell_scale,
                                .transform = shell_transform,
                                .translate = shell_translate,
                                .n_params = 0}};

/* The id and the 2 are the same pair run_check hands to ag_check_class, so they must be changed
   together. */
AG_CLASS** ag_register_shell(AG_CLASS** table) { return ag_class_register(table, &shell_class, AG_SHELL_ID, 2); }
