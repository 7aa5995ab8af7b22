/*
 * Builds a real main window with an open document for each test, so that dialog code runs through
 * the same controller the program uses. Setup starts the paint core, sets the new-canvas
 * preferences from two fixture members, opens the document and only then installs the dialogs and
 * starts action recording. A test queues its steps with inDialog before it runs a modal dialog,
 * since the run call does not return until the dialog ends. Afterwards it reads the results back
 * from the paint core, the recording list and the collected message boxes.
 */
#pragma once
// The image dialogs' tests: the platform's main window controller over a
// plain frame on the headless window layer, a fresh document, the program
// resources of this test program (the dialog templates and arrows), and
// helpers that act inside a modal dialog as the user would.
#include "actions/undo/paint_core_undo.h"
#include "canvas/document/canvas_action_registration.h"
#include "canvas/document/sketch_document.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/main_window/file_actions.h"
#include "canvas/main_window/win_sketch_window_controller.h"
#include "canvas/window/win_sketch_view_controller.h"
#include "dialogs/image/image_dialogs.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/paintcore_binding/paint_core_binding.h"
#include "foundation/undo/undo.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/w32/controls/edit.h"
#include "platform/w32/core/process.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/testing/when_dialog_shown.h"
#include "platform/w32/w32.h"
#include "services/actions/action_manager.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Converts through a NUL-terminated pointer, so text after an embedded NUL is dropped.
inline std::string narrow(const std::u16string& text) { return kyString::IString(text.c_str()).asUTF8(); }

class ImageDialogFrame : public ZnSketchFrameWindow {
public:
    bool create() override
    {
        registerClass(u"ImageDialogFrame", nullptr, nullptr, nullptr, 0);
        return createWindow(u"ImageDialogFrame", u"Quillmarch Brisk", nullptr,
                            w32::WS_OVERLAPPEDWINDOW | w32::WS_VISIBLE, 0, nullptr, 0, 0, 800, 600);
    }
    ~ImageDialogFrame() override
    {
        // The window may already be gone when the frame is deleted, so the handle is checked
        // before it is destroyed.
        if (m_hwnd && w32::IsWindow(m_hwnd))
            w32::DestroyWindow(m_hwnd);
    }
};

