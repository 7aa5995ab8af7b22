#include "app/program/sketch_window.h"

#include "app/application/application.h"
#include "app/input/hotkey_handler.h"
#include "app/program/tool_wiring.h"
#include "app/startup/dde_server.h"
#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "canvas/touch/gesture_notification_center.h"
#include "canvas/touch/gesture_tracker.h"
#include "guides/snap/snap_guide_wiring.h"
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "marking_menus/dispatch/mm_services.h"
#include "platform/w32/w32.h"
#include "tools/brush/brush_action.h"
#include "tools/brush/brush_selection.h"
#include "tools/core/sketch_tool_manager.h"

using namespace w32;

namespace {

// What the brush selection asks of the main frame: the next start begins
// with the brush chosen last.
class FrameBrushUI : public ZnBrushUIPort {
public:
    explicit FrameBrushUI(ZnSketchViewController& canvas) : m_canvas(canvas) {}
    void storeInitialBrush(int command) override { m_canvas.setInitialBrushId(command); }

private:
    ZnSketchViewController& m_canvas;
};

}  // namespace

ZnWin32SketchWindow::ZnWin32SketchWindow() = default;

ZnWin32SketchWindow::~ZnWin32SketchWindow()
{
    // The commands and the tools let go of the canvas before it goes.
    m_toolWiring.reset();
    if (m_commands)
        m_commands->setRondel(nullptr);
    m_rondel.reset();
    ZnMMServices::installed().layerOperation = nullptr;
    ZnMMServices::installed().deactivateSnapGuide = nullptr;
    m_layers.reset();
    m_commands.reset();
    if (m_brushUI) {
        setBrushUIPort(nullptr);
        m_brushUI.reset();
    }
    if (m_canvas)
        m_canvas->setToolManagerPort(nullptr);
    if (m_hwnd && IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
    m_canvas.reset();
}

bool ZnWin32SketchWindow::createFrame(int width, int height)
{
    registerClass(kClassName, nullptr, LoadCursorW(nullptr, IDC_ARROW), nullptr, CS_DBLCLKS);
    if (!createWindow(kClassName, u"Quillmarch", LoadMenuW(nullptr, MAKEINTRESOURCEW(1001)),
                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, width, height))
        return false;

    m_commands = std::make_unique<ZnMainFrameCommands>(*this);
    m_canvas = std::make_unique<ZnWinSketchViewController>();
    if (!m_canvas->attachToWindow(m_hwnd))
        return false;
    // The tool manager comes after the view controller it serves, with the
    // brush current and the marking-menu tool beside it.
    registerBrushTool();
    registerProgramTools();
    registerMarkingMenuTool();
    registerGuideTools();
    ZnSketchToolManager* tools = ZnSketchToolManager::instance();
    m_canvas->setToolManagerPort(&tools->port());
    connectGuidesToView(*m_canvas);
    ZnMMServices::installed().deactivateSnapGuide = [tools] { tools->closeActiveSnapTool(); };
    ZnWinSketchViewController* canvas = m_canvas.get();
    tools->cursorPosition = [canvas](float* x, float* y) {
        POINT cursor{};
        if (!GetCursorPos(&cursor))
            return false;
        *x = float(cursor.x);
        *y = float(cursor.y);
        canvas->screenToClient(x, y);
        return true;
    };
    m_brushUI = std::make_unique<FrameBrushUI>(*m_canvas);
    setBrushUIPort(m_brushUI.get());
    // The brush the last run ended with, when the library holds it; else the
    // brush in use from the start.
    const int initialBrush = m_canvas->initialBrushId();
    if (ZnBrushLibrary::instance().hasBrushForCommand(initialBrush))
        selectBrush(initialBrush);
    else
        applyBrushParameters(currentBrushParameters());
    m_commands->attachCanvas(*m_canvas, *tools);
    m_rondel = std::make_unique<ZnRondelWiring>(*m_canvas, *tools, m_commands->applicationCommands());
    m_commands->setRondel(m_rondel->rondel());
    m_toolWiring = std::make_unique<ZnToolWiring>(*m_canvas, *tools);
    m_layers = std::make_unique<ZnLayerListWiring>(m_hwnd);
    ZnLayerListWiring* layers = m_layers.get();
    ZnMMServices::installed().layerOperation = [layers](int command) { layers->performMarkingMenuCommand(command); };
    // The empty canvas is shown as a document is opened: at 100 %, its top
    // at the top, with the scroll bars when the view's preference asks.
    m_canvas->actualSize(true);

    ShowWindow(m_hwnd, SW_SHOW);
    UpdateWindow(m_hwnd);
    return true;
}

void ZnWin32SketchWindow::onCommand(int id, int)
{
    if (m_layers && m_layers->handleCommand(id))
        return;
    if (m_commands)
        m_commands->dispatch(id);
}

void ZnWin32SketchWindow::onMinimize()
{
    if (ZnWinHotkeyHandler* hotkeys = ZnWinHotkeyHandler::instance())
        hotkeys->endHeldMode();
}

void ZnWin32SketchWindow::onDeactivate(LPARAM) { onMinimize(); }

void ZnWin32SketchWindow::onEnable(WPARAM enabled)
{
    // A modal dialog stops touch gestures on the canvas.
    if (enabled)
        ZnGestureTracker::instance().resumeGestures();
    else
        ZnGestureTracker::instance().suspendGestures();
}

void ZnWin32SketchWindow::onDestroy()
{
    ZnWin32Window::onDestroy();
    PostQuitMessage(0);
}

LRESULT ZnWin32SketchWindow::onAppMessage(UINT message, WPARAM, LPARAM lParam)
{
    // Two-finger gestures, sent from the gesture workers.
    if (applyGestureMessage(ZnSketchViewController::current(), message, reinterpret_cast<const void*>(lParam)))
        return 0;
    if (message == ZnDDEServer::kOpenFileMessage) {
        std::unique_ptr<ZnOpenFileRequest> request(reinterpret_cast<ZnOpenFileRequest*>(lParam));
        if (request)
            ZnApplication::instance()->openFile(request->path);
    } else if (message == ZnDDEServer::kImageMessage) {
        GlobalFree(reinterpret_cast<HGLOBAL>(lParam));
    }
    return 0;
}
