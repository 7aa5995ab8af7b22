/* The face's class: a surface with the loops that trim its domain, the
 * first loop outer and the others holes. The stream records the twin pairs
 * that lie inside the face; pairs across faces are the shell's. */
#include <string.h>

#include "geometry/topology/ag_topo_internal.h"

/* Gives the generic object calls their behaviour for a trimmed face, which owns its surface, its
   ring of loops, its box and its attributes. Questions of geometry such as evaluation, spans and
   points go straight to the surface, while the domain comes from the outer loop's box. Writing and
   reading mirror each other step by step: surface, loops, twin pairs, flags, box. The box in space
   is a cache over the surface, and the transforms either move it along or mark it unset. */
static const char* const check_texts[] = {
    "0: 14 (number of valid AG_FACE ag_check() messages)",
    "1: The AG_FACE class record is corrupt",
    "2: The face has a bad boundary component",
    "3: The face has a boundary with a NULL ->prev.",
    "4: The face has a boundary with a NULL ->next.",
    "5: The face has a boundary with bnd->prev->next != bndt",
    "6: The face has a boundary with bnd->next->prev != bnd.",
    "7: The face has a boundary with boundary->owner != face.",
    "8: face->ob->btype != 0 (first boundary is not outer).",
    "9: Tne face has an inner boundary with ->btype != 1.",
    "10: The face has a NULL boundary component.",
    "11: The face has a bad ->srf",
    "12: ->flipnorm < 0 or ->flipnorm > 1",
    "13: ->ftype < 0",
    "14: face is not G1",
};

/* The positions are the values ag_face_compare answers, and entry 0 carries their number, so the
   list and the return statements change together. */
static const char* const compare_texts[] = {
    "0: 6 (number of valid AG_FACE ag_compare() messages)",
    "1: different ->srf objects",
    "2: different numbers of boundary components",
    "3: different boundaries",
    "4: different ->flipnorm values",
    "5: different ->ftype values",
    "6: different ->box values",
};

static const char* const* const messages[] = {check_texts, compare_texts};

/* Works in the same two modes as the loop's check: the plain one answers a message number or 0,
   the report one 100 or 0. Each loop is checked in full through ag_check, and any failure inside
   it shows up here as 2. */
static int run_check(AG_FACE* face, int report, int level)
{
    void* ob = face;
    int first = 0;
    if (ag_check_class(AG_FACE_ID, 5, "AG_FACE", sizeof(AG_FACE)) != 0)
        AG_TOPO_FAIL(1);
    if (!face->ob)
        AG_TOPO_FAIL(10);
    AG_BOUNDARY* b = face->ob;
    while (b) {
        if (ag_check(b) != 0)
            AG_TOPO_FAIL(2);
        if (!b->prev)
            AG_TOPO_FAIL(3);
        if (!b->next)
            AG_TOPO_FAIL(4);
        if (b->prev && b->prev->next != b)
            AG_TOPO_FAIL(5);
        if (b->next && b->next->prev != b)
            AG_TOPO_FAIL(6);
        if (b->owner != face)
            AG_TOPO_FAIL(7);
        /* The loop's place in the ring decides which type it must have: 0 for the one at face->ob
           and 1 for all that follow. Two outer loops in one face thus give 9 for the second. */
        if (b == face->ob ? b->btype != 0 : b->btype != 1)
            AG_TOPO_FAIL(b == face->ob ? 8 : 9);
        b = b->next;
        if (b == face->ob)
            break;
        /* In the report mode a chain of loops that ends in NULL is also noted as a missing loop,
           besides the NULL link noted above. */
        if (!b && report)
            AG_TOPO_FAIL(10);
    }
    if (ag_check(face->srf) != 0)
        AG_TOPO_FAIL(11);
    /* The face is tangent-continuous where its surface is. */
    else if (!ag_is_g1(face->srf))
        AG_TOPO_FAIL(14);
    if (face->flipnorm < 0 || face->flipnorm > 1)
        AG_TOPO_FAIL(12);
    if (face->ftype < 0)
        AG_TOPO_FAIL(13);
    return report ? (first ? 100 : 0) : first;
}

