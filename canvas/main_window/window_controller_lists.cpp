// The window controller's lists and further flows: the recent files,
// recordings, Add Image, the image dialogs and the walk through the images
// of the document's folder.
#include "canvas/controller/canvas_tools_port.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/document/canvas_actions.h"
#include "canvas/document/document_units.h"
#include "canvas/document/sketch_document.h"
#include "canvas/document/view_actions.h"
#include "canvas/main_window/file_actions.h"
#include "canvas/main_window/flow_support.h"
#include "canvas/main_window/sketch_window_controller.h"
#include "canvas/main_window/trial_read.h"
#include "fileformats/manager/held_flat_read.h"
#include "fileformats/manager/image_file_manager.h"
#include "paintcore/manager/paint_manager.h"
#include "services/actions/action_manager.h"
#include "services/preferences/user_preference.h"
#include "services/recording/action_recording_io.h"
#include "services/shell/message_box.h"
#include "services/shell/wait_cursor.h"

#include <algorithm>
#include <cmath>

using paintcore::PaintManager;
using namespace main_window_flow;

namespace {

// Gives a reference to the stored preference itself, so assigning to the result changes the list.
// Numbers start at 1 and are padded to two digits: 3 reads "Most Recent Used 03".
kyString::IString& recentEntry(int number)
{
    kyString::IString key;
    key.format(u"Most Recent Used %02d", number);
    return *kyUserPreferenceString::registerOrGet(key, kyString::IString());
}

// The filled entries, from 1 up to the first empty one.
int filledRecentEntries()
{
    int count = 0;
    // The limit is tested first, so no entry past kRecentFileCount is ever registered. A gap would
    // hide every entry after it, which is why the list must be kept without holes.
    while (count < ZnSketchWindowController::kRecentFileCount && !recentEntry(count + 1).isEmpty())
        ++count;
    return count;
}

// Title and detail come in untranslated and are localised here; the path goes on a line of its
// own, as it is.
void showRecordingError(ZnSketchWindowController& controller, const char16_t* title, const char16_t* detail,
                        const kyString::IString& path)
{
    kyString::IString text = localized(detail);
    text.append(u"\n");
    text.append(path);
    controller.showMessage(localized(title), text, kIconWarning, kButtonsOK, kyAnswerOK);
}

}  // namespace

// Recent files

void ZnSketchWindowController::addRecentFile(const kyString::IString& path)
{
    if (path.isEmpty())
        return;
    // The list runs from oldest to newest: entry 1 is the first to be dropped and the last filled
    // entry is the latest file.
    const int count = filledRecentEntries();
    int found = 0;
    for (int number = 1; number <= count; ++number)
        if (recentEntry(number).compareNoCase(path) == 0)
            found = number;
    // A known file moves to the end instead of being listed twice. With A, B, C stored, adding A
    // shifts B and C down and gives B, C, A; the count stays the same.
    if (found) {
        for (int number = found; number < count; ++number)
            recentEntry(number) = recentEntry(number + 1);
        recentEntry(count) = path;
    } else if (count == kRecentFileCount) {
        // A full list loses its oldest entry to make room at the end.
        for (int number = 1; number < kRecentFileCount; ++number)
            recentEntry(number) = recentEntry(number + 1);
        recentEntry(kRecentFileCount) = path;
    } else {
        recentEntry(count + 1) = path;
    }
}

void ZnSketchWindowController::clearRecentFiles()
{
    // Counted before anything is cleared, because once entry 1 is empty the count would come out
    // as 0.
    const int count = filledRecentEntries();
    for (int number = 1; number <= count; ++number)
        recentEntry(number) = kyString::IString();
}

void ZnSketchWindowController::recentFile(int index, kyString::IString& path) const
{
    // A number outside the list leaves `path` as the caller had it.
    if (index >= 1 && index <= kRecentFileCount)
        path = recentEntry(index);
}

