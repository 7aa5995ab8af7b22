/*
 * Carries out the command layer's requests by handing each one to the shell component that does
 * the work, such as the print manager, the clipboard, the web links or a dialog. Dialogs get their
 * parent from the installed shell host, and the stylus and steady stroke windows also get a stored
 * preference as their starting value. What depends on the canvas comes in through two replaceable
 * callbacks, which may be empty. The constructor registers the update observer and installs the
 * mail manager, and the destructor undoes its own registration and closes the two small windows.
 */
#include "app/commands/shell_command_services.h"

#include "app/companion/companion_link.h"
#include "app/preferences/app_preference_keys.h"
#include "app/services/version_manager.h"
#include "app/shell/clipboard.h"
#include "app/shell/mail_manager.h"
#include "app/shell/print_manager.h"
#include "app/shell/shell_host.h"
#include "app/update/auto_update.h"
#include "app/update/cloud_services.h"
#include "app/update/update_monitor.h"
#include "app/update/web_links.h"
#include "brushes/apply/brush_application.h"
#include "brushes/brush_preset_parameters.h"
#include "dialogs/preferences/win_preferences_controller.h"
#include "dialogs/shell/about_box.h"
#include "dialogs/shell/playback_dialog.h"
#include "dialogs/small/steady_stroke_dialog.h"
#include "fileformats/manager/image_file_manager.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "services/preferences/user_preference.h"
#include "services/shell/help.h"
#include "services/shell/message_box.h"

namespace {

// The commands' view of the cloud service manager's drive service.
class CloudServiceDrive : public ZnCloudDrive {
public:
    // Keeps a reference and owns nothing, so the service must outlive this wrapper.
    explicit CloudServiceDrive(ZnCloudService& service) : m_service(service) {}
    void setProgressCallback(ProgressCallback callback, void* context) override
    {
        m_service.setProgressCallback(callback, context);
    }
    void signIn(w32::HWND window) override { m_service.signIn(window); }
    void signOut() override { m_service.signOut(); }
    void about() override { m_service.showAbout(); }
    void account(w32::HWND window) override { m_service.showAccount(window); }
    bool isSignedIn() override { return m_service.isSignedIn(); }
    kyString::IString accountName() override { return m_service.accountName(); }

private:
    ZnCloudService& m_service;
};

}  // namespace

ZnShellCommandServices::ZnShellCommandServices()
{
    // The observer is a member of this object, so the registration must not outlast it; the
    // destructor takes care of that.
    ZnAutoUpdate::setObserver(&m_updateDialogs);
    // Mail goes through the desktop's mail program.
    ZnWinMailManager::install();
}

ZnShellCommandServices::~ZnShellCommandServices()
{
    // Clears the observer only if it is still this object's own; one that was registered later by
    // someone else stays in place.
    if (ZnAutoUpdate::observer() == &m_updateDialogs)
        ZnAutoUpdate::setObserver(nullptr);
    // The windows are closed in the destructor's body, while the members still exist: the stylus
    // dialog was given m_penPressureHost, which is destroyed only afterwards.
    deletePenPressureDialog();
    destroySteadyStroke();
    // The attachments written this run go with it.
    if (ZnMailManager* mail = ZnMailManager::instance())
        mail->removeTempFolder();
}

const kyBrushPresetParameters* ZnShellCommandServices::PenPressureHost::currentBrushParameters()
{
    // The leading :: is essential: without it the name would mean this very method, which would
    // call itself without end. Since the address of a returned reference is taken, the result is
    // not null.
    return &::currentBrushParameters();
}

void ZnShellCommandServices::PenPressureHost::updatePressureCurves()
{
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (m_services.updatePressureCurves)
        m_services.updatePressureCurves();
}

void ZnShellCommandServices::showPenPressureDialog()
{
    ::showPenPressureDialog(ZnShellHost::installed().mainWindow,
                            kyUserPreferenceFloat::valueFor(kPenPressureMultiplier), m_penPressureHost);
}

// The :: reaches the free function of the same name; plain lookup would stop at this one-parameter
// member and fail to compile.
void ZnShellCommandServices::showPreferences(int page) { ::showPreferences(ZnShellHost::installed().mainWindow, page); }