/* A NULL face answers -1 in the plain form and 100 in the report form. */
int ag_face_check(void* face) { return face ? run_check(face, 0, 0) : -1; }
int ag_face_check_report(void* face, int level) { return face ? run_check(face, 1, level) : 100; }

static int loop_count(AG_FACE* face) { return ag_topo_ring_count(face->ob); }

/* The order of the tests decides which number comes back when several things differ, the surface
   going first. Loops are paired by position from ob, so two faces with the same holes in another
   order compare as different. */
int ag_face_compare(void* pa, void* pb)
{
    AG_FACE *a = pa, *b = pb;
    if (ag_compare(a->srf, b->srf) != 0)
        return 1;
    int n = loop_count(a);
    if (n != loop_count(b))
        return 2;
    AG_BOUNDARY *p = a->ob, *q = b->ob;
    for (int i = 0; i < n; ++i, p = p->next, q = q->next)
        if (ag_compare(p, q) != 0)
            return 3;
    if (a->flipnorm != b->flipnorm)
        return 4;
    if (a->ftype != b->ftype)
        return 5;
    return 0;
}

/* A new face is all zero with NULL links. It becomes a ring of one in ag_face_read, or is linked
   by whoever builds it. */
void* ag_face_create(void)
{
    AG_FACE* face = ag_alloc(sizeof *face);
    if (!face)
        return NULL;
    memset(face, 0, sizeof *face);
    face->type = AG_FACE_ID;
    return face;
}

int ag_face_free(void** pface)
{
    AG_FACE* face = pface ? *pface : NULL;
    if (!face)
        return 0;
    /* The face leaves its ring before its parts are released. A link to itself counts as no
       neighbour, and of two faces the remaining one ends up pointing to itself. */
    AG_FACE* next = face->next == face ? NULL : face->next;
    AG_FACE* prev = face->prev == face ? NULL : face->prev;
    if (next)
        next->prev = prev;
    if (prev)
        prev->next = next;
    /* The owner's first face moves on to the next, or to NULL if this was the last one. */
    if (face->owner && face->owner->face0 == face)
        face->owner->face0 = next;
    ag_box_free(&face->box, 3);
    ag_attr_clear(&face->attributes);
    /* A failure in the surface or the loops is remembered, but the rest is still released, so the
       face itself is gone even when the answer is -1. */
    int result = ag_free(&face->srf) != 0 ? -1 : 0;
    if (ag_topo_ring_free(face->ob) != 0)
        result = -1;
    face->ob = NULL;
    ag_dealloc(pface, sizeof(AG_FACE));
    return result;
}

/* Fits ag_face_copy into the one-argument copy method by fixing its second argument at 1. */
void* ag_face_copy_m(void* face) { return ag_face_copy(face, 1); }

/* Parts are printed two levels below the face: at level 3 each loop gets level 1 and prints its
   header lines only. The loop at ob is labelled outer by its position, not by its btype. */
int ag_face_print(void* ob, int level)
{
    AG_FACE* face = ob;
    if (!face || level <= 0)
        return 0;
    int n = loop_count(face);
    ag_topo_sayf("->owner %p  ->prev %p  ->next %p\n", (void*)face->owner, (void*)face->prev, (void*)face->next);
    ag_topo_sayf("->flipnorm %d\n", face->flipnorm);
    ag_topo_sayf("->ftype %d\n", face->ftype);
    ag_topo_sayf("Face has %d boundary component%s", n, n == 1 ? ".\n" : "s.\n");
    if (level == 1)
        return 0;
    if (face->box)
        ag_box_print(face->box, ag_dim(face));
    int result = 0;
    AG_BOUNDARY* b = face->ob;
    for (int i = 0; i < n && b; ++i, b = b->next) {
        ag_topo_sayf("\nFace Boundary %d of %d %s", i + 1, n, i == 0 ? "(outer): " : "(inner): ");
        if (ag_print(b, level - 2) != 0)
            result = -1;
    }
    ag_topo_sayf("\nFace Surface: ");
    if (ag_print(face->srf, level - 2) != 0)
        result = -1;
    return result;
}

