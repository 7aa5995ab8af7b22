#pragma once
// The window controller on the headless window layer: a plain frame, the
// real canvas window and document, the file actions registered, and every
// message box and file dialog answered from a script that records what was
// asked.
#include "actions/undo/paint_core_undo.h"
#include "canvas/document/sketch_document.h"
#include "canvas/document/threaded_task.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/main_window/file_actions.h"
#include "canvas/main_window/win_sketch_window_controller.h"
#include "canvas/window/win_sketch_view_controller.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/paintcore_binding/paint_core_binding.h"
#include "foundation/threads/idle_tasks.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/w32/dialogs/dialogs.h"
#include "platform/w32/dialogs/file_dialogs.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "services/actions/action_manager.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using paintcore::PaintManager;

inline kyString::IString wide(const std::string& text)
{
    return kyString::IString(text.c_str(), kyString::UTF8Encoding);
}
inline std::string narrow(const kyString::IString& text) { return text.asUTF8(); }
inline std::string narrow(const std::u16string& text) { return kyString::IString(text.c_str()).asUTF8(); }

// The frame: a plain overlapped window.
class TestFrame : public ZnSketchFrameWindow {
public:
    bool create() override
    {
        registerClass(u"TestSketchFrame", nullptr, nullptr, nullptr, 0);
        return createWindow(u"TestSketchFrame", u"Quillmarch Brisk", nullptr,
                            w32::WS_OVERLAPPEDWINDOW | w32::WS_VISIBLE, 0, nullptr, 0, 0, 480, 360);
    }
    ~TestFrame() override
    {
        if (m_hwnd && w32::IsWindow(m_hwnd))
            w32::DestroyWindow(m_hwnd);
    }
};

// The progress window's stand-in: cancels the job at once when told to.
struct CancellingProgressWindow : ZnThreadedTaskProgressUI {
    CancellingProgressWindow() { setThreadedTaskProgressUI(this); }
    ~CancellingProgressWindow() override { setThreadedTaskProgressUI(nullptr); }
    void runModal(ZnThreadedTaskRunner& runner) override
    {
        ++shown;
        if (cancel)
            runner.cancel();
        while (!runner.isFinished()) {
            kyUtil::IdleTasks::instance().runNext();
            if (!runner.isFinished())
                ZnThreadedTaskRunner::sleepOnePoll();
        }
    }
    bool cancel = false;
    int shown = 0;
};

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kyResourceManager::instance())
            kyResourceManager::createInstance();
        installPaintCoreHostCallbacks();
        paint.Startup();
        paint.SetImageSizeLimits(30000, 40960000);
        installPaintCoreBinding();
        gdiplusAcquire();
        paint.CreateUndoDatabase(addPaintCoreUndoRecord);
        registerFileActions();
        // A small blank canvas for each new document.
        *kyUserPreferenceBool::registerOrGet(u"New Canvas Size From Window", true) = false;
        *kyUserPreferenceFloat::registerOrGet(u"New Canvas Width", 1024.0f) = 64.0f;
        *kyUserPreferenceFloat::registerOrGet(u"New Canvas Height", 1024.0f) = 48.0f;
        w32test::answerMessageBoxes([this](const w32::detail::MessageBoxQuestion& question) {
            boxes.push_back(narrow(question.text));
            defaults.push_back(question.defaultButton);
            if (boxAnswers.empty())
                return question.defaultButton ? question.defaultButton : int(w32::IDOK);
            const int answer = boxAnswers.front();
            boxAnswers.pop_front();
            return answer;
        });
        w32::detail::setFileDialogAnswerer([this](const w32::detail::FileDialogQuestion& question) {
            dialogs.push_back(question);
            w32::detail::FileDialogAnswer answer;
            if (!dialogAnswers.empty()) {
                answer.ok = true;
                answer.name = dialogAnswers.front();
                dialogAnswers.pop_front();
            }
            return answer;
        });
        controller = std::make_unique<ZnWinSketchWindowController>(
            [](ZnWinSketchWindowController&) { return std::make_unique<TestFrame>(); });
        ASSERT_TRUE(controller->createWindow());
        ASSERT_TRUE(controller->newDocument(nullptr));
        w32test::runUntilIdle();
    }
    void TearDown() override
    {
        controller.reset();
        ZnSketchDocumentHolder::closeDocument();
        w32test::answerMessageBoxes(nullptr);
        w32::detail::setFileDialogAnswerer(nullptr);
        gdiplusRelease();
    }

    // A folder of the test's own: the tests of this program run side by
    // side under one temporary folder.
    std::string folder() const
    {
        const char* tmp = std::getenv("TMPDIR");
        const std::string path =
            std::string(tmp ? tmp : "/tmp") + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("mkdir -p '" + path + "'").c_str());
        return path;
    }
    std::string file(const std::string& name) const { return folder() + "/" + name; }
    // A fresh folder under the temporary one.
    std::string freshFolder(const std::string& name) const
    {
        const std::string path = file(name);
        EXPECT_EQ(std::system(("rm -rf '" + path + "' && mkdir -p '" + path + "'").c_str()), 0);
        return path;
    }
    bool exists(const std::string& path) const { return std::ifstream(path).good(); }

    ZnSketchDocument* document() const { return controller->document(); }
    int stack() const { return controller->canvas()->stackId(); }
    int layerCount() const { return paint.GetLayerCount(stack()); }
    void canvasSize(int& width, int& height) const
    {
        int x = 0, y = 0;
        paint.GetCanvasSize(&x, &y, &width, &height, stack());
    }
    // One more layer holding a solid picture over the canvas.
    void addSolidLayer(std::uint32_t word)
    {
        int width = 0, height = 0;
        canvasSize(width, height);
        ilImageRef image(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
        const std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), word);
        const ilTile whole(0, 0, 0, width, height, 1);
        image->writeTile(whole, pixels.data(), whole);
        paint.AddLayer(image.get(), nullptr, 0, 0, 0, stack(), 0, 0, 0, -2, 1, 0, 0);
    }
    // A picture file written through the document of a fresh canvas.
    void writePicture(const std::string& path, std::uint32_t word)
    {
        addSolidLayer(word);
        ASSERT_TRUE(document()->saveCopyAs(wide(path)));
    }
    // What the recording holds, by type name.
    std::vector<std::string> recordedNames() const
    {
        std::vector<std::string> names;
        for (kyAction* action : kyActionManager::instance().recordingList())
            names.push_back(action->typeName().c_str());
        return names;
    }
    bool askedContaining(const std::string& text) const
    {
        for (const std::string& box : boxes)
            if (box.find(text) != std::string::npos)
                return true;
        return false;
    }

    PaintManager& paint = PaintManager::Instance();
    std::unique_ptr<ZnWinSketchWindowController> controller;
    // Message boxes: what each said and its default button; the answers
    // given in order (the default once they run out).
    std::vector<std::string> boxes;
    std::vector<int> defaults;
    std::deque<int> boxAnswers;
    // File dialogs: what each asked; the names given in order (Cancel once
    // they run out).
    std::vector<w32::detail::FileDialogQuestion> dialogs;
    std::deque<std::u16string> dialogAnswers;
};
