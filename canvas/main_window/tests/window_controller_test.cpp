// What the Windows form of the window controller does itself: the save
// question's wording and answers, the title with its zoom in the user's
// number convention, the recording dialogs and a test recording's window.
#include "controller_fixture.h"

#include <clocale>
#include <cstdio>

namespace {

using WindowController = ControllerTest;

TEST_F(WindowController, TheSaveQuestionNamesScreenCapturesOnly)
{
    struct Case {
        int kind;
        const char* wording;
    };
    const Case cases[] = {
        {0, "Do you want to save changes to this document before closing?"},
        {1, "Do you want to save changes to this document before closing?"},
        {2, "Do you want to save changes to this document before closing?"},
        {3,
         "A screen capture image is being opened. Do you want to save changes to the current document before "
         "closing?"},
        {4, "Do you want to save changes to this document before closing?"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        controller->askSaveChanges(c.kind);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], c.wording) << c.kind;
    }
}

TEST_F(WindowController, TheSaveQuestionsButtonsGiveItsAnswers)
{
    struct Case {
        int button;
        int answer;
    };
    // A box closed with its close button answers IDCANCEL.
    for (const Case& c : {Case{w32::IDYES, 1}, Case{w32::IDNO, 0}, Case{w32::IDCANCEL, -1}}) {
        boxAnswers.push_back(c.button);
        EXPECT_EQ(controller->askSaveChanges(ZnSketchWindowController::kCloseKind), c.answer) << c.button;
    }
}

TEST_F(WindowController, TheTitleShowsTheZoomInTheUsersNumbersAndLeavesOthersAlone)
{
    controller->setTitleZoom(1.0f);
    EXPECT_EQ(narrow(controller->titleText()), "Varnholt Quillmarch Brisk - Untitled @ 100.0%");

    ASSERT_EQ(setenv("LC_ALL", "de_DE.UTF-8", 1), 0);
    controller->setTitleZoom(0.333f);
    EXPECT_EQ(narrow(controller->titleText()), "Varnholt Quillmarch Brisk - Untitled @ 33,3%");
    char after[16];
    std::snprintf(after, sizeof after, "%.1f", 33.3);
    EXPECT_STREQ(after, "33.3") << "numbers formatted afterwards keep the decimal point";
    setenv("LC_ALL", "C", 1);
}

// A test recording that sets the canvas size makes a new document through
// the holder, not the controller: the title then reads the new one (a copy
// of the old pointer was read after it was freed).
TEST_F(WindowController, TheTitleFollowsADocumentReplacedBehindTheController)
{
    ZnSketchDocument* replaced = ZnSketchDocumentHolder::createDocument();
    replaced->setFile(wide("/nowhere/replaced.png"));
    controller->setTitleZoom(1.0f);
    EXPECT_EQ(controller->document(), replaced);
    controller->updateTitle();
    EXPECT_EQ(narrow(controller->titleText()), "Varnholt Quillmarch Brisk - replaced.png @ 100.0%");
}

TEST_F(WindowController, ATestRecordingsWindowOpensAtTheOriginWithItsSize)
{
    ZnWinSketchWindowController playing([](ZnWinSketchWindowController&) { return std::make_unique<TestFrame>(); });
    playing.setTestWindowSize(320, 200);
    ASSERT_TRUE(playing.createWindow());
    EXPECT_TRUE(playing.window()->openNormal);
    const w32::RECT& rect = playing.window()->initialRect;
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 320);
    EXPECT_EQ(rect.bottom, 200);
}

TEST_F(WindowController, RecordingsAreSavedAndLoadedThroughTheirDialogs)
{
    const std::string where = freshFolder("recordings");
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    actions.submitAction(new ZnFileNewAction, true);
    actions.stopRecording();
    dialogAnswers.push_back(wide(where + "/steps.zip").c_str());
    controller->saveRecordingToFile();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_TRUE(exists(where + "/steps.zip"));
    actions.clearRecording();

    dialogAnswers.push_back(wide(where + "/steps.zip").c_str());
    controller->loadRecordingFromFile();
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"FileNew"});
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? std::string() : boxes[0]);

    std::ofstream(where + "/broken.xml") << "<no recording";
    dialogAnswers.push_back(wide(where + "/broken.xml").c_str());
    controller->loadRecordingFromFile();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Sorry, couldn't load a recording from the file:\n" + where + "/broken.xml"),
              std::string::npos);
    actions.clearRecording();
}

}  // namespace