// Names are in entry order, so position 0 belongs to recentFile(1).
std::vector<kyString::IString> ZnSketchWindowController::recentFileMenuNames() const
{
    const int count = filledRecentEntries();
    std::vector<kyString::IString> names;
    bool clash = false;
    for (int number = 1; number <= count; ++number) {
        const kyString::IString name = kyOS::Filename(recentEntry(number)).fileName();
        for (const kyString::IString& earlier : names)
            clash = clash || earlier == name;
        names.push_back(name);
    }
    // One shared file name switches the whole menu to full paths: a/one.png and b/one.png could
    // not be told apart otherwise, and mixing both styles is avoided.
    if (clash)
        for (int number = 1; number <= count; ++number)
            names[std::size_t(number - 1)] = recentEntry(number);
    return names;
}

// Recordings

void ZnSketchWindowController::loadRecordingFromFile()
{
    kyString::IString path;
    if (!chooseRecordingToOpen(path))
        return;
    // The inner block ends the wait cursor before an error box can appear.
    bool loaded = false;
    {
        kyWaitCursor wait;
        loaded = kyActionRecordingIO::instance().loadRecording(path);
    }
    if (!loaded)
        showRecordingError(*this, u"Recording Load Error", u"Sorry, couldn't load a recording from the file:", path);
}

void ZnSketchWindowController::saveRecordingToFile()
{
    // The strokes of the interaction still going on (the brush files its
    // strokes only when it is put down) belong in the file too.
    kyActionManager::instance().completeCurrentAction();
    // Asked for after the action is completed, so cancelling this dialog still leaves that action
    // finished.
    kyString::IString path;
    if (!chooseRecordingToSave(path))
        return;
    bool saved = false;
    {
        kyWaitCursor wait;
        saved = kyActionRecordingIO::instance().saveRecording(path);
    }
    if (!saved)
        showRecordingError(*this, u"Recording Save Error", u"Sorry, couldn't save the recording to the file:", path);
}

// Add Image

bool ZnSketchWindowController::addImage()
{
    if (!document())
        return false;
    // The folder of the last added image is kept apart from the one used for opening documents;
    // the default folder serves until there is one.
    const kyString::IString folder =
        m_lastAddImageDirectory->isEmpty() ? kyImageFileManager::get().defaultFolder() : *m_lastAddImageDirectory;
    kyString::IString path;
    if (!runOpenDialog(folder, path, localized(u"Add Image")) || path.isEmpty())
        return false;
    std::string reason;
    // Checked before the tools are touched or a layer is added, so a refused file leaves the
    // document unchanged. During playback the refusal is silent, as a message box would hold the
    // recording up.
    if (!fileIsOpenable(path, &reason)) {
        if (!isPlaying())
            showOpenError(*this, path, reason);
        return false;
    }
    // A cloud path is not remembered as the starting folder for the next dialog.
    if (!isCloudPath(path))
        *m_lastAddImageDirectory = kyOS::Filename(path).directory();
    // Pending tool work is finished first, so that it lands on the layer it was begun on and not
    // on one added below.
    if (ZnCanvasToolsPort* tools = canvasToolsPort()) {
        tools->finishPendingOperations();
        tools->prepareForAddedImage();
    }
    // The new layer has to exist before the action is submitted. Without an addNewLayer callback
    // the image is still added, just without that step.
    if (*kyUserPreferenceBool::registerOrGet(u"Import a image into a new layer", false) && addNewLayer)
        addNewLayer();
    kyActionManager::instance().submitAction(new ZnAddImageAction(path), true);
    return true;
}

// The image dialogs

bool ZnSketchWindowController::runCanvasSizeDialog()
{
    ZnImageDialogs* dialogs = imageDialogs();
    if (!document() || !dialogs || !m_viewController)
        return false;
    int x = 0, y = 0, width = 0, height = 0;
    // The size comes from the paint core's stack, not the document, and is kept to compare with
    // the answer.
    PaintManager::Instance().GetCanvasSize(&x, &y, &width, &height, m_viewController->stackId());
    ZnCanvasSizeChoice choice;
    choice.width = width;
    choice.height = height;
    document()->resolution(choice.resolution, choice.resolutionUnit);
    if (!dialogs->runCanvasSize(choice))
        return false;
    // Accepting the dialog with the size unchanged submits nothing but still returns true; false
    // means there was nothing to run or the user cancelled.
    if (choice.width != width || choice.height != height) {
        finishPendingToolOperations();
        kyActionManager::instance().submitAction(
            new ZnCanvasSizeAction(choice.width, choice.height, choice.anchorX, choice.anchorY), true);
    }
    return true;
}

