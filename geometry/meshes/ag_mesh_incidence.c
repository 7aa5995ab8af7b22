/* Incidences of mesh elements: the vertex's edge array (room in steps of
 * 8) and the edge's face array (room in steps of 2), growing and shrinking
 * as elements are made and freed, and the queries over them. */
#include <string.h>

#include "geometry/meshes/ag_mesh_internal.h"

int ag_round_up(int a, int b) { return b > 0 ? (a + b - 1) / b * b : a; }

/* Appends item to an array of count entries with room round_up(count,
 * step); a full array first grows by step entries. */
static int array_append(void*** parray, int count, int step, void* item)
{
    if (count % step == 0) {
        size_t old_bytes = (size_t)count * sizeof(void*);
        void** grown = ag_alloc(old_bytes + (size_t)step * sizeof(void*));
        if (!grown)
            return -1;
        if (count > 0)
            memcpy(grown, *parray, old_bytes);
        memset(grown + count, 0, (size_t)step * sizeof(void*));
        if (*parray) {
            void* old = *parray;
            ag_dealloc(&old, old_bytes);
        }
        *parray = grown;
    }
    (*parray)[count] = item;
    return 0;
}

int ag_mesh_array_remove(void*** parray, int* pcount, int step, void* item)
{
    int count = *pcount;
    void** array = *parray;
    for (int i = count - 1; i >= 0; --i) {
        if (array[i] != item)
            continue;
        int room = ag_round_up(count, step);
        --count;
        if (count == 0) {
            void* old = array;
            ag_dealloc(&old, (size_t)room * sizeof(void*));
            array = NULL;
            break;
        }
        if (count % step != 0) {
            memmove(array + i, array + i + 1, (size_t)(count - i) * sizeof(void*));
            array[count] = NULL;
        } else {
            void** smaller = ag_alloc((size_t)count * sizeof(void*));
            if (!smaller)
                return -1;
            memcpy(smaller, array, (size_t)i * sizeof(void*));
            memcpy(smaller + i, array + i + 1, (size_t)(count - i) * sizeof(void*));
            void* old = array;
            ag_dealloc(&old, (size_t)room * sizeof(void*));
            array = smaller;
        }
    }
    *parray = array;
    *pcount = count;
    return 0;
}

AG_MESHEDGE* ag_mesh_new_edge(AG_MESHVERTEX* v0, AG_MESHVERTEX* v1)
{
    if (!v0 || !v1 || v0->edgecnt >= AG_MESH_MAX_COUNT || v1->edgecnt + (v0 == v1) >= AG_MESH_MAX_COUNT)
        return NULL;
    AG_MESHEDGE* me = ag_create(AG_MESHEDGE_ID);
    if (!me)
        return NULL;
    me->vertex[0] = v0;
    me->vertex[1] = v1;
    AG_MESHVERTEX* ends[2] = {v0, v1};
    for (int k = 0; k < 2; ++k) {
        if (array_append((void***)&ends[k]->edge, ends[k]->edgecnt, AG_MESH_EDGE_STEP, me) != 0) {
            ag_free(&me);
            return NULL;
        }
        ++ends[k]->edgecnt;
    }
    return me;
}

AG_MESHFACE* ag_mesh_new_face(AG_MESHEDGE* e0, int r0, AG_MESHEDGE* e1, int r1, AG_MESHEDGE* e2, int r2)
{
    if (!e0 || !e1 || !e2)
        return NULL;
    AG_MESHEDGE* edges[3] = {e0, e1, e2};
    for (int k = 0; k < 3; ++k)
        if (edges[k]->facecnt + 3 > AG_MESH_MAX_COUNT)
            return NULL;
    AG_MESHFACE* mf = ag_create(AG_MESHFACE_ID);
    if (!mf)
        return NULL;
    mf->reverse0 = r0 != 0;
    mf->reverse1 = r1 != 0;
    mf->reverse2 = r2 != 0;
    for (int k = 0; k < 3; ++k) {
        mf->edge[k] = edges[k];
        if (array_append((void***)&edges[k]->face, edges[k]->facecnt, AG_MESH_FACE_STEP, mf) != 0) {
            ag_free(&mf);
            return NULL;
        }
        ++edges[k]->facecnt;
    }
    return mf;
}

AG_MESHEDGE* ag_mesh_find_edge(AG_MESHVERTEX* v, AG_MESHVERTEX* w)
{
    if (!v || !v->edge)
        return NULL;
    for (int i = v->edgecnt - 1; i >= 0; --i) {
        AG_MESHEDGE* me = v->edge[i];
        if (me && ((me->vertex[0] == v && me->vertex[1] == w) || (me->vertex[0] == w && me->vertex[1] == v)))
            return me;
    }
    return NULL;
}

int ag_mv_label(const AG_MESHVERTEX* mv) { return mv ? mv->label : 0; }
int ag_me_label(const AG_MESHEDGE* me) { return me ? me->label : 0; }
int ag_mf_label(const AG_MESHFACE* mf) { return mf ? mf->label : 0; }

int ag_mv_set_coords(const double* P, AG_MESHVERTEX* mv)
{
    if (!mv)
        return -1;
    if (P)
        ag_v_copy(P, mv->P, 3);
    else
        ag_v_zero(mv->P, 3);
    if (mv->type != 0)
        mv->flag = 1;
    return 0;
}

int ag_mv_get_coords(const AG_MESHVERTEX* mv, double* out)
{
    if (!mv || !out)
        return -1;
    ag_v_copy(mv->P, out, 3);
    return 0;
}

