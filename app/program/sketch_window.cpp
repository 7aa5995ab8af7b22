#include "app/program/sketch_window.h"

#include "app/commands/command_ids.h"
#include "app/input/hotkey_handler.h"
#include "app/preferences/app_preference_keys.h"
#include "app/program/canvas_outline_wiring.h"
#include "app/program/main_menu_bar.h"
#include "app/program/main_menu_state.h"
#include "app/program/palette_visibility.h"
#include "app/program/preferences_wiring.h"
#include "app/program/tool_pane_place.h"
#include "app/program/tool_wiring.h"
#include "app/startup/dde_server.h"
#include "app/update/auto_update.h"
#include "app/update/cloud_services.h"
#include "brush_editor/editor/brush_editor_controller.h"
#include "canvas/document/sketch_document.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/main_window/file_actions.h"
#include "canvas/main_window/snapshot_image.h"
#include "canvas/touch/gesture_notification_center.h"
#include "canvas/touch/gesture_tracker.h"
#include "colour/marlo_window/marlo_library_controller.h"
#include "dialogs/layers/layers_editor_controller.h"
#include "dialogs/small/pen_pressure_dialog.h"
#include "guides/ellipse/ellipse_tool.h"
#include "guides/ellipse/french_curve_tool.h"
#include "guides/snap/snap_guide_wiring.h"
#include "guides/warp/warp_manip.h"
#include "guides/warp/warp_tools.h"
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "marking_menus/dispatch/mm_services.h"
#include "panes/brush_pane/brush_pane_controller.h"
#include "platform/w32/w32.h"
#include "services/preferences/user_preference.h"
#include "tools/brush/brush_action.h"
#include "tools/actions/brush_actions.h"
#include "tools/brush/brush_selection.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/selection/select_tool.h"
#include "tools/view/hotkey_handler.h"
#include "windows/modeless/editor_controllers.h"
#include "windows/window/work_area.h"

#include <cstdio>
#include <string>

using namespace w32;

namespace {

constexpr int kClearRecentId = 33165;
constexpr int kRecentFileFirstId = 33215;

// What the brush selection asks of the main frame: the next start begins
// with the brush chosen last.
class FrameBrushUI : public ZnBrushUIPort {
public:
    explicit FrameBrushUI(ZnSketchViewController& canvas) : m_canvas(canvas) {}
    void storeInitialBrush(int command) override { m_canvas.setInitialBrushId(command); }
    void brushPaneCurrentBrushChanged() override
    {
        ZnBrushPaneController::instance().onCurrentBrushChanged(false, false);
    }
    // The brush editor keeps a capture's texture and follows the brush.
    void storeCapturedTexture(ilImage* image, const kyString::IString& name, const kyString::IString& kind) override
    {
        if (ZnBrushEditorController* editor = ZnBrushEditorController::instance())
            editor->storeCapturedTexture(image, name, kind);
    }
    void refreshBrushEditor() override { ZnBrushEditorController::refreshInstance(); }
    void warnCaptureMode() override { ZnBrushEditorController::showCaptureBusyMessage(0); }

private:
    ZnSketchViewController& m_canvas;
};

// The File menu's "Open Recent" sub-menu (the one holding "Clear Recent")
// and its place in the File menu.
HMENU recentFileMenu(HMENU bar, HMENU* file, int* place)
{
    *file = GetSubMenu(bar, 0);
    const int count = *file ? GetMenuItemCount(*file) : 0;
    for (int position = 0; position < count; ++position) {
        const HMENU sub = GetSubMenu(*file, position);
        if (!sub)
            continue;
        for (int item = GetMenuItemCount(sub) - 1; item >= 0; --item)
            if (GetMenuItemID(sub, item) == UINT(kClearRecentId)) {
                *place = position;
                return sub;
            }
    }
    return nullptr;
}

// The cloud drive's popup of the bar (the one holding its About item).
HMENU cloudMenu(HMENU bar)
{
    for (int position = 0; position < GetMenuItemCount(bar); ++position)
        if (const HMENU popup = GetSubMenu(bar, position))
            for (int item = 0; item < GetMenuItemCount(popup); ++item)
                if (GetMenuItemID(popup, item) == UINT(kCmdCloudAbout))
                    return popup;
    return nullptr;
}

}  // namespace

