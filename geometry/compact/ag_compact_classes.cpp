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
    // The record starts empty, with neither compact data nor box. That is a legal state, and the
    // methods below have to cope with a null compact pointer.
    auto* r = static_cast<Record*>(ag_alloc(sizeof(Record)));
    if (!r)
        return nullptr;
    r->type = type;
    r->compact = nullptr;
    r->box = nullptr;
    return r;
}

// The dimension comes from the caller because the box must be freed with the one it was made for.
// A null handle or an empty slot is accepted and does nothing.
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

// Copies as many doubles as the object has dimensions, so the caller's arrays must be that long.
// Either array may be null; -1 means that no box could be had.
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

// The pointer arrives by value, so only this local copy is cleared and the caller must not use its
// own afterwards.
void freeSpline(AG_SPLINE* bs) { ag_bs_free(reinterpret_cast<void**>(&bs)); }
void freeSurface(AG_SURFACE* srf) { ag_srf_free(reinterpret_cast<void**>(&srf)); }

// Exact comparison without tolerance: a value one rounding step off counts as different.
bool sameValues(const double* a, const double* b, size_t count)
{
    for (size_t k = 0; k < count; ++k)
        if (a[k] != b[k])
            return false;
    return true;
}

// ---- Both classes, through a kind's traits ---------------------------------

// What differs between the two classes for the methods they share.
struct SplineKind {
    using Compact = agCompactSpline;
    using Record = AG_COMPACT_SPLINE;
    using Plain = AG_SPLINE;
    static constexpr int id = AG_COMPACT_SPLINE_ID;
    static constexpr int plainId = AG_SPLINE_ID;
    static Compact* object(void* ob) { return ag_cbs_object(ob); }
    static Plain* toPlain(Compact* cs) { return cs->toSpline(); }
    static void freePlain(Plain* p) { freeSpline(p); }
    // The net refers to the object's own vertex array, so a transform that works on it changes the
    // spline in place.
    static kyAG::ControlNet net(Compact* cs) { return {cs->cvs, cs->cvCount, cs->dim, cs->dimh, cs->inputRat}; }
    static int draw(Plain* p) { return ag_draw(p); }
};

struct SurfaceKind {
    using Compact = agCompactSurface;
    using Record = AG_COMPACT_SURFACE;
    using Plain = AG_SURFACE;
    static constexpr int id = AG_COMPACT_SURFACE_ID;
    static constexpr int plainId = AG_SURFACE_ID;
    static Compact* object(void* ob) { return ag_csrf_object(ob); }
    static Plain* toPlain(Compact* cs) { return cs->toSurface(); }
    static void freePlain(Plain* p) { freeSurface(p); }
    static kyAG::ControlNet net(Compact* cs)
    {
        // The cast comes before the product, so the number of vertices is multiplied as long
        // rather than int.
        return {cs->cvs, static_cast<long>(cs->cvCountU) * cs->cvCountV, cs->dim, cs->dimh, cs->inputRat};
    }
    // A surface is drawn by its bounds, while a spline is drawn itself.
    static int draw(Plain* p) { return ag_srf_draw_bounds(p); }
};

// Takes ownership of a new compact object; null (and cs deleted) on failure.
template <typename K>
typename K::Record* withCompact(typename K::Compact* cs)
{
    // A compact object without a buffer counts as a failed construction. Checking it here lets
    // callers pass the result of a nothrow new without looking at it.
    if (!cs || !cs->buffer) {
        delete cs;
        return nullptr;
    }
    auto* r = static_cast<typename K::Record*>(ag_create(K::id));
    if (!r) {
        delete cs;
        return nullptr;
    }
    // From here on the record owns the data, and freeing the record deletes it.
    r->compact = cs;
    return r;
}

template <typename K>
void* copyObject(void* ob)
{
    typename K::Compact* cs = K::object(ob);
    if (!cs)
        return nullptr;
    // Just the compact data are copied. The box is left out, since the copy derives its own when
    // asked.
    return withCompact<K>(new (std::nothrow) typename K::Compact(*cs));
}

template <typename K>
int printObject(void* ob, int)
{
    if (typename K::Compact* cs = K::object(ob))
        cs->dumpToFile(stdout);
    return 0;
}

