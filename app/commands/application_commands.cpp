/*
 * Turns menu command ids into work: dispatch finds a member function in a table, and the command
 * reaches the document, window, tools or services through the installed targets. Many commands
 * that change the document describe an action, which goes to the action manager. A target may be
 * absent, and commands then do nothing. Many first commit the current tool's pending work, so that
 * what follows sees it. The queries at the end tell whether a command is available or switched on;
 * dispatch does not ask them, so a command that must refuse tests for itself.
 */
#include "app/commands/application_commands.h"

#include "app/commands/command_ids.h"
#include "app/commands/command_targets.h"
#include "app/shell/shell_text.h"
#include "app/win32/modeless/editor_controllers.h"
#include "app/win32/modeless/modeless_dialog_manager.h"
#include "services/actions/action_manager.h"
#include "services/preferences/preference_reset_handler.h"
#include "services/shell/message_box.h"

#include <stdlib.h>
#include <array>

namespace {

// These three are shared by all ZnApplicationCommands objects, and the loop values last until they
// are next set.
int s_loopCount = 1;
float s_playbackSpeed = 1.0f;
// Carries a stop from stopRecordingOrPlayback to the loop in startPlayback, which reads it after
// each pass.
bool s_stopPlaybackRequested = false;

// Preference reset kind of the default window layout.
const int kResetWindowLayout = 16;
// Preferences sheet pages.
const int kPreferencesFirstPage = 0;
// Used by cloudOptions to open the preferences directly at that page.
const int kPreferencesCloudPage = 5;

// Asked for anew on each use rather than kept, so a command works with the targets installed at
// that moment. Each pointer in it can be null.
ZnCommandTargets& targets() { return ZnCommandTargets::installed(); }

// Commit: the current tool finishes a pending transform, crop or polyline.
void commit()
{
    if (ZnCommandTools* tools = targets().tools)
        tools->finishPendingOperations();
}

// The way from a request to the action manager. Without a maker, or when the maker gives null, the
// request is dropped without a message. The action is not deleted here after it has been handed
// over.
void submit(const ZnActionRequest& request)
{
    ZnActionMaker* maker = targets().actions;
    if (!maker)
        return;
    if (kyAction* action = maker->make(request))
        kyActionManager::instance().submitAction(action, true);
}

void submit(ZnActionKind kind) { submit(ZnActionRequest(kind)); }

// The commit comes first, so a pending transform or shape is in the document before it is flipped.
// A true layerOnly limits the flip to the current layer.
void submitFlip(bool vertical, bool layerOnly)
{
    commit();
    ZnActionRequest request(ZnActionKind::Flip);
    request.flipVertical = vertical;
    request.flipLayerOnly = layerOnly;
    submit(request);
}

void submitImageColor(int type)
{
    commit();
    ZnActionRequest request(ZnActionKind::ImageColor);
    request.colorType = type;
    submit(request);
}

// Without a document this answers a default ZnLayerState, so callers can read the state without a
// null test of their own.
ZnLayerState currentLayer()
{
    ZnCommandDocument* document = targets().document;
    return document && document->exists() ? document->currentLayer() : ZnLayerState();
}

// Existence is tested before activity, so isToolActive is asked about existing tools only. A true
// answer also means that targets().tools is not null, which rotateCanvasRight relies on.
bool isToolActive(int id)
{
    ZnCommandTools* tools = targets().tools;
    return tools && tools->toolExists(id) && tools->isToolActive(id);
}

// Paste and Select All: end any open stroke shape, then work with the
// second selection tool when it is current, else with the rectangle
// selection, which becomes current.
int prepareSelectionTool(ZnCommandTools& tools)
{
    // All four shapes are tried, and this happens before the current tool changes, so an open
    // shape is finished while its own tool is still in use.
    for (int shape : {kToolLine, kToolOval, kToolRectangle, kToolPolyline})
        if (tools.toolExists(shape) && tools.isToolActive(shape))
            tools.finishShape(shape);
    // The second selection tool is left as it is; any other tool, including none, gives way to the
    // rectangle selection.
    if (tools.currentToolId() == kToolSecondSelection)
        return kToolSecondSelection;
    tools.setCurrentTool(kToolRectangleSelection);
    return kToolRectangleSelection;
}

// The selection tool that is current, or kToolNone.
int currentSelectionTool()
{
    // Any result but kToolNone proves that the tools exist. cropToSelection, hasActiveSelection
    // and canCopyMerged use targets().tools without a test on that ground.
    ZnCommandTools* tools = targets().tools;
    if (!tools)
        return kToolNone;
    int id = tools->currentToolId();
    return id == kToolRectangleSelection || id == kToolSecondSelection ? id : kToolNone;
}

// Decides by what the editor itself reports, not by a stored flag. A null controller means that
// this editor is not there, and the command does nothing.
void toggleEditor(ZnEditorController* editor)
{
    if (!editor)
        return;
    if (editor->isShown())
        editor->hide();
    else
        editor->show();
}

// A panel lives as a pane and, when the palettes are forced, also as a
// floating palette; both follow the command.
void togglePanel(ZnEditorController* pane, ZnEditorController* palette)
{
    // Two separate tests, not an either-or: with both turned on, one command toggles the pane and
    // the palette, each from its own current state.
    if (isPaneUIEnabled())
        toggleEditor(pane);
    if (isPaletteUIForced())
        toggleEditor(palette);
}

bool isPanelShown(ZnEditorController* pane, bool storedPaletteVisible)
{
    // With the pane interface on, the pane alone decides, even if a palette is also open. The
    // stored palette state counts only when panes are off.
    if (isPaneUIEnabled())
        return pane && pane->isShown();
    return storedPaletteVisible;
}

void openTopic(const char16_t* topic)
{
    if (ZnCommandServices* services = targets().services)
        services->openWebTopic(topic);
}

void showHelpTopic(const char16_t* topic)
{
    if (ZnCommandServices* services = targets().services)
        services->showHelpTopic(topic);
}

// A non-null drive also proves that the services exist, so callers that got one may use
// targets().services without a test.
ZnCloudDrive* cloudDrive()
{
    ZnCommandServices* services = targets().services;
    return services ? services->cloudDrive() : nullptr;
}

// Wraps one drive operation. The busy flag and the callback are in place before the work starts,
// and both are withdrawn as soon as it returns, so the flag and the context must stay valid until
// then. A null busyFlag is skipped.
void runOnDrive(ZnCloudDrive& drive, unsigned char* busyFlag, void (*callback)(void*, int), void* context,
                void (*work)(ZnCloudDrive&, w32::HWND), w32::HWND window)
{
    if (busyFlag)
        *busyFlag = 1;
    drive.setProgressCallback(callback, context);
    work(drive, window);
    if (busyFlag)
        *busyFlag = 0;
    // Cleared so that the drive does not keep a callback whose context may be gone after this
    // call.
    drive.setProgressCallback(nullptr, nullptr);
}

using Command = void (ZnApplicationCommands::*)();

struct CommandEntry {
    int id;
    Command command;
};

void cloudSignInWithoutWindow(ZnApplicationCommands& commands)
{
    commands.cloudSignIn(nullptr, nullptr, nullptr, nullptr);
}

// Cloud commands with arguments run from a menu id without a busy flag.
void dispatchCloud(ZnApplicationCommands& commands, int id)
{
    // Takes the ids that have no table entry. An id that is none of these three is ignored, though
    // dispatch still reports it as handled.
    if (id == kCmdCloudSignIn)
        cloudSignInWithoutWindow(commands);
    else if (id == kCmdCloudSignOut)
        commands.cloudSignOut(nullptr, nullptr, nullptr);
    else if (id == kCmdCloudAccount)
        commands.cloudAccount(nullptr);
}

using Table = std::array<Command, kCmdLast - kCmdFirst + 1>;

// Built once, on the first call, then shared. The index is the id minus kCmdFirst, so kCmdFirst is
// at 0 and kCmdLast at the last place.
const Table& commandTable()
{
    static const Table table = [] {
        using C = ZnApplicationCommands;
        // Only commands without arguments fit the Command type; sign-in, sign-out and account take
        // arguments and are left to dispatchCloud.
        const CommandEntry entries[] = {
            {kCmdFileNew, &C::fileNew},
            {kCmdFileOpen, &C::fileOpen},
            {kCmdFileSave, &C::fileSave},
            {kCmdFileSaveAs, &C::fileSaveAs},
            {kCmdPageSetup, &C::pageSetup},
            {kCmdPrint, &C::print},
            {kCmdExit, &C::exitApplication},
            {kCmdUndo, &C::undo},
            {kCmdRedo, &C::redo},
            {kCmdCut, &C::cut},
            {kCmdCopy, &C::copy},
            {kCmdPaste, &C::paste},
            {kCmdClear, &C::clear},
            {kCmdSelectAll, &C::selectAll},
            {kCmdPreferences, &C::preferences},
            {kCmdHelp, &C::help},
            {kCmdHelpIndex, &C::helpIndex},
            {kCmdAbout, &C::about},
            {kCmdPaintCoreInfo, &C::paintCoreInfo},
            {kCmdSendMail, &C::sendMail},
            {kCmdAddImage, &C::addImage},
            {kCmdFileSaveCopyAs, &C::fileSaveCopyAs},
            {kCmdStopRecordingOrPlayback, &C::stopRecordingOrPlayback},
            {kCmdStartPlayback, &C::startPlayback},
            {kCmdStartRecording, &C::startRecording},
            {kCmdSaveRecordingAs, &C::saveRecordingAs},
            {kCmdLoadRecording, &C::loadRecordingFile},
            {kCmdStylusResponsiveness, &C::stylusResponsiveness},
            {kCmdTracePersistentDataIO, &C::tracePersistentDataIO},
            {kCmdNewFromTemplate, &C::newFromTemplate},
            {kCmdToggleRondelHotspots, &C::toggleRondelHotspots},
            {kCmdHelpHotkeys, &C::helpHotkeys},
            {kCmdOpenBugPage, &C::openBugPage},
            {kCmdOpenBetaPage, &C::openBetaPage},
            {kCmdCheckRevisionNotice, &C::checkRevisionNotice},
            {kCmdOpenHomePage, &C::openHomePage},
            {kCmdCopyMerged, &C::copyMerged},
            {kCmdCropToSelection, &C::cropToSelection},
            {kCmdRotateCanvasLeft, &C::rotateCanvasLeft},
            {kCmdRotateCanvasRight, &C::rotateCanvasRight},
            {kCmdFlipCanvasVertical, &C::flipCanvasVertical},
            {kCmdMirrorCanvas, &C::mirrorCanvas},
            {kCmdDeselect, &C::deselect},
            {kCmdFlipLayerVertical, &C::flipLayerVertical},
            {kCmdMirrorLayer, &C::mirrorLayer},
            {kCmdCanvasSize, &C::canvasSize},
            {kCmdHelpWhatsNew, &C::helpWhatsNew},
            {kCmdImageSize, &C::imageSize},
            {kCmdToggleCoordinateSystems, &C::toggleCoordinateSystems},
            {kCmdOpenSupportPage, &C::openSupportPage},
            {kCmdTogglePresentationMode, &C::togglePresentationMode},
            {kCmdOpenDesignPage, &C::openDesignPage},
            {kCmdToggleSymmetryX, &C::toggleSymmetryX},
            {kCmdToggleSymmetryY, &C::toggleSymmetryY},
            {kCmdClearRecentFiles, &C::clearRecentFiles},
            {kCmdCrop, &C::crop},
            {kCmdBrightnessContrast, &C::brightnessContrast},
            {kCmdHueSaturation, &C::hueSaturation},
            {kCmdGrayscale, &C::grayscale},
            {kCmdInvert, &C::invert},
            {kCmdColorBalance, &C::colorBalance},
            {kCmdLoopParameters, &C::loopParameters},
            {kCmdOpenAreaPage, &C::openAreaPage},
            {kCmdToggleToolbar, &C::toggleToolbar},
            {kCmdToggleRondel, &C::toggleRondel},
            {kCmdToggleLayerEditor, &C::toggleLayerEditor},
            {kCmdToggleColorEditor, &C::toggleColorEditor},
            {kCmdToggleBrushPalette, &C::toggleBrushPalette},
            {kCmdCheckForUpdates, &C::checkForUpdates},
            {kCmdOpenNewsPage, &C::openNewsPage},
            {kCmdToggleMarloLibrary, &C::toggleMarloLibrary},
            {kCmdOpenMarloPage, &C::openMarloPage},
            {kCmdOpenQuestionsPage, &C::openQuestionsPage},
            {kCmdOpenInCompanion, &C::openInCompanion},
            {kCmdDumpMemoryUsage, &C::dumpMemoryUsage},
            {kCmdSteadyStroke, &C::steadyStroke},
            {kCmdToggleColorPuck, &C::toggleColorPuck},
            {kCmdToggleBrushPuck, &C::toggleBrushPuck},
            {kCmdDefaultLayout, &C::defaultLayout},
            {kCmdCloudAbout, &C::cloudAbout},
            {kCmdCloudOptions, &C::cloudOptions},
        };
        // The braces set every place to null. dispatch depends on this to recognise an id without
        // an entry.
        Table t{};
        // The index is not checked, so each id listed above must lie between kCmdFirst and
        // kCmdLast. If an id were listed twice, the later entry would win.
        for (const CommandEntry& entry : entries)
            t[entry.id - kCmdFirst] = entry.command;
        return t;
    }();
    return table;
}

}  // namespace

