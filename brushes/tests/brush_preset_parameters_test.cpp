/*
 * Pins down the preset record and its XML form: construction, copying, key names, pressure
 * sensitivity, writing and reading. A record goes through a document and back, and a
 * field-by-field helper compares the two ends. The reader tests skip the document and hand
 * attribute lists straight to the function for one element, which shows how it treats missing,
 * malformed or differently cased attributes. Those rules differ by field: some fall back to a
 * fixed default, others keep what the record held before the call.
 */
#include "brushes/brush_preset_parameters.h"
#include "brushes/tests/preset_xml_fixture.h"

#include <gtest/gtest.h>

using kyString::IString;

namespace {

// Compares field by field, so a failure names the field that differs. It is stricter than the
// record's own equality, because it also checks the names, the icons and the command id.
void expectSameRecord(const kyBrushPresetParameters& a, const kyBrushPresetParameters& b)
{
    const kyBrushStrokeParameters &s = a.stroke, &t = b.stroke;
    EXPECT_EQ(s.spacingBias, t.spacingBias);
    EXPECT_EQ(s.spacingNoise, t.spacingNoise);
    EXPECT_EQ(s.opacityJitter, t.opacityJitter);
    EXPECT_EQ(s.radiusJitter, t.radiusJitter);
    EXPECT_EQ(s.colorJitterH, t.colorJitterH);
    EXPECT_EQ(s.colorJitterS, t.colorJitterS);
    EXPECT_EQ(s.colorJitterL, t.colorJitterL);
    EXPECT_EQ(s.rotationJitter, t.rotationJitter);
    EXPECT_EQ(s.useMarkerBlend, t.useMarkerBlend);
    EXPECT_EQ(s.useStrokeTimer, t.useStrokeTimer);
    EXPECT_EQ(s.rotateToStroke, t.rotateToStroke);
    EXPECT_EQ(s.scaleSaturation, t.scaleSaturation);
    EXPECT_EQ(s.profile, t.profile);
    EXPECT_EQ(s.stampBlendStyle, t.stampBlendStyle);
    const kyBrushPaintParameters &p = a.paint, &q = b.paint;
    EXPECT_EQ(p.minRadius, q.minRadius);
    EXPECT_EQ(p.maxRadius, q.maxRadius);
    EXPECT_EQ(p.minOpacity, q.minOpacity);
    EXPECT_EQ(p.maxOpacity, q.maxOpacity);
    EXPECT_EQ(p.squish, q.squish);
    EXPECT_EQ(p.angle, q.angle);
    EXPECT_EQ(p.paintOpacity, q.paintOpacity);
    EXPECT_EQ(p.smear, q.smear);
    EXPECT_EQ(p.eraser, q.eraser);
    EXPECT_EQ(p.wetness, q.wetness);
    EXPECT_EQ(p.strength, q.strength);
    EXPECT_EQ(p.blending, q.blending);
    EXPECT_EQ(a.mediaType, b.mediaType);
    // The loop below tests only the first iterator against its end, so with unequal sizes the
    // second could run past its map. The assertion returns from this helper, skipping the fields
    // after it, while the calling test goes on.
    ASSERT_EQ(a.metaParameters.size(), b.metaParameters.size());
    for (auto i = a.metaParameters.begin(), j = b.metaParameters.begin(); i != a.metaParameters.end(); ++i, ++j) {
        EXPECT_EQ(i->first, j->first);
        EXPECT_EQ(i->second.value, j->second.value);
        EXPECT_EQ(i->second.minValue, j->second.minValue);
        EXPECT_EQ(i->second.maxValue, j->second.maxValue);
        EXPECT_EQ(i->second.stepValue, j->second.stepValue);
    }
    EXPECT_EQ(a.personalizedName, b.personalizedName);
    EXPECT_EQ(a.personalizedIcon, b.personalizedIcon);
    EXPECT_EQ(a.customBrushType, b.customBrushType);
    EXPECT_EQ(a.customBrushName, b.customBrushName);
    EXPECT_EQ(a.useTextureIcon, b.useTextureIcon);
    EXPECT_EQ(a.cmdId, b.cmdId);
}

// Values that six decimals carry exactly, so a round trip is exact.
kyBrushPresetParameters fullRecord()
{
    kyBrushPresetParameters r(0.25f, 0.5f, 0.125f, true, false, true, SoftBuzzProfile, 2.5f, 40, 0.25f, 0.75f, 0.5f, 45,
                              0.875f, true, false, MarloWideMedia, 3);
    r.stroke.opacityJitter = 0.0625f;
    // The constructor takes no value for this field or for the ones set below, so they are filled
    // by hand; otherwise a round trip would only prove that defaults survive.
    r.stroke.radiusJitter = 1.5f;
    r.stroke.colorJitterH = 0.375f;
    r.stroke.colorJitterS = 2;
    r.stroke.colorJitterL = -0.5f;
    r.stroke.scaleSaturation = true;
    r.paint.wetness = 0.5f;
    r.paint.strength = 3;
    r.paint.blending = 0.25f;
    r.metaParameters[IString(u"wetness")] = {0.5f, 0, 1, 0.125f};
    r.metaParameters[IString(u"size")] = {20, 1, 200, 1};
    // Holds the characters XML must escape, plus letters of two and three UTF-8 bytes and one
    // outside the basic plane, which takes two UTF-16 code units. A writer or reader that
    // mishandles any of them changes the name.
    r.personalizedName = IString(u"Ink <&> \"quoted\" 'apos' \u00e9\u6f22\U0001F58C");
    r.personalizedIcon = IString(u"palette_Marker_Wide");
    r.customBrushType = IString(u"grain");
    r.customBrushName = IString(u"Canvas & <rough>");
    // The default is true, so false shows that the flag really is stored and read.
    r.useTextureIcon = false;
    r.cmdId = 245;
    return r;
}

}  // namespace