// A flag, then the object as its plain spline or surface when there is one.
template <typename K>
int writeObject(void* ob, void* stream)
{
    // An object without compact data is written as a lone 0 flag. One that cannot be expanded
    // gives -1 before anything reaches the stream.
    typename K::Compact* cs = K::object(ob);
    typename K::Plain* plain = cs ? K::toPlain(cs) : nullptr;
    if (cs && !plain)
        return -1;
    int flag = plain ? 1 : 0;
    int r = ag_write_int32s(&flag, 1, stream) == 1 ? 0 : -1;
    if (plain) {
        if (r == 0 && ag_write(plain, stream) != 0)
            r = -1;
        // The temporary is freed whether or not the writing succeeded.
        K::freePlain(plain);
    }
    return r;
}

// A set flag whose object cannot be read gives -1 and no object.
template <typename K>
int readObject(void* stream, void* ob)
{
    // Reads into an existing record of the same class, which the caller must have created.
    auto* r = static_cast<typename K::Record*>(ob);
    int flag = 0;
    if (!r || ag_type(r) != K::id || ag_read_int32s(&flag, 1, stream) != 1)
        return -1;
    // A 0 flag stands for an empty object and counts as success; the record is left just as it
    // was.
    if (flag == 0)
        return 0;
    void* read = ag_read(stream);
    // The stream may hold another class of object, so the type is checked before the cast below
    // relies on it.
    if (!read || ag_type(read) != K::plainId) {
        ag_free(&read);
        return -1;
    }
    auto* cs = new (std::nothrow) typename K::Compact(static_cast<typename K::Plain*>(read));
    // The plain object was needed only to build the compact one, so it goes before the result is
    // checked.
    ag_free(&read);
    if (!cs || !cs->buffer) {
        delete cs;
        return -1;
    }
    // The old data are deleted only once the new are complete, so a failed read leaves the record
    // unchanged.
    delete static_cast<typename K::Compact*>(r->compact);
    r->compact = cs;
    return 0;
}

template <typename K>
int boxInvalidate(void* ob)
{
    // Clears what the compact object has derived. The record keeps its allocated box, which the
    // box methods refill on each call.
    if (typename K::Compact* cs = K::object(ob))
        cs->resetDerived();
    return 0;
}

// Runs f on a temporary plain form: 0 without compact data, -1 when the
// plain form cannot be made.
template <typename K, typename F>
int throughPlain(void* ob, F f)
{
    typename K::Compact* cs = K::object(ob);
    if (!cs)
        return 0;
    // The plain form lives just for this call. f may return a status and fill the caller's
    // outputs, but must not hand out pointers into it.
    typename K::Plain* plain = K::toPlain(cs);
    if (!plain)
        return -1;
    int r = f(plain);
    K::freePlain(plain);
    return r;
}

template <typename K>
int drawObject(void* ob)
{
    return throughPlain<K>(ob, [](typename K::Plain* plain) { return K::draw(plain); });
}

template <typename K>
int closestParam(void* ob, const double* p, double* t)
{
    // The captures are references to this call's arguments; that is sound because throughPlain
    // runs the lambda before it returns.
    return throughPlain<K>(ob, [&](typename K::Plain* plain) { return ag_closest_param(plain, p, t); });
}

template <typename K>
int pointOn(void* ob, const double* p, double tol, double* t)
{
    return throughPlain<K>(ob, [&](typename K::Plain* plain) { return ag_pt_on(plain, p, tol, t); });
}

// The transforms move the control vertices; derived data (box, weights)
// is rebuilt on demand.
template <typename K, typename F>
int moveNet(void* ob, F f)
{
    typename K::Compact* cs = K::object(ob);
    // An empty object is an error for the transforms, whereas throughPlain answers 0 for it.
    if (!cs || !cs->buffer)
        return -1;
    int r = f(K::net(cs));
    // Derived data are dropped even when f reports failure, so a box or weights from before the
    // call cannot outlive a changed net.
    cs->resetDerived();
    return r;
}

template <typename K>
int mirrorObject(void* ob, const double* p, const double* n)
{
    return moveNet<K>(ob, [&](const kyAG::ControlNet& net) { return kyAG::mirrorPoints(net, p, n); });
}