// The copies go only if the services are still installed at this point, so this object should be
// destroyed before them.
ZnApplicationCommands::~ZnApplicationCommands() { removeCompanionCopies(); }

// The answer says whether the id belongs to this class, not whether anything was done: a command
// that refuses or lacks its target still gives true.
bool ZnApplicationCommands::dispatch(int id)
{
    // Recent files take every id from kCmdRecentFileFirst up, so they are tested before the table
    // range. The window counts them from 1: kCmdRecentFileFirst + 2 asks for file 3. An empty path
    // means that there is no such entry, and nothing is opened.
    if (id >= kCmdRecentFileFirst) {
        ZnCommandWindow* window = targets().window;
        kyString::IString path = window ? window->recentFilePath(id - kCmdRecentFileFirst + 1) : kyString::IString();
        if (!path.isEmpty())
            openFile(path);
        return true;
    }
    if (id < kCmdFirst || id > kCmdLast)
        return false;
    if (Command command = commandTable()[id - kCmdFirst])
        (this->*command)();
    else
        dispatchCloud(*this, id);
    return true;
}

// File

void ZnApplicationCommands::fileNew()
{
    commit();
    submit(ZnActionKind::FileNew);
}

// The request carries no path, so the action asks the user for one.
void ZnApplicationCommands::fileOpen()
{
    commit();
    submit(ZnActionKind::OpenFile);
}

