#pragma once

// Supplies the paint operations with this library's dab renderers.

#include "paintcore/ops/stamp_services.h"

namespace paintcore {

class StampRendererFactory : public StampRenderers {
public:
    StampImpl* CreatePlain(StampView* stamp, SoftPaintOps* ops) override;
    SeparableStampImpl* CreateSeparable(StampView* stamp, SoftPaintOps* ops) override;
    StampImpl* CreateFeedback(StampView* stamp, SoftPaintOps* ops, DabCallback callback) override;
    void ClearImageCache() override;
};

// Installs one process-wide factory; safe to call more than once.
void InstallStampRenderers();

}  // namespace paintcore
