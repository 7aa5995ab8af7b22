// The document: its modified count through real undo, the new-canvas size
// and resolution rules, screen captures, templates and the device code.
#include "document_fixture.h"

#include "actions/undo/layer_commands.h"
#include "actions/undo/undo_actions.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"
#include "services/preferences/user_preference.h"

#include <algorithm>

namespace {

TEST_F(DocumentTest, TenChangesAndTenUndosLeaveItUnmodifiedWithOneNoticeEachWay)
{
    makeCanvas(32, 32);
    std::vector<bool> notices;
    document->modifiedStateChanged.push_back([&notices](bool modified) { notices.push_back(modified); });
    const int layer = paint.GetCurrentLayerPosition(-2);
    float opacity = 1.0f;
    // Each step passes the new and the old opacity, so every one of the ten can be undone by
    // itself. The opacity runs from 1.0 down to about 0.5.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(performLayerTransparency(opacity - 0.05f, opacity, layer, nullptr, true));
        opacity -= 0.05f;
    }
    EXPECT_EQ(document->modifiedCount(), 10);
    for (int i = 0; i < 10; ++i)
        ZnUndoAction().perform();
    EXPECT_EQ(document->modifiedCount(), 0);
    // Listeners hear only the change from 0 to 1 and the one from 1 back to 0, not the eighteen
    // counts between.
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(paint.GetLayerOpacity(layer, -2), 1.0f);

    document->setModified(false);
    EXPECT_EQ(notices.size(), 2u) << "an unmodified document tells nobody";
}