int wheelZoomSteps(int delta, unsigned lines)
{
    const int step = lines == 0 ? 0 : 120 / int(lines > 120u ? 121u : lines);
    return step == 0 ? 0 : delta / step;
}

bool runEditCommandOnFocus(HWND focus, int id)
{
    constexpr int kUndo = 33008, kRedo = 33009, kCut = 33010, kCopy = 33011, kPaste = 33012, kClear = 33013,
                  kSelectAll = 33014;
    if (id < kUndo || id > kSelectAll || !isEditControl(focus))
        return false;
    switch (id) {
    case kUndo:
        SendMessageW(focus, EM_UNDO, 0, 0);
        break;
    case kRedo:
        break;
    case kCut:
        SendMessageW(focus, WM_CUT, 0, 0);
        break;
    case kCopy:
        SendMessageW(focus, WM_COPY, 0, 0);
        break;
    case kPaste:
        SendMessageW(focus, WM_PASTE, 0, 0);
        break;
    case kClear:
        SendMessageW(focus, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u""));
        break;
    default:
        SendMessageW(focus, EM_SETSEL, 0, -1);
        break;
    }
    return true;
}

void fillRecentFileMenu(HMENU recentMenu, const std::vector<kyString::IString>& names)
{
    while (GetMenuItemCount(recentMenu) > 0)
        DeleteMenu(recentMenu, 0, MF_BYPOSITION);
    for (std::size_t entry = names.size(); entry > 0; --entry)
        AppendMenuW(recentMenu, MF_STRING, UINT_PTR(kRecentFileFirstId + int(entry) - 1), names[entry - 1].c_str());
    if (!names.empty())
        AppendMenuW(recentMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(recentMenu, MF_STRING, UINT_PTR(kClearRecentId), u"Clear Recent");
}

namespace {

// The restored rectangle the frame had when it last closed; empty before.
RECT& storedNormalPosition()
{
    return *kyUserPreferenceRect::registerOrGet(kSketchWindowNormalPosition, RECT{0, 0, 0, 0});
}

}  // namespace

ZnWin32SketchWindow::ZnWin32SketchWindow(ZnWinSketchWindowController& controller) : m_controller(controller)
{
    registerHandler(this);
}

void ZnWin32SketchWindow::beforeReset(int kind)
{
    if (kind & 8)
        kyUserPreference::resetByName(kSketchWindowNormalPosition);
}

ZnWin32SketchWindow::~ZnWin32SketchWindow()
{
    unregisterHandler(this);
    // The commands and the tools let go of the canvas before it goes.
    m_preferences.reset();
    m_outlines.reset();
    m_toolWiring.reset();
    m_palettes.reset();
    if (m_commands)
        m_commands->setRondel(nullptr);
    m_colourPad.reset();
    m_rondel.reset();
    ZnMMServices::installed().layerOperation = nullptr;
    ZnMMServices::installed().deactivateSnapGuide = nullptr;
    ZnMMServices::installed().makeFileAction = nullptr;
    ZnMMServices::installed().refreshBrushWindows = nullptr;
    ZnMMServices::installed().clearMarloSelection = nullptr;
    ZnLayersEditorController::setToolPaneTop(nullptr);
    if (m_commands)
        m_commands->setLayerList(nullptr);
    m_controller.refreshPalettes = nullptr;
    m_controller.refreshLayers = nullptr;
    ZnPaintCoreHost::setLayerListRefresh(nullptr);
    m_layers.reset();
    m_commands.reset();
    if (m_brushUI) {
        setBrushWindowsRefresh(nullptr);
        setBrushUIPort(nullptr);
        m_brushUI.reset();
    }
    if (m_attached)
        canvas()->setToolManagerPort(nullptr);
    if (m_hwnd && IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
}

ZnWinSketchViewController* ZnWin32SketchWindow::canvas() const { return m_attached ? m_controller.canvas() : nullptr; }

void ZnWin32SketchWindow::setSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

bool ZnWin32SketchWindow::create()
{
    registerClass(kClassName, nullptr, LoadCursorW(nullptr, IDC_ARROW), nullptr, CS_DBLCLKS);
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = m_width, height = m_height;
    if (useInitialRect) {
        x = initialRect.left;
        y = initialRect.top;
        width = initialRect.right - initialRect.left;
        height = initialRect.bottom - initialRect.top;
    } else if (!(GetAsyncKeyState(VK_CONTROL) & 0x8000)) {
        RECT stored = storedNormalPosition();
        if (stored.right > stored.left && stored.bottom > stored.top) {
            // A monitor that has gone since leaves the frame on the nearest one.
            fitRectToWorkArea(stored);
            x = stored.left;
            y = stored.top;
            width = stored.right - stored.left;
            height = stored.bottom - stored.top;
        }
    }
    const HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(1001));
    buildMainMenuBar(bar, currentMenuBarOptions());
    if (!createWindow(kClassName, u"Quillmarch", bar, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, nullptr, x, y, width,
                      height))
        return false;
    DragAcceptFiles(m_hwnd, TRUE);
    return true;
}

void ZnWin32SketchWindow::canvasAttached()
{
    m_attached = true;
    ZnWinSketchViewController* canvas = m_controller.canvas();
    m_commands = std::make_unique<ZnMainFrameCommands>(*this);
    // The tool manager comes after the view controller it serves, with the
    // brush current and the marking-menu tool beside it.
    registerBrushTool();
    registerProgramTools();
    registerMarkingMenuTool();
    registerGuideTools();
    registerEllipseTool();
    registerFrenchCurveTool();
    registerWarpTool();
    ZnSketchToolManager* tools = ZnSketchToolManager::instance();
    canvas->setToolManagerPort(&tools->port());
    connectGuidesToView(*canvas);
    // An open warp's frame and handles follow the view.
    canvas->viewTransformChanged.push_back([] {
        if (WarpManip* warp = WarpManip::live())
            warp->onViewChanged();
    });
    canvas->displayScaleChanged.push_back([] {
        if (WarpManip* warp = WarpManip::live())
            warp->onDisplayScaleChanged();
    });
    // The selection's near zone follows the main window's scale factor (1
    // while the window has no size yet).
    const auto nearZone = [canvas] {
        ZnSelect::setNearZoneScale(canvas->clientWidth() > 0 ? canvas->displayScale() : 1.0f);
    };
    nearZone();
    canvas->displayScaleChanged.push_back(nearZone);
    canvas->displayScaleChanged.push_back([tools] {
        if (auto* ellipse = dynamic_cast<ZnEllipseTool*>(tools->toolById(kEllipseToolId)))
            ellipse->onDisplayScaleChanged();
        if (auto* curve = dynamic_cast<ZnFrenchCurveTool*>(tools->toolById(kFrenchCurveToolId)))
            curve->onDisplayScaleChanged();
    });
    ZnMMServices::installed().deactivateSnapGuide = [tools] { tools->closeActiveSnapTool(); };
    // The marking menus' file commands run the window controller's flows.
    ZnMMServices::installed().makeFileAction = [](int command) -> kyAction* {
        switch (command) {
        case 541:
            return new ZnFileNewAction;
        case 542:
            return new ZnOpenFileAction;
        case 543:
            return new ZnSaveFileAction;
        case 585:
            return new ZnFileNextAction;
        case 587:
            return new ZnFilePrevAction;
        default:
            return nullptr;
        }
    };
    tools->cursorPosition = [canvas](float* x, float* y) {
        POINT cursor{};
        if (!GetCursorPos(&cursor))
            return false;
        *x = float(cursor.x);
        *y = float(cursor.y);
        canvas->screenToClient(x, y);
        return true;
    };
    m_brushUI = std::make_unique<FrameBrushUI>(*canvas);
    setBrushUIPort(m_brushUI.get());
    // A brush change tells the stylus window whether the brush reacts to
    // pressure.
    setBrushWindowsRefresh([] { refreshPenPressureDialog(); });
    m_commands->attachCanvas(*canvas, *tools);
    m_rondel = std::make_unique<ZnRondelWiring>(*canvas, *tools, m_commands->applicationCommands());
    m_commands->setRondel(m_rondel->rondel());
    m_toolWiring = std::make_unique<ZnToolWiring>(*canvas, *tools);
    m_colourPad = std::make_unique<ZnColourPadWiring>(*canvas, *tools);
    m_outlines = std::make_unique<ZnCanvasOutlineWiring>(*tools, m_rondel->rondel());
    m_layers = std::make_unique<ZnLayerListWiring>(m_hwnd);
    m_preferences = std::make_unique<ZnPreferencesWiring>(m_controller, *tools);
    ZnLayerListWiring* layers = m_layers.get();
    ZnMMServices::installed().layerOperation = [layers](int command) { layers->performMarkingMenuCommand(command); };
    m_commands->setLayerList(layers);
    // The layer opacity badge keeps clear of a tool pane across the top.
    ZnLayersEditorController::setToolPaneTop([frame = m_hwnd](float* paneTop, float* screenY, float* screenHeight) {
        ZnToolPanePlace place;
        if (!toolPanePlace(frame, &place))
            return false;
        *paneTop = place.paneY + place.paneHeight;
        *screenY = place.mainY;
        *screenHeight = place.mainHeight;
        return true;
    });
    // A colour chosen on the Rondel shows in the brush windows and ends
    // the Marlo library's pick.
    ZnBrushUIPort* brushWindows = m_brushUI.get();
    ZnMMServices::installed().refreshBrushWindows = [brushWindows] {
        brushWindows->refreshBrushEditor();
        if (isPaneUIEnabled())
            brushWindows->brushPaneCurrentBrushChanged();
    };
    ZnMMServices::installed().clearMarloSelection = [] {
        if (ZnMarloLibraryController::host())
            ZnMarloLibraryController::instance()->deselect();
    };
    m_palettes = std::make_unique<ZnPaletteVisibility>(m_rondel->rondel());
    // The layer pane is the palette that follows a new or opened document.
    m_controller.refreshPalettes = [layers] { layers->followNewDocument(); };
    m_controller.refreshLayers = [layers] { layers->followNewDocument(); };
    // The paint core's edits (a stroke, a fill) show in the rows' pictures.
    ZnPaintCoreHost::setLayerListRefresh([layers] { layers->followLayerEdits(); });
    connectHotkeys(*tools);
}

void ZnWin32SketchWindow::connectHotkeys(ZnSketchToolManager& tools)
{
    ZnToolHotkeyHandler* hotkeys = ZnToolHotkeyHandler::current();
    if (!hotkeys)
        return;
    ZnToolHotkeyHandler::Surroundings& around = hotkeys->surroundings;
    ZnLayerListWiring* layers = m_layers.get();
    ZnPaletteVisibility* palettes = m_palettes.get();
    // None of them acts while a modal dialog holds the frame: the keys
    // belong to the dialog then.
    const HWND frame = m_hwnd;
    const auto frameTakesKeys = [frame] { return IsWindowEnabled(frame) != FALSE; };
    around.selectNeighbourLayer = [layers, frameTakesKeys](int step) {
        if (frameTakesKeys())
            layers->selectNeighbourLayer(step);
    };
    around.togglePalettes = [palettes, frameTakesKeys] {
        if (frameTakesKeys())
            palettes->toggle();
    };
    around.closeActiveSnapGuide = [&tools, frameTakesKeys] {
        if (frameTakesKeys())
            tools.closeActiveSnapTool();
    };
    around.documentOpen = [frameTakesKeys] { return frameTakesKeys() && ZnSketchDocumentHolder::document() != nullptr; };
    // The key is registered at start with its default (on).
    around.pageUpIsPrevious = [] { return *kyUserPreferenceBool::valueFor(kPageUpIsPrevious); };
}

void ZnWin32SketchWindow::onCommand(int id, int)
{
    // In a text field of a dialog or pane the Edit commands edit the text.
    if (runEditCommandOnFocus(GetFocus(), id))
        return;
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

void ZnWin32SketchWindow::onClose()
{
    // A changed document is saved or given up first; Cancel keeps the frame.
    if (!m_controller.closeWithPrompt())
        return;
    destroyKeepingPlace();
}

void ZnWin32SketchWindow::closeUnasked()
{
    // The program ends either way; a document that would not close is said.
    if (!m_controller.closeDocument())
        std::fprintf(stderr, "The document could not be closed; the program ends all the same.\n");
    destroyKeepingPlace();
}

void ZnWin32SketchWindow::destroyKeepingPlace()
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(m_hwnd, &placement))
        storedNormalPosition() = placement.rcNormalPosition;
    DestroyWindow(m_hwnd);
}