// Also the way in for recent files. The path goes into the request, so the user is not asked for
// one.
void ZnApplicationCommands::openFile(const kyString::IString& path)
{
    commit();
    ZnActionRequest request(ZnActionKind::OpenFile);
    request.fileToOpen = path;
    // The format names are compared exactly, as the file manager gives them.
    ZnCommandServices* services = targets().services;
    // Without services the type is empty, and the file is opened as an ordinary image.
    std::string type = services ? services->imageFileType(path) : std::string();
    // These two types are opened as templates and marked as Marten files; all others keep both
    // flags false.
    if (type == "WAC" || type == "WPI") {
        request.openAsTemplate = true;
        request.isMartenFile = true;
    }
    submit(request);
}

// Sets only the template flag and no path, so the action asks which file to use.
void ZnApplicationCommands::newFromTemplate()
{
    commit();
    ZnActionRequest request(ZnActionKind::OpenFile);
    request.openAsTemplate = true;
    submit(request);
}

void ZnApplicationCommands::fileSave()
{
    commit();
    submit(ZnActionKind::SaveFile);
}

void ZnApplicationCommands::fileSaveAs()
{
    commit();
    submit(ZnActionKind::SaveFileAs);
}

void ZnApplicationCommands::fileSaveCopyAs()
{
    commit();
    ZnActionRequest request(ZnActionKind::SaveFileAs);
    // The one difference from fileSaveAs, which leaves this false.
    request.saveAsCopy = true;
    submit(request);
}

