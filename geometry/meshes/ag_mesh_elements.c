/* Record methods of the mesh's vertices, edges and faces: create, copy,
 * free (which cascades from a vertex to its edges and from an edge to its
 * faces), check, compare, print and the streams. */
#include <string.h>

#include "geometry/meshes/ag_mesh_internal.h"

/* ---- Messages -------------------------------------------------------------- */

static const char* const mv_check_texts[] = {
    "0: 23 (number of valid AG_MESHVERTEX ag_check() messages)",
    "1: class record is corrupt",
    "2: ->edgecnt is negative",
    "3: ->edgecnt is positive and ->edge array is NULL",
    "4: ->edgecnt is zero and ->edge is not NULL",
    "5: ->edgecnt is positive and ->edge[] is not an array of mesh edges",
    "6: neither ->edge[]->v[0] nor ->edge[]->v[1] equals vertex",
    "7: ->edge[] has multiply listed edges that are not loops",
    "8: ->edge[] is a loop that is not listed twice.",
    "9: ->prev is NULL",
    "10: ->next is NULL",
    "11: ->prev->next is not equal to vertex",
    "12: ->next->prev is not equal to vertex",
    "13: ->type == 1 and ->object is not a 1 parameter object",
    "14: ->type == 2 and ->object is not a 2 parameter object",
    "15: ->type > 2 is illegal",
    "16: ->type == 1 and ag_domain() failed",
    "17: ->type == 2 and ag_domain() failed",
    "18: ->on_seam = 1 or 2 but vertex is not on a seam",
    "19: ->singular = 1 but vertex not at a bottom singular point",
    "20: ->singular = 2 but vertex not at a right singular point",
    "21: ->singular = 3 but vertex not at a top singular point",
    "22: ->singular = 4 but vertex not at a left singular point",
    "23: illegal ->singular value",
};
/* mv_compare returns these numbers directly, so their order is also the order of its tests. */
static const char* const mv_compare_texts[] = {
    "0: 7 (number of valid AG_MESHVERTEX ag_compare() messages)",
    "1: coordinates differ",
    "2: ->edgecnt values differ",
    "3: ->label values differ",
    "4: ->type values differ",
    "5: ->flag values differ",
    "6: ->on_seam values differ",
    "7: ->singular values differ",
};
/* Check texts first, compare texts second, as the class record expects in all the element classes. */
static const char* const* const mv_messages[] = {mv_check_texts, mv_compare_texts};

/* Texts 2 to 6 concern vertex[0] and 7 to 11 repeat them for vertex[1]. run_me_check computes the
   number with an offset of 5, so the two groups have to stay in step. */
static const char* const me_check_texts[] = {
    "0: 18 (number of valid AG_MESHEDGE ag_check() messages)",
    "1: The AG_MESHEDGE class record has been corrupted.",
    "2: ->vertex[0] is NULL",
    "3: ->vertex[0] is not a mesh vertex object",
    "4: ->vertex[0]->edge is a NULL array",
    "5: ->vertex[0]->edgecount < 1",
    "6: ->vertex[0]->edge[] does not reference edge",
    "7: ->vertex[1] is NULL",
    "8: ->vertex[1] is not a mesh vertex object",
    "9: ->vertex[1]->edge is a NULL array",
    "10: ->vertex[1]->edgecount < 1",
    "11: ->vertex[1]->edge[] does not reference edge",
    "12: ->facecnt is negative",
    "13: ->facecnt is zero and ->face is not NULL",
    "14: ->facecnt is positive and ->face is not an array of faces",
    "15: ->face[] is not an array of mesh faces",
    "16: none of ->face[]->edge[0..2] equals edge",
    "17: ->ag_end0 has illegal value",
    "18: ->at_end1 has illegal value",
};
static const char* const me_compare_texts[] = {
    "0: 12 (number of valid AG_MESHEDGE ag_compare() messages)",
    "1: ->vertex[0]'s differ",
    "2: ->vertex[1]'s differ",
    "3: ->facecnt's differ",
    "4: ->label's differ",
    "5: ->radial's differ",
    "6: ->at_end0's differ",
    "7: ->at_end1's differ",
    "8: ->on_tedge's differ",
    "9: ->tangent0's differ",
    "10: ->tangent1's differ",
    "11: ->tangent0 = 1 and ->tangent[0][...]'s differ",
    "12: ->tangent1 = 1 and ->tangent[1][...]'s differ",
};
static const char* const* const me_messages[] = {me_check_texts, me_compare_texts};

/* Each edge has four texts in the same order, 2 to 5, 6 to 9 and 10 to 13, followed by one text
   for each corner. run_mf_check computes the numbers from the edge index, so no text may be
   inserted inside a group. */
static const char* const mf_check_texts[] = {
    "0: 16 (number of valid AG_MESHFACE ag_check() messages)",
    "1: The AG_MESHFACE class record has been corrupted.",
    "2: ->edge[0] is NULL",
    "3: ->edge[0] is not a mesh edge object",
    "4: ->edge[0]->face is NULL",
    "5: ->edge[0]->face[] list does not contain face",
    "6: ->edge[1] is NULL",
    "7: ->edge[1] is not a mesh edge object",
    "8: ->edge[1]->face is NULL",
    "9: ->edge[1]->face[] list does not contain face",
    "10: ->edge[2] is NULL",
    "11: ->edge[2] is not a mesh edge object",
    "12: ->edge[2]->face is NULL",
    "13: ->edge[2]->face[] list does not contain face",
    "14: end of ->edge[0] != start of ->edge[1]",
    "15: end of ->edge[1] != start of ->edge[2]",
    "16: end of ->edge[2] != start of ->edge[0]",
};
static const char* const mf_compare_texts[] = {
    "0: 7 (number of valid AG_MESHFACE ag_compare() messages)",
    "1: different ->label",
    "2: different ->reverse0",
    "3: different ->reverse1",
    "4: different ->reverse2",
    "5: different ->edge[0]",
    "6: different ->edge[1]",
    "7: different ->edge[2]",
};
static const char* const* const mf_messages[] = {mf_check_texts, mf_compare_texts};

