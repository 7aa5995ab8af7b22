#pragma once

// Lays one image over, under, into or out of another outside a brush stroke,
// through a paint operation object of its own bound to the target.

#include "paintcore/ops/paint_ops.h"

namespace paintcore {

class ImageBlender : public Resource {
public:
    // Blend types and their factor pairs: copy (1,0), over (1,7), behind
    // (9,1), keep inside (0,6), erase (0,7). Any other type is a copy.
    enum BlendType { Copy = 0, Over = 1, Behind = 2, KeepInside = 3, Erase = 4 };

    explicit ImageBlender(ilImage* target);
    ~ImageBlender() override;

    void SetBlendType(int type);
    // A factor pair outside the table is reset to the copy pair.
    int GetBlendType();
    int Blend(int x, int y, int w, int h, ilImage* source, int sx, int sy, const ilTileConfig* config);
    int FillRect(int x, int y, int w, int h, const void* pixel);
    ilImage* GetTarget();
    PaintOps* GetOps() const { return ops; }

private:
    PaintOps* ops = nullptr;
};

}  // namespace paintcore