TEST(BrushPresetRecord, DefaultsAndBuiltInConstructor)
{
    kyBrushPresetParameters d;
    EXPECT_EQ(d.paint.maxRadius, 1.0f);
    EXPECT_EQ(d.paint.minOpacity, 1.0f);
    EXPECT_EQ(d.paint.wetness, 1.0f);
    EXPECT_EQ(d.mediaType, PencilMedia);
    EXPECT_TRUE(d.useTextureIcon);

    // The numeric arguments differ from each other, so two swapped ones would show up in the
    // checks. The order is spacing bias, spacing noise, rotation jitter, three flags, profile,
    // radii, opacities, squish, angle, paint opacity, smear, eraser, media type and stamp blend
    // style.
    kyBrushPresetParameters b(1, 2, 3, true, true, false, HardSolidProfile, 4, 5, 0.5f, 0.6f, 7, 8, 0.9f, true, true,
                              FeltPenMedia, 2);
    EXPECT_EQ(b.stroke.spacingBias, 1);
    EXPECT_EQ(b.stroke.spacingNoise, 2);
    EXPECT_EQ(b.stroke.rotationJitter, 3);
    EXPECT_TRUE(b.stroke.useMarkerBlend);
    EXPECT_TRUE(b.stroke.useStrokeTimer);
    EXPECT_FALSE(b.stroke.rotateToStroke);
    EXPECT_EQ(b.stroke.profile, HardSolidProfile);
    EXPECT_EQ(b.paint.minRadius, 4);
    EXPECT_EQ(b.paint.maxRadius, 5);
    EXPECT_EQ(b.paint.minOpacity, 0.5f);
    EXPECT_EQ(b.paint.maxOpacity, 0.6f);
    EXPECT_EQ(b.paint.squish, 7);
    EXPECT_EQ(b.paint.angle, 8);
    EXPECT_EQ(b.paint.paintOpacity, 0.9f);
    EXPECT_TRUE(b.paint.smear);
    EXPECT_TRUE(b.paint.eraser);
    EXPECT_EQ(b.mediaType, FeltPenMedia);
    EXPECT_EQ(b.stroke.stampBlendStyle, 2);
    // Fields the constructor doesn't take must keep their defaults.
    EXPECT_EQ(b.stroke.opacityJitter, 0);
    EXPECT_EQ(b.paint.blending, 1.0f);
    EXPECT_TRUE(b.useTextureIcon);
}

