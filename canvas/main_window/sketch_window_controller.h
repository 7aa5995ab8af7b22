#pragma once
// ZnSketchWindowController: what the main document window does with
// documents. It makes and closes documents and runs the new, open, close,
// save, save-as and save-a-copy flows with their questions and messages,
// the recent-file list, recordings, Add Image, the image dialogs and the
// walk to the next or previous image of the document's folder; it keeps
// the folders and file names the user last used.
//
// The flows take part in recording: each runs for an action and keeps the
// answers it needed in it; during playback it shows nothing and takes every
// answer from the action (a missing one counts as no).
//
// The platform part (the frame window, its message boxes and file dialogs,
// the title) is the Windows subclass. Main thread only; exactly one exists.
#include "foundation/strings/istring.h"
#include "services/preferences/preference_reset_handler.h"

#include <functional>
#include <memory>
#include <vector>

class ZnAddImageAction;
class ZnFileNewAction;
class ZnFileNextAction;
class ZnOpenFileAction;
class ZnSaveFileAsAction;
class ZnSketchDocument;
class ZnSketchSnapshotImage;
class ZnSketchViewController;

// The cloud drive as the flows ask it; the program installs it when a
// cloud service exists.
class ZnCloudFilePort {
public:
    virtual ~ZnCloudFilePort() = default;
    // The service exists, is enabled and keeps this file.
    virtual bool ownsPath(const kyString::IString& path) = 0;
    virtual void fileChanged(const kyString::IString& path) = 0;
    // Where the file's thumbnail goes; empty for none.
    virtual kyString::IString thumbnailPath(const kyString::IString& path) = 0;
};

// The canvas size, image size and image colour dialogs, through which the
// image entries ask the user; the dialogs' library installs them.
struct ZnCanvasSizeChoice {
    int width = 0, height = 0;
    float resolution = 0.0f;
    int resolutionUnit = 0;
    int anchorX = 0, anchorY = 0;
};
struct ZnImageSizeChoice {
    int width = 0, height = 0;
    float resolution = 0.0f;
    // The resolution in pixels/inch, for the dialog's own conversions.
    float resolutionPerInch = 0.0f;
    // The dialog's unit index: the resolution unit plus 5.
    int unitIndex = 5;
};
struct ZnImageColorChoice {
    float values[3] = {0, 0, 0};
    bool flag = false;
};
class ZnImageDialogs {
public:
    virtual ~ZnImageDialogs() = default;
    // Each is given the current values and answers whether the user chose
    // OK; false when the dialog cannot be made.
    virtual bool runCanvasSize(ZnCanvasSizeChoice& choice) = 0;
    virtual bool runImageSize(ZnImageSizeChoice& choice) = 0;
    // Kind 0 brightness and contrast, 1 hue and saturation, 2 colour balance.
    virtual bool runImageColor(int kind, ZnImageColorChoice& choice) = 0;
};

class ZnSketchWindowController : public kyPreferenceResetEventHandler {
public:
    // Answers of askSaveChanges (kind).
    enum { kAnswerCancel = -1, kAnswerDiscard = 0, kAnswerSave = 1 };
    // Kinds of the save question: 0 close or quit, 1 new, 2 open, next or
    // previous, 3 a screen capture, 4 the open of the file already open.
    enum { kCloseKind = 0, kNewKind = 1, kOpenKind = 2, kSnapshotKind = 3, kReopenKind = 4 };
    // The five recent-file entries, "Most Recent Used 01" to "05".
    static constexpr int kRecentFileCount = 5;
    // The thumbnail's longer side for the cloud drive.
    static constexpr int kThumbnailSide = 128;

    // Takes the view controller.
    explicit ZnSketchWindowController(std::unique_ptr<ZnSketchViewController> viewController);
    ~ZnSketchWindowController() override;
    ZnSketchWindowController(const ZnSketchWindowController&) = delete;
    ZnSketchWindowController& operator=(const ZnSketchWindowController&) = delete;

    // The one controller, or null.
    static ZnSketchWindowController* instance();

    // Kind bit 8 resets the four folder and name preferences.
    void beforeReset(int kind) override;