bool ZnSketchWindowController::runImageSizeDialog()
{
    ZnImageDialogs* dialogs = imageDialogs();
    if (!document() || !dialogs || !m_viewController)
        return false;
    int x = 0, y = 0, width = 0, height = 0;
    PaintManager::Instance().GetCanvasSize(&x, &y, &width, &height, m_viewController->stackId());
    float resolution = 0.0f;
    int unit = 0;
    document()->resolution(resolution, unit);
    ZnImageSizeChoice choice;
    choice.width = width;
    choice.height = height;
    choice.resolution = resolution;
    // The dialog gets the resolution twice: in the document's unit and converted to unit 0, per
    // inch.
    choice.resolutionPerInch = convertResolution(resolution, unit, 0);
    // The dialog's unit list is offset by 5 from the document's units. Unit 1 goes in as 6, and an
    // answer of 6 comes back as 1, so both conversions must change together.
    choice.unitIndex = unit + 5;
    if (!dialogs->runImageSize(choice))
        return false;
    const int newUnit = choice.unitIndex - 5;
    // A change of resolution or unit alone is enough to submit the action, even when the pixel
    // size stays the same. The values compared are those given to the dialog, so an untouched one
    // submits nothing.
    if (choice.width != width || choice.height != height || choice.resolution != resolution || newUnit != unit) {
        finishPendingToolOperations();
        kyActionManager::instance().submitAction(
            new ZnImageSizeAction(choice.width, choice.height, choice.resolution, newUnit), true);
        // The scaled picture is shown whole, as the marking menus' Zoom to
        // Fit does.
        kyActionManager::instance().submitAction(new ZnZoomToFitAction, true);
    }
    return true;
}

bool ZnSketchWindowController::runImageColorDialog(int kind)
{
    ZnImageDialogs* dialogs = imageDialogs();
    // Only kinds 0, 1 and 2 exist; the last branch below relies on this test to mean kind 2.
    if (!dialogs || kind < 0 || kind > 2)
        return false;
    // Done before the dialog opens, unlike in the size dialogs, so pending work is finished even
    // if the user then cancels.
    finishPendingToolOperations();
    ZnImageColorChoice choice;
    if (!dialogs->runImageColor(kind, choice))
        return false;
    const float* v = choice.values;
    // The flag of the colour balance alone is no change.
    const bool changed = v[0] != 0.0f || v[1] != 0.0f || (kind != 0 && v[2] != 0.0f);
    if (changed) {
        // Kind 0 uses two values, so its third is passed as 0 and ignored in the test above; only
        // kind 2 passes the flag on.
        ZnImageColorAction* action = nullptr;
        if (kind == 0)
            action = new ZnImageColorAction(0, v[0], v[1], 0.0f, false);
        else if (kind == 1)
            action = new ZnImageColorAction(1, v[0], v[1], v[2], false);
        else
            action = new ZnImageColorAction(2, v[0], v[1], v[2], choice.flag);
        kyActionManager::instance().submitAction(action, true);
    }
    return true;
}

// Next and previous

bool ZnSketchWindowController::openNextFile(ZnFileNextAction* action) { return walkFolder(action, true); }

bool ZnSketchWindowController::openPreviousFile(ZnFileNextAction* action) { return walkFolder(action, false); }