template <typename K>
int scaleObject(void* ob, const double* p, double s)
{
    return moveNet<K>(ob, [&](const kyAG::ControlNet& net) { return kyAG::scalePoints(net, p, s); });
}

template <typename K>
int transformObject(void* ob, double** rows)
{
    return moveNet<K>(ob, [&](const kyAG::ControlNet& net) { return kyAG::transformPoints(net, rows); });
}

template <typename K>
int translateObject(void* ob, const double* v)
{
    return moveNet<K>(ob, [&](const kyAG::ControlNet& net) { return kyAG::translatePoints(net, v); });
}

// ---- AG_COMPACT_SPLINE --------------------------------------------------------

void* cbsCreate() { return newRecord<AG_COMPACT_SPLINE>(AG_COMPACT_SPLINE_ID); }

// The dimension is read before freeRecord deletes the data that holds it. An empty record passes
// 0, which goes unused as long as it has no box.
int cbsFree(void** pob)
{
    agCompactSpline* cs = pob ? ag_cbs_object(*pob) : nullptr;
    return freeRecord<AG_COMPACT_SPLINE, agCompactSpline>(pob, cs ? cs->dim : 0);
}

// Answers 0 for equal objects, 1 when just one of them has data, 2 for a different shape, 3 for
// different knots and 4 for different vertices. Two empty objects are equal.
int cbsCompare(void* a, void* b)
{
    agCompactSpline* x = ag_cbs_object(a);
    agCompactSpline* y = ag_cbs_object(b);
    if (!x || !y)
        return x == y ? 0 : 1;
    if (!x->buffer || !y->buffer)
        return x->buffer == y->buffer ? 0 : 1;
    // This must come before the arrays are compared, because the lengths are taken from x alone
    // and applied to both.
    if (x->span != y->span || x->degree != y->degree || x->form != y->form || x->dim != y->dim || x->dimh != y->dimh)
        return 2;
    // The knots pointer stands degree entries into its array, so stepping back by the degree
    // compares from the first knot.
    if (!sameValues(x->knots - x->degree, y->knots - y->degree, x->knotCount()))
        return 3;
    if (!sameValues(x->cvs, y->cvs, static_cast<size_t>(x->cvCount) * x->dimh))
        return 4;
    return 0;
}

// A size by formula, not by sizeof: two spans of degree 3 with dimh 3 count 84 + 8 * (2 + 6 + 15)
// - 8 = 260, plus the box if there is one. An empty object counts 12.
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

AG_BOX* cbsBox(void* ob)
{
    auto* r = ag_cbs_of(ob);
    agCompactSpline* cs = ag_cbs_object(ob);
    if (!cs || !cs->buffer)
        return nullptr;
    // The box is allocated once and then reused. It belongs to the record, so callers must not
    // free it.
    if (!r->box && !(r->box = ag_box_new(cs->dim)))
        return nullptr;
    // Recomputed on each request, so the answer follows the vertices without a flag to say that
    // the box is stale.
    cs->cvBox(r->box->min, r->box->max);
    return r->box;
}

int cbsDim(void* ob)
{
    agCompactSpline* cs = ag_cbs_object(ob);
    return cs ? cs->dim : 0;
}

int cbsDomain(void* ob, double* out)
{
    agCompactSpline* cs = ag_cbs_object(ob);
    // The range is cleared first, so an empty object answers 0..0 instead of leaving the caller's
    // values.
    out[0] = out[1] = 0.0;
    if (cs)
        cs->paramRange(&out[0], &out[1]);
    return 0;
}

// A side of 0 is treated like a positive one. Without compact data the answer is 0 and out is not
// written; -1 means that the evaluation failed.
int cbsEval(double t, void* ob, int side, int n, double** out)
{
    agCompactSpline* cs = ag_cbs_object(ob);
    if (!cs)
        return 0;
    return cs->evalAt(t, side >= 0, out, n) ? 0 : -1;
}

// ---- AG_COMPACT_SURFACE ------------------------------------------------------

void* csrfCreate() { return newRecord<AG_COMPACT_SURFACE>(AG_COMPACT_SURFACE_ID); }

// Surface boxes are made with three dimensions whatever the surface's own, so the same 3 is used
// to free them.
int csrfFree(void** pob) { return freeRecord<AG_COMPACT_SURFACE, agCompactSurface>(pob, 3); }

