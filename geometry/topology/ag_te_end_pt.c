/* The point where a tedge starts or ends, in its own running direction. */
#include "geometry/ag_kernel.h"
#include "geometry/ag_topology.h"

int ag_te_end_pt(AG_TEDGE* te, int end, double* P)
{
    double d[2];
    if (ag_domain(te, d) != 0)
        return 0;
    return (end ? ag_eval_pt_left(d[1], te, P) : ag_eval_pt(d[0], te, P)) >= 0;
}