/* ---- Create and construct ------------------------------------------------------ */

void ag_mv_init(AG_MESHVERTEX* mv)
{
    /* Gives the record its type id and makes it a ring of one. Coordinates, object and parameters
       are not set, and an edge array already there is dropped without being freed. */
    mv->type_id = AG_MESHVERTEX_ID;
    mv->next = mv->prev = mv;
    mv->label = 0;
    mv->edgecnt = 0;
    mv->type = 0;
    mv->singular = 0;
    mv->on_seam = 0;
    mv->flag = 0;
    mv->edge = NULL;
}

static void* mv_create(void)
{
    AG_MESHVERTEX* mv = ag_alloc(sizeof *mv);
    if (!mv)
        return NULL;
    /* Clears what ag_mv_init leaves alone, such as the coordinates and the object. */
    memset(mv, 0, sizeof *mv);
    ag_mv_init(mv);
    return mv;
}

/* Without P the vertex is made at the origin. It belongs to no mesh until it is added to one. */
AG_MESHVERTEX* ag_mv_new(const double* P)
{
    AG_MESHVERTEX* mv = ag_create(AG_MESHVERTEX_ID);
    if (mv && P)
        ag_v_copy(P, mv->P, 3);
    return mv;
}

static void* me_create(void)
{
    AG_MESHEDGE* me = ag_alloc(sizeof *me);
    if (!me)
        return NULL;
    /* A new edge has no vertices and no faces. Like the other elements it starts as a ring of one,
       which unlink_ring takes as "in no ring". */
    memset(me, 0, sizeof *me);
    me->type_id = AG_MESHEDGE_ID;
    me->next = me->prev = me;
    return me;
}

static void* mf_create(void)
{
    AG_MESHFACE* mf = ag_alloc(sizeof *mf);
    if (!mf)
        return NULL;
    /* A new face has three null edges and no reverse flags set. */
    memset(mf, 0, sizeof *mf);
    mf->type_id = AG_MESHFACE_ID;
    mf->next = mf->prev = mf;
    return mf;
}

/* An array of null entries with room for count in steps of step. */
static int null_array(void*** parray, int count, int step)
{
    *parray = NULL;
    /* No entries means no array. The checks hold vertices and edges to this: a count of 0 with an
       array is reported as a fault. */
    if (count == 0)
        return 0;
    /* The room is rounded up from the count, and the free methods compute it again the same way.
       The step used here must therefore be the one used for freeing, or the sizes would not match.
       If the step were 4, a count of 5 would get room for 8. */
    size_t bytes = (size_t)ag_round_up(count, step) * sizeof(void*);
    if (!(*parray = ag_alloc(bytes)))
        return -1;
    memset(*parray, 0, bytes);
    return 0;
}

/* Copies carry the element's own fields; the links are left null for the
 * mesh copy to fill. */
static void* mv_copy(void* ob)
{
    AG_MESHVERTEX* src = ob;
    /* An attached vertex is made anew on its object, its point evaluated again. */
    AG_MESHVERTEX* mv = src->type == 1   ? ag_mv_new_on_curve(src->object, src->param[0])
                        : src->type == 2 ? ag_mv_new_on_srf(src->object, src->param[0], src->param[1])
                                         : ag_mv_new(src->P);
    if (!mv)
        return NULL;
    /* The constructor sets the point and, for an attached vertex, its place on the object; the
       remaining fields are carried over here. */
    mv->label = src->label;
    mv->flag = src->flag;
    mv->on_seam = src->on_seam;
    mv->singular = src->singular;
    /* edgecnt is set only after the array exists, so a failure here frees a vertex that claims no
       edges. */
    if (null_array((void***)&mv->edge, src->edgecnt, AG_MESH_EDGE_STEP) != 0) {
        ag_free(&mv);
        return NULL;
    }
    mv->edgecnt = src->edgecnt;
    return mv;
}

/* Copies all fields except the two vertices and the faces. The face array gets its full length
   with null entries, so the mesh copy only has to fill them in. */
static void* me_copy(void* ob)
{
    AG_MESHEDGE* src = ob;
    AG_MESHEDGE* me = ag_create(AG_MESHEDGE_ID);
    if (!me)
        return NULL;
    me->label = src->label;
    me->radial = src->radial;
    me->on_tedge = src->on_tedge;
    me->at_end0 = src->at_end0;
    me->at_end1 = src->at_end1;
    me->tangent0 = src->tangent0;
    me->tangent1 = src->tangent1;
    me->flag = src->flag;
    me->spare = src->spare;
    memcpy(me->tangent, src->tangent, sizeof me->tangent);
    if (null_array((void***)&me->face, src->facecnt, AG_MESH_FACE_STEP) != 0) {
        ag_free(&me);
        return NULL;
    }
    me->facecnt = src->facecnt;
    return me;
}

/* The reverse flags are copied although the edges are still null. They describe the edges by
   position, so the mesh copy must put the copies back in the same three places. */
static void* mf_copy(void* ob)
{
    AG_MESHFACE* src = ob;
    AG_MESHFACE* mf = ag_create(AG_MESHFACE_ID);
    if (!mf)
        return NULL;
    mf->label = src->label;
    mf->reverse0 = src->reverse0;
    mf->reverse1 = src->reverse1;
    mf->reverse2 = src->reverse2;
    mf->flag = src->flag;
    return mf;
}

/* ---- Free ------------------------------------------------------------------------ */

