// Opening documents through the window controller: files by path and by
// drop, files an open refuses (the document stays), new documents in
// recordings, the recent-file list and the walk to the next or previous
// image of the folder.
#include "actions/undo/layer_commands.h"
#include "actions/undo/undo_actions.h"
#include "controller_fixture.h"
#include "fileformats/manager/image_file_manager.h"
#include "platform/w32/core/message_beep.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace {

using OpenFlows = ControllerTest;

// The number is padded to two digits, so 1 looks up "Most Recent Used 01". A key nobody has set
// yet is registered with an empty string, and the caller gets a pointer to the preference's own
// string.
kyString::IString* recent(int number)
{
    kyString::IString key;
    key.format(u"Most Recent Used %02d", number);
    return kyUserPreferenceString::registerOrGet(key, kyString::IString());
}

// Reads slots 01 to 05 in order. Entry 0 is slot 01, so an index here is one less than the number
// recentFile() takes.
std::vector<std::string> recentEntries()
{
    std::vector<std::string> entries;
    for (int number = 1; number <= 5; ++number)
        entries.push_back(narrow(*recent(number)));
    return entries;
}

TEST_F(OpenFlows, OpeningAFileShowsItAndRemembersIt)
{
    const std::string path = file("red.png");
    writePicture(path, 0xFF0000FFu);
    // New entries go behind the older ones, so the path lands in entry 0 only when the list starts
    // empty.
    controller->clearRecentFiles();
    EXPECT_TRUE(controller->openFile(wide(path)));
    ASSERT_NE(document(), nullptr);
    EXPECT_EQ(narrow(document()->path()), path);
    EXPECT_EQ(layerCount(), 1);
    EXPECT_EQ(recentEntries()[0], path);
    EXPECT_EQ(narrow(*kyUserPreferenceString::registerOrGet(u"Last Directory", kyString::IString())), folder());
    EXPECT_NE(narrow(controller->titleText()).find("red.png"), std::string::npos);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OpenFlows, TwoDroppedFilesOpenNothing)
{
    writePicture(file("a.png"), 0xFF0000FFu);
    writePicture(file("b.png"), 0xFF0000FFu);
    ZnSketchDocument* before = document();
    EXPECT_FALSE(controller->openDroppedFiles({wide(file("a.png")), wide(file("b.png"))}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(askedContaining("can only open one file at a time."));
    // The pointer alone would not prove that the document stayed, since a new one may be allocated
    // at a freed address. The empty path shows that neither file was loaded.
    EXPECT_EQ(document(), before);
    EXPECT_TRUE(document()->path().isEmpty());
}

// The first half of a file.
void writeFirstHalf(const std::string& from, const std::string& to)
{
    std::ifstream whole(from, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // A missing or very short source stops here instead of giving an empty target. The assertion
    // leaves only this helper: the calling test goes on and must cope without the target.
    ASSERT_GT(bytes.size(), 100u);
    // The temporary stream is closed at the end of the statement, so the cut file is complete on
    // disk before anything opens it. A source of 201 bytes gives 100.
    std::ofstream(to, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
}

// A PSD of 4 x 2 pixels in Lab colour with no layers and a raw merged
// image: its description reads, the reader refuses its colour mode.
void writeLabPsd(const std::string& path)
{
    // The length is passed because the string is full of zero bytes: built from the pointer alone
    // it would end after "8BPS".
    std::string bytes("8BPS\0\1\0\0\0\0\0\0\0\3\0\0\0\2\0\0\0\4\0\x08\0\x09", 26);
    // Three sections, each no more than a four-byte length of zero.
    bytes.append(12, '\0');   // colour mode data, resources, layers
    bytes.append("\0\0", 2);  // raw merged image
    // Three channels of 4 x 2 samples, one byte each, make 24 bytes. The image data is therefore
    // complete, and the refusal cannot come from a short file.
    bytes.append(3 * 4 * 2, '\x80');
    std::ofstream(path, std::ios::binary) << bytes;
}

// A saved two-layer document with one undoable change since, and files an
// open refuses: one that is no picture, a PSD cut short in its layers
// (its description does not read), a PNG cut short in its pixels (its
// description reads: only reading it whole finds the fault), a PSD in a
// colour mode the reader does not take and a TIFF of floating-point
// samples. Each refusal names its reason.
class RefusedOpens : public ControllerTest {
protected:
    void SetUp() override
    {
        // The base sets up the controller and the document that every step below works on, so it
        // has to come first.
        ControllerTest::SetUp();
        addSolidLayer(0xFF0000FFu);
        ASSERT_TRUE(document()->saveCopyAs(wide(file("whole.png"))));
        writeFirstHalf(file("whole.png"), file("truncated.png"));
        kyImageFileInfo info;
        // Checks the premise of this file: its description must still read after the cut.
        // Otherwise the open would be refused early, and the case of a fault found only in the
        // pixels would go untested.
        ASSERT_TRUE(kyImageFileManager::get().readDocumentInfo(kyOS::Filename(wide(file("truncated.png"))), &info));
        writeFirstHalf(QM_MAIN_WINDOW_DATA "/two_layers.psd", file("truncated.psd"));
        std::ofstream(file("broken.png")) << "not a picture";
        writeLabPsd(file("lab.psd"));
        // 32-bit floating-point greyscale, as PIL writes it.
        ASSERT_EQ(std::system(("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                               "Image.new('F', (4, 2), 0.5).save(sys.argv[1])\" '" +
                               file("float.tif") + "'")
                                  .c_str()),
                  0);
        kept = file("kept.psd");
        // The save gives the document its path and must come before the opacity change. That
        // leaves exactly one change counted since the save, which the assertion on modifiedCount()
        // confirms.
        ASSERT_TRUE(controller->saveToPath(wide(kept), false));
        // The new opacity comes first and the old one second: undoing this step brings the layer
        // back to 1.0.
        ASSERT_TRUE(performLayerTransparency(0.5f, 1.0f, paint.GetCurrentLayerPosition(stack()), nullptr, true));
        ASSERT_EQ(document()->modifiedCount(), 1);
        // Recorded after the last change, so expectKept() compares with the very state each
        // refused open starts from.
        before = document();
        beforePixels = stackPixels();
        beforeTitle = narrow(controller->titleText());
    }
    // Every layer's pixels, bottom first.
    std::vector<std::uint32_t> stackPixels() const
    {
        // Layers are strung together without separators, and those without an image or with an
        // empty one add nothing. The result therefore doesn't tell how many layers there are;
        // expectKept() compares the count on its own.
        std::vector<std::uint32_t> pixels;
        for (int position = 1; position <= layerCount(); ++position) {
            int x = 0, y = 0;
            // The call needs somewhere to put the offset, but it is not part of the result: only a
            // layer's pixels are compared, not its place on the canvas.
            ilImage* layer = paint.GetLayerImageAndOffset(&x, &y, paint.GetLayerHandle(position, stack()));
            if (!layer || layer->getXsize() < 1 || layer->getYsize() < 1)
                continue;
            // The box starts at the image's own origin and is one plane deep, and the buffer has
            // one 32-bit word for each pixel: a layer of 64 x 48 takes 3072 words.
            const ilTile box(0, 0, 0, layer->getXsize(), layer->getYsize(), 1);
            std::vector<std::uint32_t> words(std::size_t(box.nx) * std::size_t(box.ny));
            layer->readTile(box, words.data(), box);
            pixels.insert(pixels.end(), words.begin(), words.end());
        }
        return pixels;
    }
    // The document as it was before the refused open.
    void expectKept(const std::string& what)
    {
        EXPECT_EQ(document(), before) << what;
        // Everything below dereferences the document, so a null one ends the helper here. The
        // calling loop still goes on to its next file.
        ASSERT_NE(document(), nullptr) << what;
        EXPECT_EQ(narrow(document()->path()), kept) << what;
        EXPECT_EQ(document()->modifiedCount(), 1) << what;
        EXPECT_EQ(layerCount(), 2) << what;
        EXPECT_EQ(stackPixels(), beforePixels) << what;
        // Opacity is a property of the layer and does not show in stackPixels(), so the unsaved
        // change needs a check of its own.
        EXPECT_FLOAT_EQ(paint.GetLayerOpacity(paint.GetCurrentLayerPosition(stack()), stack()), 0.5f) << what;
        EXPECT_EQ(narrow(controller->titleText()), beforeTitle) << what;
        // The history has to survive as well: an open that cleared it before failing would leave
        // the count of changes at 1 with nothing left to undo.
        kyUndo::Manager* undo = document()->undoManager();
        ASSERT_NE(undo, nullptr) << what;
        EXPECT_TRUE(undo->canUndo()) << what;
    }

    std::string kept;
    // Kept for comparing addresses only; the fixture does not own the document.
    ZnSketchDocument* before = nullptr;
    std::vector<std::uint32_t> beforePixels;
    std::string beforeTitle;
};

// Three roads with five files make fifteen refused opens, all against the same document. Nothing
// is set up again in between, so damage done by one pass also shows in those after it.
TEST_F(RefusedOpens, LeaveTheDocumentItsPixelsHistoryTitleAndChangesOnEveryRoad)
{
    struct Road {
        const char* name;
        // Returns nothing because the roads answer a refusal differently; each function checks its
        // own return value.
        std::function<void(const std::string&)> open;
    };
    const Road roads[] = {
        {"File > Open",
         [this](const std::string& path) {
             // Queues the path as the answer of the file dialog, which this road shows because its
             // action is built without a path.
             dialogAnswers.push_back(std::u16string(wide(path).c_str()));
             ZnOpenFileAction open;
             EXPECT_FALSE(open.perform());
         }},
        {"a path handed over or from the recent list",
         [this](const std::string& path) {
             ZnOpenFileAction open(wide(path));
             EXPECT_FALSE(open.perform());
             // openFile() answers whether the action was submitted, not whether the file opened.
             // It is true for the same file for which perform() has just answered false.
             EXPECT_TRUE(controller->openFile(wide(path))) << "submitted";
         }},
        {"a dropped file",
         [this](const std::string& path) { EXPECT_TRUE(controller->openDroppedFiles({wide(path)})); }},
    };
    struct Refused {
        const char* name;
        const char* reason;
    };
    const Refused refused[] = {
        {"broken.png", "Not a valid PNG file"},
        {"truncated.psd", "Not a valid PSD file"},
        {"truncated.png", "PNG"},
        {"lab.psd", "Photoshop documents in Lab colour at 8 bits per channel cannot be opened"},
        {"float.tif", "TIFF files with 32-bit floating-point samples are not supported."},
    };
    for (const Road& road : roads)
        for (const Refused& file : refused) {
            const std::string what = std::string(road.name) + ", " + file.name;
            // askedContaining() looks through the boxes collected so far, so those of the last
            // pass must go or they would satisfy this one.
            boxes.clear();
            // No to every save question.
            boxAnswers.assign(4, w32::IDNO);
            // The loop variable hides the fixture's file(), which is why it is called through
            // this.
            road.open(this->file(file.name));
            EXPECT_TRUE(askedContaining("Do you want to save changes")) << what;
            EXPECT_TRUE(askedContaining("Couldn't open the file \"" + this->file(file.name) + "\".")) << what;
            EXPECT_TRUE(askedContaining(file.reason)) << what << ": " << (boxes.empty() ? "no box" : boxes.back());
            // The general message must not stand in for the specific reason.
            EXPECT_FALSE(askedContaining("This is not a valid image file")) << what;
            expectKept(what);
        }

    // Undo and save go on with the kept document.
    ZnUndoAction().perform();
    // Undo takes the one change back: the count goes from 1 to 0 and the opacity from 0.5 to 1.0,
    // which shows that the history still works on the kept document.
    EXPECT_EQ(document()->modifiedCount(), 0);
    EXPECT_FLOAT_EQ(paint.GetLayerOpacity(paint.GetCurrentLayerPosition(stack()), stack()), 1.0f);
    EXPECT_TRUE(controller->save(nullptr));
    // The dialogs are not cleared between passes. The first road adds five, one for each file, and
    // neither the other two roads nor the save adds another.
    EXPECT_EQ(dialogs.size(), std::size(refused)) << "File > Open asked once a file, Save in place never";
}

TEST_F(RefusedOpens, AGoodOpenStillReplacesTheDocument)
{
    // Answers the save question that the fixture's unsaved opacity change brings up.
    boxAnswers.push_back(w32::IDNO);
    ZnOpenFileAction open(wide(QM_MAIN_WINDOW_DATA "/two_layers.psd"));
    EXPECT_TRUE(open.perform());
    ASSERT_NE(document(), nullptr);
    EXPECT_EQ(narrow(document()->path()), QM_MAIN_WINDOW_DATA "/two_layers.psd");
    EXPECT_EQ(document()->modifiedCount(), 0);
    // Passes both when the new document has no undo manager yet and when it has one with nothing
    // to undo.
    EXPECT_FALSE(document()->undoManager() && document()->undoManager()->canUndo());
    EXPECT_NE(stackPixels(), beforePixels);
    EXPECT_NE(narrow(controller->titleText()).find("two_layers.psd"), std::string::npos);
    EXPECT_FALSE(askedContaining("Couldn't open"));
}

TEST_F(OpenFlows, AnOpenOfAnotherFileAsksToSaveTheChangedDocumentFirst)
{
    writePicture(file("next.png"), 0xFF0000FFu);
    // Marks the document as changed without an undoable step, which is enough to bring up the save
    // question.
    document()->setModified(true);
    boxAnswers.push_back(w32::IDCANCEL);
    ZnOpenFileAction cancelled(wide(file("next.png")));
    EXPECT_FALSE(cancelled.perform());
    EXPECT_TRUE(askedContaining("Do you want to save changes to this document before closing?"));
    EXPECT_TRUE(document()->isModified()) << "the changed document stays";
    // -1 stands for Cancel, 0 for No and 1 for Yes, as askSaveChanges() answers them.
    EXPECT_EQ(cancelled.saveAnswer, -1);

    // The cancelled open left the document changed, so the second one asks again and needs its own
    // answer.
    boxAnswers.push_back(w32::IDNO);
    ZnOpenFileAction discarded(wide(file("next.png")));
    EXPECT_TRUE(discarded.perform());
    EXPECT_EQ(narrow(document()->path()), file("next.png"));
    EXPECT_EQ(discarded.saveAnswer, 0);
}

TEST_F(OpenFlows, AFileNewRecordedAfterDiscardingReplaysWithoutAQuestion)
{
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    document()->setModified(true);
    boxAnswers.push_back(w32::IDNO);
    // The action is on the heap because it is handed to the action manager, and the recording goes
    // on using it after this call. The checks below read the values it stored through this
    // pointer.
    auto* recorded = new ZnFileNewAction;
    actions.submitAction(recorded, true);
    actions.stopRecording();
    ASSERT_EQ(recordedNames(), std::vector<std::string>{"FileNew"});
    EXPECT_EQ(recorded->saveAnswer, 0);
    EXPECT_EQ(recorded->canvasWidth, 64) << "a canvas of 0 x 0 records the size it got";
    EXPECT_EQ(recorded->canvasHeight, 48);
    EXPECT_EQ(recorded->canvasResolutionUnit, 0);

    // The replayed document's changes are discarded without a box, and the
    // canvas is the recorded one although the preferences changed.
    *kyUserPreferenceFloat::registerOrGet(u"New Canvas Width", 1024.0f) = 20.0f;
    // Marked as changed again so that there is something to ask about. No box then shows that the
    // recorded answer, 0 for No, was used.
    document()->setModified(true);
    boxes.clear();
    kyActionPlaybackResult result;
    EXPECT_TRUE(actions.play(result));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(document()->isModified());
    int width = 0, height = 0;
    // 64 is the recorded width; had playback gone by the preference, it would be 20.
    canvasSize(width, height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    // The action manager is one instance shared by the tests, so a recording left behind would
    // still be there for the next one.
    actions.clearRecording();
}

TEST_F(OpenFlows, TheRecentListKeepsTheNewestFiveAndMovesAReopenedOneUp)
{
    controller->clearRecentFiles();
    // Six files go into five slots: the oldest, 1.tif, drops out of the front and 6.tif is last.
    for (int i = 1; i <= 6; ++i)
        controller->addRecentFile(wide("/pictures/" + std::to_string(i) + ".tif"));
    EXPECT_EQ(recentEntries(), (std::vector<std::string>{"/pictures/2.tif", "/pictures/3.tif", "/pictures/4.tif",
                                                         "/pictures/5.tif", "/pictures/6.tif"}));
    // Paths are matched without regard to case. The old entry in slot 02 is removed, the later
    // ones move up and the new spelling goes to the end, so the list still has five entries.
    controller->addRecentFile(wide("/PICTURES/3.TIF"));
    EXPECT_EQ(recentEntries(), (std::vector<std::string>{"/pictures/2.tif", "/pictures/4.tif", "/pictures/5.tif",
                                                         "/pictures/6.tif", "/PICTURES/3.TIF"}));
    // A number beyond the last slot leaves the argument as it was; the preset text makes that
    // visible.
    kyString::IString path(u"unchanged");
    controller->recentFile(6, path);
    EXPECT_EQ(narrow(path), "unchanged");
    // Slots count from 1, so 5 is the newest entry of a full list.
    controller->recentFile(5, path);
    EXPECT_EQ(narrow(path), "/PICTURES/3.TIF");

    controller->clearRecentFiles();
    EXPECT_TRUE(controller->recentFileMenuNames().empty());
    controller->addRecentFile(wide("/a/cat.tif"));
    controller->addRecentFile(wide("/b/dog.png"));
    std::vector<kyString::IString> names = controller->recentFileMenuNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(narrow(names[0]), "cat.tif");
    // A second cat.tif makes the short names ambiguous. All entries then switch to full paths,
    // even dog.png, whose own name is still unique.
    controller->addRecentFile(wide("/c/cat.tif"));
    names = controller->recentFileMenuNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(narrow(names[0]), "/a/cat.tif") << "two cat.tif: every entry with its full path";
    EXPECT_EQ(narrow(names[1]), "/b/dog.png");
}

// A folder with three pictures and a text file between them, opened at the first picture, so that
// a walk has one end right behind it and two steps ahead.
class FolderWalk : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        walked = freshFolder("walk");
        // Natural order: 9 before 10; the text file is no picture.
        for (const char* name : {"img9.png", "img10.png", "img11.png"})
            writePicture(walked + "/" + name, 0xFF0000FFu);
        std::ofstream(walked + "/img10a.txt") << "not a picture";
        ASSERT_TRUE(controller->openFile(wide(walked + "/img9.png")));
    }
    // A running total that is not reset between steps, so tests compare the counts before and
    // after.
    std::size_t beeps() const { return w32::detail::beepsSoFar().size(); }
    std::string walked;
};

TEST_F(FolderWalk, NextAndPreviousFollowTheNaturalOrderAndStopAtTheEnds)
{
    struct Step {
        bool forward;
        const char* expected;
        bool moves;
    };
    // Each step starts where the one before it ended, so the order of the rows matters. From img9
    // back stays on img9, two steps forward reach img11, a third stays there and one back gives
    // img10.
    const Step steps[] = {{false, "img9.png", false},
                          {true, "img10.png", true},
                          {true, "img11.png", true},
                          {true, "img11.png", false},
                          {false, "img10.png", true}};
    for (const Step& step : steps) {
        ZnFileNextAction next;
        ZnFilePrevAction previous;
        const std::size_t beepsBefore = beeps();
        // Only one of the two actions is performed. At an end it answers false, beeps once and
        // leaves the document's path alone.
        const bool moved = step.forward ? next.perform() : previous.perform();
        EXPECT_EQ(moved, step.moves) << step.expected;
        EXPECT_EQ(beeps() - beepsBefore, step.moves ? 0u : 1u) << "a beep at either end";
        EXPECT_EQ(narrow(document()->path()), walked + "/" + step.expected);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FolderWalk, NextPassesOverFilesThatDoNotReadAndKeepsTheDocumentWhenNoneDoes)
{
    // In natural order img10b comes between img10 and img11, and img12 after img11. One cut file
    // is thus to be passed over, and the other is all that remains after the last good picture.
    writeFirstHalf(walked + "/img9.png", walked + "/img10b.png");
    writeFirstHalf(walked + "/img9.png", walked + "/img12.png");
    ZnFileNextAction toTen;
    ASSERT_TRUE(toTen.perform());
    // From img10 the walk passes img10a.txt and the cut img10b.png in one action and ends on
    // img11.
    ZnFileNextAction pastTheCut;
    EXPECT_TRUE(pastTheCut.perform());
    EXPECT_EQ(narrow(document()->path()), walked + "/img11.png");

    // Only a cut file is left: a beep, and the changed document stays.
    ASSERT_TRUE(performLayerTransparency(0.5f, 1.0f, paint.GetCurrentLayerPosition(stack()), nullptr, true));
    ZnSketchDocument* before = document();
    // With No waiting for a save question, a cancelled question cannot be what stops the walk; the
    // false answer comes from the file that does not read.
    boxAnswers.push_back(w32::IDNO);
    const std::size_t beepsBefore = beeps();
    ZnFileNextAction last;
    EXPECT_FALSE(last.perform());
    EXPECT_EQ(beeps() - beepsBefore, 1u);
    EXPECT_EQ(document(), before);
    EXPECT_EQ(narrow(document()->path()), walked + "/img11.png");
    // The opacity change is still counted and can still be undone, although the walk has tried
    // another file in the meantime.
    EXPECT_EQ(document()->modifiedCount(), 1);
    ASSERT_NE(document()->undoManager(), nullptr);
    EXPECT_TRUE(document()->undoManager()->canUndo());
}

TEST_F(FolderWalk, PreviousOnAPenFileTemplateWalksThePenFilesFolderBackwards)
{
    std::ofstream(walked + "/sketch.wac") << "<ink/>";
    controller->closeDocument();
    controller->newDocumentForFile(wide(walked + "/sketch.wac"), true, true);
    // The document was made for sketch.wac but has no path of its own, so the walk has to take its
    // starting place from the pen file.
    ASSERT_TRUE(document()->path().isEmpty());
    ZnFilePrevAction previous;
    // sketch.wac sorts after all the pictures, so the step back gives img11. Counted from img9,
    // which was open before, there would be no picture to go back to.
    EXPECT_TRUE(previous.perform());
    EXPECT_EQ(narrow(document()->path()), walked + "/img11.png") << "the nearest picture before sketch.wac";
}

}  // namespace