// Looks for the next readable image in the given direction and swaps it in for the document. Up to
// closeDocument each way out leaves the open file in place, so the steps that can fail or be
// cancelled come before it.
bool ZnSketchWindowController::walkFolder(ZnFileNextAction* action, bool forward)
{
    if (!m_viewController || m_viewController->isDisabled())
        return false;
    // Keeps the view disabled while the walk goes on, and together with the test above stops a
    // second walk from starting inside this one.
    ZnViewDisableScope disable;
    if (!document())
        return false;
    // A document made from a template has its place in the folder through the template's path.
    // With neither path there is no place to walk from.
    const kyString::IString current = document()->isFromTemplate() ? document()->templatePath() : document()->path();
    if (current.isEmpty()) {
        beep();
        return false;
    }
    kyImageFileManager& files = kyImageFileManager::get();
    kyFileList candidates;
    {
        kyWaitCursor wait;
        finishPendingToolOperations();
        if (forward) {
            files.listFilesAfter(kyOS::Filename(current), candidates);
        } else {
            // Going back from a template with nothing before it tries the last used folder and
            // then the default one. After the reversal below, such a list is walked from its last
            // image.
            if (!document()->path().isEmpty()) {
                files.listFilesBefore(kyOS::Filename(document()->path()), candidates);
            } else {
                files.listFilesBefore(kyOS::Filename(document()->templatePath()), candidates);
                if (candidates.empty() && !m_lastDirectory->isEmpty())
                    files.listImageFiles(kyOS::Filename(*m_lastDirectory), candidates);
                if (candidates.empty())
                    files.listImageFiles(kyOS::Filename(files.defaultFolder()), candidates);
            }
            // Nearest first.
            std::reverse(candidates.begin(), candidates.end());
        }
    }
    if (candidates.empty()) {
        beep();
        return false;
    }
    // Asked once, before any trial read, and only when there is something to go to.
    if (!askSaveChanges(action, kOpenKind))
        return false;
    // The nearest candidate that reads whole replaces the document; when
    // none does, the document stays as it was. The picture its trial
    // decodes is the one the document opens.
    kyFlatReadHold heldRead;
    kyString::IString chosen;
    for (const kyOS::Filename& candidate : candidates) {
        const kyString::IString file = candidate.path();
        // The reason is not shown: a refused candidate is passed over and the next one tried.
        std::string skippedReason;
        const TrialRead trial = readOnTrial(file, isPenFilePath(file), skippedReason);
        // A cancel ends the whole walk; going on would start another read the user has just tried
        // to stop.
        if (trial == TrialRead::cancelled)
            return false;
        if (trial == TrialRead::opens) {
            chosen = file;
            break;
        }
    }
    if (chosen.isEmpty()) {
        beep();
        return false;
    }
    // The trials are over by now, so the old document is given up only for a file that has been
    // read whole.
    if (!closeDocument())
        return false;
    ZnSketchDocumentHolder::createDocument();
    // A file changed since its trial leaves the blank canvas, and the beep
    // of documentOpenedFromList.
    openIntoDocument(chosen);
    // The view has to be enabled again before the canvas is presented; waiting for the end of the
    // scope would be too late.
    disable.restore();
    presentOpenedCanvas();
    documentOpenedFromList();
    return showWindow();
}

// Needs a document and a view controller in place, as neither is tested. It reports no result:
// callers tell success by the path the document holds afterwards.
void ZnSketchWindowController::openIntoDocument(const kyString::IString& file)
{
    const bool penFile = isPenFilePath(file);
    if (penFile)
        document()->setTemplateFile(file, true);
    else
        document()->setFile(file);
    m_viewController->resetView();
    // The path is set first because loading works from the document, and the view is reset before
    // the new picture arrives.
    m_viewController->loadDocument(document(), true, true);
    // A path still held after loading is the sign of success. Only then are the folders
    // remembered, so a failed open does not change where later dialogs start.
    const bool opened = penFile ? !document()->templatePath().isEmpty() : !document()->path().isEmpty();
    if (opened) {
        const kyString::IString folder = kyOS::Filename(file).directory();
        // A pen file updates both folders, any other file just the general one.
        if (penFile)
            *m_lastTemplateDirectory = folder;
        *m_lastDirectory = folder;
    }
}

void ZnSketchWindowController::documentOpenedFromList()
{
    kyString::IString path;
    if (document())
        path = document()->isFromTemplate() ? document()->templatePath() : document()->path();
    // An empty path means the open failed: the blank canvas is shown at actual size with a beep,
    // and nothing joins the recent files. The palettes and title are refreshed either way, since
    // the old document is gone in both cases.
    if (path.isEmpty()) {
        if (m_viewController)
            m_viewController->actualSize(false);
        beep();
    } else {
        addRecentFile(path);
    }
    if (refreshPalettes)
        refreshPalettes();
    updateTitle();
}
