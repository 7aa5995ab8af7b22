/*
 * Carries a document through new, open, save, close and screen capture, and keeps the window's
 * title, remembered folders and view in step with it. The flows share one pattern: commit what the
 * tools hold, ask about unsaved changes, close the old document, create the next one and load it
 * into the view. Saves branch into in place, new path or copy, and meet again in settleWrite() and
 * documentWritten(). The document itself lives in ZnSketchDocumentHolder. While actions are played
 * back, answers and paths come from the action instead of dialogs.
 */
#include "canvas/main_window/sketch_window_controller.h"

#include "canvas/controller/canvas_tools_port.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/document/sketch_document.h"
#include "canvas/main_window/file_actions.h"
#include "canvas/main_window/flow_support.h"
#include "canvas/main_window/snapshot_image.h"
#include "canvas/main_window/trial_read.h"
#include "fileformats/manager/held_flat_read.h"
#include "fileformats/manager/image_file_manager.h"
#include "paintcore/manager/paint_manager.h"
#include "services/actions/action_manager.h"
#include "services/preferences/user_preference.h"
#include "services/shell/message_box.h"
#include "services/shell/wait_cursor.h"

#include <strings.h>
#include <cstdint>

using paintcore::PaintManager;
using namespace main_window_flow;

namespace {

// The controller constructed last. It is not owned here, and is null before the first one exists
// and after that one is destroyed.
ZnSketchWindowController* s_instance = nullptr;

const char16_t* const kSaveDetail = u"You may not have write permission for this file, or the device may be full.";

// The canvas a device format targets, by the document's device code.
struct DeviceSize {
    // In pixels, compared with the canvas width and height in this order, so a canvas turned on
    // its side does not match.
    int width, height;
};
// Indexed by the device code, so the order of the entries matters. kNoDeviceTarget is also the
// bound that keeps the index inside the table and has to grow with it.
constexpr DeviceSize kDeviceSizes[] = {{400, 600}, {682, 1024}, {768, 1024}, {1536, 2048}};
constexpr int kNoDeviceTarget = 4;
constexpr int kDeviceLayerLimit = 6;
constexpr int kLargeDeviceLayerLimit = 4;
// Above this many pixels a GLD file is not recommended.
constexpr std::int64_t kLargestRecommendedGldPixels = 8999999;

// Ignores case, so "Art.TIF" and "art.tif" count as one file. An empty first name matches nothing,
// which keeps an unnamed document from being taken for the file being opened.
bool sameFileName(const kyString::IString& a, const kyString::IString& b)
{
    return !a.isEmpty() && a.compareNoCase(b) == 0;
}

}  // namespace

ZnSketchWindowController::ZnSketchWindowController(std::unique_ptr<ZnSketchViewController> viewController)
    : m_lastDirectory(kyUserPreferenceString::registerOrGet(u"Last Directory", kyString::IString())),
      m_lastSaveFileName(kyUserPreferenceString::registerOrGet(u"Last Save File Name", kyString::IString())),
      m_lastTemplateDirectory(kyUserPreferenceString::registerOrGet(u"Last Template Directory", kyString::IString())),
      m_viewController(std::move(viewController)),
      m_lastAddImageDirectory(kyUserPreferenceString::registerOrGet(u"Last Add Image Directory", kyString::IString()))
{
    // Registration is undone in the destructor. The two callbacks set below capture this, so the
    // view controller must not call them once the controller is gone.
    registerHandler(this);
    s_instance = this;
    if (m_viewController) {
        m_viewController->mainWindow.setFullScreenKeepingCanvas = [this](bool on) {
            return setFullScreenKeepingCanvas(on);
        };
        m_viewController->mainWindow.setTitleZoom = [this](float scale) { setTitleZoom(scale); };
    }
}

ZnSketchWindowController::~ZnSketchWindowController()
{
    // A newer controller may have taken the pointer over, and its registration must survive the
    // end of an older one.
    if (s_instance == this)
        s_instance = nullptr;
    unregisterHandler(this);
    // Released by hand while the other members still exist, because the view's callbacks reach
    // back into them.
    m_viewController.reset();
}