int ag_mv_get_object(const AG_MESHVERTEX* mv, void** object, double* params)
{
    if (!mv || mv->type == 0 || !object || !params)
        return -1;
    *object = mv->object;
    params[0] = mv->param[0];
    params[1] = mv->param[1];
    return 0;
}

int ag_me_vertices(const AG_MESHEDGE* me, AG_MESHVERTEX** v0, AG_MESHVERTEX** v1)
{
    if (!me || (v0 && !me->vertex[0]) || (v1 && !me->vertex[1]))
        return -1;
    if (v0)
        *v0 = me->vertex[0];
    if (v1)
        *v1 = me->vertex[1];
    return 0;
}

int ag_me_end_pts(const AG_MESHEDGE* me, double* p0, double* p1)
{
    if (!me || ag_mv_get_coords(me->vertex[0], p0) != 0 || ag_mv_get_coords(me->vertex[1], p1) != 0)
        return -1;
    return 0;
}

int ag_me_set_end_pts(const double* p0, const double* p1, AG_MESHEDGE* me)
{
    if (!me || ag_mv_set_coords(p0, me->vertex[0]) != 0 || ag_mv_set_coords(p1, me->vertex[1]) != 0)
        return -1;
    return 0;
}

int ag_mesh_face_reversed(const AG_MESHFACE* mf, int k)
{
    return k == 0 ? mf->reverse0 : k == 1 ? mf->reverse1 : mf->reverse2;
}

AG_MESHVERTEX* ag_mesh_face_edge_start(const AG_MESHFACE* mf, int k)
{
    const AG_MESHEDGE* me = mf->edge[k];
    return me ? me->vertex[ag_mesh_face_reversed(mf, k)] : NULL;
}

AG_MESHVERTEX* ag_mesh_face_edge_end(const AG_MESHFACE* mf, int k)
{
    const AG_MESHEDGE* me = mf->edge[k];
    return me ? me->vertex[1 - ag_mesh_face_reversed(mf, k)] : NULL;
}

int ag_mf_get(const AG_MESHFACE* mf, AG_MESHEDGE** e0, int* r0, AG_MESHEDGE** e1, int* r1, AG_MESHEDGE** e2, int* r2)
{
    if (!mf)
        return -1;
    AG_MESHEDGE** e[3] = {e0, e1, e2};
    int* r[3] = {r0, r1, r2};
    for (int k = 0; k < 3; ++k) {
        if (e[k])
            *e[k] = mf->edge[k];
        if (r[k])
            *r[k] = ag_mesh_face_reversed(mf, k);
    }
    return 0;
}

int ag_mf_vertices(const AG_MESHFACE* mf, AG_MESHVERTEX** c0, AG_MESHVERTEX** c1, AG_MESHVERTEX** c2)
{
    if (!mf || !mf->edge[0] || !mf->edge[1] || !mf->edge[2])
        return -1;
    if (c0)
        *c0 = ag_mesh_face_edge_start(mf, 2);
    if (c1)
        *c1 = ag_mesh_face_edge_start(mf, 0);
    if (c2)
        *c2 = ag_mesh_face_edge_end(mf, 0);
    return 0;
}

int ag_mf_corner_pts(const AG_MESHFACE* mf, double* P0, double* P1, double* P2)
{
    AG_MESHVERTEX *c0, *c1, *c2;
    if (ag_mf_vertices(mf, &c0, &c1, &c2) != 0 || ag_mv_get_coords(c0, P0) != 0 || ag_mv_get_coords(c1, P1) != 0 ||
        ag_mv_get_coords(c2, P2) != 0)
        return -1;
    return 0;
}

int ag_mf_set_corner_pts(const double* P0, const double* P1, const double* P2, AG_MESHFACE* mf)
{
    AG_MESHVERTEX *c0, *c1, *c2;
    if (ag_mf_vertices(mf, &c0, &c1, &c2) != 0 || ag_mv_set_coords(P0, c0) != 0 || ag_mv_set_coords(P1, c1) != 0 ||
        ag_mv_set_coords(P2, c2) != 0)
        return -1;
    return 0;
}

int ag_mf_vertex_labels(const AG_MESHFACE* mf, int* a, int* b, int* c)
{
    AG_MESHVERTEX *c0 = NULL, *c1 = NULL, *c2 = NULL;
    *a = *b = *c = 0;
    if (ag_mf_vertices(mf, &c0, &c1, &c2) != 0 || !c0 || !c1 || !c2)
        return -4;
    *a = mf->edge[2]->facecnt > 1 ? -c0->label : c0->label;
    *b = mf->edge[0]->facecnt > 1 ? -c1->label : c1->label;
    *c = mf->edge[1]->facecnt > 1 ? -c2->label : c2->label;
    if (c2->label == 0)
        return -3;
    if (c1->label == 0)
        return -2;
    if (c0->label == 0)
        return -1;
    return 0;
}

int ag_mf_flip(AG_MESHFACE* mf)
{
    if (!mf)
        return -1;
    AG_MESHEDGE* e1 = mf->edge[1];
    mf->edge[1] = mf->edge[2];
    mf->edge[2] = e1;
    unsigned r1 = mf->reverse1, r2 = mf->reverse2;
    mf->reverse0 = !mf->reverse0;
    mf->reverse1 = !r2;
    mf->reverse2 = !r1;
    return 0;
}
