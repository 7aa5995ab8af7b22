// Dabs painted in a plain colour go through a one-channel coverage dab: its
// image must say one channel, or the renderer reads its pixels four at a time
// and paints a squashed smear.

#include "paintcore/memory/image/il_const_img.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/memory/image/il_pixel.h"
#include "paintcore/ops/paint_ops.h"
#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stamp_image_cache.h"
#include "paintcore/stamps/stamp_image_entry.h"
#include "paintcore/stamps/stamp_renderer_factory.h"

#include <gtest/gtest.h>

namespace paintcore {
namespace {

ImagePaintObj* FullCoverage()
{
    ilPixel full(ilUInt8, 1);
    full.setChannel(255, 0);
    return new ImagePaintObj(new ilConstImg(full));
}

TEST(CoverageDab, AOneChannelPaintSourceMakesAOneChannelDab)
{
    ResourceRef<Stamp> stamp(new Stamp());
    stamp->SetSize(4.0f);
    stamp->SetPaintSource(FullCoverage());
    ilImage* dab = GetStampImageCache().Lookup(*stamp.get(), 0.0f, 0.0f)->GetImage();
    // Four bytes per pixel leave room for a dab that wrongly has four channels, so that mistake
    // fails the channel check below and does not overrun the buffer. The filler 7 is far under
    // 240, so a centre byte that was never written cannot pass for coverage.
    std::vector<uint8_t> pixels(size_t(dab->getXsize()) * size_t(dab->getYsize()) * 4, 7);
    dab->readTileBox(0, 0, 0, dab->getXsize(), dab->getYsize(), 1, pixels.data());
    EXPECT_EQ(dab->getCsize(), 1);
    // The centre of the dab is fully covered.
    const int centre = (dab->getYsize() / 2) * dab->getXsize() + dab->getXsize() / 2;
    EXPECT_GT(pixels[size_t(centre)], 240);
}

TEST(CoverageDab, APlainColourDabIsRound)
{
    InstallStampRenderers();
    ilImageRef target(new ilMemoryImg(ilSize(40, 40, 1, 4), ilUInt8, ilInterleaved));
    const uint8_t clear[4] = {0, 0, 0, 0};
    // The target starts fully clear, so any alpha read back later comes from the one dab.
    target->fillTile(0, 0, 0, 40, 40, 1, clear);
    ResourceRef<PaintOps> ops(new PaintOps(target.get(), true));
    ResourceRef<Stamp> stamp(new Stamp());
    stamp->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    stamp->SetSize(6.0f);
    ops->set_stamp(stamp.get(), nullptr);
    ops->set_blend_factors(1, 7);
    const float point[2] = {20.0f, 20.0f};
    ops->draw_stamps(point, 1, 0);

    std::vector<uint8_t> bytes(40 * 40 * 4);
    target->readTileBox(0, 0, 0, 40, 40, 1, bytes.data());
    auto alpha = [&](int x, int y) { return bytes[size_t(y * 40 + x) * 4 + 3]; };
    int rows = 0, columns = 0;
    for (int i = 0; i < 40; ++i) {
        // Column 19 and row 19 both pass through the middle of the dab, so these two counts are
        // its height and width in touched pixels. A round dab has them equal; a squashed one does
        // not.
        rows += alpha(19, i) != 0;
        columns += alpha(i, 19) != 0;
    }
    // Size is a radius, so 6 should span about 12 pixels; the bound of 11 allows for a faint edge
    // pixel that rounds to zero.
    EXPECT_GE(rows, 11);
    EXPECT_EQ(rows, columns);
    EXPECT_GT(alpha(19, 19), 240);
}

}  // namespace
}  // namespace paintcore
