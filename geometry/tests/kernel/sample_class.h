// A small sample object class for exercising the generic operations: a 2D
// or 3D point with a few values, installed into the slots of one of the
// abstract base classes for the length of a test.
#pragma once

#include <cstring>

#include "geometry/ag_kernel.h"

struct SampleOb {
    int type;
    int dim;
    double p[3];
};

namespace sample {

inline void* create()
{
    auto* ob = static_cast<SampleOb*>(ag_alloc(sizeof(SampleOb)));
    if (ob) {
        std::memset(ob, 0, sizeof *ob);
        ob->type = AG_GOB_ID;
    }
    return ob;
}

inline int release(void** pob)
{
    ag_dealloc(pob, sizeof(SampleOb));
    return 0;
}

inline void* copy(void* ob)
{
    void* c = create();
    if (c)
        std::memcpy(c, ob, sizeof(SampleOb));
    return c;
}

inline int compare(void* a, void* b)
{
    auto *x = static_cast<SampleOb*>(a), *y = static_cast<SampleOb*>(b);
    if (x->dim != y->dim)
        return 1;
    for (int i = 0; i < x->dim; ++i)
        if (x->p[i] != y->p[i])
            return 2;
    return 0;
}

inline int write(void* ob, void* stream)
{
    auto* s = static_cast<SampleOb*>(ob);
    if (ag_write_int32s(&s->dim, 1, stream) != 1)
        return -1;
    return ag_write_doubles(s->p, s->dim, stream) == s->dim ? 0 : -1;
}

inline int read(void* stream, void* ob)
{
    auto* s = static_cast<SampleOb*>(ob);
    if (ag_read_int32s(&s->dim, 1, stream) != 1 || s->dim < 0 || s->dim > 3)
        return -1;
    return ag_read_doubles(s->p, s->dim, stream) == s->dim ? 0 : -1;
}

inline int dim(void* ob) { return static_cast<SampleOb*>(ob)->dim; }

inline int transform(void* ob, double** rows)
{
    auto* s = static_cast<SampleOb*>(ob);
    return ag_transform_pt(rows, s->p, s->p, s->dim, s->dim);
}

// Installs the sample methods into the class record of AG_GOB.
inline void install()
{
    AG_CLASS* cls = ag_class_of(AG_GOB_ID);
    cls->size = sizeof(SampleOb);
    cls->methods.create = create;
    cls->methods.free = release;
    cls->methods.copy = copy;
    cls->methods.compare = compare;
    cls->methods.write = write;
    cls->methods.read = read;
    cls->methods.dim = dim;
    cls->methods.transform = transform;
}

}  // namespace sample