TEST(BrushPresetRecord, CopiesOwnEverythingAndSelfAssignmentKeepsTheMap)
{
    kyBrushPresetParameters source = fullRecord();
    kyBrushPresetParameters copy(source);
    expectSameRecord(source, copy);
    kyBrushPresetParameters assigned;
    // Assignment must replace the map, not merge into it: a surviving "stale" entry would make
    // three entries against two.
    assigned.metaParameters[IString(u"stale")] = {1, 1, 1, 1};
    assigned = source;
    expectSameRecord(source, assigned);
    // Emptying the source afterwards shows that the copy holds its own map and strings.
    source.metaParameters.clear();
    source.personalizedName = IString(u"changed");
    EXPECT_EQ(copy.metaParameters.size(), 2u);
    EXPECT_EQ(copy.personalizedName, fullRecord().personalizedName);
    // The alias makes the next line assign the record to itself. An operator that cleared its map
    // before copying would end with 0 entries instead of 2.
    kyBrushPresetParameters& alias = copy;
    copy = alias;
    EXPECT_EQ(copy.metaParameters.size(), 2u);
}

TEST(BrushPresetRecord, Keys)
{
    struct {
        int value;
        const char16_t* media;
    } mediaCases[] = {{-1, u"disabled"},
                      {0, u"pencil"},
                      {13, u"sharpen"},
                      {19, u"marloInkpoint"},
                      {21, u"Synthetic Paint"},
                      {23, u"custom"},
                      {24, u"Unrecognized media type"}};
    for (const auto& c : mediaCases)
        EXPECT_EQ(brushMediaTypeKey(c.value), IString(c.media)) << c.value;
    EXPECT_EQ(brushProfileKey(1), IString(u"gaussAirbrush"));
    EXPECT_EQ(brushProfileKey(9), IString(u"Unrecognized Profile"));
    EXPECT_EQ(stampBlendStyleKey(4), IString(u"makerColorless"));
    EXPECT_EQ(stampBlendStyleKey(-1), IString(u"Unrecognized Stamp Blend Style"));
    // The fallback text is no key, so it can't be read back into a type. On failure the output
    // argument keeps its old value, here 5.
    int media = 5;
    EXPECT_FALSE(brushMediaTypeFromKey(IString(u"Unrecognized media type"), media));
    EXPECT_EQ(media, 5);
}

TEST(BrushPresetRecord, PressureSensitivity)
{
    kyBrushPresetParameters r;
    r.paint.minRadius = r.paint.maxRadius = 3;
    r.paint.minOpacity = r.paint.maxOpacity = 1;
    EXPECT_FALSE(r.isPressureSensitive());
    r.paint.maxRadius = 3.5f;
    EXPECT_TRUE(r.isPressureSensitive());
    // Makes the radii equal again, so that the opacity range 0.5 to 1 alone must make the brush
    // sensitive.
    r.paint.maxRadius = 3;
    r.paint.minOpacity = 0.5f;
    EXPECT_TRUE(r.isPressureSensitive());
}

TEST(BrushPresetXml, DefaultRecordWritesThreeElementsAndReadsBack)
{
    // A default record has no meta parameters, no name or icon and no custom brush, so those
    // optional elements are left out.
    std::string document = writeRecordDocument(kyBrushPresetParameters());
    EXPECT_EQ(childElementNames(document),
              (std::vector<std::string>{"strokeParameters", "brushParameters", "mediaType"}));
    EXPECT_NE(document.find("value=\"pencil\""), std::string::npos);
    EXPECT_NE(document.find("maxRadius=\"1.000000\""), std::string::npos);
    EXPECT_NE(document.find("smear=\"false\""), std::string::npos);
    kyBrushPresetParameters back;
    ASSERT_TRUE(readRecordDocument(document, back));
    expectSameRecord(kyBrushPresetParameters(), back);
}

