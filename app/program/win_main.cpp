#include "app/program/win_main.h"

#include "actions/core/action_event_types.h"
#include "actions/undo/layer_actions.h"
#include "actions/undo/paint_core_undo.h"
#include "actions/undo/undo_actions.h"
#include "app/application/application.h"
#include "app/application/test_settings.h"
#include "app/application/touch_device_list.h"
#include "app/crash/drx_client.h"
#include "app/input/hotkey_filter.h"
#include "app/program/brush_editor_wiring.h"
#include "app/program/brush_palette_wiring.h"
#include "app/program/color_editor_wiring.h"
#include "app/program/crash_rescue.h"
#include "app/program/marlo_library_wiring.h"
#include "app/program/notification_wiring.h"
#include "app/program/pane_wiring.h"
#include "app/program/pen_input_wiring.h"
#include "app/program/playback_canvas.h"
#include "app/program/recording_images.h"
#include "app/program/sketch_window.h"
#include "app/program/termination_close.h"
#include "app/program/tool_palette_wiring.h"
#include "app/program/tool_pane_place.h"
#include "app/program/tool_wiring.h"
#include "app/services/locale_manager.h"
#include "app/services/version_manager.h"
#include "app/startup/dde_server.h"
#include "app/startup/instance_handover.h"
#include "app/startup/pointer_api.h"
#include "app/startup/process_arguments.h"
#include "app/startup/startup_mutex.h"
#include "app/startup/startup_options.h"
#include "app/update/web_links.h"
#include "brushes/library/brush_library.h"
#include "brushes/library/brush_library_startup.h"
#include "canvas/document/canvas_action_registration.h"
#include "canvas/document/sketch_document.h"
#include "canvas/host/paint_core_host.h"
#include "dialogs/image/canvas_size_controller.h"
#include "dialogs/image/image_dialogs.h"
#include "dialogs/layers/layers_editor_actions.h"
#include "dialogs/small/splash_dialog.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/manager/image_file_manager.h"
#include "fileformats/paintcore_binding/paint_core_binding.h"
#include "foundation/log/log_channels.h"
#include "foundation/undo/undo.h"
#include "foundation/xml/xml_sax.h"
#include "marking_menus/dispatch/rondel_mm_io.h"
#include "marking_menus/menus/item_catalogue.h"
#include "paintcore/manager/paint_manager.h"
#include "penfiles/importer/marten_importer.h"
#include "platform/w32/controls/common_controls.h"
#include "platform/w32/w32.h"
#include "platform/wgl/wgl.h"
#include "services/actions/action_manager.h"
#include "services/resources/resource_manager.h"
#include "services/shell/message_box.h"
#include "services/shell/win_console_log_writer.h"
#include "services/shell/windows_version.h"
#include "tools/actions/user_actions.h"
#include "tools/brush/brush_action.h"
#include "tools/core/scroll_action.h"
#include "tools/core/sketch_tool_manager.h"
#include "ui/win32/layered_windows.h"
#include "windows/dialog/win32_dialog.h"
#include "windows/paint_windows/gl_driver_check.h"
#include "windows/window/accelerator_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace w32;

namespace {

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 720;
constexpr int kLargestImageSide = 30000;
constexpr int kLargestImagePixelCount = 40960000;
constexpr int kIconWarning = 1;
constexpr int kIconError = 2;
constexpr int kButtonsOK = 0;

// Each step of start-up and shutdown, for "/CONSOLE".
void logStep(const char* step) { kyLog::printf("Paint", "%s", step); }

kyString::IString localized(const char16_t* text)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedStringOr(text, text) : kyString::IString(text);
}

void showError(const char16_t* message, const char16_t* detail)
{
    showMessageBox(localized(message), localized(detail), kIconError, kButtonsOK, kyAnswerOK, kyString::IString());
}

// The paint core's loops are scalar; only on x86 is there an instruction
// set to ask for.
bool processorHasRequiredInstructions()
{
#if defined(__i386__) || defined(__x86_64__)
    return __builtin_cpu_supports("mmx");
#else
    return true;
#endif
}

}  // namespace

