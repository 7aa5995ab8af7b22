/* Sorted lists of one-dimensional points: the crossing values an isoline
 * collects, and the longest of their consecutive pairs. */
#include "geometry/ag_uv_trim.h"

int ag_cpl_insert_value(double value, AG_CP_LIST** plist)
{
    if (!plist)
        return 1;
    if (!*plist && !(*plist = ag_cpl_new(NULL, NULL, 0, 1)))
        return 0;
    AG_CP_LIST* list = *plist;
    AG_CPOINT* at = list->cp1;
    while (at && at->P[0] < value)
        at = at->next;
    /* Equal values: the new one goes after the first of them. */
    AG_CPOINT *prev = at ? (at->P[0] == value ? at : at->prev) : list->cpn, *next = prev ? prev->next : list->cp1;
    AG_CPOINT* cp = ag_cpoint_new(next, prev, 1);
    if (!cp)
        return 0;
    cp->P[0] = value;
    if (!prev)
        list->cp1 = cp;
    if (!next)
        list->cpn = cp;
    ++list->n;
    return 1;
}

int ag_cpl_longest_pair(AG_CP_LIST* list, double* lo, double* hi, double tol)
{
    if (!list || list->n < 2 || list->n % 2)
        return 0;
    double best = -1.0;
    for (AG_CPOINT* a = list->cp1; a && a->next; a = a->next->next) {
        AG_CPOINT* b = a->next;
        double d = 0.0;
        for (int i = 0; i < list->dim; ++i)
            d += (b->P[i] - a->P[i]) * (b->P[i] - a->P[i]);
        if (d > best) {
            best = d;
            *lo = a->P[0];
            *hi = b->P[0];
        }
    }
    return best >= tol ? 1 : 0;
}
