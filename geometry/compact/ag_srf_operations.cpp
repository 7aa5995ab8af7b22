#include "geometry/compact/ag_srf_operations.h"

#include <cstring>
#include <new>

#include "geometry/compact/compact_surface.h"

using kyAG::agCompactSurface;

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

// The part of a compact surface from span `first` to span `last` − 1 in one
// direction, as a new AG_SURFACE; null when memory runs out.
AG_SURFACE* slice(const agCompactSurface& cs, bool u, int first, int last)
{
    const int spans = last - first;
    agCompactSurface part(u ? spans : cs.nu, u ? cs.nv : spans, cs.mu, cs.mv, u ? 0 : cs.formu, u ? cs.formv : 0,
                          cs.dim, cs.inputRat);
    if (!part.buffer)
        return nullptr;
    for (int k = -cs.mu; k <= part.nu + cs.mu; ++k)
        *part.knotRefU(k) = cs.knotU(k + (u ? first : 0));
    for (int k = -cs.mv; k <= part.nv + cs.mv; ++k)
        *part.knotRefV(k) = cs.knotV(k + (u ? 0 : first));
    for (int j = 0; j < part.cvCountV; ++j)
        for (int i = 0; i < part.cvCountU; ++i)
            std::memcpy(part.cv(i, j), cs.cv(i + (u ? first : 0), j + (u ? 0 : first)), sizeof(double) * cs.dimh);
    return part.toSurface();
}

}  // namespace

extern "C" {

AG_SPLINE* ag_srf_knot_bs_u(const AG_SURFACE* srf, int dim) { return knotSpline(srf, dim, true); }
AG_SPLINE* ag_srf_knot_bs_v(const AG_SURFACE* srf, int dim) { return knotSpline(srf, dim, false); }

int ag_srf_draw_bounds(void* ob)
{
    int r = ag_srf_draw_isos(ob);
    double d[4];
    if (ag_domain(ob, d) != 0)
        return -1;
    const double values[4] = {d[0], d[1], d[2], d[3]};
    const int directions[4] = {1, 2, 1, 2};
    for (int k = 0; k < 4; ++k) {
        void* curve = ag_isocurve(ob, values[k], directions[k]);
        if (ag_draw(curve) != 0)
            r = -1;
        ag_free(&curve);
    }
    return r;
}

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
    if (u)
        ag_srf_insert_knot_u(x, degree, srf, tol);
    else
        ag_srf_insert_knot_v(x, degree, srf, tol);
    agCompactSurface cs(srf);
    if (!cs.buffer)
        return -1;
    // x now fills `degree` knots: the first piece ends at the first of
    // them, the second starts at the last.
    const int spans = u ? cs.nu : cs.nv;
    int at = 0;
    while (at < spans && (u ? cs.knotU(at) : cs.knotV(at)) < x - tol)
        ++at;
    int end = at;
    while (end + 1 < spans && (u ? cs.knotU(end + 1) : cs.knotV(end + 1)) <= x + tol)
        ++end;
    AG_SURFACE* below = slice(cs, u, 0, at);
    AG_SURFACE* above = slice(cs, u, end, spans);
    if (!below || !above) {
        ag_srf_free(reinterpret_cast<void**>(&below));
        ag_srf_free(reinterpret_cast<void**>(&above));
        return -1;
    }
    const int pole = u ? srf->poleu : srf->polev;
    (u ? below->poleu : below->polev) = pole & 1;
    (u ? above->poleu : above->polev) = pole & 2;
    (u ? below->polev : below->poleu) = u ? srf->polev : srf->poleu;
    (u ? above->polev : above->poleu) = u ? srf->polev : srf->poleu;
    ag_srf_swap_data(srf, below);
    ag_srf_free(reinterpret_cast<void**>(&below));
    if (second)
        *second = above;
    else
        ag_srf_free(reinterpret_cast<void**>(&above));
    return 0;
}

}  // extern "C"
