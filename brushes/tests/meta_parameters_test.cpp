/*
 * Builds preset records from a media type and a few named meta values, runs applyMetaParameters on
 * them and compares the paint and stroke fields that come out with worked numbers. Some tests
 * change one meta value and run the same record again, which shows that results are computed
 * afresh from the metas and do not build up. EXPECT_EQ marks values that must match exactly, and
 * EXPECT_FLOAT_EQ allows the few last-place units that curve arithmetic may cost.
 */
#include "brushes/meta_parameters.h"
#include "brushes/brush_preset_parameters.h"

#include <gtest/gtest.h>

using kyString::IString;

namespace {

kyBrushPresetParameters recordOf(int mediaType, std::initializer_list<std::pair<const char16_t*, float>> metas)
{
    kyBrushPresetParameters r;
    r.mediaType = mediaType;
    // The numbers after the value are the same for every meta and are not fitted to it: a size of
    // 200 is stored beside the same 100 as a flow of 0.1. A name listed twice keeps its last
    // value.
    for (const auto& [name, value] : metas)
        r.metaParameters[IString(name)] = {value, 0, 100, 1};
    return r;
}

}  // namespace

TEST(MetaParameters, AirbrushFlowHasAFloor)
{
    // A flow of 0.001 is held up at 0.005, so a very light airbrush still leaves paint.
    kyBrushPresetParameters r = recordOf(AirbrushMedia, {{u"size", 5}, {u"flow", 0.001f}});
    applyMetaParameters(r);
    EXPECT_EQ(r.paint.maxOpacity, 0.005f);
    EXPECT_EQ(r.paint.minRadius, 5);
    // At 0.1 the result is 0.056, far above the floor, so here the curve itself is checked.
    r.metaParameters[IString(u"flow")].value = 0.1f;
    applyMetaParameters(r);
    EXPECT_FLOAT_EQ(r.paint.maxOpacity, 0.056f);
    kyBrushPresetParameters soft = recordOf(SoftEraserMedia, {{u"size", 16}, {u"flow", 1}});
    applyMetaParameters(soft);
    EXPECT_FLOAT_EQ(soft.paint.maxOpacity, 0.28f);
}

TEST(MetaParameters, FeltHardnessNarrowsTheRadiusRange)
{
    // Full hardness closes the radius range: size 10 gives 4 at both ends. Hardness 0 opens it,
    // and the upper end becomes 12, which is larger than the size itself.
    kyBrushPresetParameters r = recordOf(FeltPenMedia, {{u"size", 10}, {u"hardness", 1}});
    applyMetaParameters(r);
    EXPECT_EQ(r.paint.maxRadius, r.paint.minRadius);
    EXPECT_EQ(r.paint.minRadius, 4);
    r.metaParameters[IString(u"hardness")].value = 0;
    applyMetaParameters(r);
    EXPECT_EQ(r.paint.maxRadius, 12);
    EXPECT_FLOAT_EQ(r.paint.minOpacity, 0.3f * 0.2f);
}

TEST(MetaParameters, TypesWithoutCurvesStayUnchanged)
{
    // 30 stands for a number outside the named types. The radius of 9 is a marker that any write
    // would disturb, and the map size of 1 shows that no missing metas were added either.
    for (int type : {int(FloodFillMedia), int(FloodFillAllMedia), int(CustomMedia), int(DisabledMedia), 30}) {
        kyBrushPresetParameters r = recordOf(type, {{u"tolerance", 3}});
        r.paint.minRadius = 9;
        applyMetaParameters(r);
        EXPECT_EQ(r.paint.minRadius, 9) << type;
        EXPECT_EQ(r.metaParameters.size(), 1u) << type;
    }
}

TEST(MetaParameters, MissingValuesAreAddedAtZeros)
{
    // Only size is given, so the opacity curves run at 0 and still give a visible range, 0.015 to
    // 0.06.
    kyBrushPresetParameters r = recordOf(PenMedia, {{u"size", 2}});
    applyMetaParameters(r);
    // This must be asserted before the lookup below, because operator[] would insert a missing
    // entry itself and hide its absence.
    ASSERT_EQ(r.metaParameters.count(IString(u"opacity")), 1u);
    const kyBrushMetaParameter& added = r.metaParameters[IString(u"opacity")];
    EXPECT_EQ(added.value, 0);
    EXPECT_EQ(added.maxValue, 0);
    EXPECT_EQ(added.stepValue, 0);
    EXPECT_FLOAT_EQ(r.paint.minOpacity, 0.3f * 0.05f);
    EXPECT_FLOAT_EQ(r.paint.maxOpacity, 0.6f * 0.1f);
    EXPECT_FLOAT_EQ(r.stroke.spacingBias, 0.5f);
}

