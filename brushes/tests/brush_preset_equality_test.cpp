/*
 * Checks three things about a preset record: what its equality operator compares, whether a record
 * written to XML reads back equal, and what its text dump prints. The tests start from one sample
 * record, change a field or send it through a document, and compare the result with a fresh
 * sample. Since equality skips names, icons and the command id, the round trip compares some of
 * those separately. The dump test writes a temporary file, first with output disabled and then
 * enabled, and removes it at the end.
 */
#include "brushes/brush_preset_parameters.h"
#include "brushes/built_in_presets.h"
#include "brushes/tests/preset_xml_fixture.h"
#include "foundation/log/debug_output.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

using kyString::IString;

namespace {

// Gives most fields a value other than the default, so that a change or a lost field shows up. The
// fractions are sums of powers of two with few decimals (0.125, 0.875), so six-decimal text
// carries them exactly.
kyBrushPresetParameters metaRecord()
{
    kyBrushPresetParameters r(0.25f, 0.5f, 0.125f, true, false, true, SoftBuzzProfile, 2.5f, 40, 0.25f, 0.75f, 0.5f, 45,
                              0.875f, true, false, CustomMedia, 3);
    // The four numbers are value, minimum, maximum and step: 20 within 1 to 200, moved by 1.
    r.metaParameters[IString(u"size")] = {20, 1, 200, 1};
    r.metaParameters[IString(u"wetness")] = {0.5f, 0, 1, 0.125f};
    r.customBrushType = IString(u"shape");
    r.customBrushName = IString(u"0a1b2c3d-00000001-00000002-00000003.tif");
    r.personalizedName = IString(u"Mine");
    r.personalizedIcon = IString(u"palette_Pen");
    r.cmdId = 10003;
    return r;
}

using Change = std::function<void(kyBrushPresetParameters&)>;

}  // namespace

TEST(BrushPresetEquality, IdentityFieldsTakeNoPartAndEveryPaintingFieldDoes)
{
    EXPECT_TRUE(kyBrushPresetParameters() == kyBrushPresetParameters());
    const Change ignored[] = {
        [](kyBrushPresetParameters& r) { r.personalizedName = IString(u"Other"); },
        [](kyBrushPresetParameters& r) { r.personalizedIcon = IString(u"palette_Marker"); },
        [](kyBrushPresetParameters& r) { r.customBrushName = IString(u"other.tif"); },
        [](kyBrushPresetParameters& r) { r.useTextureIcon = !r.useTextureIcon; },
        [](kyBrushPresetParameters& r) { r.cmdId = 7; },
    };
    for (size_t i = 0; i < std::size(ignored); ++i) {
        // A fresh record for each change keeps the changes from adding up, so a failure points at
        // one field by its index.
        kyBrushPresetParameters changed = metaRecord();
        ignored[i](changed);
        EXPECT_TRUE(changed == metaRecord()) << "ignored change " << i;
    }
    const Change compared[] = {
        [](kyBrushPresetParameters& r) { r.mediaType = PencilMedia; },
        [](kyBrushPresetParameters& r) { r.stroke.colorJitterL = 1; },
        [](kyBrushPresetParameters& r) { r.stroke.scaleSaturation = true; },
        [](kyBrushPresetParameters& r) { r.stroke.profile = HardSolidProfile; },
        [](kyBrushPresetParameters& r) { r.stroke.stampBlendStyle = 4; },
        [](kyBrushPresetParameters& r) { r.paint.eraser = true; },
        [](kyBrushPresetParameters& r) { r.paint.blending = 0.5f; },
        [](kyBrushPresetParameters& r) { r.metaParameters[IString(u"size")].stepValue = 2; },
        [](kyBrushPresetParameters& r) { r.metaParameters[IString(u"flow")] = {}; },
        [](kyBrushPresetParameters& r) {
            // Moves the entry to another name while count and values stay the same, so the
            // comparison has to look at the keys too. The copy is taken before the erase, which
            // destroys the map's own entry.
            kyBrushMetaParameter wetness = r.metaParameters[IString(u"wetness")];
            r.metaParameters.erase(IString(u"wetness"));
            r.metaParameters[IString(u"strength")] = wetness;
        },
        [](kyBrushPresetParameters& r) { r.customBrushType = IString(u"texture"); },
    };
    for (size_t i = 0; i < std::size(compared); ++i) {
        kyBrushPresetParameters changed = metaRecord();
        compared[i](changed);
        EXPECT_TRUE(changed != metaRecord()) << "compared change " << i;
    }
    // Clearing must bring a filled stroke block back to exactly what a default-constructed one
    // holds.
    kyBrushStrokeParameters stroke = metaRecord().stroke;
    stroke.clear();
    EXPECT_TRUE(stroke == kyBrushStrokeParameters());
}