    virtual bool createWindow() { return false; }
    virtual bool showWindow() { return false; }
    virtual void requestClose() {}
    virtual bool newDocument(ZnFileNewAction* action);
    virtual bool open(ZnOpenFileAction* action);
    virtual bool save(ZnSaveFileAsAction* action);
    virtual bool saveAs(ZnSaveFileAsAction* action);
    // The save question (kind 0), then the close.
    virtual bool closeWithPrompt();
    virtual void refreshCursor();
    // Nothing (true) while a stroke is drawn or the brush is being resized.
    virtual bool zoomAtScreenPoint(int x, int y, int steps);
    virtual bool isCloudPath(const kyString::IString& path) const;
    virtual bool chooseSaveFile(ZnSaveFileAsAction* action, bool& asCopy, bool& interactive, kyString::IString& path);
    virtual void documentWritten(const kyString::IString& path, bool remember, bool keepTitle);
    // The three writes answer false on a failure and on a save cancelled in
    // the progress window (the caller's flow stops: nothing was written).
    virtual bool saveInPlace(bool interactive);
    virtual bool saveToPath(const kyString::IString& path, bool interactive);
    virtual bool saveCopyToPath(const kyString::IString& path, bool interactive);
    // The save question, the file (the open dialog when the action names
    // none), and the file read on trial; the document is closed only for a
    // file that reads, else the open error (not during playback) and false.
    virtual bool chooseFileAndClose(ZnOpenFileAction* action, bool& asTemplate);
    virtual void documentOpenedFromList();
    virtual bool runOpenDialog(const kyString::IString& folder, kyString::IString& path,
                               const kyString::IString& title);
    virtual bool runSaveDialog(const kyString::IString& folder, const kyString::IString& name, kyString::IString& path,
                               bool asCopy);
    // 1 save, 0 do not save, -1 cancel.
    virtual int askSaveChanges(int kind);
    virtual bool setFullScreen(bool /*on*/) { return false; }
    virtual void updateTitle() {}
    virtual bool chooseRecordingToOpen(kyString::IString& /*path*/) { return false; }
    virtual bool chooseRecordingToSave(kyString::IString& /*path*/) { return false; }
    virtual bool reloadDocument();
    // A message box (showMessageBox's icons, buttons and answers); the
    // Windows subclass shows it, the base answers the default.
    virtual int showMessage(const kyString::IString& text, const kyString::IString& detail, int icon, int buttons,
                            int defaultAnswer);
    virtual void beep();
    // The screen position of the canvas's client origin (full screen keeps
    // the picture there).
    virtual void canvasOriginOnScreen(float& x, float& y) const { x = y = 0.0f; }

    // The flows' shared steps. askSaveChanges answers whether to go on.
    bool askSaveChanges(ZnFileNewAction* action, int kind);
    bool closeDocument();
    void newDocumentForFile(const kyString::IString& path, bool asTemplate, bool isPenFile);
    bool openFile(const kyString::IString& path);
    bool openDroppedFiles(const std::vector<kyString::IString>& paths);
    bool confirmSaveFormat(const kyString::IString& path, ZnSaveFileAsAction* action);
    bool confirmDeviceFormat();
    void rememberSavedFile(const kyString::IString& path);
    bool setFullScreenKeepingCanvas(bool on);
    void setTitleZoom(float factor);
    void saveDefaults(kyString::IString& folder, kyString::IString& name);

    // Screen captures: a new document of the capture, or the clipboard
    // when the user keeps the current one.
    bool openSnapshot(ZnSketchSnapshotImage& snapshot);

    // Recent files: entries from 1, oldest first.
    void addRecentFile(const kyString::IString& path);
    void clearRecentFiles();
    // 1..5; any other index leaves path as it is.
    void recentFile(int index, kyString::IString& path) const;
    // File names of the filled entries, full paths when two names agree.
    std::vector<kyString::IString> recentFileMenuNames() const;

    void loadRecordingFromFile();
    void saveRecordingToFile();
    bool addImage();
    bool runCanvasSizeDialog();
    bool runImageSizeDialog();
    bool runImageColorDialog(int kind);
    bool openNextFile(ZnFileNextAction* action);
    bool openPreviousFile(ZnFileNextAction* action);

    ZnSketchViewController* viewController() const { return m_viewController.get(); }
    // The document holder's, never a copy of its pointer: a recording that
    // sets the canvas size replaces the document behind this controller.
    ZnSketchDocument* document() const;
    bool isFullScreen() const { return m_fullScreen; }
    float titleZoom() const { return m_titleZoom; }

    // What lies outside this library: the cloud drive, the image dialogs
    // and the palettes that follow a new document (the layers editor, the
    // tool and layer panes). Empty until their owners fill them.
    static void setCloudFilePort(ZnCloudFilePort* port);
    static void setImageDialogs(ZnImageDialogs* dialogs);
    std::function<void()> refreshPalettes;
    std::function<void()> refreshLayers;
    // Add Image's new layer, when "Import a image into a new layer" is on.
    std::function<void()> addNewLayer;

protected:
    bool isPlaying() const;
    // The canvas after an open: fitted when it does not fit the view,
    // else at 100 %, shown again.
    void presentOpenedCanvas();
    // The file into the document; the folders are remembered when it
    // opened.
    void openIntoDocument(const kyString::IString& file);
    bool walkFolder(ZnFileNextAction* action, bool forward);

    bool m_fullScreen = false;
    float m_titleZoom = 1.0f;
    kyString::IString* m_lastDirectory;
    kyString::IString* m_lastSaveFileName;
    kyString::IString* m_lastTemplateDirectory;
    std::unique_ptr<ZnSketchViewController> m_viewController;
    kyString::IString* m_lastAddImageDirectory;
};

// The thumbnail's size for a picture of that size: the longer side 128,
// the other in proportion, never 0.
void thumbnailSize(int width, int height, int& thumbnailWidth, int& thumbnailHeight);