TEST(MetaParameters, SmudgingBrushes)
{
    // The style depends on the type alone; the other expectations are shared by all three rows.
    struct {
        int type;
        int style;
    } cases[] = {{SmudgeMedia, 2}, {SyntheticPaintMedia, 3}, {ClearmixMedia, 4}};
    for (const auto& c : cases) {
        kyBrushPresetParameters r =
            recordOf(c.type, {{u"size", 40}, {u"smudge_strength", 0.3f}, {u"smudge_blending", 0.5f}});
        // These fields start at values that differ from the expected ones, so the test passes only
        // if the mapping overwrites them. A fresh record might hold the right values by default.
        r.cmdId = 111;
        r.stroke.stampBlendStyle = 5;
        r.stroke.useMarkerBlend = true;
        r.paint.smear = true;
        applyMetaParameters(r);
        EXPECT_EQ(r.paint.maxRadius, 40);
        // The lower radius is a fixed share of the size: 40 * 0.50574714 is about 20.23.
        EXPECT_EQ(r.paint.minRadius, 40 * 0.50574714f);
        EXPECT_EQ(r.paint.maxOpacity, 0.5f);
        EXPECT_EQ(r.paint.minOpacity, 0.5f);
        EXPECT_EQ(r.stroke.stampBlendStyle, c.style);
        EXPECT_FALSE(r.stroke.useMarkerBlend);
        EXPECT_FALSE(r.paint.smear);
        EXPECT_EQ(r.paint.strength, 0.3f);
        EXPECT_EQ(r.paint.blending, 0.5f);
    }
}

TEST(MetaParameters, FilterStrengthTravelsInAngleAndSquish)
{
    // Blur strength is carried in the angle field: the 7 set beforehand must give way to 20. The
    // lower radius is three quarters of the size, 15 for 20.
    kyBrushPresetParameters blur = recordOf(BlurMedia, {{u"size", 20}, {u"strength", 20}});
    blur.paint.angle = 7;
    applyMetaParameters(blur);
    EXPECT_EQ(blur.paint.angle, 20);
    EXPECT_FLOAT_EQ(blur.paint.minRadius, 15);
    // Sharpness is carried in squish, unlike blur's strength, which goes to angle.
    kyBrushPresetParameters sharpen = recordOf(SharpenMedia, {{u"size", 8}, {u"strength", 3}, {u"sharpness", 0.5f}});
    applyMetaParameters(sharpen);
    EXPECT_EQ(sharpen.paint.squish, 0.5f);
    EXPECT_EQ(sharpen.paint.maxRadius, 8);
}

TEST(MetaParameters, WholeRowsSlantsAndNibs)
{
    kyBrushPresetParameters pencil = recordOf(PencilMedia, {{u"size", 5}});
    applyMetaParameters(pencil);
    EXPECT_FLOAT_EQ(pencil.paint.minRadius, 1.5f);
    EXPECT_FLOAT_EQ(pencil.paint.angle, 75);
    EXPECT_FLOAT_EQ(pencil.stroke.spacingBias, 1.6f);

    kyBrushPresetParameters marker = recordOf(MarkerMedia, {{u"size", 40}, {u"slant", 30}});
    applyMetaParameters(marker);
    EXPECT_EQ(marker.paint.angle, 30);
    EXPECT_FLOAT_EQ(marker.paint.squish, 0.6f);
    EXPECT_FLOAT_EQ(marker.stroke.spacingBias, 0.8f);

    kyBrushPresetParameters wide = recordOf(MarloWideMedia, {{u"size", 200}, {u"wetness", 0.7f}, {u"slant", 15}});
    applyMetaParameters(wide);
    EXPECT_EQ(wide.paint.wetness, 0.7f);
    EXPECT_EQ(wide.paint.angle, 15);
    EXPECT_FLOAT_EQ(wide.stroke.spacingBias, 0.2f);
    // This type takes no slant. The angle of 12 therefore survives, and no zero slant entry is
    // added, as would happen for a meta that the type reads.
    kyBrushPresetParameters oval = recordOf(MarloOvalMedia, {{u"size", 5}, {u"wetness", 1}});
    oval.paint.angle = 12;
    applyMetaParameters(oval);
    EXPECT_EQ(oval.paint.angle, 12);
    EXPECT_EQ(oval.metaParameters.count(IString(u"slant")), 0u);

    kyBrushPresetParameters smear = recordOf(SmearMedia, {{u"size", 14}, {u"smear_amount", 1}});
    applyMetaParameters(smear);
    EXPECT_EQ(smear.paint.minOpacity, 1);
    EXPECT_FLOAT_EQ(smear.stroke.spacingBias, 0.2f);
}