// Uses the same answers as cbsCompare, with 3 covering the knots of either direction.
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
    // The array is measured as cvCountV rows of rowStride doubles each.
    if (!sameValues(x->cvs, y->cvs, static_cast<size_t>(x->cvCountV) * x->rowStride))
        return 4;
    return 0;
}

int csrfMemSize(void* ob)
{
    auto* r = ag_csrf_of(ob);
    agCompactSurface* cs = ag_csrf_object(ob);
    if (!cs)
        return 12;
    // One span each way with degrees 3 and 3 and dimh 3 gives 204 + 8 * (48 + 2 + 6 + 6) - 16 =
    // 684, plus the box if there is one.
    int size =
        204 + 8 * ((cs->nu + cs->mu) * (cs->nv + cs->mv) * cs->dimh + cs->nu + cs->nv + 2 * cs->mu + 2 * cs->mv) - 16;
    if (r->box)
        size += ag_box_mem_size(r->box, 3);
    return size;
}

AG_BOX* csrfBox(void* ob)
{
    auto* r = ag_csrf_of(ob);
    agCompactSurface* cs = ag_csrf_object(ob);
    if (!cs || !cs->buffer)
        return nullptr;
    if (!r->box && !(r->box = ag_box_new(3)))
        return nullptr;
    // The bounds go through local arrays of four, and the first three values are copied, which is
    // all the record's box has room for.
    double lo[4], hi[4];
    cs->cvBox(lo, hi);
    std::memcpy(r->box->min, lo, sizeof(double) * 3);
    std::memcpy(r->box->max, hi, sizeof(double) * 3);
    return r->box;
}

int csrfDim(void* ob)
{
    agCompactSurface* cs = ag_csrf_object(ob);
    return cs ? cs->dim : 0;
}

int csrfDomain(void* ob, double* out)
{
    agCompactSurface* cs = ag_csrf_object(ob);
    out[0] = out[1] = out[2] = out[3] = 0.0;
    if (cs) {
        // The two lower bounds come first, then the two upper ones: u in 0..1 and v in 0..2 give
        // 0, 0, 1, 2.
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
    // The quadrants run counterclockwise from the one where both flags are set: 2 clears the u
    // flag, 3 clears both and 4 clears the v flag. Any other number answers 0 without evaluating.
    const bool sideU = quadrant == 1 || quadrant == 4;
    const bool sideV = quadrant == 1 || quadrant == 2;
    return cs->evalAt(u, v, sideU, sideV, out, n) ? 0 : -1;
}

// The slots these classes answer without work: the compact data are valid
// by construction and are never checked, a box is always derived from the
// control vertices (so one set from outside is ignored), and span queries
// go through the spline or surface that toSpline / toSurface give.
int answersZero(void*) { return 0; }
// Separate functions are needed because each slot has its own signature; the output arguments are
// never written.
int answersZeroReport(void*, int) { return 0; }
int ignoresBox(void*, const double*, const double*) { return 0; }
int noBreaks(void*, double*) { return 0; }
int noSpans2(void*, int*, int*) { return 0; }
int noBreaks2(void*, double*, double*) { return 0; }

// Value initialization leaves the slots not named here empty. The eval, n_spans and breaks slots
// have a curve member c, filled here, and a surface member s, filled in surfaceMethods.
AG_METHODS splineMethods()
{
    AG_METHODS m{};
    m.compare = cbsCompare;
    m.copy = copyObject<SplineKind>;
    m.create = cbsCreate;
    m.free = cbsFree;
    m.print = printObject<SplineKind>;
    m.read = readObject<SplineKind>;
    m.write = writeObject<SplineKind>;
    m.mem_size = cbsMemSize;
    m.draw = drawObject<SplineKind>;
    m.box = cbsBox;
    m.box_invalidate = boxInvalidate<SplineKind>;
    m.get_box = getBox;
    m.dim = cbsDim;
    m.mirror = mirrorObject<SplineKind>;
    m.scale = scaleObject<SplineKind>;
    m.transform = transformObject<SplineKind>;
    m.translate = translateObject<SplineKind>;
    m.closest_param = closestParam<SplineKind>;
    m.domain = cbsDomain;
    m.pt_on = pointOn<SplineKind>;
    m.eval.c = cbsEval;
    m.check = answersZero;
    m.check_report = answersZeroReport;
    m.set_box = ignoresBox;
    // The same function can serve as check and as span count, since both slots take just the
    // object.
    m.n_spans.c = answersZero;
    m.breaks.c = noBreaks;
    return m;
}

// Shares the templated methods with the spline through SurfaceKind; what depends on two parameters
// has its own csrf function.
AG_METHODS surfaceMethods()
{
    AG_METHODS m{};
    m.compare = csrfCompare;
    m.copy = copyObject<SurfaceKind>;
    m.create = csrfCreate;
    m.free = csrfFree;
    m.print = printObject<SurfaceKind>;
    m.read = readObject<SurfaceKind>;
    m.write = writeObject<SurfaceKind>;
    m.mem_size = csrfMemSize;
    m.draw = drawObject<SurfaceKind>;
    m.box = csrfBox;
    m.box_invalidate = boxInvalidate<SurfaceKind>;
    m.get_box = getBox;
    m.dim = csrfDim;
    m.mirror = mirrorObject<SurfaceKind>;
    m.scale = scaleObject<SurfaceKind>;
    m.transform = transformObject<SurfaceKind>;
    m.translate = translateObject<SurfaceKind>;
    m.closest_param = closestParam<SurfaceKind>;
    m.domain = csrfDomain;
    m.pt_on = pointOn<SurfaceKind>;
    m.eval.s = csrfEval;
    m.check = answersZero;
    m.check_report = answersZeroReport;
    m.set_box = ignoresBox;
    m.n_spans.s = noSpans2;
    m.breaks.s = noBreaks2;
    return m;
}

}  // namespace