static void unlink_ring(void* ob)
{
    /* Every element record starts with the type id, next and prev. */
    AG_MESHFACE* x = ob;
    /* An element alone in its ring, or one with a broken link, has no neighbours to mend. Only the
       neighbours are changed; the head pointer in the mesh is not known here, which is why
       mesh_free moves it on beforehand. */
    if (x->next && x->next != x && x->prev) {
        x->prev->next = x->next;
        x->next->prev = x->prev;
    }
    x->next = x->prev = x;
}

static int mf_free(void** pob)
{
    AG_MESHFACE* mf = *pob;
    int result = 0;
    /* Takes the face out of its ring and out of the face array of each of its edges, so that
       nothing still points to it. The edges themselves stay, even when this was their last face. */
    unlink_ring(mf);
    for (int k = 0; k < 3; ++k) {
        AG_MESHEDGE* me = mf->edge[k];
        if (!me)
            continue;
        /* The count goes through an int because the removal takes a pointer to one; the result is
           stored back into the edge. */
        int count = me->facecnt;
        if (me->face && ag_mesh_array_remove((void***)&me->face, &count, AG_MESH_FACE_STEP, mf) != 0)
            result = -1;
        me->facecnt = (unsigned)count;
    }
    ag_dealloc(pob, sizeof *mf);
    return result;
}

/* Frees the faces that use the edge first, then takes the edge out of its ring and its vertices. A
   face cannot exist without one of its sides, so it goes with the edge, while the vertices stay. */
static int me_free(void** pob)
{
    AG_MESHEDGE* me = *pob;
    int result = 0, cleared = 0;
    /* Runs from the end so that entries cleared below i are met later. A null entry is expected as
       long as cleared is above 0; any other null entry is a fault and gives -1. */
    for (int i = me->facecnt - 1; i >= 0; --i) {
        AG_MESHFACE* mf = me->face ? me->face[i] : NULL;
        if (!mf) {
            if (cleared > 0)
                --cleared;
            else
                result = -1;
            continue;
        }
        /* The face's links to this edge are cut before it is freed. Otherwise mf_free would remove
           the face from the very array that is being walked here. It still removes it from its
           other edges. */
        for (int k = 0; k < 3; ++k)
            if (mf->edge[k] == me)
                mf->edge[k] = NULL;
        /* Without clearing the second entry, the loop would come back to a face that is already
           freed. */
        for (int j = 0; j < i; ++j) /* a face using this edge twice is listed twice */
            if (me->face[j] == mf) {
                me->face[j] = NULL;
                ++cleared;
            }
        ag_free(&mf);
    }
    /* facecnt has not changed during the walk, so it still gives the size the array was allocated
       with. */
    if (me->face) {
        void* p = me->face;
        ag_dealloc(&p, (size_t)ag_round_up(me->facecnt, AG_MESH_FACE_STEP) * sizeof(void*));
    }
    /* The edge leaves its ring before its vertices forget it; both have to be done before the
       memory is released. */
    unlink_ring(me);
    for (int k = 0; k < 2; ++k) {
        AG_MESHVERTEX* mv = me->vertex[k];
        /* A vertex that is being freed has set this link to null in mv_free, so its array is left
           alone while mv_free walks it. */
        if (!mv || !mv->edge)
            continue;
        int count = mv->edgecnt;
        if (ag_mesh_array_remove((void***)&mv->edge, &count, AG_MESH_EDGE_STEP, me) != 0)
            result = -1;
        mv->edgecnt = (unsigned)count;
        if (me->vertex[1 - k] == mv) /* a loop: both entries went at once */
            break;
    }
    ag_dealloc(pob, sizeof *me);
    return result;
}

/* Frees the vertex with its edges, and through them the faces. In a single triangle a, b, c,
   freeing a takes the sides ab and ca and the face; b, c and the side bc remain, and bc has no
   face any more. The object of an attached vertex is not freed. */
static int mv_free(void** pob)
{
    AG_MESHVERTEX* mv = *pob;
    int result = 0, cleared = 0;
    for (int i = mv->edgecnt - 1; i >= 0; --i) {
        AG_MESHEDGE* me = mv->edge ? mv->edge[i] : NULL;
        /* The same bookkeeping as in me_free: null entries are accepted only as often as
           duplicates were cleared. A copied vertex whose links were never filled in thus reports
           -1 but is still released. */
        if (!me) {
            if (cleared > 0)
                --cleared;
            else
                result = -1;
            continue;
        }
        /* With the link cut, me_free does not touch this vertex's edge array. It does still remove
           the edge from the vertex at the other end. */
        for (int k = 0; k < 2; ++k)
            if (me->vertex[k] == mv)
                me->vertex[k] = NULL;
        for (int j = 0; j < i; ++j) /* a loop is listed twice */
            if (mv->edge[j] == me) {
                mv->edge[j] = NULL;
                ++cleared;
            }
        if (ag_free(&me) != 0)
            result = -1;
    }
    if (mv->edge) {
        void* p = mv->edge;
        /* edgecnt is unchanged by the walk, so the rounded size equals the allocated one. */
        ag_dealloc(&p, (size_t)ag_round_up(mv->edgecnt, AG_MESH_EDGE_STEP) * sizeof(void*));
    }
    unlink_ring(mv);
    ag_dealloc(pob, sizeof *mv);
    return result;
}

/* ---- Check ------------------------------------------------------------------------ */

static int listed_times(void* const* array, int count, const void* item)
{
    /* Counts how often item occurs, which lets the callers tell a missing entry from a repeated
       one. It compares addresses only, so null or wrong entries do no harm. */
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += array[i] == item;
    return n;
}

