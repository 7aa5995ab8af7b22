// Methods of AG_COMPACT_SPLINE and AG_COMPACT_SURFACE. Domain, box and
// evaluation come from the compact data; closest points, point-on tests,
// drawing and streams go through a temporary AG_SPLINE or AG_SURFACE.
#include "geometry/compact/ag_compact_classes.h"
#include "geometry/compact/ag_srf_operations.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "geometry/compact/compact_spline.h"
#include "geometry/compact/compact_surface.h"
#include "geometry/compact/point_transforms.h"

using kyAG::agCompactSpline;
using kyAG::agCompactSurface;

namespace {

// ---- Shared between the two classes ---------------------------------------

template <typename Record>
Record* newRecord(int type)
{
    auto* r = static_cast<Record*>(ag_alloc(sizeof(Record)));
    if (!r)
        return nullptr;
    r->type = type;
    r->compact = nullptr;
    r->box = nullptr;
    return r;
}

template <typename Record, typename Compact>
int freeRecord(void** pob, int dim)
{
    auto* r = pob ? static_cast<Record*>(*pob) : nullptr;
    if (!r)
        return 0;
    if (r->box)
        ag_box_free(&r->box, dim);
    delete static_cast<Compact*>(r->compact);
    ag_dealloc(pob, sizeof(Record));
    return 0;
}

int getBox(void* ob, double* min, double* max)
{
    int dim = ag_dim(ob);
    AG_BOX* box = ag_box(ob);
    if (!box)
        return -1;
    if (min)
        std::memcpy(min, box->min, sizeof(double) * dim);
    if (max)
        std::memcpy(max, box->max, sizeof(double) * dim);
    return 0;
}

void freeSpline(AG_SPLINE* bs) { ag_bs_free(reinterpret_cast<void**>(&bs)); }
void freeSurface(AG_SURFACE* srf) { ag_srf_free(reinterpret_cast<void**>(&srf)); }

bool sameValues(const double* a, const double* b, size_t count)
{
    for (size_t k = 0; k < count; ++k)
        if (a[k] != b[k])
            return false;
    return true;
}

// ---- AG_COMPACT_SPLINE --------------------------------------------------------

kyAG::ControlNet splineNet(agCompactSpline* cs) { return {cs->cvs, cs->cvCount, cs->dim, cs->dimh, cs->inputRat}; }

void* cbsCreate() { return newRecord<AG_COMPACT_SPLINE>(AG_COMPACT_SPLINE_ID); }

int cbsFree(void** pob)
{
    agCompactSpline* cs = pob ? ag_cbs_object(*pob) : nullptr;
    return freeRecord<AG_COMPACT_SPLINE, agCompactSpline>(pob, cs ? cs->dim : 0);
}

// Takes ownership of a new compact spline; null (and cs deleted) on failure.
AG_COMPACT_SPLINE* cbsWith(agCompactSpline* cs)
{
    if (!cs || !cs->buffer) {
        delete cs;
        return nullptr;
    }
    auto* r = static_cast<AG_COMPACT_SPLINE*>(ag_create(AG_COMPACT_SPLINE_ID));
    if (!r) {
        delete cs;
        return nullptr;
    }
    r->compact = cs;
    return r;
}

void* cbsCopy(void* ob)
{
    agCompactSpline* cs = ag_cbs_object(ob);
    if (!cs)
        return nullptr;
    return cbsWith(new (std::nothrow) agCompactSpline(*cs));
}

int cbsCompare(void* a, void* b)
{
    agCompactSpline* x = ag_cbs_object(a);
    agCompactSpline* y = ag_cbs_object(b);
    if (!x || !y)
        return x == y ? 0 : 1;
    if (!x->buffer || !y->buffer)
        return x->buffer == y->buffer ? 0 : 1;
    if (x->span != y->span || x->degree != y->degree || x->form != y->form || x->dim != y->dim || x->dimh != y->dimh)
        return 2;
    if (!sameValues(x->knots - x->degree, y->knots - y->degree, x->knotCount()))
        return 3;
    if (!sameValues(x->cvs, y->cvs, static_cast<size_t>(x->cvCount) * x->dimh))
        return 4;
    return 0;
}

int cbsPrint(void* ob, int)
{
    if (agCompactSpline* cs = ag_cbs_object(ob))
        cs->dumpToFile(stdout);
    return 0;
}

int cbsWrite(void* ob, void* stream)
{
    agCompactSpline* cs = ag_cbs_object(ob);
    AG_SPLINE* bs = cs ? cs->toSpline() : nullptr;
    if (cs && !bs)
        return -1;
    int flag = bs ? 1 : 0;
    int r = ag_write_int32s(&flag, 1, stream) == 1 ? 0 : -1;
    if (bs) {
        if (r == 0 && ag_write(bs, stream) != 0)
            r = -1;
        freeSpline(bs);
    }
    return r;
}

int cbsRead(void* stream, void* ob)
{
    auto* r = ag_cbs_of(ob);
    int flag = 0;
    if (!r || ag_read_int32s(&flag, 1, stream) != 1)
        return -1;
    if (flag == 0)
        return 0;
    void* read = ag_read(stream);
    if (!read || ag_type(read) != AG_SPLINE_ID) {
        ag_free(&read);
        return -1;
    }
    auto* cs = new (std::nothrow) agCompactSpline(static_cast<AG_SPLINE*>(read));
    ag_free(&read);
    if (!cs || !cs->buffer) {
        delete cs;
        return -1;
    }
    delete static_cast<agCompactSpline*>(r->compact);
    r->compact = cs;
    return 0;
}

int cbsMemSize(void* ob)
{
    auto* r = ag_cbs_of(ob);
    agCompactSpline* cs = ag_cbs_object(ob);
    if (!cs)
        return 12;
    int size = 84 + 8 * (cs->span + 2 * cs->degree + (cs->span + cs->degree) * cs->dimh) - 8;
    if (r->box)
        size += ag_box_mem_size(r->box, cs->dim);
    return size;
}

int cbsDraw(void* ob)
{
    agCompactSpline* cs = ag_cbs_object(ob);
    if (!cs)
        return 0;
    AG_SPLINE* bs = cs->toSpline();
    if (!bs)
        return -1;
    int r = ag_draw(bs);
    freeSpline(bs);
    return r;
}

AG_BOX* cbsBox(void* ob)
{
    auto* r = ag_cbs_of(ob);
    agCompactSpline* cs = ag_cbs_object(ob);
    if (!cs || !cs->buffer)
        return nullptr;
    if (!r->box && !(r->box = ag_box_new(cs->dim)))
        return nullptr;
    cs->cvBox(r->box->min, r->box->max);
    return r->box;
}

int cbsBoxInvalidate(void* ob)
{
    if (agCompactSpline* cs = ag_cbs_object(ob))
        cs->resetDerived();
    return 0;
}

int cbsDim(void* ob)
{
    agCompactSpline* cs = ag_cbs_object(ob);
    return cs ? cs->dim : 0;
}

// The transforms move the control vertices; derived data (box, weights)
// is rebuilt on demand.
int cbsMirror(void* ob, const double* p, const double* n)
{
    agCompactSpline* cs = ag_cbs_object(ob);
    if (!cs || !cs->buffer)
        return -1;
    int r = kyAG::mirrorPoints(splineNet(cs), p, n);
    cs->resetDerived();
    return r;
}

int cbsScale(void* ob, const double* p, double s)
{
    agCompactSpline* cs = ag_cbs_object(ob);
    if (!cs || !cs->buffer)
        return -1;
    int r = kyAG::scalePoints(splineNet(cs), p, s);
    cs->resetDerived();
    return r;
}

int cbsTransform(void* ob, double** rows)
{
    agCompactSpline* cs = ag_cbs_object(ob);
    if (!cs || !cs->buffer)
        return -1;
    int r = kyAG::transformPoints(splineNet(cs), rows);
    cs->resetDerived();
    return r;
}

int cbsTranslate(void* ob, const double* v)
{
    agCompactSpline* cs = ag_cbs_object(ob);
    if (!cs || !cs->buffer)
        return -1;
    int r = kyAG::translatePoints(splineNet(cs), v);
    cs->resetDerived();
    return r;
}

int cbsClosestParam(void* ob, const double* p, double* t)
{
    agCompactSpline* cs = ag_cbs_object(ob);
    if (!cs)
        return 0;
    AG_SPLINE* bs = cs->toSpline();
    if (!bs)
        return -1;
    int r = ag_closest_param(bs, p, t);
    freeSpline(bs);
    return r;
}

int cbsPtOn(void* ob, const double* p, double tol, double* t)
{
    agCompactSpline* cs = ag_cbs_object(ob);
    if (!cs)
        return 0;
    AG_SPLINE* bs = cs->toSpline();
    if (!bs)
        return -1;
    int r = ag_pt_on(bs, p, tol, t);
    freeSpline(bs);
    return r;
}

int cbsDomain(void* ob, double* out)
{
    agCompactSpline* cs = ag_cbs_object(ob);
    out[0] = out[1] = 0.0;
    if (cs)
        cs->paramRange(&out[0], &out[1]);
    return 0;
}

int cbsEval(double t, void* ob, int side, int n, double** out)
{
    agCompactSpline* cs = ag_cbs_object(ob);
    if (!cs)
        return 0;
    return cs->evalAt(t, side >= 0, out, n) ? 0 : -1;
}

// ---- AG_COMPACT_SURFACE ------------------------------------------------------

kyAG::ControlNet surfaceNet(agCompactSurface* cs)
{
    return {cs->cvs, static_cast<long>(cs->cvCountU) * cs->cvCountV, cs->dim, cs->dimh, cs->inputRat};
}

void* csrfCreate() { return newRecord<AG_COMPACT_SURFACE>(AG_COMPACT_SURFACE_ID); }

int csrfFree(void** pob) { return freeRecord<AG_COMPACT_SURFACE, agCompactSurface>(pob, 3); }

AG_COMPACT_SURFACE* csrfWith(agCompactSurface* cs)
{
    if (!cs || !cs->buffer) {
        delete cs;
        return nullptr;
    }
    auto* r = static_cast<AG_COMPACT_SURFACE*>(ag_create(AG_COMPACT_SURFACE_ID));
    if (!r) {
        delete cs;
        return nullptr;
    }
    r->compact = cs;
    return r;
}

void* csrfCopy(void* ob)
{
    agCompactSurface* cs = ag_csrf_object(ob);
    if (!cs)
        return nullptr;
    return csrfWith(new (std::nothrow) agCompactSurface(*cs));
}

int csrfCompare(void* a, void* b)
{
    agCompactSurface* x = ag_csrf_object(a);
    agCompactSurface* y = ag_csrf_object(b);
    if (!x || !y)
        return x == y ? 0 : 1;
    if (!x->buffer || !y->buffer)
        return x->buffer == y->buffer ? 0 : 1;
    if (x->nu != y->nu || x->nv != y->nv || x->mu != y->mu || x->mv != y->mv || x->formu != y->formu ||
        x->formv != y->formv || x->dim != y->dim || x->dimh != y->dimh)
        return 2;
    if (!sameValues(x->knotsU - x->mu, y->knotsU - y->mu, x->knotCountU()) ||
        !sameValues(x->knotsV - x->mv, y->knotsV - y->mv, x->knotCountV()))
        return 3;
    if (!sameValues(x->cvs, y->cvs, static_cast<size_t>(x->cvCountV) * x->rowStride))
        return 4;
    return 0;
}

int csrfPrint(void* ob, int)
{
    if (agCompactSurface* cs = ag_csrf_object(ob))
        cs->dumpToFile(stdout);
    return 0;
}

int csrfWrite(void* ob, void* stream)
{
    agCompactSurface* cs = ag_csrf_object(ob);
    AG_SURFACE* srf = cs ? cs->toSurface() : nullptr;
    if (cs && !srf)
        return -1;
    int flag = srf ? 1 : 0;
    int r = ag_write_int32s(&flag, 1, stream) == 1 ? 0 : -1;
    if (srf) {
        if (r == 0 && ag_write(srf, stream) != 0)
            r = -1;
        freeSurface(srf);
    }
    return r;
}

int csrfRead(void* stream, void* ob)
{
    auto* r = ag_csrf_of(ob);
    int flag = 0;
    if (!r || ag_read_int32s(&flag, 1, stream) != 1)
        return -1;
    if (flag == 0)
        return 0;
    void* read = ag_read(stream);
    if (!read || ag_type(read) != AG_SURFACE_ID) {
        ag_free(&read);
        return -1;
    }
    auto* cs = new (std::nothrow) agCompactSurface(static_cast<AG_SURFACE*>(read));
    ag_free(&read);
    if (!cs || !cs->buffer) {
        delete cs;
        return -1;
    }
    delete static_cast<agCompactSurface*>(r->compact);
    r->compact = cs;
    return 0;
}

int csrfMemSize(void* ob)
{
    auto* r = ag_csrf_of(ob);
    agCompactSurface* cs = ag_csrf_object(ob);
    if (!cs)
        return 12;
    int size =
        204 + 8 * ((cs->nu + cs->mu) * (cs->nv + cs->mv) * cs->dimh + cs->nu + cs->nv + 2 * cs->mu + 2 * cs->mv) - 16;
    if (r->box)
        size += ag_box_mem_size(r->box, 3);
    return size;
}

int csrfDraw(void* ob)
{
    agCompactSurface* cs = ag_csrf_object(ob);
    if (!cs)
        return 0;
    AG_SURFACE* srf = cs->toSurface();
    if (!srf)
        return -1;
    int r = ag_srf_draw_bounds(srf);
    freeSurface(srf);
    return r;
}

AG_BOX* csrfBox(void* ob)
{
    auto* r = ag_csrf_of(ob);
    agCompactSurface* cs = ag_csrf_object(ob);
    if (!cs || !cs->buffer)
        return nullptr;
    if (!r->box && !(r->box = ag_box_new(3)))
        return nullptr;
    double lo[4], hi[4];
    cs->cvBox(lo, hi);
    std::memcpy(r->box->min, lo, sizeof(double) * 3);
    std::memcpy(r->box->max, hi, sizeof(double) * 3);
    return r->box;
}

int csrfBoxInvalidate(void* ob)
{
    if (agCompactSurface* cs = ag_csrf_object(ob))
        cs->resetDerived();
    return 0;
}

int csrfDim(void* ob)
{
    agCompactSurface* cs = ag_csrf_object(ob);
    return cs ? cs->dim : 0;
}

int csrfMirror(void* ob, const double* p, const double* n)
{
    agCompactSurface* cs = ag_csrf_object(ob);
    if (!cs || !cs->buffer)
        return -1;
    int r = kyAG::mirrorPoints(surfaceNet(cs), p, n);
    cs->resetDerived();
    return r;
}

int csrfScale(void* ob, const double* p, double s)
{
    agCompactSurface* cs = ag_csrf_object(ob);
    if (!cs || !cs->buffer)
        return -1;
    int r = kyAG::scalePoints(surfaceNet(cs), p, s);
    cs->resetDerived();
    return r;
}

int csrfTransform(void* ob, double** rows)
{
    agCompactSurface* cs = ag_csrf_object(ob);
    if (!cs || !cs->buffer)
        return -1;
    int r = kyAG::transformPoints(surfaceNet(cs), rows);
    cs->resetDerived();
    return r;
}

int csrfTranslate(void* ob, const double* v)
{
    agCompactSurface* cs = ag_csrf_object(ob);
    if (!cs || !cs->buffer)
        return -1;
    int r = kyAG::translatePoints(surfaceNet(cs), v);
    cs->resetDerived();
    return r;
}

int csrfClosestParam(void* ob, const double* p, double* t)
{
    agCompactSurface* cs = ag_csrf_object(ob);
    if (!cs)
        return 0;
    AG_SURFACE* srf = cs->toSurface();
    if (!srf)
        return -1;
    int r = ag_closest_param(srf, p, t);
    freeSurface(srf);
    return r;
}

int csrfPtOn(void* ob, const double* p, double tol, double* t)
{
    agCompactSurface* cs = ag_csrf_object(ob);
    if (!cs)
        return 0;
    AG_SURFACE* srf = cs->toSurface();
    if (!srf)
        return -1;
    int r = ag_pt_on(srf, p, tol, t);
    freeSurface(srf);
    return r;
}

int csrfDomain(void* ob, double* out)
{
    agCompactSurface* cs = ag_csrf_object(ob);
    out[0] = out[1] = out[2] = out[3] = 0.0;
    if (cs) {
        cs->domainU(&out[0], &out[2]);
        cs->domainV(&out[1], &out[3]);
    }
    return 0;
}

int csrfEval(double u, double v, void* ob, int quadrant, int n, int, double** out)
{
    agCompactSurface* cs = ag_csrf_object(ob);
    if (!cs || quadrant < 1 || quadrant > 4)
        return 0;
    const bool sideU = quadrant == 1 || quadrant == 4;
    const bool sideV = quadrant == 1 || quadrant == 2;
    return cs->evalAt(u, v, sideU, sideV, out, n) ? 0 : -1;
}

AG_METHODS splineMethods()
{
    AG_METHODS m{};
    m.compare = cbsCompare;
    m.copy = cbsCopy;
    m.create = cbsCreate;
    m.free = cbsFree;
    m.print = cbsPrint;
    m.read = cbsRead;
    m.write = cbsWrite;
    m.mem_size = cbsMemSize;
    m.draw = cbsDraw;
    m.box = cbsBox;
    m.box_invalidate = cbsBoxInvalidate;
    m.get_box = getBox;
    m.dim = cbsDim;
    m.mirror = cbsMirror;
    m.scale = cbsScale;
    m.transform = cbsTransform;
    m.translate = cbsTranslate;
    m.closest_param = cbsClosestParam;
    m.domain = cbsDomain;
    m.pt_on = cbsPtOn;
    m.eval.c = cbsEval;
    return m;
}

AG_METHODS surfaceMethods()
{
    AG_METHODS m{};
    m.compare = csrfCompare;
    m.copy = csrfCopy;
    m.create = csrfCreate;
    m.free = csrfFree;
    m.print = csrfPrint;
    m.read = csrfRead;
    m.write = csrfWrite;
    m.mem_size = csrfMemSize;
    m.draw = csrfDraw;
    m.box = csrfBox;
    m.box_invalidate = csrfBoxInvalidate;
    m.get_box = getBox;
    m.dim = csrfDim;
    m.mirror = csrfMirror;
    m.scale = csrfScale;
    m.transform = csrfTransform;
    m.translate = csrfTranslate;
    m.closest_param = csrfClosestParam;
    m.domain = csrfDomain;
    m.pt_on = csrfPtOn;
    m.eval.s = csrfEval;
    return m;
}

}  // namespace

