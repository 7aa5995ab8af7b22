/*
 * Exercises the importer at three levels: renderLayer on documents built in memory, the reader's
 * methods on files, and the file manager's route after registration. Most strokes are judged by
 * how many pixels have alpha, together with the layer count. The low-memory test instead compares
 * whole flat images, and the flat-image tests also check that the current stack and the undo
 * setting come back.
 */
#include "penfiles/importer/tests/importer_fixture.h"

#include "fileformats/document/image_file_info.h"
#include "fileformats/manager/image_file_manager.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/memory/smart/smart_page_memory.h"

#include <algorithm>
#include <cstdlib>

namespace importer_testing {
namespace {

using paintcore::PaintManager;

// A diagonal, a cross bar and nothing: three pen layers, the middle one empty.
std::vector<PenLayer> threeLayers() { return {{{{0, 0}, {100, 100}}}, {}, {{{0, 50}, {100, 50}}}}; }

TEST_F(ImporterTest, EachPenLayerAfterTheFirstPaintsIntoANewLayerNextToTheCurrentOne)
{
    const int above = AddLayer();
    // AddLayer left the upper layer current; position 1 makes the lower one current again, so that
    // new layers have to go between the two.
    manager.SetCurrentLayer(1, -2, 0, 1);
    ASSERT_EQ(Stack().GetCurrentLayerHandle(), firstLayer);
    kyMartenImporter importer;
    Epos::Document document = makeDocument(threeLayers());
    importer.renderLayer(0, document);

    const std::vector<int> handles = Handles();
    // Two layers were there and three pen layers add two more, because the first paints into the
    // current layer.
    ASSERT_EQ(handles.size(), 4u);
    EXPECT_EQ(handles.front(), firstLayer);
    EXPECT_EQ(handles.back(), above);
    EXPECT_GT(PaintedCount(firstLayer), 0);
    EXPECT_EQ(PaintedCount(handles[1]), 0);  // the empty pen layer
    EXPECT_GT(PaintedCount(handles[2]), 0);
    // The last layer added stays current after the import.
    EXPECT_EQ(Stack().GetCurrentLayerHandle(), handles[2]);
    EXPECT_EQ(PaintedCount(above), 0);
}

TEST_F(ImporterTest, NothingIsPaintedForAnUnloadedDocumentOrEmptyStrokes)
{
    kyMartenImporter importer;
    Epos::Document unloaded = makeDocument(threeLayers());
    // The three layers are still in the document; the flag alone keeps them from being painted.
    unloaded.loaded.set(false);
    importer.renderLayer(0, unloaded);
    EXPECT_EQ(Stack().GetLayerCount(), 1);
    EXPECT_EQ(kyMartenImporter::countLayers(unloaded), 0);

    // Two pen layers, each with one stroke without points. The second still adds a paint layer, so
    // the count goes from 1 to 2 though no pixel is set.
    Epos::Document empty = makeDocument({{{}}, {{}}});
    importer.renderLayer(0, empty);
    EXPECT_EQ(Stack().GetLayerCount(), 2);
    for (int handle : Handles())
        EXPECT_EQ(PaintedCount(handle), 0);
}

TEST_F(ImporterTest, PenLayersPastTheCapAreNotPainted)
{
    std::vector<PenLayer> layers(kyMartenImporter::kMaxPenLayers + 3, PenLayer{{{0, 0}, {10, 10}}});
    kyMartenImporter importer;
    Epos::Document document = makeDocument(layers);
    importer.renderLayer(0, document);
    // Of 259 pen layers the first uses the existing layer and 255 add one each, which makes 256.
    EXPECT_EQ(Stack().GetLayerCount(), kyMartenImporter::kMaxPenLayers);
}

TEST_F(ImporterTest, LoadDocumentPaintsAWacFileAndAlwaysAnswersTheCanvasSize)
{
    const kyOS::Filename wac = WriteWac(makeDocument(threeLayers()));
    struct Case {
        kyOS::Filename path;
        std::string format;
        int layers;
    };
    // All cases share stack 0, so the order matters: those that paint nothing come first, and the
    // one that adds two layers comes last. The PNG case hands over a good file under another
    // format name, which shows that the name and not the content chooses the reader.
    const std::vector<Case> cases = {
        {WriteFile("noink.wac", "<?xml version=\"1.0\"?><other><trace>1 2,3 4</trace></other>"), "WAC", 1},
        {Missing("missing.wpi"), "WPI", 1},
        {WriteFile("bad.wpi", "\x05\x01"), "WPI", 1},
        {wac, "PNG", 1},
        {wac, "WAC", 3},
    };
    int index = 0;
    for (const Case& c : cases) {
        ++index;
        kyDocumentSize size;
        kyMartenImporter importer;
        importer.loadDocument(size, c.path, 0, c.format, 1.0f, 0.0f);
        EXPECT_EQ(size.width, host.viewWidth) << index;
        EXPECT_EQ(size.height, host.viewHeight) << index;
        EXPECT_EQ(size.depth, 1);
        EXPECT_EQ(size.channels, 4);
        EXPECT_EQ(importer.strokeParam1, 1.0f);
        EXPECT_EQ(Stack().GetLayerCount(), c.layers) << index;
        // The first layer may hold paint only in the case that ends with three layers.
        EXPECT_EQ(PaintedCount(firstLayer) > 0, c.layers == 3) << index;
    }
}

TEST_F(ImporterTest, InfoAndSizeAnswerFalseForFilesThatCannotBeRead)
{
    const kyOS::Filename wac = WriteWac(makeDocument(threeLayers()));
    struct Case {
        kyOS::Filename path;
        bool readable;
        int layers;
    };
    const std::vector<Case> cases = {{wac, true, 3},
                                     {Missing("missing.wac"), false, 0},
                                     {Missing("missing.wpi"), false, 0},
                                     {WriteFile("bad.wpi", "\x05"), false, 0},
                                     {WriteFile("picture.png", "png"), false, 0}};
    int index = 0;
    for (const Case& c : cases) {
        ++index;
        kyMartenImporter importer;
        kyImageFileInfo info;
        EXPECT_EQ(importer.readDocumentInfo(c.path, &info), c.readable) << index;
        EXPECT_EQ(info.width, 100);
        EXPECT_EQ(info.height, 100);
        EXPECT_EQ(info.layerCount, c.layers) << index;
        int width = -1, height = -1;
        EXPECT_EQ(importer.readSize(c.path, width, height), c.readable) << index;
        if (c.readable) {
            EXPECT_EQ(width, host.viewWidth);
            EXPECT_EQ(height, host.viewHeight);
        }
    }
    // Both queries ran on every file, the readable one included, and added no layer.
    EXPECT_EQ(Stack().GetLayerCount(), 1);
}

TEST_F(ImporterTest, AnswersAsAReaderOfLayeredPenFilesOnly)
{
    kyMartenImporter importer;
    EXPECT_TRUE(importer.canRead());
    EXPECT_FALSE(importer.canWrite());
    EXPECT_TRUE(importer.supportsLayers());
    EXPECT_TRUE(importer.isForeignFormat(0));
    EXPECT_EQ(importer.readExtensions(), kyImageFileIO::Strings({u".wac", u".wpi"}));
    EXPECT_TRUE(importer.writeExtensions().empty());
    EXPECT_TRUE(importer.readFilters().empty());
    bool loaded = true;
    kyDocumentSize size;
    // Even a good file gives no image here, since this method does not load anything.
    EXPECT_FALSE(importer.readDocument(WriteWac(makeDocument(threeLayers())), 0, loaded, size, nullptr, nullptr));
    EXPECT_FALSE(importer.writeDocument(nullptr, Missing("out.wac"), 0, nullptr, 0, nullptr));
}

// The undo setting and the current stack as they were, and no stack left
// behind.
void expectRestored(PaintManager& manager, bool undoSuspended)
{
    EXPECT_EQ(manager.GetCurrentStackIndex(), 0);
    // The fixture's stack has slot 0, so slot 1 is where a temporary stack left behind is looked
    // for.
    EXPECT_FALSE(manager.IsStackSlotUsed(1));
    // The setter answers the previous setting, so this reads it, and leaves it unchanged when it
    // is the expected one.
    EXPECT_EQ(manager.SetUndoSuspended(undoSuspended), undoSuspended);
}

TEST_F(ImporterTest, FlatImageIsTheFlattenedImportAndPutsStackAndUndoBack)
{
    const kyOS::Filename wac = WriteWac(makeDocument(threeLayers()));
    // Run with both settings, because restoring a fixed value would pass for one of them only.
    for (bool suspended : {false, true}) {
        manager.SetUndoSuspended(suspended);
        kyMartenImporter importer;
        std::string format = "WAC";
        ilImageRef image = importer.readFlatImage(wac, format, nullptr);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getXsize(), host.viewWidth);
        EXPECT_EQ(image->getYsize(), host.viewHeight);
        EXPECT_EQ(image->getCsize(), 4);
        EXPECT_GT(PaintedCount(image.get(), host.viewWidth, host.viewHeight), 0);
        expectRestored(manager, suspended);

        std::string missing = "WPI";
        image = importer.readFlatImage(Missing("missing.wpi"), missing, nullptr);
        // A file that cannot be read still gives an image, just one without paint.
        ASSERT_TRUE(image);
        EXPECT_EQ(PaintedCount(image.get(), host.viewWidth, host.viewHeight), 0);
        expectRestored(manager, suspended);
    }
    // The fixture's own stack took none of the strokes of either round.
    EXPECT_EQ(Stack().GetLayerCount(), 1);
    EXPECT_EQ(PaintedCount(firstLayer), 0);
}

// Page memory refused from each allocation on in turn once the strokes are
// painted: the flat image is the whole picture or none, with the reason,
// and the stack and undo are put back either way.
TEST_F(ImporterTest, AFlatImageShortOfMemoryIsWholeOrNoneWithItsReason)
{
    const kyOS::Filename wac = WriteWac(makeDocument(threeLayers()));
    kyMartenImporter importer;
    std::string format = "WAC";
    // The reference picture is made before the hooks are set, with memory unrestricted.
    const ilImageRef whole = importer.readFlatImage(wac, format, nullptr);
    ASSERT_TRUE(whole);
    // The same picture, but for the dither of each stroke.
    const ilTile box(0, 0, 0, host.viewWidth, host.viewHeight, 1);
    // Counts the channel bytes that differ by more than 4: 100 against 104 passes, 100 against 105
    // counts.
    const auto differences = [&](ilImage* image) {
        std::vector<std::uint8_t> a(std::size_t(box.nx) * box.ny * 4), b(a.size());
        image->readTile(box, a.data(), box);
        whole->readTile(box, b.data(), box);
        int count = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            count += std::abs(int(a[i]) - int(b[i])) > 4;
        return count;
    };
    // The end of the document's last stroke starts the refusals: the
    // strokes themselves are painted whole. Every page is then out of
    // memory, so that none can be read back or make room for another.
    static int strokesLeft = 0, refusals = 0;
    // The hooks are lambdas without captures, which can still reach the two counters because those
    // are static.
    manager.SetStrokeHooks(
        true, [](uint8_t) {},
        [](uint8_t) {
            // The document has two strokes. The first end takes the counter from 2 to 1 and
            // returns; the second takes it to 0 and goes on.
            if (--strokesLeft != 0)
                return;
            paintcore::SwapAllPagesOut();
            SmartPageMemoryFailAfter(refusals, 1 << 30);
        },
        nullptr);
    // Each round lets one more allocation through before the refusals start; the limit keeps the
    // loop finite if no round succeeds.
    for (refusals = 0; refusals < 1000; ++refusals) {
        SCOPED_TRACE(refusals);
        strokesLeft = 2;
        // Takes away any reason left from before, so that the checks below see only this round's.
        kyImageFileIO::takeRefusal();
        const ilImageRef image = importer.readFlatImage(wac, format, nullptr);
        // Refusals end before the checks, which read the image's tiles and need memory themselves.
        SmartPageMemoryFailAfter(0, 0);
        expectRestored(manager, false);
        // The first image that arrives means enough allocations were let through, so there is
        // nothing left to try.
        if (image) {
            EXPECT_EQ(differences(image.get()), 0) << "the whole picture";
            EXPECT_EQ(kyImageFileIO::takeRefusal(), "");
            break;
        }
        EXPECT_EQ(kyImageFileIO::takeRefusal(), "not enough memory to flatten its layers");
        // EXPECT checks do not leave the loop, and without this one fault could be repeated for up
        // to 1000 rounds.
        if (HasFailure())
            break;
    }
    // The manager outlives this test, so hooks left in place would run in later ones.
    manager.SetStrokeHooks(false, nullptr, nullptr, nullptr);
    // At least one round must have been refused, or the failure branch was not tested at all.
    EXPECT_GT(refusals, 0);
}

TEST_F(ImporterTest, FlatImageAnswersNothingWhenEveryStackSlotIsTaken)
{
    // Creates stacks until -1 says that no slot is left.
    while (manager.CreateLayerStack(nullptr) != -1) {
    }
    // Makes the fixture's stack current again, so that the index and layer checks below refer to
    // it.
    manager.SetCurrentLayerStack(0);
    const kyOS::Filename wac = WriteWac(makeDocument(threeLayers()));
    kyMartenImporter importer;
    std::string format = "WAC";
    EXPECT_FALSE(importer.readFlatImage(wac, format, nullptr));
    EXPECT_EQ(manager.GetCurrentStackIndex(), 0);
    // An answer of false shows that the early return also ended the suspension of undo.
    EXPECT_EQ(manager.SetUndoSuspended(false), false);
    EXPECT_EQ(Stack().GetLayerCount(), 1);
}

TEST_F(ImporterTest, TheFileManagerImportsPenFilesByExtensionOnceRegistered)
{
    // The upper-case extension checks that the format is recognised whatever the case.
    const kyOS::Filename wac = WriteWac(makeDocument(threeLayers()), "Drawing.WAC");
    std::string format;
    // The manager already names the format, but with no import installed it answers no image and
    // paints nothing.
    EXPECT_FALSE(kyImageFileManager::get().importPenFile(wac, 0, format, 1.0f, 0.0f));
    EXPECT_EQ(format, "WAC");
    EXPECT_EQ(Stack().GetLayerCount(), 1);

    registerPenFileImporter();
    // Cleared so that the next check proves this call filled it in.
    format.clear();
    ilImageRef image = kyImageFileManager::get().importPenFile(wac, 0, format, 1.0f, 0.0f);
    EXPECT_EQ(format, "WAC");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getXsize(), host.viewWidth);
    EXPECT_EQ(image->getYsize(), host.viewHeight);
    EXPECT_EQ(Stack().GetLayerCount(), 3);
    EXPECT_GT(PaintedCount(firstLayer), 0);