// Derived fixtures pick the canvas size in their constructor: GoogleTest constructs the fixture
// before it calls SetUp, which reads the two members once. A change made in a test body comes too
// late for the document.
class ImageDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        manager->setProgramModule(w32::GetModuleHandleW(nullptr));
        installPaintCoreHostCallbacks();
        paint.Startup();
        paint.SetImageSizeLimits(30000, 40960000);
        installPaintCoreBinding();
        gdiplusAcquire();
        // The global undo manager is in place before the paint core gets its undo database and
        // before the document is made.
        kyUndo::Manager::setGlobal(createDocumentUndoManager());
        paint.CreateUndoDatabase(addPaintCoreUndoRecord);
        registerFileActions();
        registerCanvasActions();
        *kyUserPreferenceBool::registerOrGet(u"New Canvas Size From Window", true) = false;
        *kyUserPreferenceFloat::registerOrGet(u"New Canvas Width", 1024.0f) = float(canvasWidth);
        *kyUserPreferenceFloat::registerOrGet(u"New Canvas Height", 1024.0f) = float(canvasHeight);
        // Each message box is answered with OK and its text kept in boxes, so no test waits for a
        // user. The lambda holds this, so TearDown has to take it out again before the fixture
        // dies.
        w32test::answerMessageBoxes([this](const w32::detail::MessageBoxQuestion& question) {
            boxes.push_back(narrow(question.text));
            return int(w32::IDOK);
        });
        controller = std::make_unique<ZnWinSketchWindowController>(
            [](ZnWinSketchWindowController&) { return std::make_unique<ImageDialogFrame>(); });
        // A failed assertion here ends SetUp and GoogleTest skips the test body, but TearDown
        // still runs, possibly with no document open.
        ASSERT_TRUE(controller->createWindow());
        ASSERT_TRUE(controller->newDocument(nullptr));
        w32test::runUntilIdle();
        installImageDialogs();
        // Recording starts last, after the window and document have been created, so that a test
        // can compare the recorded names with just what its dialog did.
        kyActionManager::instance().startRecording();
    }
    void TearDown() override
    {
        // Teardown runs roughly backwards: the dialogs go first, then the window, the document and
        // the undo manager. The message box answers stay until after the document is closed, so a
        // box raised on the way is still answered.
        ZnSketchWindowController::setImageDialogs(nullptr);
        controller.reset();
        ZnSketchDocumentHolder::closeDocument();
        kyUndo::Manager::setGlobal(nullptr);
        w32test::answerMessageBoxes(nullptr);
        gdiplusRelease();
    }

    // Runs the steps inside the next modal dialog, then presses the button
    // that ends it when the steps have not.
    static void inDialog(std::function<void(w32::HWND)> steps, int closeWith = w32::IDCANCEL)
    {
        // The steps are copied into the callback because it runs later, inside the modal loop,
        // when inDialog has long returned.
        whenDialogShown([steps, closeWith] {
            w32::HWND dialog = w32::GetActiveWindow();
            steps(dialog);
            // The steps may have ended the dialog themselves; pressing a button on a destroyed
            // window would reach nothing.
            if (w32::IsWindow(dialog))
                press(dialog, closeWith);
        });
    }
    // Sends the notice a button gives its parent, without touching the button itself. It suits OK
    // and Cancel; a check box would not change its state this way.
    static void press(w32::HWND dialog, int id)
    {
        w32::SendMessageW(dialog, w32::WM_COMMAND, w32::MAKEWPARAM(id, w32::BN_CLICKED),
                          reinterpret_cast<w32::LPARAM>(w32::GetDlgItem(dialog, id)));
    }
    // Types into a field (its change notices follow) and, when asked,
    // leaves it.
    static void type(w32::HWND dialog, int id, const char16_t* text, bool leave = true)
    {
        w32::SetDlgItemTextW(dialog, id, text);
        // Setting the text does not move the focus, so the leave notice is sent by hand. With
        // leave false the test sees the state while the user is still typing.
        if (leave)
            w32::SendMessageW(dialog, w32::WM_COMMAND, w32::MAKEWPARAM(id, w32::EN_KILLFOCUS),
                              reinterpret_cast<w32::LPARAM>(w32::GetDlgItem(dialog, id)));
    }
    static void chooseListEntry(w32::HWND dialog, int id, int index)
    {
        // CB_SETCURSEL does not notify the parent, so the selection change has to be sent
        // separately. The index counts from zero.
        w32::SendDlgItemMessageW(dialog, id, w32::CB_SETCURSEL, static_cast<w32::WPARAM>(index), 0);
        w32::SendMessageW(dialog, w32::WM_COMMAND, w32::MAKEWPARAM(id, w32::CBN_SELCHANGE),
                          reinterpret_cast<w32::LPARAM>(w32::GetDlgItem(dialog, id)));
    }
    static std::string text(w32::HWND dialog, int id)
    {
        // Holds at most 255 characters and the terminator; longer text is cut.
        char16_t buffer[256] = {};
        w32::GetDlgItemTextW(dialog, id, buffer, 256);
        return narrow(buffer);
    }
    // The balloon tip the field shows, or empty.
    static std::string balloon(w32::HWND dialog, int id)
    {
        const char16_t* shown = nullptr;
        if (!w32::detail::editBalloonShown(w32::GetDlgItem(dialog, id), &shown) || !shown)
            return std::string();
        return narrow(shown);
    }
    // Asks the paint core, not the controller, so it shows the size the picture really has after a
    // dialog ran. The canvas position is read too but dropped.
    void canvasSize(int& width, int& height) const
    {
        int x = 0, y = 0;
        paint.GetCanvasSize(&x, &y, &width, &height, controller->canvas()->stackId());
    }
    std::vector<std::string> recordedNames() const
    {
        std::vector<std::string> names;
        for (kyAction* action : kyActionManager::instance().recordingList())
            names.push_back(action->typeName().c_str());
        return names;
    }

    // One more layer holding a solid word over the canvas, made current.
    void addSolidLayer(std::uint32_t word)
    {
        int width = 0, height = 0;
        canvasSize(width, height);
        // One depth and four 8-bit channels, interleaved, make each pixel 32 bits, which is why
        // one word per pixel fills the image.
        ilImageRef image(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
        // Both sides are widened before multiplying, so the count is not limited to the range of
        // int.
        const std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), word);
        const ilTile whole(0, 0, 0, width, height, 1);
        image->writeTile(whole, pixels.data(), whole);
        paint.AddLayer(image.get(), nullptr, 0, 0, 0, controller->canvas()->stackId(), 0, 0, 0, -2, 1, 0, 0);
    }
    // The current layer's word at a canvas pixel.
    std::uint32_t currentLayerWord(int x, int y) const
    {
        paintcore::LayerStack* stack = paint.GetLayerStack(controller->canvas()->stackId());
        paintcore::Layer* layer = stack ? stack->GetCurrentLayer() : nullptr;
        // Zero is also the answer when there is no stack, no current layer or no colour image, so
        // a test expecting zero cannot tell these cases from an empty pixel.
        std::uint32_t word = 0;
        // Canvas coordinates become layer coordinates by taking off the layer's offset: with an
        // offset of 10, canvas column 12 is layer column 2. The second tile describes the buffer
        // and is the same single pixel, so the result lands in word.
        if (layer && layer->GetColorImage())
            layer->GetColorImage()->readTile(ilTile(x - layer->GetOffsetX(), y - layer->GetOffsetY(), 0, 1, 1, 1),
                                             &word,
                                             ilTile(x - layer->GetOffsetX(), y - layer->GetOffsetY(), 0, 1, 1, 1));
        return word;
    }
    // Gives zero when no global manager is set.
    int undoSteps() const { return kyUndo::Manager::global() ? kyUndo::Manager::global()->groupCount(true) : 0; }

    int canvasWidth = 64;
    int canvasHeight = 48;
    // The paint core is a singleton shared by all tests in the process, so limits and callbacks
    // set in SetUp outlast a single fixture.
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    std::unique_ptr<ZnWinSketchWindowController> controller;
    std::vector<std::string> boxes;
};