ZnSketchWindowController* ZnSketchWindowController::instance() { return s_instance; }

void ZnSketchWindowController::beforeReset(int kind)
{
    // The kind is a set of bits and only the one worth 8 concerns the folders: 12 contains it and
    // resets them, 4 does not.
    if (!(kind & 8))
        return;
    for (const char16_t* name :
         {u"Last Directory", u"Last Save File Name", u"Last Template Directory", u"Last Add Image Directory"})
        kyUserPreference::resetByName(name);
}

// Tested wherever a flow would otherwise ask or report something, since playback has to run
// without a user.
bool ZnSketchWindowController::isPlaying() const { return kyActionManager::instance().isPlaying(); }

int ZnSketchWindowController::showMessage(const kyString::IString&, const kyString::IString&, int, int,
                                          int defaultAnswer)
{
    // Shows nothing and gives the caller's default, so each caller's choice of default decides how
    // the flow goes on here.
    return defaultAnswer;
}

void ZnSketchWindowController::beep() { beepWarning(); }

// With cancel as the answer, a modified document is kept and the flow that asked stops.
int ZnSketchWindowController::askSaveChanges(int) { return kAnswerCancel; }

void ZnSketchWindowController::refreshCursor()
{
    if (m_viewController)
        m_viewController->refreshCursor();
}

// True means that the zoom is refused: during a stroke, or while the brush is being resized.
bool ZnSketchWindowController::zoomAtScreenPoint(int, int, int)
{
    // The Windows form zooms; here only the refusals are decided.
    if (PaintManager::Instance().IsStrokeActive())
        return true;
    const ZnCanvasToolsPort* tools = canvasToolsPort();
    return tools && tools->isBrushResizeActive();
}

bool ZnSketchWindowController::isCloudPath(const kyString::IString& path) const
{
    ZnCloudFilePort* cloud = cloudFilePort();
    // Without an installed port no path counts as a cloud path, and files are remembered like
    // local ones.
    return cloud && cloud->ownsPath(path);
}

bool ZnSketchWindowController::runOpenDialog(const kyString::IString&, kyString::IString&, const kyString::IString&)
{
    // False with the path untouched reads as a dismissed dialog, and the caller then stops on the
    // empty path.
    return false;
}

bool ZnSketchWindowController::runSaveDialog(const kyString::IString&, const kyString::IString&, kyString::IString&,
                                             bool)
{
    return false;
}

// True says that there was a view and a document to load. open() judges from the document's state
// afterwards whether the file became its content.
bool ZnSketchWindowController::reloadDocument()
{
    if (!m_viewController || !document())
        return false;
    m_viewController->loadDocument(document(), true, true);
    return true;
}

// Asking to save

bool ZnSketchWindowController::askSaveChanges(ZnFileNewAction* action, int kind)
{
    if (!document() || document()->modifiedCount() == 0)
        return true;
    int answer = kAnswerDiscard;
    if (action && isPlaying()) {
        answer = action->saveAnswer;
    } else {
        answer = askSaveChanges(kind);
        if (action)
            action->saveAnswer = answer;
    }
    if (answer == kAnswerCancel)
        return false;
    // Placed after the cancel test, so a cancelled question leaves the tool's pending work as it
    // was. For a discard it still runs, so no tool carries unfinished work into the next document.
    finishPendingToolOperations();
    if (answer != kAnswerSave)
        return true;
    if (!document()->path().isEmpty() && !document()->isReadOnly()) {
        if (!action)
            return save(nullptr);
        // With its path filled in, saveAs() skips the dialog, finds the document's own name and
        // ends in saveInPlace().
        action->setFileToSave(document()->path());
    }
    // In playback the result of the save does not hold up the flow, unlike the interactive case
    // below.
    if (isPlaying()) {
        saveAs(action);
        return true;
    }
    const bool saved = saveAs(action);
    // The save was dismissed or failed, so the recorded answer becomes cancel, and a playback
    // stops here as the user did.
    if (!saved && action)
        action->saveAnswer = kAnswerCancel;
    return saved;
}

