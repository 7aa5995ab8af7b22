/* The face pairs of two faces or shells with their crossing vertices: the
 * points where each side's trimming edges meet the other side's faces,
 * the vertices built where boundaries meet and, in full, those where an
 * edge runs along the other side's face. The step before new edges are
 * made per face pair. */
#include "geometry/ag_xff_driver.h"

#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_topology.h"

#define PAIRS_ERR 6897

/* Reports a vertex step that failed (detail as declared) and answers 1. */
static int fail(int detail, int* err)
{
    ag_call_error_fn(PAIRS_ERR, detail, 904, 2, err);
    return 1;
}

int ag_xff_face_pairs(void* ob1, void* ob2, double tol, int full, int* count, AG_FFX_PAIRS* pairs, int* err)
{
    if (*err)
        return 1;
    AG_XEF_SET* set1 = ag_xef_set_new(NULL);
    AG_XEF_SET* set2 = ag_xef_set_new(NULL);
    int failed = 0;
    if (!set1 || !set2) {
        failed = fail(1, err);
        goto done;
    }
    /* Their failures come in err, read below. */
    (void)ag_xff_te_face_crossings(ob1, ob2, tol, 1, set1, err);
    (void)ag_xff_te_face_crossings(ob2, ob1, tol, 1, set2, err);
    if (*err) {
        failed = 1;
        goto done;
    }
    /* Between two shells every face meeting an edge joins in, so where
     * edges of both sides cross, each twin side starts its own curves
     * (coplanar owner sides would otherwise hide the crossing ones). */
    const int both_shells = *(const int*)ob1 == AG_SHELL_ID && *(const int*)ob2 == AG_SHELL_ID;
    /* A point whose vertex cannot be built costs only its own records
     * where another vertex stands at its place (at a cone's apex lying in
     * the other face, the vertex-on-face builder finds no direction, and
     * the curves through the apex still start from the apex side's other
     * points); one with no vertex at its place, or a vertex lost for want
     * of memory, fails the step. */
    int unbuilt = ag_ffx_bnd_verts(set1, set2, count, pairs, both_shells);
    if (pairs->lost) {
        failed = fail(1, err);
        goto done;
    }
    if (unbuilt) {
        failed = fail(3, err);
        goto done;
    }
    if (full) {
        ag_xff_pairs_prune(pairs);
        int status = 0;
        /* Their failures come in status; a null node only means an empty
         * list. */
        (void)ag_ffx_overlap_verts(set1, set2, count, pairs, 0, &status);
        if (!status)
            (void)ag_ffx_overlap_verts(set2, set1, count, pairs, 1, &status);
        if (pairs->lost)
            failed = fail(1, err);
        else if (status)
            failed = fail(2, err);
    }
done:
    ag_xef_set_free(&set1);
    ag_xef_set_free(&set2);
    return failed;
}
