/* A point strictly inside a trimmed face: isolines of u at dyadic fractions
 * of the loops' box, the longest interval between consecutive crossings,
 * and a point a little past its middle; isolines of v when no u isoline
 * gives one. */
#include "geometry/ag_uv_trim.h"

static void list_free(AG_CP_LIST** list)
{
    if (*list)
        ag_free(list);
}

/* The loops' box in (u, v); 0 when no loop has one. */
static int loops_box(AG_BOUNDARY* first, double* mn, double* mx)
{
    int any = 0;
    AG_BOUNDARY* b = first;
    while (b) {
        AG_BOX* box = ag_box(b);
        if (box) {
            for (int i = 0; i < 2; ++i) {
                mn[i] = any && mn[i] < box->min[i] ? mn[i] : box->min[i];
                mx[i] = any && mx[i] > box->max[i] ? mx[i] : box->max[i];
            }
            any = 1;
        }
        b = b->next;
        if (b == first)
            break;
    }
    return any;
}

/* One isoline of direction a at x: 1 with the point when its longest
 * crossing interval is long enough. */
static int try_isoline(AG_FACE* face, int a, double x, double tol, double* u, double* v, int* err)
{
    AG_CP_LIST *cross = NULL, *touch = NULL;
    int status = 0;
    /* Both answer 0: what goes wrong comes back in status. */
    if (a == 0)
        (void)ag_bnds_isoline_u(x, face->ob, &cross, &touch, &status);
    else
        (void)ag_bnds_isoline_v(x, face->ob, &cross, &touch, &status);
    if (status)
        *err = 1;
    double lo = 0.0, hi = 0.0;
    int found = ag_cpl_longest_pair(cross, &lo, &hi, tol);
    list_free(&cross);
    list_free(&touch);
    if (!found)
        return 0;
    double inner = 0.48 * lo + 0.52 * hi;
    *u = a == 0 ? x : inner;
    *v = a == 0 ? inner : x;
    return 1;
}

int ag_face_inner_pt(AG_FACE* face, double* u, double* v, double tol, int* err)
{
    *err = 0;
    double mn[2], mx[2];
    if (!face || !face->ob || !loops_box(face->ob, mn, mx))
        return 0;
    static const int last_n[2] = {16, 128};
    for (int a = 0; a < 2; ++a)
        for (int n = 2; n <= last_n[a]; ++n) {
            double f = n <= 8 ? 0.98 : 1.0;
            double x = mn[a] + ag_subdiv_frac(n) * (mx[a] - mn[a]) * f;
            if (try_isoline(face, a, x, tol, u, v, err))
                return 1;
        }
    return 0;
}
