#pragma once
// The services the commands call: printing, mail, the clipboard, help and
// web pages, updates, the small dialogs, the companion program and the
// cloud drive.
#include "foundation/strings/istring.h"

#include "platform/w32/core/types.h"

#include <string>

class ZnCloudDrive;

class ZnCommandServices {
public:
    virtual ~ZnCommandServices() = default;

    virtual void pageSetup() = 0;
    // Prints the image the current view gives for printing.
    virtual void print() = 0;
    virtual bool canSendMail() = 0;
    virtual void sendSketch() = 0;
    virtual bool clipboardHasImage() = 0;

    virtual void openWebTopic(const kyString::IString& topic) = 0;
    virtual void showHelpTopic(const kyString::IString& topic) = 0;
    virtual void showHelpIndex() = 0;
    virtual void checkForUpdates() = 0;
    virtual void checkRevisionNotice() = 0;

    virtual void showAbout() = 0;
    // The playback dialog edits both values in place.
    virtual void editLoopParameters(int& loopCount, float& playbackSpeed) = 0;
    virtual void showPreferences(int page) = 0;
    virtual void showPenPressureDialog() = 0;
    virtual void showSteadyStrokeDialog() = 0;
    // Answers as showMessageBox (kyMessageBoxAnswer).
    virtual int showMessageBox(const kyString::IString& text, int icon, int buttons, int defaultAnswer) = 0;
    // The paint core's allocator statistics to standard output.
    virtual void dumpMemoryUsage() = 0;
    // The image file manager's format name for the path ("WAC", "TIFF", …).
    virtual std::string imageFileType(const kyString::IString& path) = 0;

    // Companion program: a temporary copy name from the document's path
    // (empty for an untitled one), empty when none can be made.
    virtual kyString::IString companionCopyPath(const kyString::IString& documentPath) = 0;
    virtual void launchCompanion(const kyString::IString& copyPath) = 0;
    // Deletes the companion program's temporary folder with its copies.
    virtual void removeCompanionCopies() = 0;

    // Null while the cloud service manager has no drive service.
    virtual ZnCloudDrive* cloudDrive() = 0;
};

// The drive service of the cloud service manager.
class ZnCloudDrive {
public:
    using ProgressCallback = void (*)(void* context, int percent);

    virtual ~ZnCloudDrive() = default;
    virtual void setProgressCallback(ProgressCallback callback, void* context) = 0;
    virtual void signIn(w32::HWND window) = 0;
    virtual void signOut() = 0;
    virtual void about() = 0;
    virtual void account(w32::HWND window) = 0;
    virtual bool isSignedIn() = 0;
    virtual kyString::IString accountName() = 0;
};