void ZnApplicationCommands::addImage()
{
    if (ZnCommandWindow* window = targets().window)
        window->addImage();
}

void ZnApplicationCommands::pageSetup()
{
    commit();
    if (ZnCommandServices* services = targets().services)
        services->pageSetup();
}

void ZnApplicationCommands::print()
{
    commit();
    if (ZnCommandServices* services = targets().services)
        services->print();
}

void ZnApplicationCommands::sendMail()
{
    commit();
    if (ZnCommandServices* services = targets().services)
        services->sendSketch();
}

void ZnApplicationCommands::clearRecentFiles()
{
    commit();
    if (ZnCommandWindow* window = targets().window)
        window->clearRecentFiles();
}

void ZnApplicationCommands::exitApplication()
{
    // Pending tool work is finished before the window is asked to close, so it is already in the
    // document by then.
    commit();
    if (ZnCommandWindow* window = targets().window)
        window->close();
}

// Edit

void ZnApplicationCommands::undo()
{
    submit(ZnActionKind::Undo);
    // The tools are told after the action was submitted, so they can adjust to the document as it
    // then is. This happens even if no action could be made. redo follows the same order.
    if (ZnCommandTools* tools = targets().tools)
        tools->afterUndo();
}

void ZnApplicationCommands::redo()
{
    submit(ZnActionKind::Redo);
    if (ZnCommandTools* tools = targets().tools)
        tools->afterRedo();
}

void ZnApplicationCommands::cut() { submit(ZnActionKind::Cut); }

// Takes the current layer alone; copyMerged takes the merged image. Neither commits first, since
// that would end the selection to be copied.
void ZnApplicationCommands::copy()
{
    ZnActionRequest request(ZnActionKind::Copy);
    request.copyShallow = true;
    submit(request);
}

void ZnApplicationCommands::copyMerged()
{
    ZnActionRequest request(ZnActionKind::Copy);
    request.copyShallow = false;
    submit(request);
}

void ZnApplicationCommands::paste()
{
    // Tested here because a paste can arrive through dispatch without canPaste having been asked.
    // A hidden or locked layer refuses it before any tool is changed.
    ZnLayerState layer = currentLayer();
    if (!layer.visible || layer.locked)
        return;
    // The inner call runs first: it finishes open shapes and may switch tools, and its result
    // names the tool that receives the image.
    if (ZnCommandTools* tools = targets().tools)
        tools->paste(prepareSelectionTool(*tools));
}

void ZnApplicationCommands::clear() { submit(ZnActionKind::Clear); }

// Unlike paste, this does not look at the layer, so it also works on a hidden or locked one.
void ZnApplicationCommands::selectAll()
{
    if (ZnCommandTools* tools = targets().tools)
        tools->selectAll(prepareSelectionTool(*tools));
}

// Committing the selection tool's pending selection ends it.
void ZnApplicationCommands::deselect() { commit(); }

void ZnApplicationCommands::stylusResponsiveness()
{
    if (ZnCommandServices* services = targets().services)
        services->showPenPressureDialog();
}

void ZnApplicationCommands::steadyStroke()
{
    if (ZnCommandServices* services = targets().services)
        services->showSteadyStrokeDialog();
}

void ZnApplicationCommands::preferences()
{
    ZnCommandServices* services = targets().services;
    if (!services)
        return;
    ZnCommandTools* tools = targets().tools;
    // While a brush is being captured the sheet stays closed, and the user is told to leave that
    // mode first. Without tools there is no such mode, and the sheet opens.
    if (tools && tools->isBrushCaptureMode()) {
        services->showMessageBox(shellText(u"Please quit the capture mode."), 0, 0, kyAnswerOK);
        return;
    }
    services->showPreferences(kPreferencesFirstPage);
}

// Image

void ZnApplicationCommands::imageSize()
{
    if (ZnCommandWindow* window = targets().window)
        window->showImageSizeDialog();
}

void ZnApplicationCommands::canvasSize()
{
    if (ZnCommandWindow* window = targets().window)
        window->showCanvasSizeDialog();
}

void ZnApplicationCommands::crop()
{
    ZnCommandTools* tools = targets().tools;
    if (!tools)
        return;
    // The order matters: stroke shapes, symmetry and guides are put away and pending work is
    // finished while the old tool is still current. After the switch, finishing would reach the
    // crop tool instead.
    tools->suspendStrokeShapeMode();
    tools->closeSymmetryAndGuides();
    tools->finishPendingOperations();
    tools->setCurrentTool(kToolCrop);
}

