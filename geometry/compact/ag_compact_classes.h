/* The kernel object classes that wrap a compact spline (AG_COMPACT_SPLINE)
 * and a compact surface (AG_COMPACT_SURFACE), the substitution of registered
 * surfaces in two-parameter evaluation, and the start-up that installs both
 * into the C kernel. Callable from C; the compact objects themselves are
 * C++ (compact_spline.h, compact_surface.h). */
#ifndef QM_GEOMETRY_COMPACT_AG_COMPACT_CLASSES_H
#define QM_GEOMETRY_COMPACT_AG_COMPACT_CLASSES_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Both records: the type id, the owned compact object (null when empty) and
 * the owned cached box (null until the box method first runs). */
typedef struct AG_COMPACT_SPLINE {
    int type;
    void* compact;
    AG_BOX* box;
} AG_COMPACT_SPLINE;

typedef struct AG_COMPACT_SURFACE {
    int type;
    void* compact;
    AG_BOX* box;
} AG_COMPACT_SURFACE;

/* Starts the kernel when needed and installs the two classes' methods and
 * the substitution hook; 0, or -1 when the kernel has no records for them. */
int ag_compact_init(void);

AG_COMPACT_SPLINE* ag_cbs_of(void* ob);
AG_COMPACT_SURFACE* ag_csrf_of(void* ob);
/* A new object owning a compact copy of the spline (surface); null on
 * failure. */
AG_COMPACT_SPLINE* ag_cbs_from_spline(const AG_SPLINE* bs);
AG_COMPACT_SURFACE* ag_csrf_from_surface(const AG_SURFACE* srf);

/* Substitution: while registered, ag_eval_srf evaluates a surface through
 * its compact form. The registry owns the work objects, not the surfaces. */
typedef struct AG_SRF_SUBST {
    AG_SURFACE* surface[2];
    void* compact[2];
    void* work[2];
} AG_SRF_SUBST;

void* ag_srf_subst_set(AG_SURFACE* srf, void* compact);
void* ag_srf_subst_set2(AG_SURFACE* srf1, void* compact1, AG_SURFACE* srf2, void* compact2);
void ag_srf_subst_clear(void);
AG_SRF_SUBST* ag_srf_subst_save(AG_SRF_SUBST* out, int forget);
void ag_srf_subst_restore(const AG_SRF_SUBST* saved);

#ifdef __cplusplus
}

namespace kyAG {
class agCompactSpline;
class agCompactSurface;
}  // namespace kyAG

/* The record's compact object, null for an empty record or another type. */
kyAG::agCompactSpline* ag_cbs_object(void* ob);
kyAG::agCompactSurface* ag_csrf_object(void* ob);
#endif

#endif