static int run_mv_check(AG_MESHVERTEX* mv, int report, int level)
{
    AG_CHECK_RUN run = {mv, report, level, 0};
/* Records failure n and leaves the function when ag_check_fail asks for it; otherwise the check
   goes on with the next test. It uses the local variable run, so it works only in the three check
   functions. */
#define FAIL(n)                           \
    do {                                  \
        if (ag_check_fail(&run, (n)))     \
            return ag_check_result(&run); \
    } while (0)
    /* The base class, name and size must be those given in the class record and its registration
       at the end of the file. */
    if (ag_check_class(AG_MESHVERTEX_ID, AG_GOB_ID, "AG_MESHVERTEX", sizeof(AG_MESHVERTEX)))
        FAIL(1);
    /* Array and count have to agree in both directions: entries need an array, and no entries
       means a null one. */
    if (mv->edgecnt > 0 && !mv->edge)
        FAIL(3);
    else if (mv->edgecnt == 0 && mv->edge)
        FAIL(4);
    if (mv->edge) {
        for (int i = mv->edgecnt - 1; i >= 0; --i) {
            AG_MESHEDGE* me = mv->edge[i];
            /* The type is tested before vertex[] is read, because the entry may be another kind of
               object. The continue matters when the run goes on after a failure. */
            if (!me || !ag_isa(ag_type(me), AG_MESHEDGE_ID)) {
                FAIL(5);
                continue;
            }
            if (me->vertex[0] != mv && me->vertex[1] != mv)
                FAIL(6);
        }
        /* A second pass for the number of listings: an ordinary edge must occur once and a loop
           exactly twice, once for each end. An ordinary edge listed twice is met at both places,
           so failure 7 is raised twice when the run goes on. */
        for (int i = 0; i < (int)mv->edgecnt; ++i) {
            AG_MESHEDGE* me = mv->edge[i];
            if (!me || !ag_isa(ag_type(me), AG_MESHEDGE_ID))
                continue;
            int times = listed_times((void* const*)mv->edge, mv->edgecnt, me);
            int loop = me->vertex[0] == me->vertex[1];
            if (times > 1 && !loop)
                FAIL(7);
            else if (loop && times != 2)
                FAIL(8);
        }
    }
    if (!mv->prev)
        FAIL(9);
    if (!mv->next)
        FAIL(10);
    /* Each neighbour must point back at this vertex. A ring of one passes, since both links lead
       to itself. */
    if (mv->prev && mv->prev->next != mv)
        FAIL(11);
    if (mv->next && mv->next->prev != mv)
        FAIL(12);
    if (mv->type == 3)
        FAIL(15);
    if (mv->type == 1 || mv->type == 2) {
        int one = mv->type == 1;
        double domain[4];
        /* Type 1 needs an object with one parameter, such as a curve, and type 2 one with two. The
           domain is asked for only when the object has the right class. */
        if (!mv->object || !ag_isa(ag_type(mv->object), one ? AG_POB1_ID : AG_POB2_ID))
            FAIL(one ? 13 : 14);
        else if (ag_domain(mv->object, domain) != 0)
            FAIL(one ? 16 : 17);
    }
    /* Tested only for an attached vertex. */
    if (mv->type != 0 && mv->singular > 4)
        FAIL(23);
    return ag_check_result(&run);
}

static int run_me_check(AG_MESHEDGE* me, int report, int level)
{
    AG_CHECK_RUN run = {me, report, level, 0};
    if (ag_check_class(AG_MESHEDGE_ID, AG_POB1_ID, "AG_MESHEDGE", sizeof(AG_MESHEDGE)))
        FAIL(1);
    for (int k = 0; k < 2; ++k) {
        /* Shifts the numbers for the second vertex: a null vertex[0] is failure 2, and a null
           vertex[1] is 2 + 5 = 7. */
        int b = 5 * k;
        AG_MESHVERTEX* mv = me->vertex[k];
        if (!mv) {
            FAIL(2 + b);
            continue;
        }
        if (!ag_isa(ag_type(mv), AG_MESHVERTEX_ID)) {
            FAIL(3 + b);
            continue;
        }
        /* The link must hold both ways: the vertex named by the edge has to list the edge. The
           tests are chained so that the array is searched only when it is there and not empty. */
        if (!mv->edge)
            FAIL(4 + b);
        else if (mv->edgecnt < 1)
            FAIL(5 + b);
        else if (!listed_times((void* const*)mv->edge, mv->edgecnt, me))
            FAIL(6 + b);
    }
    if (me->facecnt == 0 && me->face)
        FAIL(13);
    if (me->facecnt > 0 && !me->face)
        FAIL(14);
    /* Each listed face must be a face and have this edge among its three sides. This is the other
       half of the test that run_mf_check makes from the face. */
    if (me->face) {
        for (int i = me->facecnt - 1; i >= 0; --i) {
            AG_MESHFACE* mf = me->face[i];
            if (!mf || !ag_isa(ag_type(mf), AG_MESHFACE_ID))
                FAIL(15);
            else if (mf->edge[0] != me && mf->edge[1] != me && mf->edge[2] != me)
                FAIL(16);
        }
    }
    /* Only 0, 1 and 2 have a meaning: no end, start and end of the parameter object, as me_print
       shows them. */
    if (me->at_end0 > 2)
        FAIL(17);
    if (me->at_end1 > 2)
        FAIL(18);
    return ag_check_result(&run);
}

static int run_mf_check(AG_MESHFACE* mf, int report, int level)
{
    AG_CHECK_RUN run = {mf, report, level, 0};
    if (ag_check_class(AG_MESHFACE_ID, AG_POB2_ID, "AG_MESHFACE", sizeof(AG_MESHFACE)))
        FAIL(1);
    /* Four numbers for each edge: for k = 2, a null edge is 2 + 8 = 10 and an edge that does not
       list the face is 5 + 8 = 13. */
    for (int k = 0; k < 3; ++k) {
        AG_MESHEDGE* me = mf->edge[k];
        if (!me)
            FAIL(2 + 4 * k);
        else if (!ag_isa(ag_type(me), AG_MESHEDGE_ID))
            FAIL(3 + 4 * k);
        else if (!me->face)
            FAIL(4 + 4 * k);
        else if (!listed_times((void* const*)me->face, me->facecnt, mf))
            FAIL(5 + 4 * k);
    }
    /* The corner test reads the vertices of all three edges, so it is left out unless all three
       are there and really are edges. */
    int usable = mf->edge[0] && mf->edge[1] && mf->edge[2];
    for (int k = 0; k < 3; ++k)
        if (usable && !ag_isa(ag_type(mf->edge[k]), AG_MESHEDGE_ID))
            usable = 0;
    if (usable) {
        /* The sides, taken in the direction the face uses them, must close: side 0 ends where side
           1 starts, and so on. For k = 2 the next side is 0, which gives failure 16. */
        for (int k = 0; k < 3; ++k)
            if (ag_mesh_face_edge_end(mf, k) != ag_mesh_face_edge_start(mf, (k + 1) % 3))
                FAIL(14 + k);
    }
    return ag_check_result(&run);
#undef FAIL
}