// Fetched anew at each use rather than kept, because closing and creating replace the document in
// the middle of a flow.
ZnSketchDocument* ZnSketchWindowController::document() const { return ZnSketchDocumentHolder::document(); }

// The document is closed only after the question allows it; a cancel or a failed save leaves it
// open.
bool ZnSketchWindowController::closeWithPrompt() { return askSaveChanges(nullptr, kCloseKind) && closeDocument(); }

// Having no document counts as closed. The view lets go first and may refuse, in which case
// nothing has been cleared and the document stays usable.
bool ZnSketchWindowController::closeDocument()
{
    if (!document())
        return true;
    if (m_viewController && !m_viewController->loadDocument(nullptr, false, false))
        return false;
    if (m_viewController) {
        PaintManager& paint = PaintManager::Instance();
        // The modes are noted, switched off while the stack is rebuilt, and put back afterwards,
        // so closing a document does not change the user's tool state.
        const bool blur = paint.blurMode != 0, sharpen = paint.sharpenMode != 0;
        paint.SetBlurMode(false, false);
        paint.SetSharpenMode(false, false);
        const int stack = m_viewController->stackId();
        // The view's stack outlives the document. It is emptied and given one fresh layer, so the
        // next document does not start on old content or on a stack without layers.
        paint.ClearLayerStack(stack);
        paint.AddLayer(nullptr, nullptr, 0, 0, 0, stack, 0, 0, 0, -2, 0, 0, 0);
        paint.SetBlurMode(blur, false);
        paint.SetSharpenMode(sharpen, false);
    }
    ZnSketchDocumentHolder::closeDocument();
    return true;
}

// New

bool ZnSketchWindowController::newDocument(ZnFileNewAction* action)
{
    finishPendingToolOperations();
    if (!askSaveChanges(action, kNewKind) || !m_viewController)
        return false;
    ZnSketchViewController& view = *m_viewController;
    // The earlier state is kept because a refused close has to leave the view as it was found. On
    // success drawing is simply released at the end.
    const bool wasBlocked = view.setDrawingBlocked(true);
    if (!closeDocument()) {
        view.setDrawingBlocked(wasBlocked);
        return false;
    }
    {
        kyWaitCursor wait;
        ZnSketchDocumentHolder::createDocument();
        // The wishes are put on the document before the view loads it. Without an action the
        // document keeps its own defaults.
        if (action) {
            document()->requestedWidth = action->canvasWidth;
            document()->requestedHeight = action->canvasHeight;
            document()->requestedResolution = action->canvasResolution;
            document()->requestedResolutionUnit = action->canvasResolutionUnit;
        }
        view.requestTextureAllocation();
        view.loadDocument(document(), false, true);
        if (refreshPalettes)
            refreshPalettes();
        updateTitle();
        view.resetView();
        view.actualSize(true);
    }
    // Writes the size and resolution the canvas really got back into the action, replacing what
    // was asked for. In playback the action is left as recorded.
    if (action && !isPlaying()) {
        int x = 0, y = 0;
        PaintManager::Instance().GetCanvasSize(&x, &y, &action->canvasWidth, &action->canvasHeight, view.stackId());
        document()->resolution(action->canvasResolution, action->canvasResolutionUnit);
    }
    if (!showWindow())
        return false;
    view.setDrawingBlocked(false);
    view.redraw();
    return true;
}

// Open

