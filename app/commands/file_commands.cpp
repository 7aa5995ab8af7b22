// The File menu: documents, printing and mail, with the companion program
// and the cloud drive.
#include "app/commands/application_commands.h"

#include "app/commands/command_domains.h"
#include "app/commands/command_ids.h"
#include "app/commands/command_support.h"
#include "app/shell/shell_text.h"
#include "services/shell/message_box.h"

#include <iterator>

using command_support::commit;
using command_support::submit;
using command_support::targets;

namespace {

// Preferences sheet page of the cloud drive.
const int kPreferencesCloudPage = 5;

// Null both without services and when the services have no drive, so callers test one pointer. A
// drive also proves that the services slot is filled, which cloudSignOut and cloudOptions rely on.
ZnCloudDrive* cloudDrive()
{
    ZnCommandServices* services = targets().services;
    return services ? services->cloudDrive() : nullptr;
}

// Runs one drive operation with the caller's progress callback in place. work is a plain function
// pointer, so the lambdas passed in cannot capture anything; the drive and the window reach them
// as arguments. busyFlag may be null, and is then left out.
void runOnDrive(ZnCloudDrive& drive, unsigned char* busyFlag, void (*callback)(void*, int), void* context,
                void (*work)(ZnCloudDrive&, w32::HWND), w32::HWND window)
{
    if (busyFlag)
        *busyFlag = 1;
    // Installed before the work starts, so that progress reported during it reaches the caller.
    drive.setProgressCallback(callback, context);
    work(drive, window);
    if (busyFlag)
        *busyFlag = 0;
    // The drive must not keep the caller's context pointer, which may be gone once this function
    // has returned.
    drive.setProgressCallback(nullptr, nullptr);
}

// One value for each cloud, mail, save and add-image query; fileCommandState answers them all, and
// a value without a case gives false.
enum class FileQuery { CanSave, CanAddImage, CanSendMail, CloudServiceAvailable, CloudSignedIn };

// The enable and check state of the File menu's items.
bool fileCommandState(FileQuery query)
{
    ZnCommandDocument* document = targets().document;
    switch (query) {
    case FileQuery::CanSave:
        // An untitled document can be saved even when unchanged: 0 changes with an empty path
        // gives true, 0 changes with a path gives false, and 3 changes give true either way.
        return document && document->exists() && (document->changeCount() != 0 || document->filePath().isEmpty());
    case FileQuery::CanAddImage:
        return document && document->exists();
    case FileQuery::CanSendMail: {
        ZnCommandServices* services = targets().services;
        // Mail is asked about last, only once there is a document to send.
        return document && document->exists() && services && services->canSendMail();
    }
    case FileQuery::CloudServiceAvailable:
        return cloudDrive() != nullptr;
    case FileQuery::CloudSignedIn: {
        ZnCloudDrive* drive = cloudDrive();
        // Without a drive the answer is simply not signed in.
        return drive && drive->isSignedIn();
    }
    }
    return false;
}

// The cloud commands that take arguments run from a menu id without a
// window or a busy flag.
void cloudSignInFromMenu(ZnApplicationCommands& commands) { commands.cloudSignIn(nullptr, nullptr, nullptr, nullptr); }

// The question in cloudSignOut is still asked on this route; only the busy flag and the progress
// callback are missing.
void cloudSignOutFromMenu(ZnApplicationCommands& commands) { commands.cloudSignOut(nullptr, nullptr, nullptr); }

void cloudAccountFromMenu(ZnApplicationCommands& commands) { commands.cloudAccount(nullptr); }

}  // namespace

ZnCommandEntries fileCommandEntries()
{
    using C = ZnApplicationCommands;
    // Static, since the returned pointer has to outlive the call. Entries whose members take
    // arguments use the small functions above, because runCommand accepts only members without
    // any.
    static const ZnCommandEntry entries[] = {
        {kCmdFileNew, runCommand<&C::fileNew>},
        {kCmdFileOpen, runCommand<&C::fileOpen>},
        {kCmdFileSave, runCommand<&C::fileSave>},
        {kCmdFileSaveAs, runCommand<&C::fileSaveAs>},
        {kCmdPageSetup, runCommand<&C::pageSetup>},
        {kCmdPrint, runCommand<&C::print>},
        {kCmdExit, runCommand<&C::exitApplication>},
        {kCmdSendMail, runCommand<&C::sendMail>},
        {kCmdAddImage, runCommand<&C::addImage>},
        {kCmdFileSaveCopyAs, runCommand<&C::fileSaveCopyAs>},
        {kCmdNewFromTemplate, runCommand<&C::newFromTemplate>},
        {kCmdClearRecentFiles, runCommand<&C::clearRecentFiles>},
        {kCmdOpenInCompanion, runCommand<&C::openInCompanion>},
        {kCmdCloudSignIn, cloudSignInFromMenu},
        {kCmdCloudSignOut, cloudSignOutFromMenu},
        {kCmdCloudAbout, runCommand<&C::cloudAbout>},
        {kCmdCloudAccount, cloudAccountFromMenu},
        {kCmdCloudOptions, runCommand<&C::cloudOptions>},
    };
    return {entries, std::size(entries)};
}

void ZnApplicationCommands::fileNew()
{
    // What the tool still holds belongs to the document that is open now, so it is committed
    // before the action that starts a new one.
    commit();
    submit(ZnActionKind::FileNew);
}

