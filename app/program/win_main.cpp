#include "app/program/win_main.h"

#include "app/application/application.h"
#include "app/application/test_settings.h"
#include "app/program/sketch_window.h"
#include "app/program/termination_close.h"
#include "app/services/version_manager.h"
#include "app/startup/dde_server.h"
#include "app/startup/instance_handover.h"
#include "app/startup/pointer_api.h"
#include "app/startup/process_arguments.h"
#include "app/startup/startup_mutex.h"
#include "app/startup/startup_options.h"
#include "app/win32/dialog/win32_dialog.h"
#include "fileformats/paintcore_binding/paint_core_binding.h"
#include "foundation/log/log_channels.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/w32.h"
#include "platform/wgl/wgl.h"
#include "services/resource_manager.h"
#include "services/win_console_log_writer.h"

#include <cstdio>

using namespace w32;

namespace {

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 720;
constexpr int kLargestImageSide = 30000;
constexpr int kLargestImagePixelCount = 40960000;

}  // namespace

ZnWinMain::ZnWinMain(HINSTANCE instance) : m_instance(instance)
{
    if (!kyResourceManager::instance())
        kyResourceManager::createInstance();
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
    if (instanceCheck && forwardToRunningInstance(firstFile))
        return 0;

    if (options.console)
        openConsoleLog();
    loadPointerApi();
    ZnApplication::instance()->loadPreferences();
    initPaintCore();

    m_ddeServer = std::make_unique<ZnDDEServer>();
    m_ddeServer->initialize();
    if (!firstFile.isEmpty())
        ZnApplication::instance()->openFile(firstFile);
    ZnTestSettings::instance().takeStartupOptions(options);

    m_mainFrame = std::make_unique<ZnWin32SketchWindow>();
    const bool started = m_mainFrame->createFrame(kFrameWidth, kFrameHeight);

    startupMutex.release();
    m_ddeServer->setWindow(started ? m_mainFrame->handle() : nullptr);
    if (started) {
        computeDpiScale(m_mainFrame->handle());
        pumpMessages();
    }

    m_ddeServer.reset();
    ZnApplication* application = ZnApplication::instance();
    if (started)
        application->saveUserPreferences();
    application->shutdown();
    unloadPointerApi();
    closeConsoleLog();
    m_mainFrame.reset();
    return started ? 0 : 1;
}

void ZnWinMain::pumpMessages()
{
    const HACCEL accelerators = LoadAcceleratorsW(nullptr, u"IDR_SKETCH_MENU_ACCEL");
    MSG message;
    for (;;) {
        const BOOL result = GetMessageW(&message, nullptr, 0, 0);
        if (result == 0)
            return;
        if (result == -1)
            continue;
        if (!message.hwnd && message.message == kTerminationRequestMessage) {
            closeMainFrame();
            continue;
        }
        if (TranslateAcceleratorW(m_mainFrame->handle(), accelerators, &message))
            continue;
        if (ZnWin32Dialog::isModelessDialogMessage(&message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void ZnWinMain::closeMainFrame()
{
    if (m_mainFrame && IsWindow(m_mainFrame->handle()))
        PostMessageW(m_mainFrame->handle(), WM_CLOSE, 0, 0);
    else
        PostQuitMessage(0);
}

void ZnWinMain::initPaintCore()
{
    installPaintCoreBinding();
    installOpenGLPixelFormats();
    paintcore::PaintManager& manager = paintcore::PaintManager::Instance();
    manager.Startup();
    manager.SetImageSizeLimits(kLargestImageSide, kLargestImagePixelCount);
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
