/*
 * Checks the built-in presets family by family: type defaults, marker nibs, textured presets and
 * smudging rows. Type defaults come out already adjusted by their meta parameters, while nibs keep
 * the paint values of their table row even when a slider value suggests something else. The
 * smudging families expose plain rows, which a separate call turns into records for a given media
 * type and stamp blend style. Spot checks pick presets whose values break an otherwise regular
 * pattern.
 */
#include "brushes/built_in_presets.h"
#include "brushes/meta_parameters.h"

#include <gtest/gtest.h>

using kyString::IString;

TEST(BuiltInPresets, TypeDefaultsAreFinishedByTheirMetaParameters)
{
    for (int type = PencilMedia; type <= SharpenMedia; ++type) {
        kyBrushPresetParameters record = defaultParametersForType(type);
        EXPECT_EQ(record.mediaType, type);
        EXPECT_EQ(record.stroke.scaleSaturation, type == MarkerMedia) << type;
        // Applying the meta parameters to a finished record must change nothing. If a type default
        // were returned unfinished, the second pass would move its radius or opacity.
        kyBrushPresetParameters again = record;
        applyMetaParameters(again);
        EXPECT_EQ(again.paint.minRadius, record.paint.minRadius) << type;
        EXPECT_EQ(again.paint.maxOpacity, record.paint.maxOpacity) << type;
    }
    kyBrushPresetParameters brush = defaultParametersForType(BrushMedia);
    EXPECT_FLOAT_EQ(brush.paint.minRadius, 18);  // the size curve at 24, not the row's 32
    kyBrushPresetParameters fill = defaultParametersForType(FloodFillMedia);
    EXPECT_TRUE(fill.paint.smear);
    EXPECT_EQ(fill.paint.minRadius, 96);
    // Guards the access to the first entry below, which is invalid on an empty map.
    ASSERT_EQ(fill.metaParameters.size(), 1u);
    EXPECT_EQ(fill.metaParameters.begin()->first, IString(u"tolerance"));
    kyBrushPresetParameters sharpen = defaultParametersForType(SharpenMedia);
    EXPECT_EQ(sharpen.paint.squish, 5);
    EXPECT_EQ(sharpen.paint.angle, 2.5f);
    EXPECT_EQ(defaultParametersForType(EraserMedia).paint.paintOpacity, 0);
}

TEST(BuiltInPresets, MarkerNibs)
{
    for (int type = MarloOvalMedia; type <= MarloInkpointMedia; ++type) {
        kyBrushPresetParameters nib = marloNibParameters(type);
        EXPECT_EQ(nib.mediaType, type);
        // Of the six nibs only the oval one uses its texture as the icon.
        EXPECT_EQ(nib.useTextureIcon, type == MarloOvalMedia) << type;
        EXPECT_TRUE(nib.stroke.useMarkerBlend);
        EXPECT_TRUE(nib.stroke.useStrokeTimer);
    }
    kyBrushPresetParameters wide = marloNibParameters(MarloWideMedia);
    EXPECT_EQ(wide.customBrushName, IString(u"wide.tif"));
    EXPECT_EQ(wide.customBrushType, IString(u"shape"));
    EXPECT_EQ(wide.personalizedIcon, IString(u"palette_marlo_wide"));
    EXPECT_EQ(wide.stroke.spacingBias, 0.4f);
    EXPECT_EQ(wide.metaParameters.size(), 3u);
    // Not finished by the meta parameters: the row's values stand.
    EXPECT_EQ(marloNibParameters(MarloPenlineMedia).paint.maxRadius, 1.1f);
    // A nib may have no texture at all, so callers must expect an empty brush name.
    EXPECT_TRUE(marloNibParameters(MarloInkpointMedia).customBrushName.isEmpty());
}