/* Every edge ring of the face closed. */
static int rings_closed(AG_FACE* face)
{
    /* The ring of loops has to be known as closed before the walk below, which stops only on
       coming back to face->ob. */
    if (!face->ob || !ag_topo_ring_closed(face->ob))
        return 0;
    AG_BOUNDARY* b = face->ob;
    do {
        if (!b->te0 || !ag_topo_ring_closed(b->te0))
            return 0;
        b = b->next;
    } while (b != face->ob);
    return 1;
}

int ag_face_write(void* ob, void* stream)
{
    AG_FACE* face = ob;
    /* All rings are tested before the first number goes out, so a face with an open or empty ring
       leaves the stream untouched. The walks below rely on it too. */
    if (!rings_closed(face))
        return -1;
    /* A 1 or 0 says whether a surface follows. */
    int flag = face->srf ? 1 : 0;
    if (ag_write_int32s(&flag, 1, stream) != 1 || (flag && ag_write(face->srf, stream) != 0))
        return -1;
    AG_BOUNDARY* b = face->ob;
    do {
        /* Each loop is announced by a 1 and the list is closed by a 0, so no count is needed. A
           face with one hole writes 1, loop, 1, loop, 0. The outer loop goes first, which makes it
           face->ob again on reading. */
        int one = 1;
        if (ag_write_int32s(&one, 1, stream) != 1 || ag_write(b, stream) != 0)
            return -1;
        b = b->next;
    } while (b != face->ob);
    int zero = 0;
    if (ag_write_int32s(&zero, 1, stream) != 1)
        return -1;
    /* The first call, without a list, only counts. Twins are written after all the loops, because
       both edges of a pair must exist before a reader can join them. */
    int n = ag_topo_face_tedges(face, NULL, 0);
    AG_TEDGE* local[AG_TOPO_STACK_POSITIONS];
    AG_TEDGE** list = ag_topo_tedge_list(local, n);
    if (!list)
        return -1;
    /* Fills the n edges just counted; the count it answers is n again. */
    (void)ag_topo_face_tedges(face, list, n);
    int r = ag_topo_write_twins(list, n, 1, stream);
    /* The list is released before the result is looked at, so a failed write does not lose it. The
       same local array and n must be given as when it was obtained. */
    ag_topo_tedge_list_free(list, local, n);
    if (r != 0)
        return -1;
    int tail[2] = {face->flipnorm, face->ftype};
    if (ag_write_int32s(tail, 2, stream) != 2)
        return -1;
    AG_BOX* box = ag_box_is_set(face->box) ? face->box : NULL;
    return ag_box_write(box, box ? 3 : 0, stream);
}

/* A box stored in a stream: 0 for none, else that many coordinates. */
int ag_topo_read_box(void* stream, AG_BOX** out, int want)
{
    /* The dimension is bounded before it sizes the allocation and the reads. A 0 leaves *out as it
       was. */
    int dim = 0;
    if (ag_read_int32s(&dim, 1, stream) != 1 || dim < 0 || dim > AG_MAX_DIM)
        return -1;
    if (dim == 0)
        return 0;
    AG_BOX* box = ag_box_new(dim);
    if (!box)
        return -1;
    if (ag_read_doubles(box->min, dim, stream) != dim || ag_read_doubles(box->max, dim, stream) != dim) {
        ag_box_free(&box, dim);
        return -1;
    }
    /* The size is compared only after all coordinates are read, so the stream stands at the next
       item. A box of 3 coordinates where 2 are wanted uses up its six numbers and is dropped
       without an error. */
    if (dim != want)
        ag_box_free(&box, dim);
    *out = box;
    return 0;
}