void ZnWin32SketchWindow::onMouseWheel(LPARAM lParam, WPARAM wParam)
{
    UINT lines = 0;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        return;
    const int steps = wheelZoomSteps(short(HIWORD(wParam)), lines);
    if (steps != 0)
        m_controller.zoomAtScreenPoint(short(LOWORD(lParam)), short(HIWORD(lParam)), steps);
}

void ZnWin32SketchWindow::onDropFiles(HDROP drop)
{
    std::vector<kyString::IString> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        const UINT length = DragQueryFileW(drop, index, nullptr, 0);
        if (length == 0)
            continue;
        std::u16string name(length + 1, u'\0');
        DragQueryFileW(drop, index, name.data(), length + 1);
        name.resize(length);
        paths.emplace_back(name.c_str());
    }
    DragFinish(drop);
    if (paths.empty())
        return;
    SetForegroundWindow(m_hwnd);
    m_controller.openDroppedFiles(paths);
}

void ZnWin32SketchWindow::onInitMenu(HMENU menu)
{
    if (IsIconic(m_hwnd))
        return;
    HMENU file = nullptr;
    int place = 0;
    if (const HMENU recent = recentFileMenu(menu, &file, &place)) {
        const std::vector<kyString::IString> names = m_controller.recentFileMenuNames();
        fillRecentFileMenu(recent, names);
        // Without recent files the sub-menu is grayed.
        EnableMenuItem(file, UINT(place), MF_BYPOSITION | (names.empty() ? MF_GRAYED : MF_ENABLED));
    }
    if (!m_commands)
        return;
    // The panels apply their stored visibility after the first menu can open.
    static bool firstUpdate = true;
    ZnEditFieldState field;
    const bool inField = editFieldState(GetFocus(), &field);
    applyMainMenuState(menu, mainMenuState(m_commands->applicationCommands(), inField ? &field : nullptr, firstUpdate));
    firstUpdate = false;
    if (ZnCloudService* cloud = ZnCloudServiceManager::instance().driveService())
        if (const HMENU popup = cloudMenu(menu))
            updateCloudMenu(popup, *cloud, false);
}

