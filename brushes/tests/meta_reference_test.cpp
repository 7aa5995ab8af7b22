// Compares the curves and the meta-parameter mapping with an independent
// evaluation (reference/make_meta_reference.py) on a grid of meta values.
#include "brushes/brush_preset_parameters.h"
#include "brushes/meta_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

using kyString::IString;

namespace {

// Fills in every listed meta whatever the media type, so one grid value drives them all. The
// factors stretch it for metas with a wider or narrower scale: 0.5 gives slant 20, strength 20,
// sharpness 1.5 and smudge_strength 0.45.
void setMetaValues(kyBrushPresetParameters& record, float size, float value)
{
    struct {
        const char16_t* name;
        float value;
    } metas[] = {{u"size", size},
                 {u"opacity", value},
                 {u"flow", value},
                 {u"smear_amount", value},
                 {u"hardness", value},
                 {u"wetness", value},
                 {u"smudge_blending", value},
                 {u"slant", value * 40},
                 {u"strength", value * 40},
                 {u"sharpness", value * 3},
                 {u"smudge_strength", value * 0.9f}};
    for (const auto& meta : metas)
        record.metaParameters[IString(meta.name)] = {meta.value, 0, 0, 0};
}

bool near(double ours, double reference)
{
    // The tolerance is absolute up to magnitude 1 and relative above it: 1e-6 for a reference of
    // 0.05, 2e-4 for one of 200. A NaN on either side compares false and so fails.
    return std::fabs(ours - reference) <= 1e-6 * std::max(1.0, std::fabs(reference));
}

}  // namespace

TEST(MetaParameterReference, EveryMediaTypeAgreesOnTheGrid)
{
    std::ifstream in(QM_BRUSHES_REFERENCE_DIR "/meta_reference.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int media = 0, cmd = 0;
        float size = 0, value = 0;
        // A line holds four inputs followed by thirteen expected results.
        double expected[13];
        fields >> media >> cmd >> size >> value;
        for (double& e : expected)
            fields >> e;
        // A short, blank or malformed line stops the test here instead of being compared with
        // leftover numbers.
        ASSERT_FALSE(fields.fail()) << line;
        // A new record for each line keeps one media type's results out of the next.
        kyBrushPresetParameters record;
        record.mediaType = media;
        record.cmdId = cmd;
        setMetaValues(record, size, value);
        applyMetaParameters(record);
        const kyBrushPaintParameters& p = record.paint;
        // The order must match the columns of the reference file, since a failure names only the
        // index: field 6 is spacingBias. The casts are needed because braces refuse an implicit
        // int to double conversion.
        double ours[13] = {p.minRadius,
                           p.maxRadius,
                           p.minOpacity,
                           p.maxOpacity,
                           p.squish,
                           p.angle,
                           record.stroke.spacingBias,
                           p.wetness,
                           p.strength,
                           p.blending,
                           double(record.stroke.stampBlendStyle),
                           double(record.stroke.useMarkerBlend),
                           double(p.smear)};
        for (int k = 0; k < 13; ++k)
            EXPECT_TRUE(near(ours[k], expected[k])) << line << " field " << k << " ours " << ours[k];
        ++lines;
    }
    // With an empty or cut-off file the loop would find nothing to compare and pass, so a minimum
    // number of lines is required.
    EXPECT_GT(lines, 2000);
}
