// The brush a stroke-down event carries into a recording: the keys it is
// written under, the sub-parameter entries, what reading keeps, and where
// the fields a file does not carry come from.
#include "actions/core/brush_dictionary.h"
#include "actions/core/stroke_events.h"
#include "brushes/apply/brush_application.h"
#include "brushes/built_in_presets.h"
#include "brushes/library/brush_library.h"
#include "paintcore/manager/paint_manager.h"
#include "services/values/number_value.h"

#include <gtest/gtest.h>

using kyString::IString;

namespace {

// Releases its dictionary at the end of the scope without a null test, so it must be given a real
// one.
struct Held {
    explicit Held(kyDictionary* d) : d(d) {}
    ~Held() { d->release(); }
    kyDictionary* d;
};

kyBrushPresetParameters brushWithMetas()
{
    // A copy, so the additions below leave the shared base record alone.
    kyBrushPresetParameters brush = *typeBaseBrushParameters(AirbrushMedia);
    // The first number is the value and the third the maximum, as the checks after reading show.
    // Size is put in before Flow, although Flow is numbered first when written.
    brush.metaParameters[IString(u"size")] = {12, 1, 50, 0.5f};
    brush.metaParameters[IString(u"Flow")] = {0.3f, 0, 1, 0.01f};
    brush.cmdId = 3;
    return brush;
}

TEST(BrushDictionary, SubParametersAreNumberedInNameOrderAndCountedFromOne)
{
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    Held written(new kyDictionary);
    writeBrushDictionary(*written.d, brushWithMetas(), colour);
    ASSERT_NE(written.d->numberFor(u"Count"), nullptr);
    // Two entries are written, yet Count is 3: it is one more than the number of entries, the
    // first index not in use.
    EXPECT_EQ(written.d->numberFor(u"Count")->asInt(), 3);
    const kyDictionary* entries = written.d->dictionaryFor(u"SubParameters");
    ASSERT_NE(entries, nullptr);
    ASSERT_NE(entries->dictionaryFor(u"Parameter1"), nullptr);
    EXPECT_EQ(entries->dictionaryFor(u"Parameter1")->stringFor(u"sm_nameTag"), IString(u"Flow"));
    EXPECT_EQ(entries->dictionaryFor(u"Parameter2")->stringFor(u"sm_nameTag"), IString(u"size"));
    EXPECT_EQ(entries->dictionaryFor(u"Parameter3"), nullptr);
    EXPECT_EQ(written.d->numberFor(u"sm_cmdIdTag")->asUInt(), 3u);
    // The texts are there only when they say something.
    EXPECT_EQ(written.d->valueFor(u"sm_textureName"), nullptr);
    EXPECT_EQ(written.d->valueFor(u"sm_iconTag"), nullptr);
    // Never kept: the two jitters and the eraser flag.
    EXPECT_EQ(written.d->valueFor(u"sm_opacityJitterTag"), nullptr);
    EXPECT_EQ(written.d->valueFor(u"sm_eraserTag"), nullptr);

    kyBrushPresetParameters read;
    float readColour[4] = {0, 0, 0, 0};
    readBrushDictionary(*written.d, read, readColour);
    ASSERT_EQ(read.metaParameters.size(), 2u);
    EXPECT_EQ(read.metaParameters[IString(u"size")].maxValue, 50.0f);
    EXPECT_EQ(read.metaParameters[IString(u"Flow")].value, 0.3f);
    // Ordinary fields travel along with the sub-parameters: 32 is the airbrush base's radius.
    EXPECT_EQ(read.paint.maxRadius, 32.0f);
    EXPECT_EQ(read.stroke.profile, 0);
    EXPECT_EQ(readColour[2], 0.75f);
}

TEST(BrushDictionary, ACountOfOneOrLessReadsNoEntry)
{
    const float colour[4] = {0, 0, 0, 1};
    // The entries stay in the dictionary while Count is overwritten, so it is Count that decides
    // whether they are read. The entry named kept was there beforehand and is not cleared, giving
    // a size of 1.
    for (int count : {1, 0, -3}) {
        Held written(new kyDictionary);
        writeBrushDictionary(*written.d, brushWithMetas(), colour);
        written.d->setValue(u"Count", new kyNumberValue(count));
        kyBrushPresetParameters read;
        read.metaParameters[IString(u"kept")] = {1, 2, 3, 4};
        float readColour[4] = {0, 0, 0, 0};
        readBrushDictionary(*written.d, read, readColour);
        EXPECT_EQ(read.metaParameters.size(), 1u) << count;
    }
    Held noCount(new kyDictionary);
    writeBrushDictionary(*noCount.d, brushWithMetas(), colour);
    // No Count reads like a Count of 1: the entries are there but none is taken.
    noCount.d->removeValue(u"Count");
    kyBrushPresetParameters read;
    float readColour[4] = {0, 0, 0, 0};
    readBrushDictionary(*noCount.d, read, readColour);
    EXPECT_TRUE(read.metaParameters.empty());
}

TEST(BrushDictionary, MissingNumbersKeepTheirFieldsAndTheColourIsSnapped)
{
    Held partial(new kyDictionary);
    partial.d->setValue(u"sm_maxRadiusTag", new kyNumberValue(7.5f));
    // Colour values this close to an end are snapped: 0.99995 becomes 1 and 0.00005 becomes 0. The
    // missing blue stays at 0.5.
    partial.d->setValue(u"sm_r", new kyNumberValue(0.99995f));
    partial.d->setValue(u"sm_g", new kyNumberValue(0.00005f));
    kyBrushPresetParameters read = *typeBaseBrushParameters(MarkerMedia);
    float colour[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    readBrushDictionary(*partial.d, read, colour);
    EXPECT_EQ(read.paint.maxRadius, 7.5f);
    // 16 is the marker base's own radius, kept because the dictionary has no key for it.
    EXPECT_EQ(read.paint.minRadius, 16.0f);
    EXPECT_TRUE(read.stroke.useStrokeTimer);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 0.0f);
    EXPECT_EQ(colour[2], 0.5f);
}

// A recording read while the eraser is in use: what the file does not carry
// (the eraser flag, the jitters, the marker flag) comes from the brush the
// stroke names, not from the eraser.
TEST(BrushDictionary, FieldsAFileDoesNotCarryComeFromTheRecordedBrush)
{
    // Comes first because constructing a stroke-down event reads the paint core's current colour.
    paintcore::PaintManager::Instance().Startup();
    const ZnBrushLibrary& library = ZnBrushLibrary::instance();
    kyBrushPresetParameters recorded = *typeBaseBrushParameters(FeltPenMedia);
    recorded.cmdId = 424242;  // no preset: the library's default record
    // The constructor takes whatever brush is in use, so the recorded one is put in its place
    // before writing.
    ZnStrokeDownEvent live(1, 2, 0);
    live.parameters = recorded;
    Held written(live.properties());

    kyBrushPresetParameters eraser = *typeBaseBrushParameters(EraserMedia);
    eraser.stroke.opacityJitter = 0.5f;
    // Makes the eraser the brush in use, which the default constructor of loaded then picks up.
    // The assertion after it confirms this; otherwise the comparisons below would prove nothing
    // about leftovers.
    applyBrushParameters(eraser);
    ZnStrokeDownEvent loaded;
    ASSERT_TRUE(loaded.parameters.paint.eraser);
    // Here the eraser is first replaced by the library's brush for 424242, then the stored values
    // are laid over that.
    loaded.setProperties(*written.d);
    const kyBrushPresetParameters& fallback = library.brushForCommand(424242);
    EXPECT_EQ(loaded.parameters.paint.eraser, fallback.paint.eraser);
    EXPECT_EQ(loaded.parameters.stroke.opacityJitter, fallback.stroke.opacityJitter);
    EXPECT_EQ(loaded.parameters.stroke.useMarkerBlend, fallback.stroke.useMarkerBlend);
    // What it carries is the recorded brush's.
    EXPECT_EQ(loaded.parameters.mediaType, FeltPenMedia);
    EXPECT_EQ(loaded.parameters.paint.maxRadius, 7.0f);
    EXPECT_TRUE(loaded.parameters.stroke.useStrokeTimer);
}

}  // namespace