// No commit: committing would end the selection that is to be cropped to.
void ZnApplicationCommands::cropToSelection()
{
    // Does nothing unless one of the two selection tools is current.
    int id = currentSelectionTool();
    if (id != kToolNone)
        targets().tools->cropToSelection(id);
}

void ZnApplicationCommands::brightnessContrast()
{
    if (ZnCommandWindow* window = targets().window)
        window->showBrightnessContrastDialog();
}

void ZnApplicationCommands::hueSaturation()
{
    if (ZnCommandWindow* window = targets().window)
        window->showHueSaturationDialog();
}

void ZnApplicationCommands::colorBalance()
{
    if (ZnCommandWindow* window = targets().window)
        window->showColorBalanceDialog();
}

void ZnApplicationCommands::grayscale() { submitImageColor(kImageColorGrayscale); }

void ZnApplicationCommands::invert() { submitImageColor(kImageColorInvert); }

void ZnApplicationCommands::rotateCanvasLeft()
{
    commit();
    ZnActionRequest request(ZnActionKind::Rotate);
    request.rotateRight = false;
    submit(request);
}

void ZnApplicationCommands::rotateCanvasRight()
{
    commit();
    ZnActionRequest request(ZnActionKind::Rotate);
    request.rotateRight = true;
    submit(request);
    // The symmetry tool is refreshed after the rotation was submitted, so that it picks up the
    // turned canvas.
    if (isToolActive(kToolSymmetry))
        targets().tools->refreshTool(kToolSymmetry);
}

// The first argument picks the direction, the second the extent: (true, false) flips the whole
// canvas vertically, (false, true) mirrors the current layer only.
void ZnApplicationCommands::flipCanvasVertical() { submitFlip(true, false); }

void ZnApplicationCommands::mirrorCanvas() { submitFlip(false, false); }

void ZnApplicationCommands::flipLayerVertical() { submitFlip(true, true); }

void ZnApplicationCommands::mirrorLayer() { submitFlip(false, true); }

namespace {

void toggleSymmetry(bool vertical)
{
    commit();
    // The window holds the flag, and it changes before the tool is touched, so the tool refreshes
    // or starts with the new setting.
    if (ZnCommandWindow* window = targets().window)
        window->toggleSymmetryFlag(vertical);
    ZnCommandTools* tools = targets().tools;
    if (!tools || !tools->toolExists(kToolSymmetry))
        return;
    if (tools->isToolActive(kToolSymmetry))
        tools->refreshTool(kToolSymmetry);
    else
        tools->activateTool(kToolSymmetry);
}

}  // namespace

// False stands for the X flag and true for the Y flag, the same meaning that isSymmetryXOn and
// isSymmetryYOn use.
void ZnApplicationCommands::toggleSymmetryX() { toggleSymmetry(false); }

void ZnApplicationCommands::toggleSymmetryY() { toggleSymmetry(true); }

// Recording and playback. Starting a recording clears the old one and
// loading replaces it: both are refused while it plays, because the
// playback walks that list.

void ZnApplicationCommands::startRecording()
{
    kyActionManager& manager = kyActionManager::instance();
    if (manager.isPlaying())
        return;
    manager.startRecording();
}

void ZnApplicationCommands::stopRecordingOrPlayback()
{
    kyActionManager& manager = kyActionManager::instance();
    // Playback is tested first, so a stop during playback leaves the recording state alone.
    if (manager.isPlaying()) {
        manager.stopPlayback();
    } else {
        // The operation in progress is finished while recording is still on; after stopRecording
        // it would come too late to be recorded.
        if (ZnCommandTools* tools = targets().tools)
            tools->finishCurrentOperation();
        manager.stopRecording();
    }
    // Set in both cases. Outside a playback it has no effect, since startPlayback clears it before
    // its loop.
    s_stopPlaybackRequested = true;
}

void ZnApplicationCommands::startPlayback()
{
    // Cleared before the first pass, or a stop left from earlier would end the loop after one
    // pass.
    s_stopPlaybackRequested = false;
    kyActionManager& manager = kyActionManager::instance();
    manager.setPlaybackSpeed(s_playbackSpeed);
    kyActionPlaybackResult report;
    // The result of a pass is not looked at, so a failed pass does not end the loop. A count of
    // zero or less plays nothing.
    for (int pass = 0; pass < s_loopCount; ++pass) {
        manager.play(report);
        // stopPlayback ends the pass that is running; this test keeps the next one from starting.
        // With a count of 3 and a stop during the second pass, the third is never played.
        if (s_stopPlaybackRequested)
            break;
    }
}

void ZnApplicationCommands::saveRecordingAs()
{
    if (ZnCommandWindow* window = targets().window)
        window->saveRecording();
}

void ZnApplicationCommands::loadRecordingFile()
{
    if (kyActionManager::instance().isPlaying())
        return;
    if (ZnCommandWindow* window = targets().window)
        window->loadRecording();
}

void ZnApplicationCommands::loopParameters()
{
    if (ZnCommandServices* services = targets().services)
        services->editLoopParameters(s_loopCount, s_playbackSpeed);
}

int ZnApplicationCommands::loopCount() { return s_loopCount; }