/* These wrappers differ only in the report argument: the plain form runs silently with level 0,
   the other passes on the caller's level. */
static int mv_check(void* ob) { return run_mv_check(ob, 0, 0); }
static int mv_check_report(void* ob, int level) { return run_mv_check(ob, 1, level); }
static int me_check(void* ob) { return run_me_check(ob, 0, 0); }
static int me_check_report(void* ob, int level) { return run_me_check(ob, 1, level); }
static int mf_check(void* ob) { return run_mf_check(ob, 0, 0); }
static int mf_check_report(void* ob, int level) { return run_mf_check(ob, 1, level); }

/* ---- Compare ----------------------------------------------------------------------- */

static int mv_compare(void* pa, void* pb)
{
    /* Returns the number of the first difference. The edges are compared by count only and not
       entered: edges compare their vertices, so entering them from here would never end. */
    AG_MESHVERTEX *a = pa, *b = pb;
    if (!ag_v_equal(a->P, b->P, 3))
        return 1;
    if (a->edgecnt != b->edgecnt)
        return 2;
    if (a->label != b->label)
        return 3;
    if (a->type != b->type)
        return 4;
    if (a->flag != b->flag)
        return 5;
    if (a->on_seam != b->on_seam)
        return 6;
    return a->singular != b->singular ? 7 : 0;
}

static int me_compare(void* pa, void* pb)
{
    AG_MESHEDGE *a = pa, *b = pb;
    /* Two null vertices count as equal and a single null one as a difference. When both are there,
       they are compared by content, so edges of two different meshes can be equal. */
    for (int k = 0; k < 2; ++k)
        if ((a->vertex[k] || b->vertex[k]) &&
            (!a->vertex[k] || !b->vertex[k] || ag_compare(a->vertex[k], b->vertex[k]) != 0))
            return 1 + k;
    /* Only the number of faces is compared, because mf_compare enters its edges and would lead
       back here. */
    if (a->facecnt != b->facecnt)
        return 3;
    if (a->label != b->label)
        return 4;
    if (a->radial != b->radial)
        return 5;
    if (a->at_end0 != b->at_end0)
        return 6;
    if (a->at_end1 != b->at_end1)
        return 7;
    if (a->on_tedge != b->on_tedge)
        return 8;
    if (a->tangent0 != b->tangent0)
        return 9;
    if (a->tangent1 != b->tangent1)
        return 10;
    /* The tangent0 flags are known to be equal at this point, so testing one of them is enough. A
       tangent whose flag is 0 is not compared. */
    if (a->tangent0 && !ag_v_equal(a->tangent[0], b->tangent[0], 3))
        return 11;
    if (a->tangent1 && !ag_v_equal(a->tangent[1], b->tangent[1], 3))
        return 12;
    return 0;
}

static int mf_compare(void* pa, void* pb)
{
    AG_MESHFACE *a = pa, *b = pb;
    if (a->label != b->label)
        return 1;
    /* Flags are compared before edges, so two faces with the same edges run in another direction
       answer 2, 3 or 4 and not 5 or more. */
    for (int k = 0; k < 3; ++k)
        if (ag_mesh_face_reversed(a, k) != ag_mesh_face_reversed(b, k))
            return 2 + k;
    /* Compares each edge by content and, through it, the two end vertices. Deeper it does not go,
       so the comparison ends. */
    for (int k = 0; k < 3; ++k)
        if ((a->edge[k] || b->edge[k]) && (!a->edge[k] || !b->edge[k] || ag_compare(a->edge[k], b->edge[k]) != 0))
            return 5 + k;
    return 0;
}

/* ---- Print ------------------------------------------------------------------------ */

static const char* flag_end(unsigned flag) { return flag ? " FLAG=1\n" : "\n"; }

