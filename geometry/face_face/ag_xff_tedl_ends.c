/* What every new edge record learns after it is made: the old trimming
 * edges its ends lie on (from the crossing vertices at its 3D curve's
 * ends), which way it runs, and the reversal of a record or a pair. */
#include <math.h>

#include "geometry/ag_xff_driver.h"

#include "geometry/ag_curve.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"

#define EACH_TEDL(t, first) for (AG_TEDL* t = (first); t; t = t->next == (first) ? NULL : t->next)

/* sin(0.5 degree): the angle within which a vertex's direction names an
 * edge end. */
#define XFF_ANGTOL 8.7265354983739347e-3

static void swap_int(int* a, int* b)
{
    int t = *a;
    *a = *b;
    *b = t;
}

static void swap_dbl(double* a, double* b)
{
    double t = *a;
    *a = *b;
    *b = t;
}

void ag_tedl_reverse(AG_TEDL* tedl)
{
    if (tedl->te) {
        if (tedl->te->pedge)
            ag_crv_reverse(tedl->te->pedge);
        tedl->te->revedge = !tedl->te->revedge;
    }
    swap_dbl(&tedl->t0, &tedl->t1);
    swap_dbl(&tedl->pt0, &tedl->pt1);
    swap_dbl(&tedl->tw_t0, &tedl->tw_t1);
    swap_dbl(&tedl->tw_uv0[0], &tedl->tw_uv1[0]);
    swap_dbl(&tedl->tw_uv0[1], &tedl->tw_uv1[1]);
    swap_int(&tedl->V_id0, &tedl->V_id1);
    swap_int(&tedl->eonf0, &tedl->eonf1);
    swap_int(&tedl->ff_tan0, &tedl->ff_tan1);
    AG_TEDGE* o = tedl->ote0;
    tedl->ote0 = tedl->ote1;
    tedl->ote1 = o;
}

/* The pair's 3D curve: on A's tedge or its twin. */
static AG_CURVE* pair_curve(const AG_TEDL* a)
{
    if (!a->te)
        return NULL;
    if (a->te->edge)
        return (AG_CURVE*)a->te->edge;
    return a->te->twin ? (AG_CURVE*)a->te->twin->edge : NULL;
}

/* The unit tangent of crv at its start (end 0, right-sided) or end (end
 * 1, left-sided); 0 when it cannot be had. */
static int end_tangent(AG_CURVE* crv, int end, double* T, double* t)
{
    double dom[2];
    if (ag_crv_domain(crv, dom) < 0)
        return 0;
    *t = dom[end];
    if (ag_crv_eval_tan_signed(0, *t, crv, T) < 0)
        return 0;
    return ag_v_unit(T, 3);
}

/* The vertex at the start (end 0, tanflag < 0) or end (end 1, > 0). A
 * vertex describing the same curve in the other sense (the other sign,
 * its T against the curve's) also names the end, *reversed then 1: the
 * vertices of an old edge lying in the other face run along that edge,
 * whichever way the constructor's curve (along N_B x N_A) runs. */
static AG_XFF_VTX* end_vertex(const AG_XFF_PAIR* pair, const AG_TEDL* a, int end, int* reversed)
{
    AG_CURVE* crv = pair_curve(a);
    double T[3], t;
    *reversed = 0;
    if (!crv || !end_tangent(crv, end, T, &t))
        return NULL;
    const int id = end ? a->V_id1 : a->V_id0;
    AG_XFF_VTX* v = ag_xff_vtx_find(id, end ? 1 : -1, T, pair->verts, XFF_ANGTOL);
    if (v)
        return v;
    ag_v_neg(T, T, 3);
    v = ag_xff_vtx_find(id, end ? -1 : 1, T, pair->verts, XFF_ANGTOL);
    *reversed = v != NULL;
    return v;
}

void ag_tedl_set_ends(const AG_XFF_PAIR* pair, AG_TEDL* ringA, AG_TEDL* ringB)
{
    AG_TEDL* b = ringB;
    EACH_TEDL(a, ringA)
    {
        if (!b)
            break;
        int reversed = 0;
        AG_XFF_VTX* v = end_vertex(pair, a, 0, &reversed);
        if (v) {
            a->ote0 = v->teA;
            a->t0 = v->tA;
            a->eonf0 = v->bflagA;
            b->ote0 = v->teB;
            b->t0 = v->tB;
            b->eonf0 = v->bflagB;
        }
        v = end_vertex(pair, a, 1, &reversed);
        if (v) {
            a->ote1 = v->teA;
            a->t1 = v->tA;
            a->eonf1 = v->bflagA;
            b->ote1 = v->teB;
            b->t1 = v->tB;
            b->eonf1 = v->bflagB;
        }
        b = b->next;
    }
}

/* 1 when the transversal vertex lies on an old edge of either face that
 * runs along its T: an old edge lying in the other face, whose vertices'
 * flags follow that edge's sense, not the sides of the crossing. */
