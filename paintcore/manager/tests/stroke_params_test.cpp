/*
 * Drives the paint manager's brush and mode setters and reads the outcome back from its flags, its
 * stamp and its layer stacks. The fixture has already made stack 0 with one layer and a red brush
 * of radius 4, so each test starts from that state and changes it step by step. Later checks often
 * depend on earlier calls: a mode is set before it is toggled, and a stroke is painted before a
 * texture is handed over.
 */
#include "paintcore/layers/layer_images.h"
#include "paintcore/manager/tests/stroke_fixture.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/stamps/stamp.h"

namespace paintcore {
namespace {

using StrokeParamsTest = StrokeTest;

TEST_F(StrokeParamsTest, TheSimpleStampFlagNeedsAPlainSoftBrush)
{
    struct Case {
        const char* name;
        void (*change)(PaintParms&);
        bool simple;
    };
    const Case cases[] = {
        {"plain", [](PaintParms&) {}, true},
        {"small", [](PaintParms& p) { p.maxRadius = 5.0f; }, false},
        {"opaque minimum", [](PaintParms& p) { p.minOpacity = 0.2f; }, false},
        {"smear", [](PaintParms& p) { p.smear = true; }, false},
        {"clone from layer", [](PaintParms& p) { p.flagA = true; }, false},
    };
    for (const Case& c : cases) {
        // Radius and minimum opacity are set again before each change, so the 5.0 of "small" and
        // the 0.2 of "opaque minimum" do not carry into the cases after them.
        PaintParms paint = *manager.GetPaintParms();
        paint.maxRadius = 8.0f;
        paint.minOpacity = 0.1f;
        c.change(paint);
        manager.SetPaintParms(paint, true);
        EXPECT_EQ(manager.simpleStampFlag != 0, c.simple) << c.name;
    }
}

TEST_F(StrokeParamsTest, CompositeModeReachesEveryStack)
{
    // The fixture made stack 0, so this one gets index 1, and the checks below can tell a change
    // to every stack from a change to the current one.
    ASSERT_EQ(manager.CreateLayerStack(nullptr), 1);
    EXPECT_EQ(manager.SetCompositeModeAll(2), 2);
    EXPECT_EQ(manager.GetLayerStack(0)->GetCompositeMode(), 2);
    EXPECT_EQ(manager.GetLayerStack(1)->GetCompositeMode(), 2);
    EXPECT_EQ(manager.GetStackCreationFlags(), 2);
    // Starts the toggle from a known mode: 0 becomes 1, on the second stack too.
    manager.SetCompositeModeAll(0);
    EXPECT_EQ(manager.ToggleCompositeMode(), 1);
    EXPECT_EQ(manager.GetLayerStack(1)->GetCompositeMode(), 1);
}

TEST_F(StrokeParamsTest, BlurAndSharpenExcludeEachOther)
{
    manager.SetBlurMode(true, false);
    manager.SetSharpenMode(true, false);
    EXPECT_EQ(manager.blurMode, 0);
    EXPECT_EQ(manager.sharpenMode, 1);
    // The same exclusion in the other direction: sharpen is on by now, and blur has to switch it
    // off.
    manager.SetBlurMode(true, false);
    EXPECT_EQ(manager.sharpenMode, 0);
    EXPECT_FALSE(manager.simpleStampFlag);
}

// A filtered copy handed in becomes the blur brush's source; switching blur
// on again while the copy exists builds nothing new.
TEST_F(StrokeParamsTest, AFilteredSourceIsBuiltOnceAndPaintedFrom)
{
    ilImageRef picture(new ilMemoryImg(ilSize(16, 16, 1, 4), ilUInt8, ilInterleaved));
    FillBoxWith(picture.get(), ilTile(0, 0, 0, 16, 16, 1), 0xff00ff00u);
    manager.SetFilteredSourceImage(picture.get());
    EXPECT_EQ(manager.blurMode, 1);
    ilImage* filtered = Stack().GetFilteredSource();
    ASSERT_NE(filtered, nullptr);
    EXPECT_EQ(PixelAt(filtered, 3, 3), 0xff00ff00u);
    EXPECT_EQ(manager.GetStamp()->GetFlags(), 2);
    // The same pointer afterwards shows that the existing copy was kept.
    manager.SetBlurMode(true, true);
    EXPECT_EQ(Stack().GetFilteredSource(), filtered);

    manager.SetBlurRadius(3.0f);  // the value it has: nothing happens
    EXPECT_EQ(Stack().GetFilteredSource(), filtered);
    manager.SetBlurRadius(5.0f);  // cycles the mode, dropping the copy
    EXPECT_EQ(manager.GetBlurRadius(), 5.0f);
    EXPECT_EQ(Stack().GetFilteredSource(), nullptr);
    EXPECT_EQ(manager.blurMode, 1);

    // The radius change dropped the copy, so it is handed in again for the stroke to have a source
    // whose pixels can be recognised.
    manager.SetFilteredSourceImage(picture.get());
    manager.BeginStroke();
    EXPECT_EQ(manager.GetStamp()->GetFlags(), 2);
    EXPECT_EQ(PixelAt(manager.GetStamp()->GetPaintImage(), 3, 3), 0xff00ff00u);
    manager.EndStroke();
}

TEST_F(StrokeParamsTest, BrushImagesComeFromTheLayer)
{
    FillBoxWith(Image(), ilTile(0, 0, 0, 64, 48, 1), 0x80000080u);
    EXPECT_TRUE(manager.SetPaintSourceFromLayer(20, 20, 4, 0, 1, PaintManager::kCurrentStack));
    ASSERT_NE(manager.GetPaintParms()->GetStampImage(), nullptr);
    EXPECT_EQ(manager.GetStamp()->GetTexture(), manager.GetPaintParms()->GetStampImage());
    EXPECT_TRUE(manager.SetPaintSourceFromLayer2(20, 20, 4, 0, 1, PaintManager::kCurrentStack));
    EXPECT_NE(manager.GetPaintParms()->GetSecondImage(), nullptr);
    // Only stack 0 exists here, so index 9 names none and the call reports failure.
    EXPECT_FALSE(manager.SetPaintSourceFromLayer(20, 20, 4, 0, 1, 9));

    // The texture lives with the renderer a plain-colour stroke makes.
    PaintParms plain = *manager.GetPaintParms();
    // Both brush images must go, and a stroke must be painted, before the texture is set.
    plain.SetStampImage(nullptr);
    plain.SetSecondImage(nullptr);
    manager.SetPaintParms(plain, true);
    Paint({{10, 10}, {20, 10}});
    ilImageRef texture(new ilMemoryImg(ilSize(8, 8, 1, 4), ilUInt8, ilInterleaved));
    FillBoxWith(texture.get(), ilTile(0, 0, 0, 8, 8, 1), 0xff00ff00u);
    manager.SetPaintTexture(texture.get(), PaintManager::kCurrentStack);
    ilImageRef out;
    ASSERT_NE(manager.GetPaintTexture(out, PaintManager::kCurrentStack).get(), nullptr);
    EXPECT_EQ(PixelAt(out.get(), 2, 2), 0xff00ff00u);
    manager.ResetPaintTexture(PaintManager::kCurrentStack);
    // After a reset an image still comes back, with this pixel 0; an unknown stack gives null
    // instead.
    EXPECT_EQ(PixelAt(manager.GetPaintTexture(out, PaintManager::kCurrentStack).get(), 2, 2), 0u);
    EXPECT_EQ(manager.GetPaintTexture(out, 9).get(), nullptr);
}

}  // namespace
}  // namespace paintcore