static int mv_print(void* ob, int level)
{
    AG_MESHVERTEX* mv = ob;
    /* The print methods write nothing at level 0 or below. */
    if (level <= 0)
        return 0;
    ag_printf("vertex label: %6u  pointer: %p%s", (unsigned)mv->label, ob, flag_end(mv->flag));
    ag_printf("  coordinates:    [ %g %g %g ]\n", mv->P[0], mv->P[1], mv->P[2]);
    if (mv->type != 0) {
        const char* name = ag_type_name(ag_type(mv->object));
        ag_printf("  object: %p ( %s )  parameter: ( %g", mv->object, name ? name : "", mv->param[0]);
        /* The second parameter is printed for a surface. For a one parameter object it is printed
           only when that object is an AG_TEDGE, under another heading. */
        if (mv->type == 2)
            ag_printf(", %g", mv->param[1]);
        else if (ag_type(mv->object) == AG_TEDGE_ID)
            ag_printf(" ) ( pedge parameter: %g", mv->param[1]);
        ag_call_print_fn(" )\n");
    }
    /* Index 0 stands for singular = 1, hence the - 1 below; 0 means not singular and prints
       nothing. */
    static const char* const singular[] = {"bottom", "right", "top", "left"};
    if (mv->singular >= 1 && mv->singular <= 4)
        ag_printf("  singular = %u: %s singular point\n", (unsigned)mv->singular, singular[mv->singular - 1]);
    else if (mv->singular > 4)
        ag_call_print_fn("  singular = ILLEGAL VALUE\n");
    if (mv->on_seam == 1)
        ag_call_print_fn("  on_seam = 1: possible double point\n");
    else if (mv->on_seam == 2)
        ag_call_print_fn("  on_seam = 2: resolved double point\n");
    else if (mv->on_seam == 3)
        ag_call_print_fn("  on_seam = ILLEGAL VALUE\n");
    ag_printf("  %d edges in vertex's ->edge[] array\n", (int)mv->edgecnt);
    if (mv->edgecnt > 0) {
        ag_call_print_fn("    {");
        if (!mv->edge) {
            ag_call_print_fn(" NULL ->edge[] array!");
        } else {
            for (int i = 0; i < (int)mv->edgecnt; ++i) {
                AG_MESHEDGE* me = mv->edge[i];
                if (!me) {
                    ag_call_print_fn(" ?NULL!");
                    continue;
                }
                /* A minus marks an edge that starts at this vertex, a plus one that ends here and
                   a question mark one that does neither. The start is tested first, so a loop
                   shows a minus in both of its entries. */
                char sign = me->vertex[0] == mv ? '-' : me->vertex[1] == mv ? '+' : '?';
                /* An element without a label is shown by its address, so that it can still be told
                   from the others. */
                if (me->label)
                    ag_printf(" %ce%d", sign, me->label);
                else
                    ag_printf(" %ce(%p)", sign, (void*)me);
            }
        }
        ag_call_print_fn(" }\n");
    }
    return 0;
}

static void print_vertex_ref(const AG_MESHVERTEX* mv)
{
    if (!mv)
        ag_call_print_fn("  NULL vertex!");
    else if (mv->label)
        ag_printf("  v%d", mv->label);
    else
        ag_printf("  v(X%p)", (const void*)mv);
}

static int me_print(void* ob, int level)
{
    AG_MESHEDGE* me = ob;
    if (level <= 0)
        return 0;
    ag_printf("edge label: %6d  pointer: %p%s", me->label, ob, flag_end(me->flag));
    print_vertex_ref(me->vertex[0]);
    ag_call_print_fn("  to");
    print_vertex_ref(me->vertex[1]);
    ag_call_print_fn("\n");
    if (me->on_tedge)
        ag_call_print_fn("  on_tedge is TRUE\n");
    /* Brings the two fields into an array so that one loop can print both ends. */
    unsigned at_end[2] = {me->at_end0, me->at_end1};
    for (int k = 0; k < 2; ++k) {
        if (!at_end[k])
            continue;
        ag_printf("  at_end%d = %u: %s", k, at_end[k],
                  at_end[k] == 1   ? "(start of one parameter object)\n"
                  : at_end[k] == 2 ? "(end of one parameter object)\n"
                                   : "(ILLEGAL VALUE!)\n");
    }
    if (me->tangent0)
        ag_printf("  tangent0: %g %g %g", me->tangent[0][0], me->tangent[0][1], me->tangent[0][2]);
    if (me->tangent1)
        ag_printf("  tangent1: %g %g %g", me->tangent[1][0], me->tangent[1][1], me->tangent[1][2]);
    if (me->tangent0 || me->tangent1)
        ag_call_print_fn("\n");
    ag_printf("  %d faces in edge's ->face[] array.\n", (int)me->facecnt);
    if (me->facecnt > 0 && me->face) {
        ag_call_print_fn(me->radial ? "    (radially ordered) {" : "    {");
        for (int i = 0; i < (int)me->facecnt; ++i) {
            AG_MESHFACE* mf = me->face[i];
            if (!mf)
                continue;
            /* The question mark stays when the listed face does not have this edge among its
               sides. Otherwise plus means the face runs along the edge's own direction and minus
               against it. */
            char sign = '?';
            for (int k = 0; k < 3; ++k)
                if (mf->edge[k] == me)
                    sign = ag_mesh_face_reversed(mf, k) ? '-' : '+';
            if (mf->label)
                ag_printf(" %cf%d", sign, mf->label);
            else
                ag_printf(" %cf(X%p)", sign, (void*)mf);
        }
        ag_call_print_fn(" }\n");
    }
    return 0;
}

static int mf_print(void* ob, int level)
{
    AG_MESHFACE* mf = ob;
    if (level <= 0)
        return 0;
    ag_printf("face label %6d:  pointer: %p%s", mf->label, ob, flag_end(mf->flag));
    ag_call_print_fn("  {");
    for (int k = 0; k < 3; ++k) {
        AG_MESHEDGE* me = mf->edge[k];
        /* The sign has the same meaning as in me_print, but is seen from the face: minus for a
           side used backwards. */
        char sign = ag_mesh_face_reversed(mf, k) ? '-' : '+';
        if (!me)
            ag_call_print_fn("  NULL edge!");
        else if (me->label)
            ag_printf(" %ce%d", sign, me->label);
        else
            ag_printf(" %ce(X%p)", sign, (void*)me);
    }
    ag_call_print_fn(" }\n");
    return 0;
}

/* ---- Streams: the element's own fields, never its links --------------------------- */

static int mv_write(void* ob, void* stream)
{
    /* The record is the label, three coordinates and the number of edges, in this order; mv_read
       has to ask for them in the same one. An attachment to an object is not written. */
    AG_MESHVERTEX* mv = ob;
    int count = mv->edgecnt;
    if (ag_write_int32s(&mv->label, 1, stream) != 1 || ag_write_doubles(mv->P, 3, stream) != 3 ||
        ag_write_int32s(&count, 1, stream) != 1)
        return -1;
    return 0;
}

