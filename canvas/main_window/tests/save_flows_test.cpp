// Saving through the window controller: which flow a save takes, the
// questions on merged layers, GLD files and device sizes, a save cancelled
// in the progress window, and what the file actions leave in a recording.
#include "canvas/document/canvas_operations.h"
#include "controller_fixture.h"

#include <sys/stat.h>

namespace {

// Starts each test with an empty folder as the last directory and no last file name, so that the
// suggested names and relative answers do not depend on what an earlier save left in the
// preferences.
class SaveFlows : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        *kyUserPreferenceString::registerOrGet(u"Last Directory", kyString::IString()) = wide(freshFolder("saves"));
        *kyUserPreferenceString::registerOrGet(u"Last Save File Name", kyString::IString()) = kyString::IString();
    }
    // Sets the size directly, so that reaching a size limit does not add a step to the undo
    // history.
    void resizeCanvas(int width, int height) { setCanvasBoxWithoutUndo(ilTile(0, 0, 0, width, height, 1), stack()); }
    // Names the file in advance, so no dialog is shown, and performs the action directly instead
    // of submitting it to the action manager.
    bool submitSaveAs(const std::string& path)
    {
        ZnSaveFileAsAction action;
        action.setFileToSave(wide(path));
        return action.perform();
    }
};

TEST_F(SaveFlows, SaveOnAnUntitledDocumentAsksForAFileWithTheNextFreeName)
{
    addSolidLayer(0xFF0000FFu);
    document()->setModified(true);
    // A bare name: it ends up in the folder that SetUp() made the last directory.
    dialogAnswers.push_back(u"first.tif");
    ZnSaveFileAction save;
    EXPECT_TRUE(save.perform());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(narrow(dialogs[0].name), "Image001.tif") << "Image000.tif raised to the first free number";
    EXPECT_TRUE(exists(file("saves/first.tif")));
    EXPECT_EQ(narrow(document()->path()), file("saves/first.tif"));
    EXPECT_FALSE(document()->isModified());
    // The action started without a path and took over the one chosen in the dialog, so a playback
    // has a file to write to.
    EXPECT_EQ(narrow(save.fileToSave), file("saves/first.tif")) << "the answer is kept for the recording";
    EXPECT_EQ(narrow(*kyUserPreferenceString::registerOrGet(u"Last Save File Name", kyString::IString())), "first.tif");
    EXPECT_TRUE(boxes.empty());

    // The next Save writes in place without asking.
    document()->setModified(true);
    ZnSaveFileAction again;
    EXPECT_TRUE(again.perform());
    // Still the one dialog from the first save.
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(document()->isModified());
}

TEST_F(SaveFlows, SaveAsToTheOwnPathInOtherLettersSavesInPlace)
{
    ASSERT_TRUE(submitSaveAs(file("saves/Cat.tif")));
    document()->setModified(true);
    // The paths are compared without regard to case, so this counts as the document's own file.
    // The missing CAT.TIF shows that no second file was written, and the cleared modified state
    // that the save did take place.
    EXPECT_TRUE(submitSaveAs(file("saves/CAT.TIF")));
    EXPECT_FALSE(exists(file("saves/CAT.TIF")));
    EXPECT_EQ(narrow(document()->path()), file("saves/Cat.tif"));
    EXPECT_FALSE(document()->isModified());
}

TEST_F(SaveFlows, MergingLayersIsAskedOnceAndItsAnswerReplays)
{
    // The second layer gives the merge question something to ask about, since PNG cannot keep
    // layers.
    addSolidLayer(0xFF0000FFu);
    ASSERT_EQ(layerCount(), 2);
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();

    boxAnswers.push_back(w32::IDCANCEL);
    auto* refused = new ZnSaveFileAsAction;
    refused->setFileToSave(wide(file("saves/flat.png")));
    actions.submitAction(refused, true);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(askedContaining("For this image format, all layers will be merged."));
    EXPECT_FALSE(exists(file("saves/flat.png")));

    // A cancelled action is not used again: the second attempt is a new one, and it alone ends up
    // in the recording.
    auto* accepted = new ZnSaveFileAsAction;
    accepted->setFileToSave(wide(file("saves/flat.png")));
    actions.submitAction(accepted, true);
    EXPECT_EQ(boxes.size(), 2u) << "asked once more, answered OK";
    ASSERT_TRUE(exists(file("saves/flat.png")));
    actions.stopRecording();
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"SaveFileAs"}) << "the cancelled save is not recorded";
    EXPECT_TRUE(accepted->okToFlatten);

    // Played back, the recorded answer decides and nothing is asked.
    ASSERT_EQ(std::remove(file("saves/flat.png").c_str()), 0);
    kyActionPlaybackResult result;
    EXPECT_TRUE(actions.play(result));
    // The count stays at the two questions of the live saves.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(exists(file("saves/flat.png")));
    actions.clearRecording();
}

