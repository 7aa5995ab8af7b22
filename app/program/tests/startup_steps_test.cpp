// The start-up steps of the program that have behaviour of their own, run
// in the test process on the headless back end.
#include "app/program/playback_canvas.h"
#include "app/program/sketch_window.h"
#include "app/program/win_main.h"
#include "app/testing/private_environment.h"
#include "canvas/document/sketch_document.h"
#include "canvas/testing/shown_stack.h"
#include "canvas/testing/test_view_controller.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/manager/image_file_manager.h"
#include "foundation/files/filename.h"
#include "foundation/undo/undo.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/undo/pnt_undo_database.h"
#include "paintcore/manager/undo/pnt_undo_oper.h"
#include "platform/w32/controls/common_controls.h"
#include "platform/w32/w32.h"
#include "services/actions/action_registry.h"
#include "services/actions/event_factory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace w32;

namespace {

// Both driver tests build their offered format here, so the two differ in nothing but extraFlags.
// Fields not set below stay zero through the empty braces.
PIXELFORMATDESCRIPTOR openGLFormat(DWORD extraFlags)
{
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | extraFlags;
    format.cColorBits = 32;
    return format;
}

// Answers every message box with OK and keeps what it was asked.
struct BoxRecorder {
    // The answerer keeps a pointer to this recorder, so the recorder must stay where it was built
    // until its destructor takes the answerer away. There is one answerer for the process: a
    // second recorder alive at the same time would replace the first, and whichever ended first
    // would clear it for both.
    BoxRecorder()
    {
        detail::setMessageBoxAnswerer([this](const detail::MessageBoxQuestion& question) {
            questions.push_back(question);
            return IDOK;
        });
    }
    ~BoxRecorder() { detail::setMessageBoxAnswerer(nullptr); }
    std::vector<detail::MessageBoxQuestion> questions;
};

// Widens char by char without decoding, so it is right for ASCII only: where char is signed, the
// byte 0xE9 would become 0xFFE9. The result is for comparing with the UTF-16 text of a message
// box.
std::u16string u16(const char* text)
{
    std::u16string wide;
    for (const char* c = text; *c; ++c)
        wide.push_back(char16_t(*c));
    return wide;
}

// A record that changes nothing when undone or redone, so a test can push it and look only at how
// the records are counted and released.
class NoOpRecord : public paintcore::PntUndoOper {
public:
    NoOpRecord() : PntUndoOper("NoOp") {}
    void Undo(uint8_t*) override {}
    void Redo(uint8_t*) override {}
};

}  // namespace

TEST(StartupSteps, AGenericVideoDriverIsWarnedAboutAndStartUpGoesOn)
{
    ::unsetenv("QMP_DISABLE_ICD_CHECK");
    detail::setOfferedPixelFormats({openGLFormat(PFD_GENERIC_FORMAT)});
    BoxRecorder boxes;
    EXPECT_FALSE(ZnWinMain::checkVideoDriver());
    // Asserted, not just expected, because the next line takes the first question and would read
    // past an empty vector.
    ASSERT_EQ(boxes.questions.size(), 1u);
    const detail::MessageBoxQuestion& box = boxes.questions[0];
    EXPECT_NE(box.type & MB_ICONWARNING, 0u);
    // Searched for as a part of the text, so wording before or after this sentence does not
    // matter.
    EXPECT_NE(box.text.find(u16("The video driver may not be installed correctly, canvas rotation is not supported!")),
              std::u16string::npos);
}

TEST(StartupSteps, AnAcceleratedVideoDriverShowsNothing)
{
    ::unsetenv("QMP_DISABLE_ICD_CHECK");
    // The same format as in the test above but without PFD_GENERIC_FORMAT, which alone turns the
    // answer from false to true.
    detail::setOfferedPixelFormats({openGLFormat(0)});
    BoxRecorder boxes;
    EXPECT_TRUE(ZnWinMain::checkVideoDriver());
    EXPECT_TRUE(boxes.questions.empty());
}

TEST(StartupSteps, AnUnsupportedProcessorEndsTheProcessWithAFailureCode)
{
    // The block runs in a child process, so its exit does not end the test run. The recorder is
    // made inside the block so that a message box in the child is answered instead of waiting for
    // a user.
    EXPECT_EXIT(
        {
            BoxRecorder boxes;
            ZnWinMain::endForUnsupportedProcessor();
        },
        ::testing::ExitedWithCode(ZnWinMain::kUnsupportedProcessorExitCode), "");
}

TEST(StartupSteps, CommonControlsAreThereBeforeAnyWindow)
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    ZnWinMain program(GetModuleHandleW(nullptr));
    program.initCommonControls();
    EXPECT_TRUE(GetClassInfoExW(nullptr, u"msctls_trackbar32", &info));
    EXPECT_TRUE(GetClassInfoExW(nullptr, u"msctls_progress32", &info));

    // The size field is four bytes more than the structure has, and the call must refuse it even
    // though the class flags are valid.
    INITCOMMONCONTROLSEX wrongSize{sizeof(INITCOMMONCONTROLSEX) + 4, ICC_WIN95_CLASSES};
    EXPECT_FALSE(InitCommonControlsEx(&wrongSize));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