/* The count sizes an array of null entries; it must fit the 16-bit field. */
static int mv_read(void* stream, void* ob)
{
    /* Reads into a vertex that has no edge array yet, since the pointer is overwritten and not
       freed. Afterwards the edge entries are null, and whoever reads the mesh has to link them. */
    AG_MESHVERTEX* mv = ob;
    int count;
    if (ag_read_int32s(&mv->label, 1, stream) != 1 || ag_read_doubles(mv->P, 3, stream) != 3 ||
        ag_read_int32s(&count, 1, stream) != 1)
        return -1;
    /* The range is tested first, so a bad count from the stream never reaches the allocation.
       edgecnt is set last, which leaves it unchanged when the read fails. */
    if (count < 0 || count > AG_MESH_MAX_COUNT || null_array((void***)&mv->edge, count, AG_MESH_EDGE_STEP) != 0)
        return -1;
    mv->edgecnt = (unsigned)count;
    return 0;
}

static int me_write(void* ob, void* stream)
{
    AG_MESHEDGE* me = ob;
    /* The stream call needs the address of an int, so the flags are copied first. */
    int flags[2] = {me->tangent0, me->tangent1};
    if (ag_write_int32s(&me->label, 1, stream) != 1)
        return -1;
    /* A tangent follows its flag only when the flag is set. An edge without tangents is thus three
       integers long, and one with tangent0 alone has three doubles between its second and third
       integer. */
    for (int k = 0; k < 2; ++k) {
        if (ag_write_int32s(&flags[k], 1, stream) != 1 ||
            (flags[k] && ag_write_doubles(me->tangent[k], 3, stream) != 3))
            return -1;
    }
    return 0;
}

static int me_read(void* stream, void* ob)
{
    AG_MESHEDGE* me = ob;
    if (ag_read_int32s(&me->label, 1, stream) != 1)
        return -1;
    /* The flag decides whether three doubles follow, so a value other than 0 or 1 is refused
       before anything more is read. The flag is stored only once its tangent is in place. */
    for (int k = 0; k < 2; ++k) {
        int flag;
        if (ag_read_int32s(&flag, 1, stream) != 1 || (flag != 0 && flag != 1) ||
            (flag && ag_read_doubles(me->tangent[k], 3, stream) != 3))
            return -1;
        if (k == 0)
            me->tangent0 = (unsigned)flag;
        else
            me->tangent1 = (unsigned)flag;
    }
    return 0;
}

static int mf_write(void* ob, void* stream)
{
    /* A face writes its label only; the edges are links, and neither they nor the reverse flags
       are in the stream. */
    return ag_write_int32s(&((AG_MESHFACE*)ob)->label, 1, stream) == 1 ? 0 : -1;
}

static int mf_read(void* stream, void* ob)
{
    return ag_read_int32s(&((AG_MESHFACE*)ob)->label, 1, stream) == 1 ? 0 : -1;
}

/* ---- Links, children, sizes --------------------------------------------------------- */

static void* element_next(void* ob) { return ((AG_MESHFACE*)ob)->next; }
/* Uses the face type for all three kinds of element, which works because their records begin with
   the same fields. */
static void* element_prev(void* ob) { return ((AG_MESHFACE*)ob)->prev; }

/* Maps any index into 0 to count - 1, also a negative one: with count = 3, -1 gives (-1 + 3) % 3 =
   2 and 3 gives 0. The second % is needed because C keeps the sign in i % count. count must not be
   0. */
static int wrap_index(int i, int count) { return ((i % count) + count) % count; }

static void* mv_child(void* ob, int i)
{
    AG_MESHVERTEX* mv = ob;
    /* Testing the count first also keeps wrap_index from dividing by zero. */
    return mv->edgecnt && mv->edge ? mv->edge[wrap_index(i, mv->edgecnt)] : NULL;
}

static void* me_child(void* ob, int i)
{
    AG_MESHEDGE* me = ob;
    /* The children of an edge are its faces, going up in dimension, just as those of a vertex are
       its edges. */
    return me->facecnt && me->face ? me->face[wrap_index(i, me->facecnt)] : NULL;
}

static int mv_count(void* ob) { return (int)((AG_MESHVERTEX*)ob)->edgecnt; }
static int me_count(void* ob) { return (int)((AG_MESHEDGE*)ob)->facecnt; }

static int mv_mem_size(void* ob)
{
    AG_MESHVERTEX* mv = ob;
    /* Counts the room allocated for the edge array, not just the entries in use. */
    return (int)(sizeof *mv + (size_t)ag_round_up(mv->edgecnt, AG_MESH_EDGE_STEP) * sizeof(void*));
}

static int me_mem_size(void* ob)
{
    AG_MESHEDGE* me = ob;
    return (int)(sizeof *me + (size_t)me->facecnt * sizeof(void*));
}

static int mf_mem_size(void* ob)
{
    (void)ob;
    return (int)sizeof(AG_MESHFACE);
}

/* ---- Geometric slots shared by the three element classes -------------------------------- */

static AG_BOX* no_box(void* ob)
{
    (void)ob;
    return NULL;
}
/* There is no cached box to drop, so this succeeds without doing anything. */
static int no_box_invalidate(void* ob)
{
    (void)ob;
    return 0;
}
/* An element's box follows from its vertices and cannot be set from outside. */
static int refuse_set_box(void* ob, const double* min, const double* max)
{
    (void)ob, (void)min, (void)max;
    return -1;
}
/* Serves as the dimension for all three classes. */
static int three(void* ob)
{
    (void)ob;
    return 3;
}
/* Edges and faces carry no geometry of their own: their vertices do. */
static int keep_mirror(void* ob, const double* p, const double* n)
{
    (void)ob, (void)p, (void)n;
    return 0;
}
/* Answers success, not a refusal: apply_rings in the mesh asks every element and would turn a
   negative answer into a failure of the whole operation. */
