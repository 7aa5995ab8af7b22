/*
 * Stands in for the tools, document, window, services, cloud drive and action maker behind the
 * application commands, so that a test can compare what a command did, and in what order, with a
 * list of strings. A call that asks for work appends a line, while a query mostly answers from a
 * public field and leaves no trace. RecordingTargets owns the log and five of the recorders and
 * points the installed slots at them, so it has to exist before a command runs. The cloud drive is
 * separate: a test creates it on the same log and hangs it on the services' drive field.
 */
#pragma once
// Recording doubles of the command targets: every call they receive is
// appended to one shared log as a short line, and their answers come from
// plain fields the test sets.
#include "app/commands/command_targets.h"
#include "foundation/strings/cstring.h"
#include "services/actions/action.h"

#include <map>
#include <set>
#include <string>
#include <vector>

using CallLog = std::vector<std::string>;

// Casts each character to a char, so only ASCII text is sure to come through unchanged. Empty text
// gives an empty string, which shows up in the log as a pair of quotes with nothing between them.
inline std::string narrow(const kyString::IString& text)
{
    std::string out;
    for (unsigned i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// An action that logs its kind and parameters when performed.
class LoggedAction : public kyAction {
public:
    // The text is fixed when the action is made, but the log is held by reference and must outlive
    // the action.
    LoggedAction(CallLog& log, std::string text) : m_log(log), m_text(std::move(text)) {}
    bool perform() override
    {
        // The line is written here and not when the action is made, so an action that is created
        // but never performed leaves nothing in the log.
        m_log.push_back(m_text);
        return true;
    }
    kyString::CString typeName() const override { return "LoggedAction"; }

private:
    CallLog& m_log;
    std::string m_text;
};

// Turns a request into an action whose text spells out the request's kind and the parameters that
// matter for that kind.
class RecordingActionMaker : public ZnActionMaker {
public:
    explicit RecordingActionMaker(CallLog& log) : m_log(log) {}
    // Builds the complete line first and gives it to a new LoggedAction. The maker keeps no
    // pointer to the action, so its lifetime is up to whoever receives it.
    kyAction* make(const ZnActionRequest& r) override
    {
        // Indexed by the numeric value of the kind, so the names must stand in the order of
        // ZnActionKind and cover each of its values; an index above 12 would read past the end.
        static const char* const names[] = {"FileNew", "OpenFile", "SaveFile",   "SaveFileAs", "Undo", "Redo", "Cut",
                                            "Copy",    "Clear",    "ImageColor", "Rotate",     "Flip", "Nub"};
        std::string text = std::string("perform ") + names[static_cast<int>(r.kind)];
        switch (r.kind) {
        case ZnActionKind::OpenFile:
            // The words come in a fixed order whatever the request sets first. A Marten file
            // '/p/pen.WAC' opened as a template gives "perform OpenFile '/p/pen.WAC' template
            // marten"; with no flag set the line ends at the closing quote.
            text += " '" + narrow(r.fileToOpen) + "'" + (r.openAsTemplate ? " template" : "") +
                    (r.isMartenFile ? " marten" : "") + (r.openAsReadOnly ? " read-only" : "");
            break;
        case ZnActionKind::SaveFileAs:
            text += r.saveAsCopy ? " copy" : "";
            break;
        case ZnActionKind::Copy:
            // Both answers add a word, so a bare "perform Copy" cannot occur, unlike SaveFileAs,
            // where a plain save adds nothing.
            text += r.copyShallow ? " shallow" : " merged";
            break;
        case ZnActionKind::ImageColor:
            text += " " + std::to_string(r.colorType);
            break;
        case ZnActionKind::Rotate:
            text += r.rotateRight ? " right" : " left";
            break;
        case ZnActionKind::Flip:
            // The first piece is made a std::string because two plain character pointers cannot be
            // joined with a plus sign.
            text +=
                std::string(r.flipVertical ? " vertical" : " horizontal") + (r.flipLayerOnly ? " layer" : " canvas");
            break;
        case ZnActionKind::Nub:
            // The first word is the state asked for. With isNub false and both other flags false
            // the line reads "perform Nub rondel".
            text += std::string(r.isNub ? " nub" : " rondel") + (r.isFullScreen ? " full" : "") +
                    (r.isLeftHanded ? " left" : "");
            break;
        default:
            // The remaining kinds carry no parameters worth logging, so they keep the bare name,
            // as in "perform Undo".
            break;
        }
        return new LoggedAction(m_log, text);
    }

private:
    CallLog& m_log;
};

// Knows tools only as numbers in three independent sets. An id put in the active set does not
// thereby exist, so a test that needs both must fill both.
class RecordingTools : public ZnCommandTools {
public:
    explicit RecordingTools(CallLog& log) : m_log(log) {}

    void finishPendingOperations() override { m_log.push_back("commit"); }
    void finishCurrentOperation() override { m_log.push_back("finish operation"); }
    void suspendStrokeShapeMode() override { m_log.push_back("suspend shapes"); }
    void closeSymmetryAndGuides() override { m_log.push_back("close symmetry"); }
    void afterUndo() override { m_log.push_back("after undo"); }
    void afterRedo() override { m_log.push_back("after redo"); }
    int currentToolId() const override { return current; }
    // Stores the id as well as logging it, so a command that switches tools and then asks for the
    // current one gets the new id. The id is not checked against the existing set.
    void setCurrentTool(int id) override
    {
        current = id;
        m_log.push_back("tool " + std::to_string(id));
    }
    bool toolExists(int id) const override { return existing.count(id) != 0; }
    bool isToolActive(int id) const override { return active.count(id) != 0; }
    // Logs without adding the id to the active set, so isToolActive keeps giving the answer the
    // test chose. The same goes for finishShape, which leaves the shape active.
    void activateTool(int id) override { m_log.push_back("activate " + std::to_string(id)); }
    void refreshTool(int id) override { m_log.push_back("refresh " + std::to_string(id)); }
    void finishShape(int id) override { m_log.push_back("finish shape " + std::to_string(id)); }
    bool hasSelection(int id) const override { return selections.count(id) != 0; }
    // The tool id is ignored; one transform answers for all tools.
    ZnAffine selectionTransform(int) const override { return transform; }
    void paste(int id) override { m_log.push_back("paste with " + std::to_string(id)); }
    void selectAll(int id) override { m_log.push_back("select all with " + std::to_string(id)); }
    void cropToSelection(int id) override { m_log.push_back("crop to selection with " + std::to_string(id)); }
    bool isBrushCaptureMode() const override { return captureMode; }

    int current = kToolNone;
    std::set<int> existing;
    std::set<int> active;
    std::set<int> selections;
    ZnAffine transform = {1, 0, 0, 1, 0, 0};
    bool captureMode = false;

private:
    CallLog& m_log;
};

// Answers from its fields and logs one thing only, the attempt to save a copy. By default it is an
// open, unchanged document with no path and nothing to undo or redo.
class RecordingDocument : public ZnCommandDocument {
public:
    explicit RecordingDocument(CallLog& log) : m_log(log) {}

    bool exists() const override { return present; }
    int changeCount() const override { return changes; }
    kyString::IString filePath() const override { return path; }
    bool canUndo() const override { return undoable; }
    bool canRedo() const override { return redoable; }
    ZnLayerState currentLayer() const override { return layer; }
    void stackExtents(int& w, int& h, int& d) const override
    {
        w = width;
        h = height;
        d = depth;
    }
    // The line is written before the result is returned, so a copy set to fail still shows that it
    // was tried. No file is created.
    bool saveCopyTo(const kyString::IString& target) override
    {
        m_log.push_back("save copy to " + narrow(target));
        return copySucceeds;
    }

    bool present = true;
    int changes = 0;
    kyString::IString path;
    bool undoable = false;
    bool redoable = false;
    // The first flag must be true and the second false for a paste to go ahead; the paste test
    // turns each of them the wrong way in turn.
    ZnLayerState layer{true, false, false};
    int width = 100, height = 80, depth = 1;
    bool copySucceeds = true;

private:
    CallLog& m_log;
};

// Presentation mode, coordinate systems and the symmetry flags really change here, so a query
// after the command sees the new state. The hotspot and puck toggles are only logged, and their
// queries keep answering false.
class RecordingWindow : public ZnCommandWindow {
public:
    explicit RecordingWindow(CallLog& log) : m_log(log) {}

    // The comma operator logs first and then yields true, so adding an image succeeds every time.
    bool addImage() override { return log("add image"), true; }
    void showImageSizeDialog() override { log("image size dialog"); }
    void showCanvasSizeDialog() override { log("canvas size dialog"); }
    void showBrightnessContrastDialog() override { log("brightness/contrast dialog"); }
    void showHueSaturationDialog() override { log("hue/saturation dialog"); }
    void showColorBalanceDialog() override { log("colour balance dialog"); }
    void clearRecentFiles() override { log("clear recent"); }
    // Looks the index up without inserting it; an index the test has not filled gives an empty
    // path.
    kyString::IString recentFilePath(int index) const override
    {
        auto found = recent.find(index);
        return found == recent.end() ? kyString::IString() : found->second;
    }
    void close() override { log("close"); }
    bool isPresentationMode() const override { return presentation; }
    // Keeping the value matters for commands that read the mode and set its opposite: run twice,
    // they log "presentation on" and then "presentation off".
    void setPresentationMode(bool on) override
    {
        presentation = on;
        log(on ? "presentation on" : "presentation off");
    }
    bool isFullScreen() const override { return fullScreen; }
    void saveRecording() override { log("save recording"); }
    void loadRecording() override { log("load recording"); }
    bool isNub() const override { return nub; }
    bool isLeftHanded() const override { return leftHanded; }
    bool areCoordinateSystemsShown() const override { return coordinates; }
    void setShowCoordinateSystems(bool show) override
    {
        coordinates = show;
        log(show ? "coordinates on" : "coordinates off");
    }
    bool areRondelHotspotsShown() const override { return false; }
    void toggleRondelHotspots() override { log("toggle hotspots"); }
    void reopenTabletContext() override { log("reopen tablet"); }
    bool symmetryFlag(bool vertical) const override { return symmetry[vertical]; }
    void toggleSymmetryFlag(bool vertical) override
    {
        symmetry[vertical] = !symmetry[vertical];
        log(vertical ? "toggle symmetry Y" : "toggle symmetry X");
    }
    bool isColorPuckShown() const override { return false; }
    void toggleColorPuck() override { log("toggle colour puck"); }
    bool isBrushPuckShown() const override { return false; }
    void toggleBrushPuck() override { log("toggle brush puck"); }
    // True for this one id and false for all others, which gives a test one enabled and one
    // disabled case without any setup.
    bool layerMarkingCommandEnabled(int command) const override { return command == 593; }

    std::map<int, kyString::IString> recent;
    bool presentation = false;
    bool fullScreen = false;
    bool nub = false;
    bool leftHanded = false;
    bool coordinates = false;
    // Indexed by the vertical flag: false is element 0, the X axis, and true is element 1, the Y
    // axis.
    bool symmetry[2] = {false, false};

private:
    // Can be const because only the vector behind the reference changes, not the window itself.
    void log(const std::string& text) const { m_log.push_back(text); }
    CallLog& m_log;
};

// Lets a test see whether the caller's busy flag was raised at the moment the drive was called,
// which could not be told once the command has returned.
class RecordingCloudDrive : public ZnCloudDrive {
public:
    explicit RecordingCloudDrive(CallLog& log) : m_log(log) {}
    // Notes only whether a callback was given. It is neither kept nor called, so a test's callback
    // never runs.
    void setProgressCallback(ProgressCallback callback, void*) override
    {
        m_log.push_back(callback ? "callback installed" : "callback removed");
    }
    void signIn(w32::HWND) override { m_log.push_back(std::string("sign in, busy ") + (busy && *busy ? "1" : "0")); }
    void signOut() override { m_log.push_back(std::string("sign out, busy ") + (busy && *busy ? "1" : "0")); }
    void about() override { m_log.push_back("cloud about"); }
    void account(w32::HWND) override { m_log.push_back("cloud account"); }
    bool isSignedIn() override { return signedIn; }
    kyString::IString accountName() override { return u"someone"; }

    // Borrowed from the test and read at each sign-in or sign-out. While it is null the lines say
    // "busy 0".
    const unsigned char* busy = nullptr;
    bool signedIn = false;

private:
    CallLog& m_log;
};

class RecordingServices : public ZnCommandServices {
public:
    explicit RecordingServices(CallLog& log) : m_log(log) {}

    void pageSetup() override { log("page setup"); }
    void print() override { log("print"); }
    bool canSendMail() override { return mailAvailable; }
    void sendSketch() override { log("send sketch"); }
    bool clipboardHasImage() override { return clipboardImage; }
    void openWebTopic(const kyString::IString& topic) override { log("web " + narrow(topic)); }
    void showHelpTopic(const kyString::IString& topic) override { log("help " + narrow(topic)); }
    void showHelpIndex() override { log("help index"); }
    void checkForUpdates() override { log("check for updates"); }
    void checkRevisionNotice() override { log("check revision notice"); }
    void showAbout() override { log("about"); }
    // Overwrites both of the caller's values with the test's, as a dialog would that was accepted;
    // there is no way to play a cancelled one.
    void editLoopParameters(int& count, float& speed) override
    {
        log("loop parameters");
        count = newLoopCount;
        speed = newSpeed;
    }
    void showPreferences(int page) override { log("preferences page " + std::to_string(page)); }
    void showPenPressureDialog() override { log("pen pressure dialog"); }
    void showSteadyStrokeDialog() override { log("steady stroke dialog"); }
    // Logs all four arguments in one line, so a test pins down the icon, buttons and default
    // answer along with the wording, then returns the prepared answer.
    int showMessageBox(const kyString::IString& text, int icon, int buttons, int defaultAnswer) override
    {
        log("message '" + narrow(text) + "' icon " + std::to_string(icon) + " buttons " + std::to_string(buttons) +
            " default " + std::to_string(defaultAnswer));
        return messageAnswer;
    }
    void dumpMemoryUsage() override { log("dump memory"); }
    std::string imageFileType(const kyString::IString&) override { return fileType; }
    // An empty copyName, which is the default, plays the case where no name for a copy can be had.
    kyString::IString companionCopyPath(const kyString::IString& documentPath) override
    {
        log("copy name for '" + narrow(documentPath) + "'");
        return copyName;
    }
    void launchCompanion(const kyString::IString& path) override { log("launch " + narrow(path)); }
    // Counted, not logged: every command object ends with it.
    void removeCompanionCopies() override { ++companionRemovals; }
    ZnCloudDrive* cloudDrive() override { return drive; }

    bool mailAvailable = true;
    bool clipboardImage = false;
    int newLoopCount = 1;
    float newSpeed = 1.0f;
    // The sign-out test uses 0 for OK and 1 for Cancel, so the default agrees to that question.
    int messageAnswer = 0;
    std::string fileType;
    kyString::IString copyName;
    // Not owned. Null by default, which stands for a program without a cloud drive.
    ZnCloudDrive* drive = nullptr;
    int companionRemovals = 0;

private:
    void log(const std::string& text) { m_log.push_back(text); }
    CallLog& m_log;
};

// All doubles, installed in the process-wide slots for the test's life.
struct RecordingTargets {
    // The slots receive the addresses of this object's own members, so it must stay where it is
    // while commands run.
    RecordingTargets()
    {
        ZnCommandTargets& slots = ZnCommandTargets::installed();
        slots.tools = &tools;
        slots.document = &document;
        slots.window = &window;
        slots.services = &services;
        slots.actions = &actions;
    }
    // Empties all the slots and does not bring back what was there before, so keep one set alive
    // at a time. The body runs before the members are destroyed, so no slot is left pointing at a
    // dead recorder.
    ~RecordingTargets() { ZnCommandTargets::installed() = ZnCommandTargets(); }

    // Has to stay above the recorders: members are built in order of declaration and destroyed in
    // reverse, so the log is there first and goes last.
    CallLog log;
    RecordingTools tools{log};
    RecordingDocument document{log};
    RecordingWindow window{log};
    RecordingServices services{log};
    RecordingActionMaker actions{log};
};