TEST(BrushPresetXml, FullRecordRoundTripsExceptTheEraserFlag)
{
    kyBrushPresetParameters record = fullRecord();
    // The flag is set but not written, so the record read back shows false. It is then reset here,
    // which lets the helper compare the remaining fields.
    record.paint.eraser = true;
    std::string document = writeRecordDocument(record);
    // One metaParameter element is written for each map entry, which makes two here.
    EXPECT_EQ(childElementNames(document),
              (std::vector<std::string>{"strokeParameters", "brushParameters", "mediaType", "metaParameter",
                                        "metaParameter", "personalized", "customBrush"}));
    // Meta parameters come in code-unit order of their names.
    EXPECT_LT(document.find("name=\"size\""), document.find("name=\"wetness\""));
    EXPECT_NE(document.find("spacingBias=\"0.250000\""), std::string::npos);
    kyBrushPresetParameters back;
    ASSERT_TRUE(readRecordDocument(document, back));
    EXPECT_FALSE(back.paint.eraser);
    record.paint.eraser = false;
    expectSameRecord(record, back);
}

TEST(BrushPresetXml, PersonalizedOnlyWithANameOrIcon)
{
    kyBrushPresetParameters record;
    // The flag alone is not enough to write the element; an icon or a name has to be present.
    record.useTextureIcon = false;
    EXPECT_EQ(childElementNames(writeRecordDocument(record)).size(), 3u);
    record.personalizedIcon = IString(u"palette_Pen");
    EXPECT_EQ(childElementNames(writeRecordDocument(record)).back(), "personalized");
}

TEST(BrushPresetReaders, StrokeParameters)
{
    kyBrushPresetParameters r;
    r.stroke.spacingBias = 0.7f;
    r.stroke.profile = HardBuzzProfile;
    r.stroke.stampBlendStyle = 3;
    r.stroke.useMarkerBlend = true;
    // Attribute names match in any case, a comma is accepted as the decimal sign, and "yes" counts
    // as true. The two unknown keys are there to show different fallbacks.
    readStrokeParameters(attributesOf({{u"SPACINGNOISE", u"0,25"},
                                       {u"rotateToStroke", u"yes"},
                                       {u"profile", u"no such profile"},
                                       {u"stampBlendStyle", u"nothing"}}),
                         &r);
    // A missing number becomes 0 and a missing flag false, whatever the record held. An unknown
    // profile keeps the earlier one, while an unknown stamp blend style falls back to 0 and
    // replaces the earlier 3.
    EXPECT_EQ(r.stroke.spacingBias, 0);
    EXPECT_EQ(r.stroke.spacingNoise, 0.25f);
    EXPECT_FALSE(r.stroke.useMarkerBlend);
    EXPECT_TRUE(r.stroke.rotateToStroke);
    EXPECT_EQ(r.stroke.profile, HardBuzzProfile);
    EXPECT_EQ(r.stroke.stampBlendStyle, 0);
    readStrokeParameters(attributesOf({{u"profile", u"MEDIUMSOLID"}, {u"stampBlendStyle", u"OilPainting"}}), &r);
    EXPECT_EQ(r.stroke.profile, MediumSolidProfile);
    EXPECT_EQ(r.stroke.stampBlendStyle, 5);
    // A null record must be accepted without a crash.
    readStrokeParameters(attributesOf({}), nullptr);
}

TEST(BrushPresetReaders, BrushParameters)
{
    kyBrushPresetParameters r;
    r.paint.eraser = true;
    r.paint.wetness = 0.25f;
    // Minimum and maximum arrive in the wrong order, 5 and 2, and the reader swaps them to 2 and
    // 5.
    readBrushParameters(attributesOf({{u"minRadius", u"5"}, {u"maxRadius", u"2"}, {u"smear", u"TRUE"}}), &r);
    EXPECT_EQ(r.paint.minRadius, 2);
    EXPECT_EQ(r.paint.maxRadius, 5);
    EXPECT_EQ(r.paint.minOpacity, 0);
    EXPECT_EQ(r.paint.paintOpacity, 0);
    EXPECT_TRUE(r.paint.smear);
    // No attribute carries the eraser flag, so the reader leaves the record's value alone.
    EXPECT_TRUE(r.paint.eraser);
    // Missing wetness and blending become 1, unlike the opacities, which become 0. The 0.25 set
    // above proves that the reader overwrites the field.
    EXPECT_EQ(r.paint.wetness, 1.0f);
    EXPECT_EQ(r.paint.blending, 1.0f);
}