bool ZnSketchWindowController::chooseFileAndClose(ZnOpenFileAction* action, bool& asTemplate)
{
    finishPendingToolOperations();
    kyString::IString path;
    if (action)
        action->getFileToOpen(path);
    asTemplate = action && action->openAsTemplate;
    // Opening the document's own file again is asked about as a reopen, since the changes at stake
    // belong to that same file.
    const int kind = document() && sameFileName(path, document()->path()) ? kReopenKind : kOpenKind;
    if (!askSaveChanges(action, kind))
        return false;
    // The dialog appears only for an action that brings no path. In playback a missing path ends
    // the flow below.
    if (path.isEmpty() && !isPlaying()) {
        kyString::IString folder = asTemplate ? *m_lastTemplateDirectory : *m_lastDirectory;
        if (folder.isEmpty())
            folder = kyImageFileManager::get().defaultFolder();
        if (runOpenDialog(folder, path, kyString::IString()) && !path.isEmpty() && action) {
            action->setFileToOpen(path);
            // A pen file always opens as a template. Both the action and the caller's flag are
            // set, because open() reads each of them.
            if (isPenFilePath(path)) {
                action->openAsTemplate = true;
                action->isMartenFile = true;
                asTemplate = true;
            }
        }
    }
    if (path.isEmpty())
        return false;
    // Only a file that reads replaces the document: after a refusal the
    // user goes on with the picture, its undo history and its file.
    std::string reason;
    const TrialRead trial = readOnTrial(path, action && action->isMartenFile, reason);
    if (trial != TrialRead::opens) {
        // Only a refusal is reported. The remaining outcome ends quietly, and playback shows no
        // message for either.
        if (trial == TrialRead::refused && !isPlaying())
            showOpenError(*this, path, reason);
        return false;
    }
    return closeDocument();
}

// Creates the document and tells it its file without reading anything; the content comes with
// reloadDocument(). The old document must already be closed.
void ZnSketchWindowController::newDocumentForFile(const kyString::IString& path, bool asTemplate, bool isPenFile)
{
    ZnSketchDocumentHolder::createDocument();
    if (asTemplate)
        document()->setTemplateFile(path, isPenFile);
    else
        document()->setFile(path);
    if (m_viewController)
        m_viewController->resetView();
}

// Needs a view controller, which open() has checked. The drawing block is lifted only after the
// zoom is set, so the first redraw shows the final view.
void ZnSketchWindowController::presentOpenedCanvas()
{
    ZnSketchViewController& view = *m_viewController;
    view.requestTextureAllocation();
    int viewWidth = 0, viewHeight = 0, imageWidth = 0, imageHeight = 0;
    view.viewSize(&viewWidth, &viewHeight);
    view.viewImageSize(&imageWidth, &imageHeight);
    // One side too large is enough: a 700 x 900 image in an 800 x 600 view is fitted, while a 700
    // x 500 one is shown at actual size.
    if (viewWidth < imageWidth || viewHeight < imageHeight)
        view.fitToWindow();
    else
        view.actualSize(false);
    view.setDrawingBlocked(false);
    view.redraw();
}

bool ZnSketchWindowController::open(ZnOpenFileAction* action)
{
    // A disabled view refuses the open, so a second one cannot start while the scope below holds
    // the view disabled.
    if (!action || !m_viewController || m_viewController->isDisabled())
        return false;
    ZnViewDisableScope disable;
    // The picture the trial decodes is the one the document opens.
    kyFlatReadHold heldRead;
    bool asTemplate = false;
    if (!chooseFileAndClose(action, asTemplate))
        return false;
    // From here on the old document is gone: every way out leaves a
    // document shown, titled and refreshed, never none.
    kyString::IString path;
    // Read only now, because the dialog in chooseFileAndClose() may have put the path into the
    // action.
    const bool named = action->getFileToOpen(path);
    newDocumentForFile(path, asTemplate, action->isMartenFile);
    bool loaded = false;
    {
        kyWaitCursor wait;
        loaded = reloadDocument();
    }
    // A document that never loaded its file must not save over it.
    loaded = loaded && named;
    if (!loaded)
        document()->setFile(kyString::IString());
    // Ended early, since the canvas is about to be fitted, unblocked and redrawn.
    disable.restore();
    presentOpenedCanvas();
    if (refreshPalettes)
        refreshPalettes();
    updateTitle();
    if (refreshLayers)
        refreshLayers();
    // Loading alone is not enough: the document must still have a path or come from a template or
    // pen file. Clearing the path above makes a failed plain file fall through here.
    const bool opened =
        loaded && (!document()->path().isEmpty() || document()->isFromTemplate() || action->isMartenFile);
    // A cancelled read is no failure: no folder is remembered, no error is shown and the method
    // still returns true unless the window cannot be shown.
    const bool cancelled = document()->saveCancelled();
    if (!cancelled) {
        if (!opened) {
            m_viewController->actualSize(false);
        } else if (!isCloudPath(path)) {
            // A template's folder is remembered twice, as the template folder and as the general
            // one. Cloud files leave both folders and the recent files alone.
            const kyString::IString folder = kyOS::Filename(path).directory();
            if (asTemplate)
                *m_lastTemplateDirectory = folder;
            *m_lastDirectory = folder;
            addRecentFile(path);
        }
    }
    if (!showWindow())
        return false;
    if (!cancelled && !opened && !isPlaying())
        showOpenError(*this, path, document()->openError().asUTF8());
    // A file that failed on the second read (it changed since the trial)
    // leaves the blank canvas: the open failed.
    return opened || cancelled;
}

