#pragma once
// ZnApplicationCommands: one operation per menu command, accelerator and
// marking-menu command of the main window, and the queries that enable and
// check their menu items. Most commands commit what the current tool still
// holds and submit an action to the action manager; the others call a
// dialog or a service. Main thread only; the only re-entry is through the
// message pumping of playback.
#include "foundation/strings/istring.h"
#include "platform/w32/core/types.h"

#include <functional>

class ZnApplicationCommands {
public:
    ZnApplicationCommands() = default;
    // Removes the companion program's temporary copies.
    ~ZnApplicationCommands();
    ZnApplicationCommands(const ZnApplicationCommands&) = delete;
    ZnApplicationCommands& operator=(const ZnApplicationCommands&) = delete;

    // Menu or accelerator id N runs command N - 33001; ids from 33215 open
    // the recent file of entry N - 33215 + 1. False for an id outside both.
    bool dispatch(int id);

    // File
    void fileNew();
    void fileOpen();
    void openFile(const kyString::IString& path);
    void newFromTemplate();
    void fileSave();
    void fileSaveAs();
    void fileSaveCopyAs();
    void addImage();
    void pageSetup();
    void print();
    void sendMail();
    void clearRecentFiles();
    void exitApplication();

    // Edit
    void undo();
    void redo();
    void cut();
    void copy();
    void copyMerged();
    void paste();
    void clear();
    void selectAll();
    void deselect();
    void stylusResponsiveness();
    void steadyStroke();
    void preferences();

    // Image
    void imageSize();
    void canvasSize();
    void crop();
    void cropToSelection();
    void brightnessContrast();
    void hueSaturation();
    void colorBalance();
    void grayscale();
    void invert();
    void rotateCanvasLeft();
    void rotateCanvasRight();
    void flipCanvasVertical();
    void mirrorCanvas();
    void flipLayerVertical();
    void mirrorLayer();
    void toggleSymmetryX();
    void toggleSymmetryY();

    // Recording and playback
    void startRecording();
    void stopRecordingOrPlayback();
    void startPlayback();
    void saveRecordingAs();
    void loadRecordingFile();
    void loopParameters();

    // Window
    void toggleToolbar();
    void toggleRondel();
    void toggleColorPuck();
    void toggleBrushPuck();
    void toggleLayerEditor();
    void toggleColorEditor();
    void toggleBrushPalette();
    void toggleMarloLibrary();
    void defaultLayout();
    void toggleCoordinateSystems();
    void toggleRondelHotspots();
    void togglePresentationMode();

    // Help and web
    void help();
    void helpIndex();
    void helpHotkeys();
    void helpWhatsNew();
    void openSupportPage();
    void openHomePage();
    // The stored announcement's pane when the hook shows one (it answers
    // true), else the news page.
    void openNewsPage();
    static void setNewsPane(std::function<bool()> show);
    void openMarloPage();
    void openQuestionsPage();
    void openBugPage();
    void openBetaPage();
    void openAreaPage();
    void openDesignPage();
    void checkForUpdates();
    void checkRevisionNotice();
    void about();

    // Diagnostics, companion program and cloud drive
    void paintCoreInfo();
    void tracePersistentDataIO();
    void dumpMemoryUsage();
    void openInCompanion();
    // A temporary copy of the document for the companion program, or empty.
    kyString::IString companionCopyPath();
    // The busy flag (may be null) is set while the drive works; the
    // callback and its context are installed on the drive for that time.
    void cloudSignIn(w32::HWND window, unsigned char* busyFlag, void (*callback)(void*, int), void* context);
    void cloudSignOut(unsigned char* busyFlag, void (*callback)(void*, int), void* context);
    void cloudAbout();
    void cloudAccount(w32::HWND window);
    void cloudOptions();
    void removeCompanionCopies();

    // Queries
    bool canSave() const;
    // Add Image places a picture into an open document.
    bool canAddImage() const;
    bool isCurrentLayerPaintable() const;
    bool canSendMail() const;
    bool canUndo() const;
    bool canRedo() const;
    bool hasActiveSelection() const;
    bool canCopyMerged() const;
    bool canPaste() const;
    bool canClear() const;
    bool canAdjustImage() const;
    bool isSymmetryXOn() const;
    bool isSymmetryYOn() const;
    bool canStartRecording() const;
    bool canStopRecordingOrPlayback() const;
    bool canPlayRecording() const;
    // Saving a recording needs one (the one in progress counts); loading
    // one is refused while a recording plays.
    bool canSaveRecording() const;
    bool canLoadRecording() const;
    // Select All works on an open document.
    bool canSelectAll() const;
    bool areCoordinateSystemsShown() const;
    bool areRondelHotspotsShown() const;
    bool isPresentationMode() const;
    bool isColorPuckShown() const;
    bool isBrushPuckShown() const;
    bool isRondelShown() const;
    bool isToolbarShown() const;
    bool isLayerEditorShown() const;
    bool isBrushPaletteShown() const;
    bool isColorEditorShown() const;
    bool isMarloLibraryShown() const;
    bool isCloudServiceAvailable() const;
    bool isCloudSignedIn() const;
    kyString::IString cloudAccountName() const;
    bool layerMarkingCommandEnabled592() const;
    bool layerMarkingCommandEnabled593() const;
    bool layerMarkingCommandEnabled594() const;
    bool layerMarkingCommandEnabled603() const;

    // Process-wide playback loop: count (1) and speed (1.0), edited by the
    // Loop Parameters command and read by Start Playback.
    static int loopCount();
    static float playbackSpeed();
    static void setLoopParameters(int count, float speed);
    // Set by Stop Recording/Playback, cleared by Start Playback.
    static bool isStopPlaybackRequested();
};