extern "C" {

// A checked cast: an object of another class gives null instead of a wrongly typed record.
AG_COMPACT_SPLINE* ag_cbs_of(void* ob)
{
    return ag_type(ob) == AG_COMPACT_SPLINE_ID ? static_cast<AG_COMPACT_SPLINE*>(ob) : nullptr;
}

AG_COMPACT_SURFACE* ag_csrf_of(void* ob)
{
    return ag_type(ob) == AG_COMPACT_SURFACE_ID ? static_cast<AG_COMPACT_SURFACE*>(ob) : nullptr;
}

// The source is only read and stays with the caller, who also owns the new record. Null comes back
// for a null source or when the compact form cannot be made.
AG_COMPACT_SPLINE* ag_cbs_from_spline(const AG_SPLINE* bs)
{
    return bs ? withCompact<SplineKind>(new (std::nothrow) agCompactSpline(bs)) : nullptr;
}

AG_COMPACT_SURFACE* ag_csrf_from_surface(const AG_SURFACE* srf)
{
    return srf ? withCompact<SurfaceKind>(new (std::nothrow) agCompactSurface(srf)) : nullptr;
}

int ag_srf_subst_install(void);

// Registers both classes and then the surface substitution. The kernel is initialized first, and a
// class that cannot be installed gives -1 before the substitution is touched.
int ag_compact_init(void)
{
    ag_init();
    const AG_METHODS spline = splineMethods();
    const AG_METHODS surface = surfaceMethods();
    // The record size goes in with each table. The spline class is installed first, and if that
    // fails the surface class is not tried.
    if (ag_install_class_methods(AG_COMPACT_SPLINE_ID, &spline, sizeof(AG_COMPACT_SPLINE)) != 0 ||
        ag_install_class_methods(AG_COMPACT_SURFACE_ID, &surface, sizeof(AG_COMPACT_SURFACE)) != 0)
        return -1;
    return ag_srf_subst_install();
}

}  // extern "C"

// Null means either an object of another class or a record without data, so the methods above need
// a single test for both. The pointer is borrowed; the record still owns the data.
kyAG::agCompactSpline* ag_cbs_object(void* ob)
{
    AG_COMPACT_SPLINE* r = ag_cbs_of(ob);
    return r ? static_cast<agCompactSpline*>(r->compact) : nullptr;
}

// The surface counterpart, with the same meaning of null and the same ownership.
kyAG::agCompactSurface* ag_csrf_object(void* ob)
{
    AG_COMPACT_SURFACE* r = ag_csrf_of(ob);
    return r ? static_cast<agCompactSurface*>(r->compact) : nullptr;
}