int ag_face_read(void* stream, void* ob)
{
    AG_FACE* face = ob;
    face->next = face->prev = face;
    int flag = 0;
    if (ag_read_int32s(&flag, 1, stream) != 1)
        return -1;
    if (flag) {
        AG_SURFACE* srf = ag_read(stream);
        if (!srf)
            return -1;
        /* The surface is attached before its type is tested, so that after a refusal it is
           released together with the face. */
        face->srf = srf;
        if (!ag_isa(ag_type(srf), AG_POB2_ID))
            return -1;
    }
    for (;;) {
        /* Anything but 0 or 1 means the stream is out of step, and reading stops here instead of
           taking the next bytes for a loop. */
        if (ag_read_int32s(&flag, 1, stream) != 1 || (flag != 0 && flag != 1))
            return -1;
        if (!flag)
            break;
        AG_BOUNDARY* b = ag_read(stream);
        if (!b)
            return -1;
        if (ag_type(b) != AG_BOUNDARY_ID) {
            /* The object is not attached to the face yet and has to be freed here. */
            ag_free(&b);
            return -1;
        }
        b->owner = face;
        ag_topo_ring_append(&face->ob, b);
    }
    if (!face->ob)
        return -1;
    int n = 0;
    /* This count belongs to the twin section, which ag_face_write leaves entirely to
       ag_topo_write_twins. A 0 skips the section. */
    if (ag_read_int32s(&n, 1, stream) != 1 || n < 0)
        return -1;
    if (n > 0) {
        /* The count must match the edges read, which bounds the list. */
        int have = ag_topo_face_tedges(face, NULL, 0);
        if (n != have)
            return -1;
        AG_TEDGE* local[AG_TOPO_STACK_POSITIONS];
        AG_TEDGE** list = ag_topo_tedge_list(local, n);
        if (!list)
            return -1;
        /* Fills the n edges just counted; the count it answers is n again. */
        (void)ag_topo_face_tedges(face, list, n);
        /* The list must be in the same edge order as at writing, which holds because the loops and
           edges were appended in stream order and both sides use ag_topo_face_tedges. */
        int r = ag_topo_read_twins(stream, list, n);
        ag_topo_tedge_list_free(list, local, n);
        if (r != 0)
            return -1;
    }
    int tail[2];
    if (ag_read_int32s(tail, 2, stream) != 2)
        return -1;
    face->flipnorm = tail[0];
    face->ftype = tail[1];
    return ag_topo_read_box(stream, &face->box, 3);
}

AG_BOX* ag_face_box(void* ob)
{
    AG_FACE* face = ob;
    int dim = ag_dim(face);
    if (dim < 2)
        return NULL;
    /* A set box is served without looking at the surface again, so any change of the surface must
       be followed by an invalidation. */
    if (ag_box_is_set(face->box))
        return face->box;
    if (!face->box && !(face->box = ag_box_new(dim)))
        return NULL;
    /* The box is that of the whole surface, not cut to the loops. It encloses the face but can be
       much larger: a small loop on a large plane gets the large plane's box. */
    return ag_get_box(face->srf, face->box->min, face->box->max) == 0 ? face->box : NULL;
}

/* The inverted first range marks the box as unset and keeps its arrays for the next computation. A
   missing box needs no mark. */
static void mark_invalid(AG_BOX* box)
{
    if (box && box->min && box->max) {
        box->min[0] = 1.0;
        box->max[0] = -1.0;
    }
}

static int face_box_invalidate(void* ob)
{
    AG_FACE* face = ob;
    AG_FACE* f = face;
    /* The walk goes round the whole ring, so the neighbouring faces and their surfaces lose their
       boxes too, at the cost of finding them again. A face not linked to any ring has a NULL next
       and ends it after one step. The loops' boxes are left alone, being in (u, v). */
    do {
        mark_invalid(f->box);
        if (f->srf)
            ag_box_invalidate(f->srf);
        f = f->next;
    } while (f && f != face);
    return 0;
}

static int face_get_box(void* ob, double* min, double* max)
{
    AG_BOX* box = ag_box(ob);
    int dim = ag_dim(ob);
    if (!box || dim <= 0)
        return -1;
    if (min)
        memcpy(min, box->min, (size_t)dim * sizeof(double));
    if (max)
        memcpy(max, box->max, (size_t)dim * sizeof(double));
    return 0;
}