TEST_F(DocumentTest, NewCanvasSizesFollowTheRequestOrThePreferences)
{
    makeCanvas(32, 32);
    *kyUserPreferenceBool::valueFor(u"New Canvas Size From Window") = false;
    *kyUserPreferenceFloat::valueFor(u"New Canvas Width") = 8.0f;
    *kyUserPreferenceString::valueFor(u"New Canvas Width Unit") = u"inch";
    *kyUserPreferenceFloat::valueFor(u"New Canvas Height") = 2.54f;
    *kyUserPreferenceString::valueFor(u"New Canvas Height Unit") = u"cm";
    *kyUserPreferenceFloat::valueFor(u"New Canvas Resolution") = 300.0f;
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // A request of 0 takes the preferences: 8 inches at 300 per inch are 2400 pixels, 2.54 cm are
    // 300. 30000 x 1365 is 40,950,000 pixels, just under 6400 x 6400 = 40,960,000, and stays
    // although one side is longer than 6400. 100000 x 100 has fewer pixels but too long a side,
    // which becomes 6400. A negative side becomes 16, while a small positive one such as 10 is
    // kept. In the last row the product of the sides would overflow an int.
    const Case cases[] = {
        {0, 0, 2400, 300},
        {100000, 100, 6400, 100},
        {7000, 7000, 6400, 6400},
        {-5, 100, 16, 100},
        {10, 10, 10, 10},
        {30000, 1365, 30000, 1365},
        {2147483647, -2147483647, 6400, 16},
    };
    for (const Case& c : cases) {
        ZnSketchDocument* fresh = ZnSketchDocumentHolder::createDocument();
        fresh->requestedWidth = c.width;
        fresh->requestedHeight = c.height;
        ilImageRef size = fresh->load(stack);
        ASSERT_TRUE(size) << c.width;
        EXPECT_EQ(size->getXsize(), c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(size->getYsize(), c.expectedHeight) << c.width << " x " << c.height;
        // Every round loads into the same stack, so a count of 1 shows that a load replaces the
        // previous layers instead of adding to them.
        EXPECT_EQ(paint.GetLayerCount(stack), 1);
    }
    // A preference beyond any canvas is clamped, not overflowed.
    *kyUserPreferenceFloat::valueFor(u"New Canvas Width") = 1.0e12f;
    // 1.0e12 inches at 300 per inch are 3.0e14 pixels. Converting a float that large to int is
    // undefined, so the limit has to be applied before the conversion.
    ZnSketchDocument* enormous = ZnSketchDocumentHolder::createDocument();
    ilImageRef clamped = enormous->load(stack);
    ASSERT_TRUE(clamped);
    EXPECT_EQ(clamped->getXsize(), 6400);

    *kyUserPreferenceBool::valueFor(u"New Canvas Size From Window") = true;
    ZnSketchDocument* fromWindow = ZnSketchDocumentHolder::createDocument();
    EXPECT_FALSE(fromWindow->load(stack)) << "the window sizes the canvas";
}

// A load commits the selection before it replaces the layers; refused page
// memory from each allocation on in turn, a selection the paint core could
// not commit (it told the user) is left out of play, so that it does not
// mask the new document's paint.
TEST_F(DocumentTest, ALoadThatCannotCommitTheSelectionTakesItOutOfPlay)
{
    makeCanvas(64, 48);
    *kyUserPreferenceBool::valueFor(u"New Canvas Size From Window") = true;
    // A committed selection leaves the mask at 255 everywhere, which restricts nothing. The mask
    // is read straight from the selection layer, so the answer does not depend on whether the
    // selection is active.
    const auto committed = [&] {
        // The mask whether in play or not.
        ilImage* mask = paint.GetLayerStack(stack)->GetSelectionLayer()->GetColorImage();
        std::vector<std::uint8_t> values(64 * 48);
        mask->readTileBox(0, 0, 0, 64, 48, 1, values.data());
        return std::all_of(values.begin(), values.end(), [](std::uint8_t v) { return v == 255; });
    };
    int refusals = 0;
    // Each round lets one more allocation succeed than the last, until the load has enough memory
    // to commit and the loop ends. 400 is only a bound that keeps it from running on.
    for (; refusals < 400; ++refusals) {
        SCOPED_TRACE(refusals);
        // Many pages of the mask selected, in play.
        ASSERT_TRUE(paint.SelectRect(ilTile(-150, -120, 0, 330, 210, 1), stack));
        // The previous round left the selection out of play, so it has to be made active again
        // before each load.
        paint.SetSelectionLayerActive(stack, 1);
        std::vector<SmartPage*> pinned;
        // Walks from the mask and from the current layer down their chains of seed images, pinning
        // the resident pages of each, and stops at the first image that is not a smart one. The
        // pins are held across the load.
        for (ilImage* image : {paint.GetSelectionMaskImage(stack), paint.GetCurrentLayerImage(stack)})
            for (; ilSmartImage* smart = ilSmartImage::isSmartImage(image); image = smart->getSeedImage())
                for (SmartPage* page : PinResidentPages(*smart))
                    pinned.push_back(page);
        SmartPageMemoryFailAfter(refusals, 1 << 30);
        ZnSketchDocumentHolder::createDocument()->load(stack);
        // Allocation is restored before anything else runs, since the checks below and the next
        // round's selection need pages too.
        SmartPageMemoryFailAfter(0, 0);
        for (SmartPage* page : pinned)
            page->Unpin();
        if (committed())
            break;
        EXPECT_FALSE(paint.IsSelectionActive(stack));
        // One broken round is enough to report; going on could repeat the same failure hundreds of
        // times.
        if (HasFailure())
            return;
    }
    // If the very first round had committed, no refusal would have been tested at all.
    EXPECT_GT(refusals, 0);
}

TEST_F(DocumentTest, ResolutionsOutsideTheirRangeFallBack)
{
    makeCanvas(32, 32);
    struct Case {
        float requested;
        int requestedUnit;
        float preferred;
        const char16_t* preferredUnit;
        float value;
        int unit;
    };
    // An unset request takes the preference, and so does one with the unknown unit 5. A preference
    // that is itself out of range, or 200000 requested beside an unknown preferred unit, ends at
    // 100 pixels per inch. A resolution per mm is kept per cm: 4 per mm becomes 40 with unit 1.
    const Case cases[] = {
        {0.0f, 0, 300.0f, u"pixels/inch", 300.0f, 0}, {0.0f, 0, 0.0005f, u"pixels/inch", 100.0f, 0},
        {72.0f, 0, 300.0f, u"pixels/inch", 72.0f, 0}, {4.0f, 2, 300.0f, u"pixels/inch", 40.0f, 1},
        {72.0f, 5, 20.0f, u"PIXELS/CM", 20.0f, 1},    {200000.0f, 0, 300.0f, u"furlongs", 100.0f, 0},
    };
    for (const Case& c : cases) {
        *kyUserPreferenceFloat::valueFor(u"New Canvas Resolution") = c.preferred;
        *kyUserPreferenceString::valueFor(u"New Canvas Resolution Unit") = c.preferredUnit;
        ZnSketchDocument* fresh = ZnSketchDocumentHolder::createDocument();
        fresh->requestedResolution = c.requested;
        fresh->requestedResolutionUnit = c.requestedUnit;
        fresh->load(stack);
        // Neither 0 nor -1 is an expected result, so a call that left the outputs untouched would
        // fail.
        float value = 0.0f;
        int unit = -1;
        fresh->resolution(value, unit);
        EXPECT_FLOAT_EQ(value, c.value) << c.requested << " / " << c.preferred;
        EXPECT_EQ(unit, c.unit) << c.requested << " / " << c.preferred;
    }
}

struct Capture : ZnSnapshotImageSource {
    ilImageRef image() override { return solidImage(30, 20, kOpaqueBlue); }
};

TEST_F(DocumentTest, AScreenCaptureOpensAsALockedLayerUnderAnAnnotationLayer)
{
    makeCanvas(32, 32);
    Capture capture;
    ASSERT_TRUE(document->setSnapshotImage(capture));
    ilImageRef size = document->load(stack);
    ASSERT_TRUE(size);
    // The canvas takes the capture's 30 x 20, not the 32 x 32 of the canvas made before.
    EXPECT_EQ(size->getXsize(), 30);
    EXPECT_EQ(size->getYsize(), 20);
    ASSERT_EQ(paint.GetLayerCount(stack), 2);
    EXPECT_STREQ(paint.GetLayerName(1, stack), "Quillmarch Snapshot Layer");
    EXPECT_TRUE(paint.IsLayerLocked(1, stack));
    EXPECT_STREQ(paint.GetLayerName(2, stack), "Annotation Layer");
    EXPECT_FALSE(paint.IsLayerLocked(2, stack));
    // Layers count from 1 at the bottom. The upper one is current, so painting starts on the
    // annotations and not on the locked picture.
    EXPECT_EQ(paint.GetCurrentLayerPosition(stack), 2);
    // The capture exists in no file yet, so the document counts as modified from the start and has
    // no path.
    EXPECT_TRUE(document->isModified());
    EXPECT_TRUE(document->path().isEmpty());
}

TEST_F(DocumentTest, ATemplateOpensUntitledWithTheFilesLayers)
{
    makeCanvas(40, 30, solidImage(40, 30, kOpaqueRed).get());
    addLayer(solidImage(40, 30, kHalfGreen).get());
    const kyString::IString file((temporaryFolder() + "/template.tif").c_str(), kyString::UTF8Encoding);
    ASSERT_TRUE(document->saveAs(file));

    ZnSketchDocument* opened = ZnSketchDocumentHolder::createDocument();
    // A second stack keeps the template's two layers apart from the two the file was saved from.
    const int other = paint.CreateLayerStack(nullptr);
    opened->setTemplateFile(file, false);
    ilImageRef size = opened->load(other);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->getXsize(), 40);
    EXPECT_EQ(paint.GetLayerCount(other), 2);
    // With neither path nor type taken over, save() has no target, so it returns false and the
    // template file is not overwritten.
    EXPECT_TRUE(opened->path().isEmpty());
    EXPECT_TRUE(opened->fileType().isEmpty());
    EXPECT_FALSE(opened->isReadOnly());
    EXPECT_TRUE(opened->isFromTemplate());
    EXPECT_FALSE(opened->save()) << "an untitled document is saved through Save As";

    // A file that cannot be read leaves an untitled blank document.
    ZnSketchDocument* failed = ZnSketchDocumentHolder::createDocument();
    failed->setFile(u"/nonexistent/missing.tif");
    failed->requestedWidth = 20;
    failed->requestedHeight = 10;
    ilImageRef blank = failed->load(other);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->getXsize(), 20);
    EXPECT_TRUE(failed->path().isEmpty());
    EXPECT_FALSE(failed->saveCancelled());
    // The stack still held the template's two layers; the failed load has replaced them with a
    // single blank one.
    EXPECT_EQ(paint.GetLayerCount(other), 1);
}