float ZnApplicationCommands::playbackSpeed() { return s_playbackSpeed; }

// Takes the values as they are, without limits. They apply from the next startPlayback; a count
// changed during playback is also seen by its loop, the speed is not.
void ZnApplicationCommands::setLoopParameters(int count, float speed)
{
    s_loopCount = count;
    s_playbackSpeed = speed;
}

bool ZnApplicationCommands::isStopPlaybackRequested() { return s_stopPlaybackRequested; }

// Window

void ZnApplicationCommands::toggleToolbar()
{
    ZnEditorControllers& editors = ZnEditorControllers::installed();
    togglePanel(editors.toolPane, editors.toolPalette);
}

void ZnApplicationCommands::toggleRondel()
{
    ZnCommandWindow* window = targets().window;
    if (!window)
        return;
    ZnActionRequest request(ZnActionKind::Nub);
    // Only this value is turned round. The other two repeat the window's present state, because
    // the action carries all three and would otherwise get the defaults.
    request.isNub = !window->isNub();
    request.isFullScreen = window->isFullScreen();
    request.isLeftHanded = window->isLeftHanded();
    submit(request);
}

void ZnApplicationCommands::toggleColorPuck()
{
    if (ZnCommandWindow* window = targets().window)
        window->toggleColorPuck();
}

void ZnApplicationCommands::toggleBrushPuck()
{
    if (ZnCommandWindow* window = targets().window)
        window->toggleBrushPuck();
}

void ZnApplicationCommands::toggleLayerEditor()
{
    ZnEditorControllers& editors = ZnEditorControllers::installed();
    togglePanel(editors.layerPane, editors.layersEditor);
}

// This editor and the Marlo library have a single controller each, so there is no choice between
// pane and palette.
void ZnApplicationCommands::toggleColorEditor() { toggleEditor(ZnEditorControllers::installed().colorEditor); }

void ZnApplicationCommands::toggleBrushPalette()
{
    ZnEditorControllers& editors = ZnEditorControllers::installed();
    togglePanel(editors.brushPane, editors.brushPalette);
}

void ZnApplicationCommands::toggleMarloLibrary() { toggleEditor(ZnEditorControllers::installed().marloLibrary); }

// Sends the reset kind to all registered handlers. The same notice also resets any preference that
// listens for kind 16, not just window positions.
void ZnApplicationCommands::defaultLayout() { kyPreferenceResetEventHandler::notifyAll(kResetWindowLayout); }

void ZnApplicationCommands::toggleCoordinateSystems()
{
    // The window keeps the state; the command reads it and sets the opposite, so nothing can get
    // out of step here.
    if (ZnCommandWindow* window = targets().window)
        window->setShowCoordinateSystems(!window->areCoordinateSystemsShown());
}

void ZnApplicationCommands::toggleRondelHotspots()
{
    if (ZnCommandWindow* window = targets().window)
        window->toggleRondelHotspots();
}

void ZnApplicationCommands::togglePresentationMode()
{
    if (ZnCommandWindow* window = targets().window)
        window->setPresentationMode(!window->isPresentationMode());
}

// Help and web

void ZnApplicationCommands::help() { openTopic(u"application help document"); }

void ZnApplicationCommands::helpIndex()
{
    if (ZnCommandServices* services = targets().services)
        services->showHelpIndex();
}

void ZnApplicationCommands::helpHotkeys() { showHelpTopic(u"Help_Hotkeys"); }

void ZnApplicationCommands::helpWhatsNew() { showHelpTopic(u"Help_TopicWhatsNew"); }

void ZnApplicationCommands::openSupportPage() { openTopic(u"support"); }

void ZnApplicationCommands::openHomePage() { openTopic(u"home"); }

void ZnApplicationCommands::openNewsPage()
{
    // Diagnostic switches: one reopens the tablet context instead of the
    // page, the other crashes on purpose for the crash-report client.
    if (::getenv("QMP_RESET_TABLET")) {
        // The switch counts as set with any value, even an empty one. The page is not opened then,
        // even if there is no window to act on.
        if (ZnCommandWindow* window = targets().window)
            window->reopenTabletContext();
        return;
    }
    openTopic(u"news");
    if (::getenv("QMP_TEST_DRX")) {
        volatile int* volatile nowhere = nullptr;  // a known-null store may be dropped
        *nowhere = 0;
    }
}

void ZnApplicationCommands::openMarloPage() { openTopic(u"about marlo"); }

void ZnApplicationCommands::openQuestionsPage() { openTopic(u"ask questions"); }

void ZnApplicationCommands::openBugPage() { openTopic(u"bug"); }

void ZnApplicationCommands::openBetaPage() { openTopic(u"beta"); }

void ZnApplicationCommands::openAreaPage() { openTopic(u"area"); }

void ZnApplicationCommands::openDesignPage() { openTopic(u"design"); }

void ZnApplicationCommands::checkForUpdates()
{
    if (ZnCommandServices* services = targets().services)
        services->checkForUpdates();
}

void ZnApplicationCommands::checkRevisionNotice()
{
    if (ZnCommandServices* services = targets().services)
        services->checkRevisionNotice();
}

void ZnApplicationCommands::about()
{
    if (ZnCommandServices* services = targets().services)
        services->showAbout();
}