static int face_set_box(void* ob, const double* min, const double* max)
{
    AG_FACE* face = ob;
    int dim = ag_dim(face);
    /* The box is allocated at the face's own dimension, which is also how many numbers min and max
       must supply. */
    if (dim <= 0 || (!face->box && !(face->box = ag_box_new(dim))))
        return -1;
    memcpy(face->box->min, min, (size_t)dim * sizeof(double));
    memcpy(face->box->max, max, (size_t)dim * sizeof(double));
    return 0;
}

static void* face_next(void* ob) { return ((AG_FACE*)ob)->next; }
static void* face_prev(void* ob) { return ((AG_FACE*)ob)->prev; }
static void* face_owner(void* ob) { return ((AG_FACE*)ob)->owner; }
static void* face_child(void* ob, int i) { return ag_topo_ring_child(((AG_FACE*)ob)->ob, i); }
static int face_count(void* ob) { return loop_count(ob); }
static int face_dim(void* ob) { return ag_dim(((AG_FACE*)ob)->srf); }

static int face_mem_size(void* ob)
{
    AG_FACE* face = ob;
    /* The sum counts what the face owns: the record, the surface, the box and, below, each loop
       with its edges. */
    int size = (int)sizeof(AG_FACE) + ag_mem_size(face->srf) + ag_box_mem_size(face->box, face_dim(face));
    AG_BOUNDARY* b = face->ob;
    for (int i = loop_count(face); i > 0 && b; --i, b = b->next)
        size += ag_mem_size(b);
    return size;
}

static int face_draw(void* ob)
{
    AG_FACE* face = ob;
    int result = 0;
    AG_BOUNDARY* b = face->ob;
    /* A loop that fails to draw does not keep the others or the surface's isoparametric lines from
       being drawn. It only turns the answer into -1. */
    for (int i = loop_count(face); i > 0 && b; --i, b = b->next)
        if (ag_draw(b) != 0)
            result = -1;
    if (ag_srf_draw_isos(face) != 0)
        result = -1;
    return result;
}

/* The surface first, then the loops from the one after ob round to ob,
 * stopping at the first failure. */
#define FACE_APPLY(face, call)                                                 \
    int failed = (call((face)->srf)) != 0;                                     \
    AG_BOUNDARY* b = (face)->ob ? (face)->ob->next : NULL;                     \
    for (int i_ = loop_count(face); !failed && b && i_ > 0; --i_, b = b->next) \
        failed = (call(b)) != 0;

static int face_mirror(void* ob, const double* p, const double* n)
{
    AG_FACE* face = ob;
#define MIRROR(x) ag_mirror(x, p, n)
    /* The macro declares failed and b in this function and applies MIRROR to one part at a time.
       After a failure the parts already mirrored stay so. */
    FACE_APPLY(face, MIRROR)
#undef MIRROR
    face_box_invalidate(face);
    return failed ? -1 : 0;
}

static int face_transform(void* ob, double** rows)
{
    AG_FACE* face = ob;
#define TRANSFORM(x) ag_transform(x, rows)
    /* A box along the axes does not in general stay one under a transform, so the cached box is
       dropped here and not moved, as it is in scaling and translating. This happens also after a
       failure, when some parts may have moved. */
    FACE_APPLY(face, TRANSFORM)
#undef TRANSFORM
    face_box_invalidate(face);
    return failed ? -1 : 0;
}

static int face_scale(void* ob, const double* p, double s)
{
    AG_FACE* face = ob;
#define SCALE(x) ag_scale(x, p, s)
    FACE_APPLY(face, SCALE)
#undef SCALE
    /* A box that cannot be moved with the face is dropped, to be found again. */
    if (face->box && ag_box_is_set(face->box) && ag_box_scale(face->box, p, s, face_dim(face)) != 0)
        face_box_invalidate(face);
    return failed ? -1 : 0;
}

/* Translation keeps a box along the axes exact, so it is moved instead of found again: with v =
   (0, 0, 2) a z range of 0 to 1 becomes 2 to 3. An unset box is left for ag_face_box. */
static int face_translate(void* ob, const double* v)
{
    AG_FACE* face = ob;
#define TRANSLATE(x) ag_translate(x, v)
    FACE_APPLY(face, TRANSLATE)
#undef TRANSLATE
    if (face->box && ag_box_is_set(face->box) && ag_box_translate(face->box, v, face_dim(face)) != 0)
        face_box_invalidate(face);
    return failed ? -1 : 0;
}

