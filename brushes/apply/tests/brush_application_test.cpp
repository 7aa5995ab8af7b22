/*
 * Checks how a preset's values reach the paint core. The first test fills fresh parameter objects,
 * one preset per media type, and compares the results. The second goes through the shared
 * PaintManager, where modes set by one brush must not survive the next. The last covers the
 * command id, which is state shared by the whole process.
 */
#include "brushes/apply/brush_application.h"
#include "brushes/built_in_presets.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_parms.h"
#include "paintcore/ops/paint_parms.h"

#include <gtest/gtest.h>

using paintcore::PaintManager;
using paintcore::PaintParms;
using paintcore::StrokeParms;

namespace {

kyBrushPresetParameters preset(int mediaType, bool timer, int blendStyle)
{
    // The arguments are positional: timer lands in useStrokeTimer, 2 and 6 are the radii, 0.3 and
    // 0.8 the opacities.
    kyBrushPresetParameters p(1.5f, 0.25f, 0.1f, false, timer, true, RegularSolidProfile, 2.0f, 6.0f, 0.3f, 0.8f, 1.0f,
                              0.0f, 1.0f, false, false, mediaType, blendStyle);
    // The constructor takes none of these three. The odd values show whether a result came from
    // the preset or from a media rule.
    p.paint.wetness = 0.45f;
    p.paint.strength = 0.7f;
    p.paint.blending = 0.2f;
    return p;
}

TEST(BrushApplication, SettingsFollowThePresetsWetPaintRules)
{
    struct Case {
        int mediaType;
        bool timer;
        int blendStyle;
        float wetness;
        float strength;  // 0: left as it was
        bool scaleSaturation;
    };
    // A wetness of 0.45 or a strength of 0.7 is the preset's own value carried through; 0.6 and
    // 1.0 are set by the rules in its place.
    const Case cases[] = {
        {PencilMedia, false, 0, 1.0f, 0.0f, false},         {FeltPenMedia, true, 0, 0.6f, 0.0f, false},
        {MarkerMedia, true, 0, 0.6f, 0.0f, true},           {MarloOvalMedia, false, 0, 0.45f, 0.0f, false},
        {CustomMedia, true, 0, 0.45f, 0.7f, false},         {SmudgeMedia, false, 2, 1.0f, 0.7f, false},
        {SyntheticPaintMedia, false, 3, 1.0f, 0.7f, false}, {BrushMedia, false, 1, 1.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        // Fresh objects for each row, so an expected strength of 0 sees the initial value and not
        // the previous row's 0.7.
        PaintParms paint;
        StrokeParms stroke;
        fillStrokeSettingsFromBrush(preset(c.mediaType, c.timer, c.blendStyle), paint, stroke);
        EXPECT_EQ(paint.blendParamA, c.wetness) << c.mediaType;
        EXPECT_EQ(paint.blendParamB, c.strength) << c.mediaType;
        EXPECT_EQ(stroke.scaleSaturation != 0, c.scaleSaturation) << c.mediaType;
        EXPECT_EQ(stroke.timerIntervalMs, c.timer ? 10 : 0) << c.mediaType;
        EXPECT_EQ(stroke.interpolator, StrokeParms::kSmoothed);
        EXPECT_EQ(stroke.spacing, 1.5f);
        EXPECT_EQ(stroke.maxRadius, 6.0f);
        EXPECT_EQ(paint.minRadius, 2.0f);
        EXPECT_EQ(paint.maxOpacity, 0.8f);
        EXPECT_EQ(paint.profile.index, RegularSolidProfile);
        EXPECT_EQ(stroke.stampBlendStyle, c.blendStyle);
    }
}

TEST(BrushApplication, ApplyingTakesTheBlurAndSharpenModesAndKeepsTheColour)
{
    PaintManager& manager = PaintManager::Instance();
    manager.Startup();
    manager.SetPaintColor(kyColorRGBA(0.0f, 0.0f, 1.0f, 1.0f), true);
    kyBrushPresetParameters blur = preset(BlurMedia, false, 0);
    // For blur media the angle field carries the blur radius, so 12 must come back from
    // GetBlurRadius.
    blur.paint.angle = 12.0f;
    applyBrushParameters(blur);
    EXPECT_TRUE(manager.blurMode);
    EXPECT_EQ(manager.GetBlurRadius(), 12.0f);
    EXPECT_EQ(manager.GetPaintParms()->maxRadius, 6.0f);
    // A preset holds no colour, so the blue set above has to survive.
    EXPECT_EQ(manager.GetPaintParms()->color.b, 1.0f);

    // A brush that neither blurs nor sharpens has to switch the earlier mode off.
    applyBrushParameters((*typeBaseBrushParameters(EraserMedia)));
    EXPECT_FALSE(manager.blurMode);
    EXPECT_FALSE(manager.sharpenMode);
    EXPECT_EQ(manager.GetPaintParms()->maxRadius, 8.0f);
    EXPECT_EQ(manager.GetStrokeParms()->maxOpacity, 0.9f);
}

TEST(BrushApplication, TheCurrentBrushCommandAnswersTheOneItReplaced)
{
    // The starting id is read and not assumed, because other tests may have changed it.
    const int start = currentBrushCommand();
    EXPECT_EQ(setCurrentBrushCommand(7), start);
    EXPECT_EQ(setCurrentBrushCommand(7), 7);
    EXPECT_EQ(currentBrushCommand(), 7);
}

}  // namespace
