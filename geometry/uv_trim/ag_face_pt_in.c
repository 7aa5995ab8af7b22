/* Points of the parameter plane against a face's trimming loops: the
 * parity of the upward ray's crossings with each loop, the outer loop first
 * and the holes after it, and the dyadic fractions the inner-point search
 * steps through. */
#include <math.h>

#include "geometry/topology/ag_uv_trim_internal.h"

/* A missing box excludes nothing, and a point exactly on a side counts as within. */
static int outside_box(const AG_BOX* box, double u, double v)
{
    return box && (u < box->min[0] || u > box->max[0] || v < box->min[1] || v > box->max[1]);
}

/* Answers 1 on the face's side of the loop: inside the outer loop, or outside a hole. A negative
   count from an edge is no parity, so it is passed on at once. */
int ag_bnd_pt_in(double u, double v, AG_TEDGE* te0, int outer, int* err)
{
    *err = 0;
    if (!te0)
        return outer ? 0 : 1;
    AG_BOX* bbox = te0->owner ? ag_box(te0->owner) : NULL;
    if (outside_box(bbox, u, v))
        return outer ? 0 : 1;
    double tol = 1e-10;
    if (bbox)
        tol *= fmax(1.0, 0.5 * fabs(bbox->max[0] + bbox->min[0]) + (bbox->max[0] - bbox->min[0]));
    int sum = 0;
    AG_TEDGE* te = te0;
    do {
        AG_BOX* box = te->pedge ? ag_box(te->pedge) : NULL;
        /* An edge wholly below v cannot meet the upward ray; only u gets slack, for vertices at
           the ends. */
        if (box && v <= box->max[1] && box->min[0] - tol <= u && u <= box->max[0] + tol) {
            int status = 0;
            int c = ag_te_ray_crossings(u, v, te, &status);
            if (status)
                *err = 1;
            if (c < 0)
                return c;
            sum += c;
        }
        te = te->next;
    } while (te && te != te0);
    /* A hole flips the parity: one crossing gives (1 + 1) % 2 = 0, two give (2 + 1) % 2 = 1. */
    return (sum + (outer ? 0 : 1)) % 2;
}

int ag_bnds_pt_in(double u, double v, AG_BOUNDARY* bnd, int* err)
{
    *err = 0;
    if (!bnd)
        return 1;
    if (outside_box(ag_box(bnd), u, v))
        return 0;
    int r = ag_bnd_pt_in(u, v, bnd->te0, 1, err);
    for (AG_BOUNDARY* hole = bnd->next; hole && hole != bnd && r > 0; hole = hole->next) {
        if (outside_box(ag_box(hole), u, v))
            continue;
        /* The callee clears its flag, so a hole gets its own and an earlier error survives. */
        int e = 0;
        r = ag_bnd_pt_in(u, v, hole->te0, 0, &e);
        if (e)
            *err = 1;
    }
    return r;
}

int ag_face_pt_in(AG_FACE* face, double u, double v, int* err)
{
    *err = 0;
    return face ? ag_bnds_pt_in(u, v, face->ob, err) : 0;
}

/* For n = 5, c is 8 and b is 4, giving (10 - 8 - 1) / 8 = 1/8; 6 to 8 give 3/8, 5/8 and 7/8. */
double ag_subdiv_frac(int n)
{
    if (n < 2)
        return 0.5;
    double c = 1.0;
    while (c < n)
        c *= 2.0;
    double b = 0.5 * c;
    return (2.0 * n - 2.0 * b - 1.0) / c;
}
