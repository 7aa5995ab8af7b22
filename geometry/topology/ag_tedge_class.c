/* The trimming edge's record methods: create, copy, free (which hands a
 * shared 3D curve over to the twin), compare, print and the stream. */
#include <string.h>

#include "geometry/topology/ag_topo_internal.h"

/* Manages single trimming-edge records, from allocation to the byte stream. Copy starts from a
   created record and hands it to free when a curve cannot be copied. Compare looks at the curve an
   edge uses, own or shared, while copy, print and the stream work from the record's own pointer.
   Write and read keep the same order: optional edge, optional pedge, three integers, two
   tolerances. The ring, owner and twin links are neither copied nor streamed, so the caller sets
   them up afterwards. */
void* ag_te_create(void)
{
    AG_TEDGE* te = ag_alloc(sizeof *te);
    if (!te)
        return NULL;
    memset(te, 0, sizeof *te);
    te->type = AG_TEDGE_ID;
    /* -1 is the value compare accepts against any other gcon, and free puts a surviving twin back
       to it. */
    te->gcon = -1;
    return te;
}

/* A curve held by the twin is not copied, so such an edge yields a record with no edge;
   ag_te_list_copy can add it afterwards. */
void* ag_te_copy(void* ob)
{
    AG_TEDGE* src = ob;
    AG_TEDGE* te = ag_te_create();
    if (!te)
        return NULL;
    te->e_tol = src->e_tol;
    te->pe_tol = src->pe_tol;
    te->revedge = src->revedge;
    te->gcon = src->gcon;
    te->mono = src->mono;
    /* A null source curve is skipped. A failed copy leaves null in the zeroed record, so free can
       take it half filled. */
    if ((src->edge && !(te->edge = ag_copy(src->edge))) || (src->pedge && !(te->pedge = ag_copy(src->pedge)))) {
        ag_te_free((void**)&te);
        return NULL;
    }
    return te;
}

/* A null handle or null record counts as done. When a curve fails to free, the record is still
   released and -1 reports the failure. */
int ag_te_free(void** pte)
{
    AG_TEDGE* te = pte ? *pte : NULL;
    if (!te)
        return 0;
    /* The partner must never keep a link to this record; a shared curve
     * stays with the side that lives on. */
    if (te->twin && te->twin != te && te->twin->twin == te) {
        AG_TEDGE* twin = te->twin;
        twin->twin = NULL;
        twin->gcon = -1;
        if (!twin->edge) {
            twin->edge = te->edge;
            /* Without this the ag_free below would destroy the curve the twin has just taken over. */
            te->edge = NULL;
        }
    }
    te->twin = NULL;
    int result = 0;
    if (ag_free(&te->edge) != 0)
        result = -1;
    if (ag_free(&te->pedge) != 0)
        result = -1;
    /* The neighbours are not joined to one another: freeing B in a ring A, B, C leaves A's next
       and C's prev null. To keep the ring, take the record out and clear its own links first. */
    if (te->next && te->next != te)
        te->next->prev = NULL;
    if (te->prev && te->prev != te)
        te->prev->next = NULL;
    ag_dealloc(pte, sizeof(AG_TEDGE));
    return result;
}

/* The result numbers the first difference found, from 1 to 7; it gives no ordering. */
int ag_te_compare(void* pa, void* pb)
{
    AG_TEDGE *a = pa, *b = pb;
    if (!ag_v_equal(&a->e_tol, &b->e_tol, 1))
        return 1;
    if (!ag_v_equal(&a->pe_tol, &b->pe_tol, 1))
        return 2;
    if (a->revedge != b->revedge)
        return 3;
    /* With -1 on either side the values match: 1 against 2 returns 4, 1 against -1 goes on.
       Equality is therefore not transitive. */
    if (a->gcon != b->gcon && a->gcon != -1 && b->gcon != -1)
        return 4;
    if (a->mono != b->mono)
        return 5;
    if (ag_compare(ag_te_edge(a), ag_te_edge(b)) != 0)
        return 6;
    if (ag_compare(a->pedge, b->pedge) != 0)
        return 7;
    return 0;
}

/* The level is a depth: 0 prints nothing, 1 the fields, and 2 also the curves, which are printed
   at level 1. */
