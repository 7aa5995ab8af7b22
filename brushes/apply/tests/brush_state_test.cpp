// The brush in use and the textures a preset brings into the paint core.
#include "brushes/apply/brush_application.h"
#include "brushes/built_in_presets.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/paint_parms.h"
#include "paintcore/stamps/image_paint_obj.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using paintcore::PaintManager;

namespace {

// The pencil expectations need a process in which no brush has been applied yet, because the brush
// in use is shared state.
TEST(BrushState, BeforeAnyBrushIsAppliedThePencilIsInUse)
{
    const kyBrushPresetParameters& pencil = currentBrushParameters();
    EXPECT_EQ(pencil.mediaType, PencilMedia);
    EXPECT_EQ(pencil.paint.minRadius, 1.1f);
    EXPECT_EQ(pencil.paint.maxRadius, 2.25f);
    EXPECT_EQ(pencil.paint.minOpacity, 0.07f);
    EXPECT_EQ(pencil.paint.maxOpacity, 0.55f);
    EXPECT_EQ(pencil.stroke.spacingBias, 1.25f);

    // Startup comes before the first brush is applied, since applying one writes into the
    // manager's parameters.
    PaintManager::Instance().Startup();
    kyBrushPresetParameters marker = *typeBaseBrushParameters(MarkerMedia);
    applyBrushParameters(marker);
    marker.paint.maxRadius = 99.0f;  // the brush in use is a copy
    EXPECT_EQ(currentBrushParameters().mediaType, MarkerMedia);
    EXPECT_EQ(currentBrushParameters().paint.maxRadius, 16.0f);
    // The pads' pens leave it alone.
    setPaintCoreBrush(guideLineBrushParameters());
    EXPECT_EQ(currentBrushParameters().mediaType, MarkerMedia);
    // The guide line brush did reach the paint core: its radius of 1.4 is active there while the
    // marker remains the brush in use.
    EXPECT_EQ(PaintManager::Instance().GetPaintParms()->maxRadius, 1.4f);
}

TEST(BrushState, ChangingTheCurrentCommandKeepsTheOneBefore)
{
    setCurrentBrushCommand(3);
    setCurrentBrushCommand(5);
    EXPECT_EQ(previousBrushCommand(), 3);
    // The same command again is no change: the previous one stays.
    EXPECT_EQ(setCurrentBrushCommand(5), 5);
    EXPECT_EQ(previousBrushCommand(), 3);
    // Going back to the previous command swaps the two: the argument is read as 3 first, then 5
    // moves into the previous slot. Repeating the call would toggle again.
    setCurrentBrushCommand(previousBrushCommand());
    EXPECT_EQ(currentBrushCommand(), 3);
    EXPECT_EQ(previousBrushCommand(), 5);
}

TEST(BrushState, ATextureBecomesTheSecondImageForShapesAndOneChannelOtherwise)
{
    PaintManager& manager = PaintManager::Instance();
    manager.Startup();
    // A 2 x 1 picture with two different first bytes.
    ilImageRef texture(new ilMBMemoryImg(ilSize(2, 1, 1, 4), ilUInt8, ilInterleaved));
    // Two pixels of four bytes each, {10, 20, 30, 40} and {200, 1, 2, 3}. Their first bytes, 10
    // and 200, are what the one-channel case keeps.
    const std::uint8_t bytes[8] = {10, 20, 30, 40, 200, 1, 2, 3};
    const ilTile box(0, 0, 0, 2, 1, 1);
    texture->writeTile(box, bytes, box);

    struct Case {
        const char16_t* kind;
        bool shape;
        std::vector<std::uint8_t> readBack;
    };
    // A shape comes back byte for byte, and the upper-case row shows that the kind is matched
    // without regard to case. Any other kind keeps the first channel, which reads back as opaque
    // grey: 10 becomes 10, 10, 10, 255.
    const Case cases[] = {
        {u"shape", true, {10, 20, 30, 40, 200, 1, 2, 3}},
        {u"SHAPE", true, {10, 20, 30, 40, 200, 1, 2, 3}},
        {u"texture", false, {10, 10, 10, 255, 200, 200, 200, 255}},
    };
    for (const Case& c : cases) {
        paintcore::PaintParms paint = *manager.GetPaintParms();
        // The copy may still carry an image from the previous row, so both slots are emptied;
        // otherwise the two checks below could pass or fail on old state.
        paint.SetStampImage(nullptr);
        paint.SetSecondImage(nullptr);
        setBrushTextureImage(paint, texture.get(), kyString::IString(c.kind));
        EXPECT_EQ(paint.GetSecondImage() != nullptr, c.shape);
        EXPECT_EQ(paint.GetStampImage() != nullptr, !c.shape);
        // loadBrushTextureImage is given only the kind, so the parameters must be in the manager
        // before it is called.
        manager.SetPaintParms(paint, true);
        const ilImageRef back = loadBrushTextureImage(kyString::IString(c.kind));
        // An assertion and not an expectation, because the next lines dereference the image.
        ASSERT_TRUE(back);
        std::vector<std::uint8_t> read(8);
        back->readTile(box, read.data(), box);
        EXPECT_EQ(read, c.readBack);
    }
    paintcore::PaintParms none = *manager.GetPaintParms();
    // A null texture must be accepted. With the second image empty as well, loading a shape gives
    // a null reference.
    setBrushTextureImage(none, nullptr, kyString::IString(u"shape"));
    none.SetSecondImage(nullptr);
    manager.SetPaintParms(none, true);
    EXPECT_FALSE(loadBrushTextureImage(kyString::IString(u"shape")));
}

TEST(BrushState, APresetsTextureIsReadThroughTheTextureSource)
{
    kyString::IString asked, askedKind;
    ilImageRef texture(new ilMBMemoryImg(ilSize(4, 4, 1, 4), ilUInt8, ilInterleaved));
    // The source captures this test's local variables by reference, so it must not stay installed
    // after the test returns.
    setBrushTextureSource([&](const kyString::IString& name, const kyString::IString& kind) {
        asked = name;
        askedKind = kind;
        return texture;
    });
    kyBrushPresetParameters preset = *typeBaseBrushParameters(SmudgeMedia);
    preset.customBrushName = kyString::IString(u"Web.tif");
    preset.customBrushType = kyString::IString(u"shape");
    paintcore::PaintParms paint;
    paintcore::StrokeParms stroke;
    fillStrokeSettingsFromBrush(preset, paint, stroke);
    // Name and kind reach the source exactly as the preset holds them.
    EXPECT_EQ(asked, kyString::IString(u"Web.tif"));
    EXPECT_EQ(askedKind, kyString::IString(u"shape"));
    // The kind is "shape", so the loaded picture goes into the second image slot.
    EXPECT_NE(paint.GetSecondImage(), nullptr);
    // Removes the lambda before the locals it refers to are destroyed.
    setBrushTextureSource(nullptr);
}

}  // namespace
