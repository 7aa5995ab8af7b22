/*
 * Cuts a surface in two at a parameter, and lays a surface's knots out as a spline. The split
 * works on the caller's own surface: it inserts the cut knot, copies the result, then clips the
 * original to the low side and the copy to the high side, so both pieces end on the same knot
 * value. The knot splines walk from the corner node in step with the new spline's nodes.
 */
#include "geometry/compact/ag_srf_operations.h"

#include <cstring>
#include <new>

#include "geometry/ag_surface_edit.h"

namespace {

AG_SPLINE* knotSpline(const AG_SURFACE* srf, int dim, bool u)
{
    if (!srf || dim < 0)
        return nullptr;
    if (dim == 0)
        dim = srf->dim;
    AG_SPLINE* bs = u ? ag_bs_alloc(dim, nullptr, nullptr, 0, srf->mu, srf->nu, srf->ratu, srf->formu)
                      : ag_bs_alloc(dim, nullptr, nullptr, 0, srf->mv, srf->nv, srf->ratv, srf->formv);
    if (!bs)
        return nullptr;
    const AG_SNODE* nd = ag_srf_corner(srf);
    const double* last = nullptr;
    AG_CNODE* prev = nullptr;
    for (AG_CNODE* q = ag_bs_first_node(bs); q && nd; q = q->next, nd = u ? nd->unext : nd->vnext) {
        const double* k = u ? nd->u : nd->v;
        // Sharing is judged by the address of the knot, not its value: nodes that point at one
        // double get one shared spline knot, while equal values stored apart stay apart.
        if (prev && k == last) {
            q->t = prev->t;
        } else {
            ag_cnode_set_knot(q, *k);
            if (!q->t) {
                ag_bs_free(reinterpret_cast<void**>(&bs));
                return nullptr;
            }
        }
        last = k;
        prev = q;
    }
    return bs;
}

}  // namespace

extern "C" {

AG_SPLINE* ag_srf_knot_bs_u(const AG_SURFACE* srf, int dim) { return knotSpline(srf, dim, true); }
AG_SPLINE* ag_srf_knot_bs_v(const AG_SURFACE* srf, int dim) { return knotSpline(srf, dim, false); }

int ag_srf_split_at(double x, int direction, AG_SURFACE** psrf, AG_SURFACE** second)
{
    if (direction != 1 && direction != 2)
        return -1;
    if (!psrf || !*psrf)
        return -2;
    AG_SURFACE* srf = *psrf;
    if (ag_type(srf) != AG_SURFACE_ID)
        return -3;
    if (second)
        *second = nullptr;
    double du[2], dv[2];
    if (ag_srf_domain(srf, du, dv) != 0)
        return -1;
    const bool u = direction == 1;
    const double a = u ? du[0] : dv[0], b = u ? du[1] : dv[1];
    // Absolute for domains shorter than 1, relative above: [0, 200] gives 2e-8.
    const double tol = b - a < 1.0 ? 1e-10 : (b - a) * 1e-10;
    if (x <= a + tol) {
        if (second)
            *second = srf;
        *psrf = nullptr;
        return 0;
    }
    if (x >= b - tol)
        return 0;
    const int degree = u ? srf->mu : srf->mv;
    // Read before clipping, because the flags are written back to both pieces afterwards. In the
    // cut direction the low piece keeps bit 1 and the high piece bit 2, so 3 splits into 1 and 2;
    // the other direction's value goes to both.
    const int pole = u ? srf->poleu : srf->polev, otherPole = u ? srf->polev : srf->poleu;
    if ((u ? ag_srf_insert_knot_u : ag_srf_insert_knot_v)(x, degree, srf, tol) < 0)
        return -1;
    // The insertion may have snapped x onto a knot within tol: cut there.
    for (AG_SNODE* nd = srf->node0; nd; nd = u ? nd->unext : nd->vnext) {
        const double k = u ? *nd->u : *nd->v;
        if (k >= x - tol && k <= x + tol) {
            x = k;
            break;
        }
    }
    AG_SURFACE* below = srf;
    AG_SURFACE* above = static_cast<AG_SURFACE*>(ag_srf_copy_data(srf, nullptr));
    if (!above)
        return -1;
    const double lowBelow[2] = {du[0], dv[0]}, highBelow[2] = {u ? x : du[1], u ? dv[1] : x};
    const double lowAbove[2] = {u ? x : du[0], u ? dv[0] : x}, highAbove[2] = {du[1], dv[1]};
    ag_srf_clip_uv_box(lowBelow, highBelow, below);
    ag_srf_clip_uv_box(lowAbove, highAbove, above);
    (u ? below->poleu : below->polev) = pole & 1;
    (u ? above->poleu : above->polev) = pole & 2;
    (u ? below->polev : below->poleu) = otherPole;
    (u ? above->polev : above->poleu) = otherPole;
    if (second)
        *second = above;
    else
        ag_srf_free(reinterpret_cast<void**>(&above));
    return 0;
}

}  // extern "C"