/* Not offered for faces: it answers failure and leaves t untouched. */
static int face_closest_param(void* ob, const double* p, double* t)
{
    (void)ob;
    (void)p;
    (void)t;
    return -1;
}

static int face_domain(void* ob, double* out)
{
    AG_FACE* face = ob;
    /* The outer loop's box is enough, as holes lie within it. A loop over u 0 to 2 and v 0 to 1 on
       a plane spanning -5 to 5 gives 0, 0, 2, 1. Without such a box the surface's full domain is
       answered. */
    AG_BOX* box = face->ob ? ag_box(face->ob) : NULL;
    if (!box)
        return ag_domain(face->srf, out);
    out[0] = box->min[0];
    out[1] = box->min[1];
    out[2] = box->max[0];
    out[3] = box->max[1];
    return 0;
}

static int face_pt_on(void* ob, const double* p, double tol, double* t)
{
    /* The loops are not consulted, so a point over a hole can still be answered as lying on the
       face. */
    return ag_pt_on(((AG_FACE*)ob)->srf, p, tol, t);
}

static int face_param_class(void* ob, double u, double v)
{
    (void)ob;
    (void)u;
    (void)v;
    return -1;
}

static int face_eval(double u, double v, void* ob, int quadrant, int nu, int nv, double** out)
{
    AG_FACE* face = ob;
    /* The surface's own evaluator is called directly with the quadrant and derivative orders
       unchanged. Neither flipnorm nor the loops play a part: parameters inside a hole are
       evaluated like any others, and a caller wanting the face's orientation has to apply it. */
    AG_CLASS* cls = ag_class_of_object(face->srf);
    if (!cls || !cls->methods.eval.s)
        return -1;
    return cls->methods.eval.s(u, v, face->srf, quadrant, nu, nv, out);
}

/* Spans and breaks are those of the whole surface, so some breaks can lie outside the range
   face_domain answers. */
static int face_n_spans(void* ob, int* nu, int* nv) { return ag_n_spans2(((AG_FACE*)ob)->srf, nu, nv); }
static int face_breaks(void* ob, double* u, double* v) { return ag_breaks2(((AG_FACE*)ob)->srf, u, v); }

/* Parameters come in pairs here, so n_params is 2 and the methods that differ between curves and
   surfaces fill their .s form. The name and size must agree with what run_check passes to
   ag_check_class. */
static AG_CLASS face_class = {0,
                              "AG_FACE",
                              0,
                              sizeof(AG_FACE),
                              messages,
                              {.check = ag_face_check,
                               .check_report = ag_face_check_report,
                               .compare = ag_face_compare,
                               .copy = ag_face_copy_m,
                               .create = ag_face_create,
                               .free = ag_face_free,
                               .print = ag_face_print,
                               .read = ag_face_read,
                               .write = ag_face_write,
                               .next = face_next,
                               .prev = face_prev,
                               .owner = face_owner,
                               .child = face_child,
                               .count = face_count,
                               .mem_size = face_mem_size,
                               .draw = face_draw,
                               .box = ag_face_box,
                               .box_invalidate = face_box_invalidate,
                               .get_box = face_get_box,
                               .set_box = face_set_box,
                               .dim = face_dim,
                               .mirror = face_mirror,
                               .scale = face_scale,
                               .transform = face_transform,
                               .translate = face_translate,
                               .closest_param = face_closest_param,
                               .domain = face_domain,
                               .n_params = 2,
                               .pt_on = face_pt_on,
                               .param_class.s = face_param_class,
                               .eval.s = face_eval,
                               .n_spans.s = face_n_spans,
                               .breaks.s = face_breaks,
                               .isocurve = ag_face_isocurve_m}};

/* The 5 is the same number run_check gives to ag_check_class, and the two have to change together. */
AG_CLASS** ag_register_face(AG_CLASS** table) { return ag_class_register(table, &face_class, AG_FACE_ID, 5); }