ZnWinMain::ZnWinMain(HINSTANCE instance) : m_instance(instance)
{
    if (!kyResourceManager::instance())
        kyResourceManager::createInstance();
    // The manager finds the program's own dialogs, pictures and texts
    // through the instance handle.
    if (auto* manager = dynamic_cast<kyWinResourceManager*>(kyResourceManager::instance()))
        manager->setProgramModule(instance);
}

ZnWinMain::~ZnWinMain() = default;

int ZnWinMain::run()
{
    const std::vector<kyString::IString>& arguments = processArguments();
    const ZnStartupOptions options = parseStartupArguments(
        arguments.empty() ? arguments : std::vector<kyString::IString>(arguments.begin() + 1, arguments.end()));
    const kyString::IString firstFile = options.firstFile();

    if (options.printVersion) {
        std::fputs(ZnVersionManager::instance()->banner().asUTF8(), stdout);
        std::fflush(stdout);
        return 0;
    }

    ZnStartupMutex startupMutex;
    startupMutex.acquire();
    const bool instanceCheck = !options.noInstanceCheck && options.testRecording.isEmpty();
    if (instanceCheck && forwardToRunningInstance(firstFile)) {
        // Nothing of this start shows on the screen: the console says why.
        std::fputs("QuillmarchBrisk: the copy already running for this user took the start over "
                   "(/NOCHECK starts a copy of its own)\n",
                   stderr);
        return 0;
    }

    // This start shows a window: loading OpenGL, the slowest single step
    // before the canvas can be drawn, runs beside the steps up to the video
    // driver's.
    beginOpeningOpenGL();
    if (options.console)
        openConsoleLog();
    logStep("start-up: crash reporting");
    startCrashRescue();
    kyDRX::DRXClientOSWin::instance().initialize(&m_drxInfo, &ZnWinMain::onCrash);
    logStep("start-up: common controls");
    initCommonControls();
    logStep("start-up: pointer functions");
    loadPointerApi();
    logStep("start-up: imaging");
    gdiplusAcquire();
    logStep("start-up: preferences");
    ZnApplication* application = ZnApplication::instance();
    application->loadPreferences();
    // Every window made from here on takes pen, tablet and mouse input
    // through the receivers.
    installPenInput();
    // The Rondel's menus are read before the marking-menu tool is made.
    setRondelMenusFolder(ZnVersionManager::instance()->applicationFolder());
    loadRondelMenus();
    // The Marlo presets are read before anything uses the colour library.
    m_marloLibrary = std::make_unique<ZnMarloLibraryWiring>();
    m_marloLibrary->startUp();
    kyUI::setLayeredWindowsEnabled(isWindows7OrLater() || !application->rotateCanvasAtStartup());
    logStep("start-up: language");
    ZnLocaleManager::instance()->initialize();
    logStep("start-up: video driver");
    // The driver is judged by the pixel formats OpenGL offers.
    installOpenGLPixelFormats();
    checkVideoDriver();
    logStep("start-up: paint core");
    initPaintCore();
    registerRecordedNames();
    registerMarkingMenuItems();

    logStep("start-up: DDE server");
    m_ddeServer = std::make_unique<ZnDDEServer>();
    m_ddeServer->initialize();
    if (!firstFile.isEmpty())
        application->openFile(firstFile);
    ZnTestSettings::instance().takeStartupOptions(options);

    bool started = false;
    if (checkXmlReader()) {
        logStep("start-up: main window");
        m_mainFrame = std::make_unique<ZnSketchMainWindow>();
        started = m_mainFrame->createFrame(kFrameWidth, kFrameHeight);
        if (started) {
            m_marloLibrary->attach(m_mainFrame->handle());
            m_colorEditor = std::make_unique<ZnColorEditorWiring>();
            m_colorEditor->attach(m_mainFrame->handle());
            m_brushEditor = std::make_unique<ZnBrushEditorWiring>();
            m_brushEditor->attach(m_mainFrame->handle());
            m_panes = std::make_unique<ZnPaneWiring>(m_mainFrame->handle());
            if (ZnWinSketchViewController* canvas = m_mainFrame->canvas())
                keepBrushPadClearOfToolPane(m_mainFrame->handle(), canvas->window().handle());
            m_toolPalette = std::make_unique<ZnToolPaletteWiring>(m_mainFrame->handle());
            m_brushPalette = std::make_unique<ZnBrushPaletteWiring>(m_mainFrame->handle());
            setGestureMainWindow(m_mainFrame->handle());
            ZnTouchDeviceList::instance().startDevices();
            // The panes exist now: they show a library that loading changed.
            announceBrushLibraryChanges(ZnBrushLibrary::instance());
        }
    }
    const bool frameMade = started;
    if (started)
        started = playTestRecording();
    // The file named on the command line, kept until the frame could open it.
    if (started && !ZnTestSettings::instance().hasRecording() && !application->pendingFile().isEmpty())
        m_mainFrame->controller().openFile(application->pendingFile());

    startupMutex.release();
    m_ddeServer->setWindow(frameMade ? m_mainFrame->handle() : nullptr);
    if (started) {
        computeDpiScale(m_mainFrame->handle());
        welcomeOnFirstStart();
        startNotifications(m_mainFrame->handle());
        logStep("running");
        pumpMessages();
    }
    if (frameMade)
        stopNotifications();

    ZnTouchDeviceList::instance().stopDevices();
    setGestureMainWindow(nullptr);
    logStep("shutdown: DDE server");
    m_ddeServer.reset();
    logStep("shutdown: paint core");
    // The tools go before the main window does.
    if (ZnSketchToolManager::exists())
        ZnSketchToolManager::instance()->deleteAllTools();
    paintcore::PaintManager::Instance().FlushDeferredRedraw();
    // Deletes the undo steps, which let their paint-core records go.
    kyUndo::Manager::setGlobal(nullptr);
    m_playbackCanvas.reset();
    logStep("shutdown: application");
    if (frameMade) {
        application->saveUserPreferences();
        // What the brush pane and palette changed in the library is kept for
        // the next start.
        if (!saveBrushLibrary(ZnBrushLibrary::instance(), ZnVersionManager::instance()->applicationFolder().path()))
            logStep("shutdown: the brush library could not be saved");
    }
    if (m_colorEditor)
        m_colorEditor->shutDown();
    if (m_brushEditor)
        m_brushEditor->shutDown();
    m_brushEditor.reset();
    m_colorEditor.reset();
    m_marloLibrary->shutDown();
    if (m_toolPalette)
        m_toolPalette->shutDown();
    m_toolPalette.reset();
    if (m_brushPalette)
        m_brushPalette->shutDown();
    m_brushPalette.reset();
    if (m_panes)
        m_panes->shutDown();
    m_panes.reset();
    m_marloLibrary.reset();
    application->shutdown();
    logStep("shutdown: imaging");
    gdiplusRelease();
    logStep("shutdown: pointer functions");
    unloadPointerApi();
    logStep("shutdown: console log");
    closeConsoleLog();
    kyDRX::DRXClientOSWin::instance().shutdown();
    m_mainFrame.reset();
    uninstallPenInput();
    if (!frameMade)
        return 1;
    return ZnTestSettings::instance().recordingUnreadable() ? kUnreadableTestRecordingExitCode : 0;
}

