/* Piece ends that land on the inside of boundary edges within the
 * tolerance of each other are made one point, so that cutting the edges
 * leaves no sliver edge between them. */
#include "geometry/ag_curve.h"
#include "geometry/splitting/ag_x_crv_face.h"

#include <math.h>

#define INSIDE_EDGE 1e-10
#define SAME_UV 1e-9

typedef struct tedl_end {
    AG_TEDL* r;
    int end;
} tedl_end;

static AG_TEDGE* ote_of(tedl_end e) { return e.end ? e.r->ote1 : e.r->ote0; }
static double* pt_of(tedl_end e) { return e.end ? &e.r->pt1 : &e.r->pt0; }
static double* t_of(tedl_end e) { return e.end ? &e.r->t1 : &e.r->t0; }
static double* tw_t_of(tedl_end e) { return e.end ? &e.r->tw_t1 : &e.r->tw_t0; }
static double* tw_uv_of(tedl_end e) { return e.end ? e.r->tw_uv1 : e.r->tw_uv0; }

/* The end lies on the inside of its edge's (u, v) curve. */
static int inside_edge(tedl_end e)
{
    AG_TEDGE* ote = ote_of(e);
    double d[2];
    if (!ote || !ote->pedge || !e.r->te || !e.r->te->edge || !e.r->te->pedge || ag_crv_domain(ote->pedge, d) != 0)
        return 0;
    double t = *pt_of(e);
    return t > d[0] + INSIDE_EDGE && t < d[1] - INSIDE_EDGE;
}

static double dist3(const double* a, const double* b)
{
    return sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

/* The (u, v) point lies on the curve (within 1e-9): 1, 0 not, or
 * AG_CLOSEST_REFUSED when its closest point could not be looked for. */
static int on_curve(AG_CURVE* c, const double* uv)
{
    double t = 0.0, Q[3] = {0, 0, 0};
    int flag = 0;
    int found = ag_crv_closest_param(c, uv, &t, &flag);
    if (found == AG_CLOSEST_REFUSED)
        return AG_CLOSEST_REFUSED;
    if (found != 1 || ag_crv_pt_at(c, t, Q) != 0)
        return 0;
    return hypot(Q[0] - uv[0], Q[1] - uv[1]) <= SAME_UV;
}

/* Both ends moved; -1 when either could not be (memory). */
static int set_ends(AG_CURVE* edge, AG_CURVE* pedge, int end, const double* P, const double* uv)
{
    if (P && ag_crv_set_end_pt(edge, end, 0.0, P) < 0)
        return -1;
    if (uv && ag_crv_set_end_pt(pedge, end, 0.0, uv) < 0)
        return -1;
    return 0;
}

/* Moves end b onto end a (both on edges, within tol); 1 when moved, -1
 * when memory ran out (b's curves may then be moved in part). */
static int snap_pair(tedl_end a, tedl_end b, double tol)
{
    double PA[3] = {0, 0, 0}, PB[3] = {0, 0, 0}, uv[3] = {0, 0, 0};
    if (ag_crv_end_pt(a.r->te->edge, a.end, PA) != 0 || ag_crv_end_pt(b.r->te->edge, b.end, PB) != 0 ||
        ag_crv_end_pt(a.r->te->pedge, a.end, uv) != 0 || dist3(PA, PB) > tol)
        return 0;
    AG_TEDGE *ea = ote_of(a), *eb = ote_of(b);
    if (ea == eb) {
        if (set_ends(b.r->te->edge, b.r->te->pedge, b.end, PA, uv) < 0)
            return -1;
        *pt_of(b) = *pt_of(a);
        *t_of(b) = *t_of(a);
        *tw_t_of(b) = *tw_t_of(a);
        tw_uv_of(b)[0] = tw_uv_of(a)[0];
        tw_uv_of(b)[1] = tw_uv_of(a)[1];
        return 1;
    }
    if (ea->twin != eb)
        return 0;
    if (set_ends(b.r->te->edge, NULL, b.end, PA, NULL) < 0)
        return -1;
    /* The point on b's side: a's where the twins lie on one another in
     * (u, v); across a seam, a's moved over to the line of b's edge. */
    const int on = on_curve(eb->pedge, uv);
    if (on == AG_CLOSEST_REFUSED)
        return -1;
    if (!on) {
        AG_BOX *ba = ag_box(ea->pedge), *bb = ag_box(eb->pedge);
        if (ba && bb) {
            if (ba->max[0] - ba->min[0] > ba->max[1] - ba->min[1])
                uv[1] = bb->min[1];
            else
                uv[0] = bb->min[0];
        }
    }
    if (set_ends(NULL, b.r->te->pedge, b.end, NULL, uv) < 0)
        return -1;
    tw_uv_of(a)[0] = uv[0];
    tw_uv_of(a)[1] = uv[1];
    double t = *pt_of(b);
    int flag = 0;
    const int found = ag_crv_closest_param(eb->pedge, uv, &t, &flag);
    if (found == AG_CLOSEST_REFUSED)
        return -1;
    if (found == 1) {
        *tw_t_of(a) = t;
        *pt_of(b) = t;
    }
    return 1;
}

int ag_tedl_snap_on_te(AG_TEDL* ring, double tol)
{
    if (!ring)
        return 0;
    int moved = 0;
    AG_TEDL* a = ring;
    do {
        for (int ea = 0; ea < 2; ++ea) {
            tedl_end A = {a, ea};
            if (!inside_edge(A))
                continue;
            /* Every later end: the other end of a, then the records after a. */
            AG_TEDL* b = a;
            do {
                for (int eb = b == a ? ea + 1 : 0; eb < 2; ++eb) {
                    tedl_end B = {b, eb};
                    if (!inside_edge(B))
                        continue;
                    const int snapped = snap_pair(A, B, tol);
                    if (snapped < 0)
                        return -1;
                    moved += snapped;
                }
                b = b->next;
            } while (b != ring);
        }
        a = a->next;
    } while (a != ring);
    return moved;
}
