#pragma once

// Consumes a stroke's recorded samples in order and turns them into dabs.

#include "paintcore/ops/paint_ops.h"
#include "paintcore/stamps/stroke.h"

namespace paintcore {

class StrokeImpl {
public:
    StrokeImpl(Stroke* stroke, PaintOps* ops) : ops(ops), stroke(stroke) {}
    StrokeImpl(const StrokeImpl&) = delete;
    StrokeImpl& operator=(const StrokeImpl&) = delete;
    virtual ~StrokeImpl() = default;
    // Processes the samples not yet seen; 0 when all went well.
    virtual int Process() = 0;

    int GetNext() const { return next; }

protected:
    PaintOps* ops;
    Stroke* stroke;
    int next = 0;
};

}  // namespace paintcore