void ZnApplicationCommands::fileOpen()
{
    commit();
    // The request carries no path, unlike the one openFile builds.
    submit(ZnActionKind::OpenFile);
}

void ZnApplicationCommands::openFile(const kyString::IString& path)
{
    // Committed before the file is opened, so that pending work lands in the present document.
    commit();
    ZnActionRequest request(ZnActionKind::OpenFile);
    request.fileToOpen = path;
    // The format names are compared exactly, as the file manager gives them.
    ZnCommandServices* services = targets().services;
    // Without services the type is an empty string, which matches neither name below, and the file
    // is opened without the template flags.
    std::string type = services ? services->imageFileType(path) : std::string();
    if (type == "WAC" || type == "WPI") {
        // Both flags are set together: a "WAC" path gets openAsTemplate and isMartenFile, while a
        // "TIFF" path leaves both at their defaults.
        request.openAsTemplate = true;
        request.isMartenFile = true;
    }
    submit(request);
}

void ZnApplicationCommands::newFromTemplate()
{
    commit();
    // An OpenFile request with the template flag but no path; isMartenFile stays at its default,
    // unlike in openFile.
    ZnActionRequest request(ZnActionKind::OpenFile);
    request.openAsTemplate = true;
    submit(request);
}

void ZnApplicationCommands::fileSave()
{
    // Saving first would leave a pending transform or crop out of the file.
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
    // The same action kind as fileSaveAs; saveAsCopy alone tells the two apart.
    ZnActionRequest request(ZnActionKind::SaveFileAs);
    request.saveAsCopy = true;
    submit(request);
}

void ZnApplicationCommands::addImage()
{
    // Does not commit first, unlike most commands here, and the window's answer is not passed on.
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
    // The tool finishes before the services ask for the image, so the print includes its pending
    // work.
    commit();
    if (ZnCommandServices* services = targets().services)
        services->print();
}

void ZnApplicationCommands::sendMail()
{
    // As with printing, the commit comes first so that the sketch sent includes pending work.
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
    // The tool finishes while the window is still open; close comes after it.
    commit();
    if (ZnCommandWindow* window = targets().window)
        window->close();
}

// Companion program

kyString::IString ZnApplicationCommands::companionCopyPath()
{
    ZnCommandDocument* document = targets().document;
    ZnCommandServices* services = targets().services;
    // An untitled document passes this test, since its empty path is a valid argument for the copy
    // name.
    if (!document || !document->exists() || !services)
        return kyString::IString();
    kyString::IString path = services->companionCopyPath(document->filePath());
    // An empty name skips the save and is returned as it is, and a failed save also gives an empty
    // path. A non-empty result therefore means that the copy was written.
    if (!path.isEmpty() && !document->saveCopyTo(path))
        return kyString::IString();
    return path;
}

void ZnApplicationCommands::openInCompanion()
{
    kyString::IString path = companionCopyPath();
    // A non-empty path implies that services is filled, because companionCopyPath returns an empty
    // one without it.
    if (!path.isEmpty())
        targets().services->launchCompanion(path);
}

void ZnApplicationCommands::removeCompanionCopies()
{
    if (ZnCommandServices* services = targets().services)
        services->removeCompanionCopies();
}

// Cloud drive

void ZnApplicationCommands::cloudSignIn(w32::HWND window, unsigned char* busyFlag, void (*callback)(void*, int),
                                        void* context)
{
    // Without a drive nothing runs, and neither the busy flag nor the callback is touched.
    if (ZnCloudDrive* drive = cloudDrive())
        runOnDrive(
            *drive, busyFlag, callback, context, [](ZnCloudDrive& d, w32::HWND w) { d.signIn(w); }, window);
}

void ZnApplicationCommands::cloudSignOut(unsigned char* busyFlag, void (*callback)(void*, int), void* context)
{
    // Looked up before the question is shown, so the user is not asked to confirm something that
    // cannot happen.
    ZnCloudDrive* drive = cloudDrive();
    if (!drive)
        return;
    // Cancel is the default answer, and only an explicit OK goes on. The busy flag is set after
    // this, so it does not cover the time the question is open.
    int answer = targets().services->showMessageBox(shellText(u"Are you sure you want to sign out from Nimbex?"), 1, 1,
                                                    kyAnswerCancel);
    if (answer != kyAnswerOK)
        return;
    // signOut takes no window, so the lambda ignores that argument and null is passed.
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
    // The drive itself is not used; its presence decides whether the preferences open on their
    // cloud page.
    if (cloudDrive())
        targets().services->showPreferences(kPreferencesCloudPage);
}

// Queries

bool ZnApplicationCommands::canSave() const { return fileCommandState(FileQuery::CanSave); }

bool ZnApplicationCommands::canAddImage() const { return fileCommandState(FileQuery::CanAddImage); }

bool ZnApplicationCommands::canSendMail() const { return fileCommandState(FileQuery::CanSendMail); }

bool ZnApplicationCommands::isCloudServiceAvailable() const
{
    return fileCommandState(FileQuery::CloudServiceAvailable);
}

bool ZnApplicationCommands::isCloudSignedIn() const { return fileCommandState(FileQuery::CloudSignedIn); }

kyString::IString ZnApplicationCommands::cloudAccountName() const
{
    // The name is empty without a drive. Whether anyone is signed in is not tested here but left
    // to the drive.
    ZnCloudDrive* drive = cloudDrive();
    return drive ? drive->accountName() : kyString::IString();
}