TEST(BrushPresetEquality, BuiltInAndUserRecordsReadBackEqual)
{
    std::vector<kyBrushPresetParameters> records{kyBrushPresetParameters(), metaRecord()};
    // Records whose values six decimals carry; values derived from meta
    // parameters (0.966666639) are not, as the file format stores them.
    for (int type = DisabledMedia; type <= ClearmixMedia; ++type)
        if (const kyBrushPresetParameters* base = typeBaseBrushParameters(type))
            records.push_back(*base);
    for (int type = MarloOvalMedia; type <= MarloInkpointMedia; ++type)
        records.push_back(marloNibParameters(type));
    // Takes a sample of five textured presets: 201, 214, 227, 240 and 253.
    for (int cmd = 201; cmd <= 254; cmd += 13)
        records.push_back(texturePresetParameters(cmd));
    RowTable<SmudgingPresetRow> rows = smudgePresetRows();
    records.push_back(smudgingPresetParameters(rows.rows[0], SmudgeMedia, 2));
    for (const kyBrushPresetParameters& record : records) {
        kyBrushPresetParameters back;
        back.paint.eraser = record.paint.eraser;  // never stored: the reader keeps it
        // A document that can't be read ends the test here, since comparing a half-filled record
        // would say nothing.
        ASSERT_TRUE(readRecordDocument(writeRecordDocument(record), back));
        EXPECT_TRUE(back == record) << record.mediaTypeName().asUTF8() << " " << record.cmdId;
        // Equality ignores these three fields, so without their own checks a reader that dropped
        // them would still pass.
        EXPECT_EQ(back.personalizedName, record.personalizedName);
        EXPECT_EQ(back.customBrushName, record.customBrushName);
        EXPECT_EQ(back.cmdId, record.cmdId);
    }
}

TEST(BrushPresetEquality, NamesOfTheEnumerations)
{
    kyBrushPresetParameters r = metaRecord();
    EXPECT_EQ(r.profileName(), IString(u"softBuzz"));
    EXPECT_EQ(r.stampBlendStyleName(), IString(u"acrylic"));
    EXPECT_EQ(r.mediaTypeName(), IString(u"custom"));
    // Values outside the enumerations must give a fixed text instead of indexing past a table. For
    // the media type -1 is still valid (disabled), so -2 is the first value below the range.
    r.stroke.profile = 9;
    r.stroke.stampBlendStyle = 6;
    r.mediaType = -2;
    EXPECT_EQ(r.profileName(), IString(u"Unrecognized Profile"));
    EXPECT_EQ(r.stampBlendStyleName(), IString(u"Unrecognized Stamp Blend Style"));
    EXPECT_EQ(r.mediaTypeName(), IString(u"Unrecognized media type"));
}

TEST(BrushPresetDump, WritesOneLinePerFieldOnlyWhenEnabled)
{
    const char* base = std::getenv("TMPDIR");
    // The process id keeps test processes that run at the same time from writing to the same file.
    std::string path = std::string(base && *base ? base : "/tmp") + "/dump" + std::to_string(getpid()) + ".txt";
    kyBrushPresetParameters r = metaRecord();
    // Leaves "size" as the one meta parameter, so the expected text holds a single name and value
    // block.
    r.metaParameters.erase(IString(u"wetness"));
    {
        // The block ends the output object's life before the file is read below.
        kyDebugTools::kyDebugOutput output("brush", path.c_str());
        r.dump(&output);  // disabled: nothing
        r.dump(nullptr);
    }
    // Passes both when no file was created and when an empty one was.
    EXPECT_FALSE(std::ifstream(path).good() && std::ifstream(path).peek() != EOF);
    {
        kyDebugTools::kyDebugOutput output("brush", path.c_str());
        output.setEnabled(true);
        r.dump(&output);
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // "Wetness = 1" is the paint field at its default, not the erased meta parameter. Meta values
    // print with six decimals, plain fields in short form, and a meta parameter's step isn't
    // printed.
    EXPECT_EQ(text.str(),
              "SpacingBias = 0.25\nSpacingNoise = 0.5\nRotationJitter = 0.125\nUseMarkerBlend = T\n"
              "ScaleSaturation = F\nRotateToStroke = T\nProfType = softBuzz\nStampBlendStyle = 3\n"
              "MinRadius = 2.5\nMaxRadius = 40\nMinOpacity = 0.25\nMaxOpacity = 0.75\nSquish = 0.5\nAngle = 45\n"
              "PaintOpacity = 0.875\nSmear = T\nEraser = F\nWetness = 1\nStrength = 1\nBlending = 1\n"
              "name = size\nvalue = 20.000000\nminValue = 1.000000\nmaxValue = 200.000000\n"
              "personalizedName = Mine\npersonalizedIcon = palette_Pen\nuseTextureIcon = T\n");
    std::remove(path.c_str());
}