// Diagnostics, companion program and cloud drive

void ZnApplicationCommands::paintCoreInfo() {}

void ZnApplicationCommands::tracePersistentDataIO() {}

void ZnApplicationCommands::dumpMemoryUsage()
{
    if (ZnCommandServices* services = targets().services)
        services->dumpMemoryUsage();
}

// Writes a copy of the current document for the companion program and answers its path, or an
// empty path when there is no document, no services or no path to use.
kyString::IString ZnApplicationCommands::companionCopyPath()
{
    ZnCommandDocument* document = targets().document;
    ZnCommandServices* services = targets().services;
    if (!document || !document->exists() || !services)
        return kyString::IString();
    kyString::IString path = services->companionCopyPath(document->filePath());
    // The copy is attempted only for a non-empty path. A failed save also answers empty, so the
    // companion is never started on a copy that was not written.
    if (!path.isEmpty() && !document->saveCopyTo(path))
        return kyString::IString();
    return path;
}

void ZnApplicationCommands::openInCompanion()
{
    kyString::IString path = companionCopyPath();
    // A non-empty path proves that the services exist, since companionCopyPath answers empty
    // without them.
    if (!path.isEmpty())
        targets().services->launchCompanion(path);
}

void ZnApplicationCommands::removeCompanionCopies()
{
    if (ZnCommandServices* services = targets().services)
        services->removeCompanionCopies();
}

// All four arguments may be null, as they are when the command comes from a menu id.
void ZnApplicationCommands::cloudSignIn(w32::HWND window, unsigned char* busyFlag, void (*callback)(void*, int),
                                        void* context)
{
    if (ZnCloudDrive* drive = cloudDrive())
        runOnDrive(
            *drive, busyFlag, callback, context, [](ZnCloudDrive& d, w32::HWND w) { d.signIn(w); }, window);
}

void ZnApplicationCommands::cloudSignOut(unsigned char* busyFlag, void (*callback)(void*, int), void* context)
{
    ZnCloudDrive* drive = cloudDrive();
    if (!drive)
        return;
    // Asked before the drive is touched, with Cancel as the last argument. Any answer but OK
    // leaves the busy flag and callback as they were.
    int answer = targets().services->showMessageBox(shellText(u"Are you sure you want to sign out from Nimbex?"), 1, 1,
                                                    kyAnswerCancel);
    if (answer != kyAnswerOK)
        return;
    // Signing out needs no window, so null is passed and the lambda ignores it.
    runOnDrive(
        *drive, busyFlag, callback, context, [](ZnCloudDrive& d, w32::HWND) { d.signOut(); }, nullptr);
}

void ZnApplicationCommands::cloudAbout()
{
    if (ZnCloudDrive* drive = cloudDrive())
        drive->about();
}

void ZnApplicationCommands::cloudAccount(w32::HWND window)
{
    if (ZnCloudDrive* drive = cloudDrive())
        drive->account(window);
}

void ZnApplicationCommands::cloudOptions()
{
    // The drive is used only as a test: without one, the cloud page is not opened.
    if (cloudDrive())
        targets().services->showPreferences(kPreferencesCloudPage);
}

// Queries

bool ZnApplicationCommands::canSave() const
{
    ZnCommandDocument* document = targets().document;
    // A document can be saved when it has changes or has never had a file. An untouched new one
    // with an empty path gives true; an unchanged one with a path gives false.
    return document && document->exists() && (document->changeCount() != 0 || document->filePath().isEmpty());
}

// Relies on the default layer state for the case without a document. canClear gives the same
// answer.
bool ZnApplicationCommands::isCurrentLayerPaintable() const { return currentLayer().isPaintable(); }

bool ZnApplicationCommands::canSendMail() const
{
    ZnCommandDocument* document = targets().document;
    ZnCommandServices* services = targets().services;
    return document && document->exists() && services && services->canSendMail();
}

bool ZnApplicationCommands::canUndo() const
{
    ZnCommandDocument* document = targets().document;
    return document && document->exists() && document->canUndo();
}

bool ZnApplicationCommands::canRedo() const
{
    ZnCommandDocument* document = targets().document;
    return document && document->exists() && document->canRedo();
}

// Needs both a current selection tool and a selection in it; a selection counts for nothing while
// another tool is current.
bool ZnApplicationCommands::hasActiveSelection() const
{
    int id = currentSelectionTool();
    return id != kToolNone && targets().tools->hasSelection(id);
}

bool ZnApplicationCommands::canCopyMerged() const
{
    if (!hasActiveSelection())
        return false;
    // The identity stands for a selection that has not been moved, scaled or turned. Once its
    // transform differs, copying the merged image is not offered.
    const ZnAffine identity = {1, 0, 0, 1, 0, 0};
    return targets().tools->selectionTransform(currentSelectionTool()) == identity;
}

bool ZnApplicationCommands::canPaste() const
{
    ZnCommandServices* services = targets().services;
    // isPaintable decides here, while paste itself looks at visible and locked.
    return services && services->clipboardHasImage() && currentLayer().isPaintable();
}

bool ZnApplicationCommands::canClear() const { return isCurrentLayerPaintable(); }