int ag_te_print(void* ob, int level)
{
    AG_TEDGE* te = ob;
    if (!te || level <= 0)
        return 0;
    ag_topo_sayf("tedge pointer: %p\n", ob);
    ag_topo_sayf("->next         %p\n", (void*)te->next);
    ag_topo_sayf("->prev         %p\n", (void*)te->prev);
    ag_topo_sayf("->owner        %p\n", (void*)te->owner);
    ag_topo_sayf("->edge         %p\n", te->edge);
    ag_topo_sayf("->pedge        %p\n", (void*)te->pedge);
    ag_topo_sayf("->e_tol        %f\n", te->e_tol);
    ag_topo_sayf("->pe_tol       %f\n", te->pe_tol);
    ag_topo_sayf("->revedge      %d\n", te->revedge);
    ag_topo_sayf("->gcon         %d\n", te->gcon);
    ag_topo_sayf("->mono         %d\n", te->mono);
    ag_topo_sayf("->twin         %p\n", (void*)te->twin);
    if (level == 1)
        return 0;
    int result = 0;
    double P[3];
    if (te->edge) {
        if (ag_print(te->edge, level - 1) != 0)
            result = -1;
    } else if (ag_te_singular_pt(te, 0, P)) {
        ag_topo_sayf("Singular twin edge at ( %g %g %g )\n", P[0], P[1], P[2]);
    }
    if (te->pedge && ag_print(te->pedge, level - 1) != 0)
        result = -1;
    return result;
}

static int is_pob1(const void* ob) { return ob && ag_isa(ag_type(ob), AG_POB1_ID); }

int ag_te_write(void* ob, void* stream)
{
    AG_TEDGE* te = ob;
    /* Both checks come before the first write, so a record refused here leaves the stream
       untouched. */
    if ((te->edge && !is_pob1(te->edge)) || (te->pedge && !is_pob1(te->pedge)))
        return -1;
    if (te->gcon < -2 || te->gcon > 2 || te->e_tol < 0.0 || te->pe_tol < 0.0)
        return -1;
    /* A curve borrowed from the twin is written as flag 0, as if absent. */
    int flag = te->edge ? 1 : 0;
    if (ag_write_int32s(&flag, 1, stream) != 1 || (flag && ag_write(te->edge, stream) != 0))
        return -1;
    flag = te->pedge ? 1 : 0;
    if (ag_write_int32s(&flag, 1, stream) != 1 || (flag && ag_write(te->pedge, stream) != 0))
        return -1;
    /* Any nonzero mono becomes 1, since read refuses values other than 0 and 1. */
    int ints[3] = {te->revedge, te->gcon, te->mono ? 1 : 0};
    double tols[2] = {te->e_tol, te->pe_tol};
    if (ag_write_int32s(ints, 3, stream) != 3 || ag_write_doubles(tols, 2, stream) != 2)
        return -1;
    return 0;
}

/* A nested one-parameter object announced by a flag of 0 or 1. */
static int read_optional_curve(void* stream, void** out)
{
    int flag = 0;
    if (ag_read_int32s(&flag, 1, stream) != 1 || (flag != 0 && flag != 1))
        return -1;
    /* The output is left as it was, so the caller must have set it to null. */
    if (!flag)
        return 0;
    *out = ag_read(stream);
    if (!*out)
        return -1;
    /* An object of the wrong type stays in the output even on -1, and the caller has to free it. */
    return is_pob1(*out) ? 0 : -1;
}

int ag_te_read(void* stream, void* ob)
{
    AG_TEDGE* te = ob;
    /* A ring of one, which free recognises and does not try to unlink. */
    te->next = te->prev = te;
    if (read_optional_curve(stream, &te->edge) != 0)
        return -1;
    void* pedge = NULL;
    int r = read_optional_curve(stream, &pedge);
    /* Stored before the result is tested, so that a rejected object is still reached when the
       record is freed. */
    te->pedge = pedge;
    if (r != 0)
        return -1;
    int ints[3];
    double tols[2];
    if (ag_read_int32s(ints, 3, stream) != 3 || ag_read_doubles(tols, 2, stream) != 2)
        return -1;
    /* The negated comparisons also turn away NaN, which a plain test for less than zero would let
       through. */
    if (ints[1] < -2 || ints[1] > 2 || (ints[2] != 0 && ints[2] != 1) || !(tols[0] >= 0.0) || !(tols[1] >= 0.0))
        return -1;
    te->revedge = ints[0];
    te->gcon = ints[1];
    te->mono = ints[2];
    te->e_tol = tols[0];
    te->pe_tol = tols[1];
    return 0;
}