// True means that an open action was submitted, not that the file is open. Errors in reading it
// are reported by open().
bool ZnSketchWindowController::openFile(const kyString::IString& path)
{
    if (!m_viewController || m_viewController->isDisabled())
        return false;
    kyImageFileManager& files = kyImageFileManager::get();
    const std::string format = files.getFileType(kyOS::Filename(path));
    if (!format.empty() && files.canRead(format)) {
        // Handed to the action manager and not deleted or used here after submitAction().
        auto* action = new ZnOpenFileAction(path);
        if (format == "WAC" || format == "WPI") {
            action->openAsTemplate = true;
            action->isMartenFile = true;
        }
        kyActionManager::instance().submitAction(action, true);
        return true;
    }
    kyString::IString text;
    text.format(localized(u"%S does not support this kind of file.").c_str(), productName().c_str());
    showMessage(text, kyString::IString(), kIconWarning, kButtonsOK, kyAnswerOK);
    return false;
}

bool ZnSketchWindowController::openDroppedFiles(const std::vector<kyString::IString>& paths)
{
    // One file is opened, an empty drop is ignored without a message, and with several none is
    // opened, not even the first.
    if (paths.size() == 1)
        return openFile(paths.front());
    if (paths.empty())
        return false;
    kyString::IString text;
    text.format(localized(u"Varnholt %S can only open one file at a time.").c_str(), productName().c_str());
    showMessage(text, kyString::IString(), kIconWarning, kButtonsOK, kyAnswerOK);
    return false;
}

// Save

bool ZnSketchWindowController::save(ZnSaveFileAsAction* action)
{
    finishPendingToolOperations();
    ZnViewDisableScope disable;
    if (!document())
        return false;
    // A document without a path, or a read-only one, has no file it may write to and goes through
    // saveAs() to get one.
    if (!document()->path().isEmpty() && !document()->isReadOnly()) {
        // The device question comes first; a no to either question leaves the file untouched.
        if (!confirmDeviceFormat() || !confirmSaveFormat(document()->path(), action))
            return false;
        return saveInPlace(!isPlaying());
    }
    return saveAs(action);
}

// Picks one of three writers: a copy, a new path or the document's own file. chooseSaveFile() may
// turn asCopy on, so the choice is made only after it returns.
bool ZnSketchWindowController::saveAs(ZnSaveFileAsAction* action)
{
    finishPendingToolOperations();
    ZnViewDisableScope disable;
    bool asCopy = false, interactive = false;
    kyString::IString path;
    if (!chooseSaveFile(action, asCopy, interactive, path))
        return false;
    // With an action its stored path is the one that counts, so what is written and what is
    // recorded agree.
    if (action && !action->getFileToSave(path))
        return false;
    if (path.isEmpty())
        return false;
    // A copy skips the question about merging layers.
    if (asCopy)
        return saveCopyToPath(path, interactive);
    if (!confirmSaveFormat(path, action))
        return false;
    // The names are compared without case, so picking the current file in the dialog saves in
    // place and does not remember it anew.
    if (!sameFileName(path, document()->path()))
        return saveToPath(path, interactive);
    return saveInPlace(interactive);
}