TEST_F(SaveFlows, GldFilesAreWarnedOfAndLargeOnesQuestioned)
{
    struct Case {
        int width, height;
        std::size_t boxes;
        bool goesOn;
    };
    // 3000 x 3000 is 9,000,000 pixels and brings the second question; 2999 x 3000 is 8,997,000 and
    // does not. No answer is queued, so the large drawing is turned down by the default, Cancel.
    for (const Case& c : {Case{3000, 3000, 2, false}, Case{2999, 3000, 1, true}}) {
        boxes.clear();
        // Cleared along with the boxes, so that defaults[1] belongs to boxes[1].
        defaults.clear();
        resizeCanvas(c.width, c.height);
        EXPECT_EQ(controller->confirmSaveFormat(wide(file("saves/big.gld")), nullptr), c.goesOn) << c.width;
        ASSERT_EQ(boxes.size(), c.boxes) << c.width;
        EXPECT_NE(boxes[0].find("only for exchanging data with Varnholt Glimra"), std::string::npos);
        if (c.boxes == 2) {
            EXPECT_NE(boxes[1].find("We do not recommend saving large drawings"), std::string::npos);
            EXPECT_EQ(defaults[1], int(w32::IDCANCEL)) << "Cancel is the default";
        }
    }
}

TEST_F(SaveFlows, DeviceFormatsAskOnlyBeyondTheirSizeOrLayerLimit)
{
    // Gives the document a device file's path without writing anything; the checks below go by the
    // path, the resolution code and the canvas.
    document()->setFile(wide(file("saves/tablet.qmp")));
    document()->updateDeviceResolutionCode(768, 1024);
    ASSERT_EQ(document()->deviceResolutionCode(), 2);
    resizeCanvas(768, 1024);
    // Fills up to exactly six layers, which still passes without a box. The seventh, added below,
    // is the first to bring the question.
    while (layerCount() < 6)
        addSolidLayer(0x80000080u);
    EXPECT_TRUE(controller->confirmDeviceFormat());
    EXPECT_TRUE(boxes.empty());
    addSolidLayer(0x80000080u);
    boxAnswers.push_back(w32::IDCANCEL);
    EXPECT_FALSE(controller->confirmDeviceFormat());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(askedContaining("A maximum of 6 layers is preserved."));
}

TEST_F(SaveFlows, ASaveCancelledInTheProgressWindowCancelsTheFlowThatAskedForIt)
{
    // Large enough for the progress window, whose stand-in cancels, and
    // with pixels enough that the write outlasts the window's first poll.
    resizeCanvas(4000, 4000);
    addSolidLayer(0xFF0000FFu);
    document()->setModified(true);
    ZnSketchDocument* before = document();
    CancellingProgressWindow progress;
    progress.cancel = true;
    // Yes to the save question leads on to the file dialog, as the document is untitled, then to
    // the write and its progress window. The cancel there has to travel all the way back to File >
    // New.
    boxAnswers.push_back(w32::IDYES);
    dialogAnswers.push_back(u"kept.tif");
    ZnFileNewAction fileNew;
    EXPECT_FALSE(fileNew.perform());
    EXPECT_EQ(progress.shown, 1);
    EXPECT_EQ(document(), before) << "the unsaved document stays open";
    EXPECT_TRUE(document()->isModified());
    // The question itself was answered Yes, but a save that was cancelled counts as Cancel for the
    // action that asked.
    EXPECT_EQ(fileNew.saveAnswer, -1);
    // The broken-off write leaves no partial file behind.
    EXPECT_FALSE(exists(file("saves/kept.tif")));
    // The one box is the save question.
    EXPECT_EQ(boxes.size(), 1u) << "no error message for a cancel";
}

TEST_F(SaveFlows, AFailedWriteIsReportedWithItsReasonAndKeepsTheDocumentModified)
{
    struct Case {
        const char* path;
        const char* reason;
    };
    // Three different causes: a folder that does not exist, one that exists but takes no new
    // files, and a format that cannot be saved even in a writable folder.
    const Case cases[] = {
        {"/nonexistent-folder/picture.tif", "The folder /nonexistent-folder cannot be found."},
        {"/proc/self/picture.tif", "The folder /proc/self cannot be written: "},
        {"picture.iff", "Not supported: the program cannot save IFF files."},
    };
    for (const Case& c : cases) {
        // Absolute paths are used as they are; the bare picture.iff goes into the test's own
        // folder, so that only its format can be refused.
        const std::string path = c.path[0] == '/' ? std::string(c.path) : file(std::string("saves/") + c.path);
        boxes.clear();
        document()->setModified(true);
        EXPECT_FALSE(submitSaveAs(path)) << path;
        EXPECT_TRUE(askedContaining("Couldn't save the current document to the file \"" + path + "\".")) << path;
        EXPECT_TRUE(askedContaining(c.reason)) << path << ": " << (boxes.empty() ? "no box" : boxes.back());
        EXPECT_TRUE(document()->isModified()) << path;
        // The failed path must not stick to the document. It stays untitled, so the next case
        // starts from the same state.
        EXPECT_TRUE(document()->path().isEmpty()) << path;
    }
}

TEST_F(SaveFlows, ASaveAsWhoseDialogIsCancelledAnswersFalseAndIsNotRecorded)
{
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    // Has no file set and no dialog answer waiting, so the dialog comes up once and counts as
    // cancelled.
    actions.submitAction(new ZnSaveFileAsAction, true);
    EXPECT_EQ(dialogs.size(), 1u);
    actions.stopRecording();
    EXPECT_TRUE(recordedNames().empty());
}

}  // namespace