TEST(StartupSteps, PaintCoreStartsWithItsLimitsUndoHookAndPenFiles)
{
    kyWinImageFileManager& files = kyImageFileManager::get();
    const std::string penFormat = files.getFileType(kyOS::Filename("strokes.wpi"));
    // Asked before initPaintCore so that the same question at the end shows the start-up step
    // added the reader. It holds only if nothing earlier in this process has already done so.
    EXPECT_FALSE(files.canRead(penFormat));

    ZnWinMain program(GetModuleHandleW(nullptr));
    program.initPaintCore();
    paintcore::PaintManager& manager = paintcore::PaintManager::Instance();
    EXPECT_TRUE(manager.IsStarted());
    // 30000 x 1365 is 40,950,000 pixels and passes; one more row makes 40,980,000 and is refused.
    // 30001 x 1 is refused with far fewer pixels, so the width has a bound of its own.
    EXPECT_TRUE(manager.IsImageSizeAllowed(30000, 1365));
    EXPECT_FALSE(manager.IsImageSizeAllowed(30001, 1));
    EXPECT_FALSE(manager.IsImageSizeAllowed(30000, 1366));
    EXPECT_EQ(manager.channelOrderFlag, 0);
    // The application's hook takes every record as one step of the
    // application's undo stack, which starts empty; the shutdown's release
    // of the stack lets the records go, so nothing piles up in the paint
    // core.
    ASSERT_NE(manager.GetUndoDatabase(), nullptr);
    kyUndo::Manager* undo = kyUndo::Manager::global();
    ASSERT_NE(undo, nullptr);
    // Checked before the push, so that canUndo turning true afterwards can only come from the
    // pushed record.
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(undo->maxGroups(), 30) << "Undo Queue Size";
    EXPECT_EQ(undo->maxBytes(), 10000000);
    EXPECT_TRUE(manager.GetUndoDatabase()->Push(new NoOpRecord));
    EXPECT_EQ(manager.GetUndoDatabase()->GetCount(), 1);
    EXPECT_TRUE(undo->canUndo());
    // The undo pointer must not be used after this line, since the manager it points to has been
    // released as the global one.
    kyUndo::Manager::setGlobal(nullptr);
    EXPECT_EQ(manager.GetUndoDatabase()->GetCount(), 0);
    EXPECT_TRUE(files.canRead(penFormat));
}

TEST(StartupSteps, PlaybackCanvasIsABlankDocumentOfTheSizeSavedByExtension)
{
    PrivateEnvironment home;
    ZnWinMain program(GetModuleHandleW(nullptr));
    ASSERT_TRUE(gdiplusAcquire());
    program.initPaintCore();
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    const int stack = createShownStack(100, 100);
    TestViewController view(stack, 100, 100);
    ZnDocumentPlaybackCanvas canvas(view);
    // The stack and view were made 100 x 100, so reading back 40 x 30 shows that this call resized
    // the canvas and that the size is not a leftover.
    canvas.setCanvasSize(40, 30);
    ASSERT_NE(ZnSketchDocumentHolder::document(), nullptr);
    int x = 0, y = 0, width = 0, height = 0;
    paint.GetCanvasSize(&x, &y, &width, &height, stack);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);

    const std::string path = home.root() + "/played.png";
    ASSERT_TRUE(canvas.saveDocumentAs(kyString::IString(path.c_str(), kyString::UTF8Encoding)));
    std::string format;
    ilImageRef read = kyImageFileManager::get().readFlatImage(kyOS::Filename(path.c_str()), format, nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getWidth(), 40);
    EXPECT_EQ(read->getHeight(), 30);
    std::uint32_t pixel = 0;
    // A box of one pixel at column 5, row 5, well inside the 40 x 30 picture. The pixel starts as
    // 0, so opaque white can only have come from the file.
    const ilTile pixelBox(5, 5, 0, 1, 1, 1);
    read->readTile(pixelBox, &pixel, pixelBox);
    EXPECT_EQ(pixel, 0xFFFFFFFFu) << "the blank canvas is white";
    EXPECT_TRUE(ZnSketchDocumentHolder::document()->path().isEmpty()) << "the copy leaves the document untitled";

    EXPECT_FALSE(canvas.saveDocumentAs(kyString::IString(u"/no/such/folder/played.png")));
    ZnSketchDocumentHolder::closeDocument();
    // The path is the one that was saved to above, so the refusal comes from the closed document
    // and not from the place.
    EXPECT_FALSE(canvas.saveDocumentAs(kyString::IString(path.c_str(), kyString::UTF8Encoding)));
}

TEST(StartupSteps, RecordedNamesAreRegisteredWhateverTheLinkOrder)
{
    ZnWinMain::registerRecordedNames();
    const kyActionRegistry& actions = kyActionRegistry::instance();
    for (const char* name : {"Undo", "Redo", "Scroll", "Brush", "ChangeBrush", "ChangeColor", "ActualSize",
                             "CanvasSize", "RotateCanvas", "FlipCanvas", "FloodFill", "LayerTransparency"})
        EXPECT_EQ(actions.factories.count(name), 1u) << name;
    // The caller owns each created event, hence the unique_ptr. The id is printed on failure
    // because the loop would not show which one gave null.
    for (int id : {1, 3, 22, 28, 29, 30, 31, 37, 38}) {
        std::unique_ptr<kyActionEvent> event(ZnEventFactory::instance().createEvent(id));
        EXPECT_NE(event, nullptr) << id;
    }
}