bool ZnApplicationCommands::canAdjustImage() const
{
    ZnCommandDocument* document = targets().document;
    if (!document || !document->exists())
        return false;
    // Starting from zero makes the test below fail if the call leaves a value unset. An image with
    // no width, height or layers cannot be adjusted.
    int width = 0, height = 0, depth = 0;
    document->stackExtents(width, height, depth);
    if (width < 1 || height < 1 || depth < 1)
        return false;
    // An active selection turns the adjustments off, even on a paintable layer.
    return document->currentLayer().isPaintable() && !hasActiveSelection();
}

bool ZnApplicationCommands::isSymmetryXOn() const
{
    ZnCommandWindow* window = targets().window;
    return window && window->symmetryFlag(false);
}

bool ZnApplicationCommands::isSymmetryYOn() const
{
    ZnCommandWindow* window = targets().window;
    return window && window->symmetryFlag(true);
}

// Stricter than startRecording, which refuses only during playback: here a recording already under
// way also gives false.
bool ZnApplicationCommands::canStartRecording() const
{
    const kyActionManager& manager = kyActionManager::instance();
    return !manager.isRecording() && !manager.isPlaying();
}

bool ZnApplicationCommands::canStopRecordingOrPlayback() const
{
    const kyActionManager& manager = kyActionManager::instance();
    return manager.isRecording() || manager.isPlaying();
}

bool ZnApplicationCommands::canPlayRecording() const
{
    const kyActionManager& manager = kyActionManager::instance();
    // A recording must exist and the manager must be idle, so playback cannot be started from
    // within a recording or another playback.
    return manager.hasRecording() && !manager.isRecording() && !manager.isPlaying();
}

bool ZnApplicationCommands::areCoordinateSystemsShown() const
{
    ZnCommandWindow* window = targets().window;
    return window && window->areCoordinateSystemsShown();
}

bool ZnApplicationCommands::areRondelHotspotsShown() const
{
    ZnCommandWindow* window = targets().window;
    return window && window->areRondelHotspotsShown();
}

bool ZnApplicationCommands::isPresentationMode() const
{
    ZnCommandWindow* window = targets().window;
    return window && window->isPresentationMode();
}

bool ZnApplicationCommands::isColorPuckShown() const
{
    ZnCommandWindow* window = targets().window;
    return window && window->isColorPuckShown();
}

bool ZnApplicationCommands::isBrushPuckShown() const
{
    ZnCommandWindow* window = targets().window;
    return window && window->isBrushPuckShown();
}

bool ZnApplicationCommands::isRondelShown() const
{
    ZnCommandWindow* window = targets().window;
    // The rondel and the nub exclude each other, so one is shown when the other is not. Without a
    // window neither counts as shown.
    return window && !window->isNub();
}

bool ZnApplicationCommands::isToolbarShown() const
{
    // Both arguments are fetched whichever interface is on; isPanelShown then picks one. The layer
    // editor and brush palette queries work alike.
    return isPanelShown(ZnEditorControllers::installed().toolPane,
                        ZnModelessDialogManager::instance().isToolPaletteVisible());
}

bool ZnApplicationCommands::isLayerEditorShown() const
{
    return isPanelShown(ZnEditorControllers::installed().layerPane,
                        ZnModelessDialogManager::instance().isLayersEditorVisible());
}

bool ZnApplicationCommands::isBrushPaletteShown() const
{
    return isPanelShown(ZnEditorControllers::installed().brushPane,
                        ZnModelessDialogManager::instance().isBrushPaletteVisible());
}

bool ZnApplicationCommands::isColorEditorShown() const
{
    // Reads the dialog manager's stored visibility, while toggleColorEditor goes by what the
    // controller reports.
    return ZnModelessDialogManager::instance().isColorEditorVisible();
}

bool ZnApplicationCommands::isMarloLibraryShown() const
{
    return ZnModelessDialogManager::instance().isMarloLibraryVisible();
}

// True as soon as a drive exists, whether or not anyone is signed in; isCloudSignedIn answers that
// part.
bool ZnApplicationCommands::isCloudServiceAvailable() const { return cloudDrive() != nullptr; }

bool ZnApplicationCommands::isCloudSignedIn() const
{
    ZnCloudDrive* drive = cloudDrive();
    return drive && drive->isSignedIn();
}

kyString::IString ZnApplicationCommands::cloudAccountName() const
{
    ZnCloudDrive* drive = cloudDrive();
    // Empty without a drive, so callers can show the result without asking first.
    return drive ? drive->accountName() : kyString::IString();
}

namespace {

// The window decides for each number; without a window the command is disabled.
bool layerMarkingCommandEnabled(int command)
{
    ZnCommandWindow* window = targets().window;
    return window && window->layerMarkingCommandEnabled(command);
}

}  // namespace

// This and the next three take no argument, so each passes on the number in its own name. The two
// must stay the same.
bool ZnApplicationCommands::layerMarkingCommandEnabled592() const { return layerMarkingCommandEnabled(592); }

bool ZnApplicationCommands::layerMarkingCommandEnabled593() const { return layerMarkingCommandEnabled(593); }

bool ZnApplicationCommands::layerMarkingCommandEnabled594() const { return layerMarkingCommandEnabled(594); }

bool ZnApplicationCommands::layerMarkingCommandEnabled603() const { return layerMarkingCommandEnabled(603); }
