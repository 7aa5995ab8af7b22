/* How the closed-form curve/curve cases hand their results over: samples
 * of the distance keyed by the parameter on crvA, side codes read from
 * those samples, and the merge of a local ring into the header. */
#include "geometry/ag_intersect.h"

#include <math.h>

void ag_xcc_table_add(double ta, double tb, int swapped, double d, double* dist, int* n, double* par)
{
    double key = swapped ? tb : ta;
    if (*n == 0) {
        par[0] = key;
        dist[0] = d;
        *n = 1;
        return;
    }
    if (key > par[*n - 1] + AG_PARAM_TOL) {
        par[*n] = key;
        dist[*n] = d;
        ++*n;
        return;
    }
    for (int i = 0; i < *n; ++i) {
        if (fabs(par[i] - key) <= AG_PARAM_TOL) {
            if (d < dist[i])
                dist[i] = d;
            return;
        }
        if (par[i] > key + AG_PARAM_TOL) {
            for (int j = *n; j > i; --j) {
                par[j] = par[j - 1];
                dist[j] = dist[j - 1];
            }
            par[i] = key;
            dist[i] = d;
            ++*n;
            return;
        }
    }
}

void ag_xcc_set_from_to(AG_CCXD* points, double tol, const double* par, const double* dist, int n)
{
    AG_CCXD* p = points;
    while (p) {
        int i = 0;
        while (i < n && fabs(par[i] - p->s) > AG_PARAM_TOL)
            ++i;
        if (i == n)
            return;
        p->from = i == 0 ? -1 : dist[i - 1] > tol ? 1 : 0;
        p->to = i == n - 1 ? -1 : dist[i + 1] > tol ? 1 : 0;
        p = p->next == points ? NULL : p->next;
    }
}

void ag_xcc_merge(AG_XCC_HEADER* hdr, AG_CCXD** ppoints)
{
    AG_CCXD* p = ppoints ? *ppoints : NULL;
    while (p) {
        AG_CCXD* next = p->next == p ? NULL : p->next;
        ag_ccxd_insert(hdr, hdr->ccxd0, &p);
        p = next;
    }
    if (ppoints)
        *ppoints = NULL;
}