TEST_F(DocumentTest, OnlyQmpFilesSetTheDeviceCode)
{
    makeCanvas(32, 32);
    // The 4 given here is only a default and an existing preference keeps its own value, hence the
    // assignment that follows.
    int* code = kyUserPreferenceInt::registerOrGet(u"Save for iOS Resolution", 4);
    *code = 4;
    document->setFile(u"/pictures/sketch.tif");
    document->updateDeviceResolutionCode(768, 1024);
    // 768 x 1024 would give 2 for a QMP file, as the loop below shows, so a 4 means that the size
    // was ignored.
    EXPECT_EQ(document->deviceResolutionCode(), 4);
    document->setFile(u"/pictures/sketch.QMP");
    struct Case {
        int width, height, code;
    };
    for (const Case& c :
         {Case{768, 1024, 2}, Case{400, 600, 0}, Case{682, 1024, 1}, Case{1536, 2048, 3}, Case{1024, 768, 4}}) {
        // Orientation counts: 768 x 1024 gives 2 and 1024 x 768 gives 4. That last case follows a
        // 3, so its 4 is newly set and not left over from the start.
        document->updateDeviceResolutionCode(c.width, c.height);
        EXPECT_EQ(document->deviceResolutionCode(), c.code) << c.width << " x " << c.height;
    }
}

}  // namespace
