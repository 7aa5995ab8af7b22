#pragma once

// The plain dab renderer: the stamp image already holds the paint, so a dab
// is one copy of a cached image into the layer through the ops' blend.

#include "paintcore/ops/soft_paint_ops.h"
#include "paintcore/ops/stamp_services.h"
#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stamp_image_entry.h"

namespace paintcore {

// Where a dab image lands: its origin and size in layer pixels.
struct DabPlacement {
    int x = 0, y = 0, width = 0, height = 0;
};

class ILStampImpl : public SeparableStampImpl, public Observer {
public:
    ILStampImpl(Stamp* stamp, SoftPaintOps* ops);
    explicit ILStampImpl(Stamp* stamp);
    ILStampImpl(const ILStampImpl&) = delete;
    ILStampImpl& operator=(const ILStampImpl&) = delete;
    ~ILStampImpl() override;

    int DrawStamp(float x, float y, ilTile& changed) override;
    int Prepare() override;
    void Finish() override {}
    int HasStamp() override { return stamp != nullptr; }
    bool IsStamp(StampView* s) override { return s == stamp; }
    void SetStamp(StampView* s) override { BindStamp(dynamic_cast<Stamp*>(s)); }

    // The plain renderer keeps no paint image: the texture requests do nothing.
    void SetTexture(ilImageRef) override {}
    void ResetTexture() override {}
    int TextureWidth() override { return 0; }
    int TextureHeight() override { return 0; }
    void GetTexture(ilImageRef& out) override { out = ilImageRef(); }

    void Update(Observable* observable) override;
    void Detach(Observable* observable) override;

    // The dab image for a dab centred on pixel (floor x, floor y), generated
    // at the position's sub-pixel fraction; null without a stamp.
    ILStampImg* GetStampImage(float x, float y, DabPlacement& where);
    StampImageEntry* GetPrivateEntry() const { return privateEntry; }
    // Off, every change of the stamp looks its entry up in the cache again
    // (for tests comparing the two).
    void KeepEntryThroughOpacity(bool on) { keepThroughOpacity = on; }
    bool IsUnscaled() const { return unscaled; }

protected:
    bool BindStamp(Stamp* s);
    // Writes the drawn box, mapped to the ops' scaled space when they scale.
    // Inline, as every dab reports its box.
    void ReportBox(const DabPlacement& drawn, ilTile& changed) const
    {
        changed.x = drawn.x;
        changed.y = drawn.y;
        changed.nx = drawn.width;
        changed.ny = drawn.height;
        if (!unscaled)
            ScaleReportedBox(drawn, changed);
    }
    void ScaleReportedBox(const DabPlacement& drawn, ilTile& changed) const;

    SoftPaintOps* ops = nullptr;
    bool unscaled = true;
    float scaleX = 1.0f, scaleY = 1.0f;
    Stamp* stamp = nullptr;
    // Paint mode 2 reads the layer at the dab, so its image is never shared.
    StampImageEntry* privateEntry = nullptr;
    // The cache's answer for the stamp, until the stamp changes.
    StampImageEntry* lastEntry = nullptr;
    uint32_t lastRemovals = 0;
    bool keepThroughOpacity = true;
};

}  // namespace paintcore