static int along_old_edge(const AG_XFF_VTX* v)
{
    if (v->tan != 0)
        return 0;
    for (int side = 0; side < 2; ++side) {
        AG_TEDGE* te = side ? v->teB : v->teA;
        double T[3];
        if ((side ? v->bflagB : v->bflagA) && te && ag_te_edge(te) &&
            ag_eval_unit_tan(side ? v->tB : v->tA, ag_te_edge(te), T) >= 0 &&
            fabs(ag_v_dot(T, v->T, 3)) > 1.0 - XFF_ANGTOL)
            return 1;
    }
    return 0;
}

void ag_tedl_orient(const AG_XFF_PAIR* pair, AG_TEDL* ringA, AG_TEDL* ringB)
{
    AG_TEDL* b = ringB;
    EACH_TEDL(a, ringA)
    {
        if (!b)
            break;
        AG_TEDL* next_b = b->next;
        /* A vertex met only in the other sense names the old edge but not
         * the sides: its flags follow the old edge's own sense. */
        int reversed = 0;
        AG_XFF_VTX* v = end_vertex(pair, a, 0, &reversed);
        if (!v || reversed)
            v = end_vertex(pair, a, 1, &reversed);
        if (reversed || (v && along_old_edge(v)))
            v = NULL;
        int revA = v ? v->revA : pair->faceA->flipnorm;
        int revB = v ? v->revB : !pair->faceB->flipnorm;
        if (revA)
            ag_tedl_reverse(a);
        if (revB)
            ag_tedl_reverse(b);
        b = next_b;
    }
}

/* D = unit(N_B x N_A) at the (u, v) of both pcurves at parameter t of the
 * 3D curve; 0 when a normal is missing or they are parallel. */
static int cross_dir(const AG_TEDL* a, const AG_TEDL* b, AG_FACE* fA, AG_FACE* fB, double t, double* D)
{
    double uvA[3], uvB[3], NA[3], NB[3];
    if (!a->te->pedge || !b->te->pedge)
        return 0;
    if (ag_crv_pt_at(a->te->pedge, t, uvA) != 0 || ag_crv_pt_at(b->te->pedge, t, uvB) != 0)
        return 0;
    if (!ag_srf_unit_normal(uvA[0], uvA[1], fA->srf, 0, NA) || !ag_srf_unit_normal(uvB[0], uvB[1], fB->srf, 0, NB))
        return 0;
    ag_v_cross(NB, NA, D);
    if (sqrt(ag_v_dot(D, D, 3)) <= sqrt(ldexp(1.0, -52)))
        return 0;
    return ag_v_unit(D, 3);
}

int ag_xff_edge_dir_ok(const AG_TEDL* tedlA, const AG_TEDL* tedlB, AG_FACE* fA, AG_FACE* fB)
{
    AG_CURVE* crv = pair_curve(tedlA);
    if (!crv || !tedlB->te)
        return 1;
    double D[3], T[3], t;
    int found = 0;
    for (int end = 0; end < 2 && !found; ++end) {
        if (end ? tedlA->ff_tan1 : tedlA->ff_tan0)
            continue;
        found = end_tangent(crv, end, T, &t) && cross_dir(tedlA, tedlB, fA, fB, t, D);
    }
    if (!found)
        return 1;
    if (fA->flipnorm != fB->flipnorm)
        ag_v_neg(D, D, 3);
    return ag_v_dot(D, T, 3) >= 0;
}

/* Both members of the pair turned: the 3D curve once, both pcurves, the
 * ids and tangency flags of A copied to B. */
static void pair_turn(AG_TEDL* a, AG_TEDL* b)
{
    AG_CURVE* crv = pair_curve(a);
    if (crv)
        ag_crv_reverse(crv);
    if (a->te->pedge)
        ag_crv_reverse(a->te->pedge);
    if (b->te && b->te->pedge)
        ag_crv_reverse(b->te->pedge);
    swap_int(&a->V_id0, &a->V_id1);
    swap_int(&a->ff_tan0, &a->ff_tan1);
    b->V_id0 = a->V_id0;
    b->V_id1 = a->V_id1;
    b->ff_tan0 = a->ff_tan0;
    b->ff_tan1 = a->ff_tan1;
}

void ag_xff_orient_special(int a, int b, AG_TEDL* ringA, AG_TEDL* ringB, AG_FACE* fA, AG_FACE* fB)
{
    int cone = a == 3 || b == 3;
    int plane = a == 1 || b == 1;
    if (!cone || plane)
        return;
    AG_TEDL* tb = ringB;
    EACH_TEDL(ta, ringA)
    {
        if (!tb)
            break;
        if (ta->te && !ag_xff_edge_dir_ok(ta, tb, fA, fB))
            pair_turn(ta, tb);
        tb = tb->next;
    }
}