    kyImageFileManager& files = kyImageFileManager::get();
    kyImageFileInfo info;
    EXPECT_TRUE(files.readDocumentInfo(wac, &info));
    EXPECT_EQ(info.layerCount, 3);
    EXPECT_TRUE(files.canRead("WPI"));
}

TEST_F(ImporterTest, AStandardInkFileImportsAndOneWithNothingReadableFailsWithItsReason)
{
    registerPenFileImporter();
    kyImageFileManager& files = kyImageFileManager::get();
    const std::string data = std::string(QM_IMPORTER_TEST_DIR) + "/../../tests/data/";
    // QM_IMPORTER_TEST_DIR must be defined as a string literal by the build; the sample files are
    // found relative to it.
    const kyOS::Filename pressure((data + "w3c_pressure.wac").c_str());
    std::string format;
    EXPECT_TRUE(files.importPenFile(pressure, 0, format, 1.0f, 0.0f));
    EXPECT_EQ(kyImageFileManager::lastError(), "");
    EXPECT_EQ(Stack().GetLayerCount(), 1);
    EXPECT_GT(PaintedCount(firstLayer), 0);

    const kyOS::Filename unreadable((data + "w3c_unreadable.wac").c_str());
    // The text comes from the ink reader through loadPenDocument's failure string and
    // reportRefusal, and arrives in lastError.
    EXPECT_FALSE(files.importPenFile(unreadable, 0, format, 1.0f, 0.0f));
    EXPECT_EQ(kyImageFileManager::lastError(), "none of its 2 traces could be read");
    kyImageFileInfo info;
    EXPECT_FALSE(files.readDocumentInfo(unreadable, &info));
    EXPECT_EQ(kyImageFileManager::lastError(), "none of its 2 traces could be read");
    // Still the count from the first import: the failed one added no layer.
    EXPECT_EQ(Stack().GetLayerCount(), 1);
}

}  // namespace
}  // namespace importer_testing
