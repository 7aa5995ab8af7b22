// Compares every built-in record with an independent listing
// (reference/make_built_in_reference.py), field by field.
#include "brushes/built_in_presets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using kyString::IString;

namespace {

// Keeps empty parts, including one at the end: "a|b|" gives "a", "b" and an empty string. getline
// alone drops that last part, and a line whose final field is empty would then come up one part
// short.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.push_back(std::string());
    return parts;
}

// The tolerance is absolute up to a magnitude of 1 and relative above it: 0.000001 for a reference
// of 0.5, but 0.0002 for 200. This absorbs the rounding of floats against the listing's doubles. A
// NaN on either side compares false and so fails.
bool near(double ours, double reference)
{
    return std::fabs(ours - reference) <= 1e-6 * std::max(1.0, std::fabs(reference));
}

// Returns the first match or null. The table is passed by value, so the returned pointer relies on
// the rows living outside that copy.
const SmudgingPresetRow* findRow(RowTable<SmudgingPresetRow> table, int cmdId)
{
    for (size_t i = 0; i < table.count; ++i)
        if (table.rows[i].cmdId == cmdId)
            return &table.rows[i];
    return nullptr;
}

// Maps a kind word of the listing to the function that builds such a record. The last case takes
// whatever word is left as a smudge preset. An id without a row gives a default record, so the
// test reports differing fields instead of following a null pointer.
kyBrushPresetParameters builtInRecord(const std::string& kind, int id)
{
    if (kind == "type")
        return defaultParametersForType(id);
    if (kind == "nib")
        return marloNibParameters(id);
    if (kind == "textured")
        return texturePresetParameters(id);
    if (kind == "synthetic") {
        const SmudgingPresetRow* row = findRow(syntheticPaintPresetRows(), id);
        return row ? smudgingPresetParameters(*row, SyntheticPaintMedia, 3) : kyBrushPresetParameters();
    }
    const SmudgingPresetRow* row = findRow(smudgePresetRows(), id);
    return row ? smudgingPresetParameters(*row, SmudgeMedia, 2) : kyBrushPresetParameters();
}

std::string metaText(const kyBrushPresetParameters& record)
{
    std::string text;
    char buffer[160];
    for (const auto& [name, meta] : record.metaParameters) {
        // Builds text such as "size=20,1,200,1;wetness=0.5,0,1,0.125", in the map's name order,
        // which the listing has to share because the texts are compared whole. Nine significant
        // digits identify a float uniquely.
        std::snprintf(buffer, sizeof buffer, "%s%s=%.9g,%.9g,%.9g,%.9g", text.empty() ? "" : ";", name.asUTF8(),
                      double(meta.value), double(meta.minValue), double(meta.maxValue), double(meta.stepValue));
        text += buffer;
    }
    return text;
}

std::string rounded(const std::string& metas)
{
    // The listing prints from doubles, ours from floats: compare both at
    // seven significant digits.
    std::string out;
    for (const std::string& entry : split(metas, ';')) {
        std::vector<std::string> nameAndValues = split(entry, '=');
        // A malformed entry returns the text unrounded, so it shows up as a mismatch instead of
        // being dropped.
        if (nameAndValues.size() != 2)
            return metas;
        out += (out.empty() ? "" : ";") + nameAndValues[0] + "=";
        for (const std::string& value : split(nameAndValues[1], ',')) {
            char buffer[32];
            // For example, 0.1 held as a float is printed as 0.100000001 and becomes 0.1 again
            // here. The comma after the last value does no harm, as both sides get it.
            std::snprintf(buffer, sizeof buffer, "%.7g,", std::stod(value));
            out += buffer;
        }
    }
    return out;
}

}  // namespace

TEST(BuiltInPresetReference, EveryRecordAgreesFieldByField)
{
    std::ifstream in(QM_BRUSHES_REFERENCE_DIR "/built_in_reference.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int records = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> parts = split(line, '|');
        // The parts are the numbers, the icon, the brush type, the brush name and the meta
        // parameters.
        ASSERT_EQ(parts.size(), 5u) << line;
        std::istringstream head(parts[0]);
        std::string kind;
        int id = 0;
        head >> kind >> id;
        double expected[23];
        for (double& e : expected)
            head >> e;
        // One check after the loop is enough: once a read fails, the stream stays failed, so a
        // missing or unreadable number anywhere is caught here.
        ASSERT_FALSE(head.fail()) << line;
        kyBrushPresetParameters r = builtInRecord(kind, id);
        const kyBrushStrokeParameters& s = r.stroke;
        const kyBrushPaintParameters& p = r.paint;
        // The order must match the listing's columns, since values are paired by index alone. A
        // failure prints that index: field 8, for instance, is the maximum radius.
        double ours[23] = {s.spacingBias,
                           s.spacingNoise,
                           s.rotationJitter,
                           double(s.useMarkerBlend),
                           double(s.useStrokeTimer),
                           double(s.rotateToStroke),
                           double(s.profile),
                           p.minRadius,
                           p.maxRadius,
                           p.minOpacity,
                           p.maxOpacity,
                           p.squish,
                           p.angle,
                           p.paintOpacity,
                           double(p.smear),
                           double(p.eraser),
                           double(r.mediaType),
                           double(s.stampBlendStyle),
                           double(s.scaleSaturation),
                           p.wetness,
                           p.strength,
                           p.blending,
                           double(r.useTextureIcon)};
        for (int k = 0; k < 23; ++k)
            EXPECT_TRUE(near(ours[k], expected[k])) << kind << " " << id << " field " << k << " ours " << ours[k];
        EXPECT_EQ(std::string(r.personalizedIcon.asUTF8()), parts[1]) << kind << " " << id;
        EXPECT_EQ(std::string(r.customBrushType.asUTF8()), parts[2]) << kind << " " << id;
        EXPECT_EQ(std::string(r.customBrushName.asUTF8()), parts[3]) << kind << " " << id;
        EXPECT_EQ(rounded(metaText(r)), rounded(parts[4])) << kind << " " << id;
        // The builders leave the command id at 0, even when they were called with an id.
        EXPECT_EQ(r.cmdId, 0);
        ++records;
    }
    // Without the total, 101, a truncated or empty listing would pass. The terms are types, nibs,
    // textured presets, synthetic paint rows and smudge rows, so a new preset needs both a line in
    // the listing and a change here.
    EXPECT_EQ(records, 14 + 6 + 54 + 18 + 9);
}
