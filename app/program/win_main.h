#pragma once
// ZnWinMain: the life of the painting program's process. It reads the
// start-up switches, hands a file over to a running instance, starts the
// paint core and the application, makes the main frame, runs the message
// loop and shuts everything down again in reverse order.
#include "platform/w32/types.h"

#include <memory>

class kyWinConsoleLogWriter;
class ZnDDEServer;
class ZnWin32SketchWindow;

class ZnWinMain {
public:
    explicit ZnWinMain(w32::HINSTANCE instance);
    ~ZnWinMain();
    ZnWinMain(const ZnWinMain&) = delete;
    ZnWinMain& operator=(const ZnWinMain&) = delete;

    // The whole run; the process's exit code: 0, or 1 when the main frame
    // could not be made.
    int run();

    // Until WM_QUIT: modeless dialogs see their messages first.
    void pumpMessages();
    void initPaintCore();
    void openConsoleLog();
    void closeConsoleLog();

private:
    void closeMainFrame();

    w32::HINSTANCE m_instance;
    std::unique_ptr<kyWinConsoleLogWriter> m_consoleLog;
    std::unique_ptr<ZnDDEServer> m_ddeServer;
    std::unique_ptr<ZnWin32SketchWindow> m_mainFrame;
};