static int keep_scale(void* ob, const double* p, double s)
{
    (void)ob, (void)p, (void)s;
    return 0;
}
static int keep_transform(void* ob, double** rows)
{
    (void)ob, (void)rows;
    return 0;
}
/* Moving an edge here as well as its vertices would move the shared points more than once, so only
   the vertices act. */
static int keep_translate(void* ob, const double* v)
{
    (void)ob, (void)v;
    return 0;
}
/* An edge is a single span between its two vertices. */
static int one_span(void* ob)
{
    (void)ob;
    return 1;
}
static void* no_split(void* ob, double t)
{
    (void)ob, (void)t;
    return NULL;
}
/* This slot and the next answer -1, so a face offers no closest point or point-on-face search,
   while the edge class does. */
static int mf_refuse_closest(void* ob, const double* p, double* t)
{
    (void)ob, (void)p, (void)t;
    return -1;
}
static int mf_refuse_pt_on(void* ob, const double* p, double tol, double* t)
{
    (void)ob, (void)p, (void)tol, (void)t;
    return -1;
}

/* The box and transform slots of an element without geometry of its own. */
#define FLAT_SLOTS(get_box_fn)                                                                            \
    .box = no_box, .box_invalidate = no_box_invalidate, .get_box = get_box_fn, .set_box = refuse_set_box, \
    .dim = three, .mirror = keep_mirror, .scale = keep_scale, .transform = keep_transform, .translate = keep_translate

/* The vertex is the class whose mirror, scale, transform and translate do real work; edges and
   faces use the keep_ functions. It has no parameters of its own, even when it is attached to an
   object. */
static AG_CLASS meshvertex_class = {0,
                                    "AG_MESHVERTEX",
                                    0,
                                    sizeof(AG_MESHVERTEX),
                                    mv_messages,
                                    {.check = mv_check,
                                     .check_report = mv_check_report,
                                     .compare = mv_compare,
                                     .copy = mv_copy,
                                     .create = mv_create,
                                     .free = mv_free,
                                     .print = mv_print,
                                     .read = mv_read,
                                     .write = mv_write,
                                     .next = element_next,
                                     .prev = element_prev,
                                     .child = mv_child,
                                     .count = mv_count,
                                     .mem_size = mv_mem_size,
                                     .draw = ag_mv_draw,
                                     .box = no_box,
                                     .box_invalidate = no_box_invalidate,
                                     .get_box = ag_mv_get_box,
                                     .set_box = refuse_set_box,
                                     .dim = three,
                                     .mirror = ag_mv_mirror,
                                     .scale = ag_mv_scale,
                                     .transform = ag_mv_transform,
                                     .translate = ag_mv_translate,
                                     .n_params = 0}};

/* An edge also acts as a one parameter object, so it fills the curve form, .c, of the slots that
   exist for both curves and surfaces. */
static AG_CLASS meshedge_class = {0,
                                  "AG_MESHEDGE",
                                  0,
                                  sizeof(AG_MESHEDGE),
                                  me_messages,
                                  {.check = me_check,
                                   .check_report = me_check_report,
                                   .compare = me_compare,
                                   .copy = me_copy,
                                   .create = me_create,
                                   .free = me_free,
                                   .print = me_print,
                                   .read = me_read,
                                   .write = me_write,
                                   .next = element_next,
                                   .prev = element_prev,
                                   .child = me_child,
                                   .count = me_count,
                                   .mem_size = me_mem_size,
                                   .draw = ag_me_draw,
                                   FLAT_SLOTS(ag_me_get_box),
                                   .closest_param = ag_me_closest_param,
                                   .domain = ag_me_domain,
                                   .n_params = 1,
                                   .pt_on = ag_me_pt_on,
                                   .param_class.c = ag_me_param_class,
                                   .eval.c = ag_me_eval,
                                   .n_spans.c = one_span,
                                   .breaks.c = ag_me_breaks,
                                   .split = no_split}};

/* A face acts as a two parameter object and fills the surface form, .s. It names no child or count
   slot, and C sets the slots left out to null. */
static AG_CLASS meshface_class = {0,
                                  "AG_MESHFACE",
                                  0,
                                  sizeof(AG_MESHFACE),
                                  mf_messages,
                                  {.check = mf_check,
                                   .check_report = mf_check_report,
                                   .compare = mf_compare,
                                   .copy = mf_copy,
                                   .create = mf_create,
                                   .free = mf_free,
                                   .print = mf_print,
                                   .read = mf_read,
                                   .write = mf_write,
                                   .next = element_next,
                                   .prev = element_prev,
                                   .mem_size = mf_mem_size,
                                   .draw = ag_mf_draw,
                                   FLAT_SLOTS(ag_mf_get_box),
                                   .closest_param = mf_refuse_closest,
                                   .domain = ag_mf_domain,
                                   .n_params = 2,
                                   .pt_on = mf_refuse_pt_on,
                                   .param_class.s = ag_mf_param_class,
                                   .eval.s = ag_mf_eval,
                                   .n_spans.s = ag_mf_n_spans,
                                   .breaks.s = ag_mf_breaks,
                                   .isocurve = ag_mf_isocurve}};

/* The id and the base given here must agree with those that run_mv_check passes to ag_check_class,
   or a sound vertex would be reported with failure 1. */
AG_CLASS** ag_register_meshvertex(AG_CLASS** table)
{
    return ag_class_register(table, &meshvertex_class, AG_MESHVERTEX_ID, AG_GOB_ID);
}

AG_CLASS** ag_register_meshedge(AG_CLASS** table)
{
    /* Registered under the one parameter class, so that an edge can be used where a curve is asked
       for. */
    return ag_class_register(table, &meshedge_class, AG_MESHEDGE_ID, AG_POB1_ID);
}

AG_CLASS** ag_register_meshface(AG_CLASS** table)
{
    /* Registered under the two parameter class, again with the same base as in the check. */
    return ag_class_register(table, &meshface_class, AG_MESHFACE_ID, AG_POB2_ID);
}
