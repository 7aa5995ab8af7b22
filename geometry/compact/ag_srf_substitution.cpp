// The substitution registry: up to two surfaces whose two-parameter
// evaluation goes through a compact surface and an owned work object.
// Single-threaded by design: one computation registers at a time.
#include "geometry/compact/ag_compact_classes.h"
#include "geometry/compact/compact_surface.h"
#include "geometry/compact/compact_surface_eval.h"

using kyAG::agCompactSurface;
using kyAG::agCompactSurfaceEval;

namespace {

AG_SRF_SUBST registry = {};

// The hook in ag_eval_srf: registered surfaces for quadrants 1 to 4; any
// other quadrant (no side preference) is left to the class method.
int substitutedEval(double u, double v, void* ob, int quadrant, int n, double** out, int* result)
{
    if (!ob || quadrant < 1 || quadrant > 4)
        return 0;
    for (int k = 0; k < 2; ++k) {
        if (!registry.surface[k] || ob != registry.surface[k])
            continue;
        auto* cs = static_cast<agCompactSurface*>(registry.compact[k]);
        auto* e = static_cast<agCompactSurfaceEval*>(registry.work[k]);
        if (!cs || !e)
            return 0;
        const bool sideU = quadrant == 1 || quadrant == 4;
        const bool sideV = quadrant == 1 || quadrant == 2;
        *result = cs->evaluate(e, u, v, sideU, sideV, out, n) ? 0 : -1;
        return 1;
    }
    return 0;
}

}  // namespace

extern "C" {

int ag_srf_subst_install(void)
{
    ag_state.srf_subst_eval = substitutedEval;
    return 0;
}

void ag_srf_subst_clear(void)
{
    kyAG::releaseSurfaceEval(static_cast<agCompactSurfaceEval*>(registry.work[0]));
    kyAG::releaseSurfaceEval(static_cast<agCompactSurfaceEval*>(registry.work[1]));
    registry = AG_SRF_SUBST{};
}

void* ag_srf_subst_set(AG_SURFACE* srf, void* compact)
{
    ag_srf_subst_clear();
    registry.surface[0] = srf;
    registry.compact[0] = compact;
    registry.work[0] = kyAG::acquireSurfaceEvalForSrf(srf);
    return registry.work[0];
}

void* ag_srf_subst_set2(AG_SURFACE* srf1, void* compact1, AG_SURFACE* srf2, void* compact2)
{
    ag_srf_subst_clear();
    registry.surface[0] = srf1;
    registry.compact[0] = compact1;
    registry.work[0] = kyAG::acquireSurfaceEvalForSrf(srf1);
    registry.surface[1] = srf2;
    registry.compact[1] = compact2;
    registry.work[1] = kyAG::acquireSurfaceEvalForSrf(srf2);
    return registry.work[1];
}

AG_SRF_SUBST* ag_srf_subst_save(AG_SRF_SUBST* out, int forget)
{
    if (!out)
        return nullptr;
    *out = registry;
    if (forget)
        registry = AG_SRF_SUBST{};
    return out;
}

void ag_srf_subst_restore(const AG_SRF_SUBST* saved)
{
    ag_srf_subst_clear();
    if (saved)
        registry = *saved;
}

}  // extern "C"