bool ZnSketchWindowController::chooseSaveFile(ZnSaveFileAsAction* action, bool& asCopy, bool& interactive,
                                              kyString::IString& path)
{
    if (!document())
        return false;
    if (action) {
        action->getFileToSave(path);
        asCopy = action->saveAsCopy;
    }
    // A path in the action suppresses the dialog, and so does playback.
    if (path.isEmpty() && !isPlaying()) {
        kyString::IString folder, name;
        saveDefaults(folder, name);
        if (runSaveDialog(folder, name, path, asCopy) && action)
            action->setFileToSave(path);
    }
    if (path.isEmpty())
        return false;
    interactive = !isPlaying();
    if (!asCopy) {
        kyImageFileManager& files = kyImageFileManager::get();
        // A document cannot continue in a format the program cannot read back, so such a save is
        // offered as a copy. In playback it fails unless the action already asks for a copy.
        if (!files.canRead(files.getFileType(kyOS::Filename(path)))) {
            if (!interactive ||
                showMessage(localized(u"A copy of the image will be saved in the format you requested."),
                            localized(u"(Alternatively, select File > Save a Copy As...)"), kIconInformation,
                            kButtonsOKCancel, kyAnswerOK) != kyAnswerOK)
                return false;
            asCopy = true;
            // Recorded so that a playback takes the copy branch directly and does not meet this
            // question.
            if (action)
                action->saveAsCopy = true;
        }
    }
    return true;
}

// Proposes the last folder and a name built from the last one. Only the base name is kept:
// "Image000.tif" with the TIFF preference off gives "Image000" and "psd" to uniqueFileName().
void ZnSketchWindowController::saveDefaults(kyString::IString& folder, kyString::IString& name)
{
    folder = m_lastDirectory->isEmpty() ? kyImageFileManager::get().defaultFolder() : *m_lastDirectory;
    name = m_lastSaveFileName->isEmpty() ? localized(u"Image000.tif") : *m_lastSaveFileName;
    const bool tiff = *kyUserPreferenceBool::registerOrGet(u"Default save format is Tiff", true);
    const kyString::IString base = kyOS::Filename(name).baseName();
    name = kyImageFileManager::get().uniqueFileName(folder, base.isEmpty() ? name : base,
                                                    kyString::IString(tiff ? u"tif" : u"psd"), true);
}

bool ZnSketchWindowController::confirmSaveFormat(const kyString::IString& path, ZnSaveFileAsAction* action)
{
    const bool interactive = !isPlaying();
    PaintManager& paint = PaintManager::Instance();
    const int stack = m_viewController ? m_viewController->stackId() : -2;
    kyImageFileManager& files = kyImageFileManager::get();
    const std::string format = files.getFileType(kyOS::Filename(path));
    // A single layer loses nothing, so the question is put only for several layers and a format
    // without them.
    if (paint.GetLayerCount(stack) > 1 && !files.canWriteLayers(format)) {
        bool goOn = false;
        if (interactive) {
            goOn = showMessage(localized(u"For this image format, all layers will be merged."),
                               localized(u"Only the TIFF, PSD and GLD formats support layers."), kIconWarning,
                               kButtonsOKCancel, kyAnswerOK) == kyAnswerOK;
            // The answer is stored for playback, where the branch below reads it. Playback without
            // an action has no consent to merge and is refused.
            if (action)
                action->okToFlatten = goOn;
        } else {
            goOn = action && action->okToFlatten;
        }
        if (!goOn)
            return false;
    }
    if (!interactive)
        return true;
    if (::strcasecmp(format.c_str(), "GLD") == 0) {
        showMessage(localized(u"The GLD file is only for exchanging data with Varnholt Glimra. If you are not using "
                              u"Glimra, we recommend using another file format."),
                    kyString::IString(), kIconWarning, kButtonsOK, kyAnswerOK);
        int x = 0, y = 0, width = 0, height = 0;
        paint.GetCanvasSize(&x, &y, &width, &height, stack);
        // The product is computed in 64 bits. 3000 x 3000 is 9000000 and asks, 2999 x 3000 is
        // 8997000 and does not. Cancel is the default here, unlike in the other questions.
        if (std::int64_t(width) * std::int64_t(height) > kLargestRecommendedGldPixels &&
            showMessage(
                localized(u"We do not recommend saving large drawings as a .gld file. Do you want to continue?"),
                kyString::IString(), kIconWarning, kButtonsOKCancel, kyAnswerCancel) != kyAnswerOK)
            return false;
    }
    return true;
}