void ZnWinMain::pumpMessages()
{
    const HACCEL accelerators = LoadAcceleratorsW(nullptr, u"IDR_SKETCH_MENU_ACCEL");
    // The keyboard filter applies the registered tables before it turns
    // plain keys into hotkeys, so the menu's Ctrl+Y stays Redo, not the Y
    // hotkey.
    std::vector<ZnAcceleratorEntry>& registry = acceleratorRegistry();
    const ZnAcceleratorEntry mainFrame(m_mainFrame->handle(), accelerators);
    if (accelerators)
        registry.push_back(mainFrame);
    MSG message;
    for (;;) {
        const BOOL result = GetMessageW(&message, nullptr, 0, 0);
        if (result == 0) {
            // A rescue or a termination asks through a quit, which has ended
            // any dialog's loop on its way here.
            if (takeCrashRescueRequest()) {
                rescueDocument();
                crashRescueDone();
                continue;
            }
            if (takeTerminationRequest()) {
                closeMainFrame();
                continue;
            }
            break;
        }
        if (result == -1)
            continue;
        if (translateHotkeyMessage(&message))
            continue;
        // Delete and BackSpace are the clear command, except where text is edited.
        if (!isEditKeptKey(&message) && TranslateAcceleratorW(m_mainFrame->handle(), accelerators, &message))
            continue;
        if (ZnWin32Dialog::isModelessDialogMessage(&message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    registry.erase(std::remove(registry.begin(), registry.end(), mainFrame), registry.end());
}

void ZnWinMain::closeMainFrame()
{
    if (m_mainFrame && m_mainFrame->frame() && IsWindow(m_mainFrame->handle())) {
        keepChangedDocument();
        m_mainFrame->frame()->closeUnasked();
    }
    else
        PostQuitMessage(0);
}

bool ZnWinMain::playTestRecording()
{
    ZnTestSettings& settings = ZnTestSettings::instance();
    if (!settings.hasRecording())
        return true;
    logStep("start-up: test playback");
    m_playbackCanvas = std::make_unique<ZnDocumentPlaybackCanvas>(*m_mainFrame->canvas());
    return settings.playRecording(*m_playbackCanvas);
}

void ZnWinMain::welcomeOnFirstStart()
{
    if (ZnApplication::instance()->preferencesRead() || ZnTestSettings::instance().hasRecording())
        return;
    ZnSplashSettings settings;
    settings.productName = ZnVersionManager::instance()->productName();
    settings.programFolder = ZnVersionManager::instance()->installFolder();
    settings.languageId = ZnLocaleManager::instance()->currentLanguage().languageId;
    // The splash disables the frame while it shows and gives it the
    // keyboard back when it closes.
    if (runSplash(m_mainFrame->handle(), {ZnSplashController::kWelcomePage}, settings) == 0)
        kyLog::printf("Splash", "The start goes on without the welcome page\n");
}

void ZnWinMain::initCommonControls()
{
    INITCOMMONCONTROLSEX request{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&request);
}

bool ZnWinMain::checkVideoDriver()
{
    const ZnGLDriverCheck& driver = ZnGLDriverCheck::instance();
    if (driver.hasAcceleratedDriver() && !driver.faulted())
        return true;
    showMessageBox(kyString::IString(),
                   localized(u"The video driver may not be installed correctly, canvas rotation is not supported!"),
                   kIconWarning, kButtonsOK, kyAnswerOK, kyString::IString());
    return false;
}

void ZnWinMain::endForUnsupportedProcessor()
{
    showError(u"Varnholt Quillmarch Plenum requires a CPU with MMX instructions",
              u"(Intel Pentium II or better, AMD K6 or better.)");
    std::exit(kUnsupportedProcessorExitCode);
}

bool ZnWinMain::checkXmlReader()
{
    std::unique_ptr<kyXML::SAXXMLReader> reader(kyXML::createReader());
    if (reader)
        return true;
    showError(u"This software requires the MSXML 3.0 component to run.",
              u"Install Microsoft Internet Explorer version 6.0 or later to put this component on your system.");
    return false;
}

void ZnWinMain::registerRecordedNames()
{
    registerActionEvents();
    registerUndoActions();
    registerToolActions();
    registerBrushTool();
    registerProgramTools();
    registerUserActions();
    registerLayerActions();
    registerLayersEditorActions();
    installRecordingImageFiles();
    registerCanvasActions();
    // Canvas Size, Image Size and the colour adjustments ask through these;
    // their Help buttons open the documentation through the web links.
    installImageDialogs();
    setImageDialogHelp([](const kyString::IString& topic) { ZnWeb::instance().openTopic(topic); });
}

void ZnWinMain::registerMarkingMenuItems()
{
    // The marking menus and the Rondel show the library's brushes through
    // the catalogue the library stores its items in, so the library's file
    // is read first; without one its built-in sets stand in.
    installMarkingMenuCatalogue();
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    if (library.commandMap().empty())
        loadBrushLibrary(library, ZnVersionManager::instance()->applicationFolder().path());
    registerBrushMarkingMenuItems(library);
}

void ZnWinMain::initPaintCore()
{
    if (!processorHasRequiredInstructions())
        endForUnsupportedProcessor();
    installPaintCoreBinding();
    installPaintCoreHostCallbacks();
    paintcore::PaintManager& manager = paintcore::PaintManager::Instance();
    manager.Startup();
    // Our paint-core words hold red in the low byte, so the stamp takes its
    // colour as red, green, blue, alpha.
    manager.channelOrderFlag = 0;
    manager.SetImageSizeLimits(kLargestImageSide, kLargestImagePixelCount);
    // The application's undo stack, on which each paint-core record (a
    // stroke) becomes one step.
    kyUndo::Manager::setGlobal(createDocumentUndoManager());
    manager.CreateUndoDatabase(addPaintCoreUndoRecord);
    registerPenFileImporter();
}

void ZnWinMain::onCrash() { requestCrashRescue(); }

void ZnWinMain::rescueDocument()
{
    if (!m_mainFrame || kyActionManager::instance().isPlaying())
        return;
    ZnWinSketchWindowController& controller = m_mainFrame->controller();
    ZnSketchDocument* document = controller.document();
    if (!document)
        return;
    kyString::IString text;
    text.format(localized(u"Varnholt %S has experienced a problem and must close.\nPlease save your work.").c_str(),
                ZnVersionManager::instance()->productName().c_str());
    showMessageBox(text, kyString::IString(), 0, kButtonsOK, kyAnswerOK, kyString::IString());
    if (ZnSketchToolManager::exists())
        ZnSketchToolManager::instance()->finishPendingOperations(true);
    // Never over the last good file: what the fault left may be damaged.
    if (document->path().isEmpty())
        controller.save(nullptr);
    else
        controller.saveCopyToPath(recoveredPath(document->path()), true);
}

void ZnWinMain::keepChangedDocument()
{
    if (!m_mainFrame || kyActionManager::instance().isPlaying())
        return;
    ZnWinSketchWindowController& controller = m_mainFrame->controller();
    ZnSketchDocument* document = controller.document();
    if (!document || !document->isModified())
        return;
    if (ZnSketchToolManager::exists())
        ZnSketchToolManager::instance()->finishPendingOperations(true);
    kyString::IString path = document->path();
    if (path.isEmpty()) {
        kyString::IString folder, name;
        controller.saveDefaults(folder, name);
        path = folder;
        path += kyString::IString(u"/");
        path += name;
    }
    const kyString::IString kept = recoveredPath(path);
    if (controller.saveCopyToPath(kept, false))
        std::fprintf(stderr, "QuillmarchBrisk: the changed picture was kept in %s before the program ended.\n",
                     kept.asUTF8());
    else
        std::fprintf(stderr, "QuillmarchBrisk: the changed picture could not be kept in %s (%s); the program ends all the same.\n",
                     kept.asUTF8(), kyImageFileManager::lastError().c_str());
}

void ZnWinMain::openConsoleLog()
{
    m_consoleLog = std::make_unique<kyWinConsoleLogWriter>();
    kyLog::setConsoleWriter(m_consoleLog.get());
    kyLog::enableLogging();
    kyLog::enableChannel("Paint");
}

void ZnWinMain::closeConsoleLog()
{
    if (!m_consoleLog)
        return;
    kyLog::disableLogging();
    kyLog::setConsoleWriter(nullptr);
    m_consoleLog.reset();
}
