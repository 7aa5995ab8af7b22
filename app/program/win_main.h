#pragma once
// ZnWinMain: the life of the painting program's process. It reads the
// start-up switches, hands a file over to a running instance, starts the
// crash reporting, the services, the paint core and the application, makes
// the main frame, runs the message loop and shuts everything down again in
// reverse order. With "/CONSOLE" each step is logged on channel "Paint".
#include "app/crash/zn_drx_info.h"
#include "platform/w32/core/types.h"

#include <memory>

class kyWinConsoleLogWriter;
class ZnDDEServer;
class ZnSketchMainWindow;
class ZnDocumentPlaybackCanvas;
class ZnMarloLibraryWiring;
class ZnBrushEditorWiring;
class ZnColorEditorWiring;
class ZnPaneWiring;
class ZnBrushPaletteWiring;
class ZnToolPaletteWiring;

class ZnWinMain {
public:
    explicit ZnWinMain(w32::HINSTANCE instance);
    ~ZnWinMain();
    ZnWinMain(const ZnWinMain&) = delete;
    ZnWinMain& operator=(const ZnWinMain&) = delete;

    // The whole run; the process's exit code: 0, 1 when the main frame
    // could not be made, or kUnreadableTestRecordingExitCode when the test
    // recording could not be read.
    int run();

    // Until WM_QUIT: modeless dialogs see their messages first.
    void pumpMessages();
    void initCommonControls();
    // Ends the process with kUnsupportedProcessorExitCode, after an error
    // box, on a processor without the instructions the paint core needs.
    void initPaintCore();
    // The event classes and actions a recording names, entered in their
    // registries here rather than by static objects, whose order no one
    // controls.
    static void registerRecordedNames();
    // The brushes of the library as marking-menu items, before the main
    // window is made.
    static void registerMarkingMenuItems();
    void openConsoleLog();
    void closeConsoleLog();

    // A warning box, and the run goes on, unless the video driver is
    // accelerated and has not faulted. True when no warning was needed.
    static bool checkVideoDriver();
    // An error box and the end of the process without any shutdown step.
    [[noreturn]] static void endForUnsupportedProcessor();
    // False, after an error box, when no XML reader can be made.
    static bool checkXmlReader();
    // Called by the crash-report client on the faulting thread, inside its
    // signal handler, after the report was made: asks the main thread for
    // the rescue (see crash_rescue.h) and waits for it.
    static void onCrash();

    static constexpr int kUnreadableTestRecordingExitCode = 2;
    static constexpr int kUnsupportedProcessorExitCode = 3;

private:
    // A termination request: the frame closes without the save question,
    // after a changed document was kept (keepChangedDocument).
    void closeMainFrame();
    // Nobody may be there to answer the save question (a logout, a service
    // manager): a changed document is saved as a copy under a new name,
    // beside itself or, untitled, in the folder Save As would offer, and the
    // console says where. Never over a file.
    void keepChangedDocument();
    // On the main thread after another thread faulted: unless a recording
    // plays back or no document is open, tells the user, commits what the
    // tools hold and saves the document beside itself under a new name (an
    // untitled one through Save As).
    void rescueDocument();
    // Plays the test recording, when one was given, on a canvas of its own;
    // false when the program should end afterwards.
    bool playTestRecording();
    // The welcome page over the main window on the first start for this
    // user (no preference file was read); other starts and recorded runs
    // go to work at once.
    void welcomeOnFirstStart();

    w32::HINSTANCE m_instance;
    ZnWinDRXInfo m_drxInfo;
    std::unique_ptr<kyWinConsoleLogWriter> m_consoleLog;
    std::unique_ptr<ZnDDEServer> m_ddeServer;
    std::unique_ptr<ZnSketchMainWindow> m_mainFrame;
    std::unique_ptr<ZnDocumentPlaybackCanvas> m_playbackCanvas;
    std::unique_ptr<ZnMarloLibraryWiring> m_marloLibrary;
    std::unique_ptr<ZnColorEditorWiring> m_colorEditor;
    std::unique_ptr<ZnBrushEditorWiring> m_brushEditor;
    std::unique_ptr<ZnPaneWiring> m_panes;
    std::unique_ptr<ZnToolPaletteWiring> m_toolPalette;
    std::unique_ptr<ZnBrushPaletteWiring> m_brushPalette;
};