void ZnWin32SketchWindow::onAppMessage16() { ZnAutoUpdate::instance().handleCheckResult(); }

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

LRESULT ZnWin32SketchWindow::onAppMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Two-finger gestures, sent from the gesture workers; the guides step
    // aside while one runs, as they do for the pan/zoom tool.
    if (message == ZnWinGestureNotificationCenter::kTransformBegan)
        hideGuidesDuringGesture(true);
    if (applyGestureMessage(ZnSketchViewController::current(), message, reinterpret_cast<const void*>(lParam))) {
        if (message == ZnWinGestureNotificationCenter::kTransformEnded)
            hideGuidesDuringGesture(false);
        return 0;
    }
    if (message == ZnDDEServer::kOpenFileMessage) {
        // The request is the sender's; it goes once the path is taken.
        std::unique_ptr<ZnOpenFileRequest> request(reinterpret_cast<ZnOpenFileRequest*>(lParam));
        if (request) {
            const kyString::IString path = request->path;
            request.reset();
            m_controller.showWindow();
            m_controller.openFile(path);
        }
    } else if (message == ZnDDEServer::kImageMessage) {
        // The capture owns the block from here and frees it.
        ZnWinSketchSnapshotImage capture(unsigned(wParam), reinterpret_cast<HGLOBAL>(lParam));
        m_controller.showWindow();
        SetForegroundWindow(m_hwnd);
        m_controller.openSnapshot(capture);
    }
    return 0;
}

ZnSketchMainWindow::ZnSketchMainWindow()
    : m_controller(
          [](ZnWinSketchWindowController& controller) { return std::make_unique<ZnWin32SketchWindow>(controller); })
{}

ZnSketchMainWindow::~ZnSketchMainWindow() = default;

bool ZnSketchMainWindow::createFrame(int width, int height)
{
    ZnWin32SketchWindow* made = frame();
    if (!made)
        return false;
    made->setSize(width, height);
    if (!m_controller.createWindow())
        return false;
    ShowWindow(made->handle(), SW_SHOW);
    // The first document is made in the shown frame, whose canvas area has
    // its final size.
    if (!m_controller.newDocument(nullptr))
        return false;
    UpdateWindow(made->handle());
    return true;
}

ZnWin32SketchWindow* ZnSketchMainWindow::frame() const
{
    return static_cast<ZnWin32SketchWindow*>(m_controller.window());
}

HWND ZnSketchMainWindow::handle() const
{
    ZnWin32SketchWindow* made = frame();
    return made ? made->handle() : nullptr;
}

ZnWinSketchViewController* ZnSketchMainWindow::canvas() const
{
    ZnWin32SketchWindow* made = frame();
    return made ? made->canvas() : nullptr;
}
