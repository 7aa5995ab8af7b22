// Opening documents through the window controller: files by path and by
// drop, unreadable files, new documents in recordings, the recent-file list
// and the walk to the next or previous image of the folder.
#include "controller_fixture.h"
#include "platform/w32/core/message_beep.h"

namespace {

using OpenFlows = ControllerTest;

kyString::IString* recent(int number)
{
    kyString::IString key;
    key.format(u"Most Recent Used %02d", number);
    return kyUserPreferenceString::registerOrGet(key, kyString::IString());
}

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
    EXPECT_EQ(document(), before);
    EXPECT_TRUE(document()->path().isEmpty());
}

TEST_F(OpenFlows, AnUnreadableFileLeavesAnEmptyCanvasAndNoDocument)
{
    const std::string path = file("broken.png");
    std::ofstream(path) << "not a picture";
    addSolidLayer(0xFF0000FFu);
    ZnOpenFileAction open(wide(path));
    EXPECT_FALSE(open.perform());
    EXPECT_EQ(document(), nullptr);
    EXPECT_EQ(ZnSketchDocumentHolder::document(), nullptr);
    EXPECT_EQ(layerCount(), 1);
    int x = 0, y = 0;
    ilImage* layer = paint.GetLayerImageAndOffset(&x, &y, paint.GetLayerHandle(1, stack()));
    std::uint32_t word = 0;
    if (layer && layer->getXsize() > 0 && layer->getYsize() > 0)
        layer->readTile(ilTile(0, 0, 0, 1, 1, 1), &word, ilTile(0, 0, 0, 1, 1, 1));
    EXPECT_EQ(word, 0u) << "the one layer is empty";
    EXPECT_TRUE(askedContaining("Couldn't open the file \"" + path + "\"."));

    // The next New brings a document back.
    ZnFileNewAction fileNew;
    EXPECT_TRUE(fileNew.perform());
    EXPECT_NE(document(), nullptr);
}

TEST_F(OpenFlows, AnOpenOfAnotherFileAsksToSaveTheChangedDocumentFirst)
{
    writePicture(file("next.png"), 0xFF0000FFu);
    document()->setModified(true);
    boxAnswers.push_back(w32::IDCANCEL);
    ZnOpenFileAction cancelled(wide(file("next.png")));
    EXPECT_FALSE(cancelled.perform());
    EXPECT_TRUE(askedContaining("Do you want to save changes to this document before closing?"));
    EXPECT_TRUE(document()->isModified()) << "the changed document stays";
    EXPECT_EQ(cancelled.saveAnswer, -1);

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
    document()->setModified(true);
    boxes.clear();
    kyActionPlaybackResult result;
    EXPECT_TRUE(actions.play(result));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(document()->isModified());
    int width = 0, height = 0;
    canvasSize(width, height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    actions.clearRecording();
}

TEST_F(OpenFlows, TheRecentListKeepsTheNewestFiveAndMovesAReopenedOneUp)
{
    controller->clearRecentFiles();
    for (int i = 1; i <= 6; ++i)
        controller->addRecentFile(wide("/pictures/" + std::to_string(i) + ".tif"));
    EXPECT_EQ(recentEntries(), (std::vector<std::string>{"/pictures/2.tif", "/pictures/3.tif", "/pictures/4.tif",
                                                         "/pictures/5.tif", "/pictures/6.tif"}));
    controller->addRecentFile(wide("/PICTURES/3.TIF"));
    EXPECT_EQ(recentEntries(), (std::vector<std::string>{"/pictures/2.tif", "/pictures/4.tif", "/pictures/5.tif",
                                                         "/pictures/6.tif", "/PICTURES/3.TIF"}));
    kyString::IString path(u"unchanged");
    controller->recentFile(6, path);
    EXPECT_EQ(narrow(path), "unchanged");
    controller->recentFile(5, path);
    EXPECT_EQ(narrow(path), "/PICTURES/3.TIF");

    controller->clearRecentFiles();
    EXPECT_TRUE(controller->recentFileMenuNames().empty());
    controller->addRecentFile(wide("/a/cat.tif"));
    controller->addRecentFile(wide("/b/dog.png"));
    std::vector<kyString::IString> names = controller->recentFileMenuNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(narrow(names[0]), "cat.tif");
    controller->addRecentFile(wide("/c/cat.tif"));
    names = controller->recentFileMenuNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(narrow(names[0]), "/a/cat.tif") << "two cat.tif: every entry with its full path";
    EXPECT_EQ(narrow(names[1]), "/b/dog.png");
}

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
    const Step steps[] = {{false, "img9.png", false},
                          {true, "img10.png", true},
                          {true, "img11.png", true},
                          {true, "img11.png", false},
                          {false, "img10.png", true}};
    for (const Step& step : steps) {
        ZnFileNextAction next;
        ZnFilePrevAction previous;
        const std::size_t beepsBefore = beeps();
        const bool moved = step.forward ? next.perform() : previous.perform();
        EXPECT_EQ(moved, step.moves) << step.expected;
        EXPECT_EQ(beeps() - beepsBefore, step.moves ? 0u : 1u) << "a beep at either end";
        EXPECT_EQ(narrow(document()->path()), walked + "/" + step.expected);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FolderWalk, PreviousOnAPenFileTemplateWalksThePenFilesFolderBackwards)
{
    std::ofstream(walked + "/sketch.wac") << "<ink/>";
    controller->closeDocument();
    controller->newDocumentForFile(wide(walked + "/sketch.wac"), true, true);
    ASSERT_TRUE(document()->path().isEmpty());
    ZnFilePrevAction previous;
    EXPECT_TRUE(previous.perform());
    EXPECT_EQ(narrow(document()->path()), walked + "/img11.png") << "the nearest picture before sketch.wac";
}

}  // namespace