TEST(BuiltInPresets, TexturedPresets)
{
    kyBrushPresetParameters hard = texturePresetParameters(201);
    EXPECT_EQ(hard.stroke.spacingBias, 2.6f);
    EXPECT_EQ(hard.paint.minRadius, 1);
    EXPECT_EQ(hard.paint.maxRadius, 2);
    EXPECT_EQ(hard.paint.minOpacity, 0.2f);
    EXPECT_EQ(hard.paint.maxOpacity, 0.9f);
    EXPECT_EQ(hard.mediaType, CustomMedia);
    EXPECT_EQ(hard.personalizedIcon, IString(u"Pencil_Sharp"));
    EXPECT_FALSE(hard.useTextureIcon);
    // The slider value is stored beside the radii and doesn't set them here: it is 5.808264 while
    // the radii stay 1 and 2. The bracket access would insert a zero entry if the name were
    // missing, and the check would then fail on 0.
    EXPECT_EQ(hard.metaParameters[IString(u"size")].value, 5.808264f);

    kyBrushPresetParameters eraser = texturePresetParameters(205);
    EXPECT_TRUE(eraser.paint.eraser);
    EXPECT_EQ(eraser.paint.paintOpacity, 0);
    // Paint opacity may exceed 1; 1.2 must come through without being clamped.
    EXPECT_EQ(texturePresetParameters(245).paint.paintOpacity, 1.2f);
    for (int id : {204, 238}) {
        EXPECT_TRUE(texturePresetParameters(id).stroke.useMarkerBlend) << id;
        EXPECT_TRUE(texturePresetParameters(id).stroke.useStrokeTimer) << id;
    }
    for (int id = 201; id <= 254; ++id) {
        kyBrushPresetParameters record = texturePresetParameters(id);
        // Ten ids have no texture: 201 to 207 and 209 to 211, with the textured 208 in between.
        // Texture name and type are empty together or set together.
        bool untextured = id <= 207 || (id >= 209 && id <= 211);
        EXPECT_EQ(record.customBrushName.isEmpty(), untextured) << id;
        EXPECT_EQ(record.customBrushType.isEmpty(), untextured) << id;
        EXPECT_FALSE(record.stroke.scaleSaturation) << id;
        EXPECT_FALSE(record.personalizedIcon.isEmpty()) << id;
    }
    // Icon and texture names can't be derived from each other: 218 pairs "Paint_Splatter_4" with
    // "Ink Splatter.tif", while 246 uses the same stem for both.
    struct {
        int id;
        const char16_t* icon;
        const char16_t* texture;
    } names[] = {{208, u"PaintBrush", u"PaintBrush.tif"},    {218, u"Paint_Splatter_4", u"Ink Splatter.tif"},
                 {232, u"Shape_1", u"Pencil dragonfly.tif"}, {234, u"PaintBrush_1", u"Paintbrush 1.tif"},
                 {242, u"Feather", u"feathery.tif"},         {246, u"M_Pencil_3", u"M_Pencil_3.tif"}};
    for (const auto& n : names) {
        kyBrushPresetParameters record = texturePresetParameters(n.id);
        EXPECT_EQ(record.personalizedIcon, IString(n.icon)) << n.id;
        EXPECT_EQ(record.customBrushName, IString(n.texture)) << n.id;
    }
}

TEST(BuiltInPresets, SmudgingRowsKeepTheirOwnFieldValues)
{
    auto synthetic = syntheticPaintPresetRows();
    auto smudge = smudgePresetRows();
    // The counts are asserted first because the fixed indexes below, up to 8 in the smudge table,
    // rely on them.
    ASSERT_EQ(synthetic.count, 18u);
    ASSERT_EQ(smudge.count, 9u);
    EXPECT_EQ(synthetic.rows[0].cmdId, 100);
    EXPECT_EQ(smudge.rows[8].cmdId, 157);

    const SmudgingPresetRow& fan = synthetic.rows[7];
    // Confirms that index 7 still is this preset, so an inserted row fails here and not in the
    // value checks.
    ASSERT_EQ(fan.cmdId, 107);
    kyBrushPresetParameters fanRecord = smudgingPresetParameters(fan, SyntheticPaintMedia, 3);
    // Radius 105.8 and slider size 105.6 are close but separate values; deriving one from the
    // other would lose the difference.
    EXPECT_EQ(fanRecord.paint.maxRadius, 105.8f);
    EXPECT_EQ(fanRecord.metaParameters[IString(u"size")].value, 105.6f);
    EXPECT_EQ(fanRecord.stroke.profile, RegularSolidProfile);
    EXPECT_EQ(fanRecord.stroke.stampBlendStyle, 3);
    EXPECT_EQ(fanRecord.customBrushName, IString(u"Fan Brush.tif"));
    EXPECT_FALSE(fanRecord.useTextureIcon);

    const SmudgingPresetRow& angular = smudge.rows[2];
    ASSERT_EQ(angular.cmdId, 151);
    kyBrushPresetParameters angularRecord = smudgingPresetParameters(angular, SmudgeMedia, 2);
    // The paint strength 0.27 and the slider's 0.75 are likewise held apart, each from its own
    // column of the row.
    EXPECT_EQ(angularRecord.paint.strength, 0.27f);
    EXPECT_EQ(angularRecord.metaParameters[IString(u"smudge_strength")].value, 0.75f);
    EXPECT_EQ(angularRecord.paint.squish, 0.32f);
    EXPECT_EQ(IString(smudge.rows[4].icon), IString(u"palette_Smudge_Soft_round_brush"));

    auto prototypes = smudgingPrototypeRows();
    ASSERT_EQ(prototypes.count, 3u);
    EXPECT_EQ(IString(prototypes.rows[0].texture), IString(u"Soft Flat Brush.tif"));
    EXPECT_EQ(prototypes.rows[2].smudgeBlending, 0.8f);
}