extern "C" {

AG_COMPACT_SPLINE* ag_cbs_of(void* ob)
{
    return ag_type(ob) == AG_COMPACT_SPLINE_ID ? static_cast<AG_COMPACT_SPLINE*>(ob) : nullptr;
}

AG_COMPACT_SURFACE* ag_csrf_of(void* ob)
{
    return ag_type(ob) == AG_COMPACT_SURFACE_ID ? static_cast<AG_COMPACT_SURFACE*>(ob) : nullptr;
}

AG_COMPACT_SPLINE* ag_cbs_from_spline(const AG_SPLINE* bs)
{
    return bs ? cbsWith(new (std::nothrow) agCompactSpline(bs)) : nullptr;
}

AG_COMPACT_SURFACE* ag_csrf_from_surface(const AG_SURFACE* srf)
{
    return srf ? csrfWith(new (std::nothrow) agCompactSurface(srf)) : nullptr;
}

int ag_srf_subst_install(void);

int ag_compact_init(void)
{
    ag_init();
    const AG_METHODS spline = splineMethods();
    const AG_METHODS surface = surfaceMethods();
    if (ag_install_class_methods(AG_COMPACT_SPLINE_ID, &spline, sizeof(AG_COMPACT_SPLINE)) != 0 ||
        ag_install_class_methods(AG_COMPACT_SURFACE_ID, &surface, sizeof(AG_COMPACT_SURFACE)) != 0)
        return -1;
    return ag_srf_subst_install();
}

}  // extern "C"

kyAG::agCompactSpline* ag_cbs_object(void* ob)
{
    AG_COMPACT_SPLINE* r = ag_cbs_of(ob);
    return r ? static_cast<agCompactSpline*>(r->compact) : nullptr;
}

kyAG::agCompactSurface* ag_csrf_object(void* ob)
{
    AG_COMPACT_SURFACE* r = ag_csrf_of(ob);
    return r ? static_cast<agCompactSurface*>(r->compact) : nullptr;
}
