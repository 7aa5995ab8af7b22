#pragma once

// A renderer that draws nothing: it hands every dab's position and shape to
// a callback, for hosts that draw the dabs themselves.

#include "paintcore/stamps/sep_il_stamp_impl.h"

namespace paintcore {

class FeedbackStampImpl : public SepILStampImpl {
public:
    FeedbackStampImpl(Stamp* master, SoftPaintOps* ops, DabCallback callback)
        : SepILStampImpl(master, ops), callback(callback)
    {}

    int DrawStamp(float x, float y, ilTile& changed) override;

private:
    DabCallback callback;
};

}  // namespace paintcore