// True when the save may go on. A question is needed only for a QMP file with a device target
// whose canvas or layer count does not fit already.
bool ZnSketchWindowController::confirmDeviceFormat()
{
    if (!document())
        return true;
    const std::string format = kyImageFileManager::get().getFileType(kyOS::Filename(document()->path()));
    if (::strcasecmp(format.c_str(), "QMP") != 0)
        return true;
    const int code = document()->deviceResolutionCode();
    // Guards the table access below; codes outside 0 to 3 have no target size to compare with.
    if (code < 0 || code >= kNoDeviceTarget)
        return true;
    // Code 3, the 1536 x 2048 entry, keeps 4 layers and the smaller ones 6. A 768 x 1024 canvas
    // for code 2 passes with 6 layers and asks with 7.
    const int limit = code == 3 ? kLargeDeviceLayerLimit : kDeviceLayerLimit;
    PaintManager& paint = PaintManager::Instance();
    const int stack = m_viewController ? m_viewController->stackId() : -2;
    int x = 0, y = 0, width = 0, height = 0;
    paint.GetCanvasSize(&x, &y, &width, &height, stack);
    if (width == kDeviceSizes[code].width && height == kDeviceSizes[code].height && paint.GetLayerCount(stack) <= limit)
        return true;
    kyString::IString detail;
    detail.format(localized(u"A maximum of %d layers is preserved. Additional top layers will be merged.").c_str(),
                  limit);
    return showMessage(localized(u"This image format resizes the image and changes its orientation to fit the device."),
                       detail, kIconWarning, kButtonsOKCancel, kyAnswerOK) == kyAnswerOK;
}

bool ZnSketchWindowController::saveInPlace(bool interactive)
{
    if (!document() || document()->path().isEmpty())
        return false;
    // Held by value, so the message and the follow-up name the file that was meant when the save
    // began.
    const kyString::IString path = document()->path();
    bool saved = false;
    {
        // The block ends before settleWrite(), so the wait cursor is gone when a message box
        // appears. The two methods below do the same.
        kyWaitCursor wait;
        finishPendingToolOperations();
        saved = document()->save();
    }
    // Nothing is remembered, since the document already had this file; the title is still
    // refreshed.
    return settleWrite(*this, saved, path, interactive, u"Couldn't save to the file \"%S\".", false, false);
}

bool ZnSketchWindowController::saveToPath(const kyString::IString& path, bool interactive)
{
    if (!document() || path.isEmpty())
        return false;
    bool saved = false;
    {
        kyWaitCursor wait;
        finishPendingToolOperations();
        saved = document()->saveAs(path);
    }
    // The new path is remembered as last folder, last name and recent file, and the title follows
    // the document.
    return settleWrite(*this, saved, path, interactive, u"Couldn't save the current document to the file \"%S\".", true,
                       false);
}