TEST(BrushPresetReaders, NumbersThatAreNotFiniteTakeTheirDefault)
{
    // Covers text that parses to a non-finite number, text that overflows to infinity (1e999) and
    // text that is no number. The maximum radius starts at 1, so a result of 0 shows that the
    // default was written.
    for (const char16_t* text : {u"nan", u"inf", u"-infinity", u"1e999", u"abc"}) {
        kyBrushPresetParameters r;
        readBrushParameters(attributesOf({{u"maxRadius", text}, {u"wetness", text}}), &r);
        EXPECT_EQ(r.paint.maxRadius, 0) << IString(text).asUTF8();
        EXPECT_EQ(r.paint.wetness, 1.0f) << IString(text).asUTF8();
    }
}

TEST(BrushPresetReaders, MediaType)
{
    struct {
        const char16_t* value;
        const char16_t* cmdId;
        int media;
        int cmd;
    } cases[] = {{u"PENCIL", u"12", 0, 12},
                 {u"disabled", u"x7", -1, 0},
                 {u"synthetic paint", u"", 21, 0},
                 {u"unknown", u"  33", 8, 33},
                 {u"", u"99999999999", 8, 0}};
    for (const auto& c : cases) {
        kyBrushPresetParameters r;
        r.mediaType = FeltPenMedia;
        r.cmdId = 5;
        readMediaType(attributesOf({{u"value", c.value}, {u"cmdId", c.cmdId}}), &r);
        EXPECT_EQ(r.mediaType, c.media) << IString(c.value).asUTF8();
        EXPECT_EQ(r.cmdId, c.cmd) << IString(c.cmdId).asUTF8();
    }
}

TEST(BrushPresetReaders, MetaParameterNamesAreLowered)
{
    kyBrushPresetParameters r;
    readMetaParameter(attributesOf({{u"name", u"Size"}, {u"value", u"3"}, {u"maxValue", u"10"}}), &r);
    ASSERT_EQ(r.metaParameters.count(IString(u"size")), 1u);
    EXPECT_EQ(r.metaParameters[IString(u"size")].maxValue, 10);
    // The lowered name finds the existing entry and replaces it as a whole: the maximum goes from
    // 10 to 0 because this call gives none.
    readMetaParameter(attributesOf({{u"name", u"SIZE"}, {u"value", u"7"}}), &r);
    ASSERT_EQ(r.metaParameters.size(), 1u);
    EXPECT_EQ(r.metaParameters[IString(u"size")].value, 7);
    EXPECT_EQ(r.metaParameters[IString(u"size")].maxValue, 0);
}

TEST(BrushPresetReaders, PersonalizedAndCustomBrush)
{
    kyBrushPresetParameters r;
    // A missing flag reads as false, although a new record starts with true.
    readPersonalized(attributesOf({{u"name", u"Mine"}}), &r);
    EXPECT_EQ(r.personalizedName, IString(u"Mine"));
    EXPECT_FALSE(r.useTextureIcon);
    // Each call sets the name and the flag afresh, so leaving out the name empties the earlier
    // one.
    readPersonalized(attributesOf({{u"useTextureIcon", u"true"}}), &r);
    EXPECT_TRUE(r.personalizedName.isEmpty());
    EXPECT_TRUE(r.useTextureIcon);

    // The texturePath attribute stands in for the brush name when that is empty; the second call
    // shows that a given name wins.
    readCustomBrush(attributesOf({{u"type", u"t"}, {u"name", u""}, {u"texturePath", u"Old Grain"}}), &r);
    EXPECT_EQ(r.customBrushType, IString(u"t"));
    EXPECT_EQ(r.customBrushName, IString(u"Old Grain"));
    readCustomBrush(attributesOf({{u"name", u"New"}, {u"texturePath", u"Old"}}), &r);
    EXPECT_EQ(r.customBrushName, IString(u"New"));
    EXPECT_TRUE(r.customBrushType.isEmpty());
}
