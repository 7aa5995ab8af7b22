/* The face among the pieces of a split that holds a new edge piece: by a
 * point of the piece inside the face, then by that point nudged either
 * way along u (a piece along a seam or a boundary has its point on the
 * edge of the face), and at last by the face whose boundary has an edge
 * end nearest to the piece's start. */
#include "geometry/ag_curve.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/splitting/ag_x_crv_face.h"
#include "geometry/topology/ag_topo_internal.h"

#include <math.h>

/* Where along the piece its inside point is taken. */
static const double AT_PIECE = 0.375;
/* The nudge along u, as a share of the surface's u range. */
static const double NUDGE = 0.001;

static int in_face(AG_FACE* f, double u, double v)
{
    int err = 0;
    return ag_face_pt_in(f, u, v, &err) == 1 && !err;
}

static int holds(AG_FACE* f, const double* uv)
{
    if (in_face(f, uv[0], uv[1]))
        return 1;
    double U[2], V[2];
    if (ag_srf_domain(f->srf, U, V) != 0)
        return 0;
    double du = NUDGE * (U[1] - U[0]);
    return in_face(f, uv[0] + du, uv[1]) && in_face(f, uv[0] - du, uv[1]);
}

/* The squared distance from P to the nearest end of an edge of f's real
 * boundaries (seams and loops of unknown type left out); HUGE_VAL for none. */
static double nearest_end2(AG_FACE* f, const double* P)
{
    double best = HUGE_VAL;
    AG_BOUNDARY* b = f->ob;
    for (int i = ag_topo_ring_count(b); i > 0; --i, b = b->next) {
        if (b->btype < 0)
            continue;
        AG_TEDGE* te = b->te0;
        for (int k = ag_topo_ring_count(te); k > 0; --k, te = te->next) {
            AG_CURVE* edge = (AG_CURVE*)ag_te_edge(te);
            double E[3];
            if (!edge || ag_te_is_seam(te) || ag_crv_end_pt(edge, te->revedge ? 0 : 1, E) != 0)
                continue;
            best = fmin(best, ag_v_dist2(E, P, 3));
        }
    }
    return best;
}

int ag_tedl_locate_face(AG_FACE* first, int n, AG_TEDGE* piece, AG_FACE** found)
{
    *found = NULL;
    if (!first || !piece || !piece->pedge || n < 1)
        return 0;
    if (n == 1) {
        *found = first;
        return 1;
    }
    double d[2], uv[3] = {0, 0, 0};
    if (ag_crv_domain(piece->pedge, d) != 0 || ag_crv_pt_at(piece->pedge, (1 - AT_PIECE) * d[0] + AT_PIECE * d[1], uv))
        return 0;
    AG_FACE* f = first;
    for (int i = 0; i < n; ++i, f = f->next)
        if (holds(f, uv)) {
            *found = f;
            return 1;
        }
    AG_CURVE* edge = (AG_CURVE*)ag_te_edge(piece);
    double P[3];
    if (!edge || ag_crv_end_pt(edge, 0, P) != 0)
        return 0;
    double best = HUGE_VAL;
    f = first;
    for (int i = 0; i < n; ++i, f = f->next) {
        double e = nearest_end2(f, P);
        if (e < best) {
            best = e;
            *found = f;
        }
    }
    return *found ? -1 : 0;
}