void ZnShellCommandServices::showSteadyStrokeDialog()
{
    showSteadyStroke(ZnShellHost::installed().mainWindow, kyUserPreferenceFloat::valueFor(kSteadyStrokeSmoothness));
}

void ZnShellCommandServices::pageSetup() { ZnWinPrintManager::instance().pageSetup(); }

void ZnShellCommandServices::print()
{
    // An empty callback means there is no source for an image, so the print manager is not called
    // at all.
    if (!printImage)
        return;
    // The local reference holds the image for the whole print call, which receives only the bare
    // pointer.
    ilImageRef image = printImage();
    ZnWinPrintManager::instance().print(image.get());
}

bool ZnShellCommandServices::canSendMail()
{
    ZnMailManager* mail = ZnMailManager::instance();
    // Without a mail manager the answer is false, which matches sendSketch doing nothing in that
    // case.
    return mail && mail->canSend();
}

void ZnShellCommandServices::sendSketch()
{
    if (ZnMailManager* mail = ZnMailManager::instance())
        mail->sendSketch();
}

bool ZnShellCommandServices::clipboardHasImage() { return ZnWinClipboard::instance().hasImage(); }

void ZnShellCommandServices::openWebTopic(const kyString::IString& topic) { ZnWeb::instance().openTopic(topic); }

void ZnShellCommandServices::showHelpTopic(const kyString::IString& topic)
{
    // With no help object the request is dropped silently, here and in showHelpIndex.
    if (kyHelp* help = kyHelp::instance())
        help->showTopic(topic);
}

void ZnShellCommandServices::showHelpIndex()
{
    if (kyHelp* help = kyHelp::instance())
        help->showIndex();
}

void ZnShellCommandServices::checkForUpdates() { ZnAutoUpdate::instance().checkNow(); }

void ZnShellCommandServices::checkRevisionNotice() { ZnUpdateMonitor::instance().checkNow(); }

void ZnShellCommandServices::showAbout()
{
    ZnVersionManager* version = ZnVersionManager::instance();
    const ZnAboutBoxFacts facts{version->companyName(), version->productName(), version->version(),
                                version->buildDate(), version->buildNumber()};
    showAboutBox(ZnShellHost::installed().mainWindow, facts);
}

void ZnShellCommandServices::editLoopParameters(int& loopCount, float& playbackSpeed)
{
    // The caller's variables are passed on by reference, so the dialog can change them in place.
    runPlaybackDialog(ZnShellHost::installed().mainWindow, loopCount, playbackSpeed);
}

int ZnShellCommandServices::showMessageBox(const kyString::IString& text, int icon, int buttons, int defaultAnswer)
{
    // The two strings that callers of this interface can't set are passed empty; the return value
    // is the free function's answer, unchanged.
    return ::showMessageBox(text, kyString::IString(), icon, buttons, defaultAnswer, kyString::IString());
}

void ZnShellCommandServices::dumpMemoryUsage() { PCoreMemDump(); }

std::string ZnShellCommandServices::imageFileType(const kyString::IString& path)
{
    return kyImageFileManager::get().getFileType(kyOS::Filename(path));
}

kyString::IString ZnShellCommandServices::companionCopyPath(const kyString::IString& documentPath)
{
    return ZnCompanionLink::instance().makeTemporaryCopyPath(documentPath);
}

void ZnShellCommandServices::launchCompanion(const kyString::IString& copyPath)
{
    ZnCompanionLink::instance().launch(copyPath);
}

void ZnShellCommandServices::removeCompanionCopies() { ZnCompanionLink::instance().removeTemporaryCopies(); }

// Each call replaces the wrapper held in m_drive, so a pointer from an earlier call is invalid
// after the next one. Callers should use the result at once and must not delete it, since m_drive
// owns it.
ZnCloudDrive* ZnShellCommandServices::cloudDrive()
{
    ZnCloudService* service = ZnCloudServiceManager::instance().driveService();
    if (!service) {
        // Drops the old wrapper too, so that no reference to a service that is gone remains in
        // use.
        m_drive.reset();
        return nullptr;
    }
    m_drive.reset(new CloudServiceDrive(*service));
    return m_drive.get();
}