bool ZnSketchWindowController::saveCopyToPath(const kyString::IString& path, bool interactive)
{
    if (!document() || path.isEmpty())
        return false;
    bool saved = false;
    {
        kyWaitCursor wait;
        finishPendingToolOperations();
        saved = document()->saveCopyAs(path);
    }
    // The copy is remembered like any saved file, but the title stays, because the user goes on
    // with the document and not with the copy.
    return settleWrite(*this, saved, path, interactive,
                       u"Couldn't save a copy the current document to the file \"%S\".", true, true);
}

void ZnSketchWindowController::documentWritten(const kyString::IString& path, bool remember, bool keepTitle)
{
    if (!keepTitle)
        updateTitle();
    if (remember)
        rememberSavedFile(path);
    // The rest concerns cloud files alone. The picture is announced first, and its thumbnail only
    // when one is wanted and was really written.
    ZnCloudFilePort* cloud = cloudFilePort();
    if (!cloud || !cloud->ownsPath(path))
        return;
    cloud->fileChanged(path);
    const kyString::IString thumbnail = cloud->thumbnailPath(path);
    if (!thumbnail.isEmpty() && m_viewController && writeThumbnail(m_viewController->stackId(), thumbnail))
        cloud->fileChanged(thumbnail);
}

void ZnSketchWindowController::rememberSavedFile(const kyString::IString& path)
{
    const kyOS::Filename file(path);
    *m_lastSaveFileName = file.fileName();
    // The file name is kept for cloud files too, as the next proposal. Their folder is not, so the
    // save dialog keeps starting in a local one.
    if (isCloudPath(path))
        return;
    *m_lastDirectory = file.directory();
    addRecentFile(path);
}

// The window

bool ZnSketchWindowController::setFullScreenKeepingCanvas(bool on)
{
    // Already being in the wanted state is a success. Without a view a change is not possible and
    // gives false.
    if (m_fullScreen == on || !m_viewController)
        return m_fullScreen == on;
    ZnSketchViewController& view = *m_viewController;
    // The origin is measured before and after the switch and the view is panned by the difference.
    // A move from (100, 80) to (0, 50) calls panBy(-100, 30). Drawing is blocked in between, so
    // the jump is not seen.
    float oldX = 0, oldY = 0;
    canvasOriginOnScreen(oldX, oldY);
    view.setDrawingBlocked(true);
    if (!setFullScreen(on)) {
        view.setDrawingBlocked(false);
        return false;
    }
    float newX = 0, newY = 0;
    canvasOriginOnScreen(newX, newY);
    // The view's y counts upward, the screen's downward.
    view.panBy(newX - oldX, oldY - newY);
    view.setDrawingBlocked(false);
    view.syncScrollBars();
    view.redraw();
    // Set only after the switch has succeeded, so a refused one leaves the flag and the preference
    // as they were.
    m_fullScreen = on;
    *kyUserPreferenceBool::registerOrGet(u"IsFullScreen", false) = on;
    return true;
}

void ZnSketchWindowController::setTitleZoom(float factor)
{
    // Stored before the refresh, so the title is built with the new factor.
    m_titleZoom = factor;
    updateTitle();
}

// Screen captures

bool ZnSketchWindowController::openSnapshot(ZnSketchSnapshotImage& snapshot)
{
    if (!snapshot.hasImage() || !m_viewController || m_viewController->isDisabled())
        return false;
    ZnViewDisableScope disable;
    finishPendingToolOperations();
    // Carries the answer about unsaved changes. It is submitted whether or not the close
    // succeeded, and is not touched after that.
    auto* action = new ZnFileNewAction;
    const bool closed = askSaveChanges(action, kSnapshotKind) && closeDocument();
    kyActionManager::instance().submitAction(action, false);
    if (!closed) {
        kyWaitCursor wait;
        snapshot.copyToClipboard();
        return false;
    }
    kyWaitCursor wait;
    ZnSketchDocumentHolder::createDocument();
    // The image must be in the document before the view loads it on the next line.
    document()->setSnapshotImage(snapshot);
    m_viewController->loadDocument(document(), true, true);
    disable.restore();
    updateTitle();
    if (refreshLayers)
        refreshLayers();
    return showWindow();
}
